#pragma once

#include "core/Vector3f.h"

// The one-bit bitmap of one character of one font at one pixel size, as the OpenGL driver prints
// it with glBitmap (unpack alignment 4): one bit per pixel, the leftmost pixel in the most
// significant bit, rows of ((width + 31) >> 3) & ~3 bytes, the bottom row first.
class FGCharacterBitmap2D {
public:
  explicit FGCharacterBitmap2D(const char16_t& c);
  // Copies every field and shares the pixels: the copy does not own them, the original still
  // frees them.
  FGCharacterBitmap2D(const FGCharacterBitmap2D& other);
  FGCharacterBitmap2D& operator=(const FGCharacterBitmap2D&) = delete;
  virtual ~FGCharacterBitmap2D();

  void setValue(const char16_t& c) { m_value = c; }
  const char16_t& getValue() const { return m_value; }
  // x: the negated distance from the pen to the left of the black box; y: the black-box height
  // minus the distance from the baseline to its top.
  void setOrigin(const Vector3f& origin) { m_origin = origin; }
  const Vector3f& getOrigin() const { return m_origin; }
  // Rows and columns of pixels.
  void setHeight(float height) { m_height = height; }
  float getHeight() const { return m_height; }
  void setWidth(float width) { m_width = width; }
  float getWidth() const { return m_width; }
  // Horizontal advance of the pen, in pixels.
  void setSpaceNextCharacter(float space) { m_spaceNextCharacter = space; }
  float getSpaceNextCharacter() const { return m_spaceNextCharacter; }

  // Stores an array made with new[]; the previous one is freed when this record owns it. The
  // ownership itself does not change.
  void setBitmap(unsigned char* bits);
  const unsigned char* getBitmap() const { return m_bitmap; }

  // Bytes of one row for a bitmap w pixels wide.
  static int rowBytes(int w) { return ((w + 31) >> 3) & ~3; }

private:
  char16_t m_value;
  Vector3f m_origin;
  float m_height = 0.0f;
  float m_width = 0.0f;
  float m_spaceNextCharacter = 0.0f;
  unsigned char* m_bitmap = nullptr;
  bool m_ownsBitmap = true;
};
