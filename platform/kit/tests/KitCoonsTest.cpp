// Coons patches with cross-boundary tangents, and the small curve shapes the patch callers use.

#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using CoonsCurvePtr = std::unique_ptr<IwBSplineCurve>;
using CoonsSurfacePtr = std::unique_ptr<IwBSplineSurface>;
using Cubic = std::function<IwVector3d(double)>;

// The cubic Bezier curve of g over [0, 1] from its end values and slopes (exact for a cubic g).
IwBSplineCurve* bezier(IwContext& context, const Cubic& g, const Cubic& slope) {
  CanonicalCurve c;
  c.points.Add(g(0));
  // A cubic Bezier leaves its first point with slope 3 * (P1 - P0), so the inner points lie a
  // third of the end slope away from the ends. The last one is subtracted because the slope there
  // points out of the curve.
  c.points.Add(g(0) + slope(0) * (1.0 / 3.0));
  c.points.Add(g(1) - slope(1) * (1.0 / 3.0));
  c.points.Add(g(1));
  c.knots.Add(0), c.knots.Add(1);
  // Multiplicity 4 at both ends makes the curve start and end on its outer control points: 8 knots
  // for 4 points of degree 3.
  c.mults.Add(4), c.mults.Add(4);
  return makeCurve(context, c);
}

// S(u, v) = (u, v, f) with f bicubic, and its derivatives.
double f(double u, double v) { return u * u * u * v * v + 0.5 * u * v * v * v - u * u * v + 0.25 * v; }
double fu(double u, double v) { return 3 * u * u * v * v + 0.5 * v * v * v - 2 * u * v; }
double fv(double u, double v) { return 2 * u * u * u * v + 1.5 * u * v * v - u * u + 0.25; }
// The mixed derivative is the slope of fu along v and of fv along u. bezier() needs it to build
// the tangent curves, which it then represents exactly, as fu is cubic in v and fv is cubic in u.
double fuv(double u, double v) { return 6 * u * u * v + 1.5 * v * v - 2 * u; }

IwVector3d at(const IwBSplineSurface& s, double u, double v) {
  IwVector3d p;
  s.EvaluatePoint(IwVector2d(u, v), p);
  return p;
}

// Holds the four sides of S and the four derivatives across them, in the form CreateCoonsPatch
// takes. The arrays sides and slopes own the curves, while curves and tangents only borrow them.
// The context is declared first so that it is destroyed last, after the curves made in it.
struct BicubicPatch {
  IwContext context;
  CoonsCurvePtr sides[4], slopes[4];
  IwTA<IwBSplineCurve*> curves, tangents;

  BicubicPatch() {
    // A→D (u = 0), B→C (u = 1), A→B (v = 0), D→C (v = 1).
    sides[0].reset(bezier(context, [](double v) { return IwVector3d(0, v, f(0, v)); },
                          [](double v) { return IwVector3d(0, 1, fv(0, v)); }));
    sides[1].reset(bezier(context, [](double v) { return IwVector3d(1, v, f(1, v)); },
                          [](double v) { return IwVector3d(0, 1, fv(1, v)); }));
    sides[2].reset(bezier(context, [](double u) { return IwVector3d(u, 0, f(u, 0)); },
                          [](double u) { return IwVector3d(1, 0, fu(u, 0)); }));
    sides[3].reset(bezier(context, [](double u) { return IwVector3d(u, 1, f(u, 1)); },
                          [](double u) { return IwVector3d(1, 0, fu(u, 1)); }));
    // slopes[k] belongs to sides[k]: the u derivative along the two sides of constant u, the v
    // derivative along the two of constant v. All four point towards growing u or v, not out of
    // the patch, so the far sides carry no change of sign.
    slopes[0].reset(bezier(context, [](double v) { return IwVector3d(1, 0, fu(0, v)); },
                           [](double v) { return IwVector3d(0, 0, fuv(0, v)); }));
    slopes[1].reset(bezier(context, [](double v) { return IwVector3d(1, 0, fu(1, v)); },
                           [](double v) { return IwVector3d(0, 0, fuv(1, v)); }));
    slopes[2].reset(bezier(context, [](double u) { return IwVector3d(0, 1, fv(u, 0)); },
                           [](double u) { return IwVector3d(0, 0, fuv(u, 0)); }));
    slopes[3].reset(bezier(context, [](double u) { return IwVector3d(0, 1, fv(u, 1)); },
                           [](double u) { return IwVector3d(0, 0, fuv(u, 1)); }));
    // Both lists must keep the order of sides, since the patch pairs a tangent with its boundary
    // by position alone.
    for (int k = 0; k < 4; ++k) curves.Add(sides[k].get()), tangents.Add(slopes[k].get());
  }
};

