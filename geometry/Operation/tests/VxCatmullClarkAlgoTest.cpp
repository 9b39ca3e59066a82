#include <gtest/gtest.h>

#include "geometry/Operation/Subdivision/VxCatmullClarkAlgo.h"
#include "geometry/Operation/tests/CatmullClarkMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <vector>

using OperationTests::expectNear;

namespace {

using ccmesh::addFace;

bool samePoints(const VxFaceSetData& a, const VxFaceSetData& b, float tol = 1e-5f) {
  if (a.getNumPoints() != b.getNumPoints()) return false;
  for (int i = 0; i < a.getNumPoints(); ++i)
    if ((a.m_points[i] - b.m_points[i]).norm() > tol) return false;
  return true;
}

// An object over its own copy of a control mesh.
struct Subdivided {
  VxFaceSetData control;
  VxFaceSetDesc view;
  VxCatmullClarkAlgo cc;

  explicit Subdivided(const VxFaceSetData& mesh, int range = 2, const QsBoolArray* creases = nullptr) : control(mesh) {
    view.init(control);
    cc.setControl(view);
    cc.setRange(range);
    if (creases) cc.setEdgeCreaseFlags(*creases);
  }
  bool build() { return cc.buildSmoothing(); }
  const VxFaceSetData& level(int l) { return cc.getSmoothingResult(l); }
};

QsArray<VxEdgeData> sortedEdges(const VxFaceSetData& mesh) {
  VxEdgesCacheData edges;
  VxFaceSetTopologyCacheData::buildEdges(&mesh, &edges);
  return edges.m_edges;
}

int edgeIndex(const QsArray<VxEdgeData>& edges, int a, int b) {
  const VxEdgeData key(a, b);
  for (int e = 0; e < edges.size(); ++e)
    if (edges[e] == key) return e;
  return -1;
}

VxFaceSetData singleQuad() {
  VxFaceSetData m;
  m.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
  addFace(m, {0, 1, 2, 3});
  return m;
}

}  // namespace

// --- the object -------------------------------------------------------------------------------

TEST(VxCatmullClarkAlgoTest, NewObjectAndQueries) {
  VxCatmullClarkAlgo cc;
  EXPECT_EQ(cc.getRange(), 2);
  EXPECT_EQ(cc.getUpperLevelTopoValid(), -1);
  EXPECT_EQ(cc.getUpperLevelGeomValid(), -1);
  EXPECT_EQ(cc.getTopoAtLevel(0), nullptr);
  EXPECT_EQ(cc.getMaxRange(), -1);
  EXPECT_FALSE(cc.getResAtRangeSwaped());
  VxFaceSetData geom;
  EXPECT_TRUE(cc.restoreSwapedResAtRange(geom));
  EXPECT_FALSE(cc.getResAtRangeSwaped());
  EXPECT_FALSE(cc.isUpdateEnabled(geom));
}

TEST(VxCatmullClarkAlgoTest, ResultListGrowsOnRequest) {
  Subdivided s(ccmesh::cube(), 2);
  ASSERT_TRUE(s.build());
  EXPECT_EQ(s.level(5).getNumPoints(), 0);
  // Levels 0 to 5 are stored now; the built ones are untouched.
  EXPECT_EQ(s.level(2).getNumFaces(), 96);
  EXPECT_NE(s.cc.getTopoAtLevel(1), nullptr);
  EXPECT_EQ(s.cc.getTopoAtLevel(2), nullptr);
}

TEST(VxCatmullClarkAlgoTest, CopyBySettingsAndState) {
  QsBoolArray creases(12, false);
  creases.set(3);
  Subdivided s(ccmesh::cube(), 3, &creases);
  s.cc.setTesselateOnly(true, 1);
  ASSERT_TRUE(s.build());
  ASSERT_TRUE(s.cc.addPointDisp({0}, {Vector3f(0, 0, 1)}, 1));

  VxCatmullClarkAlgo settings;
  settings.copy(s.cc, 1);
  EXPECT_EQ(settings.getRange(), 3);
  EXPECT_TRUE(settings.getEdgeCreaseFlags() == creases);
  EXPECT_EQ(settings.getPointsDisp().size(), s.cc.getPointsDisp().size());
  EXPECT_EQ(settings.getUpperLevelTopoValid(), -1);
  EXPECT_EQ(settings.getTopoAtLevel(0), nullptr);

  VxCatmullClarkAlgo state;
  state.copy(s.cc, 4);
  EXPECT_EQ(state.getUpperLevelTopoValid(), 3);
  EXPECT_EQ(state.getUpperLevelGeomValid(), 1);
  EXPECT_EQ(state.getRange(), 2);
  EXPECT_NE(state.getTopoAtLevel(0), nullptr);
  // The level meshes are never copied.
  EXPECT_EQ(state.getSmoothingResult(0).getNumPoints(), 0);
}

TEST(VxCatmullClarkAlgoTest, MemoryGrowsWithLevels) {
  Subdivided s(ccmesh::cube(), 1);
  unsigned used0 = 0, reserved0 = 0;
  s.cc.addMemoryUsed(used0, reserved0);
  EXPECT_EQ(used0, 16u + 1u);  // the fixed part and the empty crease bits
  ASSERT_TRUE(s.build());
  unsigned used1 = 0, reserved1 = 0;
  s.cc.addMemoryUsed(used1, reserved1);
  s.cc.setRange(3);
  ASSERT_TRUE(s.cc.updateSmoothingFromRangeModif());
  unsigned used3 = 0, reserved3 = 0;
  s.cc.addMemoryUsed(used3, reserved3);
  EXPECT_GT(used1, used0);
  EXPECT_GT(used3, used1);
  EXPECT_GE(reserved3, used3);
}

