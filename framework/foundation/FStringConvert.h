#pragma once

#include "kernel/KString.h"

#include <wx/string.h>

// Conversions between the kernel's 16-bit text and the toolkit's text. Both carry the same
// characters: a character beyond U+FFFF is one toolkit character and a surrogate pair in the
// kernel, and an unpaired surrogate keeps its value both ways.
wxString toWxString(const KString& text);
KString toKString(const wxString& text);
