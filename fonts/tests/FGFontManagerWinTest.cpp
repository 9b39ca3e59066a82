/*
 * Runs the platform font manager on the real DejaVu fonts and compares its glyphs with values
 * computed from the fonts' own design units. Most tests select a font, request glyphs and check
 * the records, while others switch fonts and sizes to see what survives. Size 0 is the outline
 * size, at which the cell is 16384 units high and outlines are scaled so that the cell measures 1.
 * Bitmaps stay in pixels of the selected size. The expected numbers hold only for these fonts, and
 * the family list must contain exactly the three DejaVu families.
 */
#include "fonts/FGCharacter2D.h"
#include "fonts/FGCharacterBitmap2D.h"
#include "fonts/FGFont.h"
#include "fonts/FGFontFamily.h"
#include "fonts/FGFontManagerWin.h"
#include "fonts/FGText2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// DejaVu Sans in font units: 2048 per em, Windows ascent 1901 and descent 483, typographic ascent
// 1556 and descent -492, capitals 1493 high, average character width 1038.
constexpr float SANS_CELL = 1901.0f + 483.0f;
// With the cell of 2384 units, a capital is 1493 / 2384, or about 0.626, of the cell height.
constexpr float SANS_CAP = 1493.0f;

class FGFontManagerWinTest : public ::testing::Test {
protected:
  static std::unique_ptr<FGFontManagerWin> loaded(bool keepGlyphs = true) {
    auto manager = std::make_unique<FGFontManagerWin>(keepGlyphs);
    EXPECT_TRUE(manager->loadFonts());
    return manager;
  }

  // The test framework builds a new fixture for each test, so every test starts with a freshly
  // loaded manager and no font selected.
  std::unique_ptr<FGFontManagerWin> manager = loaded();
  FGFont sans{u"DejaVu Sans", 0};
  FGFont sansBold{u"DejaVu Sans", 1};
  FGFont serif{u"DejaVu Serif", 0};
};

// Every contour: boundaries 0 < ... < point count, one type per block, each block after the first
// starting on the last point of the block before, the last point back on the first.
void expectWellFormed(const FGCharacter2D& glyph) {
  for (int c = 0; c < glyph.getNumberOfOutlines(); ++c) {
    const QsArray<Vector3f>& points = *glyph.getOutline(c);
    const QsArray<int>& blocks = *glyph.getBlocks(c);
    const QsArray<FGCharacter2D::FGBlockType>& types = *glyph.getBlockTypes(c);
    // Guards the front and back calls below. Two boundaries are the least a contour with one block
    // can have.
    ASSERT_GE(blocks.size(), 2);
    EXPECT_EQ(blocks.front(), 0);
    EXPECT_EQ(blocks.back(), points.size());
    EXPECT_EQ(types.size(), blocks.size() - 1);
    // Boundaries must rise strictly, which rules out empty blocks.
    for (int k = 1; k < blocks.size(); ++k) EXPECT_LT(blocks[k - 1], blocks[k]);
    // Looks at inner boundaries only: the first has no block before it, and the last equals the
    // point count, so indexing with it would run past the end.
    for (int k = 1; k + 1 < blocks.size(); ++k)
      EXPECT_TRUE(points[blocks[k]].equals(points[blocks[k] - 1])) << "contour " << c << " block " << k;
    // The only comparison with a tolerance, so a contour may end very slightly off its start and
    // still count as closed.
    EXPECT_TRUE(points.back().equalsEps(points.front(), 0.00001f));
  }
}

