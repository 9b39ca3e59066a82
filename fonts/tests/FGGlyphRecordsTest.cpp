/*
 * Checks who owns what among the glyph records: outlines are moved into a glyph, a glyph frees its
 * cache, and a bitmap record frees its pixels unless it is a copy. Records handed over for good
 * are made on the heap, while those meant to be refused stay on the stack. Lookups with an index
 * out of range must answer null.
 */
#include "fonts/FGAlphabet.h"
#include "fonts/FGCharacter2D.h"
#include "fonts/FGCharacterBitmap2D.h"
#include "fonts/FGText2D.h"

#include <gtest/gtest.h>

namespace {

using Block = FGCharacter2D::FGBlockType;

// Counts how often caches are destroyed.
struct CountingCache : FGCharacter2DCache {
  explicit CountingCache(int& deaths) : deaths(deaths) {}
  ~CountingCache() override { ++deaths; }
  // A reference to the test's own counter, which therefore has to outlive the cache.
  int& deaths;
};

void addTriangle(FGCharacter2D& glyph) {
  // The last point repeats the first to close the contour. One block type goes with two offsets, 0
  // and 4, the second being the number of points.
  QsArray<Vector3f> points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
  QsArray<int> blocks{0, 4};
  QsArray<Block> types{FGCharacter2D::FG_BLOCK_LINE};
  glyph.addOutline(points, blocks, types);
  // The arrays come back empty because their contents are moved, so a caller must refill them
  // before adding another contour.
  EXPECT_TRUE(points.empty());
  EXPECT_TRUE(blocks.empty());
  EXPECT_TRUE(types.empty());
}

TEST(FGCharacter2DTest, StartsEmptyAndRejectsContourIndicesOutOfRange) {
  FGCharacter2D space(u' ');
  EXPECT_EQ(space.getValue(), u' ');
  EXPECT_EQ(space.getNumberOfOutlines(), 0);
  EXPECT_EQ(space.getWidth(), 0.0f);
  EXPECT_EQ(space.getHeight(), 0.0f);
  EXPECT_EQ(space.getSpaceNextCharacter(), 0.0f);
  EXPECT_TRUE(space.getOrigin().equals(Vector3f(0, 0, 0)));
  EXPECT_EQ(space.getCache(), nullptr);
  // With no outlines, even index 0 is out of range.
  for (int i : {-1, 0, 1}) {
    EXPECT_EQ(space.getOutline(i), nullptr);
    EXPECT_EQ(space.getBlocks(i), nullptr);
    EXPECT_EQ(space.getBlockTypes(i), nullptr);
  }
}

TEST(FGCharacter2DTest, AddOutlineMovesOneContourIn) {
  FGCharacter2D glyph(u'A');
  addTriangle(glyph);
  addTriangle(glyph);
  ASSERT_EQ(glyph.getNumberOfOutlines(), 2);
  ASSERT_NE(glyph.getOutline(1), nullptr);
  EXPECT_EQ(glyph.getOutline(1)->size(), 4);
  EXPECT_EQ(*glyph.getBlocks(1), (QsArray<int>{0, 4}));
  EXPECT_EQ(glyph.getBlockTypes(1)->size(), 1);
  EXPECT_EQ(glyph.getOutline(glyph.getNumberOfOutlines()), nullptr);
  EXPECT_EQ(glyph.getOutline(-1), nullptr);
}

TEST(FGCharacter2DTest, CopyHasNoCacheAndTheCacheDiesOnce) {
  int deaths = 0;
  {
    auto* glyph = new FGCharacter2D(u'B');
    glyph->setWidth(2.0f);
    glyph->setSpaceNextCharacter(0.5f);
    glyph->setOrigin(Vector3f(1, 2, 0));
    addTriangle(*glyph);
    glyph->setCache(new CountingCache(deaths));
    // A copy that took the cache pointer along would delete the cache a second time at the end of
    // the scope.
    FGCharacter2D copy(*glyph);
    EXPECT_EQ(copy.getCache(), nullptr);
    EXPECT_EQ(copy.getValue(), u'B');
    EXPECT_EQ(copy.getWidth(), 2.0f);
    EXPECT_EQ(copy.getSpaceNextCharacter(), 0.5f);
    EXPECT_TRUE(copy.getOrigin().equals(Vector3f(1, 2, 0)));
    EXPECT_EQ(copy.getNumberOfOutlines(), 1);
    delete glyph;
    EXPECT_EQ(deaths, 1);
  }
  EXPECT_EQ(deaths, 1);
}

TEST(FGCharacterBitmap2DTest, CopySharesThePixelsWithoutOwningThem) {
  auto* original = new FGCharacterBitmap2D(u'x');
  original->setBitmap(new unsigned char[4]{1, 2, 3, 4});
  original->setWidth(3.0f);
  {
    FGCharacterBitmap2D copy(*original);
    EXPECT_EQ(copy.getBitmap(), original->getBitmap());
    EXPECT_EQ(copy.getWidth(), 3.0f);
    // The copy does not own what it is given either.
    unsigned char borrowed[1] = {0};
    copy.setBitmap(borrowed);
  }
  EXPECT_EQ(original->getBitmap()[3], 4);  // still alive: the copy freed nothing
  original->setBitmap(new unsigned char[1]{7});  // the owner frees the old pixels
  EXPECT_EQ(original->getBitmap()[0], 7);
  delete original;
}

TEST(FGCharacterBitmap2DTest, RowsArePaddedToFourBytes) {
  // One bit per pixel, rounded up to groups of 32: width 33 needs 5 bytes and gets 8, width 65
  // needs 9 and gets 12.
  const int cases[][2] = {{1, 4}, {32, 4}, {33, 8}, {64, 8}, {65, 12}};
  for (const auto& [width, bytes] : cases) EXPECT_EQ(FGCharacterBitmap2D::rowBytes(width), bytes) << width;
}

TEST(FGAlphabetTest, RefusesNullTheCodeFFFFAndTakenSlots) {
  FGAlphabet alphabet;
  EXPECT_FALSE(alphabet.addCharacter(nullptr));
  EXPECT_FALSE(alphabet.addCharacterBitmap(nullptr));

  // A refused record stays with the caller, so this one can live on the stack.
  FGCharacter2D notACharacter(u'\xFFFF');
  EXPECT_FALSE(alphabet.addCharacter(&notACharacter));
  EXPECT_EQ(alphabet.getCharacter(u'\xFFFF'), nullptr);

  // The test does not delete this one: an accepted record is left to the alphabet.
  auto* a = new FGCharacter2D(u'a');
  ASSERT_TRUE(alphabet.addCharacter(a));
  FGCharacter2D second(u'a');
  EXPECT_FALSE(alphabet.addCharacter(&second));
  EXPECT_EQ(alphabet.getCharacter(u'a'), a);
  // Outlines and bitmaps have separate tables.
  EXPECT_EQ(alphabet.getCharacterBitmap(u'a'), nullptr);
  auto* bitmap = new FGCharacterBitmap2D(u'a');
  EXPECT_TRUE(alphabet.addCharacterBitmap(bitmap));
  EXPECT_EQ(alphabet.getCharacterBitmap(u'a'), bitmap);

  // The highest code with a slot.
  auto* last = new FGCharacter2D(u'\xFFFE');
  EXPECT_TRUE(alphabet.addCharacter(last));
  EXPECT_EQ(alphabet.getCharacter(u'\xFFFE'), last);

  alphabet.clear();
  EXPECT_EQ(alphabet.getCharacter(u'a'), nullptr);
  EXPECT_EQ(alphabet.getCharacterBitmap(u'a'), nullptr);
}

TEST(FGText2DTest, HoldsItsTextAndRejectsIndicesOutOfRange) {
  FGText2D text(u"ab");
  EXPECT_EQ(text.getText(), KString(u"ab"));
  // The size does not follow the text: two letters are held, but no character record has been
  // added.
  EXPECT_EQ(text.getSize(), 0);
  EXPECT_EQ(text.getCharacter(0), nullptr);
  EXPECT_EQ(text.getCharacter(-1), nullptr);
}

}  // namespace
