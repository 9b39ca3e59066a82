/*
 * Tests the fitting of a B-spline curve to a row of points. VxApproxCurveAlgo is given points,
 * degree and number of control points first; then buildNurbs returns the curve with one parameter
 * per point, or buildCurve returns it sampled as a polyline. The static functions do the same in
 * one call, and CreateApproxCurve is the kit function tested on its own at the end. Besides
 * accuracy, the tests pin down that a refused fit leaves its outputs as they were, which they
 * check by filling these with marker values beforehand.
 */
#include "geometry/Operation/Subdivision/VxApproxCurveAlgo.h"

#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Samples y = x^3 - 0.5x at n even steps of x from 0 to 1. n must be at least 2, as the step is 1
// / (n - 1).
VxPolylineData cubicSamples(int n) {
  VxPolylineData p;
  for (int i = 0; i < n; ++i) {
    const float x = static_cast<float>(i) / static_cast<float>(n - 1);
    p.m_points.push_back(Vector3f(x, x * x * x - 0.5f * x, 0));
  }
  return p;
}

// The largest distance from an input point to the fitted curve sampled as a polyline.
float deviation(const VxPolylineData& points, int numCtrlPoints) {
  VxApproxCurveAlgo algo;
  algo.setPoints(VxPolylineDataPtr(points));
  algo.setDegree(3);
  algo.setNumCtrlPoints(numCtrlPoints);
  VxPolylineData sampled;
  algo.buildCurve(sampled, 8);
  // A refused fit leaves the polyline empty; the huge value then makes the caller's limit fail.
  if (sampled.m_points.size() < 2) return 1e9f;
  float worst = 0;
  for (const Vector3f& q : points.m_points) {
    float nearest = 1e9f;
    for (int k = 0; k + 1 < sampled.m_points.size(); ++k) {
      const Vector3f a = sampled.m_points[k], ab = sampled.m_points[k + 1] - a;
      // Projects q onto the segment and clamps to its ends: with a = (0, 0, 0), ab = (2, 0, 0) and
      // q = (3, 1, 0), t is 6 / 4 = 1.5, cut to 1, so the distance is taken from (2, 0, 0). The
      // lower bound on the divisor avoids dividing by zero when two samples coincide.
      const float t = std::clamp((q - a).dot(ab) / std::max(ab.norm2(), 1e-12f), 0.0f, 1.0f);
      nearest = std::min(nearest, (a + ab * t - q).norm());
    }
    worst = std::max(worst, nearest);
  }
  return worst;
}

TEST(VxApproxCurveAlgoTest, FitsACubicThroughItsEndPoints) {
  const VxPolylineData points = cubicSamples(30);
  VxApproxCurveAlgo algo;
  algo.setPoints(VxPolylineDataPtr(points));
  algo.setDegree(3);
  algo.setNumCtrlPoints(6);
  VxNurbsCurveData curve;
  QsArray<float> params;
  ASSERT_TRUE(algo.buildNurbs(curve, params));
  EXPECT_EQ(curve.getDegree(), 3);
  ASSERT_EQ(curve.getCVs()->m_points.size(), 6);
  // The curve starts and ends exactly at the data, so its outer control points are the first and
  // last input points.
  EXPECT_TRUE(curve.getCVs()->m_points[0].equalsEps(points.m_points[0], 1e-6f));
  EXPECT_TRUE(curve.getCVs()->m_points[5].equalsEps(points.m_points[29], 1e-6f));
  ASSERT_EQ(params.size(), 30);
  EXPECT_EQ(params[0], 0.0f);
  EXPECT_FLOAT_EQ(params[29], 1.0f);

  // Every input point lies near the sampled curve, and nearer with more control points.
  const float coarse = deviation(points, 6), fine = deviation(points, 12);
  EXPECT_LT(coarse, 6e-3f);
  // Twice the control points must cut the worst distance to under a quarter; a fit that ignored
  // the number would give equal values and fail.
  EXPECT_LT(fine, coarse / 4);
}

TEST(VxApproxCurveAlgoTest, EvenlySpacedPointsOnALineAreFittedExactly) {
  VxPolylineData line;
  // Each point satisfies y = 0.5x and z = -0.2x, for example (2, 1, -0.4) for i = 4. The checks
  // below use these relations, so they do not depend on where along the line the samples fall.
  for (int i = 0; i < 12; ++i) line.m_points.push_back(Vector3f(0.5f * i, 0.25f * i, -0.1f * i));
  VxPolylineData sampled;
  VxApproxCurveAlgo::buildApproxNurbsCurve(sampled, VxPolylineDataPtr(line), 3, 5, 3);
  ASSERT_GT(sampled.m_points.size(), 12);
  for (const Vector3f& p : sampled.m_points) {
    EXPECT_NEAR(p.y(), 0.5f * p.x(), 1e-5f);
    EXPECT_NEAR(p.z(), -0.2f * p.x(), 1e-5f);
  }
}

