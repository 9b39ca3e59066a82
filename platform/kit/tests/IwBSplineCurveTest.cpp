/*
 * Checks the B-spline curve class against three yardsticks: the data it was given, an untouched
 * curve built from the same data, and OpenCASCADE's Geom_BSplineCurve. The usual input is
 * wavyCubic, a cubic of 7 points on knots 0, 0.3, 0.55, 1.2 with multiplicities 4, 1, 2, 4, which
 * makeCurve turns into a curve. Edits work in place and are then measured with deviation or by
 * counting control points. Refusals are judged by their status and by the curve staying as it was.
 * The context is declared first so that it outlives the curves made in it.
 */
#include "platform/kit/IwCurve.h"
#include "platform/kit/NLib.h"

#include "KitTestShapes.h"
#include "OccComparison.h"

#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The largest distance between two curves over a's natural interval.
double deviation(const IwBSplineCurve& a, const IwBSplineCurve& b) {
  // Both curves are evaluated at the same 401 parameters, so a change of speed counts as a
  // deviation even if the shape is kept. The domain comes from a, so b must cover it: a trimmed
  // piece goes first and the whole curve second.
  const IwExtent1d domain = a.GetNaturalInterval();
  double largest = 0.0;
  for (int i = 0; i <= 400; ++i) {
    const double t = domain.Evaluate(i / 400.0);
    IwVector3d P, Q;
    a.EvaluatePoint(t, P);
    b.EvaluatePoint(t, Q);
    largest = std::max(largest, (P - Q).Length());
  }
  return largest;
}

using CurvePtr = std::unique_ptr<IwBSplineCurve>;

}  // namespace

// Reads the canonical data back and compares it with what went in, once polynomial and once
// rational. Rational points are held multiplied by their weight, so exact equality shows that the
// way in and out loses no bit.
TEST(IwBSplineCurveTest, CanonicalFormReadsBackBitForBit) {
  IwContext context;
  for (bool rational : {false, true}) {
    const CanonicalCurve in = wavyCubic(rational);
    CurvePtr c(makeCurve(context, in));
    ASSERT_TRUE(c);
    int32_t dimension = 0, form = 0, knotType = 0;
    uint32_t degree = 0;
    IwTA<IwVector3d> points;
    IwTA<uint32_t> mults;
    IwTA<double> knots, weights;
    ASSERT_EQ(c->GetCanonical(dimension, degree, points, form, mults, knots, knotType, weights),
              IW_SUCCESS);
    EXPECT_EQ(dimension, 3);
    EXPECT_EQ(form, 5);
    EXPECT_EQ(knotType, 1);
    EXPECT_EQ(degree, 3u);
    ASSERT_EQ(points.GetSize(), in.points.GetSize());
    for (uint32_t i = 0; i < points.GetSize(); ++i) {
      EXPECT_EQ(std::memcmp(&points[i], &in.points[i], sizeof(IwVector3d)), 0) << i;
      if (rational) {
        EXPECT_EQ(weights[i], in.weights[i]);
      }
    }
    EXPECT_EQ(weights.GetSize(), rational ? in.points.GetSize() : 0u);
    ASSERT_EQ(knots.GetSize(), in.knots.GetSize());
    for (uint32_t i = 0; i < knots.GetSize(); ++i) {
      EXPECT_EQ(knots[i], in.knots[i]);
      EXPECT_EQ(mults[i], in.mults[i]);
    }
    EXPECT_EQ(c->IsRational(), rational);
    EXPECT_EQ(c->GetNaturalInterval().GetMin(), 0.0);
    EXPECT_EQ(c->GetNaturalInterval().GetMax(), 1.2);
  }
}

// Rationality follows from weights being given, not from their values: seven weights of 1.0 still
// make a rational curve. In the record the difference is the w of the points, 1.0 here against the
// marker NLIB_NONRATIONAL in the plain curve.
TEST(IwBSplineCurveTest, WeightsGivenMakeARationalCurveEvenWhenAllOne) {
  IwContext context;
  CanonicalCurve in = wavyCubic(false);
  in.rational = true;
  for (uint32_t i = 0; i < in.points.GetSize(); ++i) in.weights.Add(1.0);
  CurvePtr c(makeCurve(context, in));
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->IsRational());
  EXPECT_EQ(c->GetGwNurbPointer()->pol->Pw[0].w, 1.0);
  CurvePtr plain(makeCurve(context, wavyCubic(false)));
  EXPECT_EQ(static_cast<const IwBSplineCurve&>(*plain).GetGwNurbPointer()->pol->Pw[3].w,
            NLIB_NONRATIONAL);
}

TEST(IwBSplineCurveTest, EvaluationAgreesWithOpenCascade) {
  IwContext context;
  for (bool rational : {false, true}) {
    const CanonicalCurve in = wavyCubic(rational);
    CurvePtr c(makeCurve(context, in));
    Handle(Geom_BSplineCurve) g = occCurve(in);
    for (int i = 0; i <= 240; ++i) {
      // Steps of 0.005 over [0, 1.2] land on the inner knots too, up to rounding: i = 60 gives 0.3
      // and i = 110 gives 0.55, where the choice of knot span matters.
      const double t = 1.2 * i / 240.0;
      gp_Pnt P;
      gp_Vec D;
      g->D1(t, P, D);
      IwVector3d values[2];
      ASSERT_EQ(c->Evaluate(t, 1, 1, values), IW_SUCCESS);
      EXPECT_LT(relative(values[0], P.XYZ()), 1e-12) << t;
      EXPECT_LT(relative(values[1], D.XYZ()), 1e-12) << t;
      IwVector3d point;
      c->EvaluatePoint(t, point);
      EXPECT_TRUE(point == values[0]);
    }
    double length = 0.0, occLength = 0.0;
    ASSERT_EQ(c->Length(c->GetNaturalInterval(), 1e-10, length), IW_SUCCESS);
    // The reference length is a sum of 20000 chords. Chords cut corners, so it falls slightly
    // short, by an amount that shrinks with the square of the step of 0.00006; hence 1e-6 here and
    // not the 1e-10 asked of Length.
    for (int i = 0; i < 20000; ++i) {
      gp_Pnt a, b;
      g->D0(1.2 * i / 20000, a);
      g->D0(1.2 * (i + 1) / 20000, b);
      occLength += a.Distance(b);
    }
    EXPECT_NEAR(length, occLength, 1e-6);
  }
}

