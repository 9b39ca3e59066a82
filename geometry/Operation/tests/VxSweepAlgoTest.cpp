/*
 * Checks how a profile is carried along a path: the scale and twist laws, the frame made at each
 * path point, and the quad grid built from those frames. The tests that make frames pass a closed
 * square through SquareSweep, hand over a path with a mode and a start index, then apply the
 * resulting frames to a known corner and compare the moved point with one worked out by hand. The
 * laws must hold one value per path point, and they must be set before the frames are asked for.
 * Degenerate paths are held to a weaker rule: finite numbers.
 */
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Primitives/VxSweepAlgo.h"

#include <gtest/gtest.h>

namespace {

// Returns the polyline by value. Callers keep it in a named variable because the VxPolylineDataPtr
// built from it is handed to the sweep separately.
VxPolylineData sweepLine(std::initializer_list<Vector3f> points, bool closed = false) {
  VxPolylineData p;
  p.m_points = points;
  p.m_closed = closed;
  return p;
}

// A unit square in the XY plane around the origin, normal +Z.
VxPolylineData sweepSquare() {
  return sweepLine({Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(1, 1, 0), Vector3f(-1, 1, 0)}, true);
}

// A sweep of the square with its laws kept beside it (the sweep borrows them).
struct SquareSweep {
  VxPolylineData base = sweepSquare();
  QsArray<float> taper;
  QsArray<float> twist;
  VxSweepAlgo sweep;

  // The sweep receives the addresses of the members, not of the arguments, so temporaries may be
  // passed in. The arrays are declared before the sweep, which means they are destroyed after it
  // and the borrowed pointers stay valid for its whole life.
  SquareSweep(const QsArray<float>& scales, const QsArray<float>& angles) : taper(scales), twist(angles) {
    sweep.setBase(VxPolylineDataPtr(base), nullptr);
    sweep.setTaperScale(&taper);
    sweep.setTwist(&twist);
  }
};

Vector3f sweepApplyFrame(const MatAff4f& m, const Vector3f& p) {
  Vector3f out;
  m.multRightVec3f(out, p);
  return out;
}

}  // namespace

TEST(VxSweepAlgoTest, TaperGrowsWithLengthAndTwistByStep) {
  // The segments are 1 and 3 long, 4 in total. With an end scale of 2 the middle point gets 1 + (2
  // - 1) * 1/4 = 1.25, where a law by index would give 1.5.
  const VxPolylineData path = sweepLine({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(4, 0, 0)});
  QsArray<float> taper;
  VxSweepAlgo::computeTaperScale(taper, 2.0f, VxPolylineDataPtr(path));
  EXPECT_EQ(taper, (QsArray<float>{1.0f, 1.25f, 2.0f}));
  // The total length is zero here, so the length ratio has no value. The law must fall back to
  // ones, and it must also replace the values left in the array by the call before.
  const VxPolylineData still = sweepLine({Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, 1, 1)});
  VxSweepAlgo::computeTaperScale(taper, 2.0f, VxPolylineDataPtr(still));
  EXPECT_EQ(taper, (QsArray<float>{1, 1, 1}));

  const VxPolylineData four = sweepLine({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0)});
  QsArray<float> twist;
  VxSweepAlgo::computeTwist(twist, 0.1f, VxPolylineDataPtr(four));
  ASSERT_EQ(twist.size(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(twist[i], 0.1f * i, 1e-6f);
}

TEST(VxSweepAlgoTest, StraightPathAlongTheNormalGivesTranslations) {
  const VxPolylineData path = sweepLine({Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 3)});
  // The path runs along the square's own normal, so no mode has anything to rotate and all eight
  // must agree on pure translations. Corner (1, 1, 0) lands at z = 0, 1 and 3.
  for (int mode : {1, 2, 3, 1 | 4, 2 | 4, 3 | 4, 32 | 4, 32}) {
    SquareSweep fixture(QsArray<float>(3, 1.0f), QsArray<float>(3, 0.0f));
    VxSweepAlgo& sweep = fixture.sweep;
    sweep.matricesFromPath(VxPolylineDataPtr(path), mode, -1, Vector3f(0, 0, 0));
    ASSERT_EQ(sweep.getFrames().size(), 3) << mode;
    for (int i = 0; i < 3; ++i) {
      const Vector3f moved = sweepApplyFrame(sweep.getFrames()[i], Vector3f(1, 1, 0));
      EXPECT_LT((moved - Vector3f(1, 1, path.m_points[i][2])).norm(), 1e-5f) << mode << " " << i;
    }
  }
}

TEST(VxSweepAlgoTest, TranslatedFramesKeepTheProfileParallelAndTwistAboutTheNormal) {
  const VxPolylineData path = sweepLine({Vector3f(0, 0, 0), Vector3f(3, 0, 4), Vector3f(0, 5, 8)});
  // The 5 and 7 at index 0 are there to show up if the first frame used them. Index 1 is neutral,
  // and index 2 twists by 1 radian at scale 1.
  SquareSweep fixture(QsArray<float>{5.0f, 1.0f, 1.0f}, QsArray<float>{7.0f, 0.0f, 1.0f});
  VxSweepAlgo& sweep = fixture.sweep;
  sweep.matricesFromPath(VxPolylineDataPtr(path), 3 | 4, 0, Vector3f(0, 0, 0));
  ASSERT_EQ(sweep.getFrames().size(), 3);
  // The first frame ignores its scale and twist.
  EXPECT_LT((sweepApplyFrame(sweep.getFrames()[0], Vector3f(1, 0, 0)) - Vector3f(1, 0, 0)).norm(), 1e-6f);
  // Scale 1 and twist 0 leave a plain shift by the second path point: (1, 0, 0) + (3, 0, 4) = (4,
  // 0, 4). A profile tilted towards the slanted path would miss this.
  EXPECT_LT((sweepApplyFrame(sweep.getFrames()[1], Vector3f(1, 0, 0)) - Vector3f(4, 0, 4)).norm(), 1e-5f);
  // The twist turns (1, 0, 0) into (cos 1, sin 1, 0) about Z, and the path point (0, 5, 8) is then
  // added.
  const Vector3f turned = sweepApplyFrame(sweep.getFrames()[2], Vector3f(1, 0, 0));
  EXPECT_LT((turned - Vector3f(std::cos(1.0f), 5 + std::sin(1.0f), 8)).norm(), 1e-5f);
}

