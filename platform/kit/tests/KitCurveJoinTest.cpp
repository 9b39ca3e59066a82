// The kit's calls for joining, matching and bending curves and its curve solvers, against
// OpenCASCADE's answers where it has them.
#include "platform/kit/IwContext.h"
#include "platform/kit/IwCrvOnSurf.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/NLib.h"
#include "platform/kit/NLibShape.h"

#include "KitTestShapes.h"
#include "OccComparison.h"

#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using CurvePtr = std::unique_ptr<IwBSplineCurve>;

// Makes a 3D line from a to b and hands its ownership to the caller. The status is checked with
// EXPECT, not ASSERT, because a fatal gtest assertion can only be used in a function that returns
// void.
CurvePtr lineCurve(IwContext& context, const IwVector3d& a, const IwVector3d& b) {
  IwBSplineCurve* out = nullptr;
  EXPECT_EQ(IwBSplineCurve::CreateLineSegment(context, 3, a, b, out), IW_SUCCESS);
  return CurvePtr(out);
}

// Takes the base class, so the same helper evaluates B-spline curves and composites alike.
IwVector3d pointOn(const IwCurve& c, double t) {
  IwVector3d P;
  c.EvaluatePoint(t, P);
  return P;
}

}  // namespace

TEST(KitCurveJoinTest, DerivativesOfARationalCurveMatchOpenCascade) {
  IwContext context;
  const CanonicalCurve data = wavyCubic(true);
  const CurvePtr c(makeCurve(context, data));
  const Handle(Geom_BSplineCurve) g = occCurve(data);
  // The domain of this curve is [0, 1.2], so the samples include both ends, where a derivative can
  // only be taken from one side.
  for (double u : {0.0, 0.1, 0.3, 0.7, 1.2}) {
    cpoint CK[3];
    point D[3];
    // Works in two steps: N_curder gives the derivatives of the homogeneous curve, weight
    // included, and G_vecmap turns them into derivatives in space. Both arrays need order + 1 = 3
    // entries, as entry 0 is the point itself.
    ASSERT_EQ(N_curder(c->GetGwNurbPointer(), u, 2, CK), 0);
    ASSERT_EQ(G_vecmap(CK, 2, D), 0);
    gp_Pnt P;
    gp_Vec V1, V2;
    g->D2(u, P, V1, V2);
    // The tolerance grows tenfold with each order, since each derivative is built from the lower
    // ones and carries their rounding along.
    EXPECT_LT(relative(IwVector3d(D[0].x, D[0].y, D[0].z), P.XYZ()), 1e-12) << u;
    EXPECT_LT(relative(IwVector3d(D[1].x, D[1].y, D[1].z), V1.XYZ()), 1e-11) << u;
    EXPECT_LT(relative(IwVector3d(D[2].x, D[2].y, D[2].z), V2.XYZ()), 1e-10) << u;
  }
  cpoint CK[2];
  // 1.5 lies past the end at 1.2. NaN needs its own case because its comparisons are all false, so
  // a test for "below the start or above the end" would let it through.
  EXPECT_EQ(N_curder(c->GetGwNurbPointer(), 1.5, 1, CK), 1);
  EXPECT_EQ(N_curder(c->GetGwNurbPointer(), NAN, 1, CK), 1);
  EXPECT_EQ(N_curder(nullptr, 0.5, 1, CK), 1);
}