// Each case starts from a fresh valid rational description, spoils it, and offers it both to an
// existing curve and to the factory.
TEST(IwBSplineCurveTest, NonCanonicalInputIsRefusedAndChangesNothing) {
  IwContext context;
  struct Case {
    const char* name;
    void (*spoil)(CanonicalCurve&, int32_t& dimension, int32_t& form, int32_t& knotType);
  };
  // The multiplicities must add up to points + degree + 1, here 7 + 3 + 1 = 11 from 4, 1, 2, 4.
  // The end and inner multiplicity cases shift counts so that the sum still holds, 5 + 0 + 2 + 4
  // and 4 + 1 + 4 + 2, leaving it to the multiplicity checks to refuse them.
  const Case cases[] = {
      {"dimension", [](CanonicalCurve&, int32_t& d, int32_t&, int32_t&) { d = 2; }},
      {"form", [](CanonicalCurve&, int32_t&, int32_t& f, int32_t&) { f = 4; }},
      {"knot type", [](CanonicalCurve&, int32_t&, int32_t&, int32_t& k) { k = 2; }},
      {"degree 0", [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) { c.degree = 0; }},
      {"degree 26", [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) { c.degree = 26; }},
      {"too few points",
       [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) {
         // Three points cannot carry degree 3, which needs four. The multiplicities 3 and 4 add up
         // to 3 + 3 + 1 = 7, so the sum rule is not what fails here.
         c.points.SetSize(3);
         c.knots.RemoveAll(), c.mults.RemoveAll();
         c.knots.Add(0), c.knots.Add(1), c.mults.Add(3), c.mults.Add(4);
       }},
      {"counts differ", [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) { c.mults.Add(1); }},
      {"multiplicity 0", [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) { c.mults[1] = 0; }},
      {"end multiplicity 5", [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) { c.mults[0] = 5, c.mults[1] = 0; }},
      {"inner multiplicity 4",
       [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) { c.mults[2] = 4, c.mults[3] = 2; }},
      // One more than points + degree + 1.
      {"sum one too many", [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) { c.mults[1] = 2; }},
      {"decreasing knots", [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) { c.knots[2] = 0.2; }},
      {"empty domain",
       [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) {
         for (uint32_t i = 0; i < c.knots.GetSize(); ++i) c.knots[i] = 1.0;
       }},
      {"NaN knot", [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) { c.knots[1] = NAN; }},
      {"infinite point",
       [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) { c.points[2] = IwVector3d(0, INFINITY, 0); }},
      {"NaN weight", [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) { c.weights[1] = NAN; }},
      {"zero weight", [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) { c.weights[4] = 0.0; }},
      {"negative weight", [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) { c.weights[0] = -1; }},
      {"weight count", [](CanonicalCurve& c, int32_t&, int32_t&, int32_t&) { c.weights.SetSize(3); }},
  };
  // The target is polynomial and the spoiled input rational, so a partly applied SetCanonical
  // would show in IsRational.
  CurvePtr target(makeCurve(context, wavyCubic(false)));
  for (const Case& k : cases) {
    CanonicalCurve c = wavyCubic(true);
    int32_t dimension = 3, form = 5, knotType = 1;
    k.spoil(c, dimension, form, knotType);
    EXPECT_EQ(target->SetCanonical(dimension, c.degree, c.points, form, c.mults, c.knots, knotType,
                                   &c.weights, nullptr),
              IW_FAILURE)
        << k.name;
    IwBSplineCurve* out = nullptr;
    EXPECT_EQ(IwBSplineCurve::CreateCanonical(context, dimension, c.degree, c.points, form, c.mults,
                                              c.knots, knotType, &c.weights, nullptr, out),
              IW_FAILURE)
        << k.name;
    EXPECT_EQ(out, nullptr);
    EXPECT_FALSE(target->IsRational()) << k.name;
    EXPECT_EQ(target->GetNumberControlPoints(), 7u) << k.name;
  }
}

