/*
 * Checks how VxNurbsCurveData keeps its control points, knots, weights, degree and parameter
 * interval consistent. The setCanonical and setCubicBezier calls replace the whole description at
 * once, and the tests read it back through the getters to see what was reset, kept or refused.
 * Values set beforehand make a missing reset or a partial change visible. The remaining tests
 * cover degenerate and closed curves, copying and swapping, transforms, the edges of the control
 * polygon, and refinement and line queries on a curve whose shape is known exactly.
 */
#include "core/MatAff4f.h"
#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsCurveTopologyCacheData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxTypedDataPtr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

VxPolylineData pointsAlongX(int n) {
  VxPolylineData p;
  for (int i = 0; i < n; ++i) p.m_points.push_back(Vector3f(static_cast<float>(i), 1.0f, 2.0f));
  return p;
}

// Knots are stored as distinct values with a separate count of repeats, so the full knot vector
// comes from knotsOf and multsOf read together.
std::vector<float> knotsOf(const VxNurbsCurveData& c) { return {c.getKnots()->vbegin(), c.getKnots()->vend()}; }
std::vector<int> multsOf(const VxNurbsCurveData& c) { return {c.getKnotsMult()->vbegin(), c.getKnotsMult()->vend()}; }
std::vector<float> weightsOf(const VxNurbsCurveData& c) { return {c.getWeights()->vbegin(), c.getWeights()->vend()}; }

void expectInterval(const VxNurbsCurveData& c, float start, float end) {
  float s = -1, e = -1;
  c.getStartEnd(s, e);
  EXPECT_EQ(s, start);
  EXPECT_EQ(e, end);
}

}  // namespace

TEST(VxNurbsCurveDataTest, TypeAndDefaults) {
  const VxDataType* type = VxNurbsCurveData::getDataClassType();
  EXPECT_STREQ(type->getName(), "NurbsCurveData");
  EXPECT_EQ(type->getParent(), VxNurbsData::getDataClassType());
  EXPECT_STREQ(VxNurbsData::getDataClassType()->getName(), "NurbsData");
  VxData* made = type->createData();
  ASSERT_NE(made, nullptr);
  type->deleteData(made);

  const VxNurbsCurveData c;
  EXPECT_EQ(c.getDegree(), 2);
  expectInterval(c, 0, 1);
  EXPECT_EQ(c.getKnots()->size(), 0);
  EXPECT_EQ(c.getWeights()->size(), 0);
  EXPECT_EQ(c.getCVs()->m_points.size(), 0);
  EXPECT_FALSE(c.isClosed());
}

TEST(VxNurbsCurveDataTest, SettersRefuseBadValues) {
  VxNurbsCurveData c;
  EXPECT_FALSE(c.setStartEnd(1, 1));
  EXPECT_FALSE(c.setStartEnd(0.5f, 0.25f));
  // NaN compares false both ways, so the setter has to demand start < end; rejecting start >= end
  // would let it through. A refused call leaves the old interval in place.
  EXPECT_FALSE(c.setStartEnd(std::numeric_limits<float>::quiet_NaN(), 2));
  expectInterval(c, 0, 1);
  EXPECT_TRUE(c.setStartEnd(-1, 3));
  expectInterval(c, -1, 3);
  EXPECT_FALSE(c.setDegree(0));
  EXPECT_EQ(c.getDegree(), 2);
  EXPECT_TRUE(c.setDegree(5));
  EXPECT_EQ(c.getDegree(), 5);
}

