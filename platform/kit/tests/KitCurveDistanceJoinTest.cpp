// The kit's points of a curve at a given distance from a point, and curves joined end to end.
#include "platform/kit/IwAxis2Placement.h"
#include "platform/kit/IwContext.h"
#include "platform/kit/IwCurve.h"

#include "KitTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using CurvePtr = std::unique_ptr<IwBSplineCurve>;

// The gap has a sign, negative inside the circle and positive outside, so a crossing shows as a
// change of sign.
double gapAt(const IwBSplineCurve& c, double t, const IwVector3d& centre, double radius) {
  IwVector3d P;
  c.EvaluatePoint(t, P);
  return P.DistanceBetween(centre) - radius;
}

IwVector3d pointAt(const IwCurve& c, double t) {
  IwVector3d P;
  c.EvaluatePoint(t, P);
  return P;
}

}  // namespace

TEST(KitCurveDistanceTest, PointsOfALineAtADistance) {
  IwContext context;
  // The x axis from -5 to 5, parameter x + 5.
  const CurvePtr line(lineSegment(context, IwVector3d(-5, 0, 0), IwVector3d(5, 0, 0), 0.0, 10.0));
  ASSERT_TRUE(line);
  struct Case {
    double height;                // of the centre above the line, at x = 0
    std::vector<double> params;   // expected, in order
    std::vector<double> gaps;
  };
  const Case cases[] = {
      {0.6, {4.2, 5.8}, {0, 0}},  // the circle crosses the line at x = -0.8 and 0.8
      {1.0, {5.0}, {0}},          // it touches the line
      {1.25, {5.0}, {0.25}},      // it misses: the nearest approach and the gap it leaves
  };
  for (const Case& c : cases) {
    const double radius = 1.0;
    // On success the results are expected in order of parameter, with the start parameter, the
    // point and the remaining gap to the circle, not the distance to the centre.
    IwSolutionArray found;
    ASSERT_EQ(line->GlobalPointSolve(line->GetNaturalInterval(), 5, IwVector3d(0, c.height, 0), 0.001, &radius,
                                     nullptr, 1, found),
              IW_SUCCESS);
    ASSERT_EQ(found.GetSize(), c.params.size()) << c.height;
    // Where the circle touches, the gap grows only as x * x / 2. A rounding error of 1e-15 in it
    // therefore shifts the parameter by about 4.5e-8, which is why that case is allowed 1e-7.
    for (uint32_t i = 0; i < found.GetSize(); ++i) {
      // A touching circle is found by its nearest approach, to the square root of the precision.
      EXPECT_NEAR(found[i].start[0], c.params[i], c.height == 1.0 ? 1e-7 : 1e-9) << c.height;
      EXPECT_NEAR(found[i].distance, c.gaps[i], 1e-9) << c.height;
      EXPECT_LT(found[i].point.DistanceBetween(pointAt(*line, found[i].start[0])), 1e-12);
    }
  }
}