TEST_F(FGFontManagerWinTest, ListsEachTrueTypeFamilyOnceWithSixteenStyles) {
  ASSERT_EQ(manager->getNumberOfFontFamilies(), 3);
  // Styles come by the number of bits set: none, the four single bits, the six pairs, the four
  // triples, then all. This order is what getFont(i) exposes, while getFontByStyle looks up by
  // value.
  const int order[16] = {0, 1, 2, 4, 8, 3, 5, 9, 6, 10, 12, 7, 11, 13, 14, 15};
  for (const char16_t* name : {u"DejaVu Sans", u"DejaVu Sans Mono", u"DejaVu Serif"}) {
    const FGFontFamily* family = manager->getFontFamily(KString(name));
    ASSERT_NE(family, nullptr);
    ASSERT_EQ(family->getNumberOfFonts(), 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(family->getFont(i)->getStyle(), order[i]);
    EXPECT_EQ(family->getFontFamilyStyles(), 15);
  }
}

TEST_F(FGFontManagerWinTest, LoadingAgainListsFamiliesOnce) {
  ASSERT_TRUE(manager->switchToFont(&sans, 0));
  const FGFont* current = manager->getCurrentFont();
  ASSERT_TRUE(manager->loadFonts());
  EXPECT_EQ(manager->getNumberOfFontFamilies(), 3);
  for (int i = 0; i < manager->getNumberOfFontFamilies(); ++i)
    EXPECT_EQ(manager->getFontFamily(i)->getNumberOfFonts(), 16);
  // Loading again must not replace the font objects, since callers and the manager itself still
  // point to the selected one.
  EXPECT_EQ(manager->getCurrentFont(), current);
  // The selected font still answers.
  EXPECT_EQ(manager->getCharacter(u'o', nullptr)->getNumberOfOutlines(), 2);
}

TEST_F(FGFontManagerWinTest, OIsTwoClosedContours) {
  ASSERT_TRUE(manager->switchToFont(&sans, 0));
  const FGCharacter2D* o = manager->getCharacter(u'o', nullptr);
  ASSERT_NE(o, nullptr);
  // One contour is the outer edge of the letter, the other the edge of its hole.
  ASSERT_EQ(o->getNumberOfOutlines(), 2);
  expectWellFormed(*o);
  for (int c = 0; c < 2; ++c) {
    // Curves only, and the contours end on their starts: no closing line was needed.
    for (FGCharacter2D::FGBlockType type : *o->getBlockTypes(c))
      EXPECT_EQ(type, FGCharacter2D::FG_BLOCK_QSPLINE);
  }
  EXPECT_GT(o->getWidth(), 0.3f);
  EXPECT_GT(o->getSpaceNextCharacter(), 0.0f);
}

TEST_F(FGFontManagerWinTest, ContoursOfManyGlyphsAreWellFormed) {
  ASSERT_TRUE(manager->switchToFont(&serif, 0));
  // Covers straight, curved and multi-part shapes as well as codes outside ASCII. Each must have
  // at least one contour, or the check of its form would pass without testing anything.
  for (char16_t code : std::u16string(u"AaBgQ%&@8ß€Ω")) {
    const FGCharacter2D* glyph = manager->getCharacter(code, nullptr);
    ASSERT_NE(glyph, nullptr);
    EXPECT_GT(glyph->getNumberOfOutlines(), 0) << int(code);
    expectWellFormed(*glyph);
  }
  // A straight contour that does not end on its start is closed as part of its line block.
  const FGCharacter2D* l = manager->getCharacter(u'l', &sans);
  ASSERT_EQ(l->getNumberOfOutlines(), 1);
  // The letter is a plain bar: four corners, plus the start repeated to close it, make five points
  // in one line block.
  EXPECT_EQ(*l->getBlocks(0), (QsArray<int>{0, 5}));
  expectWellFormed(*l);
}

TEST_F(FGFontManagerWinTest, OutlineUnitsAreTheCellHeight) {
  ASSERT_TRUE(manager->switchToFont(&sans, 0));
  const FGFont* font = manager->getCurrentFont();
  // Ascent and descent use the typographic values but are divided by the Windows cell height: 1556
  // / 2384 is about 0.653 and -492 / 2384 about -0.206.
  EXPECT_NEAR(font->getAscent(), 1556.0f / SANS_CELL, 1e-3f);
  EXPECT_NEAR(font->getDescent(), -492.0f / SANS_CELL, 1e-3f);
  const FGCharacter2D* h = manager->getCharacter(u'H', nullptr);
  // The reported height is that of the glyph's own box, not of the cell.
  EXPECT_NEAR(h->getHeight(), SANS_CAP / SANS_CELL, 1e-3f);
  // Starting values far outside any outline, so the first point replaces both.
  float top = -1e9f, bottom = 1e9f;
  for (const Vector3f& p : *h->getOutline(0)) {
    top = std::max(top, p.y());
    bottom = std::min(bottom, p.y());
  }
  EXPECT_NEAR(top - bottom, h->getHeight(), 1e-3f);
  EXPECT_NEAR(bottom, 0.0f, 1e-4f);  // on the baseline
  // The origin is left in the units reported: the capital's top, 16384 to the cell.
  EXPECT_NEAR(h->getOrigin().y(), SANS_CAP / SANS_CELL * 16384.0f, 2.0f);

  // At another size, outlines scale by the size over 16384.
  auto small = loaded(false);
  // The scale is fixed at 1/16384 whatever the size, so a capital at size 1000 is 0.626 * 1000 /
  // 16384, about 0.038 high.
  ASSERT_TRUE(small->switchToFont(&sans, 1000));
  EXPECT_NEAR(small->getCharacter(u'H', nullptr)->getHeight(), SANS_CAP / SANS_CELL * 1000.0f / 16384.0f,
              1e-4f);
}

TEST_F(FGFontManagerWinTest, LineFeedIsEmptyWithoutAskingTheFont) {
  ASSERT_TRUE(manager->switchToFont(&sans, 0));
  // A code the font lacks gives the font's box for missing glyphs...
  const FGCharacter2D* missing = manager->getCharacter(u'\x01', nullptr);
  // Shows that an unmapped code normally does produce contours, so the empty line feed below is a
  // special case and not simply a code the font lacks.
  ASSERT_GT(missing->getNumberOfOutlines(), 0);
  // ...but a line feed is never asked for.
  const FGCharacter2D* lf = manager->getCharacter(u'\n', nullptr);
  ASSERT_NE(lf, nullptr);
  EXPECT_EQ(lf->getNumberOfOutlines(), 0);
  EXPECT_EQ(lf->getWidth(), 0.0f);
  EXPECT_EQ(lf->getHeight(), 0.0f);
  EXPECT_EQ(lf->getSpaceNextCharacter(), 0.0f);
}

TEST_F(FGFontManagerWinTest, SpaceAdvancesByTheAverageCharacterWidth) {
  ASSERT_TRUE(manager->switchToFont(&sans, 0));
  const FGCharacter2D* space = manager->getCharacter(u' ', nullptr);
  EXPECT_EQ(space->getNumberOfOutlines(), 0);
  // A space has no outline to measure, so its width is taken from the font's average: 1038 / 2384,
  // about 0.435. With the spacing at zero, text still advances by that width.
  EXPECT_NEAR(space->getWidth(), 1038.0f / SANS_CELL, 1e-3f);
  EXPECT_EQ(space->getSpaceNextCharacter(), 0.0f);
  EXPECT_EQ(space->getHeight(), 0.0f);

  ASSERT_TRUE(manager->switchToFont(&sans, 16));
  const FGCharacterBitmap2D* bitmap = manager->getCharacterBitmap(u' ', nullptr);
  // A space does get a pixel buffer, one row high with its first byte blank, so code that draws
  // bitmaps finds no null here.
  ASSERT_NE(bitmap->getBitmap(), nullptr);
  EXPECT_EQ(bitmap->getBitmap()[0], 0);
  EXPECT_EQ(bitmap->getHeight(), 1.0f);
  // The width is a fraction of a pixel, so it can't be used to place the next character; the
  // advance below does that.
  EXPECT_GT(bitmap->getWidth(), 0.0f);
  EXPECT_LT(bitmap->getWidth(), 1.0f);
  EXPECT_GT(bitmap->getSpaceNextCharacter(), 3.0f);  // the pen still moves by the space's width
}

TEST_F(FGFontManagerWinTest, TextShiftsBByTheWidthAndAdvanceOfA) {
  // No font was selected before, so passing one here also makes it current. The null requests that
  // follow therefore use the same font.
  std::unique_ptr<FGText2D> text(manager->getText(u"ab", &sans));
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->getSize(), 2);
  const FGCharacter2D* a = manager->getCharacter(u'a', nullptr);
  const FGCharacter2D* b = manager->getCharacter(u'b', nullptr);
  const float shift = a->getWidth() + a->getSpaceNextCharacter();
  EXPECT_GT(shift, 0.3f);
  const QsArray<Vector3f>& placed = *text->getCharacter(1)->getOutline(0);
  const QsArray<Vector3f>& original = *b->getOutline(0);
  // The loop below indexes both arrays with one counter, so their sizes must match first.
  ASSERT_EQ(placed.size(), original.size());
  for (int i = 0; i < placed.size(); ++i) {
    // The shift was added in floating point, so x is compared within rounding, while y is
    // untouched and must be identical.
    EXPECT_FLOAT_EQ(placed[i].x(), original[i].x() + shift);
    EXPECT_EQ(placed[i].y(), original[i].y());
  }
  // A text stopped by a missing font is null.
  FGFont none(u"No Such Font", 0);
  EXPECT_EQ(manager->getText(u"ab", &none), nullptr);
}

