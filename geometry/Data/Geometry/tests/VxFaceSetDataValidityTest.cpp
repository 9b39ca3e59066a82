/*
 * Checks the ordered faces and edges around a point, the manifold, solid and validity tests, and
 * the repairs that duplicate points. The topology cache is built from a mesh first, and its tables
 * then feed the fan builder, so both must describe the same mesh. The expected results separate
 * trouble at an edge with three faces from trouble at a point where two fans meet. A closing test
 * feeds random arrays to isValid and works with what it accepts.
 */
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFacesAroundPointCacheData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using GeometryTests::A;
using GeometryTests::makeFaces;

namespace {

// A 3 x 3 grid of points (point 4 in the middle) and its four quads, all turning the same way.
VxFaceSetData makeFan() {
  QsArray<Vector3f> p;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) p.push_back(Vector3f(float(x), float(y), 0));
  return makeFaces(p, {{0, 1, 4, 3}, {1, 2, 5, 4}, {4, 5, 8, 7}, {3, 4, 7, 6}});
}

VxFaceSetData makeCubeFromFaces() {
  return makeFaces({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                   {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
}

// Three quads on the edge (0, 1).
VxFaceSetData makeThreeOnAnEdge() {
  return makeFaces({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 1}, {0, 0, 1}, {1, -1, 0}, {0, -1, 0}},
                   {{0, 1, 2, 3}, {1, 0, 5, 4}, {0, 1, 6, 7}});
}

// Two square pyramids (open at their bases) touching at their apex, point 0.
VxFaceSetData makeTouchingPyramids() {
  // The first four triangles use points 1 to 4, the last four 5 to 8, so the halves share point 0
  // but no edge. Each triangle starts at the apex, which lets a test find it at slot 3 * f.
  return makeFaces({{0, 0, 0},
                    {-1, -1, 1},
                    {1, -1, 1},
                    {1, 1, 1},
                    {-1, 1, 1},
                    {-1, -1, -1},
                    {1, -1, -1},
                    {1, 1, -1},
                    {-1, 1, -1}},
                   {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}, {0, 6, 5}, {0, 7, 6}, {0, 8, 7}, {0, 5, 8}});
}

// Builds the topology, then the fans, and keeps both, because the fans give edge numbers that have
// to be looked up in topo.m_edges. The result of the fan build is kept so that refused meshes can
// be tested too.
struct Fans {
  VxFaceSetTopologyCacheData topo;
  VxFacesAroundPointCacheData fap;
  bool built = false;
  explicit Fans(const VxFaceSetData& fs) {
    // 1 requests the edges, 8 the point-to-edge lists and 16 the edge-to-face lists, the three
    // parts the next call reads. The lists are made from the edges, so 1 cannot be left out on an
    // empty cache.
    topo.buildCache(1 | 8 | 16, fs);
    built = fap.buildCache(fs, topo.m_point2Edges, topo.m_edge2Faces, topo.m_edges.getEdges(), false);
  }
  // The point the loop of face f reaches after p.
  static int after(const VxFaceSetData& fs, int f, int p) {
    // Loop 0 is enough, as the meshes here have no holes. The index wraps at the end: on {0, 1, 4,
    // 3} the point after 3 is 0. A point that is not on the loop gives -1.
    const int* b = fs.getPtrVertices(f, 0);
    const int n = fs.getNumVertices(f, 0);
    for (int i = 0; i < n; ++i)
      if (b[i] == p) return b[(i + 1) % n];
    return -1;
  }
  int otherEnd(int edge, int p) const {
    const VxEdgeData& e = topo.m_edges.getEdges()[edge];
    return e.getFirst() == p ? e.getSecond() : e.getFirst();
  }
};

}  // namespace

