// Loop subdivision against OpenSubdiv's Loop scheme (boundary edges only, breaks as infinitely
// sharp edges). Each step is compared on its own: OpenSubdiv refines our level L (its points
// matched through their parents: an old point through its point, an edge point through its
// edge) and its level L + 1 must agree with ours. Two places differ by design and are pinned to
// our rule: an unflagged edge whose ends both have two or more flagged edges gets its midpoint,
// and a flagged edge with an end of one flagged edge (a dart) gets the smooth edge rule. Meshes
// with an edge of three faces are refused.

#include <gtest/gtest.h>

#include "bench/OsdPrimvars.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Operation/Subdivision/VxLoopAlgo.h"
#include "geometry/Operation/tests/CatmullClarkMeshes.h"
#include "geometry/Operation/tests/SubdivisionTestMeshes.h"

#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace OpenSubdiv;

using Point3 = OsdPoint3;

using Pairs = std::vector<std::pair<int, int>>;

std::unique_ptr<Far::TopologyRefiner> loopRefiner(const VxFaceSetData& mesh, const Pairs& breaks, int levels) {
  std::vector<int> counts(mesh.getNumFaces(), 3);
  std::vector<int> pairs;
  std::vector<float> weights;
  for (const auto& b : breaks) {
    pairs.push_back(b.first);
    pairs.push_back(b.second);
    weights.push_back(Sdc::Crease::SHARPNESS_INFINITE);
  }
  Far::TopologyDescriptor desc;
  desc.numVertices = mesh.getNumPoints();
  desc.numFaces = mesh.getNumFaces();
  desc.numVertsPerFace = counts.data();
  desc.vertIndicesPerFace = mesh.m_vertices.begin();
  desc.numCreases = static_cast<int>(breaks.size());
  desc.creaseVertexIndexPairs = pairs.data();
  desc.creaseWeights = weights.data();
  Sdc::Options options;
  options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
  using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
  std::unique_ptr<Far::TopologyRefiner> refiner(Factory::Create(desc, Factory::Options(Sdc::SCHEME_LOOP, options)));
  refiner->RefineUniform(Far::TopologyRefiner::UniformOptions(levels));
  return refiner;
}

QsArray<VxEdgeData> sortedEdges(const VxFaceSetData& m) {
  VxEdgesCacheData edges;
  VxFaceSetTopologyCacheData::buildEdges(&m, &edges);
  return edges.m_edges;
}

QsBoolArray breakFlags(const VxFaceSetData& mesh, const Pairs& breaks) {
  const QsArray<VxEdgeData> edges = sortedEdges(mesh);
  QsBoolArray flags(edges.size(), false);
  for (const auto& b : breaks)
    for (int e = 0; e < edges.size(); ++e)
      if (edges[e] == VxEdgeData(b.first, b.second)) flags.set(e);
  return flags;
}

VxFaceSetData loop(const VxFaceSetData& mesh, const Pairs& breaks, int range, QsArray<VxEdgeData>* halves = nullptr) {
  VxFaceSetData control = mesh;
  VxFaceSetDesc view(control);
  VxLoopAlgo algo;
  algo.setControl(view);
  const QsBoolArray flags = breakFlags(mesh, breaks);
  algo.setBreaks(flags);
  algo.setRange(range);
  VxFaceSetData result;
  EXPECT_TRUE(algo.buildSmoothing(result));
  if (halves) *halves = algo.getInheritedBreaks();
  return result;
}

struct LoopCase {
  std::string name;
  VxFaceSetData mesh;
  Pairs breaks;
};

VxFaceSetData octahedron() {
  VxFaceSetData m;
  m.m_points = {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1),
                Vector3f(0, 0, -1)};
  for (auto [a, b, c] : {std::tuple{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5},
                         {0, 3, 5}})
    ccmesh::addFace(m, {a, b, c});
  return m;
}

// An open grid with a bump, so that smoothing shows; one-face corners at (nx, 0) and (0, ny).
VxFaceSetData bumpyGrid() {
  VxFaceSetData m = submesh::triangleGrid(5, 4);
  for (int i = 0; i < m.getNumPoints(); ++i) m.m_points[i][2] = 0.1f * float((i * 7) % 5);
  return m;
}

