// The curve core of the kit: knot mapping, parameter fits, re-approximation, the joint fix, the
// control-point helpers, interpolation (against OpenCASCADE's) and the adaptive tessellation.
#include "platform/kit/IwContext.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwCurveTessDriver.h"
#include "platform/kit/NLib.h"

#include "KitTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Evaluates a bare record through IwBSplineCurve, so that records written by the N_ functions can
// be compared point by point with the curves they came from.
IwVector3d at(const curve& c, double t) {
  IwBSplineCurve wrapper(3, &c);
  IwVector3d P;
  wrapper.EvaluatePoint(t, P);
  return P;
}

}  // namespace

TEST(KitCurveCoreTest, CurktsMapsKnotsAndRefusesAnEmptyRange) {
  IwContext context;
  std::unique_ptr<IwBSplineCurve> c(makeCurve(context, wavyCubic(false)));
  ASSERT_TRUE(c);
  // This is the curve's own record, not a copy: the last check reads the new interval from c after
  // only the record was mapped.
  curve* record = c->GetGwNurbPointer();
  const IwVector3d before = at(*record, 0.3);
  // These functions return 0 for success and 1 for refusal. An empty or NaN range must be turned
  // down before any knot is written, which the unchanged first knot shows.
  EXPECT_EQ(N_curkts(record, 2.0, 2.0), 1);
  EXPECT_EQ(N_curkts(record, NAN, 3.0), 1);
  EXPECT_EQ(record->knt->U[0], 0.0);
  // The knots go from [0, 1.2] to [2, 4.4] by u → 2 + 2u, so 0.3 becomes 2.6. The control points
  // stay, and so the point once found at 0.3 is now found at 2.6.
  ASSERT_EQ(N_curkts(record, 2.0, 4.4), 0);
  EXPECT_EQ(record->knt->U[0], 2.0);
  EXPECT_EQ(record->knt->U[record->knt->m], 4.4);
  EXPECT_NEAR(record->knt->U[4], 2.6, 1e-12);  // 0.3 is a quarter of 1.2
  EXPECT_LT(at(*record, 2.6).DistanceBetween(before), 1e-12);
  EXPECT_EQ(c->GetNaturalInterval().GetMin(), 2.0);
}

TEST(KitCurveCoreTest, FitcpaKinds) {
  const point P[] = {{0, 0, 0}, {1, 0, 0}, {1, 4, 0}, {1, 4, 4}};
  // The parameters start at -1, a value no fit gives, so an entry left unwritten would show.
  double t[4] = {-1, -1, -1, -1};
  struct Case {
    int kind;
    double expected[4];
  };
  // The chords are 1, 4 and 4 long. Kind 1 spaces evenly; kind 2 goes by chord length, giving 1/9
  // and 5/9; kind 3 goes by its square root, 1, 2 and 2 of 5, giving 0.2 and 0.6. The count passed
  // is the highest index, 3 for four points.
  const Case cases[] = {{1, {0, 1.0 / 3, 2.0 / 3, 1}}, {2, {0, 1.0 / 9, 5.0 / 9, 1}}, {3, {0, 0.2, 0.6, 1}}};
  for (const Case& c : cases) {
    ASSERT_EQ(N_fitcpa(P, 3, 1, c.kind, t), 0) << c.kind;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(t[i], c.expected[i], 1e-15) << c.kind << " " << i;
  }
  // With the third argument 0 the parameters are not scaled to end at 1, so the last one is the
  // whole chord length, 1 + 4 + 4.
  ASSERT_EQ(N_fitcpa(P, 3, 0, 2, t), 0);
  EXPECT_EQ(t[3], 9.0);
  const point same[] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  // Points that all coincide have a total chord of 0 to divide by, so the fit is refused. The 7
  // shows that the output is not touched in that case.
  t[0] = 7;
  EXPECT_EQ(N_fitcpa(same, 2, 1, 2, t), 1);
  EXPECT_EQ(t[0], 7);
  const point bad[] = {{0, 0, 0}, {NAN, 0, 0}};
  EXPECT_EQ(N_fitcpa(bad, 1, 1, 2, t), 1);
  // A highest index of 0 means a single point, which spans no range, and 4 is not a known kind.
  EXPECT_EQ(N_fitcpa(P, 0, 1, 2, t), 1);
  EXPECT_EQ(N_fitcpa(P, 3, 1, 4, t), 1);
}