TEST(KitCurveJoinTest, VectorAnglesAndSpeedMatching) {
  const point x = {1, 0, 0}, diagonal = {1, 1, 0}, zero = {0, 0, 0}, back = {-2, 0, 0};
  // The vectors are not of unit length, so the angle has to be independent of length: {1, 1, 0}
  // gives pi / 4 and {-2, 0, 0} gives pi.
  EXPECT_NEAR(G_vecang(&x, &diagonal), M_PI / 4, 1e-15);
  EXPECT_NEAR(G_vecang(&x, &back), M_PI, 1e-15);
  // A zero vector has no direction; the call answers exactly 0 for it instead of the NaN that
  // dividing by its length would give.
  EXPECT_EQ(G_vecang(&x, &zero), 0.0);
  IwContext context;
  const CurvePtr line = lineCurve(context, {0, 0, 0}, {3, 0, 0});
  // The record is the curve's own data and not a copy: the change made through it below is seen
  // when the line is evaluated afterwards.
  curve* record = line->GetGwNurbPointer();
  EXPECT_EQ(N_gprcrr(record, 0.0), 1);
  EXPECT_EQ(N_gprcrr(record, NAN), 1);
  // A factor of 2 stretches the knots from [0, 3] to [0, 6] and leaves the shape alone, which
  // halves the speed. Parameter 3 is then the middle of the line, at x = 1.5. The two refused
  // calls before it must leave the knots as they were, or the end would not be 6.
  ASSERT_EQ(N_gprcrr(record, 2.0), 0);
  EXPECT_EQ(record->knt->U[record->knt->m], 6.0);
  EXPECT_LT(pointOn(*line, 3.0).DistanceBetween({1.5, 0, 0}), 1e-15);
}

TEST(KitCurveJoinTest, ConstrainedShapingMeetsTargetsWithTheLeastChange) {
  IwContext context;
  const CurvePtr c(makeCurve(context, wavyCubic(true)));
  // An untouched twin to measure against, because N_shaccb changes the record in place.
  const CurvePtr before(makeCurve(context, wavyCubic(true)));
  curve* record = c->GetGwNurbPointer();
  Stack stack;
  const double params[] = {0.5};
  // The value is a displacement, not a position to reach: the point at parameter 0.5 is to move by
  // (0, 0, 1) from where it is.
  double change[] = {0.0, 0.0, 1.0};
  double* values[] = {change};
  int order[] = {0};
  int* orders[] = {order};
  // Counts are passed as highest indices. The 0 here means one constraint at the first parameter,
  // and the 0 after params in the calls means one parameter.
  const int counts[] = {0};
  // One flag for each control point, n + 1 of them because n is the highest index. 1 lets a point
  // move and 0 holds it.
  std::vector<int> movable(size_t(record->pol->n) + 1, 1);
  // Carries what mode 1 worked out over to the mode 2 call, so both calls must be given the same
  // object.
  shaccb_result result{};
  // Starts at a value the call does not report here, so that the 1 checked below must have been
  // written by it.
  int status = -1;
  ASSERT_EQ(N_shaccb(record, params, 0, movable.data(), values, orders, counts, 1, &result, &status, &stack.s), 0);
  EXPECT_EQ(status, 1);
  EXPECT_LT(pointOn(*c, 0.5).DistanceBetween(pointOn(*before, 0.5) + IwVector3d(0, 0, 1)), 1e-9);
  // The least change moves points only along the change, the nearest most.
  IwTA<IwVector3d> a, b;
  c->GetControlPolygon(a);
  before->GetControlPolygon(b);
  // Starting from 0 means a polygon that did not move, or moved only downwards, fails the check
  // after the loop.
  double largest = 0.0;
  for (uint32_t i = 0; i < a.GetSize(); ++i) {
    const IwVector3d d = a[i] - b[i];
    EXPECT_NEAR(d.x(), 0.0, 1e-12);
    EXPECT_NEAR(d.y(), 0.0, 1e-12);
    largest = std::max(largest, d.z());
  }
  EXPECT_GT(largest, 0.5);
  // Mode 2 keeps meeting the targets of mode 1 (no second change).
  ASSERT_EQ(N_shaccb(record, params, 0, movable.data(), values, orders, counts, 2, &result, &status, &stack.s), 0);
  EXPECT_LT(pointOn(*c, 0.5).DistanceBetween(pointOn(*before, 0.5) + IwVector3d(0, 0, 1)), 1e-9);
  // Refused: a parameter outside, an order other than 0 or 1, mode 2 without mode 1, a fixed curve.
  const double outside[] = {2.0};
  // A separate, empty result keeps the refused calls from drawing on the state of the successful
  // ones. It is also what makes the mode 2 call below one without a mode 1 before it.
  shaccb_result fresh{};
  EXPECT_EQ(N_shaccb(record, outside, 0, movable.data(), values, orders, counts, 1, &fresh, &status, &stack.s), 1);
  int second[] = {2};
  int* badOrders[] = {second};
  EXPECT_EQ(N_shaccb(record, params, 0, movable.data(), values, badOrders, counts, 1, &fresh, &status, &stack.s), 1);
  EXPECT_EQ(N_shaccb(record, params, 0, movable.data(), values, orders, counts, 2, &fresh, &status, &stack.s), 1);
  // With each flag at 0 no control point may move, so the displacement cannot be reached.
  std::vector<int> fixed(movable.size(), 0);
  EXPECT_EQ(N_shaccb(record, params, 0, fixed.data(), values, orders, counts, 1, &fresh, &status, &stack.s), 1);
}

