// Fuzz target for font files, the outside data the font library reads: the bytes are opened as a
// font at the outline height and at a small bitmap height (the second made bold and italic), and
// every glyph query the font manager makes is run on a few codes, through the same conversions
// into glyph records. Any crash, sanitizer report or broken record invariant is a finding. The
// input is read when both fonts open.
#include "fonts/FGCharacter2D.h"
#include "fonts/FGCharacterBitmap2D.h"
#include "fonts/FGFontManagerWin.h"
#include "platform/gdi/GdiFonts.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void checkOutline(const FGCharacter2D& glyph) {
  for (int c = 0; c < glyph.getNumberOfOutlines(); ++c) {
    const QsArray<Vector3f>& points = *glyph.getOutline(c);
    const QsArray<int>& blocks = *glyph.getBlocks(c);
    // An empty contour (a lone point, cubic records only) has the single boundary 0.
    check(!blocks.empty() && blocks.front() == 0 && blocks.back() == points.size());
    check(glyph.getBlockTypes(c)->size() == blocks.size() - 1);
    for (int k = 1; k < blocks.size(); ++k) check(blocks[k - 1] < blocks[k]);
  }
}

void readGlyphs(GdiDeviceContext& dc) {
  static const char16_t codes[] = {0, u' ', u'A', u'i', u'l', u'o', u'g', u'\x00E9', u'\x20AC',
                                   u'\xF041', u'\xFFFD', u'\xFFFF'};
  const GdiMat2 identity{FGFontManagerWin::FixedFromDouble(1.0), {}, {},
                         FGFontManagerWin::FixedFromDouble(1.0)};
  GdiOutlineTextMetrics otm;
  dc.getOutlineTextMetrics(otm);
  for (char16_t code : codes) {
    GdiGlyphMetrics metrics;
    std::vector<GdiPolygon> polygons;
    const uint32_t contours = dc.getGlyphOutline(code, metrics, identity, &polygons);
    if (contours != GDI_ERROR) {
      check(contours == polygons.size());
      for (const GdiPolygon& polygon : polygons)
        for (const GdiCurve& curve : polygon.curves) check(!curve.points.empty());
      FGCharacter2D glyph(code);
      FGFontManagerWin::addContours(glyph, polygons);
      checkOutline(glyph);
    }
    const uint32_t size = dc.getGlyphBitmap(code, metrics, identity, nullptr);
    if (size != GDI_ERROR && size > 0 && metrics.gmBlackBoxY < 100) {
      std::vector<uint8_t> bits;
      if (dc.getGlyphBitmap(code, metrics, identity, &bits) == size) {
        check(bits.size() == size);
        std::unique_ptr<unsigned char[]> flipped(
            FGFontManagerWin::bitmapFromRows(bits, metrics.gmBlackBoxX, metrics.gmBlackBoxY));
        check(flipped != nullptr);
      }
    }
  }
}

bool s_accepted = false;

}  // namespace

extern "C" bool quadrelFuzzAccepted() { return s_accepted; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GdiDeviceContext dc;
  struct Case {
    int32_t height;
    bool bold, italic;
  };
  s_accepted = true;
  for (const Case c : {Case{16384, false, false}, Case{13, true, true}}) {
    GdiFont* font = dc.createFontFromData(data, size, c.height, c.bold, c.italic);
    s_accepted = s_accepted && font;
    if (!font) continue;
    dc.selectObject(font);
    readGlyphs(dc);
    dc.selectObject(nullptr);
    gdiDeleteFont(font);
  }
  return 0;
}
