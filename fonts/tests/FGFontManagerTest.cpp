/*
 * Checks how the font manager selects fonts, keeps glyphs and lays out text, using a fake platform
 * half whose glyph shapes can be worked out by hand. Requests enter through the manager, which
 * resolves the font, looks for a kept glyph and otherwise calls one of the two build hooks. The
 * fake counts those calls, so a test can tell a kept glyph from a rebuilt one. A font has to be
 * selected, or passed with the request, before any glyph comes back.
 */
#include "fonts/FGCharacter2D.h"
#include "fonts/FGCharacterBitmap2D.h"
#include "fonts/FGFont.h"
#include "fonts/FGFontFamily.h"
#include "fonts/FGFontManager.h"
#include "fonts/FGText2D.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A platform half that makes every glyph one horizontal line as wide as its code, and counts
// what it is asked.
class FakeFontManager : public FGFontManager {
public:
  using FGFontManager::FGFontManager;

  // Sets up one family holding styles 0 to 15 and one holding no font, so that lookups can fail on
  // the style as well as on the family.
  bool loadFonts() override {
    FGFontFamily* family = addFontFamily(u"Test");
    for (int style = 0; style < 16; ++style) addFont(*family, new FGFont(u"Test", style));
    addFontFamily(u"Empty");
    return true;
  }
  // Counts before delegating, so refused and redundant switches are counted too.
  bool switchToFont(FGFont* font, int size) override {
    ++switches;
    return FGFontManager::switchToFont(font, size);
  }

  int switches = 0;
  int outlineBuilds = 0;
  int bitmapBuilds = 0;

protected:
  // The letter 'a' has code 97, so its outline runs from x = 0 to x = 97 and 0.5 follows it. The
  // boundaries {0, 2} describe a single block that covers points 0 and 1.
  bool buildOutlinePoints(FGCharacter2D* glyph) override {
    ++outlineBuilds;
    const float width = static_cast<float>(glyph->getValue());
    glyph->setWidth(width);
    glyph->setSpaceNextCharacter(0.5f);
    QsArray<Vector3f> points{{0, 0, 0}, {width, 0, 0}};
    QsArray<int> blocks{0, 2};
    QsArray<FGCharacter2D::FGBlockType> types{FGCharacter2D::FG_BLOCK_LINE};
    glyph->addOutline(points, blocks, types);
    return true;
  }
  // Sets a width but no pixels; the tests look only at the record's identity and the build count.
  bool buildBitmap(FGCharacterBitmap2D* glyph) override {
    ++bitmapBuilds;
    glyph->setWidth(1.0f);
    return true;
  }
};

class FGFontManagerTest : public ::testing::Test {
protected:
  std::unique_ptr<FakeFontManager> loaded(bool keepGlyphs) {
    auto manager = std::make_unique<FakeFontManager>(keepGlyphs);
    manager->loadFonts();
    return manager;
  }
  // These are requests: equal in value to fonts the manager owns, but never the same objects.
  FGFont regular{u"Test", 0};
  FGFont boldItalic{u"Test", 3};
};

TEST_F(FGFontManagerTest, NothingIsBuiltBeforeAFontIsSelected) {
  auto manager = loaded(true);
  EXPECT_EQ(manager->getCurrentFont(), nullptr);
  EXPECT_EQ(manager->getCurrentFontSize(), 0);
  EXPECT_EQ(manager->getCharacter(u'a', nullptr), nullptr);
  EXPECT_EQ(manager->getCharacterBitmap(u'a', nullptr), nullptr);
  EXPECT_EQ(manager->getText(u"a", nullptr), nullptr);
  // Neither counter ever goes down, so a sum of zero proves that neither hook ran.
  EXPECT_EQ(manager->outlineBuilds + manager->bitmapBuilds, 0);
}

