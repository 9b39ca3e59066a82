/*
 * Tests two services for curves: bending a curve to meet constraints, and ordering loose curves
 * into a chain or loop. A constraint carries a type (0 a point, 1 a derivative, 2 both), a curve
 * parameter and its vectors, read as targets or as displacements depending on a flag.
 * constraintBasedCurveModif returns 1000 on success and 1001 on refusal, works on curve records
 * and on kit curves, and leaves the curve as it was when it refuses. The orientation functions
 * reorder and reverse curves so that each end meets the next start, and apply the same changes to
 * an optional list of companions.
 */
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"

#include "NurbsCurveRecords.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using OperationTests::expectNear;
using C = VxNurbsCurveAlgo::ModifConstraint;

namespace {


std::vector<Vector3f> pointsOf(const VxNurbsCurveData& c) {
  return std::vector<Vector3f>(c.getCVs()->m_points.vbegin(), c.getCVs()->m_points.vend());
}

// EXPECT_TRUE is used because ASSERT macros cannot return from a function with a result; after a
// failure the caller still gets T.
Vector3f tangentAt(const VxNurbsCurveData& c, float t) {
  Vector3f T;
  EXPECT_TRUE(VxNurbsCurveAlgo::getTangent(T, t, c));
  return T;
}

// Start and end points of the records, in order.
std::vector<Vector3f> chain(const QsArray<VxNurbsCurveData>& curves) {
  std::vector<Vector3f> ends;
  // Each curve adds two points, so in a joined chain entry 2i + 1 equals entry 2i + 2.
  for (const VxNurbsCurveData& c : curves) {
    float s = 0, e = 0;
    c.getStartEnd(s, e);
    ends.push_back(at(c, s));
    ends.push_back(at(c, e));
  }
  return ends;
}

}  // namespace

// Runs with and without iteration, as both must meet the same targets.
TEST(VxNurbsCurveConstraintTest, TargetsAreMetByTheLeastChange) {
  const VxNurbsCurveData before = wavyCubicRecord();
  for (bool iterate : {false, true}) {
    VxNurbsCurveData c = before;
    const Vector3f target = at(before, 0.6f) + Vector3f(0, 0.5f, 0.25f);
    const Vector3f slope(4, 1, 0);
    // The type 2 constraint pins the curve where it already is at 0.1 and changes only the
    // derivative there, while the type 0 one pulls the curve away at 0.6.
    const QsArray<C> constraints{C(0, 0.6, target), C(2, 0.1, at(before, 0.1f), slope)};
    ASSERT_EQ(VxNurbsCurveAlgo::constraintBasedCurveModif(c, constraints, false, iterate), 1000);
    expectNear(at(c, 0.6f), target, 1e-4f);
    expectNear(at(c, 0.1f), at(before, 0.1f), 1e-4f);
    // The whole derivative vector is compared, its length as well as its direction.
    expectNear(tangentAt(c, 0.1f), slope, 1e-3f);
    // The knots stay; only control points move.
    EXPECT_EQ(c.getCVs()->getNumPoints(), before.getCVs()->getNumPoints());
  }
}

