/*
 * Checks the routines that strips are built from by evaluating their results: derivatives across a
 * surface's sides against Open CASCADE, the sum of two curves, a curve fitted to points, strips by
 * side code, and a curve following a tangent field. The N_ functions called here return 0 on
 * success and 1 for refused input. They write into records prepared by U_inicur or U_inisur and
 * share one Stack within a test. Curve records are then wrapped in IwBSplineCurve to be evaluated.
 */
#include "platform/kit/IwTangentField.h"
#include "platform/kit/NLibStrip.h"

#include "KitTestShapes.h"

#include <Geom_BSplineSurface.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// occ_topo.cpp
Handle(Geom_BSplineSurface) occ_toGeomSurface(const surface& s);

TEST(KitStripTest, CrossBoundaryDerivativesMatchOpenCascade) {
  IwContext context;
  for (bool rational : {false, true}) {
    std::unique_ptr<IwBSplineSurface> s(makeSurface(context, wavySurface(6, 5, rational)));
    const Handle(Geom_BSplineSurface) g = occ_toGeomSurface(*s->GetGwNurbPointer());
    const IwExtent2d r = s->GetNaturalUVDomain();
    // Sides 0 … 3 as (type, at the minimum).
    const std::pair<IwSurfParamType, bool> sides[4] = {{IW_SP_U, true}, {IW_SP_V, true}, {IW_SP_U, false}, {IW_SP_V, false}};
    for (const auto& [type, atMin] : sides) {
      IwBSplineCurve* c = nullptr;
      ASSERT_EQ(s->CalculateCrossBoundaryDerivative(context, type, atMin, c), IW_SUCCESS);
      std::unique_ptr<IwBSplineCurve> curve(c);
      for (int k = 0; k <= 10; ++k) {
        // A side of constant u runs along v and the other way round. The derivative curve keeps
        // the side's own parameter, so the same value goes to both evaluators.
        const double along = (type == IW_SP_U ? r.GetInterval(1) : r.GetInterval(0)).Evaluate(k / 10.0);
        const double fixed = type == IW_SP_U ? (atMin ? r.GetMin().x() : r.GetMax().x())
                                             : (atMin ? r.GetMin().y() : r.GetMax().y());
        gp_Pnt P;
        gp_Vec du, dv;
        g->D1(type == IW_SP_U ? fixed : along, type == IW_SP_U ? along : fixed, P, du, dv);
        const gp_Vec& expected = type == IW_SP_U ? du : dv;
        IwVector3d got;
        curve->EvaluatePoint(along, got);
        // The non-rational case is held close to rounding, the rational one more loosely. The
        // bound grows with the expected vector: at length 9 the non-rational limit is 1e-10 * 10 =
        // 1e-9.
        const double tol = rational ? 1e-4 : 1e-10;
        EXPECT_NEAR(got.x(), expected.X(), tol * (1 + expected.Magnitude()));
        EXPECT_NEAR(got.y(), expected.Y(), tol * (1 + expected.Magnitude()));
        EXPECT_NEAR(got.z(), expected.Z(), tol * (1 + expected.Magnitude()));
      }
    }
  }
}