TEST(VxFacesAroundPointTest, ClosedFanIsOneCycleInLeavingOrder) {
  const VxFaceSetData fs = makeFan();
  Fans fans(fs);
  ASSERT_TRUE(fans.built);
  EXPECT_TRUE(fans.fap.isValid());
  const int p = 4;
  ASSERT_EQ(fans.fap.getNumCycles(p), 1);
  ASSERT_EQ(fans.fap.getNumFaces(p), 4);
  // A closed cycle has as many edges as faces. An open one has one edge more, as the boundary
  // points below show.
  ASSERT_EQ(fans.fap.getNumEdges(p), 4);
  // Face k lies between edge k and k + 1 and its loop leaves p along edge k.
  for (int k = 0; k < 4; ++k) {
    const int f = fans.fap.getFaceIndex(p, k);
    const int along = fans.otherEnd(fans.fap.getEdgeIndex(p, k), p);
    const int back = fans.otherEnd(fans.fap.getEdgeIndex(p, (k + 1) % 4), p);
    EXPECT_EQ(Fans::after(fs, f, p), along) << k;
    // Finding the far end in the loop is enough to show that the face borders the edge: point 4
    // has edges to 1, 3, 5 and 7, and the corner opposite it in each quad is 0, 2, 6 or 8.
    const int* b = fs.getPtrVertices(f, 0);
    EXPECT_NE(std::find(b, b + 4, back), b + 4) << k;
  }
  EXPECT_EQ(fans.fap.getFaceIndex(p, 4), -1);
}

// With the order flag a closed cycle runs the other way: face k (k >= 1) lies between edges
// k - 1 and k, face 0 between the last edge and edge 0. Open cycles stay as they are.
TEST(VxFacesAroundPointTest, OrderFlagTurnsClosedCycles) {
  const VxFaceSetData fs = makeFan();
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 8 | 16, fs);
  VxFacesAroundPointCacheData fap;
  ASSERT_TRUE(fap.buildCache(fs, topo.m_point2Edges, topo.m_edge2Faces, topo.m_edges.getEdges(), true));
  const int p = 4;
  ASSERT_EQ(fap.getNumFaces(p), 4);
  ASSERT_EQ(fap.getNumEdges(p), 4);
  auto uses = [&](int f, int edge) {
    const VxEdgeData& e = topo.m_edges.getEdges()[edge];
    const int other = e.getFirst() == p ? e.getSecond() : e.getFirst();
    const int* b = fs.getPtrVertices(f, 0);
    return std::find(b, b + 4, other) != b + 4;
  };
  for (int k = 0; k < 4; ++k) {
    const int f = fap.getFaceIndex(p, k);
    EXPECT_TRUE(uses(f, fap.getEdgeIndex(p, k))) << k;
    // (k + 3) % 4 is k - 1 without going negative, so face 0 is checked against edge 3.
    EXPECT_TRUE(uses(f, fap.getEdgeIndex(p, (k + 3) % 4))) << k;
  }
  // Open cycles are walked as without the flag.
  EXPECT_EQ(fap.getNumCycles(1), 1);
  EXPECT_EQ(fap.getNumEdges(1), 3);
}

TEST(VxFacesAroundPointTest, BoundaryPointIsOneOpenCycle) {
  const VxFaceSetData fs = makeFan();
  Fans fans(fs);
  ASSERT_TRUE(fans.built);
  // Point 1: two faces, three edges, starting at the boundary edge its face's loop leaves along.
  EXPECT_EQ(fans.fap.getNumCycles(1), 1);
  EXPECT_EQ(fans.fap.getNumFaces(1), 2);
  EXPECT_EQ(fans.fap.getNumEdges(1), 3);
  const int f0 = fans.fap.getFaceIndex(1, 0);
  // Face 1 leaves point 1 towards 2 on the boundary, while face 0 leaves towards 4, an inner edge.
  // The walk therefore starts with face 1 at edge (1, 2), crosses (1, 4) and ends at (0, 1).
  EXPECT_EQ(Fans::after(fs, f0, 1), fans.otherEnd(fans.fap.getEdgeIndex(1, 0), 1));
  // A corner: one face between two boundary edges.
  EXPECT_EQ(fans.fap.getNumFaces(0), 1);
  EXPECT_EQ(fans.fap.getNumEdges(0), 2);
}

TEST(VxFacesAroundPointTest, BowTieHasTwoOpenCycles) {
  const VxFaceSetData fs = makeFaces({{0, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}}, {{0, 1, 2}, {0, 4, 3}});
  Fans fans(fs);
  ASSERT_TRUE(fans.built);
  // The triangles share point 0 but no edge, so no walk gets from one to the other. The second
  // argument below picks the cycle, each with one face and two edges.
  EXPECT_EQ(fans.fap.getNumCycles(0), 2);
  EXPECT_EQ(fans.fap.getNumFaces(0, 0), 1);
  EXPECT_EQ(fans.fap.getNumEdges(0, 1), 2);
}