TEST(IwBSplineCurveTest, EqualNeighbouringKnotsMergeAndIntervalsAreClipped) {
  IwContext context;
  CanonicalCurve c = wavyCubic(false);
  // 0.55 given twice with multiplicity 1 each.
  c.knots.RemoveAll(), c.mults.RemoveAll();
  // The multiplicities still add up to 11. Merging the twin 0.55 gives the distinct knots 0, 0.3,
  // 0.55, 1.2 with multiplicity 2 at index 2.
  const double knots[] = {0, 0.3, 0.55, 0.55, 1.2};
  const uint32_t mults[] = {4, 1, 1, 1, 4};
  for (int i = 0; i < 5; ++i) c.knots.Add(knots[i]), c.mults.Add(mults[i]);
  struct IntervalCase {
    IwExtent1d given;
    double min, max;
  };
  // An interval is clipped to [0, 1.2], so [-1, 0.5] becomes [0, 0.5]. A reversed, empty, NaN or
  // wholly outside interval leaves nothing to clip and falls back to the natural interval instead
  // of failing.
  const IntervalCase intervals[] = {{{0.2, 0.9}, 0.2, 0.9},
                                    {{-1.0, 0.5}, 0.0, 0.5},
                                    {{0.9, 0.2}, 0.0, 1.2},
                                    {{0.5, 0.5}, 0.0, 1.2},
                                    {{NAN, 1.0}, 0.0, 1.2},
                                    {{3.0, 4.0}, 0.0, 1.2}};
  for (const IntervalCase& k : intervals) {
    IwBSplineCurve* out = nullptr;
    ASSERT_EQ(IwBSplineCurve::CreateCanonical(context, 3, 3, c.points, 5, c.mults, c.knots, 1,
                                              nullptr, &k.given, out),
              IW_SUCCESS);
    IwTA<double> distinct;
    IwTA<uint32_t> multiplicities;
    out->GetKnots(distinct, &multiplicities);
    ASSERT_EQ(distinct.GetSize(), 4u);
    EXPECT_EQ(multiplicities[2], 2u);
    EXPECT_EQ(out->GetInterval().GetMin(), k.min);
    EXPECT_EQ(out->GetInterval().GetMax(), k.max);
    delete out;
  }
}

TEST(IwBSplineCurveTest, EditsKeepTheShape) {
  IwContext context;
  for (bool rational : {false, true}) {
    CurvePtr original(makeCurve(context, wavyCubic(rational)));
    struct Edit {
      const char* name;
      IwStatus (*apply)(IwBSplineCurve&);
      uint32_t points, degree;
    };
    // The expected counts start from 7 points. An inserted knot adds one point, so 0.55 and 0.9
    // give 9, with 0.55 going from multiplicity 2 to 3, the most a cubic takes at an inner knot.
    // Raising the degree from 3 to 5 adds 2 to the multiplicity of 4 distinct knots: 11 + 8 = 19
    // knots, and 19 - 5 - 1 = 13 points.
    const Edit edits[] = {
        {"insert one knot twice", [](IwBSplineCurve& c) { return c.InsertOneKnot(0.7, 2); }, 9, 3},
        {"insert knots",
         [](IwBSplineCurve& c) {
           IwTA<double> v;
           v.Add(0.1), v.Add(0.1), v.Add(1.0);
           return c.InsertKnots(v);
         },
         10, 3},
        {"refine (0.55 is already double)",
         [](IwBSplineCurve& c) {
           IwTA<double> v;
           v.Add(0.55), v.Add(0.9);
           return c.RefineCurve(v);
         },
         9, 3},
        {"elevate", [](IwBSplineCurve& c) { return c.DegreeElevate(5); }, 13, 5},
    };
    for (const Edit& e : edits) {
      IwCurve* copy = nullptr;
      ASSERT_EQ(original->Copy(context, copy), IW_SUCCESS);
      CurvePtr c(static_cast<IwBSplineCurve*>(copy));
      ASSERT_EQ(e.apply(*c), IW_SUCCESS) << e.name;
      EXPECT_EQ(c->GetNumberControlPoints(), e.points) << e.name;
      EXPECT_EQ(c->GetDegree(), e.degree) << e.name;
      EXPECT_LT(deviation(*original, *c), 1e-12) << e.name;
      EXPECT_EQ(c->IsRational(), rational) << e.name;
    }
    IwCurve* copy = nullptr;
    ASSERT_EQ(original->Copy(context, copy), IW_SUCCESS);
    CurvePtr trimmed(static_cast<IwBSplineCurve*>(copy));
    ASSERT_EQ(trimmed->Trim(IwExtent1d(0.2, 0.9)), IW_SUCCESS);
    EXPECT_EQ(trimmed->GetNaturalInterval().GetMin(), 0.2);
    EXPECT_EQ(trimmed->GetNaturalInterval().GetMax(), 0.9);
    // The trimmed curve is the first argument, so the samples stay within [0.2, 0.9], and equal
    // parameters must still give equal points: trimming keeps the parameterization.
    EXPECT_LT(deviation(*trimmed, *original), 1e-12);
  }
}

