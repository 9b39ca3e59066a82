#include "kernel/KRect2D.h"
#include "plugins/RenderPlug/VxRenderOGL15.h"

#include <gtest/gtest.h>

namespace {

KRect2D rect(int x0, int y0, int x1, int y1) {
  KRect2D r;
  r.set(x0, y0);
  r.add(x1, y1);
  return r;
}

// Part-redraw rectangles grow and are then kept inside the drawing area: with a border, the
// inner area of a 64 x 64 view is (1, 1) to (62, 62).
TEST(PartRedrawTest, AGrownRectangleStaysInsideTheDrawingArea) {
  struct Case {
    KRect2D in;
    int n, bx, w;
    int x0, y0, x1, y1;
  };
  const Case cases[] = {
      {rect(10, 10, 20, 20), 3, 0, 64, 7, 7, 23, 23},
      {rect(0, 0, 2, 2), 5, 0, 64, 0, 0, 7, 7},
      {rect(58, 58, 61, 61), 3, 1, 62, 55, 55, 62, 62},
      {rect(1, 1, 1, 1), 5, 1, 62, 1, 1, 6, 6},
  };
  for (const Case& c : cases) {
    const KRect2D out = VxRenderOGL15::grownWithin(c.in, c.n, c.bx, c.bx, c.w, c.w);
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(out.m_minX, c.x0);
    EXPECT_EQ(out.m_minY, c.y0);
    EXPECT_EQ(out.m_maxX, c.x1);
    EXPECT_EQ(out.m_maxY, c.y1);
  }
}

TEST(PartRedrawTest, AnEmptyOrOutsideRectangleStaysEmpty) {
  EXPECT_TRUE(VxRenderOGL15::grownWithin(KRect2D(), 5, 0, 0, 64, 64).isEmpty());
  EXPECT_TRUE(VxRenderOGL15::grownWithin(rect(100, 100, 110, 110), 3, 0, 0, 64, 64).isEmpty());
}

}  // namespace
