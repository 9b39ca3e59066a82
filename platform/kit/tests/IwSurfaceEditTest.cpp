/*
 * Checks shape edits on B-spline surfaces, the building of lines, arcs, revolved and ruled
 * surfaces, and curve-surface intersection, by evaluating points and comparing them with values
 * known in closed form or taken from an unedited twin. Surfaces and curves come from shape helpers
 * or from factory calls that hand back raw pointers, which the tests wrap in unique_ptr. Tight
 * tolerances near 1e-12 mark results meant to be exact, while looser ones mark approximation or
 * joining. Refused input is tested beside accepted input, through the returned status and the
 * state left behind.
 */
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/NLibSurface.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using EditSurfacePtr = std::unique_ptr<IwBSplineSurface>;

// A non-void function cannot use ASSERT, so a failed evaluation is recorded and the caller still
// goes on with whatever p holds.
IwVector3d evalAt(const IwBSplineSurface& s, double u, double v) {
  IwVector3d p;
  EXPECT_EQ(s.EvaluatePoint(IwVector2d(u, v), p), IW_SUCCESS);
  return p;
}

}  // namespace

TEST(IwSurfaceEditTest, ReverseSwapTransformAndReparameterizeMoveParametersOrPoints) {
  IwContext context;
  for (const bool rational : {false, true}) {
    SCOPED_TRACE(rational);
    // Stays unedited as the reference; the edits below run on separate surfaces built from the
    // same input.
    const EditSurfacePtr original(makeSurface(context, wavySurface(6, 5, rational)));  // [0, 2]²
    ASSERT_TRUE(original);
    const double uv[][2] = {{0, 0}, {0.3, 1.7}, {1.1, 0.4}, {2, 2}};
    EditSurfacePtr s(makeSurface(context, wavySurface(6, 5, rational)));
    ASSERT_EQ(s->Reverse(IW_SP_U), IW_SUCCESS);
    // Reversal mirrors u within [0, 2], so the point once at u = 1.7 is now found at u = 0.3.
    for (const auto& p : uv) EXPECT_LT(evalAt(*s, p[0], p[1]).DistanceBetween(evalAt(*original, 2 - p[0], p[1])), 1e-12);
    ASSERT_EQ(s->Reverse(IW_SP_V), IW_SUCCESS);
    // The edits pile up on s: with both directions reversed and then swapped, s(a, b) equals
    // original(2 - b, 2 - a). For example, s(1.1, 0.4) is original(1.6, 0.9).
    ASSERT_EQ(s->SwapUV(), IW_SUCCESS);
    EXPECT_EQ(s->GetNumberControlPoints(IW_SP_U), 5u);
    for (const auto& p : uv)
      EXPECT_LT(evalAt(*s, p[0], p[1]).DistanceBetween(evalAt(*original, 2 - p[1], 2 - p[0])), 1e-12);

    EditSurfacePtr moved(makeSurface(context, wavySurface(6, 5, rational)));
    IwAxis2Placement frame;
    // Origin (1, 2, 3), X axis along world y and Y axis along world -x, which makes the Z axis
    // world z.
    ASSERT_EQ(frame.SetCanonical(IwVector3d(1, 2, 3), IwVector3d(0, 1, 0), IwVector3d(-1, 0, 0)), IW_SUCCESS);
    const IwVector3d scale(2, 3, -1);
    ASSERT_EQ(moved->Transform(frame, &scale), IW_SUCCESS);
    for (const auto& p : uv) {
      const IwVector3d q = evalAt(*original, p[0], p[1]);
      // Scaling acts first, in the frame's own coordinates, then the axes and origin are applied.
      // A point (1, 1, 1) scales to (2, 3, -1) and lands at (-2, 4, 2).
      const IwVector3d expected(1 - 3 * q.y(), 2 + 2 * q.x(), 3 - q.z());
      EXPECT_LT(evalAt(*moved, p[0], p[1]).DistanceBetween(expected), 1e-12);
    }

    EditSurfacePtr mapped(makeSurface(context, wavySurface(6, 5, rational)));
    // Only the parameters move: u maps to -1 + 2u and v to 5 + v/2, so (0.3, 1.7) becomes (-0.4,
    // 5.85) on the same point.
    ASSERT_EQ(mapped->Reparameterize(-1, 3, 5, 6), IW_SUCCESS);
    const IwExtent2d domain = mapped->GetNaturalUVDomain();
    EXPECT_EQ(domain.GetInterval(0).GetMin(), -1.0);
    EXPECT_EQ(domain.GetInterval(0).GetMax(), 3.0);
    EXPECT_EQ(domain.GetInterval(1).GetMax(), 6.0);
    for (const auto& p : uv)
      EXPECT_LT(evalAt(*mapped, -1 + 2 * p[0], 5 + p[1] / 2).DistanceBetween(evalAt(*original, p[0], p[1])), 1e-12);
  }
}

