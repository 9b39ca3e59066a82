/*
 * Checks the direction tests and the coordinate conversions of MouseManager. The delta is static
 * state shared by the whole process, so it is set for each case and put back to zero at the end.
 */
#include "framework/services/MouseManager.h"

#include <gtest/gtest.h>

TEST(MouseManagerTest, DirectionTestsAreStrict) {
  // A delta equal to the threshold does not count: 5 against 5 gives nothing, 6 gives right. Up is
  // negative y.
  const struct {
    int dx, dy, threshold;
    bool up, left, down, right;
  } cases[] = {{5, 0, 5, false, false, false, false}, {6, 0, 5, false, false, false, true},
               {-6, 0, 5, false, true, false, false}, {0, -6, 5, true, false, false, false},
               {0, 6, 5, false, false, true, false},  {0, 0, -1, true, true, true, true}};
  for (const auto& c : cases) {
    MouseManager::setDelta(Vector2s(static_cast<int16_t>(c.dx), static_cast<int16_t>(c.dy)));
    EXPECT_EQ(MouseManager::wasToUp(c.threshold), c.up);
    EXPECT_EQ(MouseManager::wasToLeft(c.threshold), c.left);
    EXPECT_EQ(MouseManager::wasToDown(c.threshold), c.down);
    EXPECT_EQ(MouseManager::wasToRight(c.threshold), c.right);
  }
  MouseManager::setDelta(Vector2s(0, 0));
}

TEST(MouseManagerTest, NullWindowLeavesPointsAndIsNeverInside) {
  Vector2s p(12, -7);
  MouseManager::screenToWindow(nullptr, p);
  MouseManager::windowToScreen(nullptr, p);
  MouseManager::setMousePosition(nullptr, p);
  EXPECT_EQ(p, Vector2s(12, -7));
  EXPECT_FALSE(MouseManager::screenPointIsInside(nullptr, p));
}
