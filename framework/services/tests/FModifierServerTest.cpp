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
