/*
 * Tests the pure conversions between platform glyph records and the program's own outlines and
 * bitmaps, without opening a font. Contours are written as a start point plus curve records and
 * passed to addContours, which yields points, block boundaries and block types. Expected
 * boundaries follow from two rules: each block begins by repeating the point where the previous
 * record ended, and a contour that doesn't end on its start gets closed.
 */
#include "fonts/FGCharacter2D.h"
#include "fonts/FGCharacterBitmap2D.h"
#include "fonts/FGFontManagerWin.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Block = FGCharacter2D::FGBlockType;
constexpr Block LINE = FGCharacter2D::FG_BLOCK_LINE;
constexpr Block SPLINE = FGCharacter2D::FG_BLOCK_QSPLINE;

GdiPointFx fx(double x, double y) {
  return GdiPointFx{FGFontManagerWin::FixedFromDouble(x), FGFontManagerWin::FixedFromDouble(y)};
}

// Leaves the polygon's type at its default, which is the one addContours accepts.
GdiPolygon polygon(GdiPointFx start, std::vector<GdiCurve> curves) {
  GdiPolygon p;
  p.start = start;
  p.curves = std::move(curves);
  return p;
}

TEST(FGFontManagerWinRecordsTest, FixedPointConversions) {
  struct Case {
    double value;
    int16_t integer;
    uint16_t fraction;
    float back;
  };
  // Digits beyond 1/65536 are cut off towards zero, so -1e-6 becomes 0 and 1.9 steps become 1. The
  // integer part is then rounded down and the fraction is never negative: -0.5 is -1 +
  // 0x8000/65536, and 2.75 is 2 + 0xC000/65536.
  const Case cases[] = {{1.0, 1, 0, 1.0f},           {0.0, 0, 0, 0.0f},
                        {2.75, 2, 0xC000, 2.75f},    {-0.5, -1, 0x8000, -0.5f},
                        {-1e-6, 0, 0, 0.0f},         {1.0 / 65536 * 1.9, 0, 1, 1.0f / 65536}};
  for (const Case& c : cases) {
    const GdiFixed f = FGFontManagerWin::FixedFromDouble(c.value);
    EXPECT_EQ(f.value, c.integer) << c.value;
    EXPECT_EQ(f.fract, c.fraction) << c.value;
    EXPECT_EQ(FGFontManagerWin::FloatFromFixed<float>(f), c.back) << c.value;
  }
  Vector3f p(16384.0f, -8192.0f, 4.0f);
  // Each coordinate is divided by 16384, z included: 4 / 16384 = 1 / 4096.
  EXPECT_TRUE(FGFontManagerWin::convertPoint(p).equals(Vector3f(1.0f, -0.5f, 1.0f / 4096)));
}

TEST(FGFontManagerWinRecordsTest, ContoursEndingOnTheirStartAreNotClosedAgain) {
  FGCharacter2D glyph(u'o');
  FGFontManagerWin::addContours(
      glyph, {polygon(fx(0, 0), {{GDI_PRIM_QSPLINE, {fx(1, 0), fx(1, 1), fx(0, 1)}},
                                 {GDI_PRIM_QSPLINE, {fx(-1, 1), fx(0, 0)}}})});
  ASSERT_EQ(glyph.getNumberOfOutlines(), 1);
  // The first block is the start plus three points, 0 to 3. The second repeats point 3 as point 4
  // and adds two, ending at 7. The last point equals the start, so nothing is appended.
  EXPECT_EQ(*glyph.getBlocks(0), (QsArray<int>{0, 4, 7}));
  EXPECT_EQ(*glyph.getBlockTypes(0), (QsArray<Block>{SPLINE, SPLINE}));
  const QsArray<Vector3f>& points = *glyph.getOutline(0);
  // Junction stored twice, coordinates in outline units.
  EXPECT_TRUE(points[3].equals(points[4]));
  EXPECT_TRUE(points[1].equals(Vector3f(1.0f / 16384, 0, 0)));
}