// A bicubic is settled by its values, first derivatives and mixed derivatives at the four corners,
// 16 numbers for each coordinate. The side and tangent curves carry all of them without
// contradiction, so the patch has to give back S inside as well as on the boundary.
TEST(KitCoonsTest, ConsistentTangentsReproduceABicubicSurface) {
  BicubicPatch patch;
  IwBSplineSurface* made = nullptr;
  ASSERT_EQ(IwBSplineSurface::CreateCoonsPatch(patch.context, 0.001, 0, patch.curves, patch.tangents, made),
            IW_SUCCESS);
  // The caller owns the patch that comes back through the raw pointer, so it goes into a smart
  // pointer as soon as success is known.
  const CoonsSurfacePtr surface(made);
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 4; ++j) {
      const double u = i / 4.0, v = j / 4.0;
      EXPECT_LT(at(*surface, u, v).DistanceBetween(IwVector3d(u, v, f(u, v))), 1e-9) << u << " " << v;
      IwVector3d p, du, dv;
      surface->Evaluate(IwVector2d(u, v), p, du, dv);
      // Only z depends on f, so the derivatives are compared in z alone. Their limit is ten times
      // wider than that of the position.
      EXPECT_NEAR(du.z(), fu(u, v), 1e-8);
      EXPECT_NEAR(dv.z(), fv(u, v), 1e-8);
    }
}

TEST(KitCoonsTest, WithoutTangentsTheBilinearlyBlendedPatchComesOut) {
  BicubicPatch patch;
  // There are two ways to give no tangents, an empty list and a list of four nulls, and both must
  // lead to the same surface.
  for (const bool empty : {true, false}) {
    IwTA<IwBSplineCurve*> none;
    if (!empty)
      for (int k = 0; k < 4; ++k) none.Add(nullptr);
    IwBSplineSurface* made = nullptr;
    ASSERT_EQ(IwBSplineSurface::CreateCoonsPatch(patch.context, 0.001, 0, patch.curves, none, made), IW_SUCCESS);
    const CoonsSurfacePtr surface(made);
    for (int i = 0; i <= 4; ++i)
      for (int j = 0; j <= 4; ++j) {
        const double u = i / 4.0, v = j / 4.0;
        // The first four terms blend each pair of opposite sides, which counts the corners twice,
        // so the bilinear blend of the corners is taken off once. At u = v = 0.5 that is 0.21875 -
        // 0.25 = -0.03125, while f is 0.0625 there. A patch that still used the tangents could
        // therefore not pass.
        const double bilinear = (1 - u) * f(0, v) + u * f(1, v) + (1 - v) * f(u, 0) + v * f(u, 1) -
                                ((1 - u) * (1 - v) * f(0, 0) + u * (1 - v) * f(1, 0) + (1 - u) * v * f(0, 1) +
                                 u * v * f(1, 1));
        EXPECT_LT(at(*surface, u, v).DistanceBetween(IwVector3d(u, v, bilinear)), 1e-9) << u << " " << v;
      }
  }
}

