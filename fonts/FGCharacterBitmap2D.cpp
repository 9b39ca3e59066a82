/*
 * Holds a glyph's bitmap and frees its pixels only when this record owns them.
 */
#include "fonts/FGCharacterBitmap2D.h"

FGCharacterBitmap2D::FGCharacterBitmap2D(const char16_t& c) : m_value(c) {}

FGCharacterBitmap2D::FGCharacterBitmap2D(const FGCharacterBitmap2D& other)
    : m_value(other.m_value), m_origin(other.m_origin), m_height(other.m_height),
      m_width(other.m_width), m_spaceNextCharacter(other.m_spaceNextCharacter),
      m_bitmap(other.m_bitmap), m_ownsBitmap(false) {}

FGCharacterBitmap2D::~FGCharacterBitmap2D() {
  if (m_ownsBitmap) delete[] m_bitmap;
}

void FGCharacterBitmap2D::setBitmap(unsigned char* bits) {
  // Setting the same pointer again must not free it, as it stays in use.
  if (m_ownsBitmap && bits != m_bitmap) delete[] m_bitmap;
  m_bitmap = bits;
}
