#pragma once

#include "kernel/KString.h"

#include <wx/string.h>

// Conversions between the kernel's 16-bit text and the toolkit's text. Both carry the same
// characters: a character beyond U+FFFF is one toolkit character and a surrogate pair in the
// kernel, and an unpaired surrogate keeps its value both ways.
wxString toWxString(const KString& text);
KString toKString(const wxString& text);

// Text read from outside: every well-formed UTF-8 sequence gives its character, and every byte
// that does not belong to one (a Latin-1 or code-page file, a damaged sequence) gives the
// character of the same number, so nothing is lost and nothing is dropped. Overlong forms,
// surrogates and values beyond U+10FFFF are not well formed.
wxString fromUtf8OrLatin1(const char* bytes, size_t size);