// The data contradict each other on purpose. At corner A the side A→D leaves with slope (0, 1,
// 0.25), but the doubled tangent across A→B asks for (0, 2, 0.5). Both cannot hold, and the rule
// is that the boundary curves win.
TEST(KitCoonsTest, TangentsAgainstTheBoundariesLeaveTheBoundariesExact) {
  BicubicPatch patch;
  // Tangents twice too long, and one side given as a zero curve (unconstrained).
  for (int k = 0; k < 4; ++k) ASSERT_EQ(patch.slopes[k]->Scale(2.0), IW_SUCCESS);
  IwBSplineCurve* zero = nullptr;
  // The zero curve has six control points where the other tangents have four, so the patch also
  // has to cope with curves of unlike make-up in one list.
  ASSERT_EQ(IwBSplineCurve::CreatePointCurve(patch.context, 3, 6, IwVector3d(0, 0, 0), zero), IW_SUCCESS);
  const CoonsCurvePtr zeroSide(zero);
  // Only the borrowed pointer is replaced: slopes[3] still owns the old curve. zeroSide is
  // declared after patch, so it is destroyed before the context it was made in.
  patch.tangents[3] = zero;
  IwBSplineSurface* made = nullptr;
  ASSERT_EQ(IwBSplineSurface::CreateCoonsPatch(patch.context, 0.001, 0, patch.curves, patch.tangents, made),
            IW_SUCCESS);
  const CoonsSurfacePtr surface(made);
  // Nine samples on each side, corners included, since the corners are where the contradicting
  // tangents would pull the surface off its boundary.
  for (int k = 0; k <= 8; ++k) {
    const double t = k / 8.0;
    EXPECT_LT(at(*surface, 0, t).DistanceBetween(IwVector3d(0, t, f(0, t))), 1e-9);
    EXPECT_LT(at(*surface, 1, t).DistanceBetween(IwVector3d(1, t, f(1, t))), 1e-9);
    EXPECT_LT(at(*surface, t, 0).DistanceBetween(IwVector3d(t, 0, f(t, 0))), 1e-9);
    EXPECT_LT(at(*surface, t, 1).DistanceBetween(IwVector3d(t, 1, f(t, 1))), 1e-9);
  }
}

TEST(KitCoonsTest, StraightSidesOfLowDegreeGiveTheFlatSquare) {
  IwContext context;
  const IwVector3d A(0, 0, 0), B(2, 0, 0), C(2, 1, 0), D(0, 1, 0);
  IwBSplineCurve *ad = nullptr, *bc = nullptr, *ab = nullptr, *dc = nullptr;
  ASSERT_EQ(IwBSplineCurve::CreateLineSegment(context, 3, A, D, ad), IW_SUCCESS);
  ASSERT_EQ(IwBSplineCurve::CreateLineSegment(context, 3, B, C, bc), IW_SUCCESS);
  ASSERT_EQ(IwBSplineCurve::CreateLineSegment(context, 3, A, B, ab), IW_SUCCESS);
  ASSERT_EQ(IwBSplineCurve::CreateLineSegment(context, 3, D, C, dc), IW_SUCCESS);
  // The order A→D, B→C, A→B, D→C is the same as in BicubicPatch. Opposite sides run the same way;
  // the four do not form a loop.
  const CoonsCurvePtr owned[4] = {CoonsCurvePtr(ad), CoonsCurvePtr(bc), CoonsCurvePtr(ab), CoonsCurvePtr(dc)};
  IwTA<IwBSplineCurve*> curves, tangents;
  for (const auto& c : owned) curves.Add(c.get());
  IwBSplineSurface* made = nullptr;
  ASSERT_EQ(IwBSplineSurface::CreateCoonsPatch(context, 0.001, 0, curves, tangents, made), IW_SUCCESS);
  const CoonsSurfacePtr surface(made);
  // With straight sides the patch is (2u, v, 0), so its middle is (1, 0.5, 0), u = 1 with v = 0 is
  // B, and u = 0 with v = 1 is D.
  EXPECT_LT(at(*surface, 0.5, 0.5).DistanceBetween(IwVector3d(1, 0.5, 0)), 1e-12);
  EXPECT_LT(at(*surface, 1, 0).DistanceBetween(B), 1e-12);
  EXPECT_LT(at(*surface, 0, 1).DistanceBetween(D), 1e-12);
  IwVector3d normal;
  ASSERT_EQ(surface->EvaluateNormal(IwVector2d(0.3, 0.6), 1, 1, normal), IW_SUCCESS);
  EXPECT_NEAR(normal.z(), 1.0, 1e-12);  // A→B along u, A→D along v
}