TEST(VxCatmullClarkAlgoTest, LendingTheFinestMesh) {
  Subdivided s(ccmesh::cube(), 2);
  ASSERT_TRUE(s.build());
  const VxFaceSetData before = s.level(2);
  VxFaceSetData geom;
  ASSERT_TRUE(s.cc.swapSmoothResultForGeom(geom));
  EXPECT_TRUE(s.cc.getResAtRangeSwaped());
  EXPECT_TRUE(samePoints(geom, before));
  EXPECT_EQ(s.level(2).getNumPoints(), 0);
  ASSERT_TRUE(s.cc.restoreSwapedResAtRange(geom));
  EXPECT_FALSE(s.cc.getResAtRangeSwaped());
  EXPECT_TRUE(samePoints(s.level(2), before));
  EXPECT_EQ(geom.getNumPoints(), 0);
}

// --- the rules --------------------------------------------------------------------------------

TEST(VxCatmullClarkAlgoTest, CubeOneLevel) {
  Subdivided s(ccmesh::cube(), 1);
  ASSERT_TRUE(s.build());
  const VxFaceSetData& l1 = s.level(1);
  ASSERT_EQ(l1.getNumPoints(), 8 + 12 + 6);
  ASSERT_TRUE(l1.m_allQuads);
  EXPECT_EQ(l1.getNumFaces(), 24);
  // The corner (0, 0, 0) moves to (2/9, 2/9, 2/9).
  expectNear(l1.m_points[0], Vector3f(2.0f / 9, 2.0f / 9, 2.0f / 9));
  expectNear(l1.m_points[7], Vector3f(7.0f / 9, 7.0f / 9, 7.0f / 9));
  // Face points are face centres; edge 0 = (0, 1): the mean of its ends and its two face centres.
  expectNear(l1.m_points[8 + 12 + 0], Vector3f(0.5f, 0.5f, 0.0f));
  expectNear(l1.m_points[8 + 0], (Vector3f(0, 0, 0) + Vector3f(1, 0, 0) + Vector3f(0.5f, 0.5f, 0) +
                                   Vector3f(0.5f, 0, 0.5f)) * 0.25f);
}

TEST(VxCatmullClarkAlgoTest, SingleQuadNumbering) {
  Subdivided s(singleQuad(), 1);
  ASSERT_TRUE(s.build());
  const VxFaceSetData& l1 = s.level(1);
  ASSERT_EQ(l1.getNumPoints(), 9);
  ASSERT_EQ(l1.getNumFaces(), 4);
  for (int i = 0; i < 4; ++i) expectNear(l1.m_points[i], s.control.m_points[i]);
  // Sorted edges: (0,1) (0,3) (1,2) (2,3); edge points get midpoints.
  expectNear(l1.m_points[4], Vector3f(0.5f, 0, 0));
  expectNear(l1.m_points[5], Vector3f(0, 0.5f, 0));
  expectNear(l1.m_points[6], Vector3f(1, 0.5f, 0));
  expectNear(l1.m_points[7], Vector3f(0.5f, 1, 0));
  expectNear(l1.m_points[8], Vector3f(0.5f, 0.5f, 0));
  // Quad k sits where the loop's edge k ends: corner, next edge point, face point, previous one.
  const std::vector<int> quads(l1.m_vertices.vbegin(), l1.m_vertices.vend());
  EXPECT_EQ(quads, (std::vector<int>{1, 6, 8, 4, 2, 7, 8, 6, 3, 5, 8, 7, 0, 4, 8, 5}));
  EXPECT_EQ(s.cc.getFaceCtrlIndex(1).size(), 4);
}

TEST(VxCatmullClarkAlgoTest, TrianglesAndBindingBlocks) {
  VxFaceSetData tri;
  tri.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
  addFace(tri, {0, 1, 2});
  {
    Subdivided s(tri, 1);
    ASSERT_TRUE(s.build());
    EXPECT_EQ(s.level(1).getNumFaces(), 3);
  }
  addFace(tri, {1, 3, 2});
  tri.m_vertices.back() = 2;
  VxFaceSetData mixed;
  mixed.m_points = tri.m_points;
  mixed.m_points.push_back(Vector3f(2, 0, 0));
  mixed.m_points.push_back(Vector3f(2, 1, 0));
  addFace(mixed, {0, 1, 2});
  addFace(mixed, {1, 4, 5, 3});
  Subdivided s(mixed, 2);
  ASSERT_TRUE(s.build());
  EXPECT_EQ(s.level(2).getNumFaces(), 12 + 16);
  const std::vector<int> blocks(s.cc.getCtrlFaceFaceBlocks().vbegin(), s.cc.getCtrlFaceFaceBlocks().vend());
  EXPECT_EQ(blocks, (std::vector<int>{0, 12, 28}));
  for (int f = 0; f < 28; ++f) EXPECT_EQ(s.cc.getFaceCtrlIndex(2)[f], f < 12 ? 0 : 1);
}