TEST_F(FGFontManagerWinTest, UnknownStyleWordLeavesFontAndSize) {
  ASSERT_TRUE(manager->switchToFont(&serif, 24));
  const FGFont* current = manager->getCurrentFont();
  FGFont style16(u"DejaVu Sans", 16);
  // The family exists but has no style 16. The failed lookup must not leave the new size 12 behind
  // with the old font.
  EXPECT_FALSE(manager->switchToFont(&style16, 12));
  EXPECT_EQ(manager->getCurrentFont(), current);
  EXPECT_EQ(manager->getCurrentFontSize(), 24);
}

TEST_F(FGFontManagerWinTest, KeptGlyphsAreOneRecordOtherwiseTwo) {
  for (bool keep : {true, false}) {
    auto m = loaded(keep);
    ASSERT_TRUE(m->switchToFont(&sans, 0));
    const FGCharacter2D* first = m->getCharacter(u'g', nullptr);
    const FGCharacter2D* second = m->getCharacter(u'g', nullptr);
    EXPECT_EQ(first == second, keep);
    // The same rule is checked for bitmaps, at a size where the glyph is small enough to have
    // pixels.
    ASSERT_TRUE(m->switchToFont(&sans, 12));
    const FGCharacterBitmap2D* bitmap = m->getCharacterBitmap(u'g', nullptr);
    EXPECT_EQ(m->getCharacterBitmap(u'g', nullptr) == bitmap, keep);
  }
}

