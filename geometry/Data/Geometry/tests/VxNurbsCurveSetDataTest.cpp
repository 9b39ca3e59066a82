/*
 * Checks how VxNurbsCurveSetData::reduce joins curves whose ends meet into longer ones, replacing
 * the curves of the set in place. Along with the new curves it returns offsets and a list of
 * pieces: group g, from offset g up to offset g + 1, names the input curves that became curve g,
 * with a direction for each. The helpers build sets of straight segments and turn these results
 * into plain vectors. The tests go from sets with nothing to join through chains and loops to
 * branches, closed curves and empty curves.
 */
#include "geometry/Data/Geometry/VxNurbsCurveSetData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The straight degree-1 curve from a to b.
VxNurbsCurveData segment(const Vector3f& a, const Vector3f& b) {
  VxNurbsCurveData c;
  VxPolylineData cvs;
  cvs.m_points = {a, b};
  c.setCanonical(cvs, 1, false, VxFillKnotsMode::e_clampedUniform);
  return c;
}

VxNurbsCurveSetData setOf(std::vector<VxNurbsCurveData> curves) {
  VxNurbsCurveSetData set;
  for (const VxNurbsCurveData& c : curves) set.m_curves.push_back(c);
  return set;
}

std::vector<int> list(const QsArray<int>& a) { return {a.vbegin(), a.vend()}; }
// Pieces as signed entries: index + 1, negative when reversed.
std::vector<int> signedPieces(const QsArray<DirIndex>& pieces) {
  // Adding 1 lets index 0 carry a sign: piece 0 reversed becomes -1.
  std::vector<int> out;
  for (const DirIndex& d : pieces) out.push_back(d.getDir() ? -(d.getIndex() + 1) : d.getIndex() + 1);
  return out;
}

const Vector3f& firstCV(const VxNurbsCurveData& c) { return c.getCVs()->m_points[0]; }
const Vector3f& lastCV(const VxNurbsCurveData& c) { return c.getCVs()->m_points.back(); }

TEST(VxNurbsCurveSetDataTest, TypeCopyAndSwap) {
  EXPECT_STREQ(VxNurbsCurveSetData::getDataClassType()->getName(), "NurbsCurveSetData");
  EXPECT_EQ(VxNurbsCurveSetData::getDataClassType()->getParent(), VxNurbsData::getDataClassType());
  VxNurbsCurveSetData a = setOf({segment({0, 0, 0}, {1, 0, 0})}), b;
  const VxNurbsCurveSetData copy(a);
  EXPECT_EQ(copy.m_curves.size(), 1);
  b.swapData(a);
  EXPECT_EQ(a.m_curves.size(), 0);
  EXPECT_EQ(b.m_curves.size(), 1);
}

TEST(VxNurbsCurveSetDataTest, FewerThanTwoCurvesGiveTheIdentity) {
  for (int n : {0, 1}) {
    VxNurbsCurveSetData set;
    if (n) set.m_curves.push_back(segment({0, 0, 0}, {1, 0, 0}));
    // The outputs arrive filled and must be replaced, not appended to. There is one offset more
    // than there are groups, so an empty set gives {0}.
    QsArray<int> blocks = {7, 7};
    QsArray<DirIndex> pieces(3);
    set.reduce(blocks, pieces, true, 0);
    EXPECT_EQ(list(blocks), n ? (std::vector<int>{0, 1}) : (std::vector<int>{0}));
    EXPECT_EQ(signedPieces(pieces), n ? (std::vector<int>{1}) : (std::vector<int>{}));
  }
}

TEST(VxNurbsCurveSetDataTest, EndsWithinTheToleranceJoinWithOnePieceReversed) {
  // The two curves meet with their last ends, 8e-6 apart, so one of them has to be turned round.
  // Which one is left open, and the checks below accept either direction.
  VxNurbsCurveSetData set = setOf({segment({0, 0, 0}, {1, 0, 0}), segment({2, 1, 0}, {1, 0.000008f, 0})});
  QsArray<int> blocks;
  QsArray<DirIndex> pieces;
  set.reduce(blocks, pieces, false, 0);
  ASSERT_EQ(set.m_curves.size(), 1);
  EXPECT_EQ(list(blocks), (std::vector<int>{0, 2}));
  ASSERT_EQ(pieces.size(), 2);
  EXPECT_NE(pieces[0].getDir(), pieces[1].getDir());
  const VxNurbsCurveData& c = set.m_curves[0];
  const bool forward = firstCV(c).equalsEps(Vector3f(0, 0, 0), 1e-6f);
  EXPECT_TRUE(forward ? lastCV(c).equalsEps(Vector3f(2, 1, 0), 1e-6f) : lastCV(c).equalsEps(Vector3f(), 1e-6f));
}

