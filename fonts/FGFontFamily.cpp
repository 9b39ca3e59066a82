/*
 * Holds a family's fonts in insertion order and finds them by index or style word.
 */
#include "fonts/FGFontFamily.h"

#include "fonts/FGFont.h"

#include <utility>

FGFontFamily::FGFontFamily(KString name) : m_fontFamilyName(std::move(name)) {}

FGFontFamily::~FGFontFamily() {
  for (FGFont* font : m_fonts) delete font;
}

void FGFontFamily::clear() {
  for (FGFont* font : m_fonts) font->clear();
}

const FGFont* FGFontFamily::getFont(int i) const {
  return i >= 0 && i < m_fonts.size() ? m_fonts[i] : nullptr;
}

// The whole word must match: style 3 is not met by fonts of styles 1 and 2.
const FGFont* FGFontFamily::getFontByStyle(int style) const {
  for (const FGFont* font : m_fonts) {
    if (font->getStyle() == style) return font;
  }
  return nullptr;
}

int FGFontFamily::getFontFamilyStyles() const {
  int styles = 0;
  // Styles 1 and 6 together give 7, even without a font of style 7.
  for (const FGFont* font : m_fonts) styles |= font->getStyle();
  return styles & (FGFont::BOLD | FGFont::ITALIC | FGFont::UNDERLINE | FGFont::STRIKE_OUT);
}
