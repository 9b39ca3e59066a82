/*
 * Checks B-spline surfaces against three references: the canonical data they were built from, the
 * same surface in Open CASCADE, and the boundary curves they have to meet. The shared shape
 * helpers supply canonical data, makeSurface turns it into a surface, and occSurface feeds the
 * same data to Open CASCADE, so both evaluators start from one source. Several tests run once
 * without and once with weights, because the rational form is stored and evaluated differently.
 * Each test declares its IwContext first, so it is destroyed after the surfaces and curves created
 * with it.
 */
#include "platform/kit/IwSurface.h"
#include "platform/kit/NLib.h"

#include "KitTestShapes.h"
#include "OccComparison.h"

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Builds the Open CASCADE twin of a canonical surface. The pole counts are not passed in but
// derived from the knot multiplicities, so the point list has to agree with them or the indexing
// below runs off.
Handle(Geom_BSplineSurface) occSurface(const CanonicalSurface& s) {
  const int nU = int(s.uMults.GetSize()), nV = int(s.vMults.GetSize());
  // Poles in one direction are the multiplicity sum minus degree minus 1: for a cubic whose
  // multiplicities add up to 10, -3 - 1 + 10 gives 6. The degree is cast to int before it is
  // negated because an unsigned value would wrap.
  int uCount = -int(s.uDegree) - 1, vCount = -int(s.vDegree) - 1;
  for (uint32_t m : s.uMults) uCount += int(m);
  for (uint32_t m : s.vMults) vCount += int(m);
  TColgp_Array2OfPnt poles(1, uCount, 1, vCount);
  TColStd_Array2OfReal weights(1, uCount, 1, vCount);
  for (int i = 0; i < uCount; ++i)
    for (int j = 0; j < vCount; ++j) {
      // The canonical list runs fastest in v, hence i * vCount + j, while the Open CASCADE arrays
      // count from 1.
      const IwVector3d& P = s.points[i * vCount + j];
      poles(i + 1, j + 1).SetCoord(P.x(), P.y(), P.z());
      // A non-rational surface may come with an empty weight list, so the list is read only when
      // rational is set. Poles stay plain coordinates here, not multiplied by their weight.
      weights(i + 1, j + 1) = s.rational ? s.weights[i * vCount + j] : 1.0;
    }
  TColStd_Array1OfReal uKnots(1, nU), vKnots(1, nV);
  TColStd_Array1OfInteger uMults(1, nU), vMults(1, nV);
  for (int i = 0; i < nU; ++i) uKnots(i + 1) = s.uKnots[i], uMults(i + 1) = int(s.uMults[i]);
  for (int i = 0; i < nV; ++i) vKnots(i + 1) = s.vKnots[i], vMults(i + 1) = int(s.vMults[i]);
  // The handle takes over the new object and frees it by reference count.
  return new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults, int(s.uDegree),
                                 int(s.vDegree));
}

using SurfacePtr = std::unique_ptr<IwBSplineSurface>;

}  // namespace

