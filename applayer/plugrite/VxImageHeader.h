#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What an image file declares before its pixels are decoded: the pictures its header announces
// (one, a frame of an animation or an entry of an icon) and how densely the file stores them.
// The toolkit's readers allocate a declared picture whole before they read a pixel, so a short
// hostile file could ask for gigabytes; `check` tells such a file from a picture that could
// really be in it, before anything is allocated.
//
// Formats: BMP, PNG, JPEG, GIF, TIFF, TGA, PNM, PCX, ICO and CUR (the toolkit's handler types,
// wxBITMAP_TYPE_*). A format without a reader here cannot be checked and is refused: ANI, IFF,
// and XPM, an icon format whose reader copies overlapping text (undefined behaviour) while it
// strips comments.
class VxImageHeader {
public:
  // The largest side of a texture image. Textures go to the graphic driver whole, and
  // GL_MAX_TEXTURE_SIZE, the driver's largest side (DriverInfo::maxTextureSize), is 16384 on
  // Mesa's llvmpipe and on most desktop cards; a larger image would have no texture to go to.
  static constexpr uint32_t kMaxSide = 16384;
  // The most pixels one byte of compressed data can stand for: deflate's largest expansion
  // (1032 bytes out per byte in) at one bit per pixel. The dictionary and run-length coders of
  // the other formats (LZW, Huffman, PackBits, RLE) expand less in practice, so a file that asks
  // for more pixels than this is damaged or hostile.
  static constexpr uint64_t kMaxPixelsPerByte = 1032 * 8;

  struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    // Bits per pixel when the pixels are stored as they are (the file must then hold them all);
    // 0 when they are compressed.
    uint32_t rawBitsPerPixel = 0;
  };

  // Reads the pictures that `file` declares when read by the toolkit's handler of type
  // `handlerType`. False when the header cannot be read (cut short, not that format, or a
  // format without a reader here).
  static bool read(int handlerType, const std::vector<uint8_t>& file,
                   std::vector<Picture>& pictures);

  // Empty when the pictures are not empty, fit a texture and could be in a file of `fileSize`
  // bytes; else the reason, in words for the user ("declares ...").
  static std::wstring check(const std::vector<Picture>& pictures, uint64_t fileSize);
};
