/*
 * Checks how a single NURBS curve record is evaluated, edited and validated. The tests start from
 * small records, edit them in place and compare points at matching parameters before and after,
 * since an edit that keeps the shape must leave those equal. Knots are stored as distinct values
 * beside a parallel list of multiplicities, and that bookkeeping is compared exactly. Refused
 * calls return false, and several tests then confirm that the data still has its earlier state.
 */
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"
#include "geometry/Operation/tests/TestHelpers.h"
#include "platform/kit/IwOs.h"

#include "NurbsCurveRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using OperationTests::list;

namespace {

// Records the kit refuses.
std::vector<VxNurbsCurveData> refusedRecords() {
  // Four control points of degree 3 need 4 + 3 + 1 = 8 knots counted with multiplicity; 4 and 3
  // give only 7. The other fields of each record stay valid, so each one isolates a single reason
  // for refusal.
  std::vector<VxNurbsCurveData> out;
  out.push_back(VxNurbsCurveData());  // no control points
  out.push_back(curveRecord({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}}, 3, {0, 1}, {4, 3}));  // knot count
  out.push_back(curveRecord({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}}, 3, {0, 1}, {4, 4}, {1, 1}));  // weights
  out.push_back(curveRecord({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}}, 3, {1, 0}, {4, 4}));  // decreasing
  return out;
}

}  // namespace

