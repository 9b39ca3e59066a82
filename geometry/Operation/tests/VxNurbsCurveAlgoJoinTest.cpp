/*
 * Joins, orders and compares chains of curves and checks the results against the pieces they came
 * from. Records are turned into kit curves held by owning pointers, while the algorithms receive
 * raw pointers, so the owners must outlive the calls. concatNurbs is driven by option bits that
 * can be combined, and its result is mostly read back by parameter, because where a piece lands in
 * the joined range depends on those bits. The loop and direction functions reverse or move curves
 * in place, so the tests look at the original objects afterwards.
 */
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"
#include "platform/kit/IwCrvOnSurf.h"

#include "NurbsCurveRecords.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using OperationTests::expectNear;
using OperationTests::list;

namespace {


// A cubic from a to b through two inner control points, over [0, 1].
VxNurbsCurveData cubic(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d) {
  // End multiplicity 4 puts the curve's ends on a and d; b and c only pull on it in between.
  return curveRecord({a, b, c, d}, 3, {0, 1}, {4, 4});
}

// A fatal ASSERT cannot be used in a function that returns a value, so a failed conversion is
// recorded and the null pointer is still returned.
VxKitCurvePtr kit(const VxNurbsCurveData& record) {
  VxKitCurvePtr c = vxKitCurveOf(record);
  EXPECT_TRUE(c);
  return c;
}

IwVector3d kitPoint(const IwBSplineCurve& c, bool atEnd) {
  IwVector3d s, e;
  c.GetEnds(s, e);
  return atEnd ? e : s;
}

void expectKitNear(const IwVector3d& a, const Vector3f& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x(), b.x(), tol);
  EXPECT_NEAR(a.y(), b.y(), tol);
  EXPECT_NEAR(a.z(), b.z(), tol);
}

// NAN equals nothing, so an empty knot list fails the comparison instead of being read out of
// bounds.
float firstKnot(const VxNurbsCurveData& c) { return c.getKnots()->empty() ? NAN : (*c.getKnots())[0]; }

Vector3f endOf(const VxNurbsCurveData& c, bool atEnd) {
  // The record's own range is used, since a joined curve need not run over [0, 1].
  float s = 0, e = 0;
  c.getStartEnd(s, e);
  return at(c, atEnd ? e : s);
}

}  // namespace

TEST(VxNurbsCurveJoinTest, TwoPiecesMeetingExactlyBecomeOneCurveThroughBoth) {
  const VxNurbsCurveData a = cubic({0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0});
  const VxNurbsCurveData b = cubic({3, 0, 0}, {4, -1, 0}, {5, -1, 1}, {6, 0, 1});
  VxNurbsCurveData out;
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{a, b}, 0, 0.0f, 0.001f, nullptr));
  // Each piece keeps its parameter length: a over [0, 1], b over [1, 2].
  for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
    // Steps of 0.125 are exact in binary, so the last pass has t = 1 precisely and checks the
    // joint against a's end, as the first pass checked it against b's start.
    expectNear(at(out, t), at(a, t), 1e-5f);
    expectNear(at(out, 1.0f + t), at(b, t), 1e-5f);
  }
}

TEST(VxNurbsCurveJoinTest, OptionOneBridgesAGapWithAStraightSegment) {
  const VxNurbsCurveData a = segmentRecord({0, 0, 0}, {1, 0, 0});
  const VxNurbsCurveData b = segmentRecord({1.1f, 0, 0}, {1.1f, 1, 0});
  VxNurbsCurveData out;
  // The gap of 0.1 is far above the join tolerance of 0.0001, so the pieces do not count as
  // touching and option 1 has to fill it.
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{a, b}, 1, 0.0f, 0.0001f, nullptr));
  // The bridge runs over [1, 1.1] (its length), b over [1.1, 2.1].
  expectNear(at(out, 1.05f), {1.05f, 0, 0}, 1e-5f);
  expectNear(at(out, 1.6f), {1.1f, 0.5f, 0}, 1e-5f);
  expectNear(endOf(out, true), {1.1f, 1, 0}, 1e-5f);
}

