/*
 * Checks that arcPoints turns a centre, a start offset, an axis, a sweep in degrees and a radius
 * scale into a polyline, and that it sets the optional label anchor halfway along the sweep.
 */
#include "framework/views/ArcDrawing.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ArcDrawingTest, AQuarterArcHas25Or26PointsAndItsLabelAnchorAt45Degrees) {
  Vector3f anchor;
  const std::vector<Vector3f> points =
      arcPoints(Vector3f(1, 1, 0), Vector3f(2, 0, 0), Vector3f(0, 0, 1), 90.0f, 1.0f, &anchor);
  // Either count passes, while the ends are fixed: centre (1, 1) plus offset (2, 0) starts at (3,
  // 1), and a quarter turn about z ends at (1, 3).
  EXPECT_TRUE(points.size() == 25u || points.size() == 26u) << points.size();
  EXPECT_NEAR(points.front().x(), 3.0f, 1e-5f);
  EXPECT_NEAR(points.front().y(), 1.0f, 1e-5f);
  EXPECT_NEAR(points.back().x(), 1.0f, 1e-5f);
  EXPECT_NEAR(points.back().y(), 3.0f, 1e-5f);
  // At 45 degrees the radius 2 adds 2 / sqrt(2), about 1.414, to both coordinates.
  const float r = 2.0f / std::sqrt(2.0f);
  EXPECT_NEAR(anchor.x(), 1.0f + r, 1e-5f);
  EXPECT_NEAR(anchor.y(), 1.0f + r, 1e-5f);
}

TEST(ArcDrawingTest, AZeroArcIsOnePointAndTheEndAndLeavesTheAnchor) {
  Vector3f anchor(7, 7, 7);
  const std::vector<Vector3f> points =
      arcPoints(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), 0.0f, 1.0f, &anchor);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], points[1]);
  EXPECT_EQ(anchor, Vector3f(7, 7, 7));
}

TEST(ArcDrawingTest, NegativeOrVanishingSweepsEnd) {
  EXPECT_EQ(arcPoints(Vector3f(), Vector3f(1, 0, 0), Vector3f(0, 0, 1), -30.0f, 1.0f, nullptr).size(), 1u);
  // The sweep is a denormal float, so a step derived from it could vanish; the loop must still
  // end.
  EXPECT_LE(arcPoints(Vector3f(), Vector3f(1, 0, 0), Vector3f(0, 0, 1), 1e-43f, 1.0f, nullptr).size(), 27u);
}

TEST(ArcDrawingTest, ARadiusScaleOfTwoDoublesTheRadiusAlongTheSameDirection) {
  const std::vector<Vector3f> one =
      arcPoints(Vector3f(0, 0, 0), Vector3f(0, 3, 0), Vector3f(1, 0, 0), 45.0f, 1.0f, nullptr);
  const std::vector<Vector3f> two =
      arcPoints(Vector3f(0, 0, 0), Vector3f(0, 3, 0), Vector3f(1, 0, 0), 45.0f, 2.0f, nullptr);
  ASSERT_EQ(one.size(), two.size());
  for (size_t i = 0; i < one.size(); ++i) {
    EXPECT_NEAR(two[i].y(), 2.0f * one[i].y(), 1e-5f);
    EXPECT_NEAR(two[i].z(), 2.0f * one[i].z(), 1e-5f);
  }
  EXPECT_NEAR(two.front().y(), 6.0f, 1e-5f);
}
