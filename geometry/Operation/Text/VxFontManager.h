#pragma once

#include "kernel/KString.h"

#include <memory>

class FGCharacter2D;
class FGCharacterBitmap2D;
class FGFont;
class FGFontFamily;
class FGFontManager;
class VxTesselatorGL;

// The geometry library's single font service, owned by the library globals: created on first
// use, deleted by the host at shut-down. It owns the outline-font manager of the font library,
// whose families are listed when the service is made (the renderer hands that manager to the
// graphic driver for the text it prints), and a polygon tessellator for glyph faces. Glyph
// outlines handed out here carry a geometry cache (VxCharacter2DCache) holding one closed NURBS
// curve per contour, built the first time the outline is handed out.
class VxFontManager {
public:
  VxFontManager();
  VxFontManager(const VxFontManager&) = delete;
  VxFontManager& operator=(const VxFontManager&) = delete;
  virtual ~VxFontManager();

  // Lists the installed font families; false when the font library cannot list them.
  bool init();

  // Forwarded to the font library manager (false, null or 0 without one).
  virtual bool switchToFont(FGFont* font, int size);
  const FGFont* getCurrentFont() const;
  const FGFontFamily* getFontFamily(const KString& name) const;
  const FGFontFamily* getFontFamily(int index) const;
  int getNumberOfFontFamilies() const;
  const FGCharacterBitmap2D* getCharacterBitmap(const char16_t& code, FGFont* font);

  // The outline-font manager wrapped (never null; owned by this object).
  FGFontManager* getFGFontManager() const { return m_fgFontManager.get(); }

  // The outline of code in font (selected at the current size), or in the current font without
  // one; null when there is none. An outline with contours, other than those of the codes 0 and
  // 10 (line feed), gets its geometry cache with the contours' curves on the first request. The
  // font library keeps the outline and its cache.
  const FGCharacter2D* getCharacter(const char16_t& code, FGFont* font);

protected:
  // Fills the outline's cache with one curve per contour, in order: each block becomes a NURBS
  // piece through its points (degree 2 for a quadratic-spline block, 1 otherwise, clamped uniform
  // knots, the points as control points) and the pieces are joined end to end. A contour without
  // blocks, or whose pieces cannot be joined, gets an empty curve. False when outline is null or
  // has no geometry cache.
  bool createNurbs(FGCharacter2D* outline);

private:
  std::unique_ptr<FGFontManager> m_fgFontManager;
  std::unique_ptr<VxTesselatorGL> m_tesselator;
};
