/*
 * Checks how the modifier mask is changed and queried. Bits 1, 2, 4 and 8 are keys and 16, 32 and
 * 64 are mouse buttons, so 127 has all seven set.
 */
#include "framework/foundation/FModifier.h"

#include <gtest/gtest.h>

TEST(FModifierTest, SetMaskAddsBitsAndKeepsTheOthers) {
  FModifier modifier(16);
  // True arguments add bits and false ones clear nothing: 16 + 1 + 2 = 19, and the next call adds
  // 4 to make 23.
  modifier.setMask(true, false, true);
  EXPECT_EQ(modifier.getMask(), 19);
  modifier.setMask(false, true, false);
  EXPECT_EQ(static_cast<int>(modifier), 23);
  modifier.clear();
  EXPECT_EQ(modifier.getMask(), 0);
  modifier.setMask(64);
  EXPECT_EQ(modifier.getMask(), 64);
}

TEST(FModifierTest, OnlyTestsLookAtTheKeyPart) {
  const FModifier shiftAndLeft(17);
  EXPECT_TRUE(shiftAndLeft.isOnlyShiftDown());
  EXPECT_FALSE(shiftAndLeft.isOnlyAltDown());
  EXPECT_TRUE(shiftAndLeft.isMouseLeftDown());
  // 5 holds two key bits, 1 and 4, so neither is the only one.
  EXPECT_FALSE(FModifier(5).isOnlyShiftDown());
  EXPECT_TRUE(FModifier(4 | 64).isOnlyControlCommandDown());
  EXPECT_TRUE(FModifier(8).isOnlyMetaDown());
  // 112 is 16 + 32 + 64, mouse buttons without a key.
  EXPECT_TRUE(FModifier(112).noKeyModifierDown());
  EXPECT_FALSE(FModifier(2).noKeyModifierDown());
}

TEST(FModifierTest, SingleBitTests) {
  const struct {
    int mask;
    bool (FModifier::*test)() const;
  } cases[] = {{1, &FModifier::isShiftDown},      {2, &FModifier::isAltDown},
               {4, &FModifier::isControlDown},    {4, &FModifier::isControlCommandDown},
               {8, &FModifier::isMetaDown},       {16, &FModifier::isMouseLeftDown},
               {32, &FModifier::isMouseRightDown}, {64, &FModifier::isMouseMiddleDown}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_TRUE((FModifier(c.mask).*c.test)());
    // Sets every bit except the tested one, for example 123 for mask 4, to catch a test that looks
    // at a neighbouring bit.
    EXPECT_FALSE((FModifier(127 & ~c.mask).*c.test)());
  }
}

TEST(FModifierTest, SelectionModifierIsAnyStateWithoutAlt) {
  EXPECT_TRUE(FModifier(0).isSelectionModifier());
  // The mask is 29; only bit 2 matters, so 18 fails below.
  EXPECT_TRUE(FModifier(1 | 4 | 8 | 16).isSelectionModifier());
  EXPECT_FALSE(FModifier(2).isSelectionModifier());
  EXPECT_FALSE(FModifier(2 | 16).isSelectionModifier());
}
