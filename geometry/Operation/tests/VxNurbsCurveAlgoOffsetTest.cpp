/*
 * Checks curves derived from others: blends between two curves, the curve midway between two, and
 * offsets at a distance. Results arrive as new curves through raw pointers, and the test takes
 * ownership at once. They are judged by their geometry, and points are sampled over the natural
 * interval because the parameter range of a result is not assumed. Refusals return false and leave
 * the output as it was.
 */
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"
#include "platform/kit/IwSurface.h"

#include "NurbsCurveRecords.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

VxKitCurvePtr kitOf(const VxNurbsCurveData& record) {
  VxKitCurvePtr c = vxKitCurveOf(record);
  EXPECT_TRUE(c);
  return c;
}

IwVector3d kitAt(const IwBSplineCurve& c, double t) {
  IwVector3d P;
  c.EvaluatePoint(t, P);
  return P;
}

}  // namespace

TEST(VxNurbsCurveOffsetTest, IntermediateCurvesBlendTowardsTheSecond) {
  // A rational quadratic arc and a straight polynomial curve.
  const VxKitCurvePtr first = kitOf(curveRecord({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 2, {0, 1}, {3, 3}, {1, 2, 1}));
  const VxKitCurvePtr second = kitOf(curveRecord({{0, 3, 0}, {1, 3, 0}, {2, 3, 0}}, 2, {0, 1}, {3, 3}));
  IwBSplineCurve* stale = nullptr;
  // The null entry already in the list has to be gone afterwards: the size must be 3, not 4.
  QsArray<IwBSplineCurve*> curves{stale};
  // Blend i gives the first curve the share a = 1 / (i + 2), so the middle point's y goes 2, 7/3,
  // 2.5 towards the second curve's 3. Weights blend separately from points; the polynomial curve
  // counts as weight 1, so the middle weight goes 1.5, 4/3, 1.25.
  ASSERT_TRUE(VxNurbsCurveAlgo::intermediateCurves(curves, first.get(), second.get(), 3));
  ASSERT_EQ(curves.size(), 3);
  const double blends[] = {1.0 / 2, 1.0 / 3, 1.0 / 4};
  for (int i = 0; i < 3; ++i) {
    // The list holds bare pointers, so each curve is taken over here to be freed.
    const std::unique_ptr<IwBSplineCurve> blend(curves[i]);
    const double a = blends[i];
    IwVector3d P;
    blend->GetControlPoint(1, 0, P);
    EXPECT_NEAR(P.y(), a * 1 + (1 - a) * 3, 1e-12) << i;
    int32_t dimension = 0, form = 0, knotType = 0;
    uint32_t degree = 0;
    IwTA<IwVector3d> points;
    IwTA<uint32_t> mults;
    IwTA<double> knots, weights;
    ASSERT_EQ(blend->GetCanonical(dimension, degree, points, form, mults, knots, knotType, weights), IW_SUCCESS);
    ASSERT_EQ(weights.GetSize(), 3u);
    EXPECT_NEAR(weights[1], (1 - a) * 1 + a * 2, 1e-12) << i;
    EXPECT_EQ(degree, 2u);
  }
  QsArray<IwBSplineCurve*> untouched{stale};
  // Counts below 1 and a missing curve are refused, and the old list keeps its one entry.
  EXPECT_FALSE(VxNurbsCurveAlgo::intermediateCurves(untouched, first.get(), second.get(), 0));
  EXPECT_FALSE(VxNurbsCurveAlgo::intermediateCurves(untouched, first.get(), second.get(), -2));
  EXPECT_FALSE(VxNurbsCurveAlgo::intermediateCurves(untouched, first.get(), nullptr, 2));
  EXPECT_EQ(untouched.size(), 1);
}

TEST(VxNurbsCurveOffsetTest, MiddleCurveOfParallelSegmentsIsTheSegmentBetween) {
  const VxKitCurvePtr first = kitOf(segmentRecord({0, 0, 0}, {4, 0, 0}));
  const VxKitCurvePtr second = kitOf(segmentRecord({0, 2, 2}, {4, 2, 2}));
  IwBSplineCurve* result = nullptr;
  // Without surfaces the links between the curves are straight, so the middle curve runs through
  // their midpoints: (4f, 1, 1) at fraction f.
  ASSERT_TRUE(VxNurbsCurveAlgo::middleCurve(result, first.get(), second.get(), nullptr, nullptr, 1.0f, 1.0f));
  const std::unique_ptr<IwBSplineCurve> owned(result);
  const IwExtent1d natural = result->GetNaturalInterval();
  for (double f : {0.0, 0.3, 1.0}) {
    const IwVector3d P = kitAt(*result, natural.GetMin() + f * natural.GetSize());
    EXPECT_NEAR(P.x(), 4 * f, 1e-9);
    EXPECT_NEAR(P.y(), 1, 1e-9);
    EXPECT_NEAR(P.z(), 1, 1e-9);
  }
  IwBSplineCurve* none = nullptr;
  EXPECT_FALSE(VxNurbsCurveAlgo::middleCurve(none, first.get(), nullptr, nullptr, nullptr, 1.0f, 1.0f));
  EXPECT_EQ(none, nullptr);
}

TEST(VxNurbsCurveOffsetTest, MiddleCurveBendsItsLinksAlongTheSurface) {
  // The first surface rises in z along v: every link leaves the first segment upwards at speed 2
  // and is the parabola to the second segment, whose point at 0.5 is (3 A + B) / 4 + (0, 0, 2) / 4.
  const VxKitCurvePtr first = kitOf(segmentRecord({0, 0, 0}, {4, 0, 0}));
  const VxKitCurvePtr second = kitOf(segmentRecord({0, 2, 0}, {4, 2, 0}));
  IwTA<IwVector3d> corners;
  // The points run fastest along v, which goes up in z, while u follows x; the edge at v = 0 is
  // the first segment.
  for (const IwVector3d& P : {IwVector3d(0, 0, 0), IwVector3d(0, 0, 1), IwVector3d(4, 0, 0), IwVector3d(4, 0, 1)})
    corners.Add(P);
  IwTA<double> knots;
  IwTA<uint32_t> mults;
  knots.Add(0), knots.Add(1), mults.Add(2), mults.Add(2);
  IwBSplineSurface* wall = nullptr;
  ASSERT_EQ(IwBSplineSurface::CreateCanonical(VxSolidaneGlobals::getIwContext(), 1, 1, corners, 9, mults, mults, knots,
                                              knots, 1, nullptr, wall),
            1000);
  const std::unique_ptr<IwBSplineSurface> ownedWall(wall);
  IwBSplineCurve* result = nullptr;
  // For a link from A = (x, 0, 0) to B = (x, 2, 0), the middle has y = 2 / 4 and z = 2 / 4. There
  // is no second surface, and the second length of 1 does not enter these values.
  ASSERT_TRUE(VxNurbsCurveAlgo::middleCurve(result, first.get(), second.get(), wall, nullptr, 2.0f, 1.0f));
  const std::unique_ptr<IwBSplineCurve> owned(result);
  const IwExtent1d natural = result->GetNaturalInterval();
  for (double f : {0.0, 0.5, 1.0}) {
    const IwVector3d P = kitAt(*result, natural.GetMin() + f * natural.GetSize());
    EXPECT_NEAR(P.x(), 4 * f, 1e-9);
    EXPECT_NEAR(P.y(), 0.5, 1e-9);
    EXPECT_NEAR(P.z(), 0.5, 1e-9);
  }
  // A tangent length that is not a number makes no link.
  const QuietKit quiet;
  IwBSplineCurve* none = nullptr;
  EXPECT_FALSE(VxNurbsCurveAlgo::middleCurve(none, first.get(), second.get(), wall, nullptr, NAN, 1.0f));
  EXPECT_EQ(none, nullptr);
}

namespace {

// The largest and smallest max-norm distance from (0.5, 0.5) of points sampled along the curve.
std::pair<double, double> squareRadii(const IwBSplineCurve& c) {
  // Points at a fixed max-norm distance r from the centre form a square of side 2r, so lo and hi
  // agree just when the samples lie on such a square.
  const IwExtent1d natural = c.GetNaturalInterval();
  double lo = INFINITY, hi = 0.0;
  for (int k = 0; k <= 400; ++k) {
    const IwVector3d P = kitAt(c, natural.GetMin() + natural.GetSize() * k / 400.0);
    const double r = std::max(std::fabs(P.x() - 0.5), std::fabs(P.y() - 0.5));
    lo = std::min(lo, r), hi = std::max(hi, r);
    EXPECT_NEAR(P.z(), 0.0, 1e-9);
  }
  return {lo, hi};
}

}  // namespace

TEST(VxNurbsCurveOffsetTest, OffsetOfASquareGoesInsideOrOutside) {
  const VxKitCurvePtr square = kitOf(curveRecord({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, 1,
                                                 {0, 1, 2, 3, 4}, {2, 1, 1, 1, 2}));
  struct Case {
    float distance;
    double radius;
  };
  // The square runs counterclockwise and a positive distance goes inwards: 0.5 - 0.1 = 0.4,
  // against 0.5 + 0.1 = 0.6 for the negative one. Outer corners have to stay sharp; rounding them
  // with radius 0.1 would pull lo down to about 0.571.
  for (const Case& k : {Case{0.1f, 0.4}, Case{-0.1f, 0.6}}) {
    IwBSplineCurve* result = nullptr;
    ASSERT_TRUE(VxNurbsCurveAlgo::offset(result, square.get(), k.distance, 0.0001f)) << k.distance;
    const std::unique_ptr<IwBSplineCurve> owned(result);
    const auto [lo, hi] = squareRadii(*result);
    EXPECT_NEAR(lo, k.radius, 1e-4) << k.distance;
    EXPECT_NEAR(hi, k.radius, 1e-4) << k.distance;
    EXPECT_TRUE(result->IsClosed(result->GetNaturalInterval(), 1e-6)) << k.distance;
  }
}

TEST(VxNurbsCurveOffsetTest, OffsetOfASmoothArcKeepsItsDistance) {
  const VxKitCurvePtr arc = kitOf(curveRecord({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}, 3, {0, 1}, {4, 4}));
  IwBSplineCurve* result = nullptr;
  ASSERT_TRUE(VxNurbsCurveAlgo::offset(result, arc.get(), 0.25f, 0.0001f));
  const std::unique_ptr<IwBSplineCurve> owned(result);
  const IwExtent1d natural = result->GetNaturalInterval();
  // The nearest distance from each of 21 samples back to the arc has to be 0.25. It is unsigned,
  // so the side is not tested here. The allowance of 2e-4 is twice the tolerance given to the
  // offset.
  for (int k = 0; k <= 20; ++k) {
    const IwVector3d P = kitAt(*result, natural.GetMin() + natural.GetSize() * k / 20.0);
    IwSolutionArray nearest;
    ASSERT_EQ(arc->GlobalPointSolve(arc->GetNaturalInterval(), 3, P, 0.001, nullptr, nullptr, 1, nearest), 1000);
    ASSERT_GT(nearest.GetSize(), 0u);
    EXPECT_NEAR(nearest[0].distance, 0.25, 2e-4) << k;
  }
}

TEST(VxNurbsCurveOffsetTest, OffsetRefusesCurvesWithoutLength) {
  // All control points coincide, so the curve has no direction to offset from.
  const VxKitCurvePtr still = kitOf(curveRecord({{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, 2, {0, 1}, {3, 3}));
  IwBSplineCurve* result = nullptr;
  EXPECT_FALSE(VxNurbsCurveAlgo::offset(result, still.get(), 0.1f, 0.001f));
  EXPECT_FALSE(VxNurbsCurveAlgo::offset(result, nullptr, 0.1f, 0.001f));
  const VxKitCurvePtr line = kitOf(segmentRecord({0, 0, 0}, {1, 0, 0}));
  // A tolerance that is not a number is refused too, and result stays null through all three
  // calls.
  EXPECT_FALSE(VxNurbsCurveAlgo::offset(result, line.get(), 0.1f, NAN));
  EXPECT_EQ(result, nullptr);
}