TEST(VxNurbsCurveJoinTest, OptionTwoClosesAnOpenChain) {
  const VxNurbsCurveData a = segmentRecord({0, 0, 0}, {1, 0, 0});
  const VxNurbsCurveData b = segmentRecord({1, 0, 0}, {1, 1, 0});
  VxNurbsCurveData out;
  // The chain ends at (1, 1, 0), so the closing segment back to the origin has length sqrt(2). It
  // runs over [2, 2 + sqrt(2)], and half way along it lies (0.5, 0.5, 0).
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{a, b}, 2, 0.0f, 0.0001f, nullptr));
  expectNear(endOf(out, true), {0, 0, 0}, 1e-5f);
  expectNear(at(out, 2.0f + 0.5f * std::sqrt(2.0f)), {0.5f, 0.5f, 0}, 1e-5f);
}

TEST(VxNurbsCurveJoinTest, OptionThirtyTwoSnapsEveryJointToItsMidpointAsALoop) {
  const VxNurbsCurveData a = segmentRecord({0, 0, 0}, {1, 0, 0});
  const VxNurbsCurveData b = segmentRecord({1.01f, 0, 0}, {2, 1, 0});
  VxNurbsCurveData out;
  // Both joints move although their gaps exceed the tolerance: the gap of 0.01 meets at x = (1 +
  // 1.01) / 2 = 1.005, and the closing one, from (2, 1, 0) to the origin, at (1, 0.5, 0).
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{a, b}, 32, 0.0f, 0.0001f, nullptr));
  expectNear(at(out, 1.0f), {1.005f, 0, 0}, 1e-5f);
  // The closing joint (b's end, a's start) meets at its midpoint too.
  expectNear(endOf(out, false), {1, 0.5f, 0}, 1e-5f);
  expectNear(endOf(out, true), {1, 0.5f, 0}, 1e-5f);
}

TEST(VxNurbsCurveJoinTest, OptionFourDropsTheJointControlPoint) {
  const VxNurbsCurveData a = segmentRecord({0, 0, 0}, {1, 0, 0});
  const VxNurbsCurveData b = segmentRecord({1, 0, 0}, {1, 1, 0});
  VxNurbsCurveData out;
  // The two segments share the joint (1, 0, 0), which makes three points. Option 4 removes that
  // point together with its inner knot, so the result is one straight segment that no longer
  // passes through the corner. Bit 512 switches reduction off, so the point counts show the effect
  // of option 4 alone.
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{a, b}, 4 | 512, 0.0f, 0.0001f, nullptr));
  ASSERT_EQ(out.getCVs()->getNumPoints(), 2);
  expectNear(out.getCVs()->getPoint(0), {0, 0, 0});
  expectNear(out.getCVs()->getPoint(1), {1, 1, 0});
  EXPECT_EQ(list(*out.getKnotsMult()), (std::vector<int>{2, 2}));
  // Without option 4 (and without reduction) the corner stays.
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{a, b}, 512, 0.0f, 0.0001f, nullptr));
  EXPECT_EQ(out.getCVs()->getNumPoints(), 3);
}

