// Control set-up and edge curves of the smooth patch surface.
#include "geometry/Operation/SmoothPatch/VxQuorlenSurfaceAlgo.h"

#include "geometry/Operation/tests/SmoothPatchTestMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

using OperationTests::expectNear;
using OperationTests::nearly;

namespace {

using spmesh::addFace;
using spmesh::edgeOf;
using spmesh::flatGrid;

class QuorlenSurfaceCurvesTest : public ::testing::Test {
protected:
  void control(VxFaceSetData m, bool flagAll = true) {
    mesh = m;
    if (flagAll) algo.m_faceFlags.assign(mesh.getNumFaces(), true);
    VxFaceSetDesc desc(mesh);
    algo.setControl(desc);
  }
  int edge(int a, int b) const { return edgeOf(algo.getTopology(), a, b); }
  int codeAt(int a, int b, int at) const {
    const VxEdgeData& flux = algo.getEdgeFlux()[edge(a, b)];
    return at == std::min(a, b) ? flux.getFirst() : flux.getSecond();
  }
  const QsArray<Vector3f>& poles(int a, int b) const {
    return algo.getEdgeCurves()[edge(a, b)].getCVs()->m_points;
  }

  VxFaceSetData mesh;
  VxQuorlenSurfaceAlgo algo;
};

TEST_F(QuorlenSurfaceCurvesTest, FlatGridContinuesEachEdgeAcrossItsVertex) {
  control(flatGrid(3, 3));  // points (i, j) at i + 4j
  EXPECT_EQ(codeAt(5, 6, 5), 4);   // inner vertex: the point opposite the edge
  EXPECT_EQ(codeAt(5, 6, 6), 7);
  EXPECT_EQ(codeAt(1, 2, 1), 0);   // border edge between border edges runs on along the border
  EXPECT_EQ(codeAt(1, 2, 2), 3);
  EXPECT_EQ(codeAt(1, 5, 1), -2);  // border vertex of three edges: the tangent plane
  EXPECT_EQ(codeAt(1, 5, 5), 9);
  // Codes are kept in the order of the edge's ends, not sorted.
  EXPECT_EQ(algo.getEdgeFlux()[edge(1, 5)].getFirst(), -2);

  algo.ComputeBezierCurves();
  for (auto [a, b] : {std::pair{5, 6}, {1, 5}, {5, 9}, {4, 5}}) {
    const QsArray<Vector3f>& p = poles(a, b);
    ASSERT_EQ(p.size(), 4);
    const Vector3f A = mesh.m_points[std::min(a, b)], B = mesh.m_points[std::max(a, b)];
    expectNear(p[1], A + (B - A) / 3.0f);
    expectNear(p[2], B - (B - A) / 3.0f);
  }
}

TEST_F(QuorlenSurfaceCurvesTest, EdgeTensionScalesBothHandles) {
  control(flatGrid(3, 3));
  algo.m_edgeTensions[edge(5, 6)] = 0.5f;
  algo.ComputeBezierCurves();
  const QsArray<Vector3f>& p = poles(5, 6);
  expectNear(p[1], mesh.m_points[5] + Vector3f(0.5f, 0, 0));
  expectNear(p[2], mesh.m_points[6] - Vector3f(0.5f, 0, 0));
}

TEST_F(QuorlenSurfaceCurvesTest, SingleQuadBulgesAroundItsCorners) {
  control(flatGrid(1, 1));
  algo.ComputeBezierCurves();
  const QsArray<Vector3f>& p = poles(0, 1);
  // The corner continues the edge from its other border edge: the handle leans outwards.
  EXPECT_LT(p[1].y(), -1e-3f);
  EXPECT_LT(p[2].y(), -1e-3f);
}

TEST_F(QuorlenSurfaceCurvesTest, BreakEdgeEndsTakeTheChordButStaySmooth) {
  // A bent strip: the chord differs from the continuation at the inner vertices.
  VxFaceSetData m = flatGrid(2, 1);
  m.m_points[1].z() = 0.5f;
  m.m_points[4].z() = 0.5f;
  control(m);
  QsBoolArray edges, points;
  edges.setAutoResize(edge(1, 4));
  algo.setBrokenFlags(edges, points);
  EXPECT_EQ(algo.getBreaks().getLastInfo(edge(0, 1)), 0);
  algo.ComputeBezierCurves();
  const QsArray<Vector3f>& p = poles(0, 1);
  const Vector3f chord = mesh.m_points[1] - mesh.m_points[0];
  // At point 1 the handle runs back along the chord, a third of its length.
  expectNear(p[2], mesh.m_points[1] - chord / 3.0f);
}

TEST_F(QuorlenSurfaceCurvesTest, NGonsUseTheNGonBoundaryOrTheNormal) {
  // A pentagon 0-1-2-3-4 and a quad 0-5-6-1 on its edge (0, 1); a second pentagon beyond.
  VxFaceSetData m;
  const Vector3f pts[] = {{0, 0, 0}, {1, 0, 0}, {1.3f, 0.9f, 0}, {0.5f, 1.5f, 0}, {-0.3f, 0.9f, 0},
                          {0, -1, 0}, {1, -1, 0}};
  for (const Vector3f& p : pts) m.m_points.push_back(p);
  addFace(m, {0, 1, 2, 3, 4});
  addFace(m, {0, 5, 6, 1});
  control(m);
  // Vertex 0 has three edges: the edge (0, 1) runs on along the pentagon's side (0, 4).
  EXPECT_EQ(codeAt(0, 1, 0), 4);
  EXPECT_EQ(codeAt(0, 1, 1), 2);
}

// The same 2 x 2 grid (9 points, 12 edges) with no flags, all flags cleared, one face flagged
// and all flagged: exactly the edges of flagged faces get a curve and a first point, numbered
// after the 9 control points with 2L - 1 = 9 inner points each in edge order; the others stay -1
// without a curve.
TEST_F(QuorlenSurfaceCurvesTest, NothingFlaggedBuildsNoCurve) {
  enum Flags { none, cleared, firstFace, all };
  for (Flags flags : {none, cleared, firstFace, all}) {
    SCOPED_TRACE(flags);
    VxQuorlenSurfaceAlgo fresh;
    if (flags == cleared || flags == firstFace) fresh.m_faceFlags.assign(4, false);
    if (flags == firstFace) fresh.m_faceFlags.set(0);
    if (flags == all) fresh.m_faceFlags.assign(4, true);
    VxFaceSetData grid = flatGrid(2, 2);
    fresh.setControl(VxFaceSetDesc(grid));
    fresh.ComputeBezierCurves();
    const QsArray<int>& first = fresh.getEdgeFirstPoint();
    ASSERT_EQ(first.size(), 12);
    ASSERT_EQ(fresh.getEdgeCurves().size(), 12);
    // Face 0 is the quad 0, 1, 4, 3.
    QsArray<int> partial;
    for (auto [a, b] : {std::pair{0, 1}, {1, 4}, {3, 4}, {0, 3}})
      partial.push_back(edgeOf(fresh.getTopology(), a, b));
    int next = 9, built = 0;
    for (int e = 0; e < 12; ++e) {
      const bool isPartial = flags == all || (flags == firstFace && partial.find(e, 0) >= 0);
      const int poles = fresh.getEdgeCurves()[e].getCVs()->m_points.size();
      EXPECT_EQ(first[e], isPartial ? next : -1) << e;
      EXPECT_EQ(poles, isPartial ? 4 : 0) << e;
      if (isPartial) next += 9;
      built += poles > 0;
    }
    EXPECT_EQ(built, flags == all ? 12 : flags == firstFace ? 4 : 0);
  }
}

TEST_F(QuorlenSurfaceCurvesTest, PatchTableCountsTrianglesAndNGons) {
  VxFaceSetData m;
  for (int i = 0; i < 8; ++i) m.m_points.push_back(Vector3f(float(i), float(i * i % 5), 0));
  addFace(m, {0, 1, 2});
  addFace(m, {2, 3, 4, 5, 6, 7});
  control(m);
  EXPECT_TRUE(algo.hasNSided());
  EXPECT_EQ(algo.getPatches().size(), 9);
}

// Mended: tensions set for an earlier control were read past their end on a larger one.
TEST_F(QuorlenSurfaceCurvesTest, TensionsOfAnEarlierControlDoNotOverrun) {
  control(flatGrid(1, 1));
  ASSERT_EQ(algo.m_edgeTensions.size(), 4);
  control(flatGrid(3, 3));
  EXPECT_EQ(algo.m_edgeTensions.size(), 4);
  algo.ComputeBezierCurves();
  const QsArray<Vector3f>& p = poles(14, 15);  // an edge beyond the four tensions
  expectNear(p[1], mesh.m_points[14] + Vector3f(1.0f / 3, 0, 0));
}

}  // namespace

