/*
 * Checks the byte layout of an encoded font packet, its reading, and its way from the file in
 * data/font to a graphic driver. The helpers encode valid packets, which the tests then cut or
 * alter to get input that must be refused. The resource directory and the current font name are
 * static, so the loading test puts both back at its end.
 */
#include "framework/services/FResourceServer.h"
#include "framework/services/TrueTypeServer.h"
#include "framework/testing/FileBytes.h"
#include "framework/testing/TemporaryAppFolder.h"
#include "framework/views/tests/RecordingGraphicDriver.h"
#include "gldriver/RenderRecords.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <string>
#include <vector>

namespace {

std::string emptyArialPacket() {
  FONTPACKET packet;
  packet.size = 12;
  packet.space = 6;
  return encodeFontPacket("arial", packet);
}

// One glyph: code 65, 8 x 10, offsets 1 and 2, advance 9.5, row length 32.
std::string oneGlyphPacket() {
  int codes[] = {65}, sizes[] = {8, 10}, offsets[] = {1, 2}, rows[] = {32};
  float advances[] = {9.5f};
  // The size is the row length times the height, 32 * 10 = 320. The packet only points at these
  // local arrays, so it is encoded before the helper returns.
  std::vector<unsigned char> bitmap(320, 7);
  unsigned char* bitmaps[] = {bitmap.data()};
  FONTPACKET packet;
  packet.count = 1;
  packet.codes = codes;
  packet.sizes = sizes;
  packet.offsets = offsets;
  packet.rowLengths = rows;
  packet.advances = advances;
  packet.bitmaps = bitmaps;
  packet.size = 12;
  packet.space = 6;
  return encodeFontPacket("arial", packet);
}

bool decode(const std::string& bytes, wxString& name, FONTPACKET& packet) {
  return decodeFontPacket(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name, packet);
}

}  // namespace

TEST(TrueTypeServerTest, PacketBytes) {
  const std::string empty = emptyArialPacket();
  // The name takes 80 bytes, padded after its closing zero. One byte each follows for the size 12,
  // the space 6 and the glyph count 0.
  ASSERT_EQ(empty.size(), 83u);
  EXPECT_EQ(empty.substr(0, 6), std::string("arial\0", 6));
  EXPECT_EQ(empty.substr(80), std::string("\x0c\x06\x00", 3));
  const std::string glyph = oneGlyphPacket();
  // Each glyph adds ten bytes before its bitmap: five for code, sizes and offsets, four for the
  // advance and one for the row length.
  ASSERT_EQ(glyph.size(), 83u + 10 + 320);
  EXPECT_EQ(glyph.substr(83, 5), std::string("\x41\x08\x0a\x01\x02", 5));
  // The advance is a float with its low byte first: 9.5 is 0x41180000.
  EXPECT_EQ(glyph.substr(88, 4), std::string("\x00\x00\x18\x41", 4));
  EXPECT_EQ(uint8_t(glyph[92]), 32);
}

TEST(TrueTypeServerTest, ReadBackWholeOrNotAtAll) {
  wxString name;
  FONTPACKET packet;
  ASSERT_TRUE(decode(oneGlyphPacket(), name, packet));
  EXPECT_EQ(name, "arial");
  ASSERT_EQ(packet.count, 1u);
  EXPECT_EQ(packet.codes[0], 65);
  EXPECT_EQ(packet.sizes[1], 10);
  EXPECT_EQ(packet.advances[0], 9.5f);
  EXPECT_EQ(packet.bitmaps[0][319], 7);
  EXPECT_EQ(packet.size, 12.0f);
  cleanFontPacketCacheLoading();

  std::string noZero = emptyArialPacket();
  // Fills the whole name field, so that no zero ends the name.
  for (int i = 0; i < 80; ++i) noZero[i] = 'a';
  const std::string glyph = oneGlyphPacket();
  // In turn: a bitmap one byte short, a cut inside the ten bytes that describe the glyph, a header
  // one byte short of 83, and the name without an end.
  for (const std::string& refused : {glyph.substr(0, glyph.size() - 1), glyph.substr(0, 90),
                                     std::string(82, '\0'), noZero}) {
    // Fresh for each case, because a refused packet must leave both the name and the packet as
    // they were.
    FONTPACKET untouched;
    wxString keep = "keep";
    EXPECT_FALSE(decode(refused, keep, untouched)) << refused.size();
    EXPECT_EQ(keep, "keep");
    EXPECT_EQ(untouched.count, 0u);
  }
}

TEST(TrueTypeServerTest, LoadingHandsThePacketToTheDriver) {
  TemporaryAppFolder folder;
  FResourceServer::setDirectory(folder.app() + "/data");
  wxFileName::Mkdir(folder.app() + "/data/font", 0777, wxPATH_MKDIR_FULL);
  RecordingGraphicDriver driver;
  EXPECT_FALSE(TrueTypeServer::loadAndSetCustomGraphicDriverFont(nullptr));
  EXPECT_FALSE(TrueTypeServer::loadAndSetCustomGraphicDriverFont(&driver));  // no file
  EXPECT_EQ(TrueTypeServer::getPacketPath(), folder.app() + "/data/font/arial.fnt");
  // A short file: refused, the driver untouched.
  writeBytes(TrueTypeServer::getPacketPath(), oneGlyphPacket().substr(0, 100));
  EXPECT_FALSE(TrueTypeServer::loadAndSetCustomGraphicDriverFont(&driver));
  EXPECT_TRUE(driver.calls.empty());
  // The stored name becomes current.
  std::string renamed = oneGlyphPacket();
  // Six bytes replace six, so every later field keeps its place.
  renamed.replace(0, 6, std::string("sans\0\0", 6));
  writeBytes(TrueTypeServer::getPacketPath(), renamed);
  EXPECT_TRUE(TrueTypeServer::loadAndSetCustomGraphicDriverFont(&driver));
  EXPECT_EQ(TrueTypeServer::getCurrentFontName(), "sans");
  EXPECT_EQ(TrueTypeServer::getCurrentFontSize(), 12);
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"state 2097152 2", "state 2097152 1"}));
  // No glyph source: building gives nothing.
  EXPECT_FALSE(TrueTypeServer::setCustomGraphicDriverFont(&driver, true));
  TrueTypeServer::setCurrentFont("arial");
  FResourceServer::setDirectory(wxString());
}

TEST(TrueTypeServerTest, ReverseByteOrder) {
  unsigned char bytes[] = {1, 2, 3, 4, 5, 6};
  // Two elements of three bytes: the bytes are reversed within each element, and the elements keep
  // their order.
  reverseByteOrder(bytes, 2, 3);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 6), (std::vector<unsigned char>{3, 2, 1, 6, 5, 4}));
}