TEST(KitCurveCoreTest, ComcptKeepsTheNonRationalMarker) {
  const cpoint a{1, 2, 3, NLIB_NONRATIONAL}, b{3, 2, 1, NLIB_NONRATIONAL};
  cpoint r{};
  // x is 0.25 * 1 + 0.75 * 3 = 2.5. The marker is a flag and must not be blended like a weight, or
  // the result would no longer be recognised as non-rational.
  A_comcpt(0.25, &a, 0.75, &b, &r);
  EXPECT_EQ(r.w, NLIB_NONRATIONAL);
  EXPECT_DOUBLE_EQ(r.x, 2.5);
  EXPECT_DOUBLE_EQ(r.z, 1.5);
  const cpoint c{2, 4, 6, 2};
  // Mixed with a weighted point, the marker counts as weight 1, so w is 0.5 * 1 + 0.5 * 2 = 1.5.
  // The coordinates are blended as stored, already multiplied by their weight.
  A_comcpt(0.5, &a, 0.5, &c, &r);
  EXPECT_DOUBLE_EQ(r.w, 1.5);
  EXPECT_DOUBLE_EQ(r.x, 1.5);
}

TEST(KitCurveCoreTest, ArecpeComparesPointsAndWeights) {
  // A gap of 1e-14 counts as equal, the 0.001 of point e below does not, so the tolerance has to
  // lie between them.
  const cpoint a{1, 2, 3, NLIB_NONRATIONAL}, b{1, 2, 3 + 1e-14, NLIB_NONRATIONAL};
  const cpoint c{2, 4, 6, 2}, d{1, 2, 3, 1};
  EXPECT_EQ(U_arecpe(&a, &b), 1);
  EXPECT_EQ(U_arecpe(&a, &d), 0);  // the marker equals only itself
  EXPECT_EQ(U_arecpe(&c, &d), 0);  // same Cartesian point, other weight
  const cpoint e{1, 2, 3.001, NLIB_NONRATIONAL};
  EXPECT_EQ(U_arecpe(&a, &e), 0);
}

TEST(KitCurveCoreTest, AppncaApproximatesWithinTolerance) {
  IwContext context;
  std::unique_ptr<IwBSplineCurve> c(makeCurve(context, wavyCubic(true)));
  ASSERT_TRUE(c);
  Stack S;
  curve out;
  // U_inicur puts a record into its empty state, with a null control polygon. The last check
  // relies on this to tell that the refused call wrote nothing.
  U_inicur(&out);
  ASSERT_EQ(N_appnca(c->GetGwNurbPointer(), 3, 1, 4, 0, 0.1, 0.001, 0.0001, &out, &S.s), 0);
  EXPECT_EQ(out.p, 3);
  EXPECT_FALSE(nlib_isRational(&out));
  // Both curves are compared at the same parameter, which is stricter than comparing shapes: the
  // fit must also keep the parametrisation of the rational curve.
  for (double t = 0.0; t <= 1.2; t += 0.01) EXPECT_LE(at(out, t).DistanceBetween(at(*c->GetGwNurbPointer(), t)), 1e-3);
  curve untouched;
  U_inicur(&untouched);
  EXPECT_EQ(N_appnca(c->GetGwNurbPointer(), 0, 1, 4, 0, 0.1, 0.001, 0.0001, &untouched, &S.s), 1);
  EXPECT_EQ(untouched.pol, nullptr);
}

namespace {

// A cubic of two Bezier pieces joined G1 at knot 1 (multiplicity 3): the joint (2, 0, 0) has
// its neighbours on the x axis at distances 1 and 2.
CanonicalCurve g1Cubic() {
  CanonicalCurve c;
  const double xs[][3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 2, 0}, {5, 2, 0}};
  for (const auto& p : xs) c.points.Add(IwVector3d(p[0], p[1], p[2]));
  c.knots.Add(0.0), c.knots.Add(1.0), c.knots.Add(2.0);
  // The knots add up: 4 + 3 + 4 = 11, which is 7 points plus degree 3 plus 1. Multiplicity 3 at
  // knot 1 puts the curve on control point 3, the joint.
  c.mults.Add(4), c.mults.Add(3), c.mults.Add(4);
  return c;
}

}  // namespace

