/*
 * Keeps the current font settings and moves glyph packets between a disk file, memory and the
 * graphic driver. Loading reads the file into a byte buffer, decodes it into the shared arrays of
 * s_loading, hands the driver a FONTPACKET that merely points into those arrays, then frees them.
 * Building a packet from a glyph source uses local arrays instead and can save the encoded bytes
 * as well. The settings and s_loading are static and have no lock, so concurrent callers need
 * their own.
 */
#include "framework/services/TrueTypeServer.h"

#include "framework/foundation/Framework.h"
#include "framework/services/DiskServer.h"
#include "gldriver/GraphicDriver.h"
#include "gldriver/RenderRecords.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

wxString TrueTypeServer::m_fontName = "arial";
int TrueTypeServer::m_fontSize = 12;
int TrueTypeServer::m_deviceSize = 72;
int TrueTypeServer::m_fontColor[3] = {255, 255, 255};

namespace {

constexpr size_t kNameBytes = 80;
constexpr uint32_t kFontState = RS_FONT;
constexpr uint32_t kSetUserFont = 1, kUseUserFont = 2;

// The reader's arrays: one packet at a time, kept until cleanFontPacketCacheLoading.
struct PacketArrays {
  // Glyph i has one entry in codes, rowLengths and advances, but two in sizes (width, height) and
  // offsets (x, y), at 2i and 2i + 1.
  std::vector<int> codes, sizes, offsets, rowLengths;
  std::vector<float> advances;
  std::vector<std::unique_ptr<unsigned char[]>> blocks;
  // Raw pointers into blocks, in the same order. blocks owns the memory, so both must be filled
  // and dropped together.
  std::vector<unsigned char*> bitmaps;
};
PacketArrays s_loading;

float littleEndianFloat(const uint8_t* bytes) {
  // Shifts make the result independent of the host's byte order: 00 00 C0 3F becomes 0x3FC00000,
  // which is 1.5.
  const uint32_t bits = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
                        (uint32_t(bytes[3]) << 24);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Passes the address of the caller's packet. That packet and its arrays are gone once the calling
// function has returned.
void handToDriver(GraphicDriver* driver, FONTPACKET& packet) {
  driver->setRenderState(static_cast<RENDERSTATE>(kFontState), kUseUserFont, nullptr);
  driver->setRenderState(static_cast<RENDERSTATE>(kFontState), kSetUserFont, &packet);
}

}  // namespace

TrueTypeServer& TrueTypeServer::getInstance() {
  static TrueTypeServer instance;
  return instance;
}

void TrueTypeServer::init() {
  // isAvailable is constantly false, so the glyph request never runs.
  if (isAvailable()) getCurrentFontData('f', 1);
}

// The null bitmap of the default value makes setCustomGraphicDriverFont skip the glyph.
TTFontData TrueTypeServer::getCurrentFontData(unsigned char, int) { return TTFontData(); }

// Only records the name; no font is loaded. It does decide which file getPacketPath names next.
bool TrueTypeServer::setCurrentFont(const wxString& name) {
  m_fontName = name;
  return true;
}

bool TrueTypeServer::setCurrentFontSize(int size) {
  m_fontSize = size;
  return true;
}

bool TrueTypeServer::setCurrentDeviceSize(int size) {
  m_deviceSize = size;
  return true;
}

void TrueTypeServer::setCurrentFontColor(int red, int green, int blue) {
  m_fontColor[0] = red;
  m_fontColor[1] = green;
  m_fontColor[2] = blue;
}

void TrueTypeServer::getCurrentFontColor(int& red, int& green, int& blue) {
  red = m_fontColor[0];
  green = m_fontColor[1];
  blue = m_fontColor[2];
}

// No separator is inserted, so the folder has to end with one.
wxString TrueTypeServer::getPacketPath() { return Framework::getUserFontPath() + m_fontName + ".fnt"; }

bool TrueTypeServer::setCustomGraphicDriverFont(GraphicDriver* driver, bool save) {
  if (!driver || !isAvailable()) return false;
  std::vector<int> codes, sizes, offsets, rowLengths;
  std::vector<float> advances;
  std::vector<unsigned char*> bitmaps;
  // At most 222 glyphs (32 to 253), so the count fits the single byte the packet file has for it.
  for (int code = 32; code <= 253; ++code) {
    const TTFontData glyph = getCurrentFontData(static_cast<unsigned char>(code), 1);
    // A skipped code adds to none of the arrays, which keeps their indices in step.
    if (!glyph.bitmap || !glyph.width || !glyph.height) continue;
    codes.push_back(code);
    sizes.insert(sizes.end(), {glyph.width, glyph.height});
    offsets.insert(offsets.end(), {glyph.xOffset, glyph.yOffset});
    // Rows hold four bytes per pixel: a glyph 10 wide has rows of 40 bytes.
    rowLengths.push_back(4 * glyph.width);
    advances.push_back(glyph.advance);
    bitmaps.push_back(glyph.bitmap);
  }
  // The packet borrows the vectors' storage, so they must not grow after this point.
  FONTPACKET packet;
  packet.count = uint32_t(codes.size());
  packet.codes = codes.data();
  packet.sizes = sizes.data();
  packet.offsets = offsets.data();
  packet.rowLengths = rowLengths.data();
  packet.advances = advances.data();
  packet.bitmaps = bitmaps.data();
  packet.size = float(m_fontSize);
  // Half the size serves as the space width: 12 gives 6.
  packet.space = packet.size / 2;
  handToDriver(driver, packet);
  if (save) {
    // Written whole in memory, then replacing the old file at once: a failed write leaves the
    // old packet.
    char* bytes = nullptr;
    size_t size = 0;
    if (FILE* memory = open_memstream(&bytes, &size)) {
      const bool written = writeFontPacketToDisk(memory, m_fontName, packet);
      // The stream's buffer and size are final only after fclose, so it must come before they are
      // used. The buffer belongs to the caller, hence the free below, whether or not the write
      // worked.
      if (std::fclose(memory) == 0 && written) {
        std::string error;
        DiskServer::writeFileAtomically(getPacketPath().utf8_string(), reinterpret_cast<const uint8_t*>(bytes),
                                        size, error);
      }
      std::free(bytes);
    }
  }
  // Tells that the driver got the packet, not that the save succeeded.
  return true;
}

bool TrueTypeServer::loadAndSetCustomGraphicDriverFont(GraphicDriver* driver) {
  if (!driver) return false;
  FILE* file = openFontPacketFromDisk(getPacketPath(), true);
  if (!file) return false;
  wxString name;
  FONTPACKET packet;
  const bool read = readFontPacketFromDisk(file, name, packet);
  // The name and size change only after a full decode. The name comes from inside the file and may
  // differ from the one that located it, in which case getPacketPath changes too.
  if (read) {
    setCurrentFont(name);
    setCurrentFontSize(int(packet.size));
    handToDriver(driver, packet);
  }
  closeFontPacketFromDisk(file);
  // Must follow handToDriver, since the packet points into the arrays released here. It runs after
  // a failed read as well.
  cleanFontPacketCacheLoading();
  return read;
}

FILE* openFontPacketFromDisk(const wxString& path, bool read) {
  return std::fopen(path.fn_str(), read ? "rb" : "wb");
}

void closeFontPacketFromDisk(FILE* file) {
  if (file) std::fclose(file);
}

// Works on a local PacketArrays and joins it to s_loading at the very end, so a refusal halfway
// leaves name, packet and s_loading untouched. Bytes after the last glyph record are ignored.
bool decodeFontPacket(const uint8_t* data, size_t size, wxString& name, FONTPACKET& packet) {
  // The header is 80 bytes of name plus size, space width and glyph count: 83 in all. This also
  // covers empty input, whose data pointer may be null.
  if (size < kNameBytes + 3) return false;
  const void* zero = std::memchr(data, 0, kNameBytes);
  if (!zero) return false;
  PacketArrays read;
  const unsigned count = data[kNameBytes + 2];
  size_t at = kNameBytes + 3;
  for (unsigned i = 0; i < count; ++i) {
    // at never exceeds size, so the subtraction can't wrap around. Ten bytes is the fixed part of
    // a record.
    if (size - at < 10) return false;
    const uint8_t* g = data + at;
    const int rowLength = g[9], height = g[2];
    // With a row length of 40 and a height of 12, 480 bitmap bytes follow, and the whole record
    // takes 490.
    const size_t bytes = size_t(rowLength) * size_t(height);
    at += 10;
    if (size - at < bytes) return false;
    read.codes.push_back(g[0]);
    read.sizes.insert(read.sizes.end(), {g[1], g[2]});
    read.offsets.insert(read.offsets.end(), {g[3], g[4]});
    read.advances.push_back(littleEndianFloat(g + 5));
    read.rowLengths.push_back(rowLength);
    // A glyph without bitmap bytes still gets one zero byte, so its pointer can be dereferenced.
    auto block = std::make_unique<unsigned char[]>(bytes ? bytes : 1);
    if (bytes) std::memcpy(block.get(), data + at, bytes);
    // Taken before the block is moved. Moving a unique_ptr leaves its allocation in place, so the
    // pointer stays valid in both arrays.
    read.bitmaps.push_back(block.get());
    read.blocks.push_back(std::move(block));
    at += bytes;
  }
  // Whole: only now does it join the reader's arrays.
  name = wxString(reinterpret_cast<const char*>(data), wxConvISO8859_1,
                  size_t(static_cast<const uint8_t*>(zero) - data));
  const auto append = [](auto& to, auto& from) {
    for (auto& item : from) to.push_back(std::move(item));
  };
  // Appends rather than replaces: without cleanFontPacketCacheLoading between two packets, the
  // second one's count would cover the glyphs of both, and growth could move the arrays the first
  // one points to.
  append(s_loading.codes, read.codes);
  append(s_loading.sizes, read.sizes);
  append(s_loading.offsets, read.offsets);
  append(s_loading.rowLengths, read.rowLengths);
  append(s_loading.advances, read.advances);
  append(s_loading.bitmaps, read.bitmaps);
  append(s_loading.blocks, read.blocks);
  // A packet without glyphs is valid and gets null arrays.
  const bool any = !s_loading.codes.empty();
  packet.count = uint32_t(s_loading.codes.size());
  packet.codes = any ? s_loading.codes.data() : nullptr;
  packet.sizes = any ? s_loading.sizes.data() : nullptr;
  packet.offsets = any ? s_loading.offsets.data() : nullptr;
  packet.rowLengths = any ? s_loading.rowLengths.data() : nullptr;
  packet.advances = any ? s_loading.advances.data() : nullptr;
  packet.bitmaps = any ? s_loading.bitmaps.data() : nullptr;
  packet.size = float(data[kNameBytes]);
  packet.space = float(data[kNameBytes + 1]);
  return true;
}

bool readFontPacketFromDisk(FILE* file, wxString& name, FONTPACKET& packet) {
  if (!file) return false;
  std::vector<uint8_t> bytes;
  uint8_t buffer[4096];
  size_t got;
  // The largest packet: a name, three bytes and 255 glyphs of 10 + 255 x 255 bytes.
  constexpr size_t kMaxBytes = kNameBytes + 3 + 255 * (10 + 255 * 255);
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
    // Stops an oversized file from filling memory: the limit comes to 16,584,008 bytes and is
    // tested after each 4096-byte chunk. A read error ends the loop like the end of the file,
    // leaving decodeFontPacket to judge what arrived.
    if (bytes.size() > kMaxBytes) return false;
  }
  return decodeFontPacket(bytes.data(), bytes.size(), name, packet);
}