TEST(VxApproxCurveAlgoTest, OpenTwoPointsGiveAStraightSegmentButClosedOnesAreFitted) {
  VxPolylineData two;
  two.m_points = {{0, 0, 0}, {2, 0, 0}};
  VxNurbsCurveData curve;
  // The single 7 is a marker: the segment case succeeds without writing any parameters.
  QsArray<float> params = {7};
  ASSERT_TRUE(VxApproxCurveAlgo::buildApproxNurbsCVs(curve, params, VxPolylineDataPtr(two), 3, 5));
  // Degree 3 with five control points was asked for, but two open points give a plain line of
  // degree 1.
  EXPECT_EQ(curve.getDegree(), 1);
  EXPECT_EQ(curve.getCVs()->m_points.size(), 2);
  EXPECT_EQ(params.size(), 1);  // untouched

  VxPolylineData square;
  square.m_points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  square.m_closed = true;
  VxNurbsCurveData loop;
  ASSERT_TRUE(VxApproxCurveAlgo::buildApproxNurbsCVs(loop, params, VxPolylineDataPtr(square), 2, 4));
  EXPECT_TRUE(loop.getCVs()->m_closed);
  EXPECT_EQ(params.size(), 5);  // the first point again at 1
  EXPECT_TRUE(loop.isClosed());

  // The same two points, now closed, no longer take the straight-line way, and the requested
  // degree 2 is kept.
  two.m_closed = true;
  VxNurbsCurveData closedPair;
  ASSERT_TRUE(VxApproxCurveAlgo::buildApproxNurbsCVs(closedPair, params, VxPolylineDataPtr(two), 2, 3));
  EXPECT_EQ(closedPair.getDegree(), 2);
}

TEST(VxApproxCurveAlgoTest, RefusedFitsLeaveCurveAndParameters) {
  const VxPolylineData points = cubicSamples(10);
  struct Case {
    int degree, count;
  };
  // Besides the degrees 1 and 29, this covers a number never set (0), three control points for
  // degree 3, which needs at least four, eleven for only ten points, and ten for degree 26.
  for (const Case& c : {Case{1, 5}, Case{29, 5}, Case{3, 0}, Case{3, 3}, Case{3, 11}, Case{26, 10}}) {
    VxNurbsCurveData curve;
    VxPolylineData marker;
    marker.m_points = {{9, 9, 9}};
    curve.setCVs(marker, false);
    QsArray<float> params = {5};
    VxApproxCurveAlgo algo;
    algo.setPoints(VxPolylineDataPtr(points));
    algo.setDegree(c.degree);
    // Zero means the setter is not called, which tests the state before any number is given.
    if (c.count) algo.setNumCtrlPoints(c.count);
    EXPECT_FALSE(algo.buildNurbs(curve, params)) << c.degree << " " << c.count;
    EXPECT_EQ(curve.getCVs()->m_points.size(), 1);
    EXPECT_EQ(params.size(), 1);
    VxPolylineData out;
    out.m_points = {{1, 2, 3}};
    algo.buildCurve(out, 4);
    EXPECT_EQ(out.m_points.size(), 1);
  }
}

TEST(VxApproxCurveAlgoTest, KitFitRefusesDimensionsAndDegreesOutsideItsRange) {
  IwTA<IwVector3d> points;
  for (int i = 0; i < 8; ++i) points.Add(IwVector3d(i, i * i, 0));
  IwContext& context = VxSolidaneGlobals::getIwContext();
  struct Case {
    uint32_t dimension, degree;
    IwStatus status;
  };
  for (const Case& c : {Case{3, 3, IW_SUCCESS}, Case{2, 2, IW_SUCCESS}, Case{4, 3, IW_FAILURE}, Case{3, 1, IW_FAILURE},
                        Case{3, 29, IW_FAILURE}}) {
    // Starts as a non-null address that is no curve, so the null expected after a refusal must
    // have been written by the call.
    IwBSplineCurve* made = reinterpret_cast<IwBSplineCurve*>(&points);
    EXPECT_EQ(CreateApproxCurve(context, c.dimension, c.degree, 5, points, made), c.status) << c.dimension << c.degree;
    // Frees the curve of a successful fit at the end of each round; after a refusal it holds null
    // and does nothing.
    const std::unique_ptr<IwBSplineCurve> owned(made);
    EXPECT_EQ(made != nullptr, c.status == IW_SUCCESS);
    if (made) {
      EXPECT_EQ(made->GetNumberControlPoints(), 5u);
    }
  }
  IwBSplineCurve* none = nullptr;
  // An empty point array is refused even though dimension and degree are in range.
  EXPECT_EQ(CreateApproxCurve(context, 3, 3, 5, IwTA<IwVector3d>(), none), IW_FAILURE);
}

}  // namespace
