/*
 * Exercises the font device context with the DejaVu fonts and a small seed font, comparing its
 * answers with dimensions known in font units and scaled to pixels. Typically a test selects a
 * font through the fixture, asks for metrics, an outline or a bitmap, and checks counts, sizes and
 * point positions. Large heights such as 16384 keep rounding errors tiny beside the measured
 * values. The selection is state shared by successive queries, so a test copies the results for
 * one font before it selects the next.
 */
#include "platform/gdi/GdiFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const KString SANS(u"DejaVu Sans");
const char* const SANS_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The small font of the font-file fuzz corpus (written by fonts/fuzz/make_seed_fonts.py).
const char* const SEED_FONT_FILE = QUADREL_SEED_FONT;
// DejaVu Sans: 2048 units per em, Windows ascent 1901 and descent 483, capitals 1493 high.
constexpr double SANS_CELL_UNITS = 1901.0 + 483.0;
constexpr double SANS_CAP_UNITS = 1493.0;

// GdiFixed puts the fraction first, so {0, 1} is 1.0; {1, 0} would be 1/65536 and shrink the glyph
// to almost nothing.
const GdiMat2 IDENTITY{{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// Only the integer part is signed and the fraction adds upwards: -0.25 is held as value -1 with
// fract 49152, giving -1 + 0.75.
double toDouble(const GdiFixed& f) { return f.value + f.fract / 65536.0; }

bool samePoint(const GdiPointFx& a, const GdiPointFx& b) {
  return a.x.value == b.x.value && a.x.fract == b.x.fract && a.y.value == b.y.value &&
         a.y.fract == b.y.fract;
}

// Both from and count are in bytes, and the caller must keep the range inside bits.
int bitsSet(const std::vector<uint8_t>& bits, size_t from, size_t count) {
  int n = 0;
  for (size_t i = from; i < from + count; ++i) n += __builtin_popcount(bits[i]);
  return n;
}

// A file that cannot be opened gives an empty vector rather than an error, so callers must check
// the size or the font made from it.
std::vector<uint8_t> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// GoogleTest builds a new fixture for each test, so neither the selection nor the font list
// carries over.
class GdiFontsTest : public ::testing::Test {
protected:
  // Runs after a failed ASSERT too, while dc is still alive, so fonts registered in the list are
  // freed either way.
  void TearDown() override {
    dc.selectObject(nullptr);
    for (GdiFont* f : fonts) gdiDeleteFont(f);
  }

  // When creation fails this selects null, so later queries report an error instead of answering
  // for the font selected before. Earlier fonts stay alive in the list until TearDown.
  GdiFont* select(const KString& name, int32_t height, bool bold = false, bool italic = false) {
    GdiFont* font = dc.createFont(height, bold, italic, name);
    if (font) fonts.push_back(font);
    dc.selectObject(font);
    return font;
  }

  GdiDeviceContext dc;
  std::vector<GdiFont*> fonts;
};

TEST_F(GdiFontsTest, ListsEachDejaVuFamilyOnceAsTrueType) {
  std::vector<std::string> names;
  dc.enumFontFamilies([&](const KString& name, int type) {
    // A fatal ASSERT returns void, which a lambda returning int cannot do, hence EXPECT.
    EXPECT_TRUE(type & GDI_TRUETYPE_FONTTYPE) << name.toUtf8();
    names.push_back(name.toUtf8());
    return 1;
  });
  // Sorting removes the dependence on fontconfig's order while keeping duplicates, so a family
  // reported twice fails the comparison. The configuration in use must offer exactly these three
  // families.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"}));
}

TEST_F(GdiFontsTest, EnumerationStopsWhenAsked) {
  int calls = 0;
  // The comma operator counts the call and then returns 0, the value that ends the enumeration.
  dc.enumFontFamilies([&](const KString&, int) { return ++calls, 0; });
  EXPECT_EQ(calls, 1);
}

TEST_F(GdiFontsTest, RefusesUnknownFamiliesAndHeights) {
  EXPECT_EQ(dc.createFont(16, false, false, u"No Such Family"), nullptr);
  // 32768 and -32768 are the first heights beyond the limit of 32767 on either side.
  for (int32_t height : {0, 32768, -32768}) {
    EXPECT_EQ(dc.createFont(height, false, false, SANS), nullptr) << height;
  }
}

TEST_F(GdiFontsTest, CellHeightIsTheFontHeight) {
  ASSERT_TRUE(select(SANS, 16384));
  GdiOutlineTextMetrics otm;
  ASSERT_TRUE(dc.getOutlineTextMetrics(otm));
  EXPECT_EQ(otm.otmEMSquare, 2048u);
  EXPECT_NEAR(otm.otmTextMetrics.tmHeight, 16384, 2);
  // The typographic ascent and descent (1556 and 492 units) differ from the Windows ones, yet the
  // scale still comes from the Windows cell: 16384 / 2384 is about 6.87 pixels per unit, so the
  // ascent is near 10694.
  EXPECT_NEAR(otm.otmAscent, 1556.0 * 16384 / SANS_CELL_UNITS, 2);
  EXPECT_NEAR(otm.otmDescent, -492.0 * 16384 / SANS_CELL_UNITS, 2);
  EXPECT_GT(otm.otmTextMetrics.tmAveCharWidth, 0);

  GdiGlyphMetrics gm;
  ASSERT_NE(dc.getGlyphOutline(u'H', gm, IDENTITY, nullptr), GDI_ERROR);
  EXPECT_NEAR(gm.gmBlackBoxY, SANS_CAP_UNITS * 16384 / SANS_CELL_UNITS, 2);
  EXPECT_EQ(gm.gmptGlyphOrigin.y, static_cast<int32_t>(gm.gmBlackBoxY));  // on the baseline

  ASSERT_TRUE(select(SANS, -2048));  // an em of 2048 pixels: one pixel per font unit
  ASSERT_NE(dc.getGlyphOutline(u'H', gm, IDENTITY, nullptr), GDI_ERROR);
  EXPECT_NEAR(gm.gmBlackBoxY, SANS_CAP_UNITS, 1);
}

TEST_F(GdiFontsTest, OutlinesKeepTrueTypeForm) {
  ASSERT_TRUE(select(SANS, 16384));
  GdiGlyphMetrics gm;
  std::vector<GdiPolygon> outline;
  ASSERT_EQ(dc.getGlyphOutline(u'o', gm, IDENTITY, &outline), 2u);
  ASSERT_EQ(outline.size(), 2u);
  for (const GdiPolygon& polygon : outline) {
    EXPECT_EQ(polygon.type, GDI_POLYGON_TYPE);
    ASSERT_FALSE(polygon.curves.empty());
    // A record of n points holds n - 1 control points and one end point, so three or more points
    // mean at least two controls in a row.
    bool longSpline = false;
    for (const GdiCurve& curve : polygon.curves) {
      EXPECT_EQ(curve.type, GDI_PRIM_QSPLINE);
      ASSERT_FALSE(curve.points.empty());
      // Runs of control points stay one record: their on-curve points are implied.
      longSpline = longSpline || curve.points.size() > 2;
    }
    EXPECT_TRUE(longSpline);
    // A contour of curves ends on its start.
    EXPECT_TRUE(samePoint(polygon.curves.back().points.back(), polygon.start));
  }
}

TEST_F(GdiFontsTest, StraightContoursCloseImplicitly) {
  ASSERT_TRUE(select(SANS, 16384));
  GdiGlyphMetrics gm;
  std::vector<GdiPolygon> outline;
  ASSERT_EQ(dc.getGlyphOutline(u'l', gm, IDENTITY, &outline), 1u);
  ASSERT_EQ(outline[0].curves.size(), 1u);
  const GdiCurve& sides = outline[0].curves[0];
  EXPECT_EQ(sides.type, GDI_PRIM_LINE);
  // Four corners: the start and three more; the fourth side is the implicit close.
  ASSERT_EQ(sides.points.size(), 3u);
  EXPECT_FALSE(samePoint(sides.points.back(), outline[0].start));
  // The start point can be left out: any three corners of an upright rectangle include both its
  // left and right edges.
  double left = 1e9, right = -1e9;
  for (const GdiPointFx& p : sides.points) {
    left = std::min(left, toDouble(p.x));
    right = std::max(right, toDouble(p.x));
  }
  EXPECT_NEAR(right - left, gm.gmBlackBoxX, 1.0);
}

TEST_F(GdiFontsTest, GlyphsWithoutContoursAndErrors) {
  GdiGlyphMetrics gm;
  std::vector<GdiPolygon> outline;
  std::vector<uint8_t> bits;
  // Nothing selected.
  EXPECT_EQ(dc.getGlyphOutline(u'o', gm, IDENTITY, &outline), GDI_ERROR);
  EXPECT_EQ(dc.getGlyphBitmap(u'o', gm, IDENTITY, &bits), GDI_ERROR);
  GdiTextMetrics tm;
  EXPECT_FALSE(dc.getTextMetrics(tm));

  ASSERT_TRUE(select(SANS, 16));
  // Zero contours is a valid answer, distinct from GDI_ERROR, and the glyph still has an advance.
  EXPECT_EQ(dc.getGlyphOutline(u' ', gm, IDENTITY, &outline), 0u);
  EXPECT_TRUE(outline.empty());
  EXPECT_GT(gm.gmCellIncX, 0);
  EXPECT_EQ(dc.getGlyphBitmap(u' ', gm, IDENTITY, &bits), 0u);
  EXPECT_TRUE(bits.empty());
}

TEST_F(GdiFontsTest, BitmapRowsArePaddedTopFirstMostSignificantBitLeft) {
  ASSERT_TRUE(select(SANS, 24));
  GdiGlyphMetrics gm;
  std::vector<uint8_t> bits;
  const uint32_t size = dc.getGlyphBitmap(u'T', gm, IDENTITY, nullptr);
  ASSERT_NE(size, GDI_ERROR);
  ASSERT_GT(gm.gmBlackBoxX, 0u);
  // Up to 32 pixels, a row takes exactly 4 bytes: for 14 pixels, (14 + 31) >> 3 is 5, rounded down
  // to 4. The size check and the row * 4 indexing below rely on this.
  ASSERT_LE(gm.gmBlackBoxX, 32u);
  EXPECT_EQ(size, 4u * gm.gmBlackBoxY);
  ASSERT_EQ(dc.getGlyphBitmap(u'T', gm, IDENTITY, &bits), size);
  ASSERT_EQ(bits.size(), size);
  // The bar of the T is the first row; the stem below it is narrow.
  EXPECT_GT(bitsSet(bits, 0, 4), static_cast<int>(gm.gmBlackBoxX) * 3 / 4);
  EXPECT_LT(bitsSet(bits, size - 4, 4), static_cast<int>(gm.gmBlackBoxX) / 2);
  // The bar starts in the leftmost pixel, the most significant bit of the first byte.
  EXPECT_TRUE(bits[0] & 0x80);
  // Nothing beyond the black box.
  const uint32_t lastBit = gm.gmBlackBoxX;
  // Bit 17, for example, is in byte 2 of its row under mask 0x40.
  for (uint32_t row = 0; row < gm.gmBlackBoxY; ++row)
    for (uint32_t bit = lastBit; bit < 32; ++bit)
      EXPECT_FALSE(bits[row * 4 + bit / 8] & (0x80 >> (bit % 8)));
}

// The test fonts have bold faces and no italic ones: italics are slanted from the regular face.
TEST_F(GdiFontsTest, BoldThickensAndItalicSlants) {
  GdiGlyphMetrics regular, bold, italic;
  ASSERT_TRUE(select(u"DejaVu Sans Mono", 1000));
  ASSERT_NE(dc.getGlyphOutline(u'H', regular, IDENTITY, nullptr), GDI_ERROR);
  // The H stands on the baseline with upright sides, so slanting leaves its lower left corner in
  // place and widens the box by the shift at the top.
  ASSERT_TRUE(select(u"DejaVu Sans Mono", 1000, false, true));
  ASSERT_NE(dc.getGlyphOutline(u'H', italic, IDENTITY, nullptr), GDI_ERROR);
  // The top of the capital leans right by about a fifth of its height.
  EXPECT_NEAR(double(italic.gmBlackBoxX) - regular.gmBlackBoxX, 0.2 * regular.gmBlackBoxY, 15.0);
  // Slanting moves points sideways only, so the height must not change.
  EXPECT_EQ(italic.gmBlackBoxY, regular.gmBlackBoxY);

  ASSERT_TRUE(select(SANS, 1000));
  ASSERT_NE(dc.getGlyphOutline(u'o', regular, IDENTITY, nullptr), GDI_ERROR);
  ASSERT_TRUE(select(SANS, 1000, true, false));
  ASSERT_NE(dc.getGlyphOutline(u'o', bold, IDENTITY, nullptr), GDI_ERROR);
  EXPECT_GT(bold.gmBlackBoxX, regular.gmBlackBoxX + 20);
}

TEST_F(GdiFontsTest, DeletingTheSelectedFontIsSafe) {
  // Created directly, not through select(), because TearDown would otherwise delete it a second
  // time.
  GdiFont* font = dc.createFont(16, false, false, SANS);
  ASSERT_TRUE(font);
  dc.selectObject(font);
  gdiDeleteFont(font);
  GdiGlyphMetrics gm;
  EXPECT_NE(dc.getGlyphBitmap(u'a', gm, IDENTITY, nullptr), GDI_ERROR);
}

TEST_F(GdiFontsTest, UnreadableFontDataGivesNoFont) {
  const std::vector<uint8_t> garbage{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
  EXPECT_EQ(dc.createFontFromData(garbage.data(), garbage.size(), 16, false, false), nullptr);
  EXPECT_EQ(dc.createFontFromData(nullptr, 0, 16, false, false), nullptr);
  std::vector<uint8_t> sans = readFile(SANS_FILE);
  // Proves the file was read and that the resize below cuts it short instead of padding it.
  ASSERT_GT(sans.size(), 4096u);
  sans.resize(2048);  // the table directory survives, the tables do not
  // Either outcome is accepted: no font at all, or a font whose glyph cannot be read.
  GdiFont* truncated = dc.createFontFromData(sans.data(), sans.size(), 16, false, false);
  if (truncated) {
    fonts.push_back(truncated);
    dc.selectObject(truncated);
    GdiGlyphMetrics gm;
    std::vector<GdiPolygon> outline;
    EXPECT_EQ(dc.getGlyphOutline(u'o', gm, IDENTITY, &outline), GDI_ERROR);
  }
}

TEST_F(GdiFontsTest, FontDataReadsLikeTheInstalledFile) {
  const std::vector<uint8_t> sans = readFile(SANS_FILE);
  GdiFont* fromData = dc.createFontFromData(sans.data(), sans.size(), 16384, false, false);
  ASSERT_TRUE(fromData);
  fonts.push_back(fromData);
  dc.selectObject(fromData);
  GdiGlyphMetrics a, b;
  ASSERT_EQ(dc.getGlyphOutline(u'o', a, IDENTITY, nullptr), 2u);
  ASSERT_TRUE(select(SANS, 16384));
  ASSERT_EQ(dc.getGlyphOutline(u'o', b, IDENTITY, nullptr), 2u);
  EXPECT_EQ(a.gmBlackBoxX, b.gmBlackBoxX);
  EXPECT_EQ(a.gmBlackBoxY, b.gmBlackBoxY);
  EXPECT_EQ(a.gmCellIncX, b.gmCellIncX);
}

TEST_F(GdiFontsTest, ALonePointIsAContourOfItsStartAlone) {
  // The seed font's 'i': a rectangle, then a contour of one on-curve point at (150, 650) of its
  // 1000 units per em.
  const std::vector<uint8_t> seed = readFile(SEED_FONT_FILE);
  ASSERT_FALSE(seed.empty());
  // An em of 1000 pixels over 1000 units gives one pixel per unit, so outline coordinates can be
  // compared with font units directly.
  GdiFont* font = dc.createFontFromData(seed.data(), seed.size(), -1000, false, false);
  ASSERT_TRUE(font);
  fonts.push_back(font);
  dc.selectObject(font);
  GdiGlyphMetrics gm;
  std::vector<GdiPolygon> outline;
  ASSERT_EQ(dc.getGlyphOutline(u'i', gm, IDENTITY, &outline), 2u);
  ASSERT_EQ(outline.size(), 2u);
  EXPECT_EQ(outline[0].curves.size(), 1u);
  EXPECT_TRUE(outline[1].curves.empty());
  EXPECT_NEAR(toDouble(outline[1].start.x), 150.0, 1e-3);
  EXPECT_NEAR(toDouble(outline[1].start.y), 650.0, 1e-3);
}

}  // namespace