TEST_F(FGFontManagerWinTest, NewSizeMakesANewPlatformFontSameSizeNothing) {
  ASSERT_TRUE(manager->switchToFont(&sans, 12));
  const FGFont* current = manager->getCurrentFont();
  // The handle belongs to one size. A switch to another size replaces it inside the same font
  // object, so a handle must not be held across such a switch.
  GdiFont* handle = current->getFontHandle();
  ASSERT_NE(handle, nullptr);
  ASSERT_TRUE(manager->switchToFont(&sans, 12));
  EXPECT_EQ(current->getFontHandle(), handle);
  ASSERT_TRUE(manager->switchToFont(&sans, 30));
  EXPECT_NE(current->getFontHandle(), handle);
  EXPECT_EQ(gdiGetFontHeight(current->getFontHandle()), 30);
  EXPECT_EQ(manager->getCurrentFont(), current);
}

TEST_F(FGFontManagerWinTest, FontSelectedAgainAtAnotherSizeIsRemadeAtThatSize) {
  // Glyphs are not kept, so the second H is rendered at 40 and not taken from an earlier record.
  auto m = loaded(false);
  ASSERT_TRUE(m->switchToFont(&sans, 20));
  const float small = m->getCharacterBitmap(u'H', nullptr)->getHeight();
  ASSERT_TRUE(m->switchToFont(&serif, 20));
  // The font still carries what it was given for size 20 when it is selected again, so the manager
  // has to notice the changed size even though another font was current in between.
  ASSERT_TRUE(m->switchToFont(&sans, 40));
  const float large = m->getCharacterBitmap(u'H', nullptr)->getHeight();
  // Both heights are rounded to whole pixels, so doubling the smaller one can be off by a pixel or
  // two.
  EXPECT_NEAR(large, 2.0f * small, 2.0f);
  EXPECT_EQ(gdiGetFontHeight(m->getCurrentFont()->getFontHandle()), 40);
}

