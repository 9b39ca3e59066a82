#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Operation/Subdivision/VxButterflyAlgo.h"
#include "geometry/Operation/Subdivision/VxLoopAlgo.h"
#include "geometry/Operation/tests/CatmullClarkMeshes.h"
#include "geometry/Operation/tests/SubdivisionTestMeshes.h"

#include <algorithm>
#include <vector>

namespace {

using submesh::near;

QsArray<VxEdgeData> topologyEdges(const VxFaceSetData& m) {
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1, m);
  return topo.m_edges.getEdges();
}

// Runs an algorithm over its own copy of a control mesh.
template <class Algo>
struct TriangleSubdivided {
  VxFaceSetData control;
  VxFaceSetDesc view;
  Algo algo;
  VxFaceSetData result;

  explicit TriangleSubdivided(const VxFaceSetData& mesh, int range, const QsBoolArray* breaks = nullptr) : control(mesh) {
    view.init(control);
    algo.setControl(view);
    algo.setRange(range);
    if (breaks) algo.setBreaks(*breaks);
  }
  bool build() { return algo.buildSmoothing(result); }
};

// How much each point of the level moves when control point q is lifted by 1 along z, after one
// step: the weight of q in every point's rule.
template <class Algo>
std::vector<float> weightsOf(const VxFaceSetData& mesh, int q) {
  TriangleSubdivided<Algo> flat(mesh, 1);
  VxFaceSetData lifted = mesh;
  lifted.m_points[q] += Vector3f(0.0f, 0.0f, 1.0f);
  TriangleSubdivided<Algo> moved(lifted, 1);
  EXPECT_TRUE(flat.build());
  EXPECT_TRUE(moved.build());
  std::vector<float> w;
  for (int i = 0; i < flat.result.getNumPoints(); ++i)
    w.push_back(moved.result.m_points[i][2] - flat.result.m_points[i][2]);
  return w;
}

// Nonzero weights, sorted.
std::vector<float> nonZero(const std::vector<float>& w, int from, int to) {
  std::vector<float> out;
  for (int i = from; i < to; ++i)
    if (std::abs(w[i]) > 1e-6f) out.push_back(w[i]);
  std::sort(out.begin(), out.end());
  return out;
}

void expectWeights(const std::vector<float>& got, std::vector<std::pair<float, int>> expected) {
  std::vector<float> want;
  for (auto [w, n] : expected) want.insert(want.end(), n, w);
  std::sort(want.begin(), want.end());
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << i;
}

// Step machinery (shared by both schemes).

template <class Algo>
class TriangleSteps : public ::testing::Test {};
using Schemes = ::testing::Types<VxButterflyAlgo, VxLoopAlgo>;
TYPED_TEST_SUITE(TriangleSteps, Schemes);

TYPED_TEST(TriangleSteps, EachStepSplitsEveryTriangleIntoFourOrientedAlike) {
  for (const VxFaceSetData& mesh : {submesh::tetrahedron(), ccmesh::torus(6, 5, true, false)}) {
    TriangleSubdivided<TypeParam> run(mesh, 2);
    ASSERT_TRUE(run.build());
    const int P = mesh.getNumPoints(), E = topologyEdges(mesh).size(), F = mesh.getNumFaces();
    const int P1 = P + E, E1 = 2 * E + 3 * F;
    EXPECT_EQ(run.result.getNumPoints(), P1 + E1);
    EXPECT_EQ(run.result.getNumFaces(), 16 * F);
    EXPECT_TRUE(submesh::consistentlyOriented(run.result, true));
    EXPECT_TRUE(run.result.isValid());
  }
}

