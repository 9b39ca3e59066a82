// Fuzz target of the resource entry files (image lists, text files, the languages and themes
// files): the bytes are read as an entry file and as plain lines. Every key is one word, every
// body and line at most 1,799 characters without a line end, and a body is the next non-empty
// line. The input is read when it gives at least one entry.
#include "framework/services/ResourceEntryFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool s_accepted = false;

bool isPlainLine(const wxString& line) {
  return line.length() <= ResourceLineReader::kMaxLineLength && line.find_first_of("\r\n") == wxString::npos;
}

}  // namespace

extern "C" bool quadrelFuzzAccepted() { return s_accepted; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  int entries = 0;
  readResourceEntries(bytes, [&](const wxString& key, const wxString& body) {
    check(key.find_first_of(" \t\r\n") == wxString::npos);
    check(isPlainLine(body));
    wxString words[5];
    int count = 0;
    splitResourceWords(body, words, 5, count);
    check(count >= 0 && count <= 5);
    isContainedResourceName(count ? words[0] : wxString());
    ++entries;
    return true;
  });
  ResourceLineReader reader(bytes);
  size_t lines = 0;
  while (reader.hasMore()) {
    check(isPlainLine(reader.readLine()));
    check(++lines <= size);
  }
  s_accepted = entries > 0;
  return 0;
}