// Trimming to the whole natural interval clamps an unclamped curve and leaves a clamped one
// exactly as it was, rational or not.
TEST(IwBSplineCurveTest, TrimToTheWholeIntervalOnlyClampsWhatIsUnclamped) {
  IwContext context;
  for (bool rational : {false, true}) {
    CurvePtr clamped(makeCurve(context, wavyCubic(rational)));
    IwTA<double> knotsBefore, knotsAfter;
    IwTA<IwVector3d> pointsBefore, pointsAfter;
    clamped->GetKnots(knotsBefore);
    clamped->GetControlPolygon(pointsBefore);
    ASSERT_EQ(clamped->Trim(clamped->GetNaturalInterval()), IW_SUCCESS) << rational;
    clamped->GetKnots(knotsAfter);
    clamped->GetControlPolygon(pointsAfter);
    ASSERT_EQ(knotsAfter.GetSize(), knotsBefore.GetSize());
    for (uint32_t i = 0; i < knotsAfter.GetSize(); ++i) EXPECT_EQ(knotsAfter[i], knotsBefore[i]) << rational << i;
    ASSERT_EQ(pointsAfter.GetSize(), pointsBefore.GetSize());
    for (uint32_t i = 0; i < pointsAfter.GetSize(); ++i) EXPECT_TRUE(pointsAfter[i] == pointsBefore[i]) << i;
    EXPECT_EQ(clamped->GetInterval().GetMin(), clamped->GetNaturalInterval().GetMin());
    EXPECT_EQ(clamped->GetInterval().GetMax(), clamped->GetNaturalInterval().GetMax());
  }

  // A uniform cubic of six points on knots 0 … 9: its natural interval is [3, 6].
  CanonicalCurve open;
  for (int i = 0; i < 6; ++i) open.points.Add(IwVector3d(i, (i * i) % 5, 0.5 * i));
  // Ten simple knots fit 6 points + degree 3 + 1. With no repeated end knots the curve is defined
  // from U[3] = 3 to U[6] = 6, and clamping has to raise both ends to multiplicity 4.
  for (int k = 0; k < 10; ++k) open.knots.Add(k), open.mults.Add(1);
  CurvePtr unclamped(makeCurve(context, open));
  CurvePtr reference(makeCurve(context, open));
  ASSERT_TRUE(unclamped && reference);
  ASSERT_EQ(unclamped->Trim(unclamped->GetNaturalInterval()), IW_SUCCESS);
  IwTA<double> knots;
  IwTA<uint32_t> mults;
  unclamped->GetKnots(knots, &mults);
  EXPECT_EQ(knots[0], 3.0);
  EXPECT_EQ(mults[0], 4u);
  EXPECT_EQ(knots[knots.GetSize() - 1], 6.0);
  EXPECT_EQ(mults[mults.GetSize() - 1], 4u);
  EXPECT_LT(deviation(*reference, *unclamped), 1e-12);
}

TEST(IwBSplineCurveTest, BadEditsAnswer1001AndChangeNothing) {
  IwContext context;
  CurvePtr c(makeCurve(context, wavyCubic(false)));
  CurvePtr reference(makeCurve(context, wavyCubic(false)));
  EXPECT_EQ(c->InsertOneKnot(0.55, 2), IW_FAILURE);  // multiplicity would pass the degree
  EXPECT_EQ(c->InsertOneKnot(1.5, 1), IW_FAILURE);   // outside the domain
  EXPECT_EQ(c->InsertOneKnot(NAN, 1), IW_FAILURE);
  EXPECT_EQ(c->Trim(IwExtent1d(0.5, 0.5)), IW_FAILURE);
  EXPECT_EQ(c->Trim(IwExtent1d(-0.5, 0.5)), IW_FAILURE);
  // Elevation cannot go down to 2 from the curve's degree of 3, and 26 is refused here as it is in
  // canonical input.
  EXPECT_EQ(c->DegreeElevate(2), IW_FAILURE);
  EXPECT_EQ(c->DegreeElevate(26), IW_FAILURE);
  EXPECT_EQ(c->DegreeReduction(-1.0, 0), IW_FAILURE);
  EXPECT_EQ(c->DegreeReduction(NAN, 0), IW_FAILURE);
  EXPECT_EQ(c->RemoveKnots(NAN, 1, 1), IW_FAILURE);
  EXPECT_EQ(c->ReverseParameterization(IwExtent1d(1, 0), IwExtent1d(0, 1)), IW_FAILURE);
  EXPECT_EQ(c->GetNumberControlPoints(), 7u);
  EXPECT_EQ(deviation(*c, *reference), 0.0);

  // An empty curve answers queries with zeros and edits with 1001.
  IwBSplineCurve empty;
  // P starts nonzero, so the zeros seen afterwards must have been written by the failed call.
  IwVector3d P(1, 1, 1);
  EXPECT_EQ(empty.EvaluatePoint(0.5, P), IW_FAILURE);
  EXPECT_TRUE(P == IwVector3d());
  EXPECT_EQ(empty.GetDegree(), 0u);
  EXPECT_EQ(empty.GetNumberControlPoints(), 0u);
  EXPECT_EQ(empty.GetNaturalInterval().GetSize(), 0.0);
  EXPECT_FALSE(empty.IsRational());
  EXPECT_EQ(empty.InsertOneKnot(0.5, 1), IW_FAILURE);
  EXPECT_EQ(empty.Trim(IwExtent1d(0, 1)), IW_FAILURE);
  EXPECT_EQ(empty.DegreeElevate(4), IW_FAILURE);
  EXPECT_EQ(empty.DegreeReduction(0.001, 0), IW_FAILURE);
  EXPECT_EQ(empty.RemoveExtraKnots(0.001), IW_FAILURE);
  EXPECT_EQ(empty.FixupKnotVector(1e-5), IW_FAILURE);
}

TEST(IwBSplineCurveTest, DegreeElevationThenReductionGivesTheDegreeBack) {
  IwContext context;
  CurvePtr original(makeCurve(context, wavyCubic(false)));
  IwCurve* copy = nullptr;
  ASSERT_EQ(original->Copy(context, copy), IW_SUCCESS);
  CurvePtr c(static_cast<IwBSplineCurve*>(copy));
  // Raising to 4 gives a quartic that is still exactly a cubic, so the reduction can succeed. The
  // tolerance of 0.001 bounds the error of the way back, which is why the check allows that much.
  ASSERT_EQ(c->DegreeElevate(4), IW_SUCCESS);
  ASSERT_EQ(c->DegreeReduction(0.001, 0), IW_SUCCESS);
  EXPECT_EQ(c->GetDegree(), 3u);
  EXPECT_LE(deviation(*original, *c), 0.001);

  // A cubic with a strong cubic term over one span is no quadratic within 0.001.
  CanonicalCurve s;
  // The y values have the third difference 0 + 9 + 9 - 0 = 18, so y holds 18t³. The nearest
  // quadratic on [0, 1] misses that by 18/32 ≈ 0.56, far over 0.001, and the reduction has to
  // refuse.
  const double pts[][3] = {{0, 0, 0}, {1, 3, 0}, {2, -3, 0}, {3, 0, 0}};
  for (const auto& p : pts) s.points.Add(IwVector3d(p[0], p[1], p[2]));
  s.knots.Add(0), s.knots.Add(1), s.mults.Add(4), s.mults.Add(4);
  CurvePtr wave(makeCurve(context, s));
  CurvePtr same(makeCurve(context, s));
  EXPECT_EQ(wave->DegreeReduction(0.001, 0), IW_FAILURE);
  EXPECT_EQ(wave->GetDegree(), 3u);
  EXPECT_EQ(deviation(*wave, *same), 0.0);
}

