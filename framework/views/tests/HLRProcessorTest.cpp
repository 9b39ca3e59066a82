/*
 * Tests the removal of hidden parts of line segments behind triangles, where a smaller z is nearer
 * to the viewer. HLRProcessor keeps its input and results in static members, so the fixture
 * initialises it before each test and empties it afterwards. Triangles and segments are added
 * first, run() then takes them through the three steps in their fixed order, and the visible
 * pieces are read from HLRProcessor::lines.
 */
#include "framework/views/HLRProcessor.h"

#include <gtest/gtest.h>

namespace {

class HLRProcessorTest : public ::testing::Test {
protected:
  void SetUp() override { HLRProcessor::init(); }
  void TearDown() override { HLRProcessor::cleanAll(); }

  static void triangle(Vector3f a, Vector3f b, Vector3f c) {
    // The assertion leaves only this helper: a refused triangle is reported, but the calling test
    // runs on.
    ASSERT_TRUE(HLRProcessor::addTriangle(a, b, c));
  }
  static void segment(Vector3f p, Vector3f q) { ASSERT_TRUE(HLRProcessor::addSegment(p, q)); }
  static void run() {
    HLRProcessor::prepare();
    HLRProcessor::removeBackfaces();
    HLRProcessor::compute();
  }
};

TEST_F(HLRProcessorTest, ASegmentBehindATriangleComesOutInTwoPiecesWhicheverItsWinding) {
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise);
    // Without this the second winding would also see the triangle and the pieces of the first.
    HLRProcessor::cleanAll();
    // The triangle at depth 1 around the origin; the segment at depth 5 across it along x.
    const Vector3f a(-1, -1, 1), b(1, -1, 1), c(0, 1, 1);
    if (clockwise)
      triangle(b, a, c);
    else
      triangle(a, b, c);
    segment(Vector3f(-3, 0, 5), Vector3f(3, 0, 5));
    run();
    ASSERT_EQ(HLRProcessor::lines.size(), 2);
    const auto& before = HLRProcessor::lines[0];
    const auto& after = HLRProcessor::lines[1];
    EXPECT_DOUBLE_EQ(before.x1, -3.0);
    // At y = 0, halfway between the base of half width 1 and the tip, the triangle reaches from
    // -0.5 to 0.5, and that part is cut out.
    EXPECT_NEAR(before.x2, -0.5, 1e-9);
    EXPECT_NEAR(after.x1, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(after.x2, 3.0);
  }
}

TEST_F(HLRProcessorTest, FrontHiddenAndNoTriangles) {
  segment(Vector3f(0, 0, 0), Vector3f(1, 1, 0));
  run();
  ASSERT_EQ(HLRProcessor::lines.size(), 1);
  EXPECT_DOUBLE_EQ(HLRProcessor::lines[0].x2, 1.0);

  HLRProcessor::cleanAll();
  // At y = 0 this triangle spans -2.5 to 2.5, more than the segments' -1 to 1.
  triangle(Vector3f(-5, -5, 1), Vector3f(5, -5, 1), Vector3f(0, 5, 1));
  segment(Vector3f(-1, 0, 0), Vector3f(1, 0, 0));  // in front
  segment(Vector3f(-1, 0, 3), Vector3f(1, 0, 3));  // behind, wholly covered
  run();
  ASSERT_EQ(HLRProcessor::lines.size(), 1);
  EXPECT_DOUBLE_EQ(HLRProcessor::lines[0].x1, -1.0);

  HLRProcessor::cleanAll();
  EXPECT_EQ(HLRProcessor::lines.size(), 0);
  EXPECT_EQ(HLRProcessor::m_trilist, nullptr);
  EXPECT_EQ(HLRProcessor::m_linelist, nullptr);
}

// A hundred thousand triangles beside the segment: the walk over them does not grow the stack.
TEST_F(HLRProcessorTest, ManyTrianglesDoNotExhaustTheStack) {
  for (int i = 0; i < 100000; ++i) {
    // The triangles share the segment's x range but lie at y 10 to 11, so none covers it and it
    // stays in one piece.
    const float x = float(i % 100);
    triangle(Vector3f(x, 10, 1), Vector3f(x + 1, 10, 1), Vector3f(x, 11, 1));
  }
  segment(Vector3f(0, 0, 5), Vector3f(100, 0, 5));
  run();
  ASSERT_EQ(HLRProcessor::lines.size(), 1);
}

}  // namespace
