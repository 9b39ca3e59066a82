#include "framework/foundation/FStringConvert.h"

wxString toWxString(const KString& text) {
  const std::wstring wide = text.toWide();
  return wxString(wide.data(), wide.size());
}

KString toKString(const wxString& text) {
  const std::wstring wide = text.ToStdWstring();
  return KString(wide.data(), static_cast<int>(wide.size()));
}