TEST(VxNurbsCurveJoinTest, OptionEightMatchesSpeedsAndReportsADegenerateJoint) {
  const VxNurbsCurveData a = segmentRecord({0, 0, 0}, {1, 0, 0});
  const VxNurbsCurveData b = segmentRecord({1, 0, 0}, {3, 0, 0});
  VxNurbsCurveData out;
  int degenerate = 7;
  // a moves at speed 1 and b at speed 2, so b's range is stretched from length 1 to 2. The flag
  // starts at 7 to show that the 0 is actually written.
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{a, b}, 8 | 512, 0.0f, 0.0001f, &degenerate));
  EXPECT_EQ(degenerate, 0);
  // b now runs at a's speed: over [1, 3].
  expectNear(at(out, 2.0f), {2, 0, 0}, 1e-5f);
  expectNear(endOf(out, true), {3, 0, 0}, 1e-5f);
  // A closed chain (a 3-4-5 triangle, each side over [0, 1]) handles its closing joint first:
  // every side then runs at the last side's speed 4, over 3 in all; open, at the first's speed 3.
  const VxNurbsCurveData A = segmentRecord({0, 0, 0}, {3, 0, 0}), B = segmentRecord({3, 0, 0}, {0, 4, 0});
  const VxNurbsCurveData C_ = segmentRecord({0, 4, 0}, {0, 0, 0}), D = segmentRecord({0, 4, 0}, {0, 1, 0});
  // The side lengths are 3, 5 and 4. At speed 4 they take 0.75, 1.25 and 1, which makes 3, and the
  // first corner falls at 0.75.
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{A, B, C_}, 8 | 512, 0.0f, 0.0001f, nullptr));
  EXPECT_FLOAT_EQ(endOf(out, true).y(), 0.0f);
  float s = 0, e = 0;
  out.getStartEnd(s, e);
  EXPECT_NEAR(e - s, 3.0f, 1e-5f);
  expectNear(at(out, 0.75f), {3, 0, 0}, 1e-5f);
  // D stops at (0, 1, 0), so the chain is open and the first side's speed sets the ranges: 3 / 3 +
  // 5 / 3 + 3 / 3.
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{A, B, D}, 8 | 512, 0.0f, 0.0001f, nullptr));
  out.getStartEnd(s, e);
  EXPECT_NEAR(e - s, 1.0f + 5.0f / 3.0f + 1.0f, 1e-5f);
  const VxNurbsCurveData still = curveRecord({{1, 0, 0}, {1, 0, 0}}, 1, {0, 1}, {2, 2});
  // The second piece never moves, so it has no speed to match; the join still succeeds and the
  // flag alone tells of it.
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{a, still}, 8, 0.0f, 0.0001f, &degenerate));
  EXPECT_EQ(degenerate, 1);
}

TEST(VxNurbsCurveJoinTest, OptionSixteenTurnsTheNextPieceOntoTheArrivalDirection) {
  const VxNurbsCurveData a = segmentRecord({0, 0, 0}, {1, 0, 0});
  const VxNurbsCurveData b = cubic({1, 0, 0}, {2, 0.2f, 0}, {3, 0, 0}, {4, 0, 0});
  VxNurbsCurveData out;
  // a arrives along +x and b leaves along (1, 0.2, 0), about 0.197 radians off, which is inside
  // the tolerance of 0.5. The leg is turned about the joint and keeps its length q1.
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{a, b}, 16 | 512, 0.5f, 0.0001f, nullptr));
  const float q1 = std::sqrt(1.0f + 0.04f);
  // Index 4 is b's second control point: a raised to degree 3 has points 0 to 3, and its last one
  // is shared with b.
  expectNear(out.getCVs()->getPoint(4), {1 + q1, 0, 0}, 1e-5f);
  // An angle tolerance of 0 (what the callers pass) leaves the joint alone.
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{a, b}, 16 | 512, 0.0f, 0.0001f, nullptr));
  expectNear(out.getCVs()->getPoint(4), {2, 0.2f, 0}, 1e-5f);
}

TEST(VxNurbsCurveJoinTest, OptionSixtyFourStartsAtTheFirstPiecesFirstKnot) {
  const VxNurbsCurveData a = curveRecord({{0, 0, 0}, {1, 0, 0}}, 1, {2, 3}, {2, 2});
  const VxNurbsCurveData b = segmentRecord({1, 0, 0}, {1, 1, 0});
  VxNurbsCurveData out;
  // a runs over [2, 3] and b adds its parameter length of 1, so the result covers [2, 4].
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{a, b}, 64, 0.0f, 0.0001f, nullptr));
  EXPECT_EQ(firstKnot(out), 2.0f);
  float s = 0, e = 0;
  out.getStartEnd(s, e);
  EXPECT_EQ(s, 2.0f);
  EXPECT_EQ(e, 4.0f);
}