TEST(VxFacesAroundPointTest, RefusedBuilds) {
  // An edge of three faces.
  Fans three(makeThreeOnAnEdge());
  EXPECT_FALSE(three.built);
  EXPECT_FALSE(three.fap.isValid());
  // A point on no face.
  VxFaceSetData lonely = makeFan();
  lonely.m_points.push_back(Vector3f(5, 5, 5));
  EXPECT_FALSE(Fans(lonely).built);
  // No points at all.
  VxFaceSetData empty;
  Fans none(empty);
  EXPECT_TRUE(none.built);
  EXPECT_EQ(none.fap.m_cycleOffsets, A({0}));
}

TEST(VxFacesAroundPointTest, PartsOfAnotherMeshAreRefused) {
  const VxFaceSetData cube = makeCubeFromFaces();
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 8 | 16, cube);
  // The same number of points, fewer faces.
  VxFaceSetData fewer = makeCubeFromFaces();
  // The first eight slots are two opposite quads that together use all eight points. No point is
  // left without a face, so the refusal has to come from the tables, which still list faces 2 to
  // 5.
  fewer.m_vertices.resize(8);
  fewer.m_loops = A({0, 4, 8});
  fewer.m_faces = A({0, 1, 2});
  VxFacesAroundPointCacheData fap;
  EXPECT_FALSE(fap.buildCache(fewer, topo.m_point2Edges, topo.m_edge2Faces, topo.m_edges.getEdges(), false));
  EXPECT_FALSE(fap.isValid());
}

TEST(VxFacesAroundPointTest, ClearedCacheIsEmptyAndInvalid) {
  Fans fans(makeCubeFromFaces());
  ASSERT_TRUE(fans.built);
  for (int p = 0; p < 8; ++p) EXPECT_EQ(fans.fap.getNumFaces(p), 3);
  fans.fap.clear();
  EXPECT_FALSE(fans.fap.isValid());
  EXPECT_EQ(fans.fap.m_faceOffsets, A({0}));
  EXPECT_TRUE(fans.fap.m_faces.empty());
}

TEST(VxFaceSetValidityTest, ManifoldAndSolidTests) {
  // An edge with three faces fails all three tests. The single quad is not solid because its
  // border edges have one face. The pyramids pass edge by edge, are not solid because their bases
  // are open, and fail isValidFAP because two fans meet at the apex.
  struct Case {
    const char* name;
    VxFaceSetData fs;
    bool manifold, solid, fap;
  } cases[] = {
      {"empty", VxFaceSetData(), true, true, true},
      {"quad", makeFaces({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}}), true, false, true},
      {"cube", makeCubeFromFaces(), true, true, true},
      {"three on an edge", makeThreeOnAnEdge(), false, false, false},
      {"touching pyramids", makeTouchingPyramids(), true, false, false},
  };
  for (Case& c : cases) {
    EXPECT_EQ(c.fs.isManifold(), c.manifold) << c.name;
    EXPECT_EQ(c.fs.isSolid(), c.solid) << c.name;
    EXPECT_EQ(c.fs.isValidFAP(), c.fap) << c.name;
    VxFaceSetTopologyCacheData topo;
    topo.buildCache(1 | 16, c.fs);
    EXPECT_EQ(c.fs.isManifold(topo.m_edge2Faces), c.manifold) << c.name;
    EXPECT_EQ(c.fs.isSolid(topo.m_edge2Faces), c.solid) << c.name;
  }
  VxFaceSetData unused = makeCubeFromFaces();
  unused.m_points.push_back(Vector3f(3, 3, 3));
  EXPECT_FALSE(unused.isValidFAP());
}

