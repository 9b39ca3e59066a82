#include "framework/foundation/FModifier.h"
#include "framework/services/FModifierServer.h"

#include <gtest/gtest.h>

TEST(FModifierServerTest, SelectionModifierOfAMaskIsAltClear) {
  const struct {
    int mask;
    bool selection;
  } cases[] = {{0, true}, {1, true}, {4, true}, {8, true}, {16 | 32 | 64, true}, {1 | 4 | 8, true},
               {2, false}, {2 | 1, false}, {2 | 16, false}, {127, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(FModifierServer::isSelectionModifier(c.mask), c.selection);
    EXPECT_EQ(FModifierServer::isSelectionModifier(FModifier(c.mask)), c.selection);
  }
}

TEST(FModifierServerTest, CameraModifierIsAltWithoutShift) {
  const struct {
    int mask;
    bool camera;
  } cases[] = {{0, false}, {2, true}, {2 | 4, true}, {2 | 1, false}, {2 | 16, true}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(FModifierServer::isCameraModifier(c.mask), c.camera);
    EXPECT_EQ(FModifierServer::isCameraModifier(FModifier(c.mask)), c.camera);
  }
}