namespace {

// A border edge whose end has no other border edge (the other odd edge there has three faces)
// has no continuation at that end: the end takes the parabolic tangent from the smooth end and
// the tension only on its side.
TEST(QuorlenSurfaceEndTest, EndWithoutContinuationFollowsTheSmoothEnd) {
  VxFaceSetData m;
  m.m_points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {}, {}, {1, -1, 0.2f}, {0, -1, 0.7f}, {0.5f, 0.5f, 1}};
  spmesh::addFace(m, {0, 1, 2, 3});
  spmesh::addFace(m, {0, 3, 8, 1});
  spmesh::addFace(m, {0, 1, 6, 7});
  m.m_points[4] = m.m_points[5] = Vector3f(5, 5, 5);  // unused points
  auto build = [&](float tension, QsArray<Vector3f>& poles) {
    VxQuorlenSurfaceAlgo algo;
    algo.m_faceFlags.assign(3, true);
    VxFaceSetDesc desc(m);
    algo.setControl(desc);
    const int e = spmesh::edgeOf(algo.getTopology(), 0, 7);
    EXPECT_EQ(algo.getEdgeFlux()[e].getFirst(), -1);
    EXPECT_EQ(algo.getEdgeFlux()[e].getSecond(), 6);
    algo.m_edgeTensions[e] = tension;
    algo.ComputeBezierCurves();
    poles = algo.getEdgeCurves()[e].getCVs()->m_points;
  };
  QsArray<Vector3f> plain, tense;
  build(0.0f, plain);
  build(0.5f, tense);
  const Vector3f P0 = m.m_points[0], P7 = m.m_points[7];
  // The smooth end 7 keeps weight 1; the end at 0 takes the tension.
  EXPECT_TRUE(nearly(tense[2], plain[2]));
  EXPECT_TRUE(nearly(tense[1] - P0, (plain[1] - P0) * 1.5f));
  // The tangent at 0 points from 0 to the point of 7's tangent line at half the projection.
  Vector3f t7 = (P0 - P7) / (P0 - P7).norm() - (m.m_points[6] - P7) / (m.m_points[6] - P7).norm();
  t7.normalize();
  const Vector3f r = P0 - P7;
  const float k = static_cast<float>(r.cos(t7));
  ASSERT_GT(k, 0.0f);
  Vector3f t0 = t7 * (0.5f * r.norm() * k) - r;
  t0.normalize();
  Vector3f handle = plain[1] - P0;
  handle.normalize();
  EXPECT_TRUE(nearly(handle, t0));
}

}  // namespace
