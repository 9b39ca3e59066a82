/*
 * Passes font, bitmap and glyph requests on to the font library's manager and adds geometry to
 * outlines on their way out. getCharacter hangs a cache on an outline that has none yet, and
 * createNurbs fills it with one NURBS curve per contour. The cache stays with the outline, so a
 * later request for it returns without building again. The cache has to be attached before
 * createNurbs runs, because createNurbs reaches it through the outline.
 */
#include "geometry/Operation/Text/VxFontManager.h"

#include "fonts/FGCharacter2D.h"
#include "fonts/FGFontManagerWin.h"
#include "geometry/Data/Geometry/VxFillKnotsMode.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Text/VxCharacter2DCache.h"
#include "geometry/Operation/Triangulation/VxTesselatorGL.h"

#include <memory>
#include <vector>

namespace {

constexpr char16_t LINE_FEED_CODE = 10;
// Pieces whose ends lie this close are joined.
constexpr float JOIN_TOLERANCE = 0.001f;

}  // namespace

VxFontManager::VxFontManager()
    : m_fgFontManager(std::make_unique<FGFontManagerWin>()), m_tesselator(std::make_unique<VxTesselatorGL>()) {}

VxFontManager::~VxFontManager() = default;

bool VxFontManager::init() { return m_fgFontManager->loadFonts(); }

bool VxFontManager::switchToFont(FGFont* font, int size) {
  return m_fgFontManager && m_fgFontManager->switchToFont(font, size);
}

const FGFont* VxFontManager::getCurrentFont() const {
  return m_fgFontManager ? m_fgFontManager->getCurrentFont() : nullptr;
}

const FGFontFamily* VxFontManager::getFontFamily(const KString& name) const {
  return m_fgFontManager ? m_fgFontManager->getFontFamily(name) : nullptr;
}

const FGFontFamily* VxFontManager::getFontFamily(int index) const {
  return m_fgFontManager ? m_fgFontManager->getFontFamily(index) : nullptr;
}

int VxFontManager::getNumberOfFontFamilies() const {
  return m_fgFontManager ? m_fgFontManager->getNumberOfFontFamilies() : 0;
}

const FGCharacterBitmap2D* VxFontManager::getCharacterBitmap(const char16_t& code, FGFont* font) {
  return m_fgFontManager ? m_fgFontManager->getCharacterBitmap(code, font) : nullptr;
}

const FGCharacter2D* VxFontManager::getCharacter(const char16_t& code, FGFont* font) {
  if (!m_fgFontManager) return nullptr;
  const FGCharacter2D* outline = m_fgFontManager->getCharacter(code, font);
  if (!outline || code == 0 || !m_tesselator) return outline;
  // An attached cache marks the outline as done, even when some of its curves came out empty, so a
  // failed contour is not tried again.
  if (!outline->getCache() && code != LINE_FEED_CODE && outline->getNumberOfOutlines() > 0) {
    // The font library hands its kept outlines out read-only; the cache is this library's own.
    auto* glyph = const_cast<FGCharacter2D*>(outline);
    glyph->setCache(new VxCharacter2DCache);
    createNurbs(glyph);
  }
  return outline;
}

bool VxFontManager::createNurbs(FGCharacter2D* outline) {
  if (!outline) return false;
  // A cache of another kind ends here with false instead of being filled.
  auto* cache = dynamic_cast<VxCharacter2DCache*>(outline->getCache());
  if (!cache) return false;
  QsArray<VxNurbsCurveData>& curves = cache->getNurbsCurves();
  for (int i = 0; i < outline->getNumberOfOutlines(); ++i) {
    const QsArray<Vector3f>& points = *outline->getOutline(i);
    const QsArray<int>& blocks = *outline->getBlocks(i);
    const QsArray<FGCharacter2D::FGBlockType>& types = *outline->getBlockTypes(i);
    // Keeps the pieces alive while their bare addresses are lent to concatNurbs; they are freed at
    // the end of this contour.
    std::vector<std::unique_ptr<VxNurbsCurveData>> owned;
    QsArray<VxNurbsCurveData*> pieces;
    // Block k covers points blocks[k] up to blocks[k + 1]; a record that breaks that shape
    // contributes no piece.
    for (int k = 0; k < types.size() && k + 1 < blocks.size(); ++k) {
      const int first = blocks[k];
      const int last = blocks[k + 1];
      // The end is exclusive, so last may equal points.size(). With blocks 0, 3, 5 the first block
      // takes points 0 to 2 and the second points 3 and 4.
      if (first < 0 || last > points.size() || last <= first) continue;
      VxPolylineData polyline;
      polyline.m_points.assign(points.begin() + first, points.begin() + last);
      const int degree = types[k] == FGCharacter2D::FG_BLOCK_QSPLINE ? 2 : 1;
      auto piece = std::make_unique<VxNurbsCurveData>();
      // A block that gives no curve is left out; the remaining pieces are still joined.
      if (!piece->setCanonical(polyline, degree, false, VxFillKnotsMode::e_clampedUniform)) continue;
      pieces.push_back(piece.get());
      owned.push_back(std::move(piece));
    }
    // Added before the join is tried, so a contour that yields nothing still takes its place in
    // the list.
    curves.push_back(VxNurbsCurveData());
    // A join that fails leaves the contour's curve empty rather than half made.
    if (pieces.empty() ||
        !VxNurbsCurveAlgo::concatNurbs(curves.back(), pieces, 0, 0.0f, JOIN_TOLERANCE, nullptr))
      curves.back() = VxNurbsCurveData();
  }
  return true;
}