TEST(KitCurveJoinTest, NearestPointsMatchOpenCascade) {
  IwContext context;
  const CanonicalCurve data = wavyCubic(true);
  const CurvePtr c(makeCurve(context, data));
  const Handle(Geom_BSplineCurve) g = occCurve(data);
  for (const IwVector3d& P : {IwVector3d(2, 2, 2), IwVector3d(-1, 0, 0), IwVector3d(5, -3, 1), IwVector3d(3.2, 1, 0)}) {
    IwSolutionArray solutions;
    ASSERT_EQ(c->GlobalPointSolve(c->GetNaturalInterval(), 3, P, 0.001, nullptr, nullptr, 1, solutions), IW_SUCCESS);
    ASSERT_GT(solutions.GetSize(), 0u);
    // OpenCASCADE's projection gives the inner minima; the ends count too.
    GeomAPI_ProjectPointOnCurve projection(gp_Pnt(P.x(), P.y(), P.z()), g);
    double nearest = std::min(P.DistanceBetween(pointOn(*c, 0.0)), P.DistanceBetween(pointOn(*c, 1.2)));
    // LowerDistance has an answer only if a perpendicular projection exists; otherwise the nearer
    // end of the curve stands as the expected distance.
    if (projection.NbPoints()) nearest = std::min(nearest, projection.LowerDistance());
    // Only the first solution is compared, so the solver has to put the nearest one first.
    EXPECT_NEAR(solutions[0].distance, nearest, 1e-9);
  }
}

TEST(KitCurveJoinTest, CurveCurveClosestApproachMatchesOpenCascade) {
  IwContext context;
  CanonicalCurve second = wavyCubic(false);
  // Swaps the axes, scales and shifts the control points in place, so that the second curve is not
  // a copy of the first. For example (1, 2, 3) becomes (7, 0.5, 2.3).
  for (IwVector3d& P : second.points) P = IwVector3d(P.z() * 2 + 1, P.x() * 0.5, P.y() + 0.3);
  for (bool rational : {false, true}) {
    const CanonicalCurve first = wavyCubic(rational);
    const CurvePtr a(makeCurve(context, first)), b(makeCurve(context, second));
    IwSolutionArray solutions;
    ASSERT_EQ(a->GlobalCurveSolve(a->GetNaturalInterval(), *b, b->GetNaturalInterval(), 3, 0.001, nullptr, nullptr, 1,
                                  solutions),
              IW_SUCCESS);
    ASSERT_GT(solutions.GetSize(), 0u);
    GeomAPI_ExtremaCurveCurve extrema(occCurve(first), occCurve(second));
    ASSERT_GT(extrema.NbExtrema(), 0);
    // The check is one-sided: an approach closer than OpenCASCADE's passes, and one farther by
    // more than 1e-9 fails. The distance recomputed below keeps a value that is too small from
    // passing.
    EXPECT_LE(solutions[0].distance, extrema.LowerDistance() + 1e-9) << rational;
    // start[0] is the parameter on the curve the solve was called on and start[1] the one on the
    // other curve. Swapping them would evaluate each curve at the wrong place.
    const IwVector3d p = pointOn(*a, solutions[0].start[0]), q = pointOn(*b, solutions[0].start[1]);
    EXPECT_NEAR(p.DistanceBetween(q), solutions[0].distance, 1e-12);
    // The distances must not fall along the array, which is what makes solutions[0] the closest
    // approach.
    for (uint32_t i = 1; i < solutions.GetSize(); ++i) EXPECT_GE(solutions[i].distance, solutions[i - 1].distance);
  }
  const CurvePtr a(makeCurve(context, wavyCubic(false)));
  IwSolutionArray solutions;
  EXPECT_EQ(a->GlobalCurveSolve(a->GetNaturalInterval(), *a, a->GetNaturalInterval(), 13, 0.001, nullptr, nullptr, 1,
                                solutions),
            IW_FAILURE);
  // A curve built without control points or knots. The interval passed with it is borrowed from a,
  // so the refusal has to come from the curve itself.
  IwBSplineCurve empty(3);
  EXPECT_EQ(a->GlobalCurveSolve(a->GetNaturalInterval(), empty, a->GetNaturalInterval(), 3, 0.001, nullptr, nullptr, 1,
                                solutions),
            IW_FAILURE);
}