TEST(VxNurbsCurveDataTest, CanonicalLayouts) {
  // The repeats add up to control points + degree + 1: six points of degree 2 need 9 = 3 + 1 + 1 +
  // 1 + 3. Seven cubic Bezier points make (7 - 1) / 3 = 2 segments, so there is one inner knot,
  // repeated three times.
  struct Case {
    int n, degree;
    VxFillKnotsMode::e_mode mode;
    std::vector<float> knots;
    std::vector<int> mults;
  };
  const Case cases[] = {
      {4, 3, VxFillKnotsMode::e_clampedUniform, {0, 1}, {4, 4}},
      {6, 2, VxFillKnotsMode::e_clampedUniform, {0, 0.25f, 0.5f, 0.75f, 1}, {3, 1, 1, 1, 3}},
      {7, 3, VxFillKnotsMode::e_bezier, {0, 0.5f, 1}, {4, 3, 4}},
      {4, 2, VxFillKnotsMode::e_uniform, {0, 1.0f / 6, 2.0f / 6, 3.0f / 6, 4.0f / 6, 5.0f / 6, 1}, {1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& k : cases) {
    VxNurbsCurveData c;
    // An interval and weights set beforehand show that setCanonical resets both, to 0..1 and to
    // none.
    c.setStartEnd(2, 5);
    c.setWeights(QsArray<float>{1, 2}, false);
    ASSERT_TRUE(c.setCanonical(pointsAlongX(k.n), k.degree, false, k.mode));
    EXPECT_EQ(c.getDegree(), k.degree);
    EXPECT_EQ(knotsOf(c), k.knots);
    EXPECT_EQ(multsOf(c), k.mults);
    EXPECT_EQ(c.getWeights()->size(), 0);
    expectInterval(c, 0, 1);
    EXPECT_EQ(c.getCVs()->m_points.size(), k.n);
  }
}

TEST(VxNurbsCurveDataTest, CanonicalSwapsOrCopiesTheControlPoints) {
  VxNurbsCurveData c;
  VxPolylineData first = pointsAlongX(3);
  first.m_closed = true;
  ASSERT_TRUE(c.setCanonical(first, 2, false, VxFillKnotsMode::e_clampedUniform));
  EXPECT_EQ(first.m_points.size(), 3);
  EXPECT_TRUE(c.getCVs()->m_closed);

  VxPolylineData second = pointsAlongX(5);
  // Passing true swaps the polylines, closed flag included, instead of copying, so the caller's
  // five points are gone from its own object afterwards.
  ASSERT_TRUE(c.setCanonical(second, 2, true, VxFillKnotsMode::e_clampedUniform));
  EXPECT_EQ(c.getCVs()->m_points.size(), 5);
  // The caller's polyline receives the previous control points.
  EXPECT_EQ(second.m_points.size(), 3);
  EXPECT_TRUE(second.m_closed);
}

TEST(VxNurbsCurveDataTest, CanonicalWithWeightsCopiesThemUnchecked) {
  VxNurbsCurveData c;
  // Three weights for four control points are stored as given; keeping the counts equal is up to
  // the caller.
  ASSERT_TRUE(c.setCanonical(pointsAlongX(4), QsArray<float>{1, 2, 3}, 3, false, VxFillKnotsMode::e_clampedUniform));
  EXPECT_EQ(weightsOf(c), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(multsOf(c), (std::vector<int>{4, 4}));
}

TEST(VxNurbsCurveDataTest, CanonicalFromAView) {
  const VxPolylineData source = pointsAlongX(6);
  VxNurbsCurveData c;
  const Vector3f* p = source.m_points.begin();
  // The view covers a half-open range: p + 1 to p + 5 holds four points, which leaves the cubic
  // with no inner knots.
  ASSERT_TRUE(c.setCanonical(VxPolylineDataPtr(p + 1, p + 5, true), 3, VxFillKnotsMode::e_clampedUniform));
  ASSERT_EQ(c.getCVs()->m_points.size(), 4);
  EXPECT_EQ(c.getCVs()->m_points[0], p[1]);
  EXPECT_TRUE(c.getCVs()->m_closed);
  EXPECT_EQ(multsOf(c), (std::vector<int>{4, 4}));
}

// A degree below 1 used to answer true with the knots laid out for that degree while the curve
// kept its old degree: it is refused and nothing changes.
TEST(VxNurbsCurveDataTest, CanonicalRefusesADegreeBelowOne) {
  VxNurbsCurveData c;
  ASSERT_TRUE(c.setCanonical(pointsAlongX(4), 3, false, VxFillKnotsMode::e_clampedUniform));
  // The interval 0..2 differs from the 0..1 that a successful call sets, so a partial reset would
  // show. The first refused call also asks for a swap, and other still keeps its six points.
  c.setStartEnd(0, 2);
  const VxNurbsCurveData before = c;
  VxPolylineData other = pointsAlongX(6);
  for (int degree : {0, -1}) {
    EXPECT_FALSE(c.setCanonical(other, degree, true, VxFillKnotsMode::e_clampedUniform));
    EXPECT_FALSE(c.setCanonical(other, QsArray<float>{1}, degree, false, VxFillKnotsMode::e_uniform));
    EXPECT_FALSE(c.setCanonical(VxPolylineDataPtr(other), degree, VxFillKnotsMode::e_bezier));
  }
  EXPECT_EQ(other.m_points.size(), 6);
  EXPECT_EQ(c.getDegree(), 3);
  EXPECT_EQ(knotsOf(c), knotsOf(before));
  EXPECT_EQ(multsOf(c), multsOf(before));
  EXPECT_EQ(*c.getCVs(), *before.getCVs());
  expectInterval(c, 0, 2);
}

TEST(VxNurbsCurveDataTest, CubicBezier) {
  const Vector3f p[4] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 1}};
  VxNurbsCurveData c;
  // The polyline's closed flag survives the call, unlike the interval and the weights, which are
  // reset.
  c.getCVs()->m_closed = true;
  c.setStartEnd(3, 4);
  c.setWeights(QsArray<float>{2}, false);
  c.setCubicBezier(p);
  ASSERT_EQ(c.getCVs()->m_points.size(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c.getCVs()->m_points[i], p[i]);
  EXPECT_TRUE(c.getCVs()->m_closed);
  EXPECT_EQ(c.getDegree(), 3);
  EXPECT_EQ(knotsOf(c), (std::vector<float>{0, 1}));
  EXPECT_EQ(multsOf(c), (std::vector<int>{4, 4}));
  EXPECT_EQ(c.getWeights()->size(), 0);
  expectInterval(c, 0, 1);
}

// The counted form used to copy count points into four: it reads at most four.
TEST(VxNurbsCurveDataTest, CubicBezierFromCountReadsAtMostFour) {
  const Vector3f p[6] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}};
  VxNurbsCurveData c;
  // With two points given, the other two become default vectors, and the curve is still a full
  // cubic with four control points.
  c.setCubicBezier(p, 2);
  ASSERT_EQ(c.getCVs()->m_points.size(), 4);
  EXPECT_EQ(c.getCVs()->m_points[1], p[1]);
  EXPECT_EQ(c.getCVs()->m_points[2], Vector3f());
  EXPECT_EQ(c.getCVs()->m_points[3], Vector3f());
  EXPECT_EQ(c.getDegree(), 3);
  EXPECT_EQ(multsOf(c), (std::vector<int>{4, 4}));

  // A heap block of exactly four points: reading a fifth would be caught by the sanitizer.
  std::vector<Vector3f> four(p, p + 4);
  c.setCubicBezier(four.data(), 6);
  ASSERT_EQ(c.getCVs()->m_points.size(), 4);
  EXPECT_EQ(c.getCVs()->m_points[3], p[3]);
  // A negative count reads nothing, and the points of the earlier call are overwritten with
  // default vectors.
  c.setCubicBezier(four.data(), -3);
  EXPECT_EQ(c.getCVs()->m_points[0], Vector3f());
}

