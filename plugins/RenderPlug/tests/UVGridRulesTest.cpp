// The UV renderer's grid lines and texture quad, as plain functions of their inputs.

#include "plugins/RenderPlug/VxUVRenderOGL.h"

#include <gtest/gtest.h>

TEST(UVGridRulesTest, LinesOfEachStepCount) {
  struct Case {
    int n;
    int lines;
    float last;
  };
  // The default step 0.1 accumulates past 1 after ten steps, so the loop ends at 0.9; an exact
  // step reaches 1; no count and a negative one take 0.1.
  for (const Case& c : {Case{10, 10, 0.9f}, Case{4, 5, 1.0f}, Case{1, 2, 1.0f}, Case{0, 10, 0.9f}, Case{-3, 10, 0.9f}}) {
    SCOPED_TRACE(c.n);
    const QsArray<float> lines = VxUVRenderOGL::gridLines(0.0f, 1.0f, c.n);
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines[0], 0.0f);
    EXPECT_NEAR(lines[lines.size() - 1], c.last, 1e-5f);
  }
}

TEST(UVGridRulesTest, AStepTooSmallToMoveTheValueStillEnds) {
  // Near 1000 a step of 2^-20 is below half a unit in the last place: the value never moves.
  const QsArray<float> lines = VxUVRenderOGL::gridLines(1000.0f, 1001.0f, 1 << 20);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0], 1000.0f);
  // An empty or inverted span has no line.
  EXPECT_EQ(VxUVRenderOGL::gridLines(1.0f, 0.0f, 4).size(), 0);
}

TEST(UVGridRulesTest, TheTextureQuadCentresTheUnitSquareInItsTiles) {
  struct Case {
    int n, lo, hi;
  };
  for (const Case& c : {Case{1, 0, 1}, Case{3, -1, 2}, Case{5, -2, 3}, Case{-1, 0, 1}}) {
    const VxUVRenderOGL::TextureQuad q = VxUVRenderOGL::textureQuad(c.n, c.n);
    EXPECT_EQ(q.x0, c.lo) << c.n;
    EXPECT_EQ(q.y0, c.lo) << c.n;
    EXPECT_EQ(q.x1, c.hi) << c.n;
    EXPECT_EQ(q.y1, c.hi) << c.n;
  }
}