TEST(KitCurveCoreTest, ToocikMovesTheNeighbourOnTheSideOfQ) {
  IwContext context;
  std::unique_ptr<IwBSplineCurve> c(makeCurve(context, g1Cubic()));
  ASSERT_TRUE(c);
  curve* record = c->GetGwNurbPointer();
  const point Q{0.0, 0.0, 0.0};  // 2 before the joint: replaces point 2
  // Input and output are the same record, so the change is made in place. Q lies before the joint,
  // so point 2 moves from x = 1 to x = 0 and is then as far from the joint as point 4, which must
  // stay where it is.
  ASSERT_EQ(N_toocik(record, &Q, record, nullptr), 0);
  EXPECT_EQ(record->pol->Pw[2].x, 0.0);
  EXPECT_EQ(record->pol->Pw[2].w, NLIB_NONRATIONAL);
  EXPECT_EQ(record->pol->Pw[4].x, 4.0);
  const point off{1.0, 1.0, 0.0};  // not on the line through the joint
  EXPECT_EQ(N_toocik(record, &off, record, nullptr), 1);
  CanonicalCurve plain = wavyCubic(false);
  std::unique_ptr<IwBSplineCurve> without(makeCurve(context, plain));
  EXPECT_EQ(N_toocik(without->GetGwNurbPointer(), &Q, without->GetGwNurbPointer(), nullptr), 1);
}

TEST(KitCurveCoreTest, InterpolationPassesThePointsAtChordParameters) {
  IwContext context;
  IwTA<IwVector3d> pts;
  const double xs[][3] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 2}, {6, 0, 0}, {7, 2, 1}};
  for (const auto& p : xs) pts.Add(IwVector3d(p[0], p[1], p[2]));
  std::vector<point> raw;
  for (const IwVector3d& P : pts) raw.push_back({P.x(), P.y(), P.z()});
  std::vector<double> t(pts.GetSize());
  // The expected parameters come from the chord-length fit, kind 2, scaled to [0, 1]. The curve
  // has to use the same ones, or it would pass the points at other values of t.
  ASSERT_EQ(N_fitcpa(raw.data(), int32_t(raw.size()) - 1, 1, 2, t.data()), 0);
  IwBSplineCurve* out = nullptr;
  ASSERT_EQ(IwBSplineCurve::CreateInterpolatingCurve(context, 1, 3, 3, pts, nullptr, nullptr, 0, out), IW_SUCCESS);
  std::unique_ptr<IwBSplineCurve> curveOwner(out);
  EXPECT_EQ(out->GetDegree(), 3u);
  EXPECT_EQ(out->GetNaturalInterval().GetMin(), 0.0);
  EXPECT_EQ(out->GetNaturalInterval().GetMax(), 1.0);
  for (uint32_t i = 0; i < pts.GetSize(); ++i) {
    IwVector3d P;
    out->EvaluatePoint(t[i], P);
    EXPECT_LT(P.DistanceBetween(pts[i]), 1e-12) << i;
  }
  // Four points: the cubic is the Lagrange polynomial through them at those parameters.
  IwTA<IwVector3d> four;
  for (uint32_t i = 0; i < 4; ++i) four.Add(pts[i]);
  std::vector<double> t4(4);
  // The first four entries of t would not do: with fewer points the total chord is shorter, and
  // the last of the four parameters must again be 1.
  ASSERT_EQ(N_fitcpa(raw.data(), 3, 1, 2, t4.data()), 0);
  IwBSplineCurve* cubic = nullptr;
  ASSERT_EQ(IwBSplineCurve::CreateInterpolatingCurve(context, 1, 3, 3, four, nullptr, nullptr, 0, cubic), IW_SUCCESS);
  std::unique_ptr<IwBSplineCurve> cubicOwner(cubic);
  for (double u = 0.0; u <= 1.0; u += 0.05) {
    IwVector3d L;
    for (int i = 0; i < 4; ++i) {
      double w = 1.0;
      for (int j = 0; j < 4; ++j)
        if (j != i) w *= (u - t4[j]) / (t4[i] - t4[j]);
      L = L + four[i] * w;
    }
    IwVector3d P;
    cubic->EvaluatePoint(u, P);
    EXPECT_LT(P.DistanceBetween(L), 1e-9) << u;
  }
}

