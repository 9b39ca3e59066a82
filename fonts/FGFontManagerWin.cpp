#include "fonts/FGFontManagerWin.h"

#include "fonts/FGCharacter2D.h"
#include "fonts/FGCharacterBitmap2D.h"
#include "fonts/FGFont.h"
#include "fonts/FGFontFamily.h"

#include <cmath>
#include <cstring>

namespace {

// Outline units per reported unit: a font made 16384 high has a cell of one unit.
constexpr float OUTLINE_SCALE = 1.0f / 16384.0f;
constexpr int DEFAULT_HEIGHT = 16384;
constexpr char16_t LINE_FEED = 10;
// Glyphs this tall or taller get metrics but no bitmap.
constexpr uint32_t MAX_BITMAP_ROWS = 100;
// Start and end of a contour closer than this (before scaling) count as one point.
constexpr float CLOSING_TOLERANCE = 0.00001f;
// Every style a family offers, in the order the fonts are listed.
constexpr int STYLE_ORDER[16] = {0, 1, 2, 4, 8, 3, 5, 9, 6, 10, 12, 7, 11, 13, 14, 15};

const GdiMat2& identity() {
  static const GdiMat2 m{FGFontManagerWin::FixedFromDouble(1.0),
                         FGFontManagerWin::FixedFromDouble(0.0),
                         FGFontManagerWin::FixedFromDouble(0.0),
                         FGFontManagerWin::FixedFromDouble(1.0)};
  return m;
}

Vector3f toVector(const GdiPointFx& p) {
  return Vector3f(FGFontManagerWin::FloatFromFixed<float>(p.x),
                  FGFontManagerWin::FloatFromFixed<float>(p.y), 0.0f);
}

Vector3f scaled(Vector3f p) { return FGFontManagerWin::convertPoint(p); }

}  // namespace

FGFontManagerWin::FGFontManagerWin(bool keepGlyphs) : FGFontManager(keepGlyphs) {}

FGFontManagerWin::~FGFontManagerWin() = default;

GdiFixed FGFontManagerWin::FixedFromDouble(double d) {
  const auto bits = static_cast<uint32_t>(static_cast<int32_t>(std::trunc(d * 65536.0)));
  GdiFixed f;
  f.fract = static_cast<uint16_t>(bits & 0xFFFFu);
  f.value = static_cast<int16_t>(static_cast<uint16_t>(bits >> 16));
  return f;
}

Vector3f& FGFontManagerWin::convertPoint(Vector3f& p) {
  p *= OUTLINE_SCALE;
  return p;
}

bool FGFontManagerWin::loadFonts() {
  if (!m_hdc) m_hdc = std::make_unique<GdiDeviceContext>();
  m_hdc->enumFontFamilies(
      [this](const KString& faceName, int fontType) { return enumFontFamExProc(faceName, fontType); });
  return true;
}

int FGFontManagerWin::enumFontFamExProc(const KString& faceName, int fontType) {
  if (!(fontType & GDI_TRUETYPE_FONTTYPE)) return 1;
  FGFontFamily* family = findFontFamily(faceName);
  if (!family) family = addFontFamily(faceName);
  // A family listed before keeps its fonts: listing again must not add a second set.
  if (family->getNumberOfFonts() > 0) return 1;
  for (int style : STYLE_ORDER) addFont(*family, new FGFont(faceName, style));
  return 1;
}

bool FGFontManagerWin::switchToFont(FGFont* font, int size) {
  if (!FGFontManager::switchToFont(font, size)) return false;
  if (!m_hdc) return true;
  const int height = size == 0 ? DEFAULT_HEIGHT : size;
  GdiFont* handle = m_currentFont->getFontHandle();
  // A platform font made at another height (the current font selected at a new size, or a font
  // made while another size was current) is made again: its glyphs would have the wrong size. The
  // new one is made before the old one goes.
  if (!handle || gdiGetFontHeight(handle) != height) {
    GdiFont* made = m_hdc->createFont(height, m_currentFont->isBold(), m_currentFont->isItalic(),
                                      m_currentFont->getFontName());
    if (handle) gdiDeleteFont(handle);
    handle = made;
    m_currentFont->setFontHandle(handle);
  }
  // Without a platform font nothing is selected, so that glyphs of another font never stand in.
  m_hdc->selectObject(handle);
  GdiOutlineTextMetrics metrics;
  if (handle && m_hdc->getOutlineTextMetrics(metrics)) {
    m_currentFont->setAscent(static_cast<float>(metrics.otmAscent) / static_cast<float>(height));
    m_currentFont->setDescent(static_cast<float>(metrics.otmDescent) / static_cast<float>(height));
  } else {
    m_currentFont->setAscent(0.0f);
    m_currentFont->setDescent(0.0f);
  }
  return true;
}

bool FGFontManagerWin::averageCharWidth(float& width) const {
  GdiTextMetrics metrics;
  if (!m_currentFont || !m_currentFont->getFontHandle() || !m_hdc ||
      !m_hdc->getTextMetrics(metrics))
    return false;
  width = static_cast<float>(metrics.tmAveCharWidth) * OUTLINE_SCALE;
  return true;
}

