/*
 * Checks that VxNurbsCurveAlgo::reverseParametrization turns a curve record around in place:
 * points, normals, weights and multiplicities in opposite order, knots mirrored, the closure flag
 * kept. validCases pairs input records with hand-worked knots; the first test reverses a copy,
 * compares it with the untouched record, samples both curves in opposite directions, then reverses
 * again to get back to the start. The second test feeds in records that are refused and uses
 * expectSameRecord to show that none of the compared fields moved.
 */
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"

#include "NurbsCurveRecords.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using OperationTests::list;

namespace {

// The braced return uses the vector's iterator-range constructor, since reverse iterators do not
// convert to T, so {1, 2, 3} comes back as {3, 2, 1}.
template <typename T>
std::vector<T> reversed(std::vector<T> v) {
  return {v.rbegin(), v.rend()};
}

// Works on its own copy of the record. setStartEnd must accept the range, or the calling test
// fails while the case is still being built.
VxNurbsCurveData withRange(VxNurbsCurveData c, float start, float end) {
  EXPECT_TRUE(c.setStartEnd(start, end));
  return c;
}

VxNurbsCurveData withNormalsAndClosure(VxNurbsCurveData c, bool closed) {
  VxPolylineData& cvs = *c.getCVs();
  // Point i gets the normal (0, 0, i + 1), so no two normals are equal and an order left
  // unreversed shows up in the comparison.
  for (int i = 0; i < cvs.getNumPoints(); ++i) cvs.m_normals.push_back(Vector3f(0, 0, float(i + 1)));
  cvs.setClosure(closed);
  return c;
}

// Everything a reversal may touch, compared exactly.
void expectSameRecord(const VxNurbsCurveData& actual, const VxNurbsCurveData& expected, const std::string& name) {
  EXPECT_EQ(actual.getDegree(), expected.getDegree()) << name;
  EXPECT_EQ(list(actual.getCVs()->m_points), list(expected.getCVs()->m_points)) << name;
  EXPECT_EQ(list(actual.getCVs()->m_normals), list(expected.getCVs()->m_normals)) << name;
  EXPECT_EQ(actual.getCVs()->m_closed, expected.getCVs()->m_closed) << name;
  EXPECT_EQ(list(*actual.getWeights()), list(*expected.getWeights())) << name;
  EXPECT_EQ(list(*actual.getKnots()), list(*expected.getKnots())) << name;
  EXPECT_EQ(list(*actual.getKnotsMult()), list(*expected.getKnotsMult())) << name;
  float s0 = 0, e0 = 0, s1 = 0, e1 = 0;
  actual.getStartEnd(s0, e0);
  expected.getStartEnd(s1, e1);
  EXPECT_EQ(s0, s1) << name;
  EXPECT_EQ(e0, e1) << name;
}

void expectNear(const std::vector<float>& actual, const std::vector<float>& expected, const std::string& name) {
  // ASSERT leaves this helper at once on a size mismatch, which keeps the loop from indexing past
  // the shorter list; the calling test itself goes on.
  ASSERT_EQ(actual.size(), expected.size()) << name;
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << name << " knot " << i;
}

// One input record with its outcome worked out by hand: a knot u must land on first + last - u,
// and the list is then read from the back.
struct ValidCase {
  std::string name;
  VxNurbsCurveData record;
  // The knots' natural interval [U[p], U[m - p]]: the mirror, and the range afterwards.
  float first, last;
  std::vector<float> knots;
  std::vector<int> mults;
};

// Knots {2, 3, 5} mirrored about their interval become 7 - 5, 7 - 3 and 7 - 2, that is {2, 4, 5}.
// The multiplicities must add up to points + degree + 1 for a record to count as valid: five
// points of degree 2 need 8 = 3 + 2 + 3. A new case has to keep to that sum.
std::vector<ValidCase> validCases() {
  const std::initializer_list<Vector3f> five = {{0, 0, 0}, {1, 1, 0}, {2, 4, 0}, {3, 9, 0}, {4, 16, 0}};
  std::vector<ValidCase> out;
  out.push_back({"polynomial with a double inner knot", wavyCubicRecord(), 0, 1, {0, 0.5f, 0.75f, 1}, {4, 2, 1, 4}});
  out.push_back({"rational", curveRecord(five, 3, {0, 0.25f, 1}, {4, 1, 4}, {1, 2, 3, 4, 5}), 0, 1, {0, 0.75f, 1},
                 {4, 1, 4}});
  out.push_back({"rational over knots away from 0",
                 curveRecord(five, 2, {2, 3, 5}, {3, 2, 3}, {1, 2, 0.5f, 3, 1.5f}), 2, 5, {2, 4, 5}, {3, 2, 3}});
  // The knots stay where they are (mirrored about their own interval); the range becomes theirs.
  out.push_back({"range inside the knots",
                 withRange(curveRecord({{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}}, 3, {0, 1}, {4, 4}), 0.2f, 0.6f),
                 0, 1, {0, 1}, {4, 4}});
  // Unclamped: the natural interval is [0.4, 0.6] while the knots run over [0, 1].
  out.push_back({"unclamped, closed, with normals",
                 withNormalsAndClosure(curveRecord({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 2, {0, 0.2f, 0.4f, 0.6f, 0.8f, 1},
                                                   {1, 1, 1, 1, 1, 1}),
                                       true),
                 0.4f, 0.6f, {0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {1, 1, 1, 1, 1, 1}});
  // Ends that meet do not make the polyline closed: the flag is the record's.
  out.push_back({"open with meeting ends",
                 withNormalsAndClosure(curveRecord({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, 2, {0, 0.5f, 1}, {3, 1, 3}),
                                       false),
                 0, 1, {0, 0.5f, 1}, {3, 1, 3}});
  return out;
}

TEST(VxNurbsCurveAlgoReverseTest, ValidCurvesRunBackwardsOverTheirNaturalInterval) {
  for (const ValidCase& c : validCases()) {
    VxNurbsCurveData curve = c.record;
    VxNurbsCurveAlgo::reverseParametrization(curve);
    const VxPolylineData& before = *c.record.getCVs();
    // Bound by reference, so the checks after the second reversal read the points as they are
    // then, not a snapshot of the first round.
    const VxPolylineData& after = *curve.getCVs();
    EXPECT_EQ(curve.getDegree(), c.record.getDegree()) << c.name;
    EXPECT_EQ(list(after.m_points), reversed(list(before.m_points))) << c.name;
    EXPECT_EQ(list(after.m_normals), reversed(list(before.m_normals))) << c.name;
    EXPECT_EQ(after.m_closed, before.m_closed) << c.name;
    EXPECT_EQ(list(*curve.getWeights()), reversed(list(*c.record.getWeights()))) << c.name;
    // Knots are recomputed by a float subtraction and need a tolerance; points, normals, weights
    // and multiplicities merely change places and are compared exactly.
    expectNear(list(*curve.getKnots()), c.knots, c.name);
    EXPECT_EQ(list(*curve.getKnotsMult()), c.mults) << c.name;
    EXPECT_EQ(list(*curve.getKnotsMult()), reversed(list(*c.record.getKnotsMult()))) << c.name;
    float start = 0, end = 0;
    curve.getStartEnd(start, end);
    EXPECT_FLOAT_EQ(start, c.first) << c.name;
    EXPECT_FLOAT_EQ(end, c.last) << c.name;
    for (int k = 0; k <= 8; ++k) {
      // Over the interval [2, 5], k = 2 gives u = 2.75, whose partner on the original curve is 7 -
      // 2.75 = 4.25.
      const float u = c.first + (c.last - c.first) * float(k) / 8.0f;
      EXPECT_LT(distance(at(curve, u), at(c.record, c.first + c.last - u)), 1e-5f) << c.name << " at " << u;
    }
    // Twice is the same curve again.
    VxNurbsCurveAlgo::reverseParametrization(curve);
    EXPECT_EQ(list(after.m_points), list(before.m_points)) << c.name;
    EXPECT_EQ(list(after.m_normals), list(before.m_normals)) << c.name;
    EXPECT_EQ(list(*curve.getWeights()), list(*c.record.getWeights())) << c.name;
    expectNear(list(*curve.getKnots()), list(*c.record.getKnots()), c.name);
    EXPECT_EQ(list(*curve.getKnotsMult()), list(*c.record.getKnotsMult())) << c.name;
  }
}

TEST(VxNurbsCurveAlgoReverseTest, RecordsTheKitRefusesStayAsTheyWere) {
  const QuietKit quiet;
  const std::initializer_list<Vector3f> four = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}};
  // The faults are kept apart so that a case shows which check refused it. Four points of degree 3
  // need multiplicities adding up to 8, and {4, 3} gives 7. The inner multiplicity case does have
  // the right sum, 3 + 3 + 3 = 9 for six points of degree 2, so it is the 3 above the degree that
  // counts. The last case fills in normals, flag and range to show that those stay too.
  const std::vector<std::pair<std::string, VxNurbsCurveData>> cases = {
      {"no control points", VxNurbsCurveData()},
      {"multiplicities adding up to one too few", curveRecord(four, 3, {0, 1}, {4, 3})},
      {"two weights for four points", curveRecord(four, 3, {0, 1}, {4, 4}, {1, 2})},
      {"a weight of 0", curveRecord(four, 3, {0, 1}, {4, 4}, {1, 0, 1, 1})},
      {"decreasing knots", curveRecord(four, 3, {1, 0}, {4, 4})},
      {"inner multiplicity above the degree",
       curveRecord({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}, {5, 1, 0}}, 2, {0, 0.5f, 1}, {3, 3, 3})},
      {"a point not finite", curveRecord({{0, 0, 0}, {1, INFINITY, 0}, {2, 1, 0}, {3, 0, 0}}, 3, {0, 1}, {4, 4})},
      {"refused with normals, closed, range inside",
       withRange(withNormalsAndClosure(curveRecord(four, 3, {0, 1}, {4, 3}), true), 0.2f, 0.6f)},
  };
  for (const auto& [name, record] : cases) {
    VxNurbsCurveData curve = record;
    VxNurbsCurveAlgo::reverseParametrization(curve);
    expectSameRecord(curve, record, name);
  }
}

}  // namespace