TEST(KitCurveDistanceTest, EveryCrossingOfAWavyCurveIsFound) {
  IwContext context;
  const CurvePtr wavy(makeCurve(context, wavyCubic(true)));
  ASSERT_TRUE(wavy);
  const IwExtent1d range = wavy->GetNaturalInterval();
  // Near the curve, so that every circle crosses it.
  const IwVector3d centre = pointAt(*wavy, 0.4 * range.GetMin() + 0.6 * range.GetMax()) + IwVector3d(0, 0.1, 0);
  for (const double radius : {0.7, 1.5, 2.5}) {
    IwSolutionArray found;
    ASSERT_EQ(wavy->GlobalPointSolve(range, 5, centre, 1e-6, &radius, nullptr, 1, found), IW_SUCCESS);
    // Brute force: the sign changes of the gap over a fine grid.
    const int steps = 20000;
    // Counts from the curve alone, without the solver. Two crossings within one of the 20000 steps
    // would cancel out, and a mere touch changes no sign, so the grid has to be fine against the
    // curve's bends.
    int crossings = 0;
    double previous = gapAt(*wavy, range.GetMin(), centre, radius);
    for (int k = 1; k <= steps; ++k) {
      const double gap = gapAt(*wavy, range.GetMin() + (range.GetMax() - range.GetMin()) * k / steps, centre, radius);
      crossings += (gap < 0) != (previous < 0) ? 1 : 0;
      previous = gap;
    }
    int onCircle = 0;
    double last = -1e30;
    for (uint32_t i = 0; i < found.GetSize(); ++i) {
      const double t = found[i].start[0];
      // Strictly growing parameters show both that the results are sorted and that no crossing is
      // reported twice.
      EXPECT_GT(t, last) << radius;
      last = t;
      EXPECT_NEAR(found[i].distance, std::fabs(gapAt(*wavy, t, centre, radius)), 1e-12);
      // The solver also returns nearest approaches that do not reach the circle. Only results with
      // no gap left count as crossings.
      if (found[i].distance <= 1e-9) {
        ++onCircle;
      } else {
        // A near approach: the gap grows on both sides.
        const double h = 1e-4 * (range.GetMax() - range.GetMin());
        // At an end of the interval one neighbour would fall outside, so only the other side is
        // checked there.
        if (t - h >= range.GetMin()) {
          EXPECT_GE(std::fabs(gapAt(*wavy, t - h, centre, radius)), found[i].distance);
        }
        if (t + h <= range.GetMax()) {
          EXPECT_GE(std::fabs(gapAt(*wavy, t + h, centre, radius)), found[i].distance);
        }
      }
    }
    // Equality works both ways: no crossing is missed, and nothing else is passed off as one. The
    // next check makes sure that the circle was crossed at all, or 0 == 0 would pass.
    EXPECT_EQ(onCircle, crossings) << radius;
    EXPECT_GT(crossings, 0) << radius;
  }
}

TEST(KitCurveDistanceTest, RadiusMustBeGivenPositiveAndFinite) {
  IwContext context;
  const CurvePtr line(lineSegment(context, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0)));
  ASSERT_TRUE(line);
  IwSolutionArray found;
  EXPECT_EQ(line->GlobalPointSolve(line->GetNaturalInterval(), 5, IwVector3d(), 0.001, nullptr, nullptr, 1, found),
            IW_FAILURE);
  // NAN and INFINITY are floats, and a braced list in a range for needs one type, hence the casts
  // to double.
  for (const double radius : {0.0, -1.0, double(NAN), double(INFINITY)})
    EXPECT_EQ(line->GlobalPointSolve(line->GetNaturalInterval(), 5, IwVector3d(), 0.001, &radius, nullptr, 1, found),
              IW_FAILURE)
        << radius;
  const double radius = 1.0;
  EXPECT_EQ(line->GlobalPointSolve(line->GetNaturalInterval(), 5, IwVector3d(NAN, 0, 0), 0.001, &radius, nullptr, 1,
                                   found),
            IW_FAILURE);
  // All the refused calls share this array, so one look at the end shows that none of them added
  // to it.
  EXPECT_EQ(found.GetSize(), 0u);
}

TEST(KitCurveJoiningTest, PiecesRunOnWithTheirParameterLengths) {
  IwContext context;
  const CurvePtr first(lineSegment(context, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), 0.0, 1.0));
  const CurvePtr second(lineSegment(context, IwVector3d(1, 0, 0), IwVector3d(1, 2, 0), 5.0, 7.0));
  const CurvePtr apart(lineSegment(context, IwVector3d(1, 0.5, 0), IwVector3d(1, 2, 0), 0.0, 2.0));
  ASSERT_TRUE(first && second && apart);
  struct Case {
    const IwBSplineCurve* next;
    double tol;
    IwVector3d joint;
  };
  // Meeting ends; ends 0.5 apart beyond tol meet at their middle; within tol the first one's end.
  const Case cases[] = {{second.get(), 1e-9, IwVector3d(1, 0, 0)},
                        {apart.get(), 0.1, IwVector3d(1, 0.25, 0)},
                        {apart.get(), 1.0, IwVector3d(1, 0, 0)}};
  for (const Case& c : cases) {
    IwTA<IwBSplineCurve*> pieces;
    pieces.Add(first.get());
    // The list type takes non-const pointers, while the case table keeps const ones.
    pieces.Add(const_cast<IwBSplineCurve*>(c.next));
    IwBSplineCurve* out = nullptr;
    ASSERT_EQ(IwBSplineCurve::CreateByJoining(context, pieces, c.tol, out), IW_SUCCESS);
    const CurvePtr joined(out);
    // The joined curve keeps the first piece's parameters, 0 to 1, and the next piece follows with
    // its own length: 5 to 7 becomes 1 to 3. The joint is therefore at 1 in all three cases.
    EXPECT_EQ(joined->GetNaturalInterval().GetMin(), 0.0);
    EXPECT_NEAR(joined->GetNaturalInterval().GetMax(), 3.0, 1e-12);
    EXPECT_LT(pointAt(*joined, 0.0).DistanceBetween(IwVector3d(0, 0, 0)), 1e-12);
    EXPECT_LT(pointAt(*joined, 1.0).DistanceBetween(c.joint), 1e-12) << c.tol;
    EXPECT_LT(pointAt(*joined, 3.0).DistanceBetween(IwVector3d(1, 2, 0)), 1e-12);
  }
}