TYPED_TEST(TriangleSteps, CornerTrianglesComeFirstThenMiddleTriangles) {
  VxFaceSetData m = submesh::tetrahedron();
  TriangleSubdivided<TypeParam> run(m, 1);
  ASSERT_TRUE(run.build());
  const QsArray<VxEdgeData> edges = topologyEdges(m);
  auto edgePoint = [&](int a, int b) {
    return 4 + static_cast<int>(std::find(edges.begin(), edges.end(), VxEdgeData(a, b)) - edges.begin());
  };
  // Point 0's corner triangles come first, each holding point 0 in the middle.
  for (int f = 0; f < 3; ++f) EXPECT_EQ(run.result.getPtrVertices(f, 0)[1], 0);
  // The middle triangle of face 0 (0, 1, 2): the points of its edges in loop order.
  const int* mid = run.result.getPtrVertices(12, 0);
  EXPECT_EQ(mid[0], edgePoint(0, 1));
  EXPECT_EQ(mid[1], edgePoint(1, 2));
  EXPECT_EQ(mid[2], edgePoint(2, 0));
}

TYPED_TEST(TriangleSteps, RangeZeroCopiesTheControl) {
  VxFaceSetData m = submesh::tetrahedron();
  TriangleSubdivided<TypeParam> run(m, 0);
  ASSERT_TRUE(run.build());
  EXPECT_EQ(run.result.m_points, m.m_points);
  EXPECT_EQ(run.result.m_vertices, m.m_vertices);
}

// Bad input: false and the result untouched.
TYPED_TEST(TriangleSteps, RefusesBadInputAndLeavesTheResult) {
  VxFaceSetData quad = ccmesh::grid(1, 1);
  VxFaceSetData missing = submesh::tetrahedron();
  missing.m_vertices[4] = 9;
  VxFaceSetData threeFaces = submesh::tetrahedron();
  threeFaces.m_points.push_back(Vector3f(3, 3, 3));
  ccmesh::addFace(threeFaces, {0, 1, 4});
  VxFaceSetData twoLoops = submesh::tetrahedron();
  twoLoops.m_faces = {0, 2, 3, 4};  // face 0 made of the first two triangles as outer loop and hole
  twoLoops.m_loops = {0, 3, 6, 9, 12};
  VxFaceSetData stray = submesh::tetrahedron();
  stray.m_points.push_back(Vector3f(5, 5, 5));  // a point on no face: no fan
  for (const VxFaceSetData* bad : {&quad, &missing, &threeFaces, &twoLoops, &stray}) {
    TriangleSubdivided<TypeParam> run(*bad, 2);
    run.result = submesh::tetrahedron();
    EXPECT_FALSE(run.build());
    EXPECT_EQ(run.result.m_points, submesh::tetrahedron().m_points);
    EXPECT_EQ(run.result.m_vertices, submesh::tetrahedron().m_vertices);
  }
  // An incomplete control view.
  TypeParam algo;
  VxFaceSetData result = submesh::tetrahedron();
  EXPECT_FALSE(algo.buildSmoothing(result));
  EXPECT_EQ(result.m_points, submesh::tetrahedron().m_points);
}

TYPED_TEST(TriangleSteps, BreakBitsBeyondTheEdgesAreIgnored) {
  VxFaceSetData m = ccmesh::torus(6, 6, true, false);
  QsBoolArray exact = ccmesh::creaseFlags(topologyEdges(m), {{0, 1}});
  QsBoolArray longer = exact;
  longer.resize(exact.size() + 20, true);
  TriangleSubdivided<TypeParam> a(m, 2, &exact), b(m, 2, &longer);
  ASSERT_TRUE(a.build());
  ASSERT_TRUE(b.build());
  EXPECT_EQ(a.result.m_points, b.result.m_points);
}

