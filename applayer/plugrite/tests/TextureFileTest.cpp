#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/quantize.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxImageHeader.h"
#include "applayer/plugrite/VxTexture.h"
#include "framework/testing/RecordingMessageManager.h"
#include "kernel/KMessageServer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A folder of its own for the files of one test, and the messages the texture gives.
class TextureFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() / ("quadrel-texture-" + std::to_string(getpid()));
    fs::create_directories(m_folder);
    m_messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(m_messages);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    m_texture = new VxTexture;
    m_texture->ref();
  }
  void TearDown() override {
    m_texture->unref();
    KMessageServer::setMessageManager(nullptr);
    fs::remove_all(m_folder);
  }

  std::string write(const std::string& name, const Bytes& bytes) {
    const std::string path = (m_folder / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  // A w x h picture in the toolkit's format `type`, as its writer makes it.
  std::string save(const std::string& name, int w, int h, wxBitmapType type) {
    wxImage picture(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) picture.SetRGB(x, y, (x * 40) & 255, (y * 60) & 255, 90);
    if (type == wxBITMAP_TYPE_GIF) {  // its writer takes only a picture with a palette
      wxImage quantized;
      wxQuantize::Quantize(picture, quantized, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE);
      picture = quantized;
    }
    const std::string path = (m_folder / name).string();
    EXPECT_TRUE(picture.SaveFile(path, type)) << name;
    return path;
  }
  static Bytes read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // The texture refused the file with one error that names it and says why.
  void expectRefused(const std::string& path, const std::wstring& why) {
    m_messages->calls.clear();
    EXPECT_FALSE(m_texture->loadImage(path)) << path;
    EXPECT_EQ(m_texture->getImage(), nullptr);
    ASSERT_EQ(m_messages->calls.size(), 1u) << path;
    EXPECT_EQ(m_messages->calls[0].operation, "errorDialog");
    const std::wstring& text = m_messages->calls[0].text;
    EXPECT_NE(text.find(fs::path(path).filename().wstring()), std::wstring::npos) << path;
    EXPECT_NE(text.find(why), std::wstring::npos) << path;
  }
  void expectLoaded(const std::string& path, int w, int h) {
    m_messages->calls.clear();
    ASSERT_TRUE(m_texture->loadImage(path)) << path;
    int width = 0, height = 0;
    VxSdkImage::ImagePacking packing;
    EXPECT_NE(m_texture->getImage()->getBitmap(width, height, packing), nullptr);
    EXPECT_EQ(width, w) << path;
    EXPECT_EQ(height, h) << path;
    EXPECT_TRUE(m_messages->calls.empty()) << path;
  }

  fs::path m_folder;
  RecordingMessageManager* m_messages = nullptr;
  VxTexture* m_texture = nullptr;
};

// 2 x 2 pixels, 24 bits, bottom up: the header and its 16 bytes of rows.
Bytes smallBmp(int32_t width, int32_t height, size_t padding) {
  Bytes bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0};
  const auto put32 = [&](size_t at, uint32_t v) {
    if (bmp.size() < at + 4) bmp.resize(at + 4);
    for (int i = 0; i < 4; ++i) bmp[at + i] = uint8_t(v >> (8 * i));
  };
  put32(18, uint32_t(width));
  put32(22, uint32_t(height));
  put32(26, 1 | 24 << 16);  // one plane, 24 bits
  put32(30, 0);             // no compression
  put32(34, 16);
  put32(38, 2835);
  put32(42, 2835);
  put32(46, 0);
  put32(50, 0);
  const Bytes rows = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  bmp.insert(bmp.end(), rows.begin(), rows.end());
  bmp.resize(bmp.size() + padding);
  put32(2, uint32_t(bmp.size()));
  return bmp;
}

}  // namespace

// The fuzzer's finding: 72 bytes whose header declares 30000 x 23860 pixels (2 GB for the
// reader). The same header with the true size loads.
TEST_F(TextureFileTest, HostileBmpIsRefusedBeforeDecoding) {
  const Bytes hostile = smallBmp(30000, 23860, 2);
  ASSERT_EQ(hostile.size(), 72u);
  expectRefused(write("huge.bmp", hostile), L"30000 x 23860 pixels, larger than the largest");
  // Within the texture limit but not in the file: the pixels would need 16000 x 3 x 16000 bytes.
  expectRefused(write("big.bmp", smallBmp(16000, 16000, 2)), L"than its 72 bytes can hold");
  expectLoaded(write("small.bmp", smallBmp(2, 2, 2)), 2, 2);
  // Rows top down (negative height) are as valid.
  expectLoaded(write("top-down.bmp", smallBmp(2, -2, 2)), 2, 2);
}