TEST(IwSurfaceEditTest, RefusedEditsChangeNothing) {
  IwContext context;
  const EditSurfacePtr s(makeSurface(context, wavySurface(5, 5, true)));
  const IwVector3d before = evalAt(*s, 0.7, 1.3);
  // An interval of zero length is refused, and so is a NaN bound, which ordinary less-than tests
  // can let through.
  EXPECT_EQ(s->Reparameterize(1, 1, 0, 1), IW_FAILURE);
  EXPECT_EQ(s->Reparameterize(0, 1, 0, std::nan("")), IW_FAILURE);
  // A zero scale factor would flatten the surface along y.
  const IwVector3d flat(1, 0, 1);
  EXPECT_EQ(s->Transform(IwAxis2Placement(), &flat), IW_FAILURE);
  IwBSplineSurface *low = nullptr, *high = nullptr;
  // Both domain ends are refused because one piece would have no width; -1 lies outside, and NaN
  // compares false with everything.
  for (const double t : {0.0, 2.0, -1.0, std::nan("")})
    EXPECT_EQ(s->SplitAt(context, IW_SP_U, t, low, high), IW_FAILURE);
  EXPECT_EQ(low, nullptr);
  EXPECT_EQ(high, nullptr);
  // Compared exactly, without a tolerance, since a refused edit must leave the surface's data as
  // it was.
  EXPECT_EQ(evalAt(*s, 0.7, 1.3), before);
  IwBSplineSurface empty;
  EXPECT_EQ(empty.Reverse(IW_SP_U), IW_FAILURE);
  EXPECT_EQ(empty.SwapUV(), IW_FAILURE);
}

TEST(IwSurfaceEditTest, SplitPiecesJoinBackInTheCLayer) {
  IwContext context;
  for (const IwSurfParamType direction : {IW_SP_U, IW_SP_V}) {
    SCOPED_TRACE(direction);
    const EditSurfacePtr s(makeSurface(context, wavySurface(6, 5, true)));
    IwBSplineSurface *low = nullptr, *high = nullptr;
    // The pieces keep the parent's parameters: low covers [0, 0.7] and high [0.7, 2] in the split
    // direction. The caller owns both.
    ASSERT_EQ(s->SplitAt(context, direction, 0.7, low, high), IW_SUCCESS);
    const EditSurfacePtr ownLow(low), ownHigh(high);
    for (const double t : {0.0, 0.35, 0.7}) {
      // t runs along the split direction while the other parameter stays at 1.2.
      const double u = direction == IW_SP_U ? t : 1.2, v = direction == IW_SP_U ? 1.2 : t;
      EXPECT_LT(evalAt(*low, u, v).DistanceBetween(evalAt(*s, u, v)), 1e-10);
      // The comparison with the direction yields 0 or 1, so only the split parameter shifts by
      // one. That puts the samples at 1.0, 1.35 and 1.7, all inside high.
      EXPECT_LT(evalAt(*high, u + (direction == IW_SP_U) * 1.0, v + (direction == IW_SP_V) * 1.0)
                    .DistanceBetween(evalAt(*s, u + (direction == IW_SP_U) * 1.0, v + (direction == IW_SP_V) * 1.0)),
                1e-10);
    }
    Stack stack;
    surface* pair = S_getsua(1, &stack.s);
    ASSERT_NE(pair, nullptr);
    surface joined;
    // Mode 1 joins along U and mode 2 along V, so 3 - mode below picks the other direction.
    const int mode = direction == IW_SP_U ? 1 : 2;
    ASSERT_EQ(N_toojts(low->GetGwNurbPointer(), high->GetGwNurbPointer(), mode, 1e-9, &joined, &stack.s), 0);
    const IwBSplineSurface back(&joined);
    // The samples fall on both sides of the split at 0.7, so both halves of the joined surface are
    // checked in either direction.
    for (const double u : {0.0, 0.5, 0.9, 2.0})
      for (const double v : {0.0, 1.3, 2.0}) EXPECT_LT(evalAt(back, u, v).DistanceBetween(evalAt(*s, u, v)), 1e-10);
    // The far side of high does not meet the near side of low; the other mode does not fit.
    EXPECT_EQ(N_toojts(high->GetGwNurbPointer(), low->GetGwNurbPointer(), mode, 1e-6, &joined, &stack.s), 1);
    EXPECT_EQ(N_toojts(low->GetGwNurbPointer(), high->GetGwNurbPointer(), 3 - mode, 1e-6, &joined, &stack.s), 1);
  }
  Stack stack;
  EXPECT_EQ(S_getsua(-1, &stack.s), nullptr);
}