TEST(IwBSplineCurveTest, DegreeReductionKeepsRationalCurvesRational) {
  // A rational quadratic quarter circle raised to degree 3 comes back as the same rational
  // quadratic: exactly on the circle, weights and all.
  IwContext context;
  CanonicalCurve arc;
  arc.degree = 2;
  arc.points.Add(IwVector3d(1, 0, 0));
  arc.points.Add(IwVector3d(1, 1, 0));
  arc.points.Add(IwVector3d(0, 1, 0));
  // The middle weight is cos 45°. At t = 0.5 both coordinates are (0.25 + 0.3536) / (0.5 + 0.3536)
  // = 0.7071, a point at distance 1; with a weight of 1 they would be 0.75 and off the circle.
  arc.weights.Add(1), arc.weights.Add(std::sqrt(0.5)), arc.weights.Add(1);
  arc.rational = true;
  arc.knots.Add(0), arc.knots.Add(1), arc.mults.Add(3), arc.mults.Add(3);
  CurvePtr c(makeCurve(context, arc));
  ASSERT_EQ(c->DegreeElevate(3), IW_SUCCESS);
  ASSERT_EQ(c->DegreeReduction(0.001, 0), IW_SUCCESS);
  EXPECT_EQ(c->GetDegree(), 2u);
  EXPECT_TRUE(c->IsRational());
  for (int i = 0; i <= 16; ++i) {
    IwVector3d p;
    c->EvaluatePoint(i / 16.0, p);
    EXPECT_NEAR(p.Length(), 1.0, 1e-9) << i;
  }
  // A rational cubic that is no quadratic stays as it was.
  CurvePtr wavy(makeCurve(context, wavyCubic(true)));
  CurvePtr same(makeCurve(context, wavyCubic(true)));
  EXPECT_EQ(wavy->DegreeReduction(0.001, 0), IW_FAILURE);
  EXPECT_EQ(deviation(*wavy, *same), 0.0);
}

TEST(IwBSplineCurveTest, KnotRemovalFixupAndRationalApproximation) {
  IwContext context;
  CurvePtr original(makeCurve(context, wavyCubic(false)));
  IwCurve* copy = nullptr;
  ASSERT_EQ(original->Copy(context, copy), IW_SUCCESS);
  CurvePtr c(static_cast<IwBSplineCurve*>(copy));
  IwTA<double> extra;
  // Two more knots make 9 points. The removal must find both superfluous and return to 7, while
  // the knots that shape the curve stay.
  extra.Add(0.15), extra.Add(0.9);
  ASSERT_EQ(c->InsertKnots(extra), IW_SUCCESS);
  ASSERT_EQ(c->RemoveExtraKnots(1e-9), IW_SUCCESS);
  EXPECT_EQ(c->GetNumberControlPoints(), 7u);
  EXPECT_LT(deviation(*original, *c), 1e-9);

  // Knots closer than the tolerance merge.
  CanonicalCurve near = wavyCubic(false);
  // The knots are now 0, 0.549996, 0.55, 1.2 with multiplicities 4, 1, 2, 4. The gap of 4e-6 is
  // under the 1e-5 given to FixupKnotVector, so the middle two merge into one knot of multiplicity
  // 3.
  near.knots[1] = 0.55 - 4e-6;
  near.mults[1] = 1;
  CurvePtr n(makeCurve(context, near));
  ASSERT_EQ(n->FixupKnotVector(1e-5), IW_SUCCESS);
  IwTA<double> knots;
  IwTA<uint32_t> mults;
  n->GetKnots(knots, &mults);
  EXPECT_EQ(knots.GetSize(), 3u);
  EXPECT_EQ(mults[1], 3u);

  CurvePtr rational(makeCurve(context, wavyCubic(true)));
  IwBSplineCurve* polynomial = nullptr;
  ASSERT_EQ(rational->ApproximateRationalCurve(context, 0.001, polynomial), IW_SUCCESS);
  CurvePtr approximation(polynomial);
  EXPECT_FALSE(approximation->IsRational());
  EXPECT_LE(deviation(*rational, *approximation), 0.001);
}

TEST(IwBSplineCurveTest, ReverseParameterizationRunsBackwards) {
  IwContext context;
  CurvePtr original(makeCurve(context, wavyCubic(true)));
  CurvePtr c(makeCurve(context, wavyCubic(true)));
  const IwExtent1d natural = c->GetNaturalInterval();
  // Passing the natural interval twice keeps the range [0, 1.2] and turns the direction, so the
  // point at t is the former one at 1.2 - t: 0.2 now shows what 1.0 showed.
  ASSERT_EQ(c->ReverseParameterization(natural, natural), IW_SUCCESS);
  for (double t : {0.0, 0.2, 0.55, 1.0, 1.2}) {
    IwVector3d P, Q;
    c->EvaluatePoint(t, P);
    original->EvaluatePoint(1.2 - t, Q);
    EXPECT_LT((P - Q).Length(), 1e-12) << t;
  }
}