TEST(VxCatmullClarkAlgoTest, EdgePointsBinding) {
  Subdivided s(ccmesh::cube(), 2);
  ASSERT_TRUE(s.build());
  const QsArray<QsArray<int>>& bind = s.cc.getCtrlEdgePointsInd();
  const QsArray<VxEdgeData> edges = sortedEdges(s.control);
  ASSERT_EQ(bind.size(), 12);
  const int nP1 = s.level(1).getNumPoints();
  for (int e = 0; e < 12; ++e) {
    ASSERT_EQ(bind[e].size(), 5);
    EXPECT_EQ(bind[e][0], edges[e].getFirst());
    EXPECT_EQ(bind[e][4], edges[e].getSecond());
    EXPECT_EQ(bind[e][2], 8 + e);  // the level-1 edge point keeps its index at level 2
    for (int k = 1; k < 4; ++k) {
      EXPECT_EQ(s.cc.getPointKind(2)[bind[e][k]], 1);
      EXPECT_EQ(s.cc.getPointCtrlIndex(2)[bind[e][k]], e);
      EXPECT_EQ(s.cc.getPointEdgeParam(2)[bind[e][k]], k);
    }
    EXPECT_GE(bind[e][1], nP1);
    EXPECT_GE(bind[e][3], nP1);
  }
}

TEST(VxCatmullClarkAlgoTest, BorderAndOneFacePoints) {
  const VxFaceSetData g = ccmesh::grid(3, 2);
  const QsArray<VxEdgeData> edges = sortedEdges(g);
  // Every edge at point 1 (a border point with two faces) flagged sharp: border rule all the same.
  const QsBoolArray creases = ccmesh::creaseFlags(edges, {{0, 1}, {1, 2}, {1, 5}});
  Subdivided s(g, 1, &creases);
  ASSERT_TRUE(s.build());
  const VxFaceSetData& l1 = s.level(1);
  const Vector3f* P = g.m_points.begin();
  expectNear(l1.m_points[1], P[1] * 0.75f + (P[0] + P[2]) * 0.125f);
  // A grid corner has one face and stays.
  expectNear(l1.m_points[0], P[0]);
  expectNear(l1.m_points[11], P[11]);
  // The sharp inner edge (1, 5) gets its midpoint.
  const int e15 = edgeIndex(edges, 1, 5);
  expectNear(l1.m_points[12 + e15], (P[1] + P[5]) * 0.5f);
}

TEST(VxCatmullClarkAlgoTest, SharpEdgesThroughAnInteriorPoint) {
  // Point 5 of a 3 x 2 grid... use a 2 x 2 grid: point 4 is interior with edges to 1, 3, 5, 7.
  const VxFaceSetData g = ccmesh::grid(2, 2);
  const QsArray<VxEdgeData> edges = sortedEdges(g);
  const Vector3f* P = g.m_points.begin();
  struct Case {
    std::initializer_list<std::pair<int, int>> sharp;
    int rule;  // 0 smooth, 1 crease, 2 fixed
  };
  Subdivided smooth(g, 1);
  ASSERT_TRUE(smooth.build());
  const Vector3f smoothPoint = smooth.level(1).m_points[4];
  for (const Case& c : {Case{{{4, 5}}, 0}, Case{{{3, 4}, {4, 5}}, 1}, Case{{{3, 4}, {4, 5}, {1, 4}}, 2}}) {
    const QsBoolArray flags = ccmesh::creaseFlags(edges, c.sharp);
    Subdivided s(g, 1, &flags);
    ASSERT_TRUE(s.build());
    const Vector3f v = s.level(1).m_points[4];
    if (c.rule == 0) expectNear(v, smoothPoint);
    if (c.rule == 1) expectNear(v, P[4] * 0.75f + (P[3] + P[5]) * 0.125f);
    if (c.rule == 2) expectNear(v, P[4]);
    const int e45 = edgeIndex(edges, 4, 5);
    expectNear(s.level(1).m_points[9 + e45], (P[4] + P[5]) * 0.5f);
  }
}

TEST(VxCatmullClarkAlgoTest, EdgeOfThreeFaces) {
  // Three quads on the edge (0, 1).
  VxFaceSetData m;
  m.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0),
                Vector3f(1, -1, 0.2f), Vector3f(0, -1, 0.2f), Vector3f(1, 0, 1), Vector3f(0, 0, 1)};
  addFace(m, {0, 1, 2, 3});
  addFace(m, {1, 0, 5, 4});
  addFace(m, {0, 1, 6, 7});
  Subdivided s(m, 1);
  ASSERT_TRUE(s.build());
  expectNear(s.level(1).m_points[0], m.m_points[0]);
  expectNear(s.level(1).m_points[1], m.m_points[1]);
  expectNear(s.level(1).m_points[8 + 0], Vector3f(0.5f, 0, 0));
}

TEST(VxCatmullClarkAlgoTest, CreasePropagatesAlongItsControlEdge) {
  const VxFaceSetData cube = ccmesh::cube();
  const QsBoolArray flags = ccmesh::creaseFlags(sortedEdges(cube), {{0, 1}});
  Subdivided s(cube, 3, &flags);
  ASSERT_TRUE(s.build());
  EXPECT_EQ(s.cc.getCreaseFlagsAtLevel(0)->getNumberOfBitSet(), 1);
  EXPECT_EQ(s.cc.getCreaseFlagsAtLevel(1)->getNumberOfBitSet(), 2);
  EXPECT_EQ(s.cc.getCreaseFlagsAtLevel(2)->getNumberOfBitSet(), 4);
  // The sharp edges of level 2 all lie on control edge 0.
  const QsBoolArray& bits = *s.cc.getCreaseFlagsAtLevel(2);
  const QsArray<VxEdgeData>& e2 = s.cc.getTopoAtLevel(2)->m_edges.m_edges;
  for (int e = bits.findFirst(true); e >= 0; e = bits.findFirst(true, e + 1)) {
    for (int p : {e2[e].getFirst(), e2[e].getSecond()}) {
      EXPECT_NE(s.cc.getPointKind(2)[p], -1);
      if (s.cc.getPointKind(2)[p] == 1) {
        EXPECT_EQ(s.cc.getPointCtrlIndex(2)[p], 0);
      }
    }
  }
  // Without the flags, nothing is sharp.
  s.cc.clearEdgeCreaseFlags();
  ASSERT_TRUE(s.build());
  for (int l = 0; l < 3; ++l) EXPECT_EQ(s.cc.getCreaseFlagsAtLevel(l)->getNumberOfBitSet(), 0);
}

