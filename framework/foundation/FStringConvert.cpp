/*
 * Moves text between KString, wxString and raw bytes. The first two functions go through
 * std::wstring and pass the length along, so a zero character inside the text does not end it.
 * fromUtf8OrLatin1 walks the bytes with utf8Sequence, which decodes one character or refuses.
 */
#include "framework/foundation/FStringConvert.h"

wxString toWxString(const KString& text) {
  const std::wstring wide = text.toWide();
  return wxString(wide.data(), wide.size());
}

KString toKString(const wxString& text) {
  const std::wstring wide = text.ToStdWstring();
  return KString(wide.data(), static_cast<int>(wide.size()));
}

namespace {

// The length of the well-formed UTF-8 sequence at bytes[0] and its code point, or 0.
size_t utf8Sequence(const unsigned char* bytes, size_t size, char32_t& code) {
  const unsigned char lead = bytes[0];
  size_t length;
  char32_t min;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (length > size) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    code = (code << 6) | (bytes[i] & 0x3F);
  }
  // min is the smallest code that needs this length: E0 80 80 decodes to 0, below 0x800, and is
  // refused as overlong.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

wxString fromUtf8OrLatin1(const char* bytes, size_t size) {
  std::wstring text;
  text.reserve(size);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size;) {
    char32_t code;
    const size_t length = utf8Sequence(data + i, size - i, code);
    // One byte is taken and decoding restarts at the next, so E9 41 gives U+00E9 and then "A".
    if (length == 0) {
      text.push_back(static_cast<wchar_t>(data[i]));
      ++i;
    } else {
      text.push_back(static_cast<wchar_t>(code));
      i += length;
    }
  }
  return wxString(text.data(), text.size());
}
