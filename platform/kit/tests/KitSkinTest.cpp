/*
 * Checks surfaces skinned through a row of section curves, with and without strips that set the
 * derivative across at the ends, and surfaces made by extruding a curve. The expected values come
 * from the input: the skin must meet each section at its v, take the strip's derivative times its
 * scale at that end, and the extrusion must equal the curve plus v times the direction. Sections
 * and strips remain owned by the tests and are lent as raw pointers, while the extrusion takes
 * over the curve it is given. Refused calls must leave the caller's output pointer untouched.
 */
#include "platform/kit/IwSurface.h"
#include "platform/kit/NLibStrip.h"

#include "KitTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using SkinCurvePtr = std::unique_ptr<IwBSplineCurve>;
using SkinSurfacePtr = std::unique_ptr<IwBSplineSurface>;

// The wavy cubic moved by offset (still non-rational, over [0, 1.2]).
IwBSplineCurve* movedWavy(IwContext& context, const IwVector3d& offset) {
  // Adding one offset to the control points moves the whole curve by it, because the basis
  // functions sum to one. The knots stay the same, so the sections made here differ only in
  // position.
  CanonicalCurve c = wavyCubic(false);
  for (uint32_t i = 0; i < c.points.GetSize(); ++i) c.points[i] = c.points[i] + offset;
  return makeCurve(context, c);
}

// The strip that leaves the curve along direction (the curve along v, the direction in u).
IwBSplineSurface* directionStrip(const IwBSplineCurve& c, const IwVector3d& direction) {
  Stack stack;
  surface record;
  // The record is initialised before N_ascdfv fills it; a nonzero status means there is no strip,
  // and the caller gets null.
  U_inisur(&record);
  if (N_ascdfv(c.GetGwNurbPointer(), direction.x(), direction.y(), direction.z(), 3, &record, &stack.s) != 0)
    return nullptr;
  return new IwBSplineSurface(&record);
}

// Takes a fraction of the curve's interval, not a parameter, so that a section over [0, 1.2] can
// be compared with a skin whose u runs over [0, 1]: fraction 0.5 is the curve at 0.6 and the skin
// at u = 0.5. The check is an EXPECT because the fatal ASSERT macros need a function returning
// void.
IwVector3d skinCurvePoint(const IwBSplineCurve& c, double fraction) {
  IwVector3d P;
  EXPECT_EQ(c.EvaluatePoint(c.GetNaturalInterval().Evaluate(fraction), P), IW_SUCCESS);
  return P;
}

// Point and derivative in v of a skin laid along u.
void skinD1(const IwBSplineSurface& s, double u, double v, IwVector3d& P, IwVector3d& Sv) {
  IwVector3d Su;
  EXPECT_EQ(s.Evaluate(IwVector2d(u, v), P, Su, Sv), IW_SUCCESS);
}

// The comparison is a strict less-than, so a distance of NaN fails it as well.
void skinExpectNear(const IwVector3d& got, const IwVector3d& expected, double tol) {
  EXPECT_LT(got.DistanceBetween(expected), tol) << got.x() << ' ' << got.y() << ' ' << got.z() << " against "
                                                << expected.x() << ' ' << expected.y() << ' ' << expected.z();
}

}  // namespace

// Three shifted sections get a strip at each end. Entry 0 of strips and scales belongs to the
// first section at v = 0, entry 1 to the last at v = 1. The scales differ, so mixing up the ends
// would show: the derivative must be (0.4, -0.2, 2) at the start and (-0.15, 0.2, 1) at the end.
TEST(KitSkinTest, StripsSetTheDerivativeAcrossAtBothEndsScaled) {
  IwContext context;
  const SkinCurvePtr c0(movedWavy(context, {0, 0, 0})), c1(movedWavy(context, {0.5, 0, 3})),
      c2(movedWavy(context, {0, 1, 6}));
  IwTA<IwBSplineCurve*> sections;
  sections.Add(c0.get()), sections.Add(c1.get()), sections.Add(c2.get());
  const IwVector3d d0(0.2, -0.1, 1.0), d1(-0.3, 0.4, 2.0);
  const SkinSurfacePtr start(directionStrip(*c0, d0)), end(directionStrip(*c2, d1));
  IwBSplineSurface* const strips[2] = {start.get(), end.get()};
  const double scales[2] = {2.0, 0.5};
  IwBSplineSurface* made = nullptr;
  ASSERT_EQ(IwBSplineSurface::CreateSkinnedSurface(context, sections, 0, IW_SP_U, 0.001, nullptr, nullptr, 0, nullptr,
                                                   strips, made, 3, scales),
            IW_SUCCESS);
  const SkinSurfacePtr skin(made);
  // Three sections and two derivatives leave room for the full degree 3 across.
  EXPECT_EQ(skin->GetDegree(IW_SP_V), 3u);
  // Three points and two derivatives are five conditions at each u, which five control points
  // across satisfy exactly.
  EXPECT_EQ(skin->GetNumberControlPoints(IW_SP_V), 5u);
  for (int k = 0; k <= 10; ++k) {
    const double u = k / 10.0;
    IwVector3d P, Sv;
    skinD1(*skin, u, 0.0, P, Sv);
    skinExpectNear(P, skinCurvePoint(*c0, u), 1e-9);
    skinExpectNear(Sv, d0 * 2.0, 1e-9);
    // The shifts between neighbouring sections have lengths of about 3.04 and 3.20, yet the middle
    // section must lie at exactly 0.5: sections are spaced evenly in v, not by distance.
    skinD1(*skin, u, 0.5, P, Sv);
    skinExpectNear(P, skinCurvePoint(*c1, u), 1e-9);
    skinD1(*skin, u, 1.0, P, Sv);
    skinExpectNear(P, skinCurvePoint(*c2, u), 1e-9);
    skinExpectNear(Sv, d1 * 0.5, 1e-9);
  }
}