TEST(IwSurfaceEditTest, LinesArcsAndTheirSurfaces) {
  IwContext context;
  const std::unique_ptr<IwBSplineCurve> segment(lineSegment(context, IwVector3d(1, 0, 0), IwVector3d(1, 0, 2)));
  IwPoint3d start;
  IwVector3d direction;
  // The direction comes back with unit length, although the segment is 2 long.
  ASSERT_TRUE(segment->IsLine(11, 1e-8, start, direction));
  EXPECT_EQ(direction, IwVector3d(0, 0, 1));
  IwAxis2Placement arcFrame;
  double radius = 0, a0 = 0, a1 = 0;
  EXPECT_FALSE(segment->IsArc(11, 1e-8, arcFrame, radius, a0, a1));

  IwAxis2Placement frame;
  // X axis along world y and Y axis along world z, so the arc lies in the plane x = 1.
  ASSERT_EQ(frame.SetCanonical(IwVector3d(1, 1, 1), IwVector3d(0, 1, 0), IwVector3d(0, 0, 1)), IW_SUCCESS);
  IwBSplineCurve* made = nullptr;
  // Angles are in degrees. The arc is fitted to within 1e-5, which is why the radius check below
  // is looser than the plane check.
  ASSERT_EQ(IwBSplineCurve::ApproximateArc(context, 3, nullptr, frame, 2.0, 0.0, 270.0, 1e-5, made), IW_SUCCESS);
  const std::unique_ptr<IwBSplineCurve> arc(made);
  for (int k = 0; k <= 100; ++k) {
    IwVector3d p;
    arc->EvaluatePoint(k / 100.0, p);
    EXPECT_NEAR(p.DistanceBetween(IwVector3d(1, 1, 1)), 2.0, 1e-5);
    EXPECT_NEAR(p.x(), 1.0, 1e-12);  // in the frame's plane
  }
  EXPECT_FALSE(arc->IsLine(11, 1e-8, start, direction));
  EXPECT_EQ(IwBSplineCurve::ApproximateArc(context, 3, nullptr, frame, 0.0, 0.0, 90.0, 1e-5, made), IW_FAILURE);

  // The segment turned a full turn about z: the unit cylinder.
  IwBSplineSurface* turned = nullptr;
  // The segment runs parallel to z at distance 1, which gives the radius. U goes round the axis
  // and V follows the segment, so z = 2v.
  ASSERT_EQ(IwBSplineSurface::CreateSurfOfRevolution(context, *segment, IwVector3d(0, 0, 0), IwVector3d(0, 0, 3),
                                                     360.0, 0, turned),
            IW_SUCCESS);
  const EditSurfacePtr cylinder(turned);
  for (const double u : {0.0, 0.1, 0.45, 0.9, 1.0})
    for (const double v : {0.0, 0.5, 1.0}) {
      const IwVector3d p = evalAt(*cylinder, u, v);
      EXPECT_NEAR(std::hypot(p.x(), p.y()), 1.0, 1e-12);
      EXPECT_NEAR(p.z(), 2.0 * v, 1e-12);
    }
  // An iso curve of it is an exact arc of 90 degrees.
  IwBSplineCurve* iso = nullptr;
  // Holding v at 0 leaves the circle at z = 0, which runs in u.
  ASSERT_EQ(cylinder->CreateIsoParametricCurve(context, IW_SP_V, 0.0, 0.001, nullptr, iso), IW_SUCCESS);
  const std::unique_ptr<IwBSplineCurve> ring(iso);
  // A quarter of the full turn's [0, 1] range, hence the 90 degrees expected below.
  ASSERT_EQ(ring->Trim(IwExtent1d(0.0, 0.25)), IW_SUCCESS);
  ASSERT_TRUE(ring->IsArc(11, 1e-8, arcFrame, radius, a0, a1));
  EXPECT_NEAR(radius, 1.0, 1e-12);
  EXPECT_NEAR(a1, 90.0, 1e-9);
  EXPECT_LT(arcFrame.GetZAxis().DistanceBetween(IwVector3d(0, 0, 1)), 1e-12);
  // A zero axis vector gives no direction to turn about.
  EXPECT_EQ(IwBSplineSurface::CreateSurfOfRevolution(context, *segment, IwVector3d(), IwVector3d(), 90.0, 0, turned),
            IW_FAILURE);

  const std::unique_ptr<IwBSplineCurve> other(lineSegment(context, IwVector3d(0, 3, 0), IwVector3d(0, 3, 2)));
  IwBSplineSurface* ruled = nullptr;
  // U leads from segment to other and V runs along both. At (0.5, 0.5) the result is halfway
  // between (1, 0, 1) and (0, 3, 1).
  ASSERT_EQ(IwBSplineSurface::CreateRuledSurface(context, *segment, *other, IW_SP_U, ruled), IW_SUCCESS);
  const EditSurfacePtr strip(ruled);
  EXPECT_LT(evalAt(*strip, 0.5, 0.5).DistanceBetween(IwVector3d(0.5, 1.5, 1.0)), 1e-12);
  EXPECT_LT(evalAt(*strip, 1.0, 0.0).DistanceBetween(IwVector3d(0, 3, 0)), 1e-12);

  IwBSplineCurve* dot = nullptr;
  ASSERT_EQ(IwBSplineCurve::CreatePointCurve(context, 2, IwVector3d(4, 5, 6), dot), IW_SUCCESS);
  const std::unique_ptr<IwBSplineCurve> point(dot);
  EXPECT_EQ(point->GetDegree(), 2u);
  IwVector3d p;
  // Every parameter gives the same point, so 0.4 is an arbitrary choice.
  point->EvaluatePoint(0.4, p);
  EXPECT_EQ(p, IwVector3d(4, 5, 6));
}