TEST(VxNurbsCurveJoinTest, RecordFormsSkipUnusablePiecesAndRefuseEmptyLists) {
  const QuietKit quiet;
  const VxNurbsCurveData a = segmentRecord({0, 0, 0}, {1, 0, 0});
  VxNurbsCurveData b = segmentRecord({1, 0, 0}, {1, 1, 0});
  VxNurbsCurveData empty;
  VxNurbsCurveData nan = segmentRecord({NAN, 0, 0}, {1, 0, 0});
  const VxNurbsCurveData sentinel = segmentRecord({9, 9, 9}, {8, 8, 8});
  VxNurbsCurveData out = sentinel;
  // Null or unusable first and last entries: the chain's ends are those of a and b.
  QsArray<VxNurbsCurveData*> pointers{nullptr, &empty, const_cast<VxNurbsCurveData*>(&a), &b, &nan, nullptr};
  // Closing the chain needs its first start and last end. The unusable entries have neither, so
  // they must be dropped before the closing segment is made, here from (1, 1, 0) to the origin.
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(out, pointers, 2, 0.0f, 0.0001f, nullptr));
  expectNear(endOf(out, false), {0, 0, 0});
  expectNear(endOf(out, true), {0, 0, 0});
  for (const QsArray<VxNurbsCurveData*>& bad :
       {QsArray<VxNurbsCurveData*>{}, QsArray<VxNurbsCurveData*>{nullptr, &empty, &nan}}) {
    // out still holds the previous join, so the marker is put back before each refusal is tried;
    // degenerate must stay untouched as well.
    out = sentinel;
    int degenerate = 5;
    EXPECT_FALSE(VxNurbsCurveAlgo::concatNurbs(out, bad, 2, 0.0f, 0.0001f, &degenerate));
    EXPECT_EQ(out.getCVs()->getPoint(0), sentinel.getCVs()->getPoint(0));
    EXPECT_EQ(degenerate, 5);
  }
  out = sentinel;
  EXPECT_FALSE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{}, 0, 0.0f, 0.0001f, nullptr));
  EXPECT_EQ(out.getCVs()->getPoint(0), sentinel.getCVs()->getPoint(0));
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{b}, 0, 0.0f, 0.0001f, nullptr));
  EXPECT_EQ(out.getCVs()->getPoint(1), b.getCVs()->getPoint(1));
  // A join tolerance the kit refuses fails without touching out.
  out = sentinel;
  EXPECT_FALSE(VxNurbsCurveAlgo::concatNurbs(out, QsArray<VxNurbsCurveData>{a, b}, 0, 0.0f, NAN, nullptr));
  EXPECT_EQ(out.getCVs()->getPoint(0), sentinel.getCVs()->getPoint(0));
}

TEST(VxNurbsCurveJoinTest, KitFormJoinsAndRefusesBadInput) {
  const VxKitCurvePtr a = kit(segmentRecord({0, 0, 0}, {1, 0, 0})), b = kit(segmentRecord({1, 0, 0}, {1, 1, 0}));
  const VxKitCurvePtr sentinel = kit(segmentRecord({9, 9, 9}, {8, 8, 8}));
  IwBSplineCurve out(3);
  const IwBSplineCurve* pieces[] = {a.get(), b.get()};
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(&out, pieces, 2, 512, 0.0f, 0.0001, nullptr));
  EXPECT_EQ(out.GetNumberControlPoints(), 3u);
  expectKitNear(kitPoint(out, false), {0, 0, 0});
  expectKitNear(kitPoint(out, true), {1, 1, 0});
  // A count of 1 starting at the second piece also shows that out is replaced, not extended.
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(&out, pieces + 1, 1, 0, 0.0f, 0.0001, nullptr));
  expectKitNear(kitPoint(out, false), {1, 0, 0});
  // Corner conversion after joining (256 wins over 128) keeps the curve's ends and its corner.
  const VxKitCurvePtr c1 = kit(cubic({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}));
  const VxKitCurvePtr c2 = kit(cubic({3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}));
  const IwBSplineCurve* corner[] = {c1.get(), c2.get()};
  // Both cubics have parameter length 1, so the corner (3, 0, 0) sits at parameter 1 and must stay
  // there for each mix of bits.
  for (int options : {128, 256, 128 | 256}) {
    ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(&out, corner, 2, options, 0.0f, 0.0001, nullptr)) << options;
    expectKitNear(kitPoint(out, false), {0, 0, 0});
    expectKitNear(kitPoint(out, true), {3, 3, 0});
    IwVector3d P;
    out.EvaluatePoint(1.0, P);
    expectKitNear(P, {3, 0, 0}, 1e-6);
  }
  IwBSplineCurve empty(3);
  const IwBSplineCurve* withNull[] = {a.get(), nullptr};
  const IwBSplineCurve* withEmpty[] = {a.get(), &empty};
  IwBSplineCurve kept(3);
  // kept takes a recognisable curve so the last check can show that the refused calls did not
  // write to it.
  kept.SetFromGwNurb(3, sentinel->GetGwNurbPointer());
  EXPECT_FALSE(VxNurbsCurveAlgo::concatNurbs(&kept, pieces, 0, 0, 0.0f, 0.0001, nullptr));
  EXPECT_FALSE(VxNurbsCurveAlgo::concatNurbs(&kept, pieces, -3, 0, 0.0f, 0.0001, nullptr));
  // Unlike the record form, which skips null and empty entries, this form refuses the whole list.
  EXPECT_FALSE(VxNurbsCurveAlgo::concatNurbs(&kept, withNull, 2, 0, 0.0f, 0.0001, nullptr));
  EXPECT_FALSE(VxNurbsCurveAlgo::concatNurbs(&kept, withEmpty, 2, 0, 0.0f, 0.0001, nullptr));
  EXPECT_FALSE(VxNurbsCurveAlgo::concatNurbs(nullptr, pieces, 2, 0, 0.0f, 0.0001, nullptr));
  expectKitNear(kitPoint(kept, false), {9, 9, 9});
}