// The section may lie on any of the strip's four sides and run with or against it; the skin has to
// find the side and take the derivative across it. The sign is that of the strip's growing
// parameter, with no flip at a maximum side: in the second case the strip goes from B + D at umin
// to B at umax, so the derivative is -D.
TEST(KitSkinTest, StripDerivativeIsTakenAwayFromTheSideTheSectionLiesOn) {
  IwContext context;
  const IwVector3d A(0, 0, 0), B(2, 0, 0), D(0, 1, 1);
  // The far section is given the interval from 3 to 7. The skin must bring both sections to a
  // common u, so that u = 0.3 still meets the far line at x = 0.6.
  const SkinCurvePtr first(lineSegment(context, A, B)), last(lineSegment(context, {0, 0, 4}, {2, 0, 4}, 3, 7));
  IwTA<IwBSplineCurve*> sections;
  sections.Add(first.get()), sections.Add(last.get());
  struct Case {
    const char* side;
    IwVector3d p00, p01, p10, p11;
    IwVector3d derivative;  // the strip's own, away from the side
  };
  const Case cases[] = {
      {"u = umin, with the section", A, B, A + D, B + D, D},
      {"u = umax, against it", B + D, A + D, B, A, D * -1.0},
      {"v = vmin, with the section", A, A + D, B, B + D, D},
      {"v = vmax, against it", B - D, B, A - D, A, D},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    const SkinSurfacePtr strip(bilinear(context, c.p00, c.p01, c.p10, c.p11));
    ASSERT_NE(strip, nullptr);
    // Null in the second entry leaves the far end without a set derivative.
    IwBSplineSurface* const strips[2] = {strip.get(), nullptr};
    IwBSplineSurface* made = nullptr;
    // The 3 after the output is an upper limit for the degree across, not a fixed degree: three
    // conditions here give 2. Null scales leave the strip's derivative as it is.
    ASSERT_EQ(IwBSplineSurface::CreateSkinnedSurface(context, sections, 0, IW_SP_U, 0.001, nullptr, nullptr, 0,
                                                     nullptr, strips, made, 3, nullptr),
              IW_SUCCESS);
    const SkinSurfacePtr skin(made);
    // Two sections and one derivative: a quadratic across, with no derivative set at the end.
    EXPECT_EQ(skin->GetDegree(IW_SP_V), 2u);
    for (const double u : {0.0, 0.3, 1.0}) {
      IwVector3d P, Sv;
      skinD1(*skin, u, 0.0, P, Sv);
      skinExpectNear(P, A + (B - A) * u, 1e-12);
      skinExpectNear(Sv, c.derivative, 1e-9);
      skinD1(*skin, u, 1.0, P, Sv);
      skinExpectNear(P, IwVector3d(2 * u, 0, 4), 1e-12);
    }
  }
}