TEST(KitCurveJoiningTest, ClosedCurveJoinedWithItselfRepeatsItsLap) {
  IwContext context;
  IwAxis2Placement plane;
  ASSERT_EQ(plane.SetCanonical(IwVector3d(1, 2, 3), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0)), IW_SUCCESS);
  IwBSplineCurve* made = nullptr;
  ASSERT_EQ(IwBSplineCurve::CreateCircleSegment(context, 3, plane, 2.0, 0.0, 360.0, made), IW_SUCCESS);
  const CurvePtr circle(made);
  const IwExtent1d lap = circle->GetNaturalInterval();
  const double L = lap.GetMax() - lap.GetMin();
  IwTA<IwBSplineCurve*> laps;
  // The same curve goes in three times, so joining must neither take over nor change its pieces;
  // circle stays the owner and is still used for comparison below.
  for (int k = 0; k < 3; ++k) laps.Add(circle.get());
  IwBSplineCurve* out = nullptr;
  ASSERT_EQ(IwBSplineCurve::CreateByJoining(context, laps, 1e-9, out), IW_SUCCESS);
  const CurvePtr joined(out);
  EXPECT_NEAR(joined->GetNaturalInterval().GetMax() - joined->GetNaturalInterval().GetMin(), 3 * L, 1e-12);
  // With k = 1 and f = 0.5 the joined curve at 1.5 laps must match the circle at half a lap. The
  // values 0 and 1 test the seams between laps.
  for (double f : {0.0, 0.13, 0.5, 0.77, 1.0})
    for (int k = 1; k < 3; ++k)
      EXPECT_LT(pointAt(*joined, lap.GetMin() + (k + f) * L).DistanceBetween(pointAt(*circle, lap.GetMin() + f * L)),
                1e-9)
          << f << " " << k;
}

TEST(KitCurveJoiningTest, RefusedListsMakeNothing) {
  IwContext context;
  const CurvePtr line(lineSegment(context, IwVector3d(0, 0, 0), IwVector3d(1, 0, 0)));
  IwBSplineCurve empty;
  IwTA<IwBSplineCurve*> none, withNull, withEmpty, fine;
  withNull.Add(line.get()), withNull.Add(nullptr);
  withEmpty.Add(line.get()), withEmpty.Add(&empty);
  // This list is valid in itself, so the two calls that use it can fail only because of their
  // tolerance, NaN or negative.
  fine.Add(line.get());
  IwBSplineCurve* out = nullptr;
  EXPECT_EQ(IwBSplineCurve::CreateByJoining(context, none, 0.1, out), IW_FAILURE);
  EXPECT_EQ(IwBSplineCurve::CreateByJoining(context, withNull, 0.1, out), IW_FAILURE);
  EXPECT_EQ(IwBSplineCurve::CreateByJoining(context, withEmpty, 0.1, out), IW_FAILURE);
  EXPECT_EQ(IwBSplineCurve::CreateByJoining(context, fine, NAN, out), IW_FAILURE);
  EXPECT_EQ(IwBSplineCurve::CreateByJoining(context, fine, -1.0, out), IW_FAILURE);
  EXPECT_EQ(out, nullptr);
}
