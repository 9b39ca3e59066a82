/*
 * Builds and compares font descriptions; "Arial" plain 10 equals "Arial" plain 12, so a size
 * change needs its own test.
 */
#include "framework/foundation/FFont.h"

const FFont FFont::NULL_FONT(wxString(), PLAIN, -1);

FFont::FFont() : m_family("Arial"), m_style(PLAIN), m_size(10) {}

FFont::FFont(const wxString& family, int style, int size)
    : m_family(family), m_style(style & (BOLD | ITALIC)), m_size(size) {}

bool operator==(const FFont& a, const FFont& b) {
  return a.getFamily() == b.getFamily() && a.getStyle() == b.getStyle();
}
