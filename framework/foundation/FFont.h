#pragma once

#include <wx/string.h>

// A font description: face name, style bits and point size. The default font is "Arial", plain,
// 10 points. Equality compares family and style only, so NULL_FONT (empty family, plain, size
// -1) matches any plain font without a family: such a font counts as "not set".
class FFont {
public:
  static constexpr int PLAIN = 0;
  static constexpr int BOLD = 1;
  static constexpr int ITALIC = 2;
  static const FFont NULL_FONT;

  FFont();
  // Only the bold and italic bits of style are kept.
  FFont(const wxString& family, int style, int size);
  FFont(const FFont&) = default;
  FFont& operator=(const FFont&) = default;
  virtual ~FFont() = default;

  const wxString& getFamily() const { return m_family; }
  void setFamily(const wxString& family) { m_family = family; }
  int getStyle() const { return m_style; }
  void setStyle(int style) { m_style = style & (BOLD | ITALIC); }
  int getSize() const { return m_size; }
  void setSize(int size) { m_size = size; }
  bool isBold() const { return (m_style & BOLD) != 0; }
  bool isItalic() const { return (m_style & ITALIC) != 0; }
  bool isPlain() const { return m_style == PLAIN; }

private:
  wxString m_family;
  int m_style;
  int m_size;
};

bool operator==(const FFont& a, const FFont& b);
inline bool operator!=(const FFont& a, const FFont& b) { return !(a == b); }