// The OpenGL driver prints with its own font and size, then selects the previous ones again.
TEST_F(FGFontManagerWinTest, PrintingAtAPixelSizeLeavesOutlinesIntact) {
  ASSERT_TRUE(manager->switchToFont(&sans, 0));
  // Kept as a pointer to compare later: the record must be the very same one after the detour
  // through size 12.
  const FGCharacter2D* before = manager->getCharacter(u'H', nullptr);
  const FGFont* previous = manager->getCurrentFont();
  const int previousSize = manager->getCurrentFontSize();

  // A separate object with an equal value, so it resolves to the manager's own font, the same one
  // that is already current, and only the size changes.
  FGFont label(u"DejaVu Sans", 0);
  ASSERT_TRUE(manager->switchToFont(&label, 12));
  const FGCharacterBitmap2D* bitmap = manager->getCharacterBitmap(u'H', nullptr);
  ASSERT_NE(bitmap->getBitmap(), nullptr);
  EXPECT_LT(bitmap->getHeight(), 12.0f);
  // The getter returns a const pointer while switchToFont takes a mutable one, hence the cast.
  // Restoring needs both the font and its size, because a switch replaces them together.
  ASSERT_TRUE(manager->switchToFont(const_cast<FGFont*>(previous), previousSize));

  EXPECT_EQ(manager->getCurrentFont(), previous);
  EXPECT_EQ(manager->getCharacter(u'H', nullptr), before);
  // A glyph built after the round trip has the outline size again.
  EXPECT_NEAR(manager->getCharacter(u'E', nullptr)->getHeight(), before->getHeight(), 1e-3f);
  // The metrics follow the size as well, so the ascent must be back at its outline value of about
  // 0.653.
  EXPECT_NEAR(manager->getCurrentFont()->getAscent(), 1556.0f / SANS_CELL, 1e-3f);
}

TEST_F(FGFontManagerWinTest, UnderlineAndStrikeOutDoNotChangeTheGlyphs) {
  FGFont boldUnderlined(u"DejaVu Sans", true, false, true, false);
  // Bold is bit 1 and underline bit 4, giving 5. The constructor takes bold, italic, underline and
  // strike-out in that order.
  EXPECT_EQ(boldUnderlined.getStyle(), 5);
  EXPECT_TRUE(boldUnderlined.isBold() && boldUnderlined.isUnderline());
  EXPECT_FALSE(boldUnderlined.isItalic() || boldUnderlined.isStrikeOut());
  const float underlined = manager->getCharacter(u'o', &boldUnderlined)->getWidth();
  EXPECT_EQ(manager->getCurrentFont()->getStyle(), 5);
  const float bold = manager->getCharacter(u'o', &sansBold)->getWidth();
  const float regular = manager->getCharacter(u'o', &sans)->getWidth();
  // Exact equality is expected because both styles draw the same bold outline; the line itself is
  // not part of the glyph.
  EXPECT_EQ(underlined, bold);
  EXPECT_GT(bold, regular);
}