TEST(IwBSplineCurveTest, ReverseParameterizationReversesTheDataAndMapsTheInterval) {
  IwContext context;
  const CanonicalCurve given = wavyCubic(true);
  IwBSplineCurve* made = nullptr;
  // This interval is not symmetric in [0, 1.2], so reversing must move it: [0.2, 0.6] becomes [1.2
  // - 0.6, 1.2 - 0.2] = [0.6, 1.0].
  const IwExtent1d piece(0.2, 0.6);
  ASSERT_EQ(IwBSplineCurve::CreateCanonical(context, 3, 3, given.points, 5, given.mults, given.knots, 1,
                                            &given.weights, &piece, made),
            IW_SUCCESS);
  CurvePtr c(made);
  const IwExtent1d natural = c->GetNaturalInterval();
  ASSERT_EQ(c->ReverseParameterization(natural, natural), IW_SUCCESS);
  int32_t dimension = 0, form = 0, knotType = 0;
  uint32_t degree = 0;
  IwTA<IwVector3d> points;
  IwTA<uint32_t> mults;
  IwTA<double> knots, weights;
  ASSERT_EQ(c->GetCanonical(dimension, degree, points, form, mults, knots, knotType, weights), IW_SUCCESS);
  const uint32_t n = given.points.GetSize();
  ASSERT_EQ(points.GetSize(), n);
  // The given points come back exactly, in reverse order, with their weights.
  for (uint32_t i = 0; i < n; ++i) {
    const IwVector3d& expected = given.points[n - 1 - i];
    EXPECT_TRUE(points[i].x() == expected.x() && points[i].y() == expected.y() && points[i].z() == expected.z())
        << i;
    EXPECT_EQ(weights[i], given.weights[n - 1 - i]) << i;
  }
  // Knots mirror as 1.2 - u and their multiplicities reverse with them, so the double knot 0.55
  // now stands first among the inner ones, at 0.65. The subtraction rounds, hence the comparison
  // within a few units in the last place, where points and weights are compared exactly.
  const double reversedKnots[] = {0.0, 1.2 - 0.55, 1.2 - 0.3, 1.2};
  const uint32_t reversedMults[] = {4, 2, 1, 4};
  ASSERT_EQ(knots.GetSize(), 4u);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(knots[i], reversedKnots[i]) << i;
    EXPECT_EQ(mults[i], reversedMults[i]) << i;
  }
  // The interval in use covers the same piece of the curve, from its other end.
  EXPECT_DOUBLE_EQ(c->GetInterval().GetMin(), 0.6);
  EXPECT_DOUBLE_EQ(c->GetInterval().GetMax(), 1.0);
}

TEST(IwBSplineCurveTest, ContinuityCodes) {
  IwContext context;
  CanonicalCurve c;
  // Knot 1: simple (C2, code 5). Knot 2: full multiplicity with collinear neighbours of unequal
  // legs (G1, code 3). Knot 3: full multiplicity at a corner (code 2).
  const double pts[][3] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 2, 0}, {6, 4, 0},
                           {7, 3, 0}, {8, 5, 0}, {9, 0, 0}, {10, 1, 0}, {11, 0, 0}};
  for (const auto& p : pts) c.points.Add(IwVector3d(p[0], p[1], p[2]));
  const double knots[] = {0, 1, 2, 3, 4};
  const uint32_t mults[] = {4, 1, 3, 3, 4};
  for (int i = 0; i < 5; ++i) c.knots.Add(knots[i]), c.mults.Add(mults[i]);
  CurvePtr curve(makeCurve(context, c));
  ASSERT_TRUE(curve);
  IwTA<double> at;
  IwTA<int32_t> codes;
  ASSERT_EQ(curve->CalculateContinuities(at, codes), IW_SUCCESS);
  ASSERT_EQ(codes.GetSize(), 5u);
  // At full multiplicity the curve passes through a control point: pts[4] at knot 2 and pts[7] at
  // knot 3. The legs at pts[4] are (1, 1) and (2, 2), the same direction at different speeds; at
  // pts[7] they are (1, 2) and (1, -5), a corner.
  EXPECT_EQ(codes[1], 5);
  EXPECT_EQ(codes[2], 3);
  EXPECT_EQ(codes[3], 2);

  // Equal legs over equal spans are C1: code 4.
  c.points[5] = IwVector3d(5, 3, 0);
  // With pts[5] at (5, 3) both legs are (1, 1), and the spans on both sides have length 1, so the
  // first derivatives agree.
  CurvePtr smooth(makeCurve(context, c));
  smooth->CalculateContinuities(at, codes);
  EXPECT_EQ(codes[2], 4);
}