TEST(VxFaceSetValidityTest, IsValidRejectsWhatCannotBeRead) {
  // Each entry spoils one array or flag in a copy of a valid mesh with 6 points, 2 loops, 8 slots
  // and 4 texture coordinates. The limits follow from these sizes: slot value 9, texture index 4,
  // face offset 7 and loop offset 12 all lie past their lists.
  struct Case {
    const char* name;
    void (*spoil)(VxFaceSetData&);
  } cases[] = {
      {"two-slot loop", [](VxFaceSetData& fs) { fs.m_loops = A({0, 2, 4, 8}); }},
      {"slot -1", [](VxFaceSetData& fs) { fs.m_vertices[3] = -1; }},
      {"slot past the points", [](VxFaceSetData& fs) { fs.m_vertices[3] = 9; }},
      {"negative face offset", [](VxFaceSetData& fs) { fs.m_faces = A({-1, 1, 2}); }},
      {"decreasing face offsets", [](VxFaceSetData& fs) { fs.m_faces = A({0, 2, 1}); }},
      {"face offsets past the loops", [](VxFaceSetData& fs) { fs.m_faces = A({0, 1, 7}); }},
      {"decreasing loop offsets", [](VxFaceSetData& fs) { fs.m_loops = A({0, 4, 3}); }},
      {"negative loop offset", [](VxFaceSetData& fs) { fs.m_loops = A({-4, 4, 8}); }},
      {"loop offsets past the slots", [](VxFaceSetData& fs) { fs.m_loops = A({0, 4, 12}); }},
      {"no face offsets", [](VxFaceSetData& fs) { fs.m_faces.clear(); }},
      {"no loop offsets", [](VxFaceSetData& fs) { fs.m_loops.clear(); }},
      {"NaN z", [](VxFaceSetData& fs) { fs.m_points[2] = Vector3f(0, 0, std::numeric_limits<float>::quiet_NaN()); }},
      {"infinite z", [](VxFaceSetData& fs) { fs.m_points[2] = Vector3f(0, 0, std::numeric_limits<float>::infinity()); }},
      {"UV indices fewer than slots", [](VxFaceSetData& fs) { fs.m_texCoords.m_indices.resize(7); }},
      {"UV index past the list", [](VxFaceSetData& fs) { fs.m_texCoords.m_indices[0] = 4; }},
      {"NaN UV", [](VxFaceSetData& fs) { fs.m_texCoords.m_uv[1] = Vector2f(std::numeric_limits<float>::quiet_NaN(), 0); }},
      {"all-quad with offsets", [](VxFaceSetData& fs) { fs.m_allQuads = true; }},
  };
  VxFaceSetData good = makeFaces({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                                 {{0, 1, 2, 3}, {1, 4, 5, 2}});
  good.m_texCoords.m_hasUV = true;
  good.m_texCoords.m_uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  good.m_texCoords.m_indices = A({0, 1, 2, 3, 0, 1, 2, 3});
  // If the unspoiled mesh were refused, the rejections below would prove nothing.
  ASSERT_TRUE(good.isValid());
  for (const Case& c : cases) {
    VxFaceSetData fs = good;
    c.spoil(fs);
    EXPECT_FALSE(fs.isValid()) << c.name;
  }
  // An empty loop and an empty face set are accepted.
  VxFaceSetData emptyLoop = good;
  // Loop 1 runs from 4 to 4 and belongs to face 0. A loop of no slots passes, while the loop of
  // two slots in the table above does not.
  emptyLoop.m_loops = A({0, 4, 4, 8});
  emptyLoop.m_faces = A({0, 2, 3});
  EXPECT_TRUE(emptyLoop.isValid());
  EXPECT_TRUE(VxFaceSetData().isValid());
}

TEST(VxFaceSetValidityTest, ThreeQuadsOnAnEdgeGetFourNewPoints) {
  VxFaceSetData fs = makeThreeOnAnEdge();
  bool changed = false;
  // Despite its name, the call turns a non-manifold mesh into a manifold one.
  EXPECT_TRUE(fs.manifold2NonManifold(changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(fs.m_points.size(), 12);
  // Quad 0 keeps points 0 and 1, quad 1 gets 9 and 8, quad 2 gets 10 and 11. So 8 and 10 replace
  // point 0, 9 and 11 replace point 1, and 8 + 4 = 12 points.
  EXPECT_EQ(fs.m_vertices, A({0, 1, 2, 3, 9, 8, 5, 4, 10, 11, 6, 7}));
  EXPECT_TRUE(fs.isManifold());
  EXPECT_TRUE(fs.isValidFAP());
}

TEST(VxFaceSetValidityTest, TouchingPyramidsSplitAtTheApex) {
  VxFaceSetData fs = makeTouchingPyramids();
  fs.m_normals.push_back(Vector3f(0, 0, 1));
  bool changed = false;
  EXPECT_TRUE(fs.duplicateManifoldPoint(changed, nullptr));
  EXPECT_TRUE(changed);
  EXPECT_TRUE(fs.m_normals.empty());
  ASSERT_EQ(fs.m_points.size(), 10);
  // One pyramid keeps the apex, the other uses its copy.
  const int first = fs.m_vertices[0];
  // Slot 12 is the apex slot of face 4, the first triangle of the second pyramid. Either pyramid
  // may keep point 0, as long as the other uses the copy at index 9.
  const int second = fs.m_vertices[12];
  EXPECT_NE(first, second);
  EXPECT_EQ(std::min(first, second), 0);
  EXPECT_EQ(std::max(first, second), 9);
  for (int f = 0; f < 8; ++f) EXPECT_EQ(fs.m_vertices[3 * f], f < 4 ? first : second);
  EXPECT_TRUE(fs.isValidFAP());

  VxFaceSetData three = makeThreeOnAnEdge();
  // The call fails on an edge of three faces and leaves the points alone, so such edges have to be
  // split before this step.
  EXPECT_FALSE(three.duplicateManifoldPoint(changed, nullptr));
  EXPECT_EQ(three.m_points.size(), 8);
}

TEST(VxFaceSetValidityTest, NonManifoldEdgesSplitWithARecord) {
  VxFaceSetData fs = makeFaces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, -1, 0}}, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 16, fs);
  VxGeomModifData modif;
  modif.clearModif();
  EXPECT_TRUE(fs.nonManifold2manifold(topo.m_edges.getEdges(), topo.m_edge2Faces, &modif));
  EXPECT_EQ(fs.m_points.size(), 9);
  EXPECT_EQ(modif.m_pointsModifType, 1);
  // Points 0 and 1 each become three points, so no single new index fits them and they hold -2.
  // The next table goes the other way: new points 5 to 8 come from old points 1, 0, 0 and 1.
  EXPECT_EQ(modif.m_pointsToNew, A({-2, -2, 2, 3, 4}));
  EXPECT_EQ(modif.m_pointsToOld, A({0, 1, 2, 3, 4, 1, 0, 0, 1}));
  EXPECT_EQ(modif.m_facesModifType, 0);
  EXPECT_EQ(modif.m_edgesModifType, 2);
  EXPECT_EQ(modif.m_indicesModifType, 2);

  VxFaceSetData cube = makeCubeFromFaces();
  VxFaceSetTopologyCacheData cubeTopo;
  cubeTopo.buildCache(1 | 16, cube);
  // The record still holds the tables of the split above. The call has to empty them itself, and
  // it reports success although there is nothing to split.
  EXPECT_TRUE(cube.nonManifold2manifold(cubeTopo.m_edges.getEdges(), cubeTopo.m_edge2Faces, &modif));
  EXPECT_EQ(modif.m_pointsModifType, 0);
  EXPECT_TRUE(modif.m_pointsToNew.empty());
}