// A bitmap's rows bottom first: the bar of a T is the last row in memory.
TEST_F(FGFontManagerWinTest, BitmapsAreBottomRowFirstWithPaddedRows) {
  ASSERT_TRUE(manager->switchToFont(&sans, 24));
  const FGCharacterBitmap2D* t = manager->getCharacterBitmap(u'T', nullptr);
  ASSERT_NE(t->getBitmap(), nullptr);
  const int width = static_cast<int>(t->getWidth());
  const int rows = static_cast<int>(t->getHeight());
  ASSERT_GT(width, 0);
  ASSERT_LE(width, 32);
  // Rows are padded to a multiple of 4 bytes, so widths of 1 to 32 pixels take 4 bytes and 33 to
  // 64 take 8.
  const int stride = FGCharacterBitmap2D::rowBytes(width);
  EXPECT_EQ(stride, 4);
  // Counts the set bits in a whole row, padding included, so the padding bits must be zero for the
  // count to mean pixels.
  auto ones = [&](int row) {
    int n = 0;
    for (int i = 0; i < stride; ++i) n += __builtin_popcount(t->getBitmap()[row * stride + i]);
    return n;
  };
  EXPECT_LT(ones(0), width / 2);           // the stem
  EXPECT_GT(ones(rows - 1), width * 3 / 4);  // the bar
  // The highest bit of the first byte is the leftmost pixel, and the bar of the T begins there.
  EXPECT_TRUE(t->getBitmap()[(rows - 1) * stride] & 0x80);
  // Origin: the T stands on the baseline, its box starts right of the pen.
  EXPECT_EQ(t->getOrigin().y(), 0.0f);
  EXPECT_LE(t->getOrigin().x(), 0.0f);
  const FGCharacterBitmap2D* g = manager->getCharacterBitmap(u'g', nullptr);
  // A positive y in the origin is the distance from the bottom of the box up to the baseline, so
  // it is 0 for the T and above 2 for the g.
  EXPECT_GT(g->getOrigin().y(), 2.0f);  // the descender hangs below the baseline

  ASSERT_TRUE(manager->switchToFont(&sans, 60));
  const FGCharacterBitmap2D* w = manager->getCharacterBitmap(u'W', nullptr);
  ASSERT_GT(w->getWidth(), 32.0f);
  ASSERT_LE(w->getWidth(), 64.0f);
  EXPECT_EQ(FGCharacterBitmap2D::rowBytes(static_cast<int>(w->getWidth())), 8);
  ASSERT_NE(w->getBitmap(), nullptr);
}

TEST_F(FGFontManagerWinTest, TallGlyphsGetMetricsButNoBitmap) {
  ASSERT_TRUE(manager->switchToFont(&sans, 0));
  const FGCharacterBitmap2D* h = manager->getCharacterBitmap(u'H', nullptr);
  EXPECT_EQ(h->getBitmap(), nullptr);
  // About 10261 rows, far too many for a bitmap. The metrics are still filled in, in pixels and
  // not divided by 16384 as outlines are.
  EXPECT_NEAR(h->getHeight(), SANS_CAP / SANS_CELL * 16384.0f, 2.0f);
  EXPECT_GT(h->getWidth(), 100.0f);
  // For a bitmap the advance already covers the glyph's width, whereas outline text adds width and
  // spacing together.
  EXPECT_GT(h->getSpaceNextCharacter(), h->getWidth());

  // 99 rows still have pixels, 100 do not.
  for (int size = 120; size < 200; ++size) {
    auto m = loaded(false);
    ASSERT_TRUE(m->switchToFont(&sans, size));
    const FGCharacterBitmap2D* b = m->getCharacterBitmap(u'H', nullptr);
    // A capital at size 120 is about 75 rows high and reaches 100 near size 160, so the loop
    // passes the limit from below.
    EXPECT_EQ(b->getBitmap() != nullptr, b->getHeight() < 100.0f) << size;
    // Stops once the height is clearly past the limit, when heights on both sides of it have been
    // tried.
    if (b->getHeight() > 101.0f) break;
  }
}

}  // namespace