TEST(VxCatmullClarkAlgoTest, TessellateOnlyLevel) {
  Subdivided s(ccmesh::cube(), 2);
  s.cc.setTesselateOnly(true, 0);
  ASSERT_TRUE(s.build());
  const VxFaceSetData& l1 = s.level(1);
  for (int i = 0; i < 8; ++i) expectNear(l1.m_points[i], s.control.m_points[i]);
  expectNear(l1.m_points[8 + 0], Vector3f(0.5f, 0, 0));
  expectNear(l1.m_points[20], Vector3f(0.5f, 0.5f, 0));
  // Level 2 is smoothed from the split level 1.
  VxFaceSetData split = l1;
  split.generateFacesLoopsForQuadSet();
  Subdivided ref(split, 1);
  ASSERT_TRUE(ref.build());
  EXPECT_TRUE(samePoints(s.level(2), ref.level(1)));
}

TEST(VxCatmullClarkAlgoTest, TextureCoordinatesFollowTheirGraph) {
  Subdivided s(ccmesh::torus(4, 3, false, true), 2);
  ASSERT_TRUE(s.build());
  const VxFaceSetData& l1 = s.level(1);
  ASSERT_TRUE(l1.m_texCoords.m_hasUV);
  EXPECT_EQ(l1.m_texCoords.m_mappingType, VxCoordsUVWData::PARAMETRIC_MAPPING);
  ASSERT_EQ(l1.m_texCoords.m_indices.size(), l1.getNumVertices());
  // 20 values, 4 x 3 faces, and the texture edges of a 5 x 4 grid: 4 x 4 + 5 x 3 = 31.
  EXPECT_EQ(l1.m_texCoords.m_uv.size(), 20 + 31 + 12);
  // A seam stays: point 0 of level 1 carries texture values (0, 0), (1, 0), (0, 1) and (1, 1).
  int seen = 0;
  for (int c = 0; c < l1.getNumVertices(); ++c)
    if (l1.m_vertices[c] == 0) {
      const Vector2f uv = l1.m_texCoords.m_uv[l1.m_texCoords.m_indices[c]];
      EXPECT_TRUE((uv[0] == 0.0f || uv[0] == 1.0f) && (uv[1] == 0.0f || uv[1] == 1.0f));
      ++seen;
    }
  EXPECT_EQ(seen, 4);
  EXPECT_TRUE(s.level(2).m_texCoords.m_hasUV);
}

TEST(VxCatmullClarkAlgoTest, TextureIndicesThatDoNotFitGiveNoUpperTexture) {
  // One index short, and an index naming no value: no texture above level 0, no crash.
  for (int variant = 0; variant < 2; ++variant) {
    VxFaceSetData m = ccmesh::torus(4, 3, false, true);
    if (variant == 0)
      m.m_texCoords.m_indices.pop_back();
    else
      m.m_texCoords.m_indices[5] = 1000;
    Subdivided s(m, 2);
    ASSERT_TRUE(s.build());
    EXPECT_FALSE(s.level(1).m_texCoords.m_hasUV);
    EXPECT_FALSE(s.level(2).m_texCoords.m_hasUV);
    EXPECT_EQ(s.level(2).getNumFaces(), 4 * 4 * 12);
  }
}

// --- bad input --------------------------------------------------------------------------------

TEST(VxCatmullClarkAlgoTest, BadControlMeshIsRefused) {
  Subdivided s(ccmesh::cube(), 2);
  ASSERT_TRUE(s.build());
  const VxFaceSetData before = s.level(2);
  // A slot naming a missing point, offsets that do not fit, an incomplete view, a two-slot face.
  for (int variant = 0; variant < 4; ++variant) {
    SCOPED_TRACE(variant);
    VxFaceSetData bad = ccmesh::cube();
    VxFaceSetDesc view(bad);
    if (variant == 0) bad.m_vertices[3] = 8;
    if (variant == 1) bad.m_loops.back() = 100;
    if (variant == 2) view.setLoops(nullptr);
    if (variant == 3) {
      bad.m_points.push_back(Vector3f());
      addFace(bad, {0, 8});
    }
    s.cc.setControl(view);
    EXPECT_FALSE(s.cc.buildSmoothing());
    EXPECT_TRUE(samePoints(s.level(2), before));
    EXPECT_EQ(s.cc.getUpperLevelTopoValid(), 2);
  }
}

TEST(VxCatmullClarkAlgoTest, RangeBelowOneIsKept) {
  VxCatmullClarkAlgo cc;
  cc.setRange(0);
  EXPECT_EQ(cc.getRange(), 2);
  cc.setRange(-3);
  EXPECT_EQ(cc.getRange(), 2);
  cc.setRange(4);
  EXPECT_EQ(cc.getRange(), 4);
}