TEST(KitCurveCoreTest, InterpolationHonoursEndDerivativesAndLowersTheDegree) {
  IwContext context;
  IwTA<IwVector3d> pts, tangents;
  pts.Add(IwVector3d(0, 0, 0)), pts.Add(IwVector3d(1, 1, 0)), pts.Add(IwVector3d(2, 0, 0));
  tangents.Add(IwVector3d(0, 3, 0)), tangents.Add(IwVector3d(0, -3, 0));
  IwBSplineCurve* out = nullptr;
  // The limit of 7 is an upper bound. Five conditions fix five control points, which carry no more
  // than degree 4.
  ASSERT_EQ(IwBSplineCurve::CreateInterpolatingCurve(context, 1, 3, 7, pts, &tangents, nullptr, 0, out), IW_SUCCESS);
  std::unique_ptr<IwBSplineCurve> owner(out);
  EXPECT_EQ(out->GetDegree(), 4u);  // three points and two derivatives: five control points
  IwVector3d D[2];
  out->Evaluate(0.0, 1, 1, D);
  EXPECT_LT(D[1].DistanceBetween(tangents[0]), 1e-9);
  out->Evaluate(1.0, 1, 0, D);
  EXPECT_LT(D[1].DistanceBetween(tangents[1]), 1e-9);
  IwBSplineCurve* line = nullptr;
  IwTA<IwVector3d> two;
  two.Add(IwVector3d(0, 0, 0)), two.Add(IwVector3d(1, 0, 0));
  // Degree 3 is asked for, but two points without end derivatives fix only a straight line, so the
  // degree drops to 1.
  ASSERT_EQ(IwBSplineCurve::CreateInterpolatingCurve(context, 1, 3, 3, two, nullptr, nullptr, 0, line), IW_SUCCESS);
  std::unique_ptr<IwBSplineCurve> lineOwner(line);
  EXPECT_EQ(line->GetDegree(), 1u);
}

TEST(KitCurveCoreTest, InterpolationRefusesBadInput) {
  IwContext context;
  IwBSplineCurve* out = nullptr;
  IwTA<IwVector3d> one, doubled, nan;
  one.Add(IwVector3d(0, 0, 0));
  // Two equal neighbours have a chord of 0 and would get the same parameter, at which one curve
  // cannot be asked for two conditions.
  doubled.Add(IwVector3d(0, 0, 0)), doubled.Add(IwVector3d(0, 0, 0)), doubled.Add(IwVector3d(1, 0, 0));
  nan.Add(IwVector3d(0, 0, 0)), nan.Add(IwVector3d(NAN, 0, 0));
  EXPECT_EQ(IwBSplineCurve::CreateInterpolatingCurve(context, 1, 3, 3, one, nullptr, nullptr, 0, out), IW_FAILURE);
  EXPECT_EQ(IwBSplineCurve::CreateInterpolatingCurve(context, 1, 3, 3, doubled, nullptr, nullptr, 0, out), IW_FAILURE);
  EXPECT_EQ(IwBSplineCurve::CreateInterpolatingCurve(context, 1, 3, 3, nan, nullptr, nullptr, 0, out), IW_FAILURE);
  EXPECT_EQ(IwBSplineCurve::CreateInterpolatingCurve(context, 1, 3, 0, doubled, nullptr, nullptr, 0, out), IW_FAILURE);
  EXPECT_EQ(out, nullptr);
}

