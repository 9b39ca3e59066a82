#include "platform/kit/IwBrep.h"
#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyBrepData.h"
#include "platform/kit/IwPolyBrepImage.h"
#include "platform/kit/IwPolyMerge.h"
#include "platform/kit/IwPolyMergeTable.h"
#include "platform/kit/IwPolyPredicates.h"
#include "platform/kit/IwTess.h"
#include "platform/kit/IwTree.h"

#include "KitPolyShapes.h"
#include "KitTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A loop of face through existing vertices, in the given order.
void addLoop(IwPolyBrep& brep, IwPolyFace& face, const std::vector<IwPolyVertex*>& corners) {
  IwPolyEdge* edge = nullptr;
  EXPECT_EQ(face.StartEdgeLoop(), IW_SUCCESS);
  for (size_t k = 0; k < corners.size(); ++k) {
    IwPolyVertex* a = corners[k];
    IwPolyVertex* b = corners[(k + 1) % corners.size()];
    EXPECT_EQ(face.AddEdge(brep.GetTolerance(), a->GetPoint(), b->GetPoint(), a, b, brep, edge), IW_SUCCESS);
  }
  EXPECT_EQ(face.FinishEdgeLoop(brep), IW_SUCCESS);
}

// One face through existing vertices, in the given order.
IwPolyFace* addPolygon(IwPolyBrep& brep, const std::vector<IwPolyVertex*>& corners) {
  IwPolyFace* face = new IwPolyFace(brep.GetTolerance(), brep);
  addLoop(brep, *face, corners);
  face->GetNormal(1, 1, nullptr);
  return face;
}

// The unit cube, six outward quads on eight shared vertices.
void makeCube(IwPolyBrep& brep) {
  std::vector<IwPolyVertex*> v;
  for (int i = 0; i < 8; ++i) v.push_back(brep.AddVertex(IwPoint3d(i & 1, (i >> 1) & 1, (i >> 2) & 1), 0.0));
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : quads) addPolygon(brep, {v[q[0]], v[q[1]], v[q[2]], v[q[3]]});
}

// A new empty file's name, empty when none could be made.
std::string temporaryPath() {
  char name[] = "/tmp/kitStlXXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return std::string();
  close(fd);
  return name;
}

class IwPolyBrepTest : public ::testing::Test {
protected:
  IwContext m_context;
};

TEST_F(IwPolyBrepTest, CubeSewsIntoTwelvePairs) {
  IwPolyBrep brep(0.001);
  makeCube(brep);
  int32_t sewn = -1, free = -1;
  ASSERT_EQ(brep.Sew(0.001, 1, 0, 1, sewn, free, 0), IW_SUCCESS);
  EXPECT_EQ(sewn, 12);
  EXPECT_EQ(free, 0);
  EXPECT_EQ(brep.PolyVertices().GetSize(), 8u);
  expectSoundRings(brep);
  // Outward normals: the face on z = 0 looks down.
  EXPECT_NEAR(brep.PolyFaces()[0]->GetStoredNormal().z(), -1.0, 1e-12);
}

TEST_F(IwPolyBrepTest, SewSplitsATJunctionAndMergesCloseVertices) {
  // A 2 x 1 quad below two 1 x 1 quads; the upper ones bring their own copy of the corners, a
  // little off, and meet the lower quad's top side at its middle.
  IwPolyBrep brep(0.01);
  const auto at = [&brep](double x, double y) { return brep.AddVertex(IwPoint3d(x, y, 0), 0.0); };
  addPolygon(brep, {at(0, 0), at(2, 0), at(2, 1), at(0, 1)});
  IwPolyVertex* middle = at(1, 1.001);
  IwPolyVertex* top = at(1, 2);
  addPolygon(brep, {at(0, 1.002), middle, top, at(0, 2)});
  addPolygon(brep, {middle, at(2, 0.999), at(2, 2), top});
  int32_t sewn = 0, free = 0;
  ASSERT_EQ(brep.Sew(0.01, 0, 0, 1, sewn, free, 0), IW_SUCCESS);
  EXPECT_EQ(sewn, 1);  // only the two upper quads share vertices
  ASSERT_EQ(brep.Sew(0.01, 1, 1, 1, sewn, free, 0), IW_SUCCESS);
  EXPECT_EQ(sewn, 2);
  EXPECT_EQ(free, 7);  // the outline: 13 half-edges, 6 of them paired
  EXPECT_EQ(free, freeHalfEdges(brep));
  EXPECT_EQ(brep.PolyFaces()[0]->PolyLoops()[0]->PolyEdges().GetSize(), 5u);
  EXPECT_EQ(brep.PolyVertices().GetSize(), 8u);
  expectSoundRings(brep);
}

// The pairs sewing makes, by brute force: each free half-edge in list order takes the first free
// half-edge in list order that runs between the same two vertices the other way. Positions in
// the list; a half-edge already sewn keeps its radial, one left free is its own.
std::vector<uint32_t> bruteForceMates(const IwPolyBrep& brep) {
  const IwTA<IwPolyEdge*>& edges = brep.PolyEdges();
  const uint32_t n = edges.GetSize();
  std::vector<uint32_t> mate(n);
  std::vector<bool> open(n);
  for (uint32_t k = 0; k < n; ++k) {
    open[k] = edges[k]->IsFree();
    uint32_t radial = k;
    EXPECT_TRUE(edges.FindElement(edges[k]->GetRadial(), radial));
    mate[k] = radial;
  }
  for (uint32_t k = 0; k < n; ++k) {
    const IwPolyVertex* start = edges[k]->GetStartVertex();
    const IwPolyVertex* end = edges[k]->GetEndVertex();
    if (!open[k] || start == end) continue;
    for (uint32_t j = 0; j < n; ++j)
      if (open[j] && j != k && edges[j]->GetStartVertex() == end && edges[j]->GetEndVertex() == start) {
        mate[k] = j;
        mate[j] = k;
        open[k] = open[j] = false;
        break;
      }
  }
  return mate;
}

TEST_F(IwPolyBrepTest, SewPairsAsTheFirstFreeOppositeHalfEdgeInListOrder) {
  // Random polygons over a few vertices, so that many half-edges run between the same two
  // vertices either way, some twice along one loop, some collapsed onto one vertex; sewn in two
  // rounds, the second with half-edges sewn already.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    IwPolyBrep brep(0.001);
    std::vector<IwPolyVertex*> v;
    for (int i = 0; i < 9; ++i) v.push_back(brep.AddVertex(IwPoint3d(i % 3, i / 3, (i * i) % 5), 0.0));
    int32_t pairsBefore = 0;
    for (int round = 0; round < 2; ++round) {
      for (int f = 0; f < 60; ++f) {
        std::vector<IwPolyVertex*> corners(3 + random() % 4);
        for (IwPolyVertex*& c : corners) c = v[random() % v.size()];
        addPolygon(brep, corners);
      }
      const std::vector<uint32_t> expected = bruteForceMates(brep);
      int32_t sewn = -1, free = -1;
      ASSERT_EQ(brep.Sew(0.001, 0, 0, 1, sewn, free, 0), IW_SUCCESS);
      const IwTA<IwPolyEdge*>& edges = brep.PolyEdges();
      ASSERT_EQ(edges.GetSize(), expected.size());
      int32_t pairs = 0;
      for (uint32_t k = 0; k < edges.GetSize(); ++k) {
        ASSERT_EQ(edges[k]->GetRadial(), edges[expected[k]]) << "seed " << seed << " round " << round << " at " << k;
        pairs += expected[k] > k;
      }
      EXPECT_GT(sewn, 0);
      EXPECT_EQ(sewn, pairs - pairsBefore);  // pairs of an earlier round are not counted again
      EXPECT_EQ(free, freeHalfEdges(brep));
      pairsBefore = pairs;
    }
  }
}