TEST(VxCatmullClarkAlgoTest, BadDisplacementsAreRefused) {
  Subdivided s(ccmesh::cube(), 2);
  ASSERT_TRUE(s.build());
  const VxFaceSetData before = s.level(1);
  EXPECT_FALSE(s.cc.addPointDisp({26}, {Vector3f(1, 0, 0)}, 1));       // index outside level 1
  EXPECT_FALSE(s.cc.addPointDisp({-1}, {Vector3f(1, 0, 0)}, 1));
  EXPECT_FALSE(s.cc.addPointDisp({0, 1}, {Vector3f(1, 0, 0)}, 1));     // unequal lengths
  EXPECT_FALSE(s.cc.setPointsVal({0}, {Vector3f(), Vector3f()}, 1));
  EXPECT_FALSE(s.cc.addPointDisp({0}, {Vector3f(1, 0, 0)}, 3));        // no such level
  EXPECT_TRUE(samePoints(s.level(1), before));
  EXPECT_EQ(s.cc.getUpperLevelGeomValid(), 2);
  // A control record naming a missing point.
  VxGeomPointModif modif;
  modif.setModif(QsArray<int>{42});
  s.cc.setCtrlPointModif(modif);
  EXPECT_FALSE(s.cc.updateSmoothingFromPointModif());
}

// --- updates ----------------------------------------------------------------------------------

TEST(VxCatmullClarkAlgoTest, UpdateListsChangedPointsFaceEdgeVertex) {
  // A closed quad mesh (a torus) with a point of valence 4, range 1.
  Subdivided s(ccmesh::torus(6, 5, false, false), 1);
  ASSERT_TRUE(s.build());
  EXPECT_TRUE(s.cc.isUpdateEnabled(s.control));
  s.control.m_points[7] += Vector3f(0.1f, 0.2f, 0.3f);
  VxGeomPointModif modif;
  modif.setModif(QsArray<int>{7});
  s.cc.setCtrlPointModif(modif);
  ASSERT_TRUE(s.cc.updateSmoothingFromPointModif());
  const VxGeomPointModif& res = s.cc.getResPointModif();
  ASSERT_EQ(res.getModifType(), e_pointModifDefined);
  const QsArray<int>& list = res.getModifIndices();
  ASSERT_EQ(list.size(), 25);
  const int nP = 30, nE = 60;
  for (int i = 0; i < 4; ++i) EXPECT_GE(list[i], nP + nE);
  for (int i = 4; i < 16; ++i) EXPECT_TRUE(list[i] >= nP && list[i] < nP + nE);
  for (int i = 16; i < 25; ++i) EXPECT_LT(list[i], nP);
  // The same as a build from scratch.
  Subdivided ref(s.control, 1);
  ASSERT_TRUE(ref.build());
  EXPECT_TRUE(samePoints(s.level(1), ref.level(1)));
}

TEST(VxCatmullClarkAlgoTest, UpdateMatchesRebuildAtEveryLevel) {
  const VxFaceSetData meshes[] = {ccmesh::mixedClosed(), ccmesh::mixedOpen(), ccmesh::grid(4, 3)};
  for (const VxFaceSetData& mesh : meshes) {
    const QsBoolArray flags = ccmesh::creaseFlags(sortedEdges(mesh), {{1, 2}, {2, 3}});
    Subdivided s(mesh, 3, &flags);
    ASSERT_TRUE(s.build());
    s.control.m_points[2] += Vector3f(0.3f, -0.2f, 0.5f);
    s.control.m_points[5] += Vector3f(0.0f, 0.1f, -0.2f);
    VxGeomPointModif modif;
    modif.setModif(QsArray<int>{2, 5});
    s.cc.setCtrlPointModif(modif);
    ASSERT_TRUE(s.cc.updateSmoothingFromPointModif());
    Subdivided ref(s.control, 3, &flags);
    ASSERT_TRUE(ref.build());
    for (int l = 0; l <= 3; ++l) EXPECT_TRUE(samePoints(s.level(l), ref.level(l))) << l;
    // Every changed point of level 3 is listed; the others did not move.
    EXPECT_GT(s.cc.getResPointModif().getModifIndices().size(), 0);
  }
}

TEST(VxCatmullClarkAlgoTest, UndefinedRecordRecomputesEverything) {
  Subdivided s(ccmesh::cube(), 2);
  ASSERT_TRUE(s.build());
  for (Vector3f& p : s.control.m_points) p *= 2.0f;
  for (VxGeomPointModifType type : {e_pointModifNone, e_pointModifUndefined}) {
    VxGeomPointModif modif;
    modif.setModifType(type);
    s.cc.setCtrlPointModif(modif);
    ASSERT_TRUE(s.cc.updateSmoothingFromPointModif());
    EXPECT_EQ(s.cc.getResPointModif().getModifType(), e_pointModifUndefined);
    Subdivided ref(s.control, 2);
    ASSERT_TRUE(ref.build());
    EXPECT_TRUE(samePoints(s.level(2), ref.level(2)));
  }
}

TEST(VxCatmullClarkAlgoTest, UpdateWithoutItsLevelsReportsFailure) {
  // The range raised without a build: the update has no level 3 to write and says so.
  Subdivided s(ccmesh::cube(), 2);
  ASSERT_TRUE(s.build());
  s.cc.setRange(3);
  s.control.m_points[0] = Vector3f(-1, -1, -1);
  VxGeomPointModif modif;
  modif.setModif(QsArray<int>{0});
  s.cc.setCtrlPointModif(modif);
  EXPECT_FALSE(s.cc.updateSmoothingFromPointModif());
  expectNear(s.level(0).m_points[0], Vector3f(0, 0, 0));
  EXPECT_FALSE(s.cc.updateSmoothingFromUVModif());
  // Told that the control points changed, the range update brings every level to the moved
  // point and builds level 3.
  s.cc.notifyPointModifRange0();
  ASSERT_TRUE(s.cc.updateSmoothingFromRangeModif());
  Subdivided ref(s.control, 3);
  ASSERT_TRUE(ref.build());
  EXPECT_TRUE(samePoints(s.level(3), ref.level(3)));
}