TEST(KitCurveJoinTest, LineSegmentsEndsPolygonsAndClosedness) {
  IwContext context;
  const CurvePtr line = lineCurve(context, {1, 0, 0}, {1, 3, 4});
  // The line is parametrized by its length: from (1, 0, 0) to (1, 3, 4) is sqrt(9 + 16) = 5, so
  // the domain is [0, 5].
  EXPECT_EQ(line->GetNaturalInterval().GetMax(), 5.0);
  IwVector3d s, e;
  ASSERT_EQ(line->GetEnds(s, e), IW_SUCCESS);
  EXPECT_EQ(e.z(), 4.0);
  EXPECT_FALSE(line->IsClosed(line->GetNaturalInterval(), 0.001));
  // Coincident ends have length 0, which would leave an empty domain; such a line gets [0, 1]
  // instead. It counts as closed even at tolerance 0 because its ends are equal.
  const CurvePtr point = lineCurve(context, {1, 1, 1}, {1, 1, 1});
  EXPECT_EQ(point->GetNaturalInterval().GetMax(), 1.0);
  EXPECT_TRUE(point->IsClosed(point->GetNaturalInterval(), 0.0));
  IwBSplineCurve* refused = nullptr;
  EXPECT_EQ(IwBSplineCurve::CreateLineSegment(context, 3, {NAN, 0, 0}, {1, 0, 0}, refused), IW_FAILURE);
  EXPECT_EQ(refused, nullptr);
  // The polygon of half of the line is the half line.
  IwTA<IwVector3d> polygon;
  // 2.5 is half of the domain [0, 5], so the polygon ends at the midpoint (1, 1.5, 2). A straight
  // piece needs just its two end points.
  ASSERT_EQ(line->GetPolygon(IwExtent1d(0.0, 2.5), polygon), IW_SUCCESS);
  ASSERT_EQ(polygon.GetSize(), 2u);
  EXPECT_LT(polygon[1].DistanceBetween({1, 1.5, 2}), 1e-12);
}