TEST_F(IwPolyBrepTest, CopyIsDeepAndMirrorTurnsTheFacesOver) {
  IwPolyBrep brep(0.001);
  makeCube(brep);
  int32_t sewn = 0, free = 0;
  brep.Sew(0.001, 0, 0, 1, sewn, free, 0);
  brep.PolyFaces()[2]->SetLongValue(7);
  brep.PolyFaces()[2]->SetUserIndex2(9);
  IwPolyBrep copy(brep);
  ASSERT_EQ(copy.PolyFaces().GetSize(), 6u);
  EXPECT_EQ(copy.PolyFaces()[2]->GetLongValue(), 7);
  EXPECT_EQ(copy.PolyFaces()[2]->GetUserIndex2(), 9u);
  EXPECT_EQ(freeHalfEdges(copy), 0);
  EXPECT_NE(copy.PolyVertices()[0], brep.PolyVertices()[0]);
  expectSoundRings(copy);

  IwAxis2Placement plane;  // z = 0
  ASSERT_EQ(copy.Mirror(plane), IW_SUCCESS);
  expectSoundRings(copy);
  // The bottom face, mirrored to z = 0 still, must now look up so the solid stays outward.
  EXPECT_NEAR(copy.PolyFaces()[0]->GetStoredNormal().z(), 1.0, 1e-12);
  EXPECT_NEAR(copy.PolyFaces()[1]->GetStoredNormal().z(), -1.0, 1e-12);
  EXPECT_DOUBLE_EQ(brep.PolyVertices()[7]->GetPoint().z(), 1.0);
}

TEST_F(IwPolyBrepTest, StlRoundTripKeepsAClosedCube) {
  IwPolyBrep brep(0.001);
  makeCube(brep);
  const std::string name = temporaryPath();
  ASSERT_FALSE(name.empty());
  ASSERT_EQ(brep.WriteToSTLFile(name.c_str()), IW_SUCCESS);
  IwPolyBrep* read = nullptr;
  ASSERT_EQ(IwPolyBrep::ReadFromSTLFile(m_context, name.c_str(), read, 0, 0, 1), IW_SUCCESS);
  std::remove(name.c_str());
  std::unique_ptr<IwPolyBrep> owner(read);
  EXPECT_EQ(read->PolyFaces().GetSize(), 12u);
  EXPECT_EQ(read->PolyVertices().GetSize(), 8u);
  EXPECT_EQ(freeHalfEdges(*read), 0);
  EXPECT_NEAR(read->GetTolerance(), 1e-5 * std::sqrt(3.0), 1e-12);
  expectSoundRings(*read);
}

TEST_F(IwPolyBrepTest, AsciiStlReads) {
  const std::string text =
      "solid two\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n   vertex 1 1 0\n"
      "  endloop\n endfacet\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 1 0\n"
      "   vertex 0 1 0\n  endloop\n endfacet\nendsolid two\n";
  IwPolyBrep* read = nullptr;
  ASSERT_EQ(IwPolyBrep::ReadFromSTLBuffer(m_context, text.data(), text.size(), read), IW_SUCCESS);
  std::unique_ptr<IwPolyBrep> owner(read);
  EXPECT_EQ(read->PolyFaces().GetSize(), 2u);
  EXPECT_EQ(read->PolyVertices().GetSize(), 4u);
  EXPECT_EQ(freeHalfEdges(*read), 4);
  EXPECT_EQ(read->PolyFaces()[1]->GetLongValue(), 2);
}

TEST_F(IwPolyBrepTest, BadStlIsRefusedAndLeavesTheOutputAlone) {
  std::string binaryShort(84, '\0');
  binaryShort[80] = 2;  // says two facets, holds none
  std::string binaryNan(84 + 50, '\0');
  binaryNan[80] = 1;
  const float nan = std::nanf("");
  std::memcpy(&binaryNan[84 + 12], &nan, 4);
  const std::string cases[] = {
      "",
      "junk that is no stl",
      "solid a\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n",
      "solid a\n facet normal 0 0 1\n outer loop\n vertex 0 0 0\n vertex 1 0 0\n vertex 1 1 0\n vertex 2 2 2\n"
      " endloop\n endfacet\nendsolid\n",
      "solid a\n facet normal 0 0 1\n outer loop\n vertex 0 0 nan\n vertex 1 0 0\n vertex 1 1 0\n endloop\n"
      " endfacet\nendsolid\n",
      binaryShort,
      binaryNan,
  };
  for (const std::string& data : cases) {
    IwPolyBrep* out = reinterpret_cast<IwPolyBrep*>(this);
    EXPECT_EQ(IwPolyBrep::ReadFromSTLBuffer(m_context, data.data(), data.size(), out), IW_FAILURE) << data;
    EXPECT_EQ(out, reinterpret_cast<IwPolyBrep*>(this));
  }
  IwPolyBrep* out = nullptr;
  EXPECT_EQ(IwPolyBrep::ReadFromSTLFile(m_context, "/nonexistent/file.stl", out), IW_FAILURE);
  EXPECT_EQ(out, nullptr);
}

TEST_F(IwPolyBrepTest, TreeFindsOverlappingBoxesInInsertionOrder) {
  IwTree tree(IwExtent3d(IwVector3d(0, 0, 0), IwVector3d(10, 10, 10)), 100, 10);
  ASSERT_TRUE(tree.IsValid());
  IwObject objects[4];
  const double xs[] = {5, 1, 5.5, 9};
  for (int i = 0; i < 4; ++i) {
    const IwVector3d p(xs[i], 5, 5);
    ASSERT_EQ(tree.AddToSpatialTree(IwExtent3d(p, p), &objects[i], 0), IW_SUCCESS);
  }
  IwTA<IwObject*> found;
  ASSERT_EQ(tree.GetObjectsInBox(IwExtent3d(IwVector3d(4.9, 4, 4), IwVector3d(6, 6, 6)), found), IW_SUCCESS);
  ASSERT_EQ(found.GetSize(), 2u);
  EXPECT_EQ(found[0], &objects[0]);
  EXPECT_EQ(found[1], &objects[2]);
  // Outside the tree's box the objects are still found (filed in the boundary cells).
  const IwVector3d far(50, 5, 5);
  tree.AddToSpatialTree(IwExtent3d(far, far), &objects[3], 0);
  found.RemoveAll();
  tree.GetObjectsInBox(IwExtent3d(IwVector3d(49, 4, 4), IwVector3d(51, 6, 6)), found);
  ASSERT_EQ(found.GetSize(), 1u);

  EXPECT_FALSE(IwTree(IwExtent3d(), 100, 10).IsValid());
  EXPECT_FALSE(IwTree(IwExtent3d(IwVector3d(0, 0, 0), IwVector3d(NAN, 1, 1)), 100, 10).IsValid());
}