TEST(VxSweepAlgoTest, BaseTouchingAnInnerPointSweepsBothWays) {
  // The middle point (1, 1, 0) coincides with a corner of the square, so frames 0 and 1 must lead
  // down from it and frames 3 and 4 up.
  const VxPolylineData path =
      sweepLine({Vector3f(1, 1, -2), Vector3f(1, 1, -1), Vector3f(1, 1, 0), Vector3f(1, 1, 1), Vector3f(1, 1, 2)});
  SquareSweep fixture(QsArray<float>(5, 1.0f), QsArray<float>(5, 0.0f));
  VxSweepAlgo& sweep = fixture.sweep;
  VxQuadMeshData grid;
  sweep.QMDataFromPath(grid, VxPolylineDataPtr(path), 1 | 4, -1, Vector3f(0, 0, 0));
  ASSERT_EQ(sweep.getFrames().size(), 5);
  for (int i = 0; i < 5; ++i) {
    const Vector3f moved = sweepApplyFrame(sweep.getFrames()[i], Vector3f(1, 1, 0));
    EXPECT_LT((moved - path.m_points[i]).norm(), 1e-5f) << i;
  }
  EXPECT_EQ(grid.m_nbRows, 5);
  EXPECT_EQ(grid.m_nbColumns, 4);
  EXPECT_TRUE(grid.m_closure.areRowsClosed());
}

TEST(VxSweepAlgoTest, LawsOfTheWrongSizeOrAnEmptyPathMakeNoFrame) {
  const VxPolylineData path = sweepLine({Vector3f(0, 0, 0), Vector3f(0, 0, 1)});
  // Three scales against two path points: one law of the wrong length is enough to give no frames
  // and an empty grid, even though the twist fits.
  SquareSweep fixture(QsArray<float>(3, 1.0f), QsArray<float>(2, 0.0f));
  VxSweepAlgo& sweep = fixture.sweep;
  VxQuadMeshData grid;
  sweep.QMDataFromPath(grid, VxPolylineDataPtr(path), 1, -1, Vector3f(0, 0, 0));
  EXPECT_TRUE(sweep.getFrames().empty());
  EXPECT_EQ(grid.getNumPoints(), 0);
  sweep.setTaperScale(nullptr);
  sweep.matricesFromPath(VxPolylineDataPtr(path), 1, -1, Vector3f(0, 0, 0));
  EXPECT_TRUE(sweep.getFrames().empty());
  const VxPolylineData empty;
  // An empty law matches an empty path in length, so this case gets past any size mismatch and
  // tests the empty path itself.
  const QsArray<float> none;
  sweep.setTaperScale(&none);
  sweep.setTwist(&none);
  sweep.matricesFromPath(VxPolylineDataPtr(empty), 1, -1, Vector3f(0, 0, 0));
  EXPECT_TRUE(sweep.getFrames().empty());
}

TEST(VxSweepAlgoTest, ReversingTangentKeepsTheDirection) {
  // The path climbs to z = 1 and drops back to 0.5, so the tangent flips by 180 degrees at the
  // middle point.
  const VxPolylineData path = sweepLine({Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0.5f)});
  SquareSweep fixture(QsArray<float>(3, 1.0f), QsArray<float>(3, 0.0f));
  VxSweepAlgo& sweep = fixture.sweep;
  sweep.matricesFromPath(VxPolylineDataPtr(path), 1 | 4, 0, Vector3f(0, 0, 0));
  ASSERT_EQ(sweep.getFrames().size(), 3);
  // The profile is not turned over where the path comes back.
  const Vector3f moved = sweepApplyFrame(sweep.getFrames()[2], Vector3f(1, 0, 0));
  EXPECT_GT(moved[0], 0.0f);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(moved[k]));
}

TEST(VxSweepAlgoTest, PathOfCoincidentPointsGivesNumbers) {
  const VxPolylineData path = sweepLine({Vector3f(2, 2, 2), Vector3f(2, 2, 2), Vector3f(2, 2, 2)});
  // All segments have length zero and give no direction to normalize. The grid must still have its
  // three rows, with no NaN or infinity in the points.
  for (int mode : {1 | 4, 2 | 4, 3 | 4, 32 | 4}) {
    SquareSweep fixture(QsArray<float>(3, 1.0f), QsArray<float>(3, 0.0f));
    VxQuadMeshData grid;
    fixture.sweep.QMDataFromPath(grid, VxPolylineDataPtr(path), mode, -1, Vector3f(0, 0, 0));
    ASSERT_EQ(grid.m_nbRows, 3) << mode;
    for (const Vector3f& p : grid.m_points)
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(p[k])) << mode;
  }
}