TEST(IwBSplineSurfaceTest, CanonicalFormReadsBackWithVFastest) {
  IwContext context;
  for (bool rational : {false, true}) {
    // Different counts in u and v make a mixed-up row and column order show: with 5 points per
    // row, point (4, 2) is entry 22.
    const CanonicalSurface in = wavySurface(6, 5, rational);
    SurfacePtr s(makeSurface(context, in));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetNumberControlPoints(IW_SP_U), 6u);
    EXPECT_EQ(s->GetNumberControlPoints(IW_SP_V), 5u);
    EXPECT_EQ(s->GetDegree(IW_SP_U), 3u);
    // The C net holds row i = u index: point (i, j) of the canonical list at i·nV + j.
    const surface* record = static_cast<const IwBSplineSurface&>(*s).GetGwNurbPointer();
    const cpoint& P = record->net->Pw[4][2];
    // In the rational case the net stores coordinates multiplied by w, so they are divided before
    // comparing.
    const double w = rational ? P.w : 1.0;
    EXPECT_TRUE(IwVector3d(P.x / w, P.y / w, P.z / w) == in.points[4 * 5 + 2]);
    uint32_t uDegree, vDegree;
    int32_t form, knotType;
    IwTA<IwVector3d> points;
    IwTA<uint32_t> uMults, vMults;
    IwTA<double> uKnots, vKnots, weights;
    ASSERT_EQ(s->GetCanonical(uDegree, vDegree, points, form, uMults, vMults, uKnots, vKnots,
                              knotType, weights),
              IW_SUCCESS);
    EXPECT_EQ(form, 9);
    EXPECT_EQ(knotType, 1);
    // Stops here on a wrong size, since the loop below indexes all 6 * 5 = 30 entries.
    ASSERT_EQ(points.GetSize(), 30u);
    for (uint32_t k = 0; k < 30; ++k) {
      // Compared without a tolerance: the coordinates must come back as the same doubles, also
      // when the net held them multiplied by weights.
      EXPECT_EQ(points[k].x(), in.points[k].x());
      EXPECT_EQ(points[k].y(), in.points[k].y());
      EXPECT_EQ(points[k].z(), in.points[k].z());
      if (rational) {
        EXPECT_EQ(weights[k], in.weights[k]);
      }
    }
    // A non-rational surface reports an empty weight list, not a list of ones.
    EXPECT_EQ(weights.GetSize(), rational ? 30u : 0u);
    ASSERT_EQ(vKnots.GetSize(), in.vKnots.GetSize());
    for (uint32_t k = 0; k < vKnots.GetSize(); ++k) {
      EXPECT_EQ(vKnots[k], in.vKnots[k]);
      EXPECT_EQ(vMults[k], in.vMults[k]);
    }
    const IwExtent2d domain = s->GetNaturalUVDomain();
    EXPECT_EQ(domain.GetMax().x(), 2.0);
    EXPECT_EQ(domain.GetMax().y(), 2.0);
    EXPECT_EQ(s->IsRational(), rational);
  }
}

TEST(IwBSplineSurfaceTest, EvaluationAndNormalsAgreeWithOpenCascade) {
  IwContext context;
  for (bool rational : {false, true}) {
    const CanonicalSurface in = wavySurface(7, 6, rational);
    SurfacePtr s(makeSurface(context, in));
    Handle(Geom_BSplineSurface) g = occSurface(in);
    for (int i = 0; i <= 20; ++i)
      for (int j = 0; j <= 20; ++j) {
        // Steps of 0.1 over the domain [0, 2]. Multiplying before dividing makes i = 20 give
        // exactly 2.0, so the far ends are tested without stepping outside.
        const double u = 2.0 * i / 20, v = 2.0 * j / 20;
        gp_Pnt P;
        gp_Vec Du, Dv;
        g->D1(u, v, P, Du, Dv);
        IwVector3d point, du, dv, normal, viaPoint;
        ASSERT_EQ(s->Evaluate(IwVector2d(u, v), point, du, dv), IW_SUCCESS);
        EXPECT_LT(relative(point, P.XYZ()), 1e-12);
        EXPECT_LT(relative(du, Du.XYZ()), 1e-12);
        EXPECT_LT(relative(dv, Dv.XYZ()), 1e-12);
        // The point-only call must agree with the call that also returns derivatives.
        s->EvaluatePoint(IwVector2d(u, v), viaPoint);
        EXPECT_LT((viaPoint - point).Length(), 1e-12);
        ASSERT_EQ(s->EvaluateNormal(IwVector2d(u, v), 1, 1, normal), IW_SUCCESS);
        // Fixes the length and the sense of the normal: unit length, along du × dv and not dv ×
        // du.
        const gp_Vec n = Du.Crossed(Dv).Normalized();
        EXPECT_LT(relative(normal, n.XYZ()), 1e-12);
      }
  }
}

