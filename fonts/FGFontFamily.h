#pragma once

#include "core/QsArray.h"
#include "kernel/KString.h"

class FGFont;

// The fonts of one installed family name, one per style word; the family owns them.
class FGFontFamily {
public:
  explicit FGFontFamily(KString name);
  FGFontFamily(const FGFontFamily&) = delete;
  FGFontFamily& operator=(const FGFontFamily&) = delete;
  virtual ~FGFontFamily();

  // Deletes the kept glyphs of every font; the fonts stay.
  void clear();

  const KString& getFontFamilyName() const { return m_fontFamilyName; }
  int getNumberOfFonts() const { return m_fonts.size(); }
  // Null for an index out of range.
  const FGFont* getFont(int i) const;
  // The first font whose style word is style, or null.
  const FGFont* getFontByStyle(int style) const;
  // The bitwise or of the four style bits of every font (0 without fonts).
  int getFontFamilyStyles() const;

private:
  friend class FGFontManager;

  QsArray<FGFont*> m_fonts;
  KString m_fontFamilyName;
};