TEST(IwBSplineCurveTest, LineQueryFindsTheNearestCurvePointsFirst) {
  IwContext context;
  CanonicalCurve s;
  // A parabola-like arch crossing the line y = 1 twice (x ≈ 0.29 and 1.71), nearest first.
  s.degree = 2;
  // The arch is x = 2t, y = 8t(1 - t). Setting y = 1 gives t = 0.146 and 0.854, hence x = 0.29 and
  // 1.71; seen from the query point at x = -5 the smaller one is nearer.
  s.points.Add(IwVector3d(0, 0, 0));
  s.points.Add(IwVector3d(1, 4, 0));
  s.points.Add(IwVector3d(2, 0, 0));
  s.knots.Add(0), s.knots.Add(1), s.mults.Add(3), s.mults.Add(3);
  CurvePtr c(makeCurve(context, s));
  IwSolutionArray solutions;
  const IwVector3d direction(1, 0, 0);
  ASSERT_EQ(c->GlobalPointSolve(c->GetNaturalInterval(), 13, IwVector3d(-5, 1, 0), 0.01, nullptr,
                                &direction, 0, solutions),
            IW_SUCCESS);
  ASSERT_EQ(solutions.GetSize(), 2u);
  EXPECT_LE(solutions[0].distance, solutions[1].distance);
  for (uint32_t i = 0; i < 2; ++i) {
    IwVector3d P;
    c->EvaluatePoint(solutions[i].start[0], P);
    EXPECT_NEAR(P.y(), 1.0, 1e-9);
  }
  // Nothing within tolerance: success with no solutions.
  ASSERT_EQ(c->GlobalPointSolve(c->GetNaturalInterval(), 13, IwVector3d(0, 5, 0), 0.01, nullptr,
                                &direction, 0, solutions),
            IW_SUCCESS);
  // The arch peaks at y = 2, so the line y = 5 stays 3 away from it. The array held two entries
  // from the first call, so the solver has to clear it.
  EXPECT_EQ(solutions.GetSize(), 0u);
  EXPECT_EQ(c->GlobalPointSolve(c->GetNaturalInterval(), 13, IwVector3d(), -1.0, nullptr,
                                &direction, 0, solutions),
            IW_FAILURE);
  EXPECT_EQ(c->GlobalPointSolve(c->GetNaturalInterval(), 13, IwVector3d(), 0.1, nullptr, nullptr,
                                0, solutions),
            IW_FAILURE);
  EXPECT_EQ(c->GlobalPointSolve(c->GetNaturalInterval(), 7, IwVector3d(), 0.1, nullptr,
                                &direction, 0, solutions),
            IW_FAILURE);
}

TEST(IwBSplineCurveTest, InPlaceRecordEditsMakeTheIntervalNatural) {
  IwContext context;
  CanonicalCurve in = wavyCubic(false);
  const IwExtent1d part(0.2, 0.9);
  IwBSplineCurve* out = nullptr;
  ASSERT_EQ(IwBSplineCurve::CreateCanonical(context, 3, 3, in.points, 5, in.mults, in.knots, 1,
                                            nullptr, &part, out),
            IW_SUCCESS);
  CurvePtr c(out);
  EXPECT_EQ(c->GetInterval().GetMax(), 0.9);
  // The C layer maps the knots onto [0, 1] in place.
  curve* record = c->GetGwNurbPointer();
  for (int i = 0; i <= record->knt->m; ++i) record->knt->U[i] /= 1.2;
  EXPECT_EQ(c->GetInterval().GetMin(), 0.0);
  EXPECT_EQ(c->GetInterval().GetMax(), 1.0);
  // OpenCASCADE's copy follows the edited record: trimming works in the new parameters.
  ASSERT_EQ(c->Trim(IwExtent1d(0.5, 1.0)), IW_SUCCESS);
  CurvePtr reference(makeCurve(context, in));
  IwVector3d P, Q;
  c->EvaluatePoint(0.75, P);
  reference->EvaluatePoint(0.9, Q);
  EXPECT_LT((P - Q).Length(), 1e-12);
}

// A record on a work stack wrapped "with 3 and 1" and the wrapper deleted: the wrapper copied the
// record, so the stack still owns its memory and frees it once.
TEST(IwBSplineCurveTest, RecordConstructorCopiesWhatItIsGiven) {
  IwContext context;
  CurvePtr source(makeCurve(context, wavyCubic(true)));
  stacks stack{};
  // The stack is opened by N_inurbs and closed by N_enurbs, and the copy that U_curcop makes lives
  // between the two. U_inicur puts the record into an empty state first.
  ASSERT_EQ(N_inurbs(&stack), 0);
  curve record;
  U_inicur(&record);
  ASSERT_EQ(U_curcop(static_cast<const IwBSplineCurve&>(*source).GetGwNurbPointer(), &record, &stack), 0);
  auto* wrapper = new (context) IwBSplineCurve(3, &record, 1);
  EXPECT_NE(static_cast<const IwBSplineCurve*>(wrapper)->GetGwNurbPointer(), &record);
  EXPECT_LT(deviation(*wrapper, *source), 1e-15);
  delete wrapper;
  EXPECT_EQ(record.pol->n, 6);  // still readable
  EXPECT_EQ(N_enurbs(&stack), 0);

  // This record is initialized but has no polygon or knots. The constructor has no status to
  // return and leaves an empty curve, while SetFromGwNurb can answer failure and keep what the
  // target had.
  curve broken;
  U_inicur(&broken);
  IwBSplineCurve empty(3, &broken, 1);
  EXPECT_EQ(static_cast<const IwBSplineCurve&>(empty).GetGwNurbPointer(), nullptr);

  // SetFromGwNurb copies as well; an invalid record leaves the curve as it was.
  IwBSplineCurve target;
  ASSERT_EQ(target.SetFromGwNurb(3, static_cast<const IwBSplineCurve&>(*source).GetGwNurbPointer()),
            IW_SUCCESS);
  EXPECT_LT(deviation(target, *source), 1e-15);
  EXPECT_EQ(target.SetFromGwNurb(3, &broken), IW_FAILURE);
  EXPECT_EQ(target.GetNumberControlPoints(), 7u);
}

