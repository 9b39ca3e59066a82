#pragma once

#include "kernel/KString.h"

class FGAlphabet;
class FGCharacter2D;
class FGCharacterBitmap2D;
class GdiFont;

// One style of one font family. Callers build fonts as requests (a name and a style word) that the
// font manager matches against the fonts of its families; the fonts inside the families carry the
// platform font, the vertical metrics and the glyphs built so far.
//
// Style word: bit 0 (1) bold, bit 1 (2) italic, bit 2 (4) underline, bit 3 (8) strike-out.
class FGFont {
public:
  enum Style { BOLD = 1, ITALIC = 2, UNDERLINE = 4, STRIKE_OUT = 8 };

  FGFont(KString name, int style);
  FGFont(KString name, bool bold, bool italic, bool underline, bool strikeOut);
  FGFont(const FGFont&) = delete;
  FGFont& operator=(const FGFont&) = delete;
  // Deletes the platform font and every kept glyph.
  virtual ~FGFont();

  // Deletes the kept glyphs; the platform font and the metrics stay.
  void clear();

  const KString& getFontName() const { return m_fontName; }
  int getStyle() const { return m_style; }
  bool isBold() const { return (m_style & BOLD) != 0; }
  bool isItalic() const { return (m_style & ITALIC) != 0; }
  bool isUnderline() const { return (m_style & UNDERLINE) != 0; }
  bool isStrikeOut() const { return (m_style & STRIKE_OUT) != 0; }

  // Ascent and descent as fractions of the height the font was selected at.
  void setAscent(float ascent) { m_ascent = ascent; }
  float getAscent() const { return m_ascent; }
  void setDescent(float descent) { m_descent = descent; }
  float getDescent() const { return m_descent; }
  void setLeading(float leading) { m_leading = leading; }
  float getLeading() const { return m_leading; }

  // The platform font made for this font, owned; the setter does not delete a previous one.
  void setFontHandle(GdiFont* handle) { m_fontHandle = handle; }
  GdiFont* getFontHandle() const { return m_fontHandle; }

  // The glyph kept for c, or null.
  const FGCharacter2D* getCharacter(const char16_t& c) const;
  const FGCharacterBitmap2D* getCharacterBitmap(const char16_t& c) const;

private:
  friend class FGFontManager;

  KString m_fontName;
  int m_style;
  float m_ascent = 0.0f;
  float m_descent = 0.0f;
  float m_leading = 0.0f;
  GdiFont* m_fontHandle = nullptr;
  FGAlphabet* m_alphabet = nullptr;
};

// Same name (exact comparison) and same style word; platform fonts, metrics and glyphs are not
// compared.
bool operator==(const FGFont& a, const FGFont& b);