std::vector<LoopCase> loopCases() {
  std::vector<LoopCase> out;
  out.push_back({"triangleTorus", ccmesh::torus(8, 6, true, false), {}});
  out.push_back({"octahedron", octahedron(), {}});
  out.push_back({"openGrid", bumpyGrid(), {}});
  // On the 8 x 6 torus (point i + 8 j): a closed crease around the tube at j = 0, a corner where
  // three breaks meet at point 27, a dart line ending inside at point 44 and a single dart
  // break (41, 42).
  out.push_back({"torusWithBreaks",
                 ccmesh::torus(8, 6, true, false),
                 {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 0}, {27, 28}, {27, 19}, {26, 27},
                  {36, 44}, {28, 36}, {41, 42}}});
  return out;
}

// Compares one step: OpenSubdiv refines our level L; differences by design are checked against
// our rule instead.
int compareStep(const LoopCase& c, int L) {
  QsArray<VxEdgeData> halves;
  const VxFaceSetData ours = loop(c.mesh, c.breaks, L, &halves);
  const VxFaceSetData next = loop(c.mesh, c.breaks, L + 1);
  std::unique_ptr<Far::TopologyRefiner> refiner = loopRefiner(c.mesh, c.breaks, L + 1);
  // Our point index -> OpenSubdiv's at level L, through the parents, level by level.
  std::vector<int> map(c.mesh.getNumPoints());
  for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<int>(i);
  for (int l = 0; l < L; ++l) {
    const VxFaceSetData level = loop(c.mesh, c.breaks, l);
    const QsArray<VxEdgeData> edges = sortedEdges(level);
    const Far::TopologyLevel& osd = refiner->GetLevel(l);
    std::vector<int> nextMap(level.getNumPoints() + edges.size());
    for (int v = 0; v < level.getNumPoints(); ++v) nextMap[v] = osd.GetVertexChildVertex(map[v]);
    for (int e = 0; e < edges.size(); ++e)
      nextMap[level.getNumPoints() + e] =
          osd.GetEdgeChildVertex(osd.FindEdge(map[edges[e].getFirst()], map[edges[e].getSecond()]));
    map.swap(nextMap);
  }
  const Far::TopologyLevel& osd = refiner->GetLevel(L);
  EXPECT_EQ(ours.getNumPoints(), osd.GetNumVertices());
  if (ours.getNumPoints() != osd.GetNumVertices()) return -1;
  std::vector<Point3> src(osd.GetNumVertices());
  for (int i = 0; i < ours.getNumPoints(); ++i)
    for (int k = 0; k < 3; ++k) src[map[i]].v[k] = ours.m_points[i][k];
  std::vector<Point3> dst(refiner->GetLevel(L + 1).GetNumVertices());
  Point3* out = dst.data();
  Far::PrimvarRefiner(*refiner).Interpolate(L + 1, src.data(), out);
  EXPECT_EQ(next.getNumPoints(), static_cast<int>(dst.size()));
  if (next.getNumPoints() != static_cast<int>(dst.size())) return -1;

  // Flags of our step L: breaks (first step) or inherited halves, and border edges.
  const QsArray<VxEdgeData> edges = sortedEdges(ours);
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 16, ours);
  const int nP = ours.getNumPoints();
  std::vector<bool> flagged(edges.size(), false);
  std::vector<int> creases(nP, 0);
  const QsBoolArray first = breakFlags(c.mesh, c.breaks);
  for (int e = 0; e < edges.size(); ++e) {
    bool f = topo.m_edge2Faces.getNumFaces(e) == 1;
    if (L == 0) f = f || first.get(e);
    for (const VxEdgeData& h : halves) f = f || (L > 0 && h == edges[e]);
    flagged[e] = f;
    if (f) ++creases[edges[e].getFirst()], ++creases[edges[e].getSecond()];
  }
  int pinned = 0;
  for (int i = 0; i < next.getNumPoints(); ++i) {
    int osdIndex;
    if (i < nP) {
      osdIndex = osd.GetVertexChildVertex(map[i]);
    } else {
      const VxEdgeData& e = edges[i - nP];
      osdIndex = osd.GetEdgeChildVertex(osd.FindEdge(map[e.getFirst()], map[e.getSecond()]));
      const bool bothCrease = creases[e.getFirst()] > 1 && creases[e.getSecond()] > 1;
      const bool dartBreak = flagged[i - nP] && !bothCrease;
      if ((bothCrease && !flagged[i - nP]) || dartBreak) {
        // Our rule, not OpenSubdiv's: pinned to the midpoint or the smooth edge rule.
        ++pinned;
        const Vector3f mid = (ours.m_points[e.getFirst()] + ours.m_points[e.getSecond()]) * 0.5f;
        if (bothCrease) {
          EXPECT_TRUE(submesh::near(next.m_points[i], mid)) << c.name << " point " << i;
        } else {
          // 3/8 each end, 1/8 the third point of each face.
          Vector3f smooth = (ours.m_points[e.getFirst()] + ours.m_points[e.getSecond()]) * 3.0f;
          const DirIndex* faces = topo.m_edge2Faces.getFacesIndexes(i - nP);
          for (int k = 0; k < topo.m_edge2Faces.getNumFaces(i - nP); ++k)
            for (int s = 0; s < 3; ++s) {
              const int v = ours.m_vertices[3 * faces[k].getIndex() + s];
              if (v != e.getFirst() && v != e.getSecond()) smooth += ours.m_points[v];
            }
          EXPECT_TRUE(submesh::near(next.m_points[i], smooth / 8.0f, 1e-5f)) << c.name << " point " << i;
        }
        continue;
      }
    }
    const Point3& o = dst[osdIndex];
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(next.m_points[i][k], o.v[k], 2e-5f)
          << c.name << " level " << L + 1 << " point " << i << (i < nP ? " (old point)" : " (edge point)");
  }
  return pinned;
}

