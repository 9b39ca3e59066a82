#pragma once

#include <wx/string.h>

#include <cstdint>
#include <cstdio>
#include <string>

class FTFont;
class GraphicDriver;
struct FONTPACKET;

// One glyph of a TrueType glyph source: bitmap size, offsets, advance and bitmap.
struct TTFontData {
  int width = 0;
  int height = 0;
  int xOffset = 0;
  int yOffset = 0;
  float advance = 0.0f;
  unsigned char* bitmap = nullptr;
};

// The settings of the font the graphic driver draws its text with (name, size, device size,
// colour) and the font packets that hand a font's glyphs to a driver. Packets are kept on disk
// as "<name>.fnt" in the user font folder. No TrueType glyph source exists here (isAvailable is
// false), so packets are only read; the driver's own text comes from the font library.
//
// Packet file: 80 bytes of name (8-bit characters, a zero byte, zero padding), the size, the
// space width and the glyph count N as one byte each, then N glyph records: code, width,
// height, x offset, y offset (a byte each), the advance (4 bytes, IEEE single, little-endian),
// the row length R (a byte) and R x height bitmap bytes.
class TrueTypeServer {
public:
  static TrueTypeServer& getInstance();

  static bool isAvailable() { return false; }
  static void init();
  // Without a source: an empty glyph.
  static TTFontData getCurrentFontData(unsigned char code, int mode);
  static bool setCurrentFont(const wxString& name);
  static const wxString& getCurrentFontName() { return m_fontName; }
  static bool setCurrentFontSize(int size);
  static int getCurrentFontSize() { return m_fontSize; }
  static bool setCurrentDeviceSize(int size);
  static int getCurrentDeviceSize() { return m_deviceSize; }
  static void setCurrentFontColor(int red, int green, int blue);
  static void getCurrentFontColor(int& red, int& green, int& blue);
  // Builds a packet from the glyph source and hands it to the driver: false without a driver or
  // a source (always here). With save, the packet file is written to a new file, then renamed.
  static bool setCustomGraphicDriverFont(GraphicDriver* driver, bool save);
  // Reads the current font's packet file and hands the packet to the driver; the file's name
  // and size become current. False without a driver, without the file, or for a file that does
  // not hold one whole packet (the driver and the settings then stay).
  static bool loadAndSetCustomGraphicDriverFont(GraphicDriver* driver);
  // The packet file of the current font.
  static wxString getPacketPath();

private:
  TrueTypeServer() = default;
  ~TrueTypeServer() = default;
  TrueTypeServer(const TrueTypeServer&) = delete;
  TrueTypeServer& operator=(const TrueTypeServer&) = delete;
  static FTFont* getInternalFont(const wxString&, int) { return nullptr; }

  static wxString m_fontName;
  static int m_fontSize;
  static int m_deviceSize;
  static int m_fontColor[3];
};

// Opens a packet file in binary mode, for reading or for writing (truncating); null when it
// cannot.
FILE* openFontPacketFromDisk(const wxString& path, bool read);
void closeFontPacketFromDisk(FILE* file);
// Reads one whole packet from the file's current position to its end into the reader's arrays
// (valid until cleanFontPacketCacheLoading). A packet shorter than its counts and sizes
// announce, or a name field without a zero byte, is refused whole: false, nothing kept.
bool readFontPacketFromDisk(FILE* file, wxString& name, FONTPACKET& packet);
// Writes one packet and flushes; false for no file or a failed write.
bool writeFontPacketToDisk(FILE* file, const wxString& name, const FONTPACKET& packet);
void cleanFontPacketCacheLoading();
// Reverses in place the byte order of count items of size bytes.
void reverseByteOrder(void* items, unsigned count, unsigned size);

// The packet's bytes, and the reading of packet bytes (the file functions use both).
std::string encodeFontPacket(const wxString& name, const FONTPACKET& packet);
bool decodeFontPacket(const uint8_t* data, size_t size, wxString& name, FONTPACKET& packet);
