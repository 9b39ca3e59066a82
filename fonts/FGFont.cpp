/*
 * Fonts serve both as lookup requests and as owners of a platform font and a glyph table, which
 * stays null until the manager has a glyph to keep.
 */
#include "fonts/FGFont.h"

#include "fonts/FGAlphabet.h"
#include "platform/gdi/GdiFonts.h"

#include <utility>

FGFont::FGFont(KString name, int style) : m_fontName(std::move(name)), m_style(style) {}

// Bold plus underline, for example, gives 1 | 4 = 5.
FGFont::FGFont(KString name, bool bold, bool italic, bool underline, bool strikeOut)
    : FGFont(std::move(name), (bold ? BOLD : 0) | (italic ? ITALIC : 0) |
                                  (underline ? UNDERLINE : 0) | (strikeOut ? STRIKE_OUT : 0)) {}

FGFont::~FGFont() {
  if (m_fontHandle) gdiDeleteFont(m_fontHandle);
  clear();
}

void FGFont::clear() {
  delete m_alphabet;
  // Null again, so lookups miss until the manager makes a new table.
  m_alphabet = nullptr;
}

const FGCharacter2D* FGFont::getCharacter(const char16_t& c) const {
  return m_alphabet ? m_alphabet->getCharacter(c) : nullptr;
}

const FGCharacterBitmap2D* FGFont::getCharacterBitmap(const char16_t& c) const {
  return m_alphabet ? m_alphabet->getCharacterBitmap(c) : nullptr;
}

bool operator==(const FGFont& a, const FGFont& b) {
  return a.getFontName().cmp(b.getFontName()) == 0 && a.getStyle() == b.getStyle();
}