TEST(KitCurveCoreTest, TessellationFollowsItsCriteriaAndAZeroChordIsOff) {
  IwContext context;
  std::unique_ptr<IwBSplineCurve> c(makeCurve(context, wavyCubic(false)));
  ASSERT_TRUE(c);
  const IwExtent1d whole = c->GetNaturalInterval();
  IwTA<double> coarseT, fineT;
  IwTA<IwVector3d> coarse, fine;
  // Angle 20 degrees with the chord off, as the wire settings pass it.
  ASSERT_EQ(IwCurveTessDriver(0, 0.0, 20.0, 0.0, 0.0, 0).TessellateCurve(c.get(), whole, coarseT, coarse), IW_SUCCESS);
  // Only the chord height differs from the call before, so the extra points must come from it.
  ASSERT_EQ(IwCurveTessDriver(0, 0.001, 20.0, 0.0, 0.0, 0).TessellateCurve(c.get(), whole, fineT, fine), IW_SUCCESS);
  // The lower bound shows that the angle limit splits the curve. The upper bound shows that a
  // chord height of 0 means no limit; taken literally it would ask for endless splitting.
  EXPECT_GE(coarse.GetSize(), 3u);
  EXPECT_LT(coarse.GetSize(), 200u);
  EXPECT_GT(fine.GetSize(), coarse.GetSize());
  EXPECT_EQ(coarseT[0], 0.0);
  EXPECT_EQ(coarseT[coarseT.GetSize() - 1], 1.2);
  for (uint32_t i = 0; i < coarse.GetSize(); ++i) {
    IwVector3d P;
    c->EvaluatePoint(coarseT[i], P);
    // The match is exact, not within a tolerance: each returned point is the curve evaluated at
    // the returned parameter.
    EXPECT_TRUE(P == coarse[i]);
    if (i > 0) {
      EXPECT_LT(coarseT[i - 1], coarseT[i]);
    }
  }
  // Chord height: the curve's middle point of every segment lies near the segment's line
  // (the deflection is estimated, so a margin of half the height).
  for (uint32_t i = 0; i + 1 < fine.GetSize(); ++i) {
    IwVector3d M;
    c->EvaluatePoint(0.5 * (fineT[i] + fineT[i + 1]), M);
    const IwVector3d d = fine[i + 1] - fine[i];
    // The cross product's length over that of d is the distance of M from the line through the
    // segment's ends.
    EXPECT_LT((M - fine[i]).Cross(d).Length() / d.Length(), 0.0015) << i;
  }
  // Segment count and length limits.
  IwTA<double> ts;
  IwTA<IwVector3d> ps;
  // With every other criterion off, the first argument asks for at least 40 segments, and so for
  // 41 points.
  ASSERT_EQ(IwCurveTessDriver(40, 0.0, 0.0, 0.0, 0.0, 0).TessellateCurve(c.get(), whole, ts, ps), IW_SUCCESS);
  EXPECT_GE(ps.GetSize(), 41u);
  ASSERT_EQ(IwCurveTessDriver(0, 0.0, 0.0, 0.05, 0.0, 0).TessellateCurve(c.get(), IwExtent1d(0.2, 0.9), ts, ps),
            IW_SUCCESS);
  // ts still held the parameters of the whole curve, starting at 0. A first entry of 0.2 shows
  // that a successful call replaces the lists and does not append to them.
  EXPECT_EQ(ts[0], 0.2);
  for (uint32_t i = 0; i + 1 < ps.GetSize(); ++i) EXPECT_LE(ps[i].DistanceBetween(ps[i + 1]), 0.05);
}

TEST(KitCurveCoreTest, TessellationRefusesOtherKindsAndEmptyIntervals) {
  IwContext context;
  std::unique_ptr<IwBSplineCurve> c(makeCurve(context, wavyCubic(false)));
  IwBSplineCurve empty;
  IwTA<double> ts;
  IwTA<IwVector3d> ps;
  // This entry marks the list: at the end it must still be alone, so a refused call has neither
  // cleared the list nor added to it.
  ts.Add(5.0);
  const IwCurveTessDriver driver(0, 0.1, 20.0, 1.0, 0.0, 0);
  EXPECT_EQ(driver.TessellateCurve(nullptr, IwExtent1d(0, 1), ts, ps), IW_FAILURE);
  EXPECT_EQ(driver.TessellateCurve(&empty, IwExtent1d(0, 1), ts, ps), IW_FAILURE);
  EXPECT_EQ(driver.TessellateCurve(c.get(), IwExtent1d(0.5, 0.5), ts, ps), IW_FAILURE);
  EXPECT_EQ(driver.TessellateCurve(c.get(), IwExtent1d(NAN, 0.5), ts, ps), IW_FAILURE);
  EXPECT_EQ(ts.GetSize(), 1u);
}

TEST(KitCurveCoreTest, NullAndInvalidRecordsAreRefused) {
  Stack S;
  curve empty;
  U_inicur(&empty);
  const point Q{0, 0, 0};
  double t[2] = {0, 0};
  EXPECT_EQ(N_curkts(nullptr, 0, 1), 1);
  EXPECT_EQ(N_curkts(&empty, 0, 1), 1);
  EXPECT_EQ(N_fitcpa(nullptr, 1, 1, 2, t), 1);
  EXPECT_EQ(N_appnca(nullptr, 3, 1, 4, 0, 0.1, 0.001, 0.0001, &empty, &S.s), 1);
  EXPECT_EQ(N_appnca(&empty, 3, 1, 4, 0, 0.1, 0.001, 0.0001, &empty, &S.s), 1);
  EXPECT_EQ(N_toocik(nullptr, &Q, &empty, &S.s), 1);
  EXPECT_EQ(N_toocik(&empty, &Q, &empty, &S.s), 1);
  // This function answers a question, so 0 means not equal here, unlike the refusals above, which
  // return 1.
  EXPECT_EQ(U_arecpe(nullptr, nullptr), 0);
  // There is no result to look at. The check is that the call returns at all when given nulls.
  A_comcpt(1.0, nullptr, 1.0, nullptr, nullptr);
}
