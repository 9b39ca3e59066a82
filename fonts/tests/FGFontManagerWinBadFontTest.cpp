/*
 * Drives the platform font manager with damaged or unsuitable fonts and checks that it answers
 * with empty glyph records instead of failing. Each test works in a private folder that a
 * generated font configuration points to, so only the files placed there are visible. The moment
 * of the damage decides what is tested: after loading, the font is listed but can't be opened;
 * before loading, it opens but its glyphs can't be read. The configuration is an environment
 * variable, so the fixture sets it before a manager exists and restores it afterwards.
 */
#include "fonts/FGCharacter2D.h"
#include "fonts/FGCharacterBitmap2D.h"
#include "fonts/FGFont.h"
#include "fonts/FGFontFamily.h"
#include "fonts/FGFontManagerWin.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const SANS_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The empty braces stand for the end-of-stream iterator. A file that can't be opened gives an
// empty vector.
std::vector<char> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads through unsigned bytes, because a plain char of 0x80 or more could be negative and spoil
// the upper bits.
uint32_t bigEndian32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | u[3];
}

// Fills a table of a font file with 0xFF, leaving the file's structure intact.
void spoilTable(std::vector<char>& font, const char* tag) {
  // A font file starts with a 12-byte header whose bytes 4 and 5 hold the table count. Records of
  // 16 bytes follow: tag, checksum, offset, length, so the last two lie at +8 and +12.
  const int tables = (static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]);
  for (int i = 0; i < tables; ++i) {
    const char* record = font.data() + 12 + 16 * i;
    if (std::memcmp(record, tag, 4) != 0) continue;
    const uint32_t offset = bigEndian32(record + 8);
    const uint32_t length = bigEndian32(record + 12);
    // Widened to 64 bits so that the sum can't wrap around. A failed assertion leaves only this
    // helper, and the calling test goes on.
    ASSERT_LE(uint64_t(offset) + length, font.size());
    std::memset(font.data() + offset, 0xFF, length);
    return;
  }
  FAIL() << "no table " << tag;
}

// A minimal BDF font with one glyph, a hollow 8 by 8 square for code 65, under a family name that
// no other font in the folder has.
const char* const BITMAP_FONT = R"(STARTFONT 2.1
FONT -misc-tinybitmap-medium-r-normal--8-80-75-75-c-80-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 8 8 0 0
STARTPROPERTIES 3
FAMILY_NAME "Tiny Bitmap"
FONT_ASCENT 8
FONT_DESCENT 0
ENDPROPERTIES
CHARS 1
STARTCHAR A
ENCODING 65
SWIDTH 500 0
DWIDTH 8 0
BBX 8 8 0 0
BITMAP
FF
81
81
81
81
81
81
FF
ENDCHAR
ENDFONT
)";

// A font folder of its own, seen through a font configuration that lists only it, holding a copy
// of DejaVu Sans that can be spoiled behind the manager's back.
class BadFontTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    folder = fs::temp_directory_path() / ("glyphsmith-bad-font-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fontFile = folder / "Sans.ttf";
    writeFile(fontFile, readFile(SANS_FILE));
    const fs::path config = folder / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << folder.string()
                          << "</dir></fontconfig>\n";
    const char* previous = std::getenv("FONTCONFIG_FILE");
    // Copied into a string because the setenv call below may invalidate the pointer getenv
    // returned.
    if (previous) previousConfig = previous;
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
  }
  void TearDown() override {
    if (previousConfig.empty()) {
      unsetenv("FONTCONFIG_FILE");
    } else {
      setenv("FONTCONFIG_FILE", previousConfig.c_str(), 1);
    }
    // Passing an error code keeps a failed removal from throwing during teardown.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // The record of a glyph that could not be built: no contours, no metrics, no pixels.
  static void expectEmpty(const FGCharacter2D* outline, const FGCharacterBitmap2D* bitmap) {
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->getNumberOfOutlines(), 0);
    EXPECT_EQ(outline->getWidth(), 0.0f);
    EXPECT_EQ(outline->getHeight(), 0.0f);
    EXPECT_EQ(outline->getSpaceNextCharacter(), 0.0f);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->getBitmap(), nullptr);
    EXPECT_EQ(bitmap->getWidth(), 0.0f);
    EXPECT_EQ(bitmap->getHeight(), 0.0f);
  }

  fs::path folder;
  fs::path fontFile;
  std::string previousConfig;
  FGFont sans{u"DejaVu Sans", 0};
};

