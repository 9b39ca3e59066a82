#include "framework/services/ResourceEntryFile.h"

#include "framework/foundation/FStringConvert.h"

#include <wx/filesys.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stream.h>

#include <memory>

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

wxString ResourceLineReader::readLine() {
  const size_t size = m_bytes.size();
  while (m_position < size && isLineEnd(m_bytes[m_position])) ++m_position;
  size_t end = m_position;
  while (end < size && !isLineEnd(m_bytes[end])) ++end;
  wxString line = fromUtf8OrLatin1(m_bytes.data() + m_position, end - m_position);
  if (line.length() > kMaxLineLength) line.Truncate(kMaxLineLength);
  // The line end that stopped the line is taken with it.
  m_position = end < size ? end + 1 : end;
  return line;
}

bool readResourceFile(const wxString& path, std::string& bytes, size_t maxBytes) {
  bytes.clear();
  if (path.empty()) return false;
  wxLogNull quiet;  // a file that cannot be opened is the caller's answer, not a message
  wxFileSystem files;
  std::unique_ptr<wxFSFile> file(files.OpenFile(path, wxFS_READ));
  if (!file) return false;
  wxInputStream* stream = file->GetStream();
  if (!stream || !stream->IsOk()) return false;
  char buffer[65536];
  for (;;) {
    stream->Read(buffer, sizeof buffer);
    const size_t got = stream->LastRead();
    if (got == 0) break;
    if (bytes.size() + got > maxBytes) {
      bytes.clear();
      return false;
    }
    bytes.append(buffer, got);
  }
  return true;
}

void readResourceEntries(const std::string& bytes,
                         const std::function<bool(const wxString&, const wxString&)>& entry) {
  ResourceLineReader reader(bytes);
  wxString line = reader.readLine();
  while (reader.hasMore()) {
    if (line.length() >= 2 && line[0] == '@' && line[1] == ' ') {
      // The key is the second word; the first is the at sign.
      const size_t length = line.length();
      size_t start = 1;
      while (start < length && wxIsspace(line[start])) ++start;
      size_t end = start;
      while (end < length && !wxIsspace(line[end])) ++end;
      const wxString key = line.Mid(start, end - start);
      // The body becomes the current line: a body that is itself a header is read as one.
      line = reader.readLine();
      if (!entry(key, line)) return;
    } else {
      line = reader.readLine();
    }
  }
}

void splitResourceWords(const wxString& line, wxString* words, int maxWords, int& count) {
  count = 0;
  const size_t length = line.length();
  size_t i = 0;
  while (count < maxWords) {
    while (i < length && wxIsspace(line[i])) ++i;
    if (i >= length) break;
    const size_t start = i;
    while (i < length && !wxIsspace(line[i])) ++i;
    words[count++] = line.Mid(start, i - start);
  }
}

bool isContainedResourceName(const wxString& name) {
  const wxString::size_type length = name.length();
  if (length && (name[0] == '/' || name[0] == '\\')) return false;
  if (length >= 2 && name[1] == ':') return false;
  // A ".." part: two points between separators (or the ends). Read in place, without copies:
  // image lists hold thousands of names.
  wxString::size_type partStart = 0;
  for (wxString::size_type i = 0; i <= length; ++i) {
    if (i < length && name[i] != '/' && name[i] != '\\') continue;
    if (i - partStart == 2 && name[partStart] == '.' && name[partStart + 1] == '.') return false;
    partStart = i + 1;
  }
  return true;
}

bool decodeBoundedPng(const std::string& bytes, wxImage& image) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature, then the IHDR chunk: length, "IHDR", width and height big-endian.
  if (bytes.size() < 24 || bytes.compare(0, 8, reinterpret_cast<const char*>(signature), 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return false;
  const auto bigEndian = [&](size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
  };
  const uint32_t width = bigEndian(16), height = bigEndian(20);
  if (width == 0 || height == 0 || width > uint32_t(kMaxPngSide) || height > uint32_t(kMaxPngSide) ||
      long(width) * long(height) > kMaxPngPixels)
    return false;
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxLogNull quiet;
  wxMemoryInputStream stream(bytes.data(), bytes.size());
  wxImage loaded;
  if (!loaded.LoadFile(stream, wxBITMAP_TYPE_PNG) || !loaded.IsOk()) return false;
  image = loaded;
  return true;
}

bool loadBoundedPng(const wxString& path, wxImage& image) {
  std::string bytes;
  return readResourceFile(path, bytes, 64u << 20) && decodeBoundedPng(bytes, image);
}