bool FGFontManagerWin::buildOutlinePoints(FGCharacter2D* glyph) {
  if (!glyph) return false;
  if (glyph->getValue() == LINE_FEED || !m_hdc) return true;
  GdiGlyphMetrics metrics;
  std::vector<GdiPolygon> polygons;
  const uint32_t contours = m_hdc->getGlyphOutline(glyph->getValue(), metrics, identity(), &polygons);
  if (contours == GDI_ERROR) return true;
  if (contours == 0) {
    // A glyph without contours (a space) still moves the pen: by the average character width.
    float width = 0.0f;
    if (averageCharWidth(width)) glyph->setWidth(width);
    return true;
  }
  glyph->setHeight(static_cast<float>(metrics.gmBlackBoxY) * OUTLINE_SCALE);
  glyph->setWidth(static_cast<float>(metrics.gmBlackBoxX) * OUTLINE_SCALE);
  glyph->setSpaceNextCharacter(
      static_cast<float>(static_cast<int64_t>(metrics.gmCellIncX) - int64_t(metrics.gmBlackBoxX)) *
      OUTLINE_SCALE);
  // The origin is left as reported.
  glyph->setOrigin(Vector3f(static_cast<float>(metrics.gmptGlyphOrigin.x),
                            static_cast<float>(metrics.gmptGlyphOrigin.y), 0.0f));
  addContours(*glyph, polygons);
  return true;
}

void FGFontManagerWin::addContours(FGCharacter2D& glyph, const std::vector<GdiPolygon>& polygons) {
  for (const GdiPolygon& polygon : polygons) {
    if (polygon.type != GDI_POLYGON_TYPE) continue;
    QsArray<Vector3f> points;
    QsArray<int> blocks;
    QsArray<FGCharacter2D::FGBlockType> types;
    FGCharacter2D::FGBlockType lastType = FGCharacter2D::FG_BLOCK_LINE;
    const Vector3f start = toVector(polygon.start);
    Vector3f current = start;
    for (const GdiCurve& curve : polygon.curves) {
      if (curve.type == GDI_PRIM_LINE || curve.type == GDI_PRIM_QSPLINE) {
        const auto type = curve.type == GDI_PRIM_LINE ? FGCharacter2D::FG_BLOCK_LINE
                                                      : FGCharacter2D::FG_BLOCK_QSPLINE;
        // Each block starts with the point the one before it ended on.
        blocks.push_back(points.size());
        types.push_back(type);
        points.push_back(scaled(current));
        for (const GdiPointFx& p : curve.points) points.push_back(scaled(toVector(p)));
        lastType = type;
      }
      if (!curve.points.empty()) current = toVector(curve.points.back());
    }
    // Without a line or spline record (a lone point, or cubic records only, which are skipped)
    // the polygon is still a contour, an empty one (no point, boundaries {0}), so that contours
    // and polygons stay in step.
    if (!types.empty() && !start.equalsEps(current, CLOSING_TOLERANCE)) {
      if (lastType == FGCharacter2D::FG_BLOCK_QSPLINE) {
        blocks.push_back(points.size());
        types.push_back(FGCharacter2D::FG_BLOCK_LINE);
        points.push_back(scaled(current));
      }
      points.push_back(scaled(start));
    }
    blocks.push_back(points.size());
    glyph.addOutline(points, blocks, types);
  }
}

unsigned char* FGFontManagerWin::bitmapFromRows(const std::vector<uint8_t>& bits, uint32_t width,
                                                uint32_t rows) {
  const size_t stride = static_cast<size_t>(FGCharacterBitmap2D::rowBytes(static_cast<int>(width)));
  if (stride == 0 || rows == 0 || bits.size() != stride * rows) return nullptr;
  auto* flipped = new unsigned char[bits.size()];
  for (uint32_t r = 0; r < rows; ++r)
    std::memcpy(flipped + (rows - 1 - r) * stride, bits.data() + r * stride, stride);
  return flipped;
}

bool FGFontManagerWin::buildBitmap(FGCharacterBitmap2D* glyph) {
  if (!glyph) return false;
  if (!m_hdc) return true;
  GdiGlyphMetrics metrics;
  const uint32_t size = m_hdc->getGlyphBitmap(glyph->getValue(), metrics, identity(), nullptr);
  if (size == GDI_ERROR) return true;
  glyph->setWidth(static_cast<float>(metrics.gmBlackBoxX));
  glyph->setHeight(static_cast<float>(metrics.gmBlackBoxY));
  glyph->setSpaceNextCharacter(static_cast<float>(metrics.gmCellIncX));
  glyph->setOrigin(Vector3f(-static_cast<float>(metrics.gmptGlyphOrigin.x),
                            static_cast<float>(static_cast<int64_t>(metrics.gmBlackBoxY) -
                                               metrics.gmptGlyphOrigin.y),
                            0.0f));
  if (size > 0) {
    if (metrics.gmBlackBoxY >= MAX_BITMAP_ROWS) return true;
    std::vector<uint8_t> bits;
    GdiGlyphMetrics again;
    if (m_hdc->getGlyphBitmap(glyph->getValue(), again, identity(), &bits) == size)
      glyph->setBitmap(bitmapFromRows(bits, metrics.gmBlackBoxX, metrics.gmBlackBoxY));
    return true;
  }
  // No pixels (a space): one empty row narrower than a pixel.
  float width = 0.0f;
  if (averageCharWidth(width)) {
    glyph->setWidth(width);
    glyph->setHeight(1.0f);
    glyph->setBitmap(new unsigned char[1]{0});
  }
  return true;
}