// Each call spoils one input. They all share one output pointer, so the single check at the end
// shows that none of the refused calls left a surface behind.
TEST(KitCoonsTest, RefusedPatchesMakeNothing) {
  BicubicPatch patch;
  IwBSplineSurface* made = nullptr;
  IwTA<IwBSplineCurve*> three;
  for (int k = 0; k < 3; ++k) three.Add(patch.curves[uint32_t(k)]);
  EXPECT_EQ(IwBSplineSurface::CreateCoonsPatch(patch.context, 0.001, 0, three, patch.tangents, made), IW_FAILURE);
  IwTA<IwBSplineCurve*> shortTangents;
  // A tangent list is either empty or complete. One entry for four sides is refused, not filled up
  // with unconstrained sides.
  shortTangents.Add(patch.tangents[0]);
  EXPECT_EQ(IwBSplineSurface::CreateCoonsPatch(patch.context, 0.001, 0, patch.curves, shortTangents, made),
            IW_FAILURE);
  IwTA<IwBSplineCurve*> withNull = patch.curves;
  // A null is allowed among the tangents, where it means unconstrained, but not among the
  // boundaries.
  withNull[1] = nullptr;
  EXPECT_EQ(IwBSplineSurface::CreateCoonsPatch(patch.context, 0.001, 0, withNull, patch.tangents, made), IW_FAILURE);
  // B→C moved off its corners by 0.01.
  IwBSplineCurve* moved = bezier(patch.context, [](double v) { return IwVector3d(1.01, v, f(1, v)); },
                                 [](double v) { return IwVector3d(0, 1, fv(1, v)); });
  // The list gap only borrows the moved curve, so it needs an owner of its own. Its offset of 0.01
  // is ten times the 0.001 passed to the patch.
  const CoonsCurvePtr off(moved);
  IwTA<IwBSplineCurve*> gap = patch.curves;
  gap[1] = moved;
  EXPECT_EQ(IwBSplineSurface::CreateCoonsPatch(patch.context, 0.001, 0, gap, patch.tangents, made), IW_FAILURE);
  const CoonsCurvePtr rational(makeCurve(patch.context, wavyCubic(true)));
  IwTA<IwBSplineCurve*> withRational = patch.curves;
  withRational[0] = rational.get();
  EXPECT_EQ(IwBSplineSurface::CreateCoonsPatch(patch.context, 0.001, 0, withRational, patch.tangents, made),
            IW_FAILURE);
  EXPECT_EQ(made, nullptr);
}

TEST(KitCoonsTest, ScaleDegenerateAndLongPointCurves) {
  IwContext context;
  const CoonsCurvePtr wavy(makeCurve(context, wavyCubic(true)));
  IwTA<IwVector3d> before, after;
  wavy->GetControlPolygon(before);
  const IwExtent1d interval = wavy->GetNaturalInterval();
  // A factor of -1 mirrors the curve through the origin. The control points change sign, while the
  // curve stays rational and its parameter interval stays as it was.
  ASSERT_EQ(wavy->Scale(-1.0), IW_SUCCESS);
  wavy->GetControlPolygon(after);
  for (uint32_t i = 0; i < before.GetSize(); ++i) EXPECT_LT(after[i].DistanceBetween(before[i] * -1.0), 1e-12);
  EXPECT_TRUE(wavy->IsRational());
  EXPECT_EQ(wavy->GetNaturalInterval().GetMax(), interval.GetMax());
  EXPECT_EQ(wavy->Scale(std::nan("")), IW_FAILURE);
  // A default-built curve holds no control points, so there is nothing to scale and the call must
  // report that.
  IwBSplineCurve empty;
  EXPECT_EQ(empty.Scale(2.0), IW_FAILURE);

  IwBSplineCurve* corner = nullptr;
  ASSERT_EQ(IwBSplineCurve::CreateDegenerateCurve(context, 3, 3, IwVector3d(1, 2, 3), corner), IW_SUCCESS);
  const CoonsCurvePtr degenerate(corner);
  // All control points coincide, yet the curve keeps the degree it was asked for, which lets it
  // stand in for a side that has shrunk to a corner.
  EXPECT_EQ(degenerate->GetDegree(), 3u);
  EXPECT_EQ(degenerate->IsDegenerate(1e-12), 1);

  IwBSplineCurve* dots = nullptr;
  ASSERT_EQ(IwBSplineCurve::CreatePointCurve(context, 3, 40, IwVector3d(0, 0, 1), dots), IW_SUCCESS);
  const CoonsCurvePtr longDots(dots);
  EXPECT_EQ(longDots->GetNumberControlPoints(), 40u);
  IwVector3d p;
  longDots->EvaluatePoint(0.37, p);
  EXPECT_EQ(p, IwVector3d(0, 0, 1));
  IwBSplineCurve* refused = nullptr;
  // A cubic needs at least four control points. Asking for three is refused and leaves the output
  // pointer null.
  EXPECT_EQ(IwBSplineCurve::CreatePointCurve(context, 3, 3, IwVector3d(0, 0, 1), refused), IW_FAILURE);
  EXPECT_EQ(refused, nullptr);
}