TYPED_TEST(TriangleSteps, APointWhereTwoFansTouchGetsCornerTrianglesPerFan) {
  // Two triangles in z = 0 meeting only at point 0, both turned towards +z.
  VxFaceSetData bowtie;
  bowtie.m_points = {Vector3f(0, 0, 0), Vector3f(1, -0.5f, 0), Vector3f(1, 0.5f, 0), Vector3f(-1, 0.5f, 0),
                     Vector3f(-1, -0.5f, 0)};
  ccmesh::addFace(bowtie, {0, 1, 2});
  ccmesh::addFace(bowtie, {0, 3, 4});
  TriangleSubdivided<TypeParam> run(bowtie, 2);
  ASSERT_TRUE(run.build());
  ASSERT_EQ(run.result.getNumFaces(), 32);
  EXPECT_TRUE(submesh::consistentlyOriented(run.result, false));
  // No triangle spans the two fans: every one still faces +z and stays on one side.
  for (int f = 0; f < 32; ++f) {
    const int* s = run.result.getPtrVertices(f, 0);
    const Vector3f a = run.result.m_points[s[0]], b = run.result.m_points[s[1]], c = run.result.m_points[s[2]];
    EXPECT_GT(((b - a) ^ (c - a))[2], 0.0f) << f;
    EXPECT_GE(std::min({a[0], b[0], c[0]}) * std::max({a[0], b[0], c[0]}), -1e-6f) << f;
  }
}

TYPED_TEST(TriangleSteps, BorderEdgesAreHandedOnAsBreaks) {
  VxFaceSetData m = submesh::triangleGrid(3, 2);
  TriangleSubdivided<TypeParam> run(m, 3);
  ASSERT_TRUE(run.build());
  // The halves of the last step's flagged edges: the 10 border edges in 8 pieces, halved.
  const QsArray<VxEdgeData>& halves = run.algo.getInheritedBreaks();
  EXPECT_EQ(halves.size(), 2 * 10 * 4);
}

// Butterfly.

TEST(ButterflyTest, BorderEdgesAreSplitAtTheirMidpointsAtEveryStep) {
  VxFaceSetData m = submesh::triangleGrid(3, 2);
  TriangleSubdivided<VxButterflyAlgo> run(m, 3);
  ASSERT_TRUE(run.build());
  // The border pieces stay on the grid's outline, evenly spaced (a border edge of length 1 in 8).
  const QsArray<VxEdgeData>& halves = run.algo.getInheritedBreaks();
  for (const VxEdgeData& h : halves) {
    const Vector3f a = run.result.m_points[h.getFirst()], b = run.result.m_points[h.getSecond()];
    EXPECT_NEAR((a - b).norm(), 0.125f, 1e-5f);
    for (const Vector3f& p : {a, b}) {
      const bool onOutline = p[0] < 1e-5f || p[0] > 3 - 1e-5f || p[1] < 1e-5f || p[1] > 2 - 1e-5f;
      EXPECT_TRUE(onOutline);
    }
  }
}

// Butterfly.

TEST(ButterflyTest, RegularStencilWeightsOnARegularClosedMesh) {
  VxFaceSetData m = ccmesh::torus(8, 8, true, false);
  const int P = m.getNumPoints();
  const std::vector<float> w = weightsOf<VxButterflyAlgo>(m, 20);
  // Old points never move.
  EXPECT_EQ(nonZero(w, 0, P), std::vector<float>{1.0f});
  // Edge points: 1/2 on the six edges at the point, 1/8 on the six edges of its ring (it is
  // opposite them), -1/16 where it is a wing point.
  expectWeights(nonZero(w, P, w.size()), {{0.5f, 6}, {0.125f, 6}, {-0.0625f, 12}});
}

TEST(ButterflyTest, TetrahedronEdgePointsAreTheMeanOfTheTwoThreeEdgeStencils) {
  VxFaceSetData m = submesh::tetrahedron();
  TriangleSubdivided<VxButterflyAlgo> run(m, 1);
  ASSERT_TRUE(run.build());
  const QsArray<VxEdgeData> edges = topologyEdges(m);
  for (int e = 0; e < edges.size(); ++e) {
    const int a = edges[e].getFirst(), b = edges[e].getSecond();
    Vector3f others(0, 0, 0);
    for (int p = 0; p < 4; ++p)
      if (p != a && p != b) others += m.m_points[p];
    const Vector3f expected = (m.m_points[a] + m.m_points[b]) * (7.0f / 12.0f) - others * (1.0f / 12.0f);
    EXPECT_TRUE(near(run.result.m_points[4 + e], expected)) << e;
  }
}