TEST(LoopVsOpenSubdiv, EveryStepAgreesWhereTheRulesAgree) {
  for (const LoopCase& c : loopCases()) {
    int pinned = 0;
    for (int L = 0; L < 3; ++L) {
      SCOPED_TRACE(c.name + " step " + std::to_string(L + 1));
      pinned += compareStep(c, L);
    }
    // The open grid has inner edges between border points near its one-face corners; the
    // broken torus has darts at break ends. The others agree everywhere.
    const bool expectPinned = c.name == "openGrid" || c.name == "torusWithBreaks";
    EXPECT_EQ(pinned > 0, expectPinned) << c.name;
  }
}

TEST(LoopVsOpenSubdiv, InnerEdgeBetweenTwoBorderPointsTakesTheMidpoint) {
  // Two non-planar triangles: the inner edge 0-2 joins two border points. OpenSubdiv applies its
  // smooth edge rule there; the midpoint is ours.
  VxFaceSetData m;
  m.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0.5f), Vector3f(1, 1, 0), Vector3f(0, 1, 0.5f)};
  ccmesh::addFace(m, {0, 1, 2});
  ccmesh::addFace(m, {0, 2, 3});
  const VxFaceSetData ours = loop(m, {}, 1);
  std::unique_ptr<Far::TopologyRefiner> refiner = loopRefiner(m, {}, 1);
  std::vector<Point3> src(4), dst(refiner->GetLevel(1).GetNumVertices());
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) src[i].v[k] = m.m_points[i][k];
  Point3* out = dst.data();
  Far::PrimvarRefiner(*refiner).Interpolate(1, src.data(), out);
  const QsArray<VxEdgeData> edges = sortedEdges(m);
  const int inner = static_cast<int>(std::find(edges.begin(), edges.end(), VxEdgeData(0, 2)) - edges.begin());
  const Vector3f mid = (m.m_points[0] + m.m_points[2]) * 0.5f;
  EXPECT_TRUE(submesh::near(ours.m_points[4 + inner], mid));
  const Point3& o = dst[refiner->GetLevel(0).GetEdgeChildVertex(refiner->GetLevel(0).FindEdge(0, 2))];
  EXPECT_GT(std::abs(o.v[2] - mid[2]), 1e-3f);
}

TEST(LoopVsOpenSubdiv, AnEdgeOfThreeFacesIsRefused) {
  // OpenSubdiv refines a non-manifold edge; we refuse the mesh and leave the result alone.
  VxFaceSetData m = submesh::tetrahedron();
  m.m_points.push_back(Vector3f(3, 3, 3));
  ccmesh::addFace(m, {0, 1, 4});
  VxFaceSetData control = m;
  VxFaceSetDesc view(control);
  VxLoopAlgo algo;
  algo.setControl(view);
  algo.setRange(1);
  VxFaceSetData result = submesh::tetrahedron();
  EXPECT_FALSE(algo.buildSmoothing(result));
  EXPECT_EQ(result.getNumPoints(), 4);
  std::unique_ptr<Far::TopologyRefiner> refiner = loopRefiner(m, {}, 1);
  EXPECT_GT(refiner->GetLevel(1).GetNumVertices(), 0);
}

}  // namespace