TEST(VxNurbsCurveConstraintTest, DisplacementsMoveTheCurveByThemselves) {
  const VxNurbsCurveData before = wavyCubicRecord();
  VxNurbsCurveData c = before;
  // With the displacement flag set, a zero vector means no change; read as a target it would pull
  // the curve to the origin.
  ASSERT_EQ(VxNurbsCurveAlgo::constraintBasedCurveModif(c, C(0, 0.3, Vector3f(0, 0, 0)), true, false), 1000);
  EXPECT_EQ(pointsOf(c).size(), pointsOf(before).size());
  for (size_t i = 0; i < pointsOf(c).size(); ++i) expectNear(pointsOf(c)[i], pointsOf(before)[i], 1e-6f);
  // The curve still matches the starting one after the zero step, so the expected point can be
  // computed from before.
  ASSERT_EQ(VxNurbsCurveAlgo::constraintBasedCurveModif(c, C(0, 0.3, Vector3f(0, 0, 1)), true, false), 1000);
  expectNear(at(c, 0.3f), at(before, 0.3f) + Vector3f(0, 0, 1), 1e-4f);
  // Kit form, type 1: the derivative changes by the vector.
  const VxKitCurvePtr k = vxKitCurveOf(before);
  ASSERT_EQ(VxNurbsCurveAlgo::constraintBasedCurveModif(k.get(), C(1, 0.5, Vector3f(), Vector3f(1, 0, 0)), true, true),
            1000);
  // One slot for the point and one for the first derivative, which is read from d[1].
  IwVector3d d[2];
  k->Evaluate(0.5, 1, 1, d);
  // Taken from the unmodified record, because k has already been changed.
  const Vector3f was = tangentAt(before, 0.5f);
  EXPECT_NEAR(d[1].x(), was.x() + 1.0, 1e-3);
  EXPECT_NEAR(d[1].y(), was.y(), 1e-3);
}