TEST(ButterflyTest, ExtraordinaryStencilOfAFourEdgePoint) {
  // An octahedron: every point has four edges, so every edge point is the mean of two k = 4
  // stencils: 3/4 + 3/8 on the ends, -1/8 on the point across each end.
  VxFaceSetData m;
  m.m_points = {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1),
                Vector3f(0, 0, -1)};
  for (auto [a, b, c] : {std::tuple{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5},
                         {0, 3, 5}})
    ccmesh::addFace(m, {a, b, c});
  TriangleSubdivided<VxButterflyAlgo> run(m, 1);
  ASSERT_TRUE(run.build());
  const QsArray<VxEdgeData> edges = topologyEdges(m);
  auto across = [](int p) { return p ^ 1; };  // 0-1, 2-3, 4-5 are opposite
  for (int e = 0; e < edges.size(); ++e) {
    const int a = edges[e].getFirst(), b = edges[e].getSecond();
    const Vector3f expected = (m.m_points[a] + m.m_points[b]) * (9.0f / 16.0f) -
                              (m.m_points[across(a)] + m.m_points[across(b)]) * (1.0f / 16.0f);
    EXPECT_TRUE(near(run.result.m_points[6 + e], expected)) << e;
  }
}

TEST(ButterflyTest, ABreakStaysStraightOverSeveralSteps) {
  VxFaceSetData m = ccmesh::torus(8, 8, true, false);
  QsBoolArray breaks = ccmesh::creaseFlags(topologyEdges(m), {{0, 1}});
  TriangleSubdivided<VxButterflyAlgo> run(m, 3, &breaks);
  ASSERT_TRUE(run.build());
  const QsArray<VxEdgeData>& halves = run.algo.getInheritedBreaks();
  ASSERT_EQ(halves.size(), 8);
  const Vector3f a = m.m_points[0], b = m.m_points[1];
  for (const VxEdgeData& h : halves)
    for (int p : {h.getFirst(), h.getSecond()}) {
      const Vector3f q = run.result.m_points[p];
      EXPECT_NEAR((q - a).norm() + (b - q).norm(), (b - a).norm(), 1e-5f);
    }
  // Without the break the same edge bends.
  TriangleSubdivided<VxButterflyAlgo> smooth(m, 3);
  ASSERT_TRUE(smooth.build());
  const int mid = m.getNumPoints();  // edge (0, 1) is the first sorted edge
  EXPECT_TRUE(near(run.result.m_points[mid], (a + b) * 0.5f));
  EXPECT_FALSE(near(smooth.result.m_points[mid], (a + b) * 0.5f, 1e-3f));
}

// Loop.

TEST(LoopTest, ValenceSixWeights) {
  VxFaceSetData m = ccmesh::torus(8, 8, true, false);
  const int P = m.getNumPoints();
  const std::vector<float> w = weightsOf<VxLoopAlgo>(m, 20);
  EXPECT_NEAR(w[20], 0.625f, 1e-6f);
  expectWeights(nonZero(w, 0, P), {{0.625f, 1}, {0.0625f, 6}});
  // Edge points: 3/8 on the six edges at the point, 1/8 on the six edges across from it.
  expectWeights(nonZero(w, P, w.size()), {{0.375f, 6}, {0.125f, 6}});
}

TEST(LoopTest, ValenceThreeWeights) {
  const std::vector<float> w = weightsOf<VxLoopAlgo>(submesh::tetrahedron(), 0);
  EXPECT_NEAR(w[0], 7.0f / 16.0f, 1e-6f);
  for (int p = 1; p < 4; ++p) EXPECT_NEAR(w[p], 3.0f / 16.0f, 1e-6f);
}