TEST_F(IwPolyBrepTest, TreeAnswersAsAScanOfEveryBox) {
  // Enough boxes, small and large, inside and beyond the tree's box, that the table of cells
  // grows several times; queries of every size, some taking the pass over all entries.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(-2.0, 12.0), size(0.0, 1.5);
  IwTree tree(IwExtent3d(IwVector3d(0, 0, 0), IwVector3d(10, 10, 10)), 64, 10);
  ASSERT_TRUE(tree.IsValid());
  const auto randomBox = [&](double scale) {
    const IwVector3d p(at(random), at(random), at(random));
    return IwExtent3d(p, p + IwVector3d(size(random), size(random), size(random)) * scale);
  };
  std::vector<IwExtent3d> boxes;
  std::vector<IwObject> objects(3000);
  const auto meets = [](const IwExtent3d& a, const IwExtent3d& b) {
    for (int c = 0; c < 3; ++c)
      if (a.GetMin()[c] > b.GetMax()[c] || a.GetMax()[c] < b.GetMin()[c]) return false;
    return true;
  };
  for (size_t k = 0; k < objects.size(); ++k) {
    boxes.push_back(randomBox(k % 10 == 0 ? 4.0 : 0.3));
    ASSERT_EQ(tree.AddToSpatialTree(boxes.back(), &objects[k], 0), IW_SUCCESS);
    if (k % 97 != 0) continue;
    for (double scale : {0.0, 0.5, 3.0, 20.0}) {
      const IwExtent3d query = randomBox(scale);
      IwTA<IwObject*> found;
      ASSERT_EQ(tree.GetObjectsInBox(query, found), IW_SUCCESS);
      std::vector<IwObject*> expected;
      for (size_t j = 0; j < boxes.size(); ++j)
        if (meets(boxes[j], query)) expected.push_back(&objects[j]);
      ASSERT_EQ(std::vector<IwObject*>(found.begin(), found.end()), expected) << "after " << k + 1 << " boxes";
    }
  }
}

TEST_F(IwPolyBrepTest, MergeTableKeepsWhatAMapKeeps) {
  // Keys from a small set, so that entries collide, are found, erased and made again; erasing
  // shifts followers back, which a lost or doubled entry would show.
  std::vector<int> things(300);
  std::mt19937 random(11);
  std::uniform_int_distribution<size_t> pick(0, things.size() - 1);
  IwPolyMergeTable<const int*, int*> single;
  IwPolyMergeTable<std::pair<const int*, const int*>, int*> pairs;
  std::map<const int*, int*> singleMap;
  std::map<std::pair<const int*, const int*>, int*> pairMap;
  for (int step = 0; step < 20000; ++step) {
    const int* a = &things[pick(random)];
    const int* b = &things[pick(random) % 20];
    int* value = &things[pick(random)];
    switch (step % 4) {
      case 0:
      case 1: {
        const auto made = single.Insert(a, value);
        const auto mapped = singleMap.emplace(a, value);
        ASSERT_EQ(made.second, mapped.second);
        ASSERT_EQ(*made.first, mapped.first->second);
        const auto madePair = pairs.Insert({a, b}, value);
        const auto mappedPair = pairMap.emplace(std::make_pair(a, b), value);
        ASSERT_EQ(madePair.second, mappedPair.second);
        ASSERT_EQ(*madePair.first, mappedPair.first->second);
        break;
      }
      case 2:
        single.Erase(a);
        singleMap.erase(a);
        pairs.Erase({a, b});
        pairMap.erase({a, b});
        break;
      default: {
        int* const* found = single.Find(a);
        const auto mapped = singleMap.find(a);
        ASSERT_EQ(found != nullptr, mapped != singleMap.end());
        if (found) {
          ASSERT_EQ(*found, mapped->second);
        }
        int* const* foundPair = pairs.Find({a, b});
        const auto mappedPair = pairMap.find({a, b});
        ASSERT_EQ(foundPair != nullptr, mappedPair != pairMap.end());
        if (foundPair) {
          ASSERT_EQ(*foundPair, mappedPair->second);
        }
      }
    }
    ASSERT_EQ(single.Size(), singleMap.size());
    ASSERT_EQ(pairs.Size(), pairMap.size());
  }
  std::map<const int*, int*> visited;
  single.ForEach([&](const int* key, int* value) { visited.emplace(key, value); });
  EXPECT_EQ(visited, singleMap);
  single.Clear();
  EXPECT_EQ(single.Size(), 0u);
  EXPECT_EQ(single.Find(singleMap.begin()->first), nullptr);
}

// Records the triangles the tessellator emits.
struct TriangleRecorder : IwPolygonOutputCallback {
  IwStatus OutputPolygon(uint32_t, uint32_t count, IwVector3d* points, IwVector3d* normals, IwVector2d*,
                         IwSurface* surface) override {
    EXPECT_EQ(count, 3u);
    for (uint32_t k = 0; k < 3; ++k) {
      this->points.push_back(points[k]);
      this->normals.push_back(normals ? normals[k] : IwVector3d());
    }
    surfaces.push_back(surface);
    return IW_SUCCESS;
  }
  IwStatus CompletedPolygonOutput() override {
    ++completed;
    return IW_SUCCESS;
  }
  std::vector<IwVector3d> points, normals;
  std::vector<IwSurface*> surfaces;
  int completed = 0;
};

TEST_F(IwPolyBrepTest, TessellationTurnsTrianglesToTheOuterSide) {
  IwBrep brep(m_context);
  IwBSplineSurface* sphere = unitSphere(m_context);
  ASSERT_NE(sphere, nullptr);
  IwFace* face = nullptr;
  ASSERT_EQ(brep.CreateFaceFromSurface(sphere, sphere->GetNaturalUVDomain(), face), IW_SUCCESS);
  IwTess tess(m_context, IwCurveTessDriver(0, 0.3, 20.0, 0.0, 1e-5, 0),
              IwSurfaceTessDriver(0.01, 20.0, 10.0, 0.0, 0.25, 4.0));
  IwStatus status = 0;
  ASSERT_EQ(tess.DoTessellation(&brep, status), IW_SUCCESS);
  TriangleRecorder recorder;
  ASSERT_EQ(tess.OutputPolygons(recorder), IW_SUCCESS);
  EXPECT_EQ(recorder.completed, 1);
  ASSERT_GT(recorder.points.size(), 30u);
  // Each triangle's winding agrees with the normals handed out, and those point away from the
  // centre on a closed solid.
  for (size_t t = 0; t < recorder.points.size(); t += 3) {
    const IwVector3d& a = recorder.points[t];
    const IwVector3d n = (recorder.points[t + 1] - a).Cross(recorder.points[t + 2] - a);
    if (n.Length() < 1e-12) continue;
    EXPECT_GT(n.Dot(recorder.normals[t] + recorder.normals[t + 1] + recorder.normals[t + 2]), 0.0);
    EXPECT_GT(n.Dot(a), 0.0);
    EXPECT_NEAR(a.Length(), 1.0, 0.02);
  }
  EXPECT_EQ(recorder.surfaces[0], face->GetSurface());

  IwTess empty(m_context, IwCurveTessDriver(0, 0.3, 20.0, 0.0, 1e-5, 0), IwSurfaceTessDriver(0.3, 20.0));
  EXPECT_EQ(empty.OutputPolygons(recorder), IW_FAILURE);
  EXPECT_EQ(empty.DoTessellation(nullptr, status), IW_FAILURE);
}

}  // namespace