TEST(KitCurveJoinTest, CompatibleCurvesShareDegreeAndKnotsAndKeepTheirShapes) {
  IwContext context;
  const CurvePtr line = lineCurve(context, {0, 0, 0}, {0, 2, 0});
  const CurvePtr cubic(makeCurve(context, wavyCubic(true)));
  const CurvePtr lineBefore = lineCurve(context, {0, 0, 0}, {0, 2, 0});
  const CurvePtr cubicBefore(makeCurve(context, wavyCubic(true)));
  IwTA<IwBSplineCurve*> curves;
  // The array holds plain pointers to curves that are changed in place and still belong to their
  // unique_ptrs. The cubic goes first, and its domain [0, 1.2] is the one both curves end up with.
  curves.Add(cubic.get()), curves.Add(line.get());
  ASSERT_EQ(IwBSplineCurve::MakeCurvesCompatible(curves, 1e-8), IW_SUCCESS);
  IwTA<double> k1, k2;
  IwTA<uint32_t> m1, m2;
  cubic->GetKnots(k1, &m1), line->GetKnots(k2, &m2);
  // Knots and multiplicities are compared exactly, not within a tolerance: the two vectors have to
  // be the same numbers.
  EXPECT_EQ(std::vector<double>(k1.begin(), k1.end()), std::vector<double>(k2.begin(), k2.end()));
  EXPECT_EQ(std::vector<uint32_t>(m1.begin(), m1.end()), std::vector<uint32_t>(m2.begin(), m2.end()));
  EXPECT_EQ(line->GetDegree(), 3u);
  for (double f : {0.0, 0.25, 0.6, 1.0}) {
    EXPECT_LT(pointOn(*cubic, 1.2 * f).DistanceBetween(pointOn(*cubicBefore, 1.2 * f)), 1e-12);
    // The line ran over [0, 2] before and runs over [0, 1.2] now, so equal fractions are compared:
    // f = 0.25 is 0.3 on the new line and 0.5 on the old one.
    EXPECT_LT(pointOn(*line, 1.2 * f).DistanceBetween(pointOn(*lineBefore, 2.0 * f)), 1e-12);
  }
  IwTA<IwBSplineCurve*> withNull;
  withNull.Add(cubic.get()), withNull.Add(nullptr);
  EXPECT_EQ(IwBSplineCurve::MakeCurvesCompatible(withNull, 1e-8), IW_FAILURE);
}

TEST(KitCurveJoinTest, SubdivisionCompositesAndOneCurveBack) {
  IwContext context;
  // An L of two lines as one degree-1 curve, and a loose reversed piece that continues it.
  CanonicalCurve l;
  // At degree 1 a single inner knot leaves the curve only continuous in position, so the corner at
  // parameter 1 is where it must split. The multiplicities add up to 2 + 1 + 2 = 5, which is 3
  // points + degree + 1.
  l.degree = 1;
  for (const IwVector3d& P : {IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwVector3d(1, 1, 0)}) l.points.Add(P);
  for (double k : {0.0, 1.0, 2.0}) l.knots.Add(k);
  for (uint32_t m : {2u, 1u, 2u}) l.mults.Add(m);
  const CurvePtr corner(makeCurve(context, l));
  IwTA<IwBSplineCurve*> pieces;
  ASSERT_EQ(corner->SubdivideAtDiscontinuity(context, 3, pieces), IW_SUCCESS);
  ASSERT_EQ(pieces.GetSize(), 2u);
  // Runs towards the end of the L at (1, 1, 0), so it fits the chain only when taken backwards.
  // The other line touches nothing and must end up in a composite of its own.
  const CurvePtr tail = lineCurve(context, {1, 3, 0}, {1, 1, 0});
  const CurvePtr apart = lineCurve(context, {7, 7, 7}, {8, 8, 8});
  IwTA<IwCurve*> loose;
  // The order is shuffled, so the chain can only be found from the end points and not from
  // positions in the array.
  loose.Add(pieces[1]), loose.Add(apart.get()), loose.Add(tail.get()), loose.Add(pieces[0]);
  IwTA<IwCompositeCurve*> composites;
  ASSERT_EQ(IwCompositeCurve::BuildCompositesFromCurves(context, loose, 0, 0.0, 0.0001, 0, 0, 0, 0, composites),
            IW_SUCCESS);
  ASSERT_EQ(composites.GetSize(), 2u);
  IwTA<IwCurve*> chain;
  composites[0]->GetCurves(chain);
  EXPECT_EQ(chain.GetSize(), 3u);
  IwBSplineCurve* joined = nullptr;
  ASSERT_EQ(composites[0]->MakeCompositeNurb(context, joined), IW_SUCCESS);
  const CurvePtr owned(joined);
  IwVector3d s, e;
  // The ends show the direction as well: the chain leaves the origin and reaches (1, 3, 0), the
  // start of the tail, so the tail was turned round.
  joined->GetEnds(s, e);
  EXPECT_LT(s.DistanceBetween({0, 0, 0}), 1e-12);
  EXPECT_LT(e.DistanceBetween({1, 3, 0}), 1e-12);
  // The pieces are freed here, and tail and apart by their unique_ptrs, so these composites must
  // not free the curves they were built from.
  for (IwBSplineCurve* p : pieces) delete p;
  for (IwCompositeCurve* c : composites) delete c;
}