// The nearest point of the surface to p by a search over its domain, refined around the best
// sample: its distance and the unit normal there.
void nearestOnSurface(const IwBSplineSurface& s, const IwVector3d& p, double& distance, IwVector3d& normal) {
  // Works by sampling alone, so it does not depend on the kit's own solvers. The first grid of 41
  // by 41 points has to land near the true nearest point, because the later rounds only look
  // around the best sample so far.
  const IwExtent2d domain = s.GetNaturalUVDomain();
  double u0 = domain.GetMin().x(), u1 = domain.GetMax().x(), v0 = domain.GetMin().y(), v1 = domain.GetMax().y();
  double bestU = u0, bestV = v0;
  distance = 1e300;
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i <= 40; ++i)
      for (int j = 0; j <= 40; ++j) {
        const double u = u0 + (u1 - u0) * i / 40, v = v0 + (v1 - v0) * j / 40;
        const double d = at(s, u, v).DistanceBetween(p);
        // The best distance is kept from round to round, so it can only shrink. Of equal samples
        // the first one stays.
        if (d < distance) distance = d, bestU = u, bestV = v;
      }
    // A twentieth of the range is two grid steps, so the next window is a tenth as wide, or less
    // at an edge. Over six rounds the step falls from 1/40 of the domain to about 2.5e-7 of it.
    const double du = (u1 - u0) / 20, dv = (v1 - v0) / 20;
    // Clamping keeps the samples inside the domain when the best one lies on or near its edge.
    u0 = std::max(domain.GetMin().x(), bestU - du), u1 = std::min(domain.GetMax().x(), bestU + du);
    v0 = std::max(domain.GetMin().y(), bestV - dv), v1 = std::min(domain.GetMax().y(), bestV + dv);
  }
  s.EvaluateNormal(IwVector2d(bestU, bestV), 1, 1, normal);
}

// A quarter circle of radius 1 about the origin from a to b (a, b unit and square to each other).
IwBSplineCurve* quarter(IwContext& context, const IwVector3d& a, const IwVector3d& b) {
  CanonicalCurve c;
  c.degree = 2;
  c.points.Add(a), c.points.Add(a + b), c.points.Add(b);
  // The middle weight is the cosine of half the arc's angle, 45 degrees, which makes the conic a
  // true circle. At t = 0.5 the factor on a + b is (0.25 + 0.35355) / (0.5 + 0.35355) = 0.7071, a
  // point at distance 1 from the origin.
  c.weights.Add(1), c.weights.Add(std::sqrt(0.5)), c.weights.Add(1);
  c.rational = true;
  c.knots.Add(0), c.knots.Add(1);
  c.mults.Add(3), c.mults.Add(3);
  return makeCurve(context, c);
}

