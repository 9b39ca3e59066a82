// Fuzz target of the texture image files: the bytes are written to a file and read as a texture
// image; an image that loads must hold exactly its declared pixels, and its normal map (whole and
// in part) and a sub-image are built from it. A file that does not load must leave the image
// without pixels. Any crash or sanitizer report is a finding. The input is read when it loads.
//
// Its mutator keeps the variants valid enough to reach that code: byte changes to a PNG would
// almost all stop at the format's checksums. So a variant is, most of the time, the seed's
// picture decoded, changed (pixels, alpha, size, colours) and written again by the toolkit in
// one of the formats the reader takes, with random writer options, now and then with its header
// bytes changed afterwards (PNG chunk checksums made right again). Otherwise the bytes change,
// PNG checksums made right.
#include <wx/image.h>
#include <wx/imagbmp.h>
#include <wx/imagpng.h>
#include <wx/imagtiff.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/quantize.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxTexture.h"
#include "plugins/RenderPlug/VxNormalMap.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void startToolkit() {
  static wxInitializer toolkit;
  static const bool handlers = [] {
    wxLogNull quiet;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    return true;
  }();
  (void)handlers;
}

// A file of the process's own, removed at exit.
class ScratchFile {
public:
  ScratchFile() {
    char name[] = "/tmp/quadrel-image-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    check(fd >= 0);
    close(fd);
    m_path = name;
  }
  ~ScratchFile() { std::remove(m_path.c_str()); }
  const std::string& path() const { return m_path; }

private:
  std::string m_path;
};

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  check(file != nullptr);
  if (size > 0) check(std::fwrite(data, 1, size, file) == size);
  std::fclose(file);
}

// The texture that `data` loads into, or null.
VxTexture* load(const std::string& path, const uint8_t* data, size_t size, bool& loaded) {
  writeFile(path, data, size);
  VxTexture* texture = new VxTexture;
  texture->ref();
  loaded = texture->loadImage(path);
  return texture;
}

bool s_accepted = false;

// The mutator's own dice (libFuzzer hands it a seed per call).
class Dice {
public:
  explicit Dice(unsigned seed) : m_engine(seed) {}
  int below(int n) { return int(m_engine() % unsigned(n)); }
  bool oneIn(int n) { return below(n) == 0; }

private:
  std::minstd_rand m_engine;
};

// The picture a file holds, read through the texture (whose header checks guard the reader).
wxImage decode(const uint8_t* data, size_t size) {
  static const ScratchFile file;
  bool loaded = false;
  VxTexture* texture = load(file.path(), data, size, loaded);
  wxImage picture;
  if (loaded) {
    int width = 0, height = 0;
    VxSdkImage::ImagePacking packing;
    const uint8_t* bits = texture->getImage()->getBitmap(width, height, packing);
    if (bits && width > 0 && height > 0) {
      picture.Create(width, height, false);
      const bool alpha = packing == VxSdkImage::RGBA;
      if (alpha) picture.SetAlpha();
      const int depth = alpha ? 4 : 3;
      for (int i = 0; i < width * height; ++i) {
        std::memcpy(picture.GetData() + 3 * i, bits + depth * i, 3);
        if (alpha) picture.GetAlpha()[i] = bits[depth * i + 3];
      }
    }
  }
  texture->unref();
  return picture;
}

void changePicture(wxImage& picture, Dice& dice) {
  for (int steps = 1 + dice.below(3); steps > 0; --steps) {
    const int w = picture.GetWidth(), h = picture.GetHeight();
    switch (dice.below(6)) {
      case 0:  // a few pixels
        for (int n = 1 + dice.below(16); n > 0; --n)
          picture.SetRGB(dice.below(w), dice.below(h), uint8_t(dice.below(256)),
                         uint8_t(dice.below(256)), uint8_t(dice.below(256)));
        break;
      case 1:  // alpha on, changed, or off
        if (picture.HasAlpha() && dice.oneIn(3)) {
          picture.ClearAlpha();
        } else {
          if (!picture.HasAlpha()) picture.InitAlpha();
          for (int n = 1 + dice.below(16); n > 0; --n)
            picture.SetAlpha(dice.below(w), dice.below(h), uint8_t(dice.below(256)));
        }
        break;
      case 2:  // another size, sometimes a single row or column
        picture.Rescale(dice.oneIn(4) ? 1 : 1 + dice.below(32),
                        dice.oneIn(4) ? 1 : 1 + dice.below(32));
        break;
      case 3: {  // a part
        const int x = dice.below(w), y = dice.below(h);
        picture = picture.GetSubImage(wxRect(x, y, 1 + dice.below(w - x), 1 + dice.below(h - y)));
        break;
      }
      case 4: {  // fewer colours, so that palette and grey writers have their way
        const uint8_t mask = uint8_t(0xFF << (1 + dice.below(7)));
        for (int i = 0, n = w * h * 3; i < n; ++i) picture.GetData()[i] &= mask;
        break;
      }
      default:  // mirrored or turned
        picture = dice.oneIn(2) ? picture.Mirror(dice.oneIn(2)) : picture.Rotate90(dice.oneIn(2));
        break;
    }
  }
}