TEST(VxCatmullClarkAlgoTest, UpdateEnabledNeedsTheSameCounts) {
  Subdivided s(ccmesh::cube(), 1);
  EXPECT_FALSE(s.cc.isUpdateEnabled(s.control));
  ASSERT_TRUE(s.build());
  EXPECT_TRUE(s.cc.isUpdateEnabled(s.control));
  VxFaceSetData more = s.control;
  more.m_points.push_back(Vector3f());
  EXPECT_FALSE(s.cc.isUpdateEnabled(more));
  VxFaceSetData less = s.control;
  less.m_faces.pop_back();
  EXPECT_FALSE(s.cc.isUpdateEnabled(less));
}

TEST(VxCatmullClarkAlgoTest, UpdateKeepsUpperDisplacements) {
  Subdivided s(ccmesh::grid(4, 4), 2);
  ASSERT_TRUE(s.build());
  const Vector3f disp(0.0f, 0.0f, 0.25f);
  // Level 1 of the 4 x 4 grid: 25 vertex points, 40 edge points, then the face points from 65.
  // Face 1 is not around control point 0, but its face point is read by the edge point between
  // faces 0 and 1: the update must take that face point's displacement off.
  ASSERT_TRUE(s.cc.addPointDisp({12, 30, 66}, {disp, disp, disp}, 1));
  ASSERT_TRUE(s.cc.updateSmoothingFromRangeModif());
  const VxFaceSetData before1 = s.level(1);
  // Move control point 0 (a grid corner): level-1 points near it follow, point 30 keeps its
  // displacement.
  s.control.m_points[0] += Vector3f(0.0f, 0.0f, 1.0f);
  VxGeomPointModif modif;
  modif.setModif(QsArray<int>{0});
  s.cc.setCtrlPointModif(modif);
  ASSERT_TRUE(s.cc.updateSmoothingFromPointModif());
  Subdivided plain(s.control, 2);
  ASSERT_TRUE(plain.build());
  const VxFaceSetData& l1 = s.level(1);
  expectNear(l1.m_points[0], plain.level(1).m_points[0]);
  expectNear(l1.m_points[12], before1.m_points[12]);  // far from point 0
  expectNear(l1.m_points[30], plain.level(1).m_points[30] + disp);
  // Both levels agree with a fresh object that carries the same displacements.
  Subdivided ref(s.control, 2);
  ref.cc.getPointsDisp() = s.cc.getPointsDisp();
  ASSERT_TRUE(ref.build());
  EXPECT_TRUE(samePoints(s.level(1), ref.level(1)));
  EXPECT_TRUE(samePoints(s.level(2), ref.level(2)));
}

TEST(VxCatmullClarkAlgoTest, LevelZeroDisplacementsStayOnEveryPoint) {
  // A type-1 update used to give the level-0 displacement back to the listed points only.
  Subdivided s(ccmesh::cube(), 1);
  ASSERT_TRUE(s.build());
  ASSERT_TRUE(s.cc.addPointDisp({6, 7}, {Vector3f(0, 0, 1), Vector3f(0, 0, 2)}, 0));
  ASSERT_TRUE(s.cc.updateSmoothingFromRangeModif());
  expectNear(s.level(0).m_points[7], Vector3f(1, 1, 3));
  s.control.m_points[0] = Vector3f(-1, -1, -1);
  VxGeomPointModif modif;
  modif.setModif(QsArray<int>{0});
  s.cc.setCtrlPointModif(modif);
  ASSERT_TRUE(s.cc.updateSmoothingFromPointModif());
  expectNear(s.level(0).m_points[0], Vector3f(-1, -1, -1));
  expectNear(s.level(0).m_points[6], Vector3f(0, 1, 2));
  expectNear(s.level(0).m_points[7], Vector3f(1, 1, 3));
  // A range update does not add them a second time.
  s.cc.setRange(2);
  ASSERT_TRUE(s.cc.updateSmoothingFromRangeModif());
  expectNear(s.level(0).m_points[7], Vector3f(1, 1, 3));
}

TEST(VxCatmullClarkAlgoTest, UVUpdates) {
  Subdivided s(ccmesh::torus(4, 3, false, true), 2);
  ASSERT_TRUE(s.build());
  for (Vector2f& uv : s.control.m_texCoords.m_uv) uv *= 2.0f;
  ASSERT_TRUE(s.cc.updateSmoothingFromUVModif());
  Subdivided ref(s.control, 2);
  ASSERT_TRUE(ref.build());
  const VxCoordsUVWData& a = s.level(2).m_texCoords;
  const VxCoordsUVWData& b = ref.level(2).m_texCoords;
  ASSERT_EQ(a.m_uv.size(), b.m_uv.size());
  for (int i = 0; i < a.m_uv.size(); ++i) EXPECT_TRUE(a.m_uv[i] == b.m_uv[i]);
  // A new layout: one texture value per point, no seam.
  VxCoordsUVWData& uv = s.control.m_texCoords;
  uv.m_uv.assign(s.control.getNumPoints(), Vector2f(0.5f, 0.5f));
  uv.m_indices = s.control.m_vertices;
  ASSERT_TRUE(s.cc.updateSmoothingFromUVTopoModif());
  EXPECT_TRUE(s.level(2).m_texCoords.m_hasUV);
  EXPECT_EQ(s.level(1).m_texCoords.m_uv.size(), 12 + 24 + 12);
  // A control without texture coordinates: no level keeps any.
  uv.clear();
  ASSERT_TRUE(s.cc.updateSmoothingFromUVTopoModif());
  for (int l = 0; l <= 2; ++l) EXPECT_FALSE(s.level(l).m_texCoords.m_hasUV);
}