TEST(LoopTest, BorderPointsFollowTheCreaseRule) {
  VxFaceSetData m = submesh::triangleGrid(4, 3);
  const int P = m.getNumPoints();
  // Point 2 lies on the lower border between 1 and 3.
  const std::vector<float> w = weightsOf<VxLoopAlgo>(m, 2);
  EXPECT_NEAR(w[2], 0.75f, 1e-6f);
  EXPECT_NEAR(w[1], 0.125f, 1e-6f);
  EXPECT_NEAR(w[3], 0.125f, 1e-6f);
  // Its inner neighbours (2, 1) and (3, 1) follow the smooth rule, 1/16 at six edges.
  EXPECT_NEAR(w[7], 0.0625f, 1e-6f);
  EXPECT_NEAR(w[8], 0.0625f, 1e-6f);
  EXPECT_EQ(nonZero(w, 0, P).size(), 5u);
  // The two border edges at the point are split at their midpoints.
  const QsArray<VxEdgeData> edges = topologyEdges(m);
  for (int e = 0; e < edges.size(); ++e)
    if (edges[e] == VxEdgeData(1, 2) || edges[e] == VxEdgeData(2, 3)) {
      EXPECT_NEAR(w[P + e], 0.5f, 1e-6f);
    }
}

TEST(LoopTest, APointWhereThreeBreaksMeetStaysAtEveryStep) {
  VxFaceSetData m = ccmesh::torus(8, 8, true, false);
  // Point 9 = (1, 1): three of its six edges are breaks.
  QsBoolArray breaks = ccmesh::creaseFlags(topologyEdges(m), {{9, 10}, {9, 17}, {1, 9}});
  TriangleSubdivided<VxLoopAlgo> run(m, 3, &breaks);
  ASSERT_TRUE(run.build());
  EXPECT_EQ(run.result.m_points[9], m.m_points[9]);
  TriangleSubdivided<VxLoopAlgo> two(m, 3, &breaks);
  QsBoolArray twoBreaks = ccmesh::creaseFlags(topologyEdges(m), {{9, 10}, {9, 17}});
  two.algo.setBreaks(twoBreaks);
  ASSERT_TRUE(two.build());
  EXPECT_NE(two.result.m_points[9], m.m_points[9]);
}

TEST(LoopTest, AnUnflaggedEdgeBetweenTwoCreasePointsGetsItsMidpoint) {
  // Two non-planar triangles: the inner edge 0-2 joins two border points.
  VxFaceSetData m;
  m.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0.5f), Vector3f(1, 1, 0), Vector3f(0, 1, 0.5f)};
  ccmesh::addFace(m, {0, 1, 2});
  ccmesh::addFace(m, {0, 2, 3});
  TriangleSubdivided<VxLoopAlgo> run(m, 1);
  ASSERT_TRUE(run.build());
  const QsArray<VxEdgeData> edges = topologyEdges(m);
  const int inner = static_cast<int>(std::find(edges.begin(), edges.end(), VxEdgeData(0, 2)) - edges.begin());
  EXPECT_TRUE(near(run.result.m_points[4 + inner], (m.m_points[0] + m.m_points[2]) * 0.5f));
}

TEST(LoopTest, ABreakBetweenTwoDartsMovesLikeASmoothEdge) {
  // One break in a closed mesh: both ends have one flagged edge (darts), so they keep the smooth
  // vertex rule and the break itself takes the smooth edge rule; its halves are still handed on.
  VxFaceSetData m = submesh::tetrahedron();
  QsBoolArray breaks = ccmesh::creaseFlags(topologyEdges(m), {{0, 2}});
  TriangleSubdivided<VxLoopAlgo> run(m, 1, &breaks);
  TriangleSubdivided<VxLoopAlgo> plain(m, 1);
  ASSERT_TRUE(run.build());
  ASSERT_TRUE(plain.build());
  EXPECT_EQ(run.result.m_points, plain.result.m_points);
  EXPECT_EQ(run.algo.getInheritedBreaks().size(), 2);
}

}  // namespace