// The control points are evenly spaced, so the curve is (3t, 0, 0): x is 1.5 at 0.5 and the length
// is 3. The tangent is the raw derivative (3, 0, 0), not a unit vector.
TEST(VxNurbsCurveAlgoEditTest, EvaluatesPointsTangentsAndLength) {
  const VxNurbsCurveData line = curveRecord({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3, {0, 1}, {4, 4});
  EXPECT_LT(distance(at(line, 0.5f), {1.5f, 0, 0}), 1e-6f);
  Vector3f tangent;
  ASSERT_TRUE(VxNurbsCurveAlgo::getTangent(tangent, 0.25f, line));
  EXPECT_LT(distance(tangent, {3, 0, 0}), 1e-5f);
  EXPECT_NEAR(VxNurbsCurveAlgo::getLength(line, 1e-6f), 3.0f, 1e-5f);
  VxNurbsCurveAlgo held;
  Vector3f P;
  EXPECT_FALSE(held.computePoint(P, 0.5f));
  held.setNurbsData(const_cast<VxNurbsCurveData*>(&line));
  ASSERT_TRUE(held.computePoint(P, 1.0f));
  EXPECT_LT(distance(P, {3, 0, 0}), 1e-6f);
}

// The calls share one copy c, so a change made by any of them shows in the final comparison with
// bad. P and out are prefilled with recognisable values because a refusal must not write to them;
// getLength has no failure flag and returns 0 instead.
TEST(VxNurbsCurveAlgoEditTest, RefusedRecordsFailAndChangeNothing) {
  const QuietKit quiet;
  for (const VxNurbsCurveData& bad : refusedRecords()) {
    VxNurbsCurveData c = bad;
    Vector3f P(7, 7, 7);
    EXPECT_FALSE(VxNurbsCurveAlgo::computePoint(P, 0.5f, c));
    EXPECT_FALSE(VxNurbsCurveAlgo::getTangent(P, 0.5f, c));
    EXPECT_EQ(P, Vector3f(7, 7, 7));
    EXPECT_EQ(VxNurbsCurveAlgo::getLength(c, 0.001f), 0.0f);
    EXPECT_FALSE(VxNurbsCurveAlgo::modifyDegree(c, 4));
    EXPECT_FALSE(VxNurbsCurveAlgo::refineCurve(c, 0.5f));
    EXPECT_FALSE(VxNurbsCurveAlgo::insertKnot(c, 0.5f, true));
    EXPECT_FALSE(VxNurbsCurveAlgo::removeKnots(c, 0.1f));
    EXPECT_FALSE(VxNurbsCurveAlgo::normalizeKnotVector(c, 0, 1));
    VxNurbsCurveData out = wavyCubicRecord();
    EXPECT_FALSE(VxNurbsCurveAlgo::trim(out, c, 0.1f, 0.4f));
    EXPECT_EQ(list(*out.getKnots()), list(*wavyCubicRecord().getKnots()));
    EXPECT_EQ(list(*c.getKnots()), list(*bad.getKnots()));
    EXPECT_EQ(c.getCVs()->m_points.size(), bad.getCVs()->m_points.size());
  }
}

TEST(VxNurbsCurveAlgoEditTest, ReversalThroughTheKitKeepsTheRange) {
  VxNurbsCurveData c = wavyCubicRecord();
  const VxKitCurvePtr kit = vxKitCurveOf(c);
  ASSERT_TRUE(kit);
  // Passing the natural interval as both old and new range mirrors the curve onto itself, t to 1 -
  // t, so 0.2 on the reversed curve meets 0.8 on the original. The multiplicities 4, 1, 2, 4 come
  // out in reverse order.
  const IwExtent1d N = kit->GetNaturalInterval();
  ASSERT_EQ(kit->ReverseParameterization(N, N), IW_SUCCESS);
  VxNurbsCurveData reversed;
  ASSERT_TRUE(vxWriteBack(reversed, *kit));
  EXPECT_LT(distance(at(reversed, 0.2f), at(c, 0.8f)), 1e-5f);
  EXPECT_EQ(list(*reversed.getKnotsMult()), (std::vector<int>{4, 2, 1, 4}));
}

TEST(VxNurbsCurveAlgoEditTest, NormalizeKnotVector) {
  VxNurbsCurveData c = wavyCubicRecord();
  const Vector3f quarter = at(c, 0.25f);
  c.setStartEnd(0.1f, 0.9f);
  // An empty target range and one with a negative start are refused, and both the knots and the
  // range from 0.1 to 0.9 survive.
  EXPECT_FALSE(VxNurbsCurveAlgo::normalizeKnotVector(c, 1.0f, 1.0f));
  EXPECT_FALSE(VxNurbsCurveAlgo::normalizeKnotVector(c, -1.0f, 1.0f));
  EXPECT_EQ(list(*c.getKnots()), (std::vector<float>{0, 0.25f, 0.5f, 1}));
  float s = 0, e = 0;
  c.getStartEnd(s, e);
  EXPECT_EQ(s, 0.1f);
  EXPECT_EQ(e, 0.9f);
  // Knots map linearly by 2 + 4k, so 0.25 becomes 3 and 0.5 becomes 4. Start and end are reset to
  // the whole new range; mapping them would have given 2.4 and 5.6.
  ASSERT_TRUE(VxNurbsCurveAlgo::normalizeKnotVector(c, 2.0f, 6.0f));
  EXPECT_EQ(list(*c.getKnots()), (std::vector<float>{2, 3, 4, 6}));
  c.getStartEnd(s, e);
  EXPECT_EQ(s, 2.0f);
  EXPECT_EQ(e, 6.0f);
  EXPECT_LT(distance(at(c, 3.0f), quarter), 1e-5f);
}

TEST(VxNurbsCurveAlgoEditTest, TrimHandsOutThePieceOrNothing) {
  const VxNurbsCurveData c = wavyCubicRecord();
  VxNurbsCurveData piece;
  ASSERT_TRUE(VxNurbsCurveAlgo::trim(piece, c, 0.1f, 0.6f));
  float s = 0, e = 0;
  piece.getStartEnd(s, e);
  EXPECT_FLOAT_EQ(s, 0.1f);
  EXPECT_FLOAT_EQ(e, 0.6f);
  EXPECT_LT(distance(at(piece, 0.3f), at(c, 0.3f)), 1e-5f);
  // End below start: reported, and no piece (the record overload leaves out as it was).
  int reports = 0;
  // The lambda captures nothing and reaches the count through this static pointer. It points to a
  // local variable, so the previous sink has to be restored before the test returns.
  static int* counter = nullptr;
  counter = &reports;
  const IwErrorSink previous = iwos_SetErrorSink([](int32_t code, const char*, int32_t, const char*) {
    if (code == 1001) ++*counter;
  });
  VxNurbsCurveData untouched = wavyCubicRecord();
  EXPECT_FALSE(VxNurbsCurveAlgo::trim(untouched, c, 0.6f, 0.1f));
  const VxKitCurvePtr kit = vxKitCurveOf(c);
  // The non-null starting value, never followed by the test, makes it visible that this overload
  // sets the pointer to null on failure. One report from each overload gives the 2 below.
  IwBSplineCurve* out = reinterpret_cast<IwBSplineCurve*>(&reports);
  EXPECT_FALSE(VxNurbsCurveAlgo::trim(out, kit.get(), 0.6f, 0.1f));
  iwos_SetErrorSink(previous);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(reports, 2);
  untouched.getStartEnd(s, e);
  EXPECT_EQ(e, 1.0f);
  EXPECT_EQ(untouched.getCVs()->getNumPoints(), 7);
}

TEST(VxNurbsCurveAlgoEditTest, ModifyDegree) {
  VxNurbsCurveData c = wavyCubicRecord();
  // Asking for the degree the curve already has returns false, just like degree 0.
  EXPECT_FALSE(VxNurbsCurveAlgo::modifyDegree(c, 3));
  EXPECT_FALSE(VxNurbsCurveAlgo::modifyDegree(c, 0));
  EXPECT_EQ(c.getDegree(), 3);
  const Vector3f mid = at(c, 0.4f);
  // Raising the degree does not change the shape, hence the tight 1e-5; the way back is
  // approximate and gets 2e-3.
  ASSERT_TRUE(VxNurbsCurveAlgo::modifyDegree(c, 5));
  EXPECT_EQ(c.getDegree(), 5);
  EXPECT_LT(distance(at(c, 0.4f), mid), 1e-5f);
  // Down again within the reduction's tolerance: the raised curve is exactly of degree 3.
  ASSERT_TRUE(VxNurbsCurveAlgo::modifyDegree(c, 3));
  EXPECT_EQ(c.getDegree(), 3);
  EXPECT_LT(distance(at(c, 0.4f), mid), 2e-3f);
  // A wavy cubic is no parabola within 0.001: refused, unchanged.
  VxNurbsCurveData wavy = wavyCubicRecord();
  EXPECT_FALSE(VxNurbsCurveAlgo::modifyDegree(wavy, 2));
  EXPECT_EQ(wavy.getDegree(), 3);
}

TEST(VxNurbsCurveAlgoEditTest, InsertKnot) {
  VxNurbsCurveData c = wavyCubicRecord();
  const Vector3f mid = at(c, 0.7f);
  // With false the call adds one to the multiplicity at that parameter; with true it fills it up
  // to the degree, here 3, whether or not the knot exists yet.
  ASSERT_TRUE(VxNurbsCurveAlgo::insertKnot(c, 0.5f, false));  // 2 → 3
  EXPECT_EQ(list(*c.getKnotsMult()), (std::vector<int>{4, 1, 3, 4}));
  EXPECT_FALSE(VxNurbsCurveAlgo::insertKnot(c, 0.5f, false));  // already the degree
  ASSERT_TRUE(VxNurbsCurveAlgo::insertKnot(c, 0.75f, true));
  EXPECT_EQ(list(*c.getKnots()), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(list(*c.getKnotsMult()), (std::vector<int>{4, 1, 3, 3, 4}));
  // The multiplicities sum to 15, and 15 - 3 - 1 = 11 control points: the original 7 plus one for
  // each of the 4 knots inserted.
  EXPECT_EQ(c.getCVs()->getNumPoints(), 11);
  EXPECT_LT(distance(at(c, 0.7f), mid), 1e-5f);
  ASSERT_TRUE(VxNurbsCurveAlgo::insertKnot(c, 0.25f, true));  // 1 → 3
  EXPECT_EQ(list(*c.getKnotsMult()), (std::vector<int>{4, 3, 3, 3, 4}));
  EXPECT_FALSE(VxNurbsCurveAlgo::insertKnot(c, NAN, false));
  EXPECT_FALSE(VxNurbsCurveAlgo::insertKnot(c, 2.0f, false));
}

TEST(VxNurbsCurveAlgoEditTest, RefineAndRemoveKnots) {
  VxNurbsCurveData c = wavyCubicRecord();
  const Vector3f mid = at(c, 0.6f);
  // The added knot at 0.8 leaves the shape as it was, so it can be taken out again within 1e-4,
  // while the original knots at 0.25 and 0.5 stay.
  ASSERT_TRUE(VxNurbsCurveAlgo::refineCurve(c, 0.8f));
  EXPECT_EQ(list(*c.getKnots()), (std::vector<float>{0, 0.25f, 0.5f, 0.8f, 1}));
  ASSERT_TRUE(VxNurbsCurveAlgo::removeExtraKnots(c, 1e-4f));
  EXPECT_EQ(list(*c.getKnots()), (std::vector<float>{0, 0.25f, 0.5f, 1}));
  EXPECT_LT(distance(at(c, 0.6f), mid), 1e-4f);
  ASSERT_TRUE(VxNurbsCurveAlgo::refineCurve(c, 0.8f));
  ASSERT_TRUE(VxNurbsCurveAlgo::removeKnots(c, 1e-4f));
  EXPECT_EQ(c.getCVs()->getNumPoints(), 7);
}

TEST(VxNurbsCurveAlgoEditTest, KnotVectorForms) {
  QsArray<float> knots{9}, full;
  QsArray<int> mults{9};
  // Runs of equal values collapse into one knot with a count, replacing the leftover 9s, and the
  // expansion gives the flat list back. The counts 3 + 1 + 3 total 7.
  VxNurbsCurveAlgo::computeKnotsAndMult(knots, mults, QsArray<float>{0, 0, 0, 0.5f, 1, 1, 1});
  EXPECT_EQ(list(knots), (std::vector<float>{0, 0.5f, 1}));
  EXPECT_EQ(list(mults), (std::vector<int>{3, 1, 3}));
  VxNurbsCurveAlgo::computeKnotsWithoutMult(full, knots, mults);
  EXPECT_EQ(list(full), (std::vector<float>{0, 0, 0, 0.5f, 1, 1, 1}));
  EXPECT_EQ(VxNurbsCurveAlgo::computeNumKnots(mults), 7);
  EXPECT_EQ(VxNurbsCurveAlgo::computeNumKnots(QsArray<int>()), 0);
  // An empty vector gives empty lists.
  VxNurbsCurveAlgo::computeKnotsAndMult(knots, mults, QsArray<float>());
  EXPECT_TRUE(knots.empty());
  EXPECT_TRUE(mults.empty());
}

TEST(VxNurbsCurveAlgoEditTest, VerifNurbsDataAcceptsPolynomialCurves) {
  struct Case {
    VxNurbsCurveData curve;
    bool valid;
  };
  // Refused in turn: two weights for three points; a two-point curve of degree 1, even though its
  // 2 + 2 knots equal 2 + 1 + 1; 5 knots where 3 + 2 + 1 = 6 are needed; three knot values beside
  // two multiplicities.
  const Case cases[] = {
      {wavyCubicRecord(), true},  // no weights: a polynomial curve
      {curveRecord({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 2, {0, 1}, {3, 3}, {1, 2, 1}), true},
      {curveRecord({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 2, {0, 1}, {3, 3}, {1, 2}), false},
      {curveRecord({{0, 0, 0}, {1, 1, 0}}, 1, {0, 1}, {2, 2}), false},
      {curveRecord({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 2, {0, 1}, {3, 2}), false},
      {curveRecord({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 2, {0, 0.5f, 1}, {3, 3}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(VxNurbsCurveAlgo::verifNurbsData(c.curve), c.valid);
  VxNurbsCurveData out;
  EXPECT_FALSE(VxNurbsCurveAlgo().makeGoodNurbsData(out, wavyCubicRecord(), true));
}
