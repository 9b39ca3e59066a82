#pragma once

#include "core/QsArray.h"
#include "kernel/KString.h"

#include <memory>

class FGCharacter2D;
class FGCharacterBitmap2D;
class FGFont;
class FGFontFamily;
class FGText2D;

// The platform-independent half of the font library: the installed font families, the current
// font and size, and the glyph outlines, glyph bitmaps and laid-out texts of the current font. A
// glyph is built on first request by the platform half (a derived class) and, when glyphs are
// kept, entered in the current font's glyph table, so later requests of any size find it there.
//
// Callers never free what the manager returns, except a laid-out text. A glyph that is not kept
// (glyphs not kept, or the code 0xFFFF, which has no slot) stays valid until the next glyph of the
// same kind is built or the manager goes.
class FGFontManager {
public:
  explicit FGFontManager(bool keepGlyphs = true);
  FGFontManager(const FGFontManager&) = delete;
  FGFontManager& operator=(const FGFontManager&) = delete;
  virtual ~FGFontManager();

  // Fills the family list from the installed fonts.
  virtual bool loadFonts() = 0;
  // Makes the family's font that equals font (name and style) current at size. False, changing
  // nothing, for a null font or a family or style that does not exist.
  virtual bool switchToFont(FGFont* font, int size);

  // Deletes every kept glyph of every font; families, fonts and platform fonts stay.
  void clear();

  int getNumberOfFontFamilies() const { return m_fontFamilies.size(); }
  // Null for an index out of range.
  const FGFontFamily* getFontFamily(int i) const;
  // The first family of that name, or null.
  const FGFontFamily* getFontFamily(const KString& name) const;
  const FGFont* getCurrentFont() const { return m_currentFont; }
  int getCurrentFontSize() const { return m_currentFontSize; }

  // The outline (bitmap) of code in font, selected at the current size first, or in the current
  // font when font is null. Null when no font is current or font cannot be selected.
  const FGCharacter2D* getCharacter(const char16_t& code, FGFont* font);
  const FGCharacterBitmap2D* getCharacterBitmap(const char16_t& code, FGFont* font);
  // The text laid out on one line from pen position 0, each character moved by the widths and
  // advances of those before it; owned by the caller. Null when no font is current or font cannot
  // be selected.
  FGText2D* getText(const KString& text, FGFont* font);

protected:
  // Fill a new glyph record of the current font (at the current size).
  virtual bool buildOutlinePoints(FGCharacter2D* c) = 0;
  virtual bool buildBitmap(FGCharacterBitmap2D* b) = 0;

  FGFontFamily* findFontFamily(const KString& name) const;
  // Appends a new family of that name; the manager owns it.
  FGFontFamily* addFontFamily(const KString& name);
  // Appends font to family, which owns it from then on.
  static void addFont(FGFontFamily& family, FGFont* font);

  QsArray<FGFontFamily*> m_fontFamilies;
  FGFont* m_currentFont = nullptr;
  bool m_keepGlyphs;
  int m_currentFontSize = 0;

private:
  bool selectForGlyph(FGFont* font);

  std::unique_ptr<FGCharacter2D> m_looseCharacter;
  std::unique_ptr<FGCharacterBitmap2D> m_looseBitmap;
};
