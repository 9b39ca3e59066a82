/*
 * Owns the positioned glyph copies that the font manager appends, and deletes them with the text.
 */
#include "fonts/FGText2D.h"

#include "fonts/FGCharacter2D.h"

FGText2D::FGText2D(const KString& text) : m_text(text) {}

FGText2D::~FGText2D() {
  for (FGCharacter2D* c : m_characters) delete c;
}

FGCharacter2D* FGText2D::getCharacter(int i) const {
  return i >= 0 && i < m_characters.size() ? m_characters[i] : nullptr;
}