// The direction names the parameter held fixed: IW_SP_V at 0.3 gives the curve (t, 0.3), which
// runs along u. The curve keeps the surface's own parameter, so the same t from 0 to 2 serves both
// sides.
TEST(IwBSplineSurfaceTest, IsoCurveEvaluatesAsTheSurface) {
  IwContext context;
  for (bool rational : {false, true}) {
    SurfacePtr s(makeSurface(context, wavySurface(6, 6, rational)));
    for (IwSurfParamType direction : {IW_SP_V, IW_SP_U}) {
      IwBSplineCurve* iso = nullptr;
      ASSERT_EQ(s->CreateIsoParametricCurve(context, direction, 0.3, 0.0, nullptr, iso), IW_SUCCESS);
      // The curve comes back as a raw pointer that the caller owns.
      std::unique_ptr<IwBSplineCurve> curve(iso);
      EXPECT_EQ(curve->IsRational(), rational);
      for (int i = 0; i <= 40; ++i) {
        const double t = 2.0 * i / 40;
        IwVector3d P, Q;
        curve->EvaluatePoint(t, P);
        s->EvaluatePoint(direction == IW_SP_V ? IwVector2d(t, 0.3) : IwVector2d(0.3, t), Q);
        EXPECT_LT((P - Q).Length(), 1e-12) << t;
      }
    }
    IwBSplineCurve* none = nullptr;
    // The domain ends at 2.0, so 2.5 lies outside. NaN gets its own check because it compares
    // false with both bounds and would slip past a plain range test. The output pointer must stay
    // null on failure.
    EXPECT_EQ(s->CreateIsoParametricCurve(context, IW_SP_V, 2.5, 0.0, nullptr, none), IW_FAILURE);
    EXPECT_EQ(s->CreateIsoParametricCurve(context, IW_SP_V, NAN, 0.0, nullptr, none), IW_FAILURE);
    EXPECT_EQ(none, nullptr);
  }
}

TEST(IwBSplineSurfaceTest, NonCanonicalInputIsRefusedAndChangesNothing) {
  IwContext context;
  SurfacePtr target(makeSurface(context, wavySurface(5, 4, false)));
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*spoil)(CanonicalSurface&, int32_t& form, int32_t& knotType);
  };
  const Case cases[] = {
      {"form", [](CanonicalSurface&, int32_t& f, int32_t&) { f = 5; }},
      {"knot type", [](CanonicalSurface&, int32_t&, int32_t& k) { k = 0; }},
      {"degree 0", [](CanonicalSurface& s, int32_t&, int32_t&) { s.vDegree = 0; }},
      {"point count", [](CanonicalSurface& s, int32_t&, int32_t&) { s.points.SetSize(41); }},
      {"u multiplicity sum", [](CanonicalSurface& s, int32_t&, int32_t&) { s.uMults[1] = 2; }},
      {"v inner multiplicity", [](CanonicalSurface& s, int32_t&, int32_t&) { s.vMults[1] = 4; }},
      {"decreasing v knots", [](CanonicalSurface& s, int32_t&, int32_t&) { s.vKnots[1] = 2.5; }},
      {"NaN point", [](CanonicalSurface& s, int32_t&, int32_t&) { s.points[7] = IwVector3d(NAN, 0, 0); }},
      {"zero weight", [](CanonicalSurface& s, int32_t&, int32_t&) { s.weights[3] = 0.0; }},
      {"infinite knot", [](CanonicalSurface& s, int32_t&, int32_t&) { s.uKnots[0] = -INFINITY; }},
  };
  for (const Case& k : cases) {
    // A fresh valid input for each case, so exactly one thing is wrong at a time. It has 8 x 5 =
    // 40 points, which makes 41 one too many, and it is rational so that there is a weight to
    // spoil.
    CanonicalSurface s = wavySurface(8, 5, true);
    int32_t form = 9, knotType = 1;
    k.spoil(s, form, knotType);
    EXPECT_EQ(target->SetCanonical(s.uDegree, s.vDegree, s.points, form, s.uMults, s.vMults,
                                   s.uKnots, s.vKnots, knotType, &s.weights),
              IW_FAILURE)
        << k.name;
    // The target is 5 x 4 without weights and the refused input 8 x 5 with weights, so a partly
    // applied input would show in the count or in the rational flag.
    EXPECT_EQ(target->GetNumberControlPoints(IW_SP_U), 5u) << k.name;
    EXPECT_FALSE(target->IsRational()) << k.name;
  }
  IwBSplineSurface empty;
  // Starts non-zero so that the reset of P to the zero vector by the failing evaluation can be
  // seen.
  IwVector3d P(1, 2, 3), N(1, 2, 3);
  EXPECT_EQ(empty.EvaluatePoint(IwVector2d(0, 0), P), IW_FAILURE);
  EXPECT_EQ(empty.EvaluateNormal(IwVector2d(0, 0), 1, 1, N), IW_FAILURE);
  EXPECT_TRUE(P == IwVector3d());
  EXPECT_EQ(empty.GetNumberControlPoints(IW_SP_V), 0u);
}