TEST(VxNurbsCurveSetDataTest, TriangleBecomesOneClosedCurveStartingWithCurveZeroUnderKeepFirst) {
  // Given out of chain order and with curve 1 running against the loop.
  VxNurbsCurveSetData set = setOf({segment({0, 0, 0}, {1, 0, 0}), segment({0, 1, 0}, {1, 0, 0}),
                                   segment({0, 1, 0}, {0, 0, 0})});
  QsArray<int> blocks;
  QsArray<DirIndex> pieces;
  set.reduce(blocks, pieces, true, 0);
  ASSERT_EQ(set.m_curves.size(), 1);
  EXPECT_EQ(list(blocks), (std::vector<int>{0, 3}));
  // Curve 0 runs from (0, 0, 0) to (1, 0, 0), curve 1 reversed goes on to (0, 1, 0), and curve 2
  // returns to the start, which gives 1, -2, 3.
  EXPECT_EQ(signedPieces(pieces), (std::vector<int>{1, -2, 3}));
  const VxNurbsCurveData& c = set.m_curves[0];
  EXPECT_TRUE(firstCV(c).equalsEps(Vector3f(0, 0, 0), 1e-6f));
  EXPECT_TRUE(c.isClosed());
  QsArray<int> indices;
  // The first set now holds the joined curve, so the form that returns plain indices without
  // directions needs a new set.
  VxNurbsCurveSetData again = setOf({segment({0, 0, 0}, {1, 0, 0}), segment({0, 1, 0}, {1, 0, 0}),
                                     segment({0, 1, 0}, {0, 0, 0})});
  again.reduce(blocks, indices, true, 0);
  EXPECT_EQ(list(indices), (std::vector<int>{0, 1, 2}));
}

TEST(VxNurbsCurveSetDataTest, BranchingPartKeepsItsCurvesWhileTheOtherChainJoins) {
  // Curves 0, 1, 3 meet at the origin; 2 and 4 form a chain elsewhere.
  VxNurbsCurveSetData set = setOf({segment({0, 0, 0}, {1, 0, 0}), segment({0, 0, 0}, {0, 1, 0}),
                                   segment({5, 5, 5}, {6, 5, 5}), segment({0, 0, 1}, {0, 0, 0}),
                                   segment({6, 5, 5}, {6, 6, 5})});
  QsArray<int> blocks;
  QsArray<DirIndex> pieces;
  set.reduce(blocks, pieces, false, 0);
  ASSERT_EQ(set.m_curves.size(), 4);
  ASSERT_EQ(blocks.size(), 5);
  // Three ends meet at the origin, which leaves no unique continuation, so curves 0, 1 and 3 stay
  // single. The groups are counted so that the test does not depend on their order.
  int joined = 0, single = 0;
  for (int g = 0; g + 1 < blocks.size(); ++g) {
    const int size = blocks[g + 1] - blocks[g];
    (size == 2 ? joined : single) += 1;
    if (size == 2) {
      // Of the indices 0 to 4, only 2 and 4 add up to 6. The joined curve has 2 + 2 - 1 = 3
      // control points because the shared end is kept once.
      EXPECT_EQ(pieces[blocks[g]].getIndex() + pieces[blocks[g] + 1].getIndex(), 6);
      EXPECT_EQ(set.m_curves[g].getCVs()->m_points.size(), 3);
    }
  }
  EXPECT_EQ(joined, 1);
  EXPECT_EQ(single, 3);
}

TEST(VxNurbsCurveSetDataTest, ClosedAndEmptyCurvesStayByThemselves) {
  VxNurbsCurveData loop = segment({0, 0, 0}, {1, 0, 0});
  loop.getCVs()->m_points.push_back(Vector3f(0, 1, 0));
  loop.getCVs()->m_closed = true;
  VxNurbsCurveSetData set = setOf({loop, VxNurbsCurveData(), segment({5, 0, 0}, {5, 0, 1}),
                                   segment({5, 1, 1}, {5, 0, 1})});
  QsArray<int> blocks;
  QsArray<DirIndex> pieces;
  // The closed loop and the curve without points have no free end to join. Curves 2 and 3 share
  // the end (5, 0, 1) and become the one group of two.
  set.reduce(blocks, pieces, false, 0);
  ASSERT_EQ(set.m_curves.size(), 3);
  std::vector<int> sizes;
  for (int g = 0; g + 1 < blocks.size(); ++g) sizes.push_back(blocks[g + 1] - blocks[g]);
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{1, 1, 2}));
  // The curve without control points comes last, as it was.
  EXPECT_EQ(pieces.back().getIndex(), 1);
  EXPECT_TRUE(set.m_curves[2].getCVs()->m_points.empty());
}

}  // namespace