TEST(VxNurbsCurveDataTest, DegenerateComparesWithTheFirstPoint) {
  VxNurbsCurveData c;
  VxPolylineData p;
  // Both later points are within 1e-5 of the first, though they are 1.6e-5 apart from each other.
  // The point added next is 1.2e-5 from the first, which ends the degeneracy. A single point
  // counts as degenerate.
  p.m_points = {Vector3f(0, 1, 1), Vector3f(0.8e-5f, 1, 1), Vector3f(-0.8e-5f, 1, 1)};
  c.setCVs(p, false);
  EXPECT_TRUE(c.isDegenerate());
  c.getCVs()->m_points.push_back(Vector3f(0, 1, 1.2e-5f));
  EXPECT_FALSE(c.isDegenerate());
  c.getCVs()->m_points.resize(1);
  EXPECT_TRUE(c.isDegenerate());
}

TEST(VxNurbsCurveDataTest, ClosedWantsCoincidentEndsAndEqualEndWeights) {
  VxNurbsCurveData c;
  VxPolylineData p;
  // The ends are 0.5e-5 apart and m_closed is not set here, so the answer comes from the geometry.
  // End weights of 1 and 2 break it although the ends still coincide, and so does a gap of 2e-5.
  p.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0.5e-5f, 0, 0)};
  c.setCVs(p, false);
  EXPECT_TRUE(c.isClosed());
  c.setWeights(QsArray<float>{1, 1, 1, 2}, false);
  EXPECT_FALSE(c.isClosed());
  c.setWeights(QsArray<float>{2, 1, 1, 2}, false);
  EXPECT_TRUE(c.isClosed());
  c.getCVs()->m_points[3] = Vector3f(2e-5f, 0, 0);
  EXPECT_FALSE(c.isClosed());
}

TEST(VxNurbsCurveDataTest, ClearCopySwap) {
  VxNurbsCurveData a;
  a.setCanonical(pointsAlongX(5), QsArray<float>{1, 2, 3, 4, 5}, 3, false, VxFillKnotsMode::e_clampedUniform);
  a.setStartEnd(0, 4);
  VxNurbsCurveData b;
  b.copyData(a);
  EXPECT_EQ(b.getDegree(), 3);
  EXPECT_EQ(knotsOf(b), knotsOf(a));
  EXPECT_EQ(weightsOf(b), weightsOf(a));
  expectInterval(b, 0, 4);
  EXPECT_EQ(*b.getCVs(), *a.getCVs());

  VxNurbsCurveData c;
  // c was in its default state, so the swap leaves b with degree 2 and no points while c takes
  // over the data.
  c.swapData(b);
  EXPECT_EQ(b.getDegree(), 2);
  EXPECT_EQ(b.getCVs()->m_points.size(), 0);
  EXPECT_EQ(c.getCVs()->m_points.size(), 5);
  expectInterval(c, 0, 4);

  c.clearData();
  EXPECT_EQ(c.getDegree(), 2);
  expectInterval(c, 0, 1);
  EXPECT_EQ(c.getKnots()->size() + c.getKnotsMult()->size() + c.getWeights()->size(), 0);
  EXPECT_EQ(c.getCVs()->m_points.size(), 0);
}

