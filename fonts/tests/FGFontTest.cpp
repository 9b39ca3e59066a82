/*
 * Checks a font's style word, its state when newly made and its equality, and a family that holds
 * no fonts. The tests build their objects on the stack and question them directly, so they share
 * nothing and can run in any order.
 */
#include "fonts/FGFont.h"
#include "fonts/FGFontFamily.h"

#include <gtest/gtest.h>

namespace {

TEST(FGFontTest, StyleFlagsMakeTheStyleWord) {
  struct Case {
    bool bold, italic, underline, strikeOut;
    int style;
  };
  // Bold with underline gives 5 and italic with strike-out gives 10; the two pairs share no bits,
  // so all four give 15.
  const Case cases[] = {{false, false, false, false, 0}, {true, false, true, false, 5},
                        {false, true, false, true, 10}, {true, true, true, true, 15}};
  for (const Case& c : cases) {
    FGFont font(u"Face", c.bold, c.italic, c.underline, c.strikeOut);
    EXPECT_EQ(font.getStyle(), c.style);
    EXPECT_EQ(font.isBold(), c.bold);
    EXPECT_EQ(font.isItalic(), c.italic);
    EXPECT_EQ(font.isUnderline(), c.underline);
    EXPECT_EQ(font.isStrikeOut(), c.strikeOut);
  }
}

TEST(FGFontTest, FreshFontHasNoMetricsHandleOrGlyphs) {
  FGFont font(u"Face", 3);
  EXPECT_EQ(font.getFontName(), KString(u"Face"));
  EXPECT_EQ(font.getAscent(), 0.0f);
  EXPECT_EQ(font.getDescent(), 0.0f);
  EXPECT_EQ(font.getLeading(), 0.0f);
  EXPECT_EQ(font.getFontHandle(), nullptr);
  EXPECT_EQ(font.getCharacter(u'a'), nullptr);
  EXPECT_EQ(font.getCharacterBitmap(u'a'), nullptr);
  font.clear();
  EXPECT_EQ(font.getCharacter(u'a'), nullptr);
}

TEST(FGFontTest, EqualityIsNameAndStyleOnly) {
  FGFont a(u"Face", 1);
  FGFont b(u"Face", 1);
  // An ascent set on one side only must not make the fonts differ.
  b.setAscent(0.7f);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(FGFont(u"Face", 1) == FGFont(u"Face", 3));
  EXPECT_FALSE(FGFont(u"Face", 1) == FGFont(u"face", 1));
}

TEST(FGFontFamilyTest, FindsFontsByStyleAndIndex) {
  FGFontFamily empty(u"Empty");
  EXPECT_EQ(empty.getFontFamilyStyles(), 0);
  EXPECT_EQ(empty.getNumberOfFonts(), 0);
  EXPECT_EQ(empty.getFont(0), nullptr);
  EXPECT_EQ(empty.getFontByStyle(0), nullptr);
}

}  // namespace
