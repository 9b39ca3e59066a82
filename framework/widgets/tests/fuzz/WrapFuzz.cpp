// Fuzz target of the multi-line label's wrapping: the bytes, decoded as text, are a label text.
// Wrapping may only move line breaks, hyphens and spaces: every other character of the cleaned
// text comes out once and in order, and no line runs past the line length. A text too long to
// wrap comes back as it went in. Any other result, crash or sanitizer report is a finding.
#include "framework/foundation/FStringConvert.h"
#include "framework/widgets/FMultiLineLabel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// The characters wrapping keeps: all but line breaks, carriage returns, tabs, spaces, hyphens
// and backslashes (a backslash and "n" become a line break, other backslashes go).
wxString kept(const wxString& text, bool cleaned) {
  wxString out;
  for (size_t i = 0; i < text.length(); ++i) {
    const wxUniChar c = text[i];
    if (!cleaned && c == '\\') {
      if (i + 1 < text.length() && text[i + 1] == 'n') ++i;
      continue;
    }
    if (c != '\n' && c != '\r' && c != '\t' && c != ' ' && c != '-') out += c;
  }
  return out;
}

}  // namespace

extern "C" bool quadrelFuzzAccepted() { return true; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const wxString text = fromUtf8OrLatin1(reinterpret_cast<const char*>(data), size);
  const wxString wrapped = FMultiLineLabel::wrap(text);
  if (text.length() > FMultiLineLabel::MAX_WRAPPED_LENGTH) {
    check(wrapped == text);
    return 0;
  }
  check(kept(wrapped, true) == kept(text, false));
  size_t line = 0;
  for (wxUniChar c : wrapped) {
    line = c == '\n' ? 0 : line + 1;
    check(line <= static_cast<size_t>(FMultiLineLabel::LINE_LENGTH));
  }
  return 0;
}