TEST(FGFontManagerWinRecordsTest, OpenContoursGetAClosingSegment) {
  struct Case {
    const char* what;
    GdiPolygon input;
    QsArray<int> blocks;
    QsArray<Block> types;
  };
  // Boundaries can be counted by hand. "spline": the start and two points make 3, then a line
  // block of last point and start ends at 5. "line": 3 points plus the start make 4 in one block.
  // "line after spline": 3 points, then junction, new point and start, ending at 6.
  const Case cases[] = {
      // After a spline the closing segment is a line block of its own...
      {"spline", polygon(fx(0, 0), {{GDI_PRIM_QSPLINE, {fx(1, 0), fx(1, 1)}}}), {0, 3, 5},
       {SPLINE, LINE}},
      // ...after a line the start extends it.
      {"line", polygon(fx(0, 0), {{GDI_PRIM_LINE, {fx(1, 0), fx(1, 1)}}}), {0, 4}, {LINE}},
      {"line after spline",
       polygon(fx(0, 0), {{GDI_PRIM_QSPLINE, {fx(1, 0), fx(1, 1)}}, {GDI_PRIM_LINE, {fx(0, 1)}}}),
       {0, 3, 6},
       {SPLINE, LINE}},
      // Start and end one fixed-point step apart differ: the tolerance applies before scaling.
      {"one step", polygon(fx(0, 0), {{GDI_PRIM_QSPLINE, {fx(1, 0), fx(0, 1.0 / 65536)}}}),
       {0, 3, 5},
       {SPLINE, LINE}},
      // Records of other kinds make no block, yet their end is where the next record starts.
      {"cubic skipped",
       polygon(fx(0, 0), {{GDI_PRIM_LINE, {fx(1, 0)}}, {GDI_PRIM_CSPLINE, {fx(2, 0), fx(2, 1), fx(1, 1)}},
                          {GDI_PRIM_QSPLINE, {fx(0, 2), fx(0, 0)}}}),
       {0, 2, 5},
       {LINE, SPLINE}},
  };
  for (const Case& c : cases) {
    FGCharacter2D glyph(u'x');
    FGFontManagerWin::addContours(glyph, {c.input});
    ASSERT_EQ(glyph.getNumberOfOutlines(), 1) << c.what;
    EXPECT_EQ(*glyph.getBlocks(0), c.blocks) << c.what;
    EXPECT_EQ(*glyph.getBlockTypes(0), c.types) << c.what;
    const QsArray<Vector3f>& points = *glyph.getOutline(0);
    EXPECT_TRUE(points.back().equals(points.front())) << c.what;
  }
  // The cubic record's end starts the spline block.
  FGCharacter2D glyph(u'x');
  // Index 4 is the "cubic skipped" case, so this depends on the order of the table above.
  FGFontManagerWin::addContours(glyph, {cases[4].input});
  // Point 2 opens the spline block at (1, 1), the cubic's end, and not at (1, 0), where the line
  // block stopped.
  EXPECT_TRUE((*glyph.getOutline(0))[2].equals(Vector3f(1.0f / 16384, 1.0f / 16384, 0)));
}

TEST(FGFontManagerWinRecordsTest, EveryPolygonBecomesAContourEmptyWithoutLinesOrSplines) {
  GdiPolygon other = polygon(fx(0, 0), {{GDI_PRIM_LINE, {fx(1, 0), fx(1, 1)}}});
  // Differs from the type the helper leaves in place, so this polygon yields no contour at all,
  // not even an empty one.
  other.type = 7;
  const GdiPolygon cubicOnly =
      polygon(fx(0, 0), {{GDI_PRIM_CSPLINE, {fx(1, 0), fx(1, 1), fx(0, 1)}}});
  const GdiPolygon lonePoint = polygon(fx(2, 3), {});
  const GdiPolygon triangle = polygon(fx(0, 0), {{GDI_PRIM_LINE, {fx(1, 0), fx(1, 1)}}});
  FGCharacter2D glyph(u'x');
  FGFontManagerWin::addContours(glyph, {other, cubicOnly, lonePoint, triangle});
  // Only polygons of another type are passed over; the others keep their order.
  ASSERT_EQ(glyph.getNumberOfOutlines(), 3);
  // The cubic ends away from its start, yet no closing line is added, because there is no block to
  // close. The contour stays, with the single boundary 0.
  for (int c : {0, 1}) {
    EXPECT_TRUE(glyph.getOutline(c)->empty()) << c;
    EXPECT_EQ(*glyph.getBlocks(c), (QsArray<int>{0})) << c;
    EXPECT_TRUE(glyph.getBlockTypes(c)->empty()) << c;
  }
  EXPECT_EQ(*glyph.getBlocks(2), (QsArray<int>{0, 4}));
}

TEST(FGFontManagerWinRecordsTest, BitmapRowsAreReversed) {
  // Three rows of a 9-pixel-wide glyph: four bytes each, top row first.
  const std::vector<uint8_t> topFirst{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
  // The test takes ownership of the returned array.
  std::unique_ptr<unsigned char[]> bottomFirst(FGFontManagerWin::bitmapFromRows(topFirst, 9, 3));
  ASSERT_NE(bottomFirst, nullptr);
  EXPECT_EQ(bottomFirst[0], 3);
  EXPECT_EQ(bottomFirst[4], 2);
  EXPECT_EQ(bottomFirst[8], 1);
  // Four rows of 4 bytes need 16 bytes and only 12 are given, so the result is null. A width of 40
  // pads to 8 bytes a row, needing 24.
  EXPECT_EQ(FGFontManagerWin::bitmapFromRows(topFirst, 9, 4), nullptr);
  EXPECT_EQ(FGFontManagerWin::bitmapFromRows(topFirst, 40, 3), nullptr);
  // A glyph with no size has no bitmap, even though the empty buffer is long enough for it.
  EXPECT_EQ(FGFontManagerWin::bitmapFromRows({}, 0, 0), nullptr);
}

}  // namespace