TEST(VxNurbsCurveDataTest, TransformMovesOnlyTheControlPoints) {
  VxNurbsCurveData c;
  c.setCanonical(pointsAlongX(4), 3, false, VxFillKnotsMode::e_clampedUniform);
  MatAff4f m;
  m.multLeftByTranslate(Vector3f(0, 0, 10));
  c.transform(m);
  // Point 2 starts as (2, 1, 2) and moves by 10 along z. Knots are parameter values, which a move
  // in space does not affect.
  EXPECT_EQ(c.getCVs()->m_points[2], Vector3f(2, 1, 12));
  EXPECT_EQ(knotsOf(c), (std::vector<float>{0, 1}));
}

TEST(VxNurbsCurveDataTest, TopologyCacheBuildsTheControlPolygonEdges) {
  EXPECT_STREQ(VxNurbsCurveTopologyCacheData::getDataClassType()->getName(), "NurbsCurveTopologyCacheData");
  VxNurbsCurveData c;
  VxPolylineData p = pointsAlongX(4);
  p.m_closed = true;
  c.setCanonical(p, 2, false, VxFillKnotsMode::e_clampedUniform);
  VxNurbsCurveTopologyCacheData cache;
  cache.buildCache(3, c);
  // Only the edges: the point-to-edges part is not built for a curve.
  EXPECT_EQ(cache.m_validMask, 1);
  std::vector<std::pair<int, int>> edges;
  for (const VxEdgeData& e : cache.m_edges.getEdges()) edges.emplace_back(e.getFirst(), e.getSecond());
  EXPECT_EQ(edges, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {3, 0}}));

  // Without the closed flag the edge from 3 back to 0 goes away and three edges remain.
  c.getCVs()->m_closed = false;
  cache.clear();
  cache.buildCache(1, c);
  EXPECT_EQ(cache.m_edges.getEdges().size(), 3);
  EXPECT_FALSE(VxNurbsCurveTopologyCacheData::buildEdges(nullptr, &cache.m_edges));
}

TEST(VxNurbsCurveDataTest, RefineAndLineQueryGoThroughTheCurveAlgorithms) {
  VxNurbsCurveData c;
  VxPolylineData cvs;
  // Evenly spaced collinear control points make this clamped cubic x = 3t, so x = 1.5 lies at
  // parameter 0.5.
  cvs.m_points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  ASSERT_TRUE(c.setCanonical(cvs, 3, false, VxFillKnotsMode::e_clampedUniform));
  // One inserted knot brings one more control point, which keeps the knot count right: 5 points +
  // degree 3 + 1 = 9 = 4 + 1 + 4.
  c.refine(0.5f);
  EXPECT_EQ(knotsOf(c), (std::vector<float>{0, 0.5f, 1}));
  EXPECT_EQ(c.getCVs()->m_points.size(), 5);

  // The line through (1.5, 0, 1) along -z meets the curve at its middle; the origin is not read.
  QsLine line(Vector3f(100, 100, 100), Vector3f(0, 0, -1), true);
  // The point is both input and result: the line is taken through it, and on success it is
  // replaced by the hit on the curve. On failure it keeps its value.
  Vector3f point(1.5f, 0, 1);
  float param = -1;
  ASSERT_TRUE(c.getLineIntersection(point, param, line, 0.001f));
  EXPECT_TRUE(point.equalsEps(Vector3f(1.5f, 0, 0), 1e-5f));
  EXPECT_NEAR(param, 0.5f, 1e-5f);
  Vector3f away(1.5f, 5, 0);
  EXPECT_FALSE(c.getLineIntersection(away, param, line, 0.001f));
  EXPECT_EQ(away, Vector3f(1.5f, 5, 0));
  // A line without a direction finds nothing.
  line.direction = Vector3f();
  Vector3f on(1.5f, 0, 0);
  param = -1;
  EXPECT_FALSE(c.getLineIntersection(on, param, line, 0.001f));
  EXPECT_EQ(param, -1);
}