TEST(IwSurfaceEditTest, CurveIntersectionsInCurveOrder) {
  IwContext context;
  // The plane z = 0 over [0, 1]² and a line that crosses it once inside, or outside the domain.
  const EditSurfacePtr plane(bilinear(context, IwVector3d(0, 0, 0), IwVector3d(0, 1, 0), IwVector3d(1, 0, 0),
                                      IwVector3d(1, 1, 0)));
  ASSERT_TRUE(plane);
  // The line's parameter runs from 2 to 6 while z climbs from -1 to 3, so z = 0 is reached at
  // parameter 3.
  const std::unique_ptr<IwBSplineCurve> across(
      lineSegment(context, IwVector3d(0.25, 0.5, -1), IwVector3d(0.25, 0.5, 3), 2.0, 6.0));
  IwSolutionArray hits;
  ASSERT_EQ(plane->GlobalCurveIntersect(plane->GetNaturalUVDomain(), *across, across->GetNaturalInterval(), 1e-6, hits),
            IW_SUCCESS);
  ASSERT_EQ(hits.GetSize(), 1u);
  // start holds the surface's u and v, here equal to x and y, and distance holds the curve
  // parameter.
  EXPECT_NEAR(hits[0].start[0], 0.25, 1e-9);
  EXPECT_NEAR(hits[0].start[1], 0.5, 1e-9);
  EXPECT_NEAR(hits[0].distance, 3.0, 1e-9);
  // Limited to a curve interval that ends before the crossing: none.
  ASSERT_EQ(plane->GlobalCurveIntersect(plane->GetNaturalUVDomain(), *across, IwExtent1d(2.0, 2.5), 1e-6, hits),
            IW_SUCCESS);
  // The hit from the previous call is gone, so each call replaces the array's contents rather than
  // adding to them.
  EXPECT_EQ(hits.GetSize(), 0u);
  // Meets z = 0 at x = 3, beyond the surface's u range; finding nothing still counts as success.
  const std::unique_ptr<IwBSplineCurve> outside(
      lineSegment(context, IwVector3d(3, 0.5, -1), IwVector3d(3, 0.5, 1)));
  ASSERT_EQ(plane->GlobalCurveIntersect(plane->GetNaturalUVDomain(), *outside, outside->GetNaturalInterval(), 1e-6, hits),
            IW_SUCCESS);
  EXPECT_EQ(hits.GetSize(), 0u);
  IwBSplineCurve empty;
  // A curve without data is a failure, unlike a search that finds no crossing.
  EXPECT_EQ(plane->GlobalCurveIntersect(plane->GetNaturalUVDomain(), empty, IwExtent1d(0, 1), 1e-6, hits), IW_FAILURE);
}