namespace {

// A 3 x 1 strip of unit quads in z = 0 beside a quad standing up on its right end, sewn.
void makeStrip(IwPolyBrep& brep, std::vector<IwPolyVertex*>& v) {
  for (int x = 0; x <= 3; ++x) v.push_back(brep.AddVertex(IwPoint3d(x, 0, 0), 0.0));
  for (int x = 0; x <= 3; ++x) v.push_back(brep.AddVertex(IwPoint3d(x, 1, 0), 0.0));
  v.push_back(brep.AddVertex(IwPoint3d(3, 0, 1), 0.0));
  v.push_back(brep.AddVertex(IwPoint3d(3, 1, 1), 0.0));
  for (int x = 0; x < 3; ++x) addPolygon(brep, {v[x], v[x + 1], v[x + 5], v[x + 4]});
  addPolygon(brep, {v[3], v[8], v[9], v[7]});
  int32_t sewn = 0, free = 0;
  brep.Sew(brep.GetTolerance(), 0, 0, 1, sewn, free, 0);
}

TEST_F(IwPolyBrepTest, CoplanarNeighboursMergeAndCollinearVerticesDissolve) {
  IwPolyBrep brep(1e-6);
  std::vector<IwPolyVertex*> v;
  makeStrip(brep, v);
  brep.PolyFaces()[0]->SetLongValue(11);
  // The standing quad is not coplanar with its neighbour.
  bool removed = true;
  IwPolyEdge* hinge = brep.PolyFaces()[3]->PolyLoops()[0]->PolyEdges()[3];
  ASSERT_FALSE(hinge->IsFree());
  ASSERT_EQ(brep.RemoveEdgeBetweenCoplanarFaces(hinge, removed), IW_SUCCESS);
  EXPECT_FALSE(removed);

  int32_t merged = 0;
  ASSERT_EQ(brep.CleanupCoPlanarFaces(merged), IW_SUCCESS);
  EXPECT_EQ(merged, 2);
  ASSERT_EQ(brep.PolyFaces().GetSize(), 2u);
  EXPECT_EQ(brep.PolyFaces()[0]->GetLongValue(), 11);
  EXPECT_EQ(brep.PolyFaces()[0]->PolyLoops()[0]->PolyEdges().GetSize(), 8u);
  EXPECT_EQ(brep.PolyEdges().GetSize(), 12u);
  EXPECT_EQ(brep.PolyVertices().GetSize(), 10u);
  expectSoundRings(brep);

  ASSERT_EQ(brep.RemoveVerticesBetweenColinearEdges(), IW_SUCCESS);
  // The strip is one rectangle again; the hinge edge keeps its partner.
  EXPECT_EQ(brep.PolyFaces()[0]->PolyLoops()[0]->PolyEdges().GetSize(), 4u);
  EXPECT_EQ(brep.PolyVertices().GetSize(), 6u);
  EXPECT_EQ(freeHalfEdges(brep), 6);
  expectSoundRings(brep);
  for (const IwPolyEdge* e : brep.PolyEdges()) EXPECT_NE(e->GetStartVertex(), e->GetEndVertex());
  EXPECT_NEAR(brep.PolyFaces()[0]->GetStoredNormal().z(), 1.0, 1e-12);
}

}  // namespace

namespace {

// Two triangles on a hinge merge exactly when their normals differ by less than 1e-6, also
// just either side of it (where the squared lengths leave the answer to the square root).
TEST_F(IwPolyBrepTest, CoplanarCleanupMergesBelowTheNormalLimitOnly) {
  int mergedCases = 0, keptCases = 0;
  for (double lift : {0.5e-6, 0.93e-6, 0.99e-6, 0.999e-6, 1.001e-6, 1.01e-6, 1.07e-6, 2e-6}) {
    IwPolyBrep brep(1e-5);
    IwPolyVertex* a = brep.AddVertex(IwPoint3d(0, 0, 0), 1e-5);
    IwPolyVertex* b = brep.AddVertex(IwPoint3d(1, 0, 0), 1e-5);
    IwPolyFace* up = polyFaceOf(brep, {a, b, brep.AddVertex(IwPoint3d(0.5, 1, 0), 1e-5)});
    IwPolyFace* down = polyFaceOf(brep, {b, a, brep.AddVertex(IwPoint3d(0.5, -1, lift), 1e-5)});
    sewPoly(brep);
    const IwVector3d apart = up->GetNormal(1, 1, nullptr) - down->GetNormal(1, 1, nullptr);
    const bool below = std::sqrt(apart.Dot(apart)) < 1e-6;
    int32_t merged = 0;
    ASSERT_EQ(brep.CleanupCoPlanarFaces(merged), IW_SUCCESS);
    EXPECT_EQ(merged, below ? 1 : 0) << lift;
    EXPECT_EQ(brep.PolyFaces().GetSize(), below ? 1u : 2u) << lift;
    (below ? mergedCases : keptCases)++;
  }
  EXPECT_EQ(mergedCases, 4);
  EXPECT_EQ(keptCases, 4);
}

TEST_F(IwPolyBrepTest, StlOfAConcaveFaceCoversItExactly) {
  // An L-shaped face: a fan from its first corner would leave its notch covered.
  IwPolyBrep brep(1e-6);
  std::vector<IwPolyVertex*> v;
  const double xy[6][2] = {{2, 2}, {0, 2}, {0, 0}, {1, 0}, {1, 1}, {2, 1}};
  for (const auto& p : xy) v.push_back(brep.AddVertex(IwPoint3d(p[0], p[1], 0), 0.0));
  addPolygon(brep, v);
  const std::string name = temporaryPath();
  ASSERT_FALSE(name.empty());
  ASSERT_EQ(brep.WriteToSTLFile(name.c_str()), IW_SUCCESS);
  IwPolyBrep* read = nullptr;
  ASSERT_EQ(IwPolyBrep::ReadFromSTLFile(m_context, name.c_str(), read), IW_SUCCESS);
  std::remove(name.c_str());
  std::unique_ptr<IwPolyBrep> owner(read);
  ASSERT_EQ(read->PolyFaces().GetSize(), 4u);
  double area = 0.0;
  for (IwPolyFace* f : read->PolyFaces()) {
    const IwPolyEdgeList& e = f->PolyLoops()[0]->PolyEdges();
    const IwVector3d n = (e[1]->GetStartPoint() - e[0]->GetStartPoint()).Cross(e[2]->GetStartPoint() - e[0]->GetStartPoint());
    EXPECT_GT(n.z(), 0.0);  // every triangle keeps the face's sense
    area += 0.5 * n.z();
  }
  EXPECT_NEAR(area, 3.0, 1e-12);
}

}  // namespace


namespace {

// The outward sides of an axis box on its eight corners (bit 0 x, bit 1 y, bit 2 z at the high
// end): bottom, top, the four walls.
const int kBoxQuads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

// The eight corners of the box lo–hi as new vertices of brep.
std::vector<IwPolyVertex*> boxCorners(IwPolyBrep& brep, const IwPoint3d& lo, const IwPoint3d& hi) {
  std::vector<IwPolyVertex*> v;
  for (int i = 0; i < 8; ++i)
    v.push_back(brep.AddVertex(IwPoint3d(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z()), 0));
  return v;
}

// The box's sides but the one skipped (6: none) as faces on its corners.
void addBoxSides(IwPolyBrep& brep, const std::vector<IwPolyVertex*>& v, int skip) {
  for (int k = 0; k < 6; ++k)
    if (k != skip) addPolygon(brep, {v[kBoxQuads[k][0]], v[kBoxQuads[k][1]], v[kBoxQuads[k][2]], v[kBoxQuads[k][3]]});
}

// An axis box as six outward quads on shared vertices, sewn.
IwPolyBrep* boxBrep(IwContext& context, const IwPoint3d& lo, const IwPoint3d& hi) {
  IwPolyBrep* brep = new (context) IwPolyBrep(1e-7);
  addBoxSides(*brep, boxCorners(*brep, lo, hi), 6);
  int32_t sewn = 0, free = 0;
  brep->Sew(1e-7, 0, 0, 1, sewn, free, 0);
  return brep;
}


TEST_F(IwPolyBrepTest, BooleansOfTwoOverlappingBoxes) {
  // Overlap 0.5 x 0.75 x 0.7 = 0.2625; no two faces share a plane.
  const struct {
    int32_t op;
    double volume;
  } cases[] = {{0, 2.0 - 0.2625}, {1, 0.2625}, {2, 1.0 - 0.2625}};
  for (const auto& c : cases) {
    IwPolyMerge merge(m_context, boxBrep(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1)),
                      boxBrep(m_context, IwPoint3d(0.5, 0.25, 0.3), IwPoint3d(1.5, 1.25, 1.3)), 1e-7, 0.3490658503988659);
    IwPolyBrep* out = nullptr;
    ASSERT_EQ(merge.ManifoldBoolean(c.op, out), IW_SUCCESS);
    std::unique_ptr<IwPolyBrep> owner(out);
    EXPECT_NEAR(out->GetEnclosedVolume(), c.volume, 1e-9) << c.op;
    EXPECT_EQ(freeHalfEdges(*out), 0) << c.op;
    expectSoundRings(*out);
  }
  IwPolyMerge apart(m_context, boxBrep(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1)),
                    boxBrep(m_context, IwPoint3d(3, 0, 0), IwPoint3d(4, 1, 1)), 1e-7, 0.35);
  IwPolyBrep* out = nullptr;
  ASSERT_EQ(apart.ManifoldBoolean(1, out), IW_SUCCESS);
  std::unique_ptr<IwPolyBrep> owner(out);
  EXPECT_EQ(out->PolyFaces().GetSize(), 0u);
  IwPolyBrep* untouched = reinterpret_cast<IwPolyBrep*>(this);
  EXPECT_EQ(apart.ManifoldBoolean(4, untouched), IW_FAILURE);
  EXPECT_EQ(apart.ManifoldBoolean(-1, untouched), IW_FAILURE);
  EXPECT_EQ(untouched, reinterpret_cast<IwPolyBrep*>(this));
}

}  // namespace