TEST(IwBSplineCurveTest, AnExhaustedPoolRefusesWithoutDamage) {
  IwContext context;
  CurvePtr c(makeCurve(context, wavyCubic(false)));
  ASSERT_TRUE(c);
  // Setting the limit to the bytes already in use makes the next allocation fail. c is made before
  // that, so its own data exists and can be checked afterwards.
  context.GetMemPool().SetLimit(context.GetMemPool().GetBytesInUse());
  const CanonicalCurve in = wavyCubic(true);
  IwBSplineCurve* out = nullptr;
  EXPECT_EQ(IwBSplineCurve::CreateCanonical(context, 3, 3, in.points, 5, in.mults, in.knots, 1,
                                            &in.weights, nullptr, out),
            IW_FAILURE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(c->SetCanonical(3, 3, in.points, 5, in.mults, in.knots, 1, &in.weights, nullptr),
            IW_FAILURE);
  EXPECT_FALSE(c->IsRational());
  IwCurve* copy = nullptr;
  EXPECT_EQ(c->Copy(context, copy), IW_FAILURE);
  EXPECT_EQ(c->InsertOneKnot(0.7, 1), IW_FAILURE);
  EXPECT_EQ(c->GetNumberControlPoints(), 7u);
}

TEST(IwBSplineCurveTest, DegeneracyAndLengthEdgeCases) {
  IwContext context;
  CanonicalCurve point;
  point.degree = 2;
  // The points spread over 2e-13 along z, between the two tolerances tried: degenerate at 1e-12, a
  // curve at 1e-14.
  for (int i = 0; i < 3; ++i) point.points.Add(IwVector3d(1, 2, 3 + 1e-13 * i));
  point.knots.Add(0), point.knots.Add(1), point.mults.Add(3), point.mults.Add(3);
  CurvePtr p(makeCurve(context, point));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->IsDegenerate(1e-12), 1);
  EXPECT_EQ(p->IsDegenerate(1e-14), 0);
  CurvePtr wave(makeCurve(context, wavyCubic(true)));
  EXPECT_EQ(wave->IsDegenerate(1e-12), 0);

  // A tolerance of 0 still ends; the length of part of the curve adds up with the rest.
  double whole = 0, first = 0, second = 0;
  ASSERT_EQ(wave->Length(wave->GetNaturalInterval(), 0.0, whole), IW_SUCCESS);
  // 0.4 is no knot, so the split falls inside the span from 0.3 to 0.55; a length counted by whole
  // spans would not add up.
  ASSERT_EQ(wave->Length(IwExtent1d(0.0, 0.4), 0.0, first), IW_SUCCESS);
  ASSERT_EQ(wave->Length(IwExtent1d(0.4, 1.2), 0.0, second), IW_SUCCESS);
  EXPECT_NEAR(whole, first + second, 1e-11);
  EXPECT_EQ(wave->Length(IwExtent1d(0.0, 1.0), NAN, whole), IW_FAILURE);
  EXPECT_EQ(wave->Length(IwExtent1d(1.0, 0.0), 0.1, whole), IW_FAILURE);
}

TEST(IwBSplineCurveTest, HigherDerivativesAgreeWithOpenCascade) {
  IwContext context;
  for (bool rational : {false, true}) {
    const CanonicalCurve in = wavyCubic(rational);
    CurvePtr c(makeCurve(context, in));
    Handle(Geom_BSplineCurve) g = occCurve(in);
    // At the simple knot 0.3 a cubic's third derivative can jump, so agreement there means that
    // both libraries take the same side. For the polynomial curve the orders 4 and 5 are beyond
    // the degree and vanish.
    for (double t : {0.05, 0.3, 0.41, 0.9, 1.2}) {
      IwVector3d values[6];
      ASSERT_EQ(c->Evaluate(t, 5, 1, values), IW_SUCCESS);
      for (int d = 2; d <= 5; ++d) {
        const gp_Vec D = g->DN(t, d);
        // Past the degree the rational quotient rule cancels heavily in both libraries.
        EXPECT_LT(relative(values[d], D.XYZ()), d <= 3 ? 1e-11 : 1e-8) << t << " " << d;
      }
    }
  }
}

// Knots one unit in the last place apart are fine for the kit's own evaluation but too close for
// OpenCASCADE, whose refusal (an exception) must end as 1001 inside the kit.
TEST(IwBSplineCurveTest, OpenCascadeRefusalsBecome1001) {
  IwContext context;
  CanonicalCurve c;
  for (int i = 0; i < 6; ++i) c.points.Add(IwVector3d(i, i % 2, 0));
  // nextafter gives the smallest double above 1.0, so the knots still increase strictly and the
  // canonical input rules are met: 4 + 1 + 1 + 4 = 10 = 6 + 3 + 1.
  const double knots[] = {0.0, 1.0, std::nextafter(1.0, 2.0), 2.0};
  const uint32_t mults[] = {4, 1, 1, 4};
  for (int i = 0; i < 4; ++i) c.knots.Add(knots[i]), c.mults.Add(mults[i]);
  CurvePtr curve(makeCurve(context, c));
  ASSERT_TRUE(curve);
  IwVector3d P;
  EXPECT_EQ(curve->EvaluatePoint(1.0, P), IW_SUCCESS);
  EXPECT_TRUE(std::isfinite(P.x()));
  // The interval [0.5, 1.5] lies inside [0, 2], so the refusal comes from the knots; the same call
  // succeeds after the merge.
  EXPECT_EQ(curve->Trim(IwExtent1d(0.5, 1.5)), IW_FAILURE);
  EXPECT_EQ(curve->DegreeElevate(4), IW_FAILURE);
  EXPECT_EQ(curve->GetNumberControlPoints(), 6u);
  // Merging the two knots makes the curve acceptable to OpenCASCADE again.
  ASSERT_EQ(curve->FixupKnotVector(1e-5), IW_SUCCESS);
  EXPECT_EQ(curve->Trim(IwExtent1d(0.5, 1.5)), IW_SUCCESS);
}
