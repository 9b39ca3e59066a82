#pragma once

#include "kernel/KString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Our stand-in for the desktop font services the font library was written against: the installed
// TrueType families, logical fonts of a given cell height, weight and slant, their metrics, and a
// glyph's native quadratic outline and one-bit bitmap. fontconfig lists and matches the fonts,
// FreeType reads them; neither appears in this header.
//
// Units are pixels of the selected font, y pointing up. A font made h pixels high (h > 0) has a
// cell height (the font's Windows ascent plus descent) of h pixels; h < 0 asks for an em of -h
// pixels. Every record comes with its real counts; nothing is handed over as raw bytes.

// Fixed-point number: a 16-bit unsigned fraction followed by a 16-bit signed integer part.
struct GdiFixed {
  uint16_t fract = 0;
  int16_t value = 0;
};

struct GdiPointFx {
  GdiFixed x;
  GdiFixed y;
};

// Transformation applied to a glyph: x' = x eM11 + y eM21, y' = x eM12 + y eM22.
struct GdiMat2 {
  GdiFixed eM11;
  GdiFixed eM12;
  GdiFixed eM21;
  GdiFixed eM22;
};

struct GdiPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// The black box of a glyph (the smallest pixel rectangle holding it), its upper-left corner
// relative to the pen, and the pen advance.
struct GdiGlyphMetrics {
  uint32_t gmBlackBoxX = 0;
  uint32_t gmBlackBoxY = 0;
  GdiPoint gmptGlyphOrigin;
  int16_t gmCellIncX = 0;
  int16_t gmCellIncY = 0;
};

// Curve record types of a native outline.
enum : uint16_t {
  GDI_PRIM_LINE = 1,     // straight segments from the current point through each point
  GDI_PRIM_QSPLINE = 2,  // a quadratic B-spline: control points, the last point on the curve
  GDI_PRIM_CSPLINE = 3   // cubic Bezier control points (fonts with cubic outlines)
};
constexpr uint32_t GDI_POLYGON_TYPE = 24;

// One curve record: it starts at the current point (the start of its contour or the last point of
// the record before) and ends at its own last point.
struct GdiCurve {
  uint16_t type = GDI_PRIM_LINE;
  std::vector<GdiPointFx> points;  // at least one
};

// One contour of a native outline. A contour that does not end on its start is closed by a
// straight segment back to it. A contour of a single point has its start and no curve record.
struct GdiPolygon {
  uint32_t type = GDI_POLYGON_TYPE;
  GdiPointFx start;
  std::vector<GdiCurve> curves;
};

struct GdiTextMetrics {
  int32_t tmHeight = 0;  // ascent + descent
  int32_t tmAscent = 0;
  int32_t tmDescent = 0;
  int32_t tmAveCharWidth = 0;
  int32_t tmMaxCharWidth = 0;
};

// Typographic metrics; the descent is negative below the baseline.
struct GdiOutlineTextMetrics {
  GdiTextMetrics otmTextMetrics;
  uint32_t otmEMSquare = 0;  // font units per em
  int32_t otmAscent = 0;
  int32_t otmDescent = 0;
  int32_t otmLineGap = 0;
};

constexpr uint32_t GDI_ERROR = 0xFFFFFFFFu;
// Font type bit of an enumerated family made of TrueType outline fonts.
constexpr int GDI_TRUETYPE_FONTTYPE = 4;

// A logical font; made by a device context, freed with gdiDeleteFont. Deleting a font that is
// still selected is safe: the device context keeps what it needs until another font is selected.
class GdiFont;
void gdiDeleteFont(GdiFont* font);
// The height the font was made with.
int32_t gdiGetFontHeight(const GdiFont* font);

class GdiDeviceContext {
public:
  // The fonts are those of fontconfig's configuration (FONTCONFIG_FILE is honoured), read on
  // first use.
  GdiDeviceContext();
  GdiDeviceContext(const GdiDeviceContext&) = delete;
  GdiDeviceContext& operator=(const GdiDeviceContext&) = delete;
  ~GdiDeviceContext();

  // Calls proc once for each installed family name (a font's first family name), in the order
  // fontconfig lists the fonts; fontType holds GDI_TRUETYPE_FONTTYPE when the family has
  // TrueType outline fonts. Enumeration stops when proc returns 0.
  void enumFontFamilies(const std::function<int(const KString& faceName, int fontType)>& proc);

  // The TrueType font of the family closest to the weight and slant asked for; a bold or italic
  // style the family lacks is made from the regular one. Null when the family has no TrueType
  // font, FreeType cannot open it, or |height| is 0 or above 32767.
  GdiFont* createFont(int32_t height, bool bold, bool italic, const KString& faceName);
  // The same from the bytes of a font file (a copy is kept), for readers of outside data.
  GdiFont* createFontFromData(const uint8_t* data, size_t size, int32_t height, bool bold,
                              bool italic);

  // Makes font the one the queries below answer for; null selects none.
  void selectObject(GdiFont* font);

  // False with no font selected.
  bool getTextMetrics(GdiTextMetrics& metrics) const;
  bool getOutlineTextMetrics(GdiOutlineTextMetrics& metrics) const;

  // The native outline of the glyph of code in the selected font: its metrics, and its contours
  // when outline is given. Returns the number of contours (0 for a glyph without any, such as the
  // space), or GDI_ERROR when no font is selected or the glyph cannot be read.
  uint32_t getGlyphOutline(char16_t code, GdiGlyphMetrics& metrics, const GdiMat2& transform,
                           std::vector<GdiPolygon>* outline) const;
  // The one-bit bitmap of the glyph: its metrics (the black box is the bitmap), and its pixels
  // when bits is given: rows of ((gmBlackBoxX + 31) >> 3) & ~3 bytes, top row first, the leftmost
  // pixel in the most significant bit. Returns the size of the pixels in bytes (0 for a glyph
  // without any), or GDI_ERROR.
  uint32_t getGlyphBitmap(char16_t code, GdiGlyphMetrics& metrics, const GdiMat2& transform,
                          std::vector<uint8_t>* bits) const;

private:
  struct State;
  std::unique_ptr<State> m_state;
};
