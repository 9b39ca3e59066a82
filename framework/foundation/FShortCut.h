#pragma once

#include <wx/string.h>

// Display texts of keyboard short cuts. What exists so far: the text of a key and of a set of
// modifier bits (1 shift, 2 alt, 4 control, 8 meta).
class FShortCut {
public:
  FShortCut() = delete;

  // -1 gives the empty text; named keys give their localized name or a literal ("F5", "#3");
  // any other code the character with that code, upper-cased.
  static wxString getKeyText(int keyCode);
  // The localized names of the bits set, joined by "+": alt, ctrl, meta, shift.
  static wxString getKeyModifiersText(int modifiers);
};