// Random arrays: isValid reads nothing out of range, and whatever it accepts the topology, the
// fans and the cleaning can take (the sanitizers watch every read).
TEST(VxFaceSetValidityTest, WhatIsValidAcceptsIsSafeToUse) {
  std::mt19937 random(11);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    VxFaceSetData fs;
    fs.m_points.resize(pick(0, 6));
    for (Vector3f& p : fs.m_points) p = Vector3f(float(pick(0, 2)), float(pick(0, 2)), 0);
    fs.m_vertices.resize(pick(0, 12));
    // The range goes past both ends: -1 is never a point, and 6 is out of range even with the
    // largest count of six points.
    for (int& v : fs.m_vertices) v = pick(-1, 6);
    fs.m_loops.resize(pick(0, 5));
    for (int& l : fs.m_loops) l = pick(-1, 13);
    // Offsets in random order would seldom be accepted, so the loops are sorted here and the faces
    // in about three rounds of four.
    std::sort(fs.m_loops.vbegin(), fs.m_loops.vend());
    if (pick(0, 3) > 0 && !fs.m_loops.empty()) fs.m_loops[0] = 0;
    fs.m_faces.resize(pick(0, 4));
    for (int& f : fs.m_faces) f = pick(-1, 5);
    if (pick(0, 3) > 0) std::sort(fs.m_faces.vbegin(), fs.m_faces.vend());
    fs.m_allQuads = pick(0, 9) == 0;
    if (!fs.isValid()) continue;
    ++accepted;
    VxFaceSetTopologyCacheData topo;
    topo.buildCache(1 | 2 | 4 | 8 | 16, fs);
    fs.isValidFAP();
    fs.isSolid();
    VxGeomModifData modif;
    // Cleaning comes last because it may change the record, while the cache above describes it as
    // it was.
    fs.cleanFaceSet(true, nullptr, &modif);
  }
  // Fails the test if no round got past isValid, since the calls above would then never have run.
  EXPECT_GT(accepted, 0);
}