// Refusals must come before any control point is touched, whichever curve form, flag or iteration
// setting is used.
TEST(VxNurbsCurveConstraintTest, BadConstraintsAndConflictsLeaveTheCurveAlone) {
  const QuietKit quiet;
  const VxNurbsCurveData before = wavyCubicRecord();
  const Vector3f p(1, 1, 1);
  struct Case {
    const char* name;
    QsArray<C> constraints;
  };
  // C() has type -1, which is no valid kind. The conflicting pair asks for (1, 1, 1) and (2, 2, 2)
  // at the same parameter. The last case asks for eight vectors, since each of its four type 2
  // constraints sets a point and a derivative.
  const std::vector<Case> cases = {
      {"no constraint", QsArray<C>{}},
      {"type 3", {C(3, 0.5, p)}},
      {"type -1", {C()}},
      {"parameter below the interval", {C(0, -0.5, p)}},
      {"parameter above the interval", {C(0, 1.5, p)}},
      {"NaN parameter", {C(0, NAN, p)}},
      {"NaN point", {C(0, 0.5, Vector3f(NAN, 0, 0))}},
      {"conflicting targets", {C(0, 0.5, p), C(0, 0.5, p + p)}},
      {"more values than control points",
       {C(2, 0.1, p, p), C(2, 0.3, p, p), C(2, 0.5, p, p), C(2, 0.7, p, p)}},
  };
  for (bool iterate : {false, true})
    for (const Case& k : cases) {
      VxNurbsCurveData c = before;
      // The record is tried with targets and the kit curve below with displacements, so each bad
      // list goes through both readings.
      EXPECT_EQ(VxNurbsCurveAlgo::constraintBasedCurveModif(c, k.constraints, false, iterate), 1001) << k.name;
      EXPECT_EQ(pointsOf(c), pointsOf(before)) << k.name;
      const VxKitCurvePtr kit = vxKitCurveOf(before);
      EXPECT_EQ(VxNurbsCurveAlgo::constraintBasedCurveModif(kit.get(), k.constraints, true, iterate), 1001) << k.name;
      IwVector3d P;
      kit->GetControlPoint(1, 0, P);
      // The kit holds doubles and the record floats; the cast back to float allows an exact
      // comparison.
      EXPECT_EQ(float(P.y()), before.getCVs()->getPoint(1).y()) << k.name;
    }
  VxNurbsCurveData empty;
  EXPECT_EQ(VxNurbsCurveAlgo::constraintBasedCurveModif(empty, C(0, 0.5, p), false, false), 1001);
  // The cast gives the null pointer the kit curve type, so the overload for kit curves is the one
  // tested.
  EXPECT_EQ(VxNurbsCurveAlgo::constraintBasedCurveModif(static_cast<IwBSplineCurve*>(nullptr), C(0, 0.5, p), false, false),
            1001);
  // A line has two control points: three point constraints are too many.
  VxNurbsCurveData line = segmentRecord({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(VxNurbsCurveAlgo::constraintBasedCurveModif(line, QsArray<C>{C(0, 0.1, p), C(0, 0.5, p), C(0, 0.9, p)},
                                                         false, false),
            1001);
}

// The chain starts at the first curve in the list that has a free end, and that curve is reversed
// if the free end is its end. The others follow by matching ends, each reversed where needed.
TEST(VxNurbsCurveConstraintTest, OpenChainsStartAtAFreeEnd) {
  // A, C, B: A's end at B's start, B's end at C's end.
  const VxNurbsCurveData A = segmentRecord({0, 0, 0}, {1, 0, 0}), B = segmentRecord({1, 0, 0}, {1, 1, 0});
  const VxNurbsCurveData C_ = segmentRecord({2, 2, 0}, {1, 1, 0});
  QsArray<VxNurbsCurveData> out, companionsOut;
  // Companions are listed in the order of the curves (A, C_, B) and lie at z = 5, so the output
  // shows that each followed its curve in both place and direction.
  QsArray<VxNurbsCurveData> companions{segmentRecord({0, 0, 5}, {1, 0, 5}), segmentRecord({2, 2, 5}, {1, 1, 5}),
                                       segmentRecord({1, 0, 5}, {1, 1, 5})};
  ASSERT_TRUE(VxNurbsCurveAlgo::orientOpenCurves(QsArray<VxNurbsCurveData>{A, C_, B}, out, &companions, &companionsOut));
  // C_ was given from (2, 2, 0) to (1, 1, 0); it moves to the last place and is reversed to
  // continue from B's end.
  EXPECT_EQ(chain(out), (std::vector<Vector3f>{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 2, 0}}));
  EXPECT_EQ(chain(companionsOut), (std::vector<Vector3f>{{0, 0, 5}, {1, 0, 5}, {1, 0, 5}, {1, 1, 5}, {1, 1, 5}, {2, 2, 5}}));
  // The curve given first lies in the middle: the chain starts at the next curve with a free end,
  // reversed since its free end is its end.
  out.clear();
  ASSERT_TRUE(VxNurbsCurveAlgo::orientOpenCurves(
      QsArray<VxNurbsCurveData>{B, segmentRecord({1, 0, 0}, {3, 0, 0}), segmentRecord({1, 1, 0}, {3, 3, 0})}, out,
      nullptr, nullptr));
  EXPECT_EQ(chain(out), (std::vector<Vector3f>{{3, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {3, 3, 0}}));
  // Ends 0.0005 apart join the chain (0.001) though they count as free when looking for its
  // start (0.0001): Q's free end makes it start the chain, reversed, and R is then out of reach.
  const VxNurbsCurveData P = segmentRecord({0, 0, 0}, {1, 0, 0}), Q = segmentRecord({1, 0, 0}, {2, 0, 0});
  const VxNurbsCurveData R = segmentRecord({2.0005f, 0, 0}, {3, 0, 0});
  out.clear();
  // P comes first with its free start at the origin, so the chain runs P, Q, R and the gap of
  // 0.0005 is bridged.
  ASSERT_TRUE(VxNurbsCurveAlgo::orientOpenCurves(QsArray<VxNurbsCurveData>{P, Q, R}, out, nullptr, nullptr));
  EXPECT_EQ(out.size(), 3);
  // Q is now first and runs from 2 to 1, P follows from 1 to 0, and nothing is left near R's start
  // at 2.0005.
  EXPECT_FALSE(VxNurbsCurveAlgo::orientOpenCurves(QsArray<VxNurbsCurveData>{Q, R, P}, out, nullptr, nullptr));
  // These are still the three curves of the call before: a failed call adds nothing.
  EXPECT_EQ(out.size(), 3);
}

// A loop has no free end to fix its direction, so the result depends on the order given. C_ comes
// right after A and touches A's start, so A is reversed to run into C_, and B is then reversed to
// close the loop at (1, 0, 0).
TEST(VxNurbsCurveConstraintTest, LoopsMayReverseTheFirstCurve) {
  // A, C, B: A's end at B's start, B's end at C's end, C's start at A's start.
  const VxNurbsCurveData A = segmentRecord({0, 0, 0}, {1, 0, 0}), B = segmentRecord({1, 0, 0}, {0, 1, 0});
  const VxNurbsCurveData C_ = segmentRecord({0, 0, 0}, {0, 1, 0});
  QsArray<VxNurbsCurveData> out;
  ASSERT_TRUE(VxNurbsCurveAlgo::orientCurvesToMakeLoop(QsArray<VxNurbsCurveData>{A, C_, B}, out, nullptr, nullptr));
  EXPECT_EQ(chain(out), (std::vector<Vector3f>{{1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}}));
  // A loop handed to the open orientation (no free end) is ordered as a loop.
  out.clear();
  ASSERT_TRUE(VxNurbsCurveAlgo::orientOpenCurves(QsArray<VxNurbsCurveData>{A, C_, B}, out, nullptr, nullptr));
  EXPECT_EQ(out.size(), 3);
}

TEST(VxNurbsCurveConstraintTest, OrientationsRefuseBadInputAndAppendNothing) {
  const VxNurbsCurveData A = segmentRecord({0, 0, 0}, {1, 0, 0}), B = segmentRecord({1, 0, 0}, {1, 1, 0});
  const VxNurbsCurveData far = segmentRecord({5, 5, 0}, {6, 5, 0});
  QsArray<VxNurbsCurveData> one{A};
  // The two flags decide whether a list or a null pointer is passed, companionCount sets the
  // length of the companion list, and open and loop are the results expected from the two
  // functions.
  struct Case {
    const char* name;
    QsArray<VxNurbsCurveData> curves;
    bool companions, companionsOut;
    int companionCount;
    bool open, loop;
  };
  const std::vector<Case> cases = {
      {"empty list", QsArray<VxNurbsCurveData>{}, false, false, 0, false, false},
      {"companions without their output", {A, B}, true, false, 2, false, false},
      {"companions of another length", {A, B}, true, true, 1, false, false},
      {"a curve touching nothing", {A, B, far}, false, false, 0, false, false},
      {"a curve without control points", {A, VxNurbsCurveData()}, false, false, 0, false, false},
  };
  for (const Case& k : cases) {
    // Both outputs start with one curve in them, so a size of 1 after the two calls shows that
    // neither added a partial result.
    QsArray<VxNurbsCurveData> companions(k.companionCount, A), out{far}, companionsOut{far};
    EXPECT_EQ(VxNurbsCurveAlgo::orientOpenCurves(k.curves, out, k.companions ? &companions : nullptr,
                                                 k.companionsOut ? &companionsOut : nullptr),
              k.open)
        << k.name;
    EXPECT_EQ(VxNurbsCurveAlgo::orientCurvesToMakeLoop(k.curves, out, k.companions ? &companions : nullptr,
                                                       k.companionsOut ? &companionsOut : nullptr),
              k.loop)
        << k.name;
    EXPECT_EQ(out.size(), 1) << k.name;
    EXPECT_EQ(companionsOut.size(), 1) << k.name;
  }
  QsArray<VxNurbsCurveData> out;
  // A single curve is accepted as a loop even though A's ends, (0, 0, 0) and (1, 0, 0), do not
  // meet.
  EXPECT_TRUE(VxNurbsCurveAlgo::orientCurvesToMakeLoop(one, out, nullptr, nullptr));
  EXPECT_EQ(out.size(), 1);
}

// The first value must exceed the second. Comparisons with NaN are false, so NaN does not count as
// positive.
TEST(VxNurbsCurveConstraintTest, IsPositiveIsStrict) {
  EXPECT_FALSE(isPositive(1, 1));
  EXPECT_TRUE(isPositive(2, 1));
  EXPECT_FALSE(isPositive(NAN, 1));
}