namespace {

// The slab [0,2]×[0,2]×[0,1] with the block [0.5,1.5]×[0.5,1.5]×[1,2] standing on it: the slab's
// top is a face with a square hole the block's sides close. Volume 5.
IwPolyBrep* slabWithBlock(IwContext& context) {
  IwPolyBrep* brep = new (context) IwPolyBrep(1e-7);
  const std::vector<IwPolyVertex*> s = boxCorners(*brep, IwPoint3d(0, 0, 0), IwPoint3d(2, 2, 1));
  const std::vector<IwPolyVertex*> b = boxCorners(*brep, IwPoint3d(0.5, 0.5, 1), IwPoint3d(1.5, 1.5, 2));
  addBoxSides(*brep, s, 6);
  addLoop(*brep, *brep->PolyFaces()[1], {b[0], b[2], b[3], b[1]});  // the hole in the top
  addBoxSides(*brep, b, 0);                                          // the block has no bottom
  int32_t sewn = 0, free = 0;
  brep->Sew(1e-7, 0, 0, 1, sewn, free, 0);
  return brep;
}

TEST_F(IwPolyBrepTest, BooleansOfBoxesThatShareFacesEdgesOrPlanes) {
  for (const KitBoxPair& c : kitBoxPairs())
    for (int32_t op = 0; op < 3; ++op) {
      IwPolyMerge merge(m_context, boxBrep(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1)),
                        boxBrep(m_context, c.lo, c.hi), 1e-7, 0.3490658503988659);
      IwPolyBrep* out = nullptr;
      ASSERT_EQ(merge.ManifoldBoolean(op, out), IW_SUCCESS) << c.name << " " << op;
      std::unique_ptr<IwPolyBrep> owner(out);
      EXPECT_NEAR(out->GetEnclosedVolume(), c.volume[op], 1e-12) << c.name << " " << op;
      EXPECT_EQ(freeHalfEdges(*out), 0) << c.name << " " << op;
      expectSoundRings(*out);
      if (c.volume[op] == 0.0) {
        EXPECT_EQ(out->PolyFaces().GetSize(), 0u) << c.name << " " << op;
      }
    }
}

TEST_F(IwPolyBrepTest, BooleansAndStlTakeFacesWithHoles) {
  std::unique_ptr<IwPolyBrep> slab(slabWithBlock(m_context));
  ASSERT_EQ(freeHalfEdges(*slab), 0);
  ASSERT_NEAR(slab->GetEnclosedVolume(), 5.0, 1e-12);

  // The box cuts the slab and the block in halves along x = 1, from z = 0.5 up.
  const double volume[3] = {5.0 + 20.0 - 1.5, 1.5, 5.0 - 1.5};
  for (int32_t op = 0; op < 3; ++op) {
    IwPolyMerge merge(m_context, new (m_context) IwPolyBrep(*slab),
                      boxBrep(m_context, IwPoint3d(1, -1, 0.5), IwPoint3d(3, 3, 3)), 1e-7, 0.35);
    IwPolyBrep* out = nullptr;
    ASSERT_EQ(merge.ManifoldBoolean(op, out), IW_SUCCESS) << op;
    std::unique_ptr<IwPolyBrep> owner(out);
    EXPECT_NEAR(out->GetEnclosedVolume(), volume[op], 1e-12) << op;
    EXPECT_EQ(freeHalfEdges(*out), 0) << op;
  }

  // The holed face is written as triangles round its hole: read back, the solid is closed.
  const std::string name = temporaryPath();
  ASSERT_FALSE(name.empty());
  ASSERT_EQ(slab->WriteToSTLFile(name.c_str()), IW_SUCCESS);
  IwPolyBrep* read = nullptr;
  ASSERT_EQ(IwPolyBrep::ReadFromSTLFile(m_context, name.c_str(), read), IW_SUCCESS);
  std::remove(name.c_str());
  std::unique_ptr<IwPolyBrep> owner(read);
  EXPECT_EQ(freeHalfEdges(*read), 0);
  EXPECT_NEAR(read->GetEnclosedVolume(), 5.0, 1e-5);
}

}  // namespace


namespace {

TEST_F(IwPolyBrepTest, OrientationIsExactNearThePlane) {
  // Points a few units of the last place off the plane x = y, where the plain determinant's
  // rounding decides wrongly: the sign follows j − i exactly, zero on the plane.
  const IwPoint3d a(12, 12, 0), b(24, 24, 0), c(0, 0, 1);
  const int far = iwOrient3d(a, b, c, IwPoint3d(0.5, 0.75, 0.3));
  ASSERT_NE(far, 0);
  const double ulp = std::ldexp(1.0, -53);
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) {
      const IwPoint3d d(0.5 + i * ulp, 0.5 + j * ulp, 0.3);
      const int expected = j > i ? far : j < i ? -far : 0;
      EXPECT_EQ(iwOrient3d(a, b, c, d), expected) << i << " " << j;
      EXPECT_EQ(iwOrient2d(a, b, d, 0, 1), j > i ? 1 : j < i ? -1 : 0) << i << " " << j;
    }
}

}  // namespace