TEST_F(FGFontManagerTest, SwitchingSelectsTheFamilysOwnFont) {
  auto manager = loaded(true);
  ASSERT_TRUE(manager->switchToFont(&boldItalic, 12));
  ASSERT_NE(manager->getCurrentFont(), nullptr);
  // The manager looks up its own font by family and style and selects that, so the caller's object
  // is not what becomes current.
  EXPECT_NE(manager->getCurrentFont(), &boldItalic);
  EXPECT_TRUE(*manager->getCurrentFont() == boldItalic);
  EXPECT_EQ(manager->getCurrentFont(), manager->getFontFamily(u"Test")->getFontByStyle(3));
  EXPECT_EQ(manager->getCurrentFontSize(), 12);
  // Again: nothing to do, still true.
  const FGFont* current = manager->getCurrentFont();
  EXPECT_TRUE(manager->switchToFont(&boldItalic, 12));
  EXPECT_EQ(manager->getCurrentFont(), current);
}

TEST_F(FGFontManagerTest, FailedSwitchLeavesFontAndSize) {
  auto manager = loaded(true);
  ASSERT_TRUE(manager->switchToFont(&regular, 20));
  const FGFont* current = manager->getCurrentFont();
  FGFont noStyle16(u"Test", 16);
  FGFont unknown(u"Unknown", 0);
  FGFont emptyFamily(u"Empty", 0);
  // Style missing, family missing, family without fonts, and no font at all. The cast gives all
  // four list elements one type, without which the list would not compile.
  for (FGFont* font : {&noStyle16, &unknown, &emptyFamily, static_cast<FGFont*>(nullptr)}) {
    EXPECT_FALSE(manager->switchToFont(font, 30));
    EXPECT_EQ(manager->getCurrentFont(), current);
    EXPECT_EQ(manager->getCurrentFontSize(), 20);
  }
  // A request naming a font that cannot be selected yields null instead of falling back on the
  // current font.
  EXPECT_EQ(manager->getCharacter(u'a', &unknown), nullptr);
  EXPECT_EQ(manager->getText(u"a", &unknown), nullptr);
}

TEST_F(FGFontManagerTest, GlyphsAreBuiltOnceWhenKept) {
  struct Case {
    bool keep;
    bool same;
    int builds;
  };
  // With keeping on, two requests share one record and one build; with it off, each request builds
  // its own.
  for (const Case c : {Case{true, true, 1}, Case{false, false, 2}}) {
    auto manager = loaded(c.keep);
    ASSERT_TRUE(manager->switchToFont(&regular, 0));
    const FGCharacter2D* first = manager->getCharacter(u'a', nullptr);
    const FGCharacter2D* second = manager->getCharacter(u'a', nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first == second, c.same) << c.keep;
    EXPECT_EQ(manager->outlineBuilds, c.builds) << c.keep;
    // Kept glyphs are stored in the font itself, so asking the font directly shows whether the
    // manager stored the record.
    EXPECT_EQ(manager->getCurrentFont()->getCharacter(u'a'), c.keep ? first : nullptr);

    const FGCharacterBitmap2D* bitmap = manager->getCharacterBitmap(u'a', nullptr);
    EXPECT_EQ(manager->getCharacterBitmap(u'a', nullptr) == bitmap, c.same);
    EXPECT_EQ(manager->bitmapBuilds, c.builds);
  }
}

TEST_F(FGFontManagerTest, KeptGlyphsServeEverySize) {
  auto manager = loaded(true);
  // No switch has been made yet, so naming the font here makes the manager select it at the
  // initial size, 0.
  const FGCharacter2D* atDefault = manager->getCharacter(u'a', &regular);
  ASSERT_NE(atDefault, nullptr);  // selected through the virtual slot at the current size
  EXPECT_EQ(manager->switches, 1);
  ASSERT_TRUE(manager->switchToFont(&regular, 40));
  // Kept outlines are not keyed by size: the record built at size 0 is returned at 40, and naming
  // the font keeps the current size.
  EXPECT_EQ(manager->getCharacter(u'a', &regular), atDefault);
  EXPECT_EQ(manager->getCurrentFontSize(), 40);
  EXPECT_EQ(manager->outlineBuilds, 1);
}