// The overload without strips gives the reference surface, which is first checked for its knots
// and for meeting the sections. The overload with strips must then reproduce it when no strip is
// given.
TEST(KitSkinTest, WithoutStripsTheSkinInterpolatesAsBefore) {
  IwContext context;
  std::vector<SkinCurvePtr> owned;
  IwTA<IwBSplineCurve*> sections;
  for (int k = 0; k < 5; ++k) {
    // The shift alternates in x, so the skin has to bend between sections instead of following a
    // straight sweep.
    owned.emplace_back(movedWavy(context, {0.3 * (k % 2), 0.1 * k, 2.0 * k}));
    sections.Add(owned.back().get());
  }
  IwBSplineSurface* plain = nullptr;
  ASSERT_EQ(IwBSplineSurface::CreateSkinnedSurface(context, sections, 0, IW_SP_U, 0.001, nullptr, nullptr, 0, nullptr,
                                                   3, plain),
            IW_SUCCESS);
  const SkinSurfacePtr reference(plain);
  // Five sections at 0, 1/4, … 1, degree 3: one inner knot, the mean of the three inner values.
  IwTA<double> knots;
  IwTA<uint32_t> mults;
  ASSERT_EQ(reference->GetKnots(IW_SP_V, knots, &mults), IW_SUCCESS);
  ASSERT_EQ(knots.GetSize(), 3u);
  // (1/4 + 1/2 + 3/4) / 3 = 1/2. With this single knot and 4 at each end there are 9, as five
  // control points of degree 3 need: 5 + 3 + 1.
  EXPECT_DOUBLE_EQ(knots[1], 0.5);
  EXPECT_EQ(mults[0], 4u);
  EXPECT_EQ(mults[1], 1u);
  for (int k = 0; k < 5; ++k)
    for (const double u : {0.0, 0.45, 1.0}) {
      IwVector3d P;
      ASSERT_EQ(reference->EvaluatePoint(IwVector2d(u, k / 4.0), P), IW_SUCCESS);
      skinExpectNear(P, skinCurvePoint(*sections[k], u), 1e-9);
    }
  // No strip array, or one of two nulls, builds the same surface bit for bit.
  IwBSplineSurface* const none[2] = {nullptr, nullptr};
  // The cast is needed because both entries of the braced list must have the same type; a bare
  // nullptr would not compile beside &none[0].
  for (IwBSplineSurface* const* strips : {static_cast<IwBSplineSurface* const*>(nullptr), &none[0]}) {
    IwBSplineSurface* made = nullptr;
    ASSERT_EQ(IwBSplineSurface::CreateSkinnedSurface(context, sections, 0, IW_SP_U, 0.001, nullptr, nullptr, 0,
                                                     nullptr, strips, made, 3, nullptr),
              IW_SUCCESS);
    const SkinSurfacePtr same(made);
    const surface& a = *reference->GetGwNurbPointer();
    const surface& b = *same->GetGwNurbPointer();
    // Equal sizes are asserted first, since the loops index both nets with the bounds of a. n and
    // m are last indices, hence the <= in the loops.
    ASSERT_EQ(a.net->n, b.net->n);
    ASSERT_EQ(a.net->m, b.net->m);
    for (int32_t i = 0; i <= a.net->n; ++i)
      for (int32_t j = 0; j <= a.net->m; ++j) {
        EXPECT_EQ(a.net->Pw[i][j].x, b.net->Pw[i][j].x);
        EXPECT_EQ(a.net->Pw[i][j].y, b.net->Pw[i][j].y);
        EXPECT_EQ(a.net->Pw[i][j].z, b.net->Pw[i][j].z);
      }
  }
}

TEST(KitSkinTest, RefusedStripsOrScalesLeaveTheOutputAlone) {
  IwContext context;
  const SkinCurvePtr c0(movedWavy(context, {0, 0, 0})), c1(movedWavy(context, {0, 0, 3}));
  IwTA<IwBSplineCurve*> sections;
  sections.Add(c0.get()), sections.Add(c1.get());
  const SkinSurfacePtr good(directionStrip(*c0, {0, 0, 1}));
  IwBSplineSurface empty;
  struct Case {
    IwBSplineSurface* strip;
    double scale;
  };
  const Case cases[] = {{good.get(), std::nan("")}, {good.get(), HUGE_VAL}, {&empty, 1.0}};
  for (const Case& c : cases) {
    IwBSplineSurface* const strips[2] = {nullptr, c.strip};
    const double scales[2] = {1.0, c.scale};
    // The address of the context serves as a marker that is compared but never dereferenced. Null
    // would not do, because a call that cleared the output on refusal would go unnoticed.
    IwBSplineSurface* out = reinterpret_cast<IwBSplineSurface*>(&context);
    EXPECT_EQ(IwBSplineSurface::CreateSkinnedSurface(context, sections, 0, IW_SP_U, 0.001, nullptr, nullptr, 0, nullptr,
                                                     strips, out, 3, scales),
              IW_FAILURE);
    EXPECT_EQ(out, reinterpret_cast<IwBSplineSurface*>(&context));
  }
}