namespace {

double sectionLength(const IwTA<IwPoint3d>& ends) {
  double length = 0.0;
  for (uint32_t k = 0; k + 1 < ends.GetSize(); k += 2) length += (ends[k + 1] - ends[k]).Length();
  return length;
}

TEST_F(IwPolyBrepTest, SectionsCutEveryFaceAlongThePlane) {
  std::unique_ptr<IwPolyBrep> slab(slabWithBlock(m_context));
  const struct {
    IwPoint3d point;
    IwVector3d normal;
    uint32_t segments;
    double length;
  } cases[] = {
      // Across the holed top: two pieces beside the hole, the block's two sides and its top.
      {{0, 1, 0}, {0, 1, 0}, 8, 8.0},
      // Through the slab only: its four sides.
      {{0, 0, 0.5}, {0, 0, 2}, 4, 8.0},
      // Beside everything.
      {{0, 0, 7}, {0, 0, 1}, 0, 0.0},
  };
  for (const auto& c : cases) {
    IwTA<IwPoint3d> ends;
    ASSERT_EQ(slab->DoSectioning(c.point, c.normal, 0.001, ends, nullptr), IW_SUCCESS);
    EXPECT_EQ(ends.GetSize(), 2 * c.segments) << c.point.z();
    EXPECT_NEAR(sectionLength(ends), c.length, 1e-12) << c.point.z();
  }
  IwTA<IwPoint3d> ends;
  EXPECT_EQ(slab->DoSectioning(IwPoint3d(0, 0, 0), IwVector3d(0, 0, 0), 0.001, ends), IW_FAILURE);
  EXPECT_EQ(ends.GetSize(), 0u);
}

TEST_F(IwPolyBrepTest, DataRebuildTheSameBrep) {
  std::unique_ptr<IwPolyBrep> slab(slabWithBlock(m_context));
  slab->PolyFaces()[3]->SetLongValue(7);
  slab->PolyEdges()[5]->SetUserIndex1(2);
  IwPolyBrepData data;
  IwTA<IwObject*> attributes;
  ASSERT_EQ(data.FromPolyBrep(slab.get(), attributes), IW_SUCCESS);
  IwPolyBrep copy(0.5);
  ASSERT_EQ(copy.MakeTopologyFromData(data, attributes), IW_SUCCESS);
  EXPECT_EQ(copy.GetTolerance(), slab->GetTolerance());
  ASSERT_EQ(copy.PolyFaces().GetSize(), slab->PolyFaces().GetSize());
  ASSERT_EQ(copy.PolyEdges().GetSize(), slab->PolyEdges().GetSize());
  EXPECT_EQ(copy.PolyVertices().GetSize(), slab->PolyVertices().GetSize());
  EXPECT_EQ(copy.PolyFaces()[3]->GetLongValue(), 7);
  EXPECT_EQ(copy.PolyEdges()[5]->GetUserIndex1(), 2u);
  EXPECT_EQ(copy.PolyFaces()[1]->PolyLoops().GetSize(), 2u);
  EXPECT_EQ(freeHalfEdges(copy), 0);
  expectSoundRings(copy);
  EXPECT_NEAR(copy.GetEnclosedVolume(), 5.0, 1e-12);
  for (uint32_t e = 0; e < copy.PolyEdges().GetSize(); ++e) {
    IwTA<IwPolyEdge*> ring;
    copy.PolyEdges()[e]->GetAllRadials(ring);
    EXPECT_EQ(ring.GetSize(), 2u);
  }

  // Only into an empty b-rep, and only from data that fit together; nothing changes otherwise.
  EXPECT_EQ(copy.MakeTopologyFromData(data, attributes), IW_FAILURE);
  EXPECT_EQ(copy.PolyFaces().GetSize(), slab->PolyFaces().GetSize());
  IwPolyBrepData bad = data;
  bad.edgeRadials[0] = bad.edgeRadials[1];  // two half-edges with one partner: no ring
  IwPolyBrep empty(0.5);
  EXPECT_EQ(empty.MakeTopologyFromData(bad, attributes), IW_FAILURE);
  bad = data;
  bad.loopEdges.back() = 100000;
  EXPECT_EQ(empty.MakeTopologyFromData(bad, attributes), IW_FAILURE);
  EXPECT_EQ(empty.PolyFaces().GetSize(), 0u);
  EXPECT_EQ(empty.PolyVertices().GetSize(), 0u);
}

TEST_F(IwPolyBrepTest, CookieCutterKeepsOnlyTheFirstBrepsFaces) {
  for (int32_t op = 1; op <= 2; ++op) {
    IwPolyBrep* a = boxBrep(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1));
    IwPolyBrep* b = boxBrep(m_context, IwPoint3d(0.5, 0.25, 0.3), IwPoint3d(1.5, 1.25, 1.3));
    for (IwPolyFace* f : a->PolyFaces()) f->SetLongValue(1);
    for (IwPolyFace* f : b->PolyFaces()) f->SetLongValue(2);
    IwPolyMerge merge(m_context, a, b, 1e-7, 0.35);
    merge.SetCookieCutter(1);
    IwPolyBrep* out = nullptr;
    ASSERT_EQ(merge.ManifoldBoolean(op, out), IW_SUCCESS);
    std::unique_ptr<IwPolyBrep> owner(out);
    ASSERT_GT(out->PolyFaces().GetSize(), 0u);
    for (const IwPolyFace* f : out->PolyFaces()) EXPECT_EQ(f->GetLongValue(), 1) << op;
    EXPECT_GT(freeHalfEdges(*out), 0) << op;  // open where b's faces would close it
  }
}

}  // namespace


namespace {

double totalArea(const IwPolyBrep& brep) {
  double area = 0.0;
  for (IwPolyFace* f : brep.PolyFaces()) {
    const IwPolyEdgeList& e = f->PolyLoops()[0]->PolyEdges();
    IwVector3d sum;
    for (size_t k = 1; k + 1 < e.GetSize(); ++k)
      sum += (e[k]->GetStartPoint() - e[0]->GetStartPoint()).Cross(e[k + 1]->GetStartPoint() - e[0]->GetStartPoint());
    area += 0.5 * sum.Length();
  }
  return area;
}

TEST_F(IwPolyBrepTest, PiecesOfTwoBoxesCutByEachOther) {
  // a's surface cut by b: the part inside b (three unit-half squares' corner) and the part
  // outside; b's likewise. The pieces of each together cover its surface exactly once.
  IwPolyMerge merge(m_context, boxBrep(m_context, IwPoint3d(0, 0, 0), IwPoint3d(1, 1, 1)),
                    boxBrep(m_context, IwPoint3d(0.5, 0.5, 0.5), IwPoint3d(1.5, 1.5, 1.5)), 1e-7, 0.35);
  IwPolyBrep* out = reinterpret_cast<IwPolyBrep*>(this);
  ASSERT_EQ(merge.ManifoldBoolean(5, out), IW_SUCCESS);
  EXPECT_EQ(out, nullptr);
  for (int which = 0; which < 2; ++which) {
    IwTA<IwPolyBrep*> pieces;
    if (which == 0) {
      merge.GetExtractedBrepFaces(pieces);
    } else {
      merge.GetExtractedOtherFaces(pieces);
    }
    ASSERT_EQ(pieces.GetSize(), 2u) << which;
    std::vector<std::unique_ptr<IwPolyBrep>> owners;
    double area = 0.0;
    for (IwPolyBrep* piece : pieces) {
      owners.emplace_back(piece);
      area += totalArea(*piece);
    }
    EXPECT_NEAR(area, 6.0, 1e-12) << which;
    // The piece inside the other box: three quarter-squares of 0.25 each.
    EXPECT_NEAR(std::min(totalArea(*pieces[0]), totalArea(*pieces[1])), 0.75, 1e-12) << which;
    IwTA<IwPolyBrep*> again;
    merge.GetExtractedBrepFaces(again);
    EXPECT_EQ(again.GetSize(), 0u);
  }
}

}  // namespace