TEST(VxNurbsCurveJoinTest, KitFormOfTwoHundredFiftySixCubicsMatchesThePieces) {
  std::vector<VxKitCurvePtr> owned;
  std::vector<const IwBSplineCurve*> pieces;
  std::vector<VxNurbsCurveData> records;
  // Piece i covers [i, i + 1] in the joined curve, so i + t there is t on record i. owned keeps
  // the kit curves alive while pieces holds bare pointers to them. The later step of 37 samples
  // seven pieces, from 0 to 222.
  for (int i = 0; i < 256; ++i) {
    const float x = float(i);
    records.push_back(cubic({x, 0, 0}, {x + 0.3f, std::sin(x), 0.2f}, {x + 0.6f, std::cos(x), -0.2f}, {x + 1, 0, 0}));
    owned.push_back(kit(records.back()));
    pieces.push_back(owned.back().get());
  }
  IwBSplineCurve out(3);
  ASSERT_TRUE(VxNurbsCurveAlgo::concatNurbs(&out, pieces.data(), 256, 512, 0.0f, 0.001, nullptr));
  for (int i = 0; i < 256; i += 37)
    for (double t : {0.25, 0.5, 0.75}) {
      IwVector3d P;
      out.EvaluatePoint(i + t, P);
      expectKitNear(P, at(records[size_t(i)], float(t)), 1e-5);
    }
}

TEST(VxNurbsCurveJoinTest, LoopOrderingOfASquare) {
  // Bottom, top given the wrong way round, right, left.
  const VxKitCurvePtr bottom = kit(segmentRecord({0, 0, 0}, {1, 0, 0})), top = kit(segmentRecord({0, 1, 0}, {1, 1, 0}));
  const VxKitCurvePtr right = kit(segmentRecord({1, 0, 0}, {1, 1, 0})), left = kit(segmentRecord({0, 1, 0}, {0, 0, 0}));
  const VxKitCurvePtr topCompanion = kit(segmentRecord({0, 2, 0}, {1, 2, 0}));
  IwTA<IwBSplineCurve*> curves, companions;
  for (IwBSplineCurve* c : {bottom.get(), top.get(), right.get(), left.get()}) curves.Add(c);
  for (IwBSplineCurve* c : {(IwBSplineCurve*)nullptr, topCompanion.get(), (IwBSplineCurve*)nullptr, (IwBSplineCurve*)nullptr})
    companions.Add(c);
  QsArray<int> order;
  // order lists input positions in loop sequence: bottom, right, top, left. Top runs against the
  // loop, so it is reversed in place, and its companion moves to the same slot and is reversed
  // with it.
  ASSERT_EQ(VxNurbsCurveAlgo::orientCurvesToMakeLoop(curves, companions, order), 1000);
  EXPECT_EQ(list(order), (std::vector<int>{0, 2, 1, 3}));
  EXPECT_EQ(curves[1], right.get());
  EXPECT_EQ(curves[2], top.get());
  EXPECT_EQ(companions[2], topCompanion.get());
  expectKitNear(kitPoint(*top, false), {1, 1, 0});
  expectKitNear(kitPoint(*top, true), {0, 1, 0});
  expectKitNear(kitPoint(*topCompanion, false), {1, 2, 0});
  expectKitNear(kitPoint(*bottom, false), {0, 0, 0});
}