std::string encodeFontPacket(const wxString& name, const FONTPACKET& packet) {
  std::string out(kNameBytes, '\0');
  // Stops at 79 characters so that byte 80 stays zero, which decodeFontPacket requires. Characters
  // above 255 keep their low eight bits.
  for (size_t i = 0; i < name.length() && i < kNameBytes - 1; ++i)
    out[i] = static_cast<char>(static_cast<uint32_t>(name[i].GetValue()) & 0xFF);
  out.push_back(static_cast<char>(int(packet.size) & 0xFF));
  out.push_back(static_cast<char>(int(packet.space) & 0xFF));
  out.push_back(static_cast<char>(packet.count & 0xFF));
  for (uint32_t i = 0; i < packet.count; ++i) {
    // The masked height is reused for the bitmap length below, so the record's bytes agree with
    // the height and row length it announces.
    const unsigned width = unsigned(packet.sizes[2 * i]) & 0xFF, height = unsigned(packet.sizes[2 * i + 1]) & 0xFF;
    const unsigned rowLength = unsigned(packet.rowLengths[i]) & 0xFF;
    for (int v : {packet.codes[i], int(width), int(height), packet.offsets[2 * i], packet.offsets[2 * i + 1]})
      out.push_back(static_cast<char>(v & 0xFF));
    uint32_t bits;
    std::memcpy(&bits, &packet.advances[i], sizeof bits);
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((bits >> (8 * b)) & 0xFF));
    out.push_back(static_cast<char>(rowLength));
    // A missing bitmap is written as zeros of the announced length; otherwise the reader would
    // take the next record for bitmap data.
    if (packet.bitmaps && packet.bitmaps[i])
      out.append(reinterpret_cast<const char*>(packet.bitmaps[i]), size_t(rowLength) * height);
    else
      out.append(size_t(rowLength) * height, '\0');
  }
  return out;
}

bool writeFontPacketToDisk(FILE* file, const wxString& name, const FONTPACKET& packet) {
  if (!file) return false;
  const std::string bytes = encodeFontPacket(name, packet);
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
}

// Frees the bitmap blocks too, so packets decoded earlier must no longer be used.
void cleanFontPacketCacheLoading() { s_loading = PacketArrays(); }

void reverseByteOrder(void* items, unsigned count, unsigned size) {
  auto* bytes = static_cast<unsigned char*>(items);
  // Swaps from both ends inwards: 01 02 03 04 becomes 04 03 02 01. An odd middle byte stays, and
  // sizes 0 and 1 change nothing.
  for (unsigned i = 0; i < count; ++i, bytes += size)
    for (unsigned a = 0, b = size ? size - 1 : 0; a < b; ++a, --b) std::swap(bytes[a], bytes[b]);
}
