#pragma once

#include "core/Vector3f.h"
#include "fonts/FGFontManager.h"
#include "platform/gdi/GdiFonts.h"

#include <memory>
#include <vector>

// The font manager on the desktop font services: lists the installed TrueType families, makes a
// platform font for the selected font and size, and builds glyph outlines from the fonts' native
// quadratic outlines and glyph bitmaps from their one-bit renderings.
//
// Outline units: the values the platform reports for the selected font times 2^-14. At the default
// size 0 a font is made 16384 pixels high, so one unit is the font's cell height; at another size
// outlines scale by that size over 16384. Bitmaps are in pixels.
class FGFontManagerWin : public FGFontManager {
public:
  explicit FGFontManagerWin(bool keepGlyphs = true);
  ~FGFontManagerWin() override;

  // Takes the desktop device context (once) and lists the installed TrueType families, each with
  // its sixteen styles. Listing again adds only families that are new.
  bool loadFonts() override;
  bool switchToFont(FGFont* font, int size) override;

  // d times 65536, truncated toward zero, as the bits of a fixed-point number.
  static GdiFixed FixedFromDouble(double d);
  template <class T>
  static T FloatFromFixed(const GdiFixed& f) {
    return static_cast<T>(f.value) + static_cast<T>(f.fract) / static_cast<T>(65536);
  }
  // Scales p to outline units in place.
  static Vector3f& convertPoint(Vector3f& p);
  // Appends the contours of a native outline to glyph: one contour per polygon, one block per line
  // or quadratic-spline record, closed explicitly. A polygon without such a record (a lone point,
  // or cubic records only) gives an empty contour: no point, block boundaries {0}, no type.
  static void addContours(FGCharacter2D& glyph, const std::vector<GdiPolygon>& polygons);
  // GDI's rows (top row first) in the bottom-row-first order of a glyph bitmap; null when bits
  // does not hold rows rows of the bitmap's row size.
  static unsigned char* bitmapFromRows(const std::vector<uint8_t>& bits, uint32_t width,
                                       uint32_t rows);

protected:
  bool buildOutlinePoints(FGCharacter2D* glyph) override;
  bool buildBitmap(FGCharacterBitmap2D* glyph) override;

private:
  int enumFontFamExProc(const KString& faceName, int fontType);
  // The average character width of the selected font in outline units, when there is one.
  bool averageCharWidth(float& width) const;

  std::unique_ptr<GdiDeviceContext> m_hdc;
};