TEST(KitCurveJoinTest, CanonicalMembersOpenNestedCompositesInOrder) {
  IwContext context;
  // a, then a composite of (b, a composite of (c)), then d: canonically a, b, c, d.
  const auto line = [&](double x) {
    // Returned as a plain pointer, unlike lineCurve, because the composite that receives it will
    // free it. Each line has length 1, so parameters on the whole composite equal x.
    IwBSplineCurve* out = nullptr;
    EXPECT_EQ(IwBSplineCurve::CreateLineSegment(context, 3, {x, 0, 0}, {x + 1, 0, 0}, out), IW_SUCCESS);
    return out;
  };
  IwBSplineCurve* a = line(0);
  IwBSplineCurve* b = line(1);
  IwBSplineCurve* c = line(2);
  IwBSplineCurve* d = line(3);
  IwTA<IwCurve*> innermost;
  innermost.Add(c);
  IwTA<IwCurve*> middle;
  middle.Add(b), middle.Add(new (context) IwCompositeCurve(3, innermost));
  IwTA<IwCurve*> outer;
  outer.Add(a), outer.Add(new (context) IwCompositeCurve(3, middle)), outer.Add(d);
  // Only the outermost composite gets an owner. It frees the nested composites and the lines, so a
  // second owner for one of them would delete it twice.
  const std::unique_ptr<IwCompositeCurve> whole(new (context) IwCompositeCurve(3, outer));

  IwTA<IwCurve*> canonical;
  canonical.Add(nullptr);  // replaced, not appended to
  ASSERT_EQ(whole->GetCanonical(canonical), IW_SUCCESS);
  ASSERT_EQ(canonical.GetSize(), 4u);
  const IwCurve* expected[] = {a, b, c, d};
  // Compares addresses: the list refers to the members themselves, not to copies, and so must not
  // be freed by its receiver.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(canonical[i], expected[i]) << i;
  // The members are the composite's own (freed with it), and it still runs over all of them.
  EXPECT_LT(pointOn(*whole, 3.5).DistanceBetween({3.5, 0, 0}), 1e-12);

  const std::unique_ptr<IwCompositeCurve> empty(new (context) IwCompositeCurve(3, IwTA<IwCurve*>()));
  // The array still holds four curves from before, so a size of 0 shows that an empty composite
  // clears it and still reports success.
  ASSERT_EQ(empty->GetCanonical(canonical), IW_SUCCESS);
  EXPECT_EQ(canonical.GetSize(), 0u);
}

TEST(KitCurveJoinTest, InterpolationWithOneEndTangent) {
  IwContext context;
  IwTA<IwVector3d> points;
  points.Add(IwVector3d(0, 0, 0)), points.Add(IwVector3d(1, 0, 0));
  // The length matters as well as the direction: the derivative at the start must be this vector,
  // not merely parallel to it.
  const IwVector3d up(0, 3, 0);
  IwBSplineCurve* out = nullptr;
  // Two points and one tangent are three conditions, which fix a parabola. The null after the
  // start tangent leaves the other end free.
  ASSERT_EQ(IwBSplineCurve::InterpolatePoints(context, points, nullptr, 3, &up, nullptr, false, 1, out), IW_SUCCESS);
  const CurvePtr owned(out);
  IwVector3d d[2];
  out->Evaluate(0.0, 1, 1, d);
  EXPECT_LT(d[1].DistanceBetween(up), 1e-9);
  EXPECT_LT(pointOn(*out, 1.0).DistanceBetween({1, 0, 0}), 1e-12);
  // The parabola with that start tangent: its point at 0.5 is (3 P0 + P1) / 4 + T0 / 4.
  EXPECT_LT(pointOn(*out, 0.5).DistanceBetween({0.25, 0.75, 0}), 1e-9);
  IwTA<IwVector3d> one;
  one.Add(IwVector3d());
  EXPECT_EQ(IwBSplineCurve::InterpolatePoints(context, one, nullptr, 3, nullptr, nullptr, false, 1, out), IW_FAILURE);
}
