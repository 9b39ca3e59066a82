#include "framework/services/FToolTipServer.h"

#include <gtest/gtest.h>

namespace {

struct PlaceCase {
  int mx, my;
  bool above;
  int x, y;
};

// A tip of 60 x 20 on a client area (0, 0, 800, 600) with a cursor 32 pixels high.
TEST(FToolTipPlacementTest, BelowThePointerInsideTheClientArea) {
  const PlaceCase cases[] = {
      {100, 100, false, 100, 116},  // half the cursor below the pointer
      {100, 100, true, 100, 80},    // position 4: above
      {780, 100, false, 740, 116},  // shifted left to end at the right edge
      {100, 590, false, 100, 570},  // would leave the bottom: above the pointer
  };
  for (const PlaceCase& c : cases) {
    int x = 0, y = 0;
    FToolTipManager::placeToolTip(c.mx, c.my, 32, 60, 20, c.above, 0, 0, 800, 600, x, y);
    EXPECT_EQ(x, c.x) << c.mx << "," << c.my;
    EXPECT_EQ(y, c.y) << c.mx << "," << c.my;
  }
}

}  // namespace