// The picture written in a format the reader takes, with the writer's options at random.
bool encode(wxImage& picture, Dice& dice, std::vector<uint8_t>& out) {
  static const std::array<wxBitmapType, 9> formats = {
      wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_TIFF,
      wxBITMAP_TYPE_TGA, wxBITMAP_TYPE_PNM, wxBITMAP_TYPE_PCX,  wxBITMAP_TYPE_GIF,
      wxBITMAP_TYPE_ICO};
  const wxBitmapType type = formats[size_t(dice.below(int(formats.size())))];
  switch (type) {
    case wxBITMAP_TYPE_PNG: {
      static const int kinds[] = {wxPNG_TYPE_COLOUR, wxPNG_TYPE_GREY, wxPNG_TYPE_GREY_RED,
                                  wxPNG_TYPE_PALETTE};
      picture.SetOption(wxIMAGE_OPTION_PNG_FORMAT, kinds[dice.below(4)]);
      picture.SetOption(wxIMAGE_OPTION_PNG_BITDEPTH, dice.oneIn(3) ? 16 : 8);
      break;
    }
    case wxBITMAP_TYPE_BMP: {
      static const int kinds[] = {wxBMP_24BPP, wxBMP_8BPP, wxBMP_8BPP_GREY, wxBMP_8BPP_RED,
                                  wxBMP_4BPP, wxBMP_1BPP, wxBMP_1BPP_BW};
      picture.SetOption(wxIMAGE_OPTION_BMP_FORMAT, kinds[dice.below(7)]);
      break;
    }
    case wxBITMAP_TYPE_JPEG: picture.SetOption(wxIMAGE_OPTION_QUALITY, 1 + dice.below(100)); break;
    case wxBITMAP_TYPE_TIFF: {
      // None, LZW, deflate, PackBits.
      static const int compressions[] = {1, 5, 8, 32773};
      picture.SetOption(wxIMAGE_OPTION_TIFF_COMPRESSION, compressions[dice.below(4)]);
      const bool grey = dice.oneIn(3);
      picture.SetOption(wxIMAGE_OPTION_TIFF_SAMPLESPERPIXEL, grey ? 1 : 3);
      picture.SetOption(wxIMAGE_OPTION_TIFF_BITSPERSAMPLE, grey && dice.oneIn(2) ? 1 : 8);
      break;
    }
    case wxBITMAP_TYPE_GIF: {
      // The GIF writer takes only a picture with a palette.
      wxImage quantized;
      if (!wxQuantize::Quantize(picture, quantized, 2 + dice.below(255), nullptr,
                                wxQUANTIZE_FILL_DESTINATION_IMAGE))
        return false;
      picture = quantized;
      break;
    }
    default: break;
  }
  wxLogNull quiet;
  wxMemoryOutputStream stream;
  if (!picture.SaveFile(stream, type)) return false;
  out.resize(stream.GetSize());
  stream.CopyTo(out.data(), out.size());
  return !out.empty();
}

uint32_t crc32(const uint8_t* data, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Makes every whole chunk's checksum of a PNG file right again (its name and data as they are).
void fixPngChecksums(uint8_t* data, size_t size) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || std::memcmp(data, signature, 8) != 0) return;
  size_t at = 8;
  while (size - at >= 12) {
    const size_t length = size_t(data[at]) << 24 | size_t(data[at + 1]) << 16 |
                          size_t(data[at + 2]) << 8 | data[at + 3];
    if (length > size - at - 12) break;
    const uint32_t crc = crc32(data + at + 4, length + 4);
    for (int i = 0; i < 4; ++i) data[at + 8 + length + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    at += 12 + length;
  }
}

}  // namespace

extern "C" bool quadrelFuzzAccepted() { return s_accepted; }

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
  startToolkit();
  Dice dice(seed);
  wxImage picture = decode(data, size);
  std::vector<uint8_t> out;
  if (picture.IsOk() && !dice.oneIn(8)) {
    changePicture(picture, dice);
    if (encode(picture, dice, out) && out.size() <= maxSize) {
      if (dice.oneIn(4))  // a header field changed: the checks before decoding get their turn
        for (int n = 1 + dice.below(3); n > 0; --n)
          out[size_t(dice.below(int(std::min<size_t>(out.size(), 64))))] ^=
              uint8_t(1 + dice.below(255));
      fixPngChecksums(out.data(), out.size());
      std::memcpy(data, out.data(), out.size());
      return out.size();
    }
  }
  const size_t changed = LLVMFuzzerMutate(data, size, maxSize);
  fixPngChecksums(data, changed);
  return changed;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  startToolkit();
  static const ScratchFile file;
  bool loaded = false;
  VxTexture* texture = load(file.path(), data, size, loaded);
  s_accepted = loaded;
  VxImage* image = texture->getImage();
  check(loaded == (image != nullptr));
  if (image) {
    int width = 0, height = 0;
    VxSdkImage::ImagePacking packing;
    const uint8_t* bits = image->getBitmap(width, height, packing);
    check(width >= 0 && height >= 0);
    check((bits != nullptr) == (width > 0 && height > 0));
    // Every pixel is read: the sanitizer checks the rows are all there.
    unsigned sum = 0;
    for (size_t i = 0, n = size_t(width) * size_t(height) * size_t(image->getDepth()); i < n; ++i)
      sum += bits[i];
    (void)sum;
    std::unique_ptr<VxPixelBuffer> map(buildNormalMap(image));
    check(!bits || map);
    std::unique_ptr<VxPixelBuffer> part(
        buildNormalMapRegion(image, width / 3, width, height / 2, height));
    check(!bits || part);
    VxImage* copy = new VxImage;
    copy->ref();
    image->getSubImage(*copy, Vector2s(int16_t(width / 2), 0), Vector2s(7, 7));
    copy->unref();
  }
  texture->unref();
  return 0;
}