// A plain and a rational curve are swept, and each point must be the curve's point plus d times v,
// with d as the derivative in v throughout.
TEST(KitExtrusionTest, SweepsTheCurveAlongTheDirectionOverItsDomain) {
  IwContext context;
  const IwVector3d d(0.5, -1.0, 2.0);
  for (const bool rational : {false, true}) {
    SCOPED_TRACE(rational);
    // A second, equal curve is kept for comparison, because CreateCanonical takes ownership of the
    // one passed to it.
    const SkinCurvePtr reference(makeCurve(context, wavyCubic(rational)));
    IwSurfOfExtrusion* made = nullptr;
    ASSERT_EQ(IwSurfOfExtrusion::CreateCanonical(context, makeCurve(context, wavyCubic(rational)), d, made),
              IW_SUCCESS);
    const std::unique_ptr<IwSurfOfExtrusion> extrusion(made);
    EXPECT_TRUE(extrusion->IsKindOf(IW_KIND_BSPLINE_SURFACE));
    EXPECT_EQ(extrusion->GetDegree(IW_SP_U), 3u);
    EXPECT_EQ(extrusion->GetDegree(IW_SP_V), 1u);
    const IwExtent1d u = reference->GetNaturalInterval();
    // v over [0, 1] first, then over [-1, 2]: the same sweep, longer.
    for (const double v0 : {0.0, -1.0}) {
      const double v1 = v0 == 0.0 ? 1.0 : 2.0;
      if (v0 != 0.0) {
        IwExtent2d domain;
        // The u interval is passed back unchanged; AdjustSTEPUVDomain refuses a different one, as
        // the next test shows.
        domain.SetMinMax(IwVector2d(u.GetMin(), v0), IwVector2d(u.GetMax(), v1));
        ASSERT_EQ(extrusion->AdjustSTEPUVDomain(domain), IW_SUCCESS);
      }
      const IwExtent2d domain = extrusion->GetNaturalUVDomain();
      EXPECT_DOUBLE_EQ(domain.GetInterval(0).GetMin(), u.GetMin());
      EXPECT_DOUBLE_EQ(domain.GetInterval(0).GetMax(), u.GetMax());
      EXPECT_DOUBLE_EQ(domain.GetInterval(1).GetMin(), v0);
      EXPECT_DOUBLE_EQ(domain.GetInterval(1).GetMax(), v1);
      for (int i = 0; i <= 6; ++i)
        for (const double v : {v0, 0.5, v1}) {
          IwVector3d P, Su, Sv;
          ASSERT_EQ(extrusion->Evaluate(IwVector2d(u.Evaluate(i / 6.0), v), P, Su, Sv), IW_SUCCESS);
          // Widening the domain does not rescale v: at v = -1 the point is the curve's minus d, at
          // v = 2 it is the curve's plus 2 d.
          skinExpectNear(P, skinCurvePoint(*reference, i / 6.0) + d * v, 1e-9);
          skinExpectNear(Sv, d, 1e-9);
        }
    }
  }
}

// Zero and NaN directions and a null curve must be refused at creation, and unsuitable domains on
// a surface that already exists. That curve spans u from 2 to 4, so the first two rows of cases
// fail on u alone and the others on v.
TEST(KitExtrusionTest, RefusesBadCurvesDirectionsAndDomains) {
  IwContext context;
  const IwVector3d zero(0, 0, 0), nan(std::nan(""), 0, 0);
  for (const IwVector3d& d : {zero, nan}) {
    IwSurfOfExtrusion* out = reinterpret_cast<IwSurfOfExtrusion*>(&context);
    // The curve is taken and freed whatever the answer: LeakSanitizer would report it otherwise.
    EXPECT_EQ(IwSurfOfExtrusion::CreateCanonical(context, makeCurve(context, wavyCubic(false)), d, out), IW_FAILURE);
    EXPECT_EQ(IwSurfOfExtrusion::CreateCanonical(context, nullptr, IwVector3d(0, 0, 1), out), IW_FAILURE);
    EXPECT_EQ(out, reinterpret_cast<IwSurfOfExtrusion*>(&context));
  }
  IwSurfOfExtrusion* made = nullptr;
  ASSERT_EQ(IwSurfOfExtrusion::CreateCanonical(context, lineSegment(context, {0, 0, 0}, {1, 0, 0}, 2, 4),
                                               IwVector3d(0, 1, 0), made),
            IW_SUCCESS);
  const std::unique_ptr<IwSurfOfExtrusion> extrusion(made);
  struct Case {
    double u0, u1, v0, v1;
  };
  // Another u interval, an empty or reversed v one, NaN.
  const Case cases[] = {{2, 3, 0, 1}, {1, 4, 0, 1}, {2, 4, 1, 1}, {2, 4, 1, 0}, {2, 4, 0, std::nan("")}};
  for (const Case& c : cases) {
    IwExtent2d domain;
    domain.SetMinMax(IwVector2d(c.u0, c.v0), IwVector2d(c.u1, c.v1));
    EXPECT_EQ(extrusion->AdjustSTEPUVDomain(domain), IW_FAILURE);
    // The v interval is still the one from creation, so a refused domain leaves the surface as it
    // was.
    EXPECT_DOUBLE_EQ(extrusion->GetNaturalUVDomain().GetInterval(1).GetMax(), 1.0);
  }
}
