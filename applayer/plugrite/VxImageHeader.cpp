#include "applayer/plugrite/VxImageHeader.h"

#include <wx/gdicmn.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;
using Pictures = std::vector<VxImageHeader::Picture>;

// Byte access that answers "not there" instead of reading past the file.
class Reader {
public:
  Reader(const Bytes& bytes, bool bigEndian) : m_bytes(bytes), m_bigEndian(bigEndian) {}

  bool has(size_t at, size_t count) const {
    return at <= m_bytes.size() && count <= m_bytes.size() - at;
  }
  uint32_t u8(size_t at) const { return has(at, 1) ? m_bytes[at] : 0; }
  uint32_t u16(size_t at) const {
    if (!has(at, 2)) return 0;
    return m_bigEndian ? (u8(at) << 8 | u8(at + 1)) : (u8(at) | u8(at + 1) << 8);
  }
  uint32_t u32(size_t at) const {
    if (!has(at, 4)) return 0;
    return m_bigEndian ? (u16(at) << 16 | u16(at + 2)) : (u16(at) | u16(at + 2) << 16);
  }
  bool startsWith(size_t at, const char* text) const {
    const size_t length = std::strlen(text);
    return has(at, length) && std::memcmp(m_bytes.data() + at, text, length) == 0;
  }
  Reader bigEndian() const { return Reader(m_bytes, true); }

private:
  const Bytes& m_bytes;
  bool m_bigEndian;
};

void add(Pictures& pictures, uint64_t width, uint64_t height, uint32_t rawBits) {
  // Sides beyond 32 bits are refused as too large all the same.
  const uint64_t most = 0xFFFFFFFFu;
  pictures.push_back({uint32_t(std::min(width, most)), uint32_t(std::min(height, most)), rawBits});
}

const char kPngSignature[] = "\x89PNG\r\n\x1A\n";

bool readPng(const Reader& file, size_t at, Pictures& pictures) {
  // The signature, then IHDR: length, name, width and height (big-endian).
  const Reader in = file.bigEndian();
  if (!in.startsWith(at, kPngSignature) || !in.startsWith(at + 12, "IHDR") || !in.has(at, 26))
    return false;
  add(pictures, in.u32(at + 16), in.u32(at + 20), 0);
  return true;
}

// A device-independent bitmap's header at `at` (BMP files, icon entries). An icon's height counts
// its mask too.
bool readDib(const Reader& in, size_t at, bool withMask, Pictures& pictures) {
  const uint32_t headerSize = in.u32(at);
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = 0;
  if (headerSize == 12) {  // the OS/2 core header: 16-bit sides
    if (!in.has(at, 12)) return false;
    width = in.u16(at + 4);
    height = in.u16(at + 6);
    bits = in.u16(at + 10);
  } else if (headerSize >= 16) {
    if (!in.has(at, 16)) return false;
    width = int32_t(in.u32(at + 4));
    height = int32_t(in.u32(at + 8));  // negative: rows top down
    bits = in.u16(at + 14);
    compression = headerSize >= 20 ? in.u32(at + 16) : 0;
  } else {
    return false;
  }
  if (width < 0) return false;
  height = height < 0 ? -height : height;
  if (withMask) height /= 2;
  // Plain (0), bit fields (3) and alpha bit fields (6) store every pixel; the run-length codings
  // (1, 2) and anything else compress.
  const bool raw = compression == 0 || compression == 3 || compression == 6;
  add(pictures, uint64_t(width), uint64_t(height), raw ? std::max<uint32_t>(bits, 1) : 0);
  return true;
}

bool readBmp(const Reader& in, Pictures& pictures) {
  return in.startsWith(0, "BM") && readDib(in, 14, false, pictures);
}

