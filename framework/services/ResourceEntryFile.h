#pragma once

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <string>

class wxImage;

// The plain-text resource files (image lists, text files, the languages and themes files) and
// the PNG images they name, read through the toolkit's virtual file system, so that a location
// inside an archive opens like a plain file.
//
// Lines end at CR or LF; line ends met before a line's first character are skipped, so empty
// lines and both conventions vanish. A line is decoded as UTF-8, a byte that is no part of a
// valid sequence standing for itself (Latin-1), and is considered up to its first 1,799
// characters.
class ResourceLineReader {
public:
  static constexpr size_t kMaxLineLength = 1799;

  explicit ResourceLineReader(const std::string& bytes) : m_bytes(bytes) {}
  // Whether the file still has a byte to read.
  bool hasMore() const { return m_position < m_bytes.size(); }
  wxString readLine();

private:
  const std::string& m_bytes;
  size_t m_position = 0;
};

// The whole file at path, read through wxFileSystem; false when it cannot be opened, gives no
// stream, or is larger than maxBytes (resource files are small: a larger one is refused rather
// than read).
bool readResourceFile(const wxString& path, std::string& bytes, size_t maxBytes = 16u << 20);

// The entries of an entry file: a header line beginning "@ " whose second word is the key, and
// the next non-empty line as its body. A body may itself begin with "@ " or "//" and is then
// also read as a header or a comment; a header on the last line makes nothing. Lines beginning
// "//" are comments. Reading stops when entry answers false.
void readResourceEntries(const std::string& bytes,
                         const std::function<bool(const wxString& key, const wxString& body)>& entry);

// The white-space separated words of line, at most maxWords of them.
void splitResourceWords(const wxString& line, wxString* words, int maxWords, int& count);

// Whether a name taken from a resource file stays inside the folder it is joined to: not
// absolute and without a ".." part. Names that do not are refused by their readers.
bool isContainedResourceName(const wxString& name);

// Loads a PNG file (through wxFileSystem) into image. A file whose header declares more than
// kMaxPngSide pixels a side, or more than kMaxPngPixels in all, is refused before decoding;
// false for that, a missing file or one that does not decode.
constexpr int kMaxPngSide = 8192;
constexpr long kMaxPngPixels = 16L << 20;
bool loadBoundedPng(const wxString& path, wxImage& image);
// The same check and decoding of PNG bytes in memory.
bool decodeBoundedPng(const std::string& bytes, wxImage& image);