// Each format the toolkit writes: a small picture loads; a picture one pixel wider than the
// largest texture is refused; a large picture cut to its first 300 bytes is refused when the
// format stores pixels as they are, and is left to the reader when they are compressed.
TEST_F(TextureFileTest, EachFormatIsCheckedAgainstItsDeclaredSize) {
  struct Case {
    const char* name;
    wxBitmapType type;
    bool raw;
  };
  const Case cases[] = {
      {"bmp", wxBITMAP_TYPE_BMP, true}, {"tga", wxBITMAP_TYPE_TGA, true},
      {"ppm", wxBITMAP_TYPE_PNM, true},
      {"png", wxBITMAP_TYPE_PNG, false}, {"jpg", wxBITMAP_TYPE_JPEG, false},
      {"gif", wxBITMAP_TYPE_GIF, false}, {"tif", wxBITMAP_TYPE_TIFF, false},
      {"pcx", wxBITMAP_TYPE_PCX, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    expectLoaded(save("small." + name, 5, 3, c.type), 5, 3);
    expectRefused(save("wide." + name, VxImageHeader::kMaxSide + 1, 1, c.type),
                  L"16385 x 1 pixels, larger than the largest texture");
    Bytes cut = read(save("large." + name, 400, 400, c.type));
    ASSERT_GT(cut.size(), 300u);
    cut.resize(300);
    if (c.raw) {
      expectRefused(write("cut." + name, cut), L"than its 300 bytes can hold");
    } else {
      // 300 compressed bytes may hold 400 x 400 pixels: the reader decides (it may fill the
      // rest, or find the header gone).
      m_messages->calls.clear();
      wxLogNull quiet;
      m_texture->loadImage(write("cut." + name, cut));
      for (const auto& call : m_messages->calls)
        EXPECT_EQ(call.text.find(L"can hold"), std::wstring::npos);
    }
  }
}

// Compressed formats: a header that asks for more pixels than any coding packs into the file.
// PNG's chunk checksums do not matter: the header is read before the reader checks them.
TEST_F(TextureFileTest, CompressedHeadersAskingTooMuchAreRefused) {
  Bytes png = read(save("small.png", 5, 3, wxBITMAP_TYPE_PNG));
  // IHDR's width and height: 12000 x 12000 in a file of about a hundred bytes.
  for (size_t at : {16u, 20u}) {
    png[at] = 0;
    png[at + 1] = 0;
    png[at + 2] = 12000 >> 8;
    png[at + 3] = 12000 & 255;
  }
  expectRefused(write("huge.png", png), L"can hold: it is damaged");

  // A GIF whose second frame declares 16000 x 16000.
  Bytes gif = read(save("small.gif", 5, 3, wxBITMAP_TYPE_GIF));
  ASSERT_EQ(gif.back(), 0x3B);
  gif.pop_back();
  const Bytes frame = {0x2C, 0, 0, 0, 0, 0x80, 0x3E, 0x80, 0x3E, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
  gif.insert(gif.end(), frame.begin(), frame.end());
  expectRefused(write("second-frame.gif", gif), L"can hold: it is damaged");
}

// A file that no reader takes is not a texture, without a message: the reader says so already.
TEST_F(TextureFileTest, UnknownDataFailsQuietly) {
  EXPECT_FALSE(m_texture->loadImage(write("empty.png", {})));
  EXPECT_FALSE(m_texture->loadImage(write("text.png", {'h', 'e', 'l', 'l', 'o'})));
  EXPECT_EQ(m_texture->getImage(), nullptr);
  EXPECT_TRUE(m_messages->calls.empty());
}

// XPM, an icon format whose reader copies overlapping text while it strips comments, is not
// read at all.
TEST_F(TextureFileTest, XpmIsRefused) {
  expectRefused(save("small.xpm", 2, 1, wxBITMAP_TYPE_XPM), L"cannot be read (XPM file)");
}

// The toolkit's PNM reader takes a zero from a header word it cannot read and divides by the
// largest sample value: such headers are refused (the first one made the reader crash). A
// comment line after the magic line is read as the toolkit reads it.
TEST_F(TextureFileTest, PnmHeadersTheReaderMisreadsAreRefused) {
  const char* const misread[] = {
      "P6\n1#1\n2\f5\n___",          // a comment inside a word, a form feed for a blank
      "P5\n2 2\n0\nabcd",            // largest sample value 0
      "P5\n2 2\n65536\nabcdefgh",    // beyond the reader's 16 bits: 0 again
      "P5\n2 2\n# made by\n255\nabcd",  // the reader skips no comment before the value
  };
  for (const char* header : misread) {
    const std::string text = header;
    expectRefused(write("misread.pgm", Bytes(text.begin(), text.end())), L"cannot be read");
  }
  const std::string valid = "P5\n# made by hand\n2 2\n255\nabcd";
  expectLoaded(write("valid.pgm", Bytes(valid.begin(), valid.end())), 2, 2);
}

// The toolkit's GIF decoder reads outside its tables when a frame ends before its data or
// declares codes wider than the format's: such frames are refused (the first made it crash).
TEST_F(TextureFileTest, GifFramesTheDecoderMisreadsAreRefused) {
  const Bytes gif = read(save("small.gif", 5, 3, wxBITMAP_TYPE_GIF));
  // The writer puts a graphic control extension (8 bytes) right before the frame.
  const uint8_t control[] = {0x21, 0xF9, 0x04};
  const auto found = std::search(gif.begin(), gif.end(), std::begin(control), std::end(control));
  ASSERT_NE(found, gif.end());
  const size_t frame = size_t(found - gif.begin()) + 8;
  ASSERT_EQ(gif[frame], 0x2C);
  ASSERT_EQ(gif[frame + 9] & 0x80, 0);  // no colour table of its own: the code size follows
  const Bytes cut(gif.begin(), gif.begin() + std::ptrdiff_t(frame + 10));
  expectRefused(write("cut.gif", cut), L"cannot be read");
  Bytes wide = gif;
  wide[frame + 10] = 12;
  expectRefused(write("wide-codes.gif", wide), L"cannot be read");
  expectLoaded(write("whole.gif", gif), 5, 3);
}