TEST_F(BadFontTest, FontThatCannotBeOpenedGivesEmptyGlyphs) {
  FGFontManagerWin manager;
  ASSERT_TRUE(manager.loadFonts());
  ASSERT_EQ(manager.getNumberOfFontFamilies(), 1);
  std::vector<char> bytes = readFile(fontFile);
  // Cut to 64 bytes only after loading, so the family is already listed when its file stops being
  // usable.
  bytes.resize(64);
  writeFile(fontFile, bytes);

  // The switch succeeds even though no platform font could be made; the null handle and zero
  // ascent are the only signs of it.
  ASSERT_TRUE(manager.switchToFont(&sans, 16));
  EXPECT_EQ(manager.getCurrentFont()->getFontHandle(), nullptr);
  EXPECT_EQ(manager.getCurrentFont()->getAscent(), 0.0f);
  expectEmpty(manager.getCharacter(u'o', nullptr), manager.getCharacterBitmap(u'o', nullptr));
  // A space gets no average width from a font that is not there.
  expectEmpty(manager.getCharacter(u' ', nullptr), manager.getCharacterBitmap(u' ', nullptr));
}

TEST_F(BadFontTest, GlyphsThatCannotBeLoadedAreEmpty) {
  std::vector<char> bytes = readFile(fontFile);
  // Only the outline data is overwritten. The names and metrics tables stay readable, so the font
  // is still listed and opens with a handle.
  spoilTable(bytes, "glyf");
  writeFile(fontFile, bytes);
  FGFontManagerWin manager;
  ASSERT_TRUE(manager.loadFonts());
  ASSERT_EQ(manager.getNumberOfFontFamilies(), 1);

  for (int size : {0, 16}) {
    ASSERT_TRUE(manager.switchToFont(&sans, size));
    ASSERT_NE(manager.getCurrentFont()->getFontHandle(), nullptr);
    // Drops whatever was kept at the previous size, so that size 16 has to attempt the build
    // itself.
    manager.clear();
    expectEmpty(manager.getCharacter(u'o', nullptr), manager.getCharacterBitmap(u'o', nullptr));
  }
}

TEST_F(BadFontTest, FamiliesWithoutTrueTypeFontsAreNotListed) {
  const std::string bdf(BITMAP_FONT);
  writeFile(folder / "tiny.bdf", std::vector<char>(bdf.begin(), bdf.end()));
  GdiDeviceContext dc;
  int bitmapFamilies = 0;
  dc.enumFontFamilies([&](const KString& name, int type) {
    if (name == KString(u"Tiny Bitmap")) {
      ++bitmapFamilies;
      EXPECT_FALSE(type & GDI_TRUETYPE_FONTTYPE);
    }
    // By GDI convention a nonzero result asks for the next family.
    return 1;
  });
  // Proves that the platform does see the bitmap font, since otherwise its absence from the
  // manager's list below would mean nothing.
  ASSERT_EQ(bitmapFamilies, 1) << "the bitmap font is not installed: nothing is tested";
  EXPECT_EQ(dc.createFont(8, false, false, u"Tiny Bitmap"), nullptr);

  FGFontManagerWin manager;
  ASSERT_TRUE(manager.loadFonts());
  ASSERT_EQ(manager.getNumberOfFontFamilies(), 1);
  EXPECT_EQ(manager.getFontFamily(0)->getFontFamilyName(), KString(u"DejaVu Sans"));
  EXPECT_EQ(manager.getFontFamily(u"Tiny Bitmap"), nullptr);
}

}  // namespace