// --- lending and copies -----------------------------------------------------------------------

TEST(VxCatmullClarkAlgoTest, UpdatesWhileLent) {
  Subdivided s(ccmesh::cube(), 2);
  ASSERT_TRUE(s.build());
  VxFaceSetData lent;
  s.cc.swapSmoothResultForGeom(lent);
  s.control.m_points[0] = Vector3f(-1, -1, -1);
  VxGeomPointModif modif;
  modif.setModif(QsArray<int>{0});
  s.cc.setCtrlPointModif(modif);
  // Without the lent mesh: false, nothing recomputed.
  const VxFaceSetData lentBefore = lent;
  EXPECT_FALSE(s.cc.updateSmoothingFromPointModif(nullptr));
  EXPECT_TRUE(samePoints(lent, lentBefore));
  EXPECT_FALSE(s.cc.updateSmoothingFromRangeModif(nullptr));
  ASSERT_TRUE(s.cc.updateSmoothingFromPointModif(&lent));
  Subdivided ref(s.control, 2);
  ASSERT_TRUE(ref.build());
  EXPECT_TRUE(samePoints(lent, ref.level(2)));
  EXPECT_EQ(s.level(2).getNumPoints(), 0);  // the object still holds the caller's old data
  // The range update takes the lent mesh as well.
  ASSERT_TRUE(s.cc.addPointDisp({1}, {Vector3f(0, 0, 0.5f)}, 1));
  ASSERT_TRUE(s.cc.updateSmoothingFromRangeModif(&lent));
  EXPECT_TRUE(s.cc.getResAtRangeSwaped());
  EXPECT_EQ(lent.getNumPoints(), 98);
  EXPECT_FALSE(samePoints(lent, ref.level(2)));
  // Displacements at level R go to the lent mesh.
  const Vector3f p = lent.m_points[3];
  ASSERT_TRUE(s.cc.addPointDisp({3}, {Vector3f(1, 0, 0)}, &lent));
  expectNear(lent.m_points[3], p + Vector3f(1, 0, 0));
  EXPECT_FALSE(s.cc.addPointDisp({3}, {Vector3f(1, 0, 0)}, nullptr));
  ASSERT_TRUE(s.cc.restoreSwapedResAtRange(lent));
  expectNear(s.level(2).m_points[3], p + Vector3f(1, 0, 0));
}

TEST(VxCatmullClarkAlgoTest, CopiedStateWithoutMeshesIsNeverWritten) {
  Subdivided s(ccmesh::cube(), 2);
  ASSERT_TRUE(s.build());
  VxCatmullClarkAlgo copy;
  copy.copy(s.cc, 7);
  copy.getSmoothingResult(2);  // grows the list of (empty) meshes
  EXPECT_FALSE(copy.updateSmoothingFromPointModif());
  EXPECT_FALSE(copy.addPointDisp({0}, {Vector3f(1, 0, 0)}, 1));
  EXPECT_FALSE(copy.setPointsVal({0}, {Vector3f(1, 0, 0)}, 2));
  EXPECT_FALSE(copy.dispatchPointDispBtwLevels(1, 2));
  EXPECT_EQ(copy.getSmoothingResult(1).getNumPoints(), 0);
  // The range update builds anew.
  ASSERT_TRUE(copy.updateSmoothingFromRangeModif());
  EXPECT_TRUE(samePoints(copy.getSmoothingResult(2), s.level(2)));
}

// --- displacements and range ------------------------------------------------------------------

TEST(VxCatmullClarkAlgoTest, LoweringTheRangeKeepsTheFinerShape) {
  Subdivided s(ccmesh::cube(), 2);
  ASSERT_TRUE(s.build());
  const VxFaceSetData level1Before = s.level(1);
  ASSERT_TRUE(s.cc.addPointDisp({0, 30}, {Vector3f(0, 0, -0.3f), Vector3f(0.2f, 0, 0)}, 2));
  ASSERT_TRUE(s.cc.updateSmoothingFromRangeModif());
  const VxFaceSetData level2 = s.level(2);
  s.cc.setRange(1);
  EXPECT_EQ(s.cc.getRange(), 1);
  // Level 1 near point 0 moved, far points did not; level 2 is unchanged and holds residuals.
  EXPECT_GT((s.level(1).m_points[0] - level1Before.m_points[0]).norm(), 1e-3f);
  expectNear(s.level(1).m_points[7], level1Before.m_points[7]);
  EXPECT_TRUE(samePoints(s.level(2), level2, 0.0f));
  EXPECT_EQ(s.cc.getPointsDisp()[1].size(), 26);
  EXPECT_GT((s.cc.getPointsDisp()[2][0]).norm(), 0.0f);
  ASSERT_TRUE(s.cc.updateSmoothingFromRangeModif());
  // Back to range 2: the level-2 shape without a recomputation.
  s.cc.setRange(2);
  ASSERT_TRUE(s.cc.updateSmoothingFromRangeModif());
  EXPECT_TRUE(samePoints(s.level(2), level2, 0.0f));
  // Recomputing level 2 from the displaced level 1 plus the residuals gives the same shape.
  ASSERT_TRUE(s.cc.addPointDisp({5}, {Vector3f()}, 1));
  s.cc.addPointDisp(QsArray<int>{}, QsArray<Vector3f>{}, 1);
  ASSERT_TRUE(s.cc.setPointsVal({5}, {s.level(1).m_points[5]}, 1));
  ASSERT_TRUE(s.cc.updateSmoothingFromRangeModif());
  EXPECT_TRUE(samePoints(s.level(2), level2, 1e-5f));
}