TEST(IwBSplineSurfaceTest, RecordConstructorCopies) {
  IwContext context;
  SurfacePtr s(makeSurface(context, wavySurface(5, 5, true)));
  const surface* record = static_cast<const IwBSplineSurface&>(*s).GetGwNurbPointer();
  IwBSplineSurface copy(record);
  // The copy must hold a record of its own, not point at the one it was given.
  EXPECT_NE(static_cast<const IwBSplineSurface&>(copy).GetGwNurbPointer(), record);
  IwVector3d P, Q;
  copy.EvaluatePoint(IwVector2d(0.7, 1.3), P);
  s->EvaluatePoint(IwVector2d(0.7, 1.3), Q);
  EXPECT_TRUE(P == Q);
  // A record that was only initialised, with no control net, must give an empty surface.
  surface broken;
  U_inisur(&broken);
  IwBSplineSurface empty(&broken);
  EXPECT_EQ(empty.GetNumberControlPoints(IW_SP_U), 0u);
}

TEST(IwBSplineSurfaceTest, NSidedPatchesMeetTheBoundariesAndEachOther) {
  IwContext context;
  // A three-sided loop in space: a wavy cubic with inner knots, a bulging cubic and a line.
  std::vector<std::unique_ptr<IwBSplineCurve>> owned;
  // The loop must close, so this curve has to run from the origin, where the line ends, to (6.5,
  // -0.5, 0), where the bulge starts.
  owned.emplace_back(makeCurve(context, wavyCubic(false)));
  CanonicalCurve bulge;
  for (const IwVector3d& p : {IwVector3d(6.5, -0.5, 0), IwVector3d(7, 2, 1), IwVector3d(5, 4, 3), IwVector3d(3, 5, 2)})
    bulge.points.Add(p);
  // Two knots of multiplicity 4 fit the four points (8 - 3 - 1 = 4) and put this curve on the
  // interval [2, 5], so the patches can't rely on all boundaries sharing one parameter range.
  bulge.knots.Add(2.0), bulge.knots.Add(5.0);
  bulge.mults.Add(4), bulge.mults.Add(4);
  owned.emplace_back(makeCurve(context, bulge));
  owned.emplace_back(lineSegment(context, IwVector3d(3, 5, 2), IwVector3d(0, 0, 0)));
  IwTA<IwBSplineCurve*> loop, tangents;
  // One null tangent per boundary: no tangent curves are prescribed.
  for (const auto& c : owned) loop.Add(c.get()), tangents.Add(nullptr);
  IwTA<IwSurface*> made;
  ASSERT_EQ(IwBSplineSurface::CreateNSidedPatch(context, loop, tangents, 1e-9, made, 0, nullptr, nullptr), IW_SUCCESS);
  ASSERT_EQ(made.GetSize(), 3u);
  std::vector<SurfacePtr> patches;
  // The patches come back as raw pointers and pass into owning ones here. The downcast relies on
  // the call making B-spline surfaces.
  for (IwSurface* s : made) patches.emplace_back(static_cast<IwBSplineSurface*>(s));
  // Takes u and v as fractions of the patch's domain, so the checks don't depend on its actual
  // knot range.
  const auto at = [](const IwSurface& s, double u, double v) {
    IwVector3d p;
    s.EvaluatePoint(s.GetNaturalUVDomain().Evaluate(u, v), p);
    return p;
  };
  const auto on = [](const IwBSplineCurve& c, double f) {
    IwVector3d p;
    c.EvaluatePoint(c.GetNaturalInterval().Evaluate(f), p);
    return p;
  };
  // With no centre given, the patches meet at the mean of the boundaries' middle points.
  IwVector3d centre;
  for (const auto& c : owned) centre += on(*c, 0.5);
  centre = centre * (1.0 / 3.0);
  for (uint32_t p = 0; p < 3; ++p) {
    const IwBSplineCurve& here = *owned[p];
    // Adding 2 steps back by one round the loop: p = 0 gives 2. Writing p - 1 would wrap in
    // unsigned arithmetic and give 0.
    const IwBSplineCurve& before = *owned[(p + 2) % 3];
    const IwBSplineSurface& next = *patches[(p + 1) % 3];
    for (int k = 0; k <= 10; ++k) {
      const double t = 0.1 * k;
      // v = 0 runs along boundary p to its middle, u = 0 back along boundary p - 1 to its middle.
      EXPECT_NEAR(at(*patches[p], t, 0).DistanceBetween(on(here, 0.5 * t)), 0.0, 1e-9) << p << " " << t;
      // At t = 0 this is the end of the previous boundary, the corner it shares with boundary p;
      // at t = 1 it is that boundary's middle.
      EXPECT_NEAR(at(*patches[p], 0, t).DistanceBetween(on(before, 1.0 - 0.5 * t)), 0.0, 1e-9) << p << " " << t;
      // The inner curve from the middle of boundary p is this patch's u = 1 and the next one's v = 1.
      EXPECT_NEAR(at(*patches[p], 1, t).DistanceBetween(at(next, t, 1)), 0.0, 1e-9) << p << " " << t;
    }
    EXPECT_NEAR(at(*patches[p], 1, 1).DistanceBetween(centre), 0.0, 1e-9) << p;
  }

  // A given centre is used when asked for with a normal.
  const IwPoint3d given(3, 1, 4);
  const IwVector3d up(0, 0, 1);
  IwTA<IwSurface*> steered;
  ASSERT_EQ(IwBSplineSurface::CreateNSidedPatch(context, loop, tangents, 1e-9, steered, 1, &given, &up), IW_SUCCESS);
  for (IwSurface* s : steered) {
    // Takes ownership of each patch in turn, so it is freed at the end of its pass.
    const SurfacePtr patch(static_cast<IwBSplineSurface*>(s));
    EXPECT_NEAR(at(*patch, 1, 1).DistanceBetween(given), 0.0, 1e-9);
  }

  // Refused, nothing appended: two boundaries, a gap, a rational boundary, a null one.
  std::unique_ptr<IwBSplineCurve> shifted(lineSegment(context, IwVector3d(3, 5, 2), IwVector3d(0, 0, 0.01)));
  std::unique_ptr<IwBSplineCurve> rational(makeCurve(context, wavyCubic(true)));
  IwTA<IwBSplineCurve*> two, gap, withRational, withNull;
  two.Add(loop[0]), two.Add(loop[1]);
  // The shifted line ends 0.01 above the start of the first curve, far more than the 1e-6 allowed
  // below.
  gap.Add(loop[0]), gap.Add(loop[1]), gap.Add(shifted.get());
  withRational.Add(rational.get()), withRational.Add(loop[1]), withRational.Add(loop[2]);
  withNull.Add(loop[0]), withNull.Add(nullptr), withNull.Add(loop[2]);
  for (const IwTA<IwBSplineCurve*>* bad : {&two, &gap, &withRational, &withNull}) {
    IwTA<IwSurface*> none;
    EXPECT_EQ(IwBSplineSurface::CreateNSidedPatch(context, *bad, tangents, 1e-6, none, 0, nullptr, nullptr), IW_FAILURE);
    EXPECT_EQ(none.GetSize(), 0u);
  }
}