// Code 0xFFFF is built afresh on each request even when the manager keeps glyphs, so two requests
// give two records and two builds.
TEST_F(FGFontManagerTest, CodeFFFFIsNeverKept) {
  auto manager = loaded(true);
  ASSERT_TRUE(manager->switchToFont(&regular, 0));
  const FGCharacter2D* first = manager->getCharacter(u'\xFFFF', nullptr);
  const FGCharacter2D* second = manager->getCharacter(u'\xFFFF', nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(second->getValue(), u'\xFFFF');
  EXPECT_EQ(manager->outlineBuilds, 2);
}

TEST_F(FGFontManagerTest, ClearDropsKeptGlyphsOnly) {
  auto manager = loaded(true);
  ASSERT_TRUE(manager->switchToFont(&regular, 0));
  ASSERT_NE(manager->getCharacter(u'a', nullptr), nullptr);
  // Clearing empties the font's store but leaves the selection, so the next request can build at
  // once without another switch.
  manager->clear();
  EXPECT_EQ(manager->getCurrentFont()->getCharacter(u'a'), nullptr);
  EXPECT_NE(manager->getCurrentFont(), nullptr);
  ASSERT_NE(manager->getCharacter(u'a', nullptr), nullptr);
  EXPECT_EQ(manager->outlineBuilds, 2);
}

TEST_F(FGFontManagerTest, TextShiftsEachCharacterByThoseBeforeIt) {
  auto manager = loaded(true);
  ASSERT_TRUE(manager->switchToFont(&regular, 0));
  // An empty string still gives a text object, with no characters; null is reserved for failure.
  // The test owns what getText returns.
  std::unique_ptr<FGText2D> empty(manager->getText(u"", nullptr));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getSize(), 0);

  std::unique_ptr<FGText2D> text(manager->getText(u"ab", nullptr));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getText(), KString(u"ab"));
  ASSERT_EQ(text->getSize(), 2);
  const FGCharacter2D* a = manager->getCharacter(u'a', nullptr);
  // For 'a' this is 97 + 0.5 = 97.5, so 'b' runs from 97.5 to 195.5. These values are exact in a
  // float, which allows comparing without a tolerance.
  const float shift = a->getWidth() + a->getSpaceNextCharacter();
  EXPECT_EQ(text->getCharacter(0)->getOutline(0)->at(1).x(), 97.0f);
  EXPECT_EQ(text->getCharacter(1)->getOutline(0)->at(0).x(), shift);
  EXPECT_EQ(text->getCharacter(1)->getOutline(0)->at(1).x(), shift + 98.0f);
  // Copies: the kept outline did not move, and metrics stay.
  EXPECT_EQ(manager->getCharacter(u'b', nullptr)->getOutline(0)->at(0).x(), 0.0f);
  EXPECT_EQ(text->getCharacter(1)->getWidth(), 98.0f);
  // The shifted copy carries no cache, although its width is the same as the original's.
  EXPECT_EQ(text->getCharacter(1)->getCache(), nullptr);
}

TEST_F(FGFontManagerTest, FamiliesAreFoundByIndexAndName) {
  auto manager = loaded(true);
  ASSERT_EQ(manager->getNumberOfFontFamilies(), 2);
  EXPECT_EQ(manager->getFontFamily(-1), nullptr);
  EXPECT_EQ(manager->getFontFamily(2), nullptr);
  EXPECT_EQ(manager->getFontFamily(u"Nope"), nullptr);
  const FGFontFamily* family = manager->getFontFamily(u"Test");
  ASSERT_EQ(family, manager->getFontFamily(0));
  EXPECT_EQ(family->getNumberOfFonts(), 16);
  // 15 equals the union of the bits of styles 0 to 15; the family without fonts gives 0 below.
  EXPECT_EQ(family->getFontFamilyStyles(), 15);
  for (int style : {16, -1, 255}) EXPECT_EQ(family->getFontByStyle(style), nullptr) << style;
  ASSERT_NE(family->getFontByStyle(5), nullptr);
  EXPECT_EQ(family->getFontByStyle(5)->getStyle(), 5);
  EXPECT_EQ(family->getFont(16), nullptr);
  EXPECT_EQ(manager->getFontFamily(u"Empty")->getFontFamilyStyles(), 0);
}

}  // namespace