TEST(VxNurbsCurveJoinTest, LoopOrderingMayReverseTheFirstCurveAndSnapsJoints) {
  // a's end meets b's start, b's end c's end and c's start a's start (0.0005 off).
  const VxKitCurvePtr a = kit(segmentRecord({0, 0, 0}, {1, 0, 0})), c = kit(segmentRecord({0.0005f, 0, 0}, {0, 1, 0}));
  const VxKitCurvePtr b = kit(segmentRecord({1, 0, 0}, {0, 1, 0}));
  IwTA<IwBSplineCurve*> curves, companions;
  for (IwBSplineCurve* k : {c.get(), a.get(), b.get()}) curves.Add(k);
  QsArray<int> order;
  ASSERT_EQ(VxNurbsCurveAlgo::orientCurvesToMakeLoop(curves, companions, order), 1000);
  // c comes first; its end (0, 1) is b's end, so b follows reversed, then a reversed.
  EXPECT_EQ(list(order), (std::vector<int>{0, 2, 1}));
  // c keeps its direction. The reversed a would end 0.0005 away from c's start and is moved onto
  // it, so this joint takes the first curve's point and not the midpoint.
  expectKitNear(kitPoint(*a, true), {0.0005f, 0, 0}, 1e-7);
  expectKitNear(kitPoint(*c, false), {0.0005f, 0, 0}, 1e-7);
}

TEST(VxNurbsCurveJoinTest, LoopOrderingRefusesBadInputAndLeavesEverythingAlone) {
  const VxKitCurvePtr a = kit(segmentRecord({0, 0, 0}, {1, 0, 0})), b = kit(segmentRecord({1, 0, 0}, {1, 1, 0}));
  const VxKitCurvePtr far = kit(segmentRecord({5, 5, 0}, {6, 5, 0})), back = kit(segmentRecord({1, 1, 0}, {0, 0.5f, 0}));
  IwBSplineCurve empty(3);
  struct Case {
    const char* name;
    std::vector<IwBSplineCurve*> curves, companions;
  };
  // The last chain ends at (0, 0.5, 0), half a unit from its start at the origin. The companion
  // case fails on length alone: one slot for two curves.
  const std::vector<Case> cases = {
      {"empty list", {}, {}},
      {"null curve", {a.get(), nullptr}, {}},
      {"empty curve", {a.get(), &empty}, {}},
      {"companions of another length", {a.get(), b.get()}, {nullptr}},
      {"gap in the chain", {a.get(), far.get(), b.get()}, {}},
      {"chain that does not close", {a.get(), b.get(), back.get()}, {}},
  };
  for (const Case& k : cases) {
    IwTA<IwBSplineCurve*> curves, companions;
    for (IwBSplineCurve* c : k.curves) curves.Add(c);
    for (IwBSplineCurve* c : k.companions) companions.Add(c);
    QsArray<int> order{42};
    EXPECT_EQ(VxNurbsCurveAlgo::orientCurvesToMakeLoop(curves, companions, order), 1001) << k.name;
    EXPECT_EQ(list(order), (std::vector<int>{42})) << k.name;
    for (uint32_t i = 0; i < curves.GetSize(); ++i) EXPECT_EQ(curves[i], k.curves[i]) << k.name;
  }
  expectKitNear(kitPoint(*back, false), {1, 1, 0});
}

TEST(VxNurbsCurveJoinTest, AreConnected) {
  const VxNurbsCurveData ab = segmentRecord({0, 0, 0}, {1, 0, 0}), bc = segmentRecord({1, 0, 0}, {0, 1, 0});
  // ca ends 0.00005 away from the origin, and the triangle still counts as closed.
  const VxNurbsCurveData ca = segmentRecord({0, 1, 0}, {0.00005f, 0, 0}), far = segmentRecord({5, 5, 0}, {6, 5, 0});
  struct Case {
    const char* name;
    QsArray<VxNurbsCurveData> curves;
    bool result, closed;
  };
  const std::vector<Case> cases = {
      {"triangle", {ab, bc, ca}, true, true},
      {"two sharing one end", {ab, bc}, true, false},
      {"two disjoint", {ab, far}, false, false},
      {"empty list", QsArray<VxNurbsCurveData>{}, false, false},
  };
  for (const Case& k : cases) {
    // The flag starts as the opposite of what is expected, so a call that does not set it fails
    // the check.
    bool closed = !k.closed;
    EXPECT_EQ(VxNurbsCurveAlgo::areConnected(k.curves, closed), k.result) << k.name;
    EXPECT_EQ(closed, k.closed) << k.name;
  }
  bool untouched = true;
  // For a single curve the flag is not written, so a caller has to give it a value beforehand.
  EXPECT_TRUE(VxNurbsCurveAlgo::areConnected(QsArray<VxNurbsCurveData>{ab}, untouched));
  EXPECT_TRUE(untouched);
}