bool readJpeg(const Reader& in, Pictures& pictures) {
  if (in.u8(0) != 0xFF || in.u8(1) != 0xD8) return false;
  // The markers up to the frame header; the frame's lines and samples per line are its size.
  size_t at = 2;
  while (in.has(at, 4)) {
    if (in.u8(at) != 0xFF) return false;
    const uint32_t marker = in.u8(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // image end or scan before a frame
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
    if (frame) {
      if (!in.has(at, 9)) return false;
      add(pictures, in.u16(at + 7), in.u16(at + 5), 0);
      return true;
    }
    const uint32_t length = in.u16(at + 2);
    if (length < 2) return false;
    at += 2 + length;
  }
  return false;
}

// Every frame of a GIF: the reader keeps them all in memory at once. Its decoder reads past a
// frame cut short, or one whose code size is beyond the format's 8 bits, outside its tables: a
// frame must hold a code size of 1 to 8 and end its data blocks within the file.
bool readGif(const Reader& in, Pictures& pictures) {
  if (!in.startsWith(0, "GIF8") || !in.has(0, 13)) return false;
  const auto colourTable = [&](uint32_t flags) -> size_t {
    return (flags & 0x80) ? size_t(3) << ((flags & 7) + 1) : 0;
  };
  // Past the data blocks at `at`, or 0 when the file ends before their terminator.
  const auto skipSubBlocks = [&](size_t at) -> size_t {
    while (in.has(at, 1)) {
      const size_t length = in.u8(at);
      at += 1 + length;
      if (length == 0) return at;
    }
    return 0;
  };
  size_t at = 13 + colourTable(in.u8(10));
  const size_t before = pictures.size();
  while (in.has(at, 1)) {
    const uint32_t block = in.u8(at);
    if (block == 0x21) {  // extension: label, then data blocks
      at = skipSubBlocks(at + 2);
    } else if (block == 0x2C) {  // image descriptor, colour table, code size, data blocks
      if (!in.has(at, 10)) return false;
      add(pictures, in.u16(at + 5), in.u16(at + 7), 0);
      const size_t codeSize = at + 10 + colourTable(in.u8(at + 9));
      if (in.u8(codeSize) < 1 || in.u8(codeSize) > 8) return false;
      at = skipSubBlocks(codeSize + 1);
    } else {  // trailer, or data the reader stops at
      break;
    }
    if (at == 0) return false;
  }
  return pictures.size() > before;
}

// The first directory of a TIFF file, the one the reader decodes.
bool readTiff(const Bytes& bytes, Pictures& pictures) {
  const bool big = Reader(bytes, false).startsWith(0, "MM");
  const Reader in(bytes, big);
  if (!(in.startsWith(0, "II") || big) || in.u16(2) != 42) return false;
  const size_t directory = in.u32(4);
  const uint32_t entries = in.u16(directory);
  if (!in.has(directory + 2, size_t(entries) * 12)) return false;
  uint32_t width = 0, height = 0, bitsPerSample = 1, samples = 1, compression = 1;
  for (uint32_t e = 0; e < entries; ++e) {
    const size_t entry = directory + 2 + 12 * size_t(e);
    const uint32_t type = in.u16(entry + 2);
    const uint32_t count = in.u32(entry + 4);
    // A short or long value sits in the entry; several shorts past four bytes sit elsewhere.
    uint32_t value = type == 4 ? in.u32(entry + 8) : type == 3 ? in.u16(entry + 8) : 0;
    if (type == 3 && count > 2) value = in.u16(in.u32(entry + 8));
    switch (in.u16(entry)) {
      case 256: width = value; break;
      case 257: height = value; break;
      case 258: bitsPerSample = value; break;
      case 259: compression = value; break;
      case 277: samples = value; break;
      default: break;
    }
  }
  if (width == 0 || height == 0) return false;
  add(pictures, width, height,
      compression == 1 ? std::max<uint32_t>(bitsPerSample * samples, 1) : 0);
  return true;
}

bool readTga(const Reader& in, Pictures& pictures) {
  if (!in.has(0, 18)) return false;
  const uint32_t type = in.u8(2);
  // Types 1 to 3 store the pixels as they are; 9 to 11 run-length code them.
  const bool raw = type >= 1 && type <= 3;
  add(pictures, in.u16(12), in.u16(14), raw ? std::max<uint32_t>(in.u8(16), 1) : 0);
  return true;
}

// The toolkit's PNM reader reads its header in a fixed way: the rest of the magic line is
// skipped, then '#' comment lines, then width and height as blank-separated words, then '#'
// lines only where one starts right after the height, then the largest sample value, by which
// it divides. A header that this way reads anything but three decimal words is refused: the
// reader would take a zero from it.
bool readPnm(const Reader& in, Pictures& pictures) {
  const uint32_t kind = in.u8(1);
  if (in.u8(0) != 'P' || kind < '1' || kind > '6') return false;
  size_t at = 2;
  const auto skipLine = [&] {
    while (in.has(at, 1) && in.u8(at) != '\n') ++at;
    ++at;
  };
  const auto skipComments = [&] {
    while (in.u8(at) == '#') skipLine();
  };
  const auto word = [&](uint64_t& number) {
    const auto blank = [](uint32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (in.has(at, 1) && blank(in.u8(at))) ++at;
    const size_t first = at;
    number = 0;
    for (; in.has(at, 1) && !blank(in.u8(at)); ++at) {
      if (!std::isdigit(static_cast<int>(in.u8(at)))) return false;
      number = std::min<uint64_t>(number * 10 + (in.u8(at) - '0'), uint64_t(1) << 40);
    }
    return at > first;
  };
  skipLine();
  skipComments();
  uint64_t width = 0, height = 0, maxValue = 0;
  if (!word(width) || !word(height)) return false;
  skipComments();
  if (!word(maxValue) || maxValue == 0 || maxValue > 65535) return false;
  // Grey maps take 8 bits per pixel and colour maps 24 when binary; the text forms take at
  // least a character per pixel.
  add(pictures, width, height, kind == '6' ? 24 : 8);
  return true;
}

bool readPcx(const Reader& in, Pictures& pictures) {
  if (in.u8(0) != 0x0A || !in.has(0, 128)) return false;
  const uint32_t xMin = in.u16(4), yMin = in.u16(6), xMax = in.u16(8), yMax = in.u16(10);
  if (xMax < xMin || yMax < yMin) return false;
  const bool raw = in.u8(2) == 0;
  add(pictures, xMax - xMin + 1, yMax - yMin + 1,
      raw ? std::max<uint32_t>(in.u8(3) * in.u8(65), 1) : 0);
  return true;
}

// Every entry of an icon or cursor file: a bitmap with its mask, or a PNG file.
bool readIcon(const Reader& in, Pictures& pictures) {
  if (in.u16(0) != 0 || !in.has(0, 6)) return false;
  const uint32_t count = in.u16(4);
  if (count == 0 || !in.has(6, size_t(count) * 16)) return false;
  for (uint32_t e = 0; e < count; ++e) {
    const size_t at = in.u32(6 + 16 * size_t(e) + 12);
    if (!(readPng(in, at, pictures) || readDib(in, at, true, pictures))) return false;
  }
  return true;
}

uint64_t rawBytes(const VxImageHeader::Picture& picture) {
  return uint64_t(picture.height) *
         ((uint64_t(picture.width) * picture.rawBitsPerPixel + 7) / 8);
}

}  // namespace

bool VxImageHeader::read(int handlerType, const Bytes& file, Pictures& pictures) {
  const Reader little(file, false);
  switch (handlerType) {
    case wxBITMAP_TYPE_BMP: return readBmp(little, pictures);
    case wxBITMAP_TYPE_PNG: return readPng(little, 0, pictures);
    case wxBITMAP_TYPE_JPEG: return readJpeg(little.bigEndian(), pictures);
    case wxBITMAP_TYPE_GIF: return readGif(little, pictures);
    case wxBITMAP_TYPE_TIFF: return readTiff(file, pictures);
    case wxBITMAP_TYPE_TGA: return readTga(little, pictures);
    case wxBITMAP_TYPE_PNM: return readPnm(little, pictures);
    case wxBITMAP_TYPE_PCX: return readPcx(little, pictures);
    case wxBITMAP_TYPE_ICO:
    case wxBITMAP_TYPE_CUR: return readIcon(little, pictures);
    default: return false;
  }
}

std::wstring VxImageHeader::check(const Pictures& pictures, uint64_t fileSize) {
  uint64_t compressed = 0, raw = 0;
  for (const Picture& picture : pictures) {
    // The toolkit's readers do not expect an empty picture either.
    if (picture.width == 0 || picture.height == 0)
      return L"declares an empty picture (" + std::to_wstring(picture.width) + L" x " +
             std::to_wstring(picture.height) + L" pixels)";
    if (picture.width > kMaxSide || picture.height > kMaxSide)
      return L"declares a picture of " + std::to_wstring(picture.width) + L" x " +
             std::to_wstring(picture.height) + L" pixels, larger than the largest texture (" +
             std::to_wstring(kMaxSide) + L" x " + std::to_wstring(kMaxSide) + L")";
    if (picture.rawBitsPerPixel)
      raw += rawBytes(picture);
    else
      compressed += uint64_t(picture.width) * picture.height;
  }
  // Sides are at most 2^14 by now: the sums stay far from overflow.
  if (raw > fileSize || compressed > (fileSize - std::min(raw, fileSize)) * kMaxPixelsPerByte)
    return L"declares more pixels than its " + std::to_wstring(fileSize) +
           L" bytes can hold: it is damaged";
  return {};
}