namespace {

// Grid points (i, j) of an n × m lattice through corner(i, j), each quad split into two
// triangles along alternating diagonals (the two halves of a quad are coplanar when the quad
// is planar); long values number the faces in creation order.
template <class Corner>
void splitQuadGrid(IwPolyBrep& brep, int n, int m, const Corner& corner) {
  std::vector<IwPolyVertex*> v;
  for (int j = 0; j <= m; ++j)
    for (int i = 0; i <= n; ++i) v.push_back(brep.AddVertex(corner(i, j), 0.0));
  const auto at = [&](int i, int j) { return v[static_cast<size_t>(j * (n + 1) + i)]; };
  for (int j = 0; j < m; ++j)
    for (int i = 0; i < n; ++i) {
      if ((i + j) % 2 == 0) {
        polyFaceOf(brep, {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
        polyFaceOf(brep, {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
      } else {
        polyFaceOf(brep, {at(i, j), at(i + 1, j), at(i, j + 1)});
        polyFaceOf(brep, {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
      }
    }
}

// A latitude-longitude sphere: every band quad (a planar trapezoid) as two triangles, the
// caps as fans of triangles; outward, sewn.
void splitQuadSphere(IwPolyBrep& brep, int slices, int stacks) {
  const double pi = 3.14159265358979323846;
  std::vector<IwPolyVertex*> v;
  IwPolyVertex* south = brep.AddVertex(IwPoint3d(0, 0, -1), 0.0);
  IwPolyVertex* north = brep.AddVertex(IwPoint3d(0, 0, 1), 0.0);
  for (int j = 1; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      const double phi = -pi / 2 + pi * j / stacks, theta = 2 * pi * i / slices;
      v.push_back(brep.AddVertex(IwPoint3d(std::cos(phi) * std::cos(theta), std::cos(phi) * std::sin(theta), std::sin(phi)), 0.0));
    }
  const auto at = [&](int i, int j) { return v[static_cast<size_t>((j - 1) * slices + (i % slices))]; };
  for (int i = 0; i < slices; ++i) polyFaceOf(brep, {south, at(i + 1, 1), at(i, 1)});
  for (int j = 1; j + 1 < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      polyFaceOf(brep, {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      polyFaceOf(brep, {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  for (int i = 0; i < slices; ++i) polyFaceOf(brep, {north, at(i, stacks - 1), at(i + 1, stacks - 1)});
}

// The clean-up as a plain scan: the sewn edges offered in list order, starting over from the
// first after every merge.
int32_t cleanByRestartingScan(IwPolyBrep& brep) {
  int32_t merged = 0;
  for (bool again = true; again;) {
    again = false;
    for (uint32_t k = 0; k < brep.PolyEdges().GetSize(); ++k) {
      bool removed = false;
      EXPECT_EQ(brep.RemoveEdgeBetweenCoplanarFaces(brep.PolyEdges()[k], removed), IW_SUCCESS);
      if (removed) {
        ++merged;
        again = true;
        break;
      }
    }
  }
  return merged;
}

struct CoplanarMesh {
  const char* name;
  std::function<void(IwPolyBrep&)> build;
  int32_t merges;
  uint32_t faces;
};

TEST_F(IwPolyBrepTest, CoplanarCleanupMergesAsTheRestartingScanDoes) {
  const std::vector<CoplanarMesh> meshes = {
      {"sphere of split quads", [](IwPolyBrep& b) { splitQuadSphere(b, 24, 12); }, 240, 288},
      {"flat grid", [](IwPolyBrep& b) { splitQuadGrid(b, 7, 5, [](int i, int j) { return IwPoint3d(i, j, 0); }); },
       69, 1},
      {"folded grid",
       [](IwPolyBrep& b) {
         splitQuadGrid(b, 6, 4, [](int i, int j) { return IwPoint3d(i < 3 ? i : 3, j, i < 3 ? 0 : i - 3); });
       },
       46, 2},
  };
  for (const CoplanarMesh& mesh : meshes) {
    SCOPED_TRACE(mesh.name);
    IwPolyBrep brep(1e-7);
    mesh.build(brep);
    for (uint32_t k = 0; k < brep.PolyFaces().GetSize(); ++k) brep.PolyFaces()[k]->SetLongValue(static_cast<int32_t>(k));
    sewPoly(brep);
    IwPolyBrep reference(brep);

    int32_t merged = 0;
    ASSERT_EQ(brep.CleanupCoPlanarFaces(merged), IW_SUCCESS);
    EXPECT_EQ(merged, mesh.merges);
    EXPECT_EQ(brep.PolyFaces().GetSize(), mesh.faces);
    expectSoundRings(brep);

    EXPECT_EQ(cleanByRestartingScan(reference), merged);
    ASSERT_EQ(reference.PolyFaces().GetSize(), brep.PolyFaces().GetSize());
    EXPECT_EQ(reference.PolyEdges().GetSize(), brep.PolyEdges().GetSize());
    EXPECT_EQ(reference.PolyVertices().GetSize(), brep.PolyVertices().GetSize());
    for (uint32_t f = 0; f < brep.PolyFaces().GetSize(); ++f) {
      IwPolyFace* ours = brep.PolyFaces()[f];
      IwPolyFace* theirs = reference.PolyFaces()[f];
      EXPECT_EQ(ours->GetLongValue(), theirs->GetLongValue());
      EXPECT_EQ(ours->GetStoredNormal(), theirs->GetStoredNormal());
      ASSERT_EQ(ours->PolyLoops().GetSize(), theirs->PolyLoops().GetSize());
      for (uint32_t l = 0; l < ours->PolyLoops().GetSize(); ++l) {
        const IwPolyEdgeList& a = ours->PolyLoops()[l]->PolyEdges();
        const IwPolyEdgeList& b = theirs->PolyLoops()[l]->PolyEdges();
        ASSERT_EQ(a.GetSize(), b.GetSize());
        for (uint32_t e = 0; e < a.GetSize(); ++e) EXPECT_EQ(a[e]->GetStartPoint(), b[e]->GetStartPoint());
      }
    }
  }
}

TEST_F(IwPolyBrepTest, CoplanarCleanupClosesAHoleItsFacesFill) {
  // A square face of long value 7 with a square hole, and n x n split quads filling the hole,
  // all facing +z: the holed face takes them in (whichever side an edge is offered from) and
  // its hole closes, leaving the outer square alone.
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    IwPolyBrep brep(1e-7);
    const double step = 2.0 / n;
    splitQuadGrid(brep, n, n, [step](int i, int j) { return IwPoint3d(1 + step * i, 1 + step * j, 0); });
    const auto gridVertex = [&brep](double x, double y) {
      for (IwPolyVertex* v : brep.PolyVertices())
        if (v->GetPoint() == IwPoint3d(x, y, 0)) return v;
      return static_cast<IwPolyVertex*>(nullptr);
    };
    // The hole runs clockwise seen from +z: up the grid's left side, along its top, down its
    // right side and back along its bottom.
    std::vector<IwPolyVertex*> hole;
    for (int k = 0; k < n; ++k) hole.push_back(gridVertex(1, 1 + step * k));
    for (int k = 0; k < n; ++k) hole.push_back(gridVertex(1 + step * k, 3));
    for (int k = 0; k < n; ++k) hole.push_back(gridVertex(3, 3 - step * k));
    for (int k = 0; k < n; ++k) hole.push_back(gridVertex(3 - step * k, 1));
    IwPolyFace* holed = addPolygon(brep, {brep.AddVertex(IwPoint3d(0, 0, 0), 0.0), brep.AddVertex(IwPoint3d(4, 0, 0), 0.0),
                                          brep.AddVertex(IwPoint3d(4, 4, 0), 0.0), brep.AddVertex(IwPoint3d(0, 4, 0), 0.0)});
    addLoop(brep, *holed, hole);
    holed->SetLongValue(7);
    sewPoly(brep);
    ASSERT_EQ(freeHalfEdges(brep), 4);
    IwPolyBrep reference(brep);

    int32_t merged = 0;
    ASSERT_EQ(brep.CleanupCoPlanarFaces(merged), IW_SUCCESS);
    EXPECT_EQ(merged, 2 * n * n);
    ASSERT_EQ(brep.PolyFaces().GetSize(), 1u);
    const IwPolyFace* face = brep.PolyFaces()[0];
    EXPECT_EQ(face->GetLongValue(), 7);
    ASSERT_EQ(face->PolyLoops().GetSize(), 1u);
    EXPECT_EQ(face->PolyLoops()[0]->PolyEdges().GetSize(), 4u);
    EXPECT_EQ(brep.PolyEdges().GetSize(), 4u);
    EXPECT_EQ(brep.PolyVertices().GetSize(), 4u);
    expectSoundRings(brep);

    EXPECT_EQ(cleanByRestartingScan(reference), merged);
    ASSERT_EQ(reference.PolyFaces().GetSize(), 1u);
    EXPECT_EQ(reference.PolyFaces()[0]->PolyLoops().GetSize(), 1u);
  }
}

// Every half-edge by positions in the b-rep's lists: its start vertex, its radial, its face,
// its loop within the face and its place in the loop (which its index must give too).
std::vector<std::vector<size_t>> halfEdgesByPosition(const IwPolyBrep& brep) {
  std::map<const void*, size_t> at;
  for (size_t k = 0; k < brep.PolyVertices().GetSize(); ++k) at[brep.PolyVertices()[static_cast<uint32_t>(k)]] = k;
  for (size_t k = 0; k < brep.PolyEdges().GetSize(); ++k) at[brep.PolyEdges()[static_cast<uint32_t>(k)]] = k;
  for (size_t k = 0; k < brep.PolyFaces().GetSize(); ++k) at[brep.PolyFaces()[static_cast<uint32_t>(k)]] = k;
  std::vector<std::vector<size_t>> rows;
  for (const IwPolyFace* f : brep.PolyFaces())
    for (uint32_t l = 0; l < f->PolyLoops().GetSize(); ++l)
      for (uint32_t k = 0; k < f->PolyLoops()[l]->PolyEdges().GetSize(); ++k) {
        const IwPolyEdge* e = f->PolyLoops()[l]->PolyEdges()[k];
        rows.push_back({at.at(e), at.at(e->GetStartVertex()), at.at(e->GetRadial()), at.at(e->GetPolyFace()), l, k,
                        static_cast<size_t>(e->GetNext() == f->PolyLoops()[l]->PolyEdges()[(k + 1) % f->PolyLoops()[l]->PolyEdges().GetSize()])});
      }
  return rows;
}

TEST_F(IwPolyBrepTest, CopyKeepsEveryPositionWhenThePoolsReuseSlots) {
  // More half-edges than one chunk of the pool holds; the clean-up frees slots that the face
  // added afterwards takes again, so list order and address order differ.
  IwPolyBrep brep(1e-7);
  splitQuadSphere(brep, 24, 12);
  sewPoly(brep);
  int32_t merged = 0;
  ASSERT_EQ(brep.CleanupCoPlanarFaces(merged), IW_SUCCESS);
  ASSERT_GT(merged, 0);
  IwPolyVertex* a = brep.AddVertex(IwPoint3d(3, 0, 0), 0.0);
  IwPolyVertex* b = brep.AddVertex(IwPoint3d(4, 0, 0), 0.0);
  polyFaceOf(brep, {a, b, brep.AddVertex(IwPoint3d(3, 1, 0), 0.0)});
  brep.PolyEdges()[40]->SetUserIndex1(5);

  const IwPolyBrep copy(brep);
  ASSERT_EQ(copy.PolyVertices().GetSize(), brep.PolyVertices().GetSize());
  for (uint32_t k = 0; k < brep.PolyVertices().GetSize(); ++k)
    EXPECT_EQ(copy.PolyVertices()[k]->GetPoint(), brep.PolyVertices()[k]->GetPoint());
  EXPECT_EQ(copy.PolyEdges()[40]->GetUserIndex1(), 5u);
  EXPECT_EQ(halfEdgesByPosition(copy), halfEdgesByPosition(brep));
  expectSoundRings(copy);
  // And the flat data rebuild the same.
  IwPolyBrepData data;
  IwTA<IwObject*> attributes;
  ASSERT_EQ(data.FromPolyBrep(&brep, attributes), IW_SUCCESS);
  IwPolyBrep rebuilt(1e-7);
  ASSERT_EQ(rebuilt.MakeTopologyFromData(data, attributes), IW_SUCCESS);
  EXPECT_EQ(halfEdgesByPosition(rebuilt), halfEdgesByPosition(brep));
}

// What a copy carries beyond the topology: tolerances, values, slots, stored normals and the
// mark counter, object by object in list order.
std::vector<double> valuesByPosition(const IwPolyBrep& brep) {
  std::vector<double> values{brep.GetTolerance(), static_cast<double>(brep.GetCurrentMark2())};
  const auto slots = [&values](const IwTopology& t) {
    values.insert(values.end(), {static_cast<double>(t.GetUserIndex1()), static_cast<double>(t.GetUserIndex2()),
                                 static_cast<double>(t.GetMark2())});
  };
  for (const IwPolyVertex* v : brep.PolyVertices()) {
    values.insert(values.end(), {v->GetPoint().x(), v->GetPoint().y(), v->GetPoint().z(), v->GetTolerance()});
    slots(*v);
  }
  for (const IwPolyFace* f : brep.PolyFaces()) {
    const IwVector3d& n = f->GetStoredNormal();
    values.insert(values.end(), {f->GetTolerance(), f->GetMaxDeviation(), static_cast<double>(f->GetLongValue()), n.x(),
                                 n.y(), n.z()});
    slots(*f);
    for (const IwPolyLoop* loop : f->PolyLoops()) slots(*loop);
  }
  for (const IwPolyEdge* e : brep.PolyEdges()) {
    values.push_back(e->GetLongValue());
    slots(*e);
  }
  return values;
}

TEST_F(IwPolyBrepTest, ImageAndCopyRebuildTheOriginal) {
  // Pool slots reused out of list order (as above), a face with a hole, values and slots on
  // every kind of object, marks handed out: the b-rep rebuilt from the image, and a copy, are the
  // original as it was, also after the original changed and went.
  auto brep = std::make_unique<IwPolyBrep>(2e-7);
  splitQuadSphere(*brep, 24, 12);
  sewPoly(*brep);
  int32_t merged = 0;
  ASSERT_EQ(brep->CleanupCoPlanarFaces(merged), IW_SUCCESS);
  IwPolyFace* holed = new IwPolyFace(1e-7, *brep);
  IwPolyEdge* edge = nullptr;
  for (const double size : {3.0, 1.0}) {
    holed->StartEdgeLoop();
    const double sign = size > 2.0 ? 1.0 : -1.0;
    for (int k = 0; k < 4; ++k) {
      const int c = sign > 0 ? k : 3 - k;
      const IwPoint3d p(5 + (c == 1 || c == 2 ? size : 0), c >= 2 ? size : 0, 0);
      holed->AddEdge(1e-7, p, p, nullptr, nullptr, *brep, edge);
    }
    holed->FinishEdgeLoop(*brep);
  }
  holed->GetNormal(1, 1, nullptr);
  holed->SetLongValue(-7);
  holed->SetMaxDeviation(0.25);
  holed->PolyLoops()[1]->SetUserIndex2(9);
  brep->PolyEdges()[40]->SetLongValue(11);
  // Half-edges with slots are few, and the image lists them apart.
  brep->PolyEdges()[41]->SetUserIndex1(6);
  brep->PolyEdges()[brep->PolyEdges().GetSize() - 1]->SetUserIndex2(8);
  brep->PolyEdges()[0]->SetMark2(brep->NewMark2());
  brep->PolyVertices()[3]->SetTolerance(0.5);
  brep->PolyFaces()[2]->SetUserIndex1(4);
  brep->PolyVertices()[5]->SetMark2(brep->NewMark2());

  const IwPolyBrepImage image(*brep);
  const auto edges = halfEdgesByPosition(*brep);
  const auto values = valuesByPosition(*brep);
  const auto check = [&edges, &values](const IwPolyBrep& rebuilt) {
    EXPECT_EQ(halfEdgesByPosition(rebuilt), edges);
    EXPECT_EQ(valuesByPosition(rebuilt), values);
    expectSoundRings(rebuilt);
  };
  check(IwPolyBrep(image));
  check(IwPolyBrep(*brep));
  EXPECT_EQ(image.GetTolerance(), 2e-7);
  polyFaceOf(*brep, {brep->PolyVertices()[0], brep->PolyVertices()[1], brep->PolyVertices()[2]});
  brep.reset();
  check(IwPolyBrep(image));
}

}  // namespace