TEST(VxCatmullClarkAlgoTest, SmallDisplacementStaysBelow) {
  Subdivided s(ccmesh::cube(), 3);
  ASSERT_TRUE(s.build());
  ASSERT_TRUE(s.cc.addPointDisp({0}, {Vector3f(1e-5f, 0, 0)}, 3));
  ASSERT_TRUE(s.cc.updateSmoothingFromRangeModif());
  s.cc.setRange(2);
  const VxFaceSetData level1 = s.level(1);
  // Level 2 is not pending: going down to 1 moves nothing.
  s.cc.setRange(1);
  EXPECT_TRUE(samePoints(s.level(1), level1, 0.0f));
  EXPECT_EQ(s.cc.getMaxRange(), 3);
}

TEST(VxCatmullClarkAlgoTest, DisplacementBookkeeping) {
  Subdivided s(ccmesh::cube(), 2);
  ASSERT_TRUE(s.build());
  // Nothing to add: true, nothing marked.
  EXPECT_TRUE(s.cc.addPointDisp(QsArray<int>{}, QsArray<Vector3f>{}, 1));
  EXPECT_EQ(s.cc.getUpperLevelGeomValid(), 2);
  // Setting a point to where it is leaves its displacement.
  ASSERT_TRUE(s.cc.addPointDisp({4}, {Vector3f(0, 1, 0)}, 1));
  ASSERT_TRUE(s.cc.setPointsVal({4}, {s.level(1).m_points[4]}, 1));
  expectNear(s.cc.getPointsDisp()[1][4], Vector3f(0, 1, 0));
  EXPECT_EQ(s.cc.getUpperLevelGeomValid(), 1);
  // Calling the range update twice: the second only refreshes the binding tables.
  ASSERT_TRUE(s.cc.updateSmoothingFromRangeModif());
  const VxFaceSetData l2 = s.level(2);
  ASSERT_TRUE(s.cc.updateSmoothingFromRangeModif());
  EXPECT_TRUE(samePoints(s.level(2), l2, 0.0f));
  // Stale control geometry: the dispatch refuses.
  s.cc.notifyPointModifRange0();
  const VxFaceSetData l1 = s.level(1);
  EXPECT_FALSE(s.cc.dispatchPointDispBtwLevels(1, 2));
  EXPECT_TRUE(samePoints(s.level(1), l1, 0.0f));
  // A stale mark is not lifted by a displacement at a higher level.
  ASSERT_TRUE(s.cc.addPointDisp({0}, {Vector3f(0, 0, 1)}, 2));
  EXPECT_EQ(s.cc.getUpperLevelGeomValid(), -1);
}

TEST(VxCatmullClarkAlgoTest, RaisingTheRangeBuildsTheMissingLevels) {
  Subdivided s(ccmesh::mixedClosed(), 1);
  ASSERT_TRUE(s.build());
  ASSERT_TRUE(s.cc.addPointDisp({3}, {Vector3f(0, 0, 0.4f)}, 1));
  s.cc.setRange(3);
  ASSERT_TRUE(s.cc.updateSmoothingFromRangeModif());
  EXPECT_EQ(s.cc.getUpperLevelTopoValid(), 3);
  Subdivided ref(s.control, 3);
  ref.cc.getPointsDisp() = s.cc.getPointsDisp();
  ASSERT_TRUE(ref.build());
  EXPECT_TRUE(samePoints(s.level(3), ref.level(3)));
  EXPECT_EQ(s.cc.getCtrlEdgePointsInd()[0].size(), 9);
}

TEST(VxCatmullClarkAlgoTest, HolesAndUnusedPointsAreLeftAlone) {
  // A square face with a square hole, and a point no face uses.
  VxFaceSetData m;
  m.m_points = {Vector3f(0, 0, 0), Vector3f(3, 0, 0), Vector3f(3, 3, 0), Vector3f(0, 3, 0),
                Vector3f(1, 1, 0), Vector3f(1, 2, 0), Vector3f(2, 2, 0), Vector3f(2, 1, 0), Vector3f(9, 9, 9)};
  m.m_faces.push_back(2);
  m.m_vertices = {0, 1, 2, 3, 4, 5, 6, 7};
  m.m_loops = {0, 4, 8};
  Subdivided s(m, 2);
  ASSERT_TRUE(s.build());
  // Only the outer loop is split; the hole's points and the lone point keep their positions.
  EXPECT_EQ(s.level(1).getNumFaces(), 4);
  EXPECT_EQ(s.level(2).getNumFaces(), 16);
  for (int i = 4; i < 9; ++i) expectNear(s.level(1).m_points[i], m.m_points[i]);
  EXPECT_EQ(s.cc.getCtrlFaceFaceBlocks().back(), 16);
}