TEST(KitCoonsTest, CornerBlendOfThreeCylindersMeetsThemTangentially) {
  IwContext context;
  // The corner where three quarter cylinders of radius 1 about the axes meet: the blend is close
  // to the sphere's octant and meets each cylinder along its quarter circle.
  const IwVector3d X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  const CoonsCurvePtr arcs[3] = {CoonsCurvePtr(quarter(context, X, Y)), CoonsCurvePtr(quarter(context, Y, Z)),
                                 CoonsCurvePtr(quarter(context, Z, X))};
  // The axis of arc k is square to its plane, and a quarter turn about it takes from[k] to the
  // start of the next arc: X to Y about Z, Y to Z about X, Z to X about Y.
  const IwVector3d axes[3] = {Z, X, Y}, from[3] = {X, Y, Z};
  CoonsSurfacePtr cylinders[3];
  for (int k = 0; k < 3; ++k) {
    // A line of length 1 parallel to the axis, centred on the start of the arc. Turned by 90
    // degrees it sweeps a cylinder with the arc at half height, so the cylinder reaches past the
    // arc on both sides.
    const CoonsCurvePtr line(lineSegment(context, from[k] - axes[k] * 0.5, from[k] + axes[k] * 0.5));
    IwBSplineSurface* made = nullptr;
    ASSERT_EQ(IwBSplineSurface::CreateSurfOfRevolution(context, *line, IwVector3d(0, 0, 0), axes[k], 90.0, 0, made),
              IW_SUCCESS);
    cylinders[k].reset(made);
  }
  IwTA<IwBSplineCurve*> curves, chords;
  IwTA<IwOrTy> orientations;
  IwTA<IwBSplineSurface*> surfaces;
  for (int k = 0; k < 3; ++k) {
    // The four lists run in parallel: entry k of each describes side k of the corner.
    curves.Add(arcs[k].get()), orientations.Add(IW_OT_SAME), surfaces.Add(cylinders[k].get());
    chords.Add(nullptr);
  }
  IwTA<IwSurface*> blends;
  ASSERT_EQ(IwBSplineSurface::CreateCornerBlend(context, curves, orientations, chords, surfaces, 0.001, 0.001, blends),
            IW_SUCCESS);
  ASSERT_EQ(blends.GetSize(), 1u);
  // The caller takes over the surfaces in blends. The array goes on holding the pointer, but only
  // the smart pointer deletes it.
  const CoonsSurfacePtr blend(static_cast<IwBSplineSurface*>(blends[0]));
  ASSERT_TRUE(blend->IsKindOf(IW_KIND_BSPLINE_SURFACE));
  // The samples leave out the ends of the arcs, where two cylinders meet and there is no single
  // normal to compare with.
  for (int k = 0; k < 3; ++k)
    for (int i = 1; i < 6; ++i) {
      IwVector3d p;
      arcs[k]->EvaluatePoint(i / 6.0, p);
      double distance = 0;
      IwVector3d normal;
      nearestOnSurface(*blend, p, distance, normal);
      EXPECT_LT(distance, 0.001) << k << " " << i;
      // The cylinder's normal there: p without its component along the axis.
      IwVector3d radial = p - axes[k] * p.Dot(axes[k]);
      radial.Unitize();
      // The blend's normal may point to either side, so only the angle between the two lines
      // counts: at most 5 degrees, a cosine of at least 0.9962.
      EXPECT_GT(std::fabs(normal.Dot(radial)), std::cos(5.0 * 3.14159265358979 / 180.0)) << k << " " << i;
    }

  IwTA<IwBSplineSurface*> twoSurfaces;
  twoSurfaces.Add(cylinders[0].get()), twoSurfaces.Add(cylinders[1].get());
  EXPECT_EQ(IwBSplineSurface::CreateCornerBlend(context, curves, orientations, chords, twoSurfaces, 0.001, 0.001,
                                                blends),
            IW_FAILURE);
  IwTA<IwOrTy> reversed = orientations;
  // Arc 1 then runs from Z to Y, although arc 0 ends at Y and arc 2 starts at Z.
  reversed[1] = IW_OT_OPPOSITE;  // the loop no longer closes
  EXPECT_EQ(IwBSplineSurface::CreateCornerBlend(context, curves, reversed, chords, surfaces, 0.001, 0.001, blends),
            IW_FAILURE);
  // A refused call neither clears the list nor adds to it, so the one blend from the first call is
  // still there.
  EXPECT_EQ(blends.GetSize(), 1u);
}

}  // namespace