// The sum of two curves, the fit through points and the strips taken from a surface are tried in
// turn, each with input that must be refused.
TEST(KitStripTest, SumsFitsAndStrips) {
  IwContext context;
  Stack stack;
  std::unique_ptr<IwBSplineCurve> a(makeCurve(context, wavyCubic(false)));
  // b: a quadratic over another interval.
  CanonicalCurve q;
  q.degree = 2;
  for (const auto& p : {IwVector3d(0, 0, 1), IwVector3d(1, 2, 0), IwVector3d(2, 0, 3), IwVector3d(3, 1, 1)})
    q.points.Add(p);
  // Multiplicities 3 + 1 + 3 = 7 match four control points of degree 2: 4 + 2 + 1.
  q.knots.Add(5), q.knots.Add(6), q.knots.Add(7);
  q.mults.Add(3), q.mults.Add(1), q.mults.Add(3);
  std::unique_ptr<IwBSplineCurve> b(makeCurve(context, q));
  curve sum;
  U_inicur(&sum);
  ASSERT_EQ(N_symscc(a->GetGwNurbPointer(), b->GetGwNurbPointer(), 1, &sum, &stack.s), 0);
  IwBSplineCurve total(3, &sum);
  const IwExtent1d ia = a->GetNaturalInterval();
  for (int k = 0; k <= 20; ++k) {
    const double t = ia.Evaluate(k / 20.0);
    IwVector3d pa, pb, ps;
    a->EvaluatePoint(t, pa);
    // The sum lives on the interval of a, and b, over [5, 7], is read at the same fraction:
    // halfway along a, b is taken at 5 + 2 * 0.5 = 6.
    b->EvaluatePoint(5 + 2 * ia.Inversion(t), pb);
    total.EvaluatePoint(t, ps);
    EXPECT_NEAR(ps.DistanceBetween(pa + pb), 0.0, 1e-9) << k;
  }
  // A rational record is refused.
  std::unique_ptr<IwBSplineCurve> r(makeCurve(context, wavyCubic(true)));
  EXPECT_EQ(N_symscc(a->GetGwNurbPointer(), r->GetGwNurbPointer(), 1, &sum, &stack.s), 1);

  const point P[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 2, 0}, {4, 0, 0}};
  curve fit;
  U_inicur(&fit);
  // The 4 is the last index into P, not the number of points, so the fit must end at P[4]. A last
  // index of 0 leaves a single point, which is refused below.
  ASSERT_EQ(N_fitgci(P, 4, 3, 2, &fit, &stack.s), 0);
  IwBSplineCurve through(3, &fit);
  IwVector3d start, end;
  through.EvaluatePoint(0.0, start);
  through.EvaluatePoint(1.0, end);
  EXPECT_NEAR(start.DistanceBetween(IwVector3d(0, 0, 0)), 0.0, 1e-12);
  EXPECT_NEAR(end.DistanceBetween(IwVector3d(4, 0, 0)), 0.0, 1e-12);
  EXPECT_EQ(N_fitgci(P, 0, 3, 2, &fit, &stack.s), 1);

  std::unique_ptr<IwBSplineSurface> s(makeSurface(context, wavySurface(5, 4, false)));
  // Codes 1 to 4 are valid; the loop goes one past each end of that range.
  for (int code = 0; code <= 5; ++code) {
    surface strip;
    U_inisur(&strip);
    const int status = N_ascdfs(s->GetGwNurbPointer(), code, &strip, &stack.s);
    EXPECT_EQ(status, code >= 1 && code <= 4 ? 0 : 1) << code;
  }
}

// The approximating curve must agree with the field at eleven parameters spread over the line's
// interval, ends included, not just at the knots handed to it.
TEST(KitStripTest, TangentFieldCurveFollowsTheField) {
  IwContext context;
  std::unique_ptr<IwBSplineCurve> line(makeCurve(context, wavyCubic(false)));
  std::unique_ptr<IwBSplineSurface> s(makeSurface(context, wavySurface(4, 4, false)));
  const IwTangentField field(*line, *s, 1, IwVector3d(1, 0, 0), IwVector3d(0, 2, 1), nullptr);
  IwTA<double> knots;
  line->GetKnots(knots, nullptr);
  IwBSplineCurve* out = nullptr;
  ASSERT_EQ(field.ApproximateCurve(context, knots, 0.3490658588512815, out), IW_SUCCESS);
  std::unique_ptr<IwBSplineCurve> curve(out);
  const IwExtent1d interval = line->GetNaturalInterval();
  for (int k = 0; k <= 10; ++k) {
    const double t = interval.Evaluate(k / 10.0);
    IwVector3d expected, got;
    field.EvaluatePoint(t, expected);
    curve->EvaluatePoint(t, got);
    EXPECT_NEAR(got.DistanceBetween(expected), 0.0, 1e-12) << k;
  }
  // Evaluate refuses this request at a parameter inside the interval, although EvaluatePoint works
  // there.
  IwVector3d values[3];
  EXPECT_EQ(field.Evaluate(interval.GetMid(), 2, 1, values), IW_FAILURE);
}