TEST(VxNurbsCurveJoinTest, AdjustCurvesReversesACurveRunningAgainstTheReference) {
  const VxKitCurvePtr reference = kit(segmentRecord({0, 0, 0}, {1, 0, 0}));
  const VxKitCurvePtr against = kit(segmentRecord({1, 1, 0}, {0, 1, 0})), along = kit(segmentRecord({0, 1, 0}, {1, 1, 0}));
  // The result tells whether the second curve was reversed, which happens in place.
  EXPECT_TRUE(VxNurbsCurveAlgo::adjustCurves(reference.get(), against.get()));
  expectKitNear(kitPoint(*against, false), {0, 1, 0});
  EXPECT_FALSE(VxNurbsCurveAlgo::adjustCurves(reference.get(), along.get()));
  expectKitNear(kitPoint(*along, false), {0, 1, 0});
  // Closed curves compare their polygon normals.
  const VxKitCurvePtr ccw = kit(curveRecord({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, 1, {0, 1, 2, 3, 4},
                                            {2, 1, 1, 1, 2}));
  const VxKitCurvePtr cw = kit(curveRecord({{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}, {0, 0, 1}}, 1, {0, 1, 2, 3, 4},
                                           {2, 1, 1, 1, 2}));
  // An open reference leaves the closed curve as it is, so cw still runs clockwise when ccw is
  // tried next. Their normals are opposite, and after the reversal cw's second control point is
  // its former fourth.
  EXPECT_FALSE(VxNurbsCurveAlgo::adjustCurves(reference.get(), cw.get()));
  EXPECT_TRUE(VxNurbsCurveAlgo::adjustCurves(ccw.get(), cw.get()));
  IwVector3d second;
  cw->GetControlPoint(1, 0, second);
  expectKitNear(second, {1, 0, 1});
  EXPECT_FALSE(VxNurbsCurveAlgo::adjustCurves(nullptr, cw.get()));
}

TEST(VxNurbsCurveJoinTest, CompositeCurveIsSplitAtCorners) {
  const VxKitCurvePtr corner = kit(curveRecord({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1, {0, 1, 2}, {2, 1, 2}));
  IwCompositeCurve* composite = nullptr;
  // The polyline bends at parameter 1, which cuts it into two pieces. Parameters carry over, so
  // 1.5 is half way along the second. The caller owns the composite, hence the unique_ptr.
  ASSERT_EQ(VxNurbsCurveAlgo::IwBSpline2IwCompositeCurve(corner.get(), composite), 1000);
  const std::unique_ptr<IwCompositeCurve> owned(composite);
  IwTA<IwCurve*> pieces;
  composite->GetCurves(pieces);
  EXPECT_EQ(pieces.GetSize(), 2u);
  IwVector3d P;
  composite->EvaluatePoint(1.5, P);
  expectKitNear(P, {1, 0.5f, 0});
  // A double knot in a cubic still leaves the first derivative continuous, so the knot at 0.5 is
  // no corner and the curve stays whole.
  const VxKitCurvePtr smooth = kit(wavyCubicRecord());
  IwCompositeCurve* one = nullptr;
  ASSERT_EQ(VxNurbsCurveAlgo::IwBSpline2IwCompositeCurve(smooth.get(), one), 1000);
  const std::unique_ptr<IwCompositeCurve> ownedOne(one);
  one->GetCurves(pieces);
  EXPECT_EQ(pieces.GetSize(), 1u);
  IwCompositeCurve* none = nullptr;
  EXPECT_EQ(VxNurbsCurveAlgo::IwBSpline2IwCompositeCurve(nullptr, none), 1001);
  EXPECT_EQ(none, nullptr);
}
