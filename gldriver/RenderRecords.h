#pragma once

#include <cstdint>

// The records that render states carry as their data argument. The caller owns each record; the
// driver reads it during the call only, except where a field says the driver writes it back.
// Numeric fields are 32-bit and the field order is fixed (callers fill them by position).

// Mode state: line width and point size, swap interval, off-screen size and flags, polygon
// offset, stipple coverage (also the line-stipple repeat factor) and line-stipple pattern.
struct RenderModeRecord {
  float lineWidth = 1.0f;  // also the point size
  int32_t swapInterval = 0;
  int32_t reserved1[2] = {0, 0};
  uint32_t offscreenWidth = 0;
  uint32_t offscreenHeight = 0;
  uint32_t offscreenFlags = 0;
  int32_t reserved2[2] = {0, 0};
  float offsetFactor = 0.0f;
  float offsetUnits = 0.0f;
  float coverage = 0.0f;
  uint32_t linePattern = 0xFFFF;  // the low 16 bits
};

// Stencil state: the function's reference, mask and code, or the three operation codes.
struct StencilRecord {
  int32_t first = 0;   // reference value, or stencil-fail code
  int32_t second = 0;  // mask, or depth-fail code
  int32_t third = 0;   // function code, or depth-pass code
};

// Blend state: OpenGL blend-factor values.
struct BlendRecord {
  uint32_t source = 0;
  uint32_t destination = 0;
};

// Scissor box and swap-hint rectangle.
struct RectRecord {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Material state. A shininess above 128 is written back as 128 whenever the record is given.
struct MaterialRecord {
  float currentColor[4] = {1, 1, 1, 1};
  float clearColor[4] = {0, 0, 0, 0};
  float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
  float specular[4] = {0, 0, 0, 1};
  float emission[4] = {0, 0, 0, 1};
  float shininess = 0.0f;
};

// View state, twelve words: eye and centre (or left, right, bottom, top, near, far), the up
// vector, or for the perspective look-at a roll angle in radians, the vertical field of view in
// degrees and the aspect ratio; word 9 is reserved; words 10 and 11 the perspective's near and
// far. The viewport command reads words 0 to 3 as integers (x, y, width, height).
union ViewRecord {
  float words[12];
  int32_t viewport[4];
};

// One light. A new packet has slot -1, which asks the driver for a free slot when the light is
// set up; the driver writes the slot it took, the position's w and a capped spot exponent back.
struct LIGHTPACKET {
  LIGHTPACKET() : slot(-1) {}

  int32_t slot;
  bool directional;
  float position[4];
  float ambient[4];
  float diffuse[4];
  float specular[4];
  float constantAttenuation;
  float linearAttenuation;
  float quadraticAttenuation;
  bool spot;
  float spotCutoff;
  float spotExponent;
  float direction[3];
};

// One texture's upload description, kept by the texture manager per texture and built by the
// floor and the views. The texture state reads it and writes back the texture name it generates.
//
// Pixel types: 1, 5, 11, 13 RGB bytes; 2, 6, 12, 14 RGBA bytes; 3 luminance bytes; 4 RGB floats;
// 7 BGRA bytes into four components; 8 BGRA 8-8-8-8 reversed into four; 9 BGRA bytes into three;
// 10 BGRA 8-8-8-8 reversed into three; 15 compressed RGB; 16 compressed RGBA; 17 to 20 the S3TC
// formats DXT1 RGB, DXT1 RGBA, DXT3, DXT5.
// Generation flags: 0x1 sphere map, 0x2 eye linear, 0x4 object linear, 0x8 eye planes, 0x10
// object planes, 0x20 reflection cube map, 0x100 generation off.
struct TEXTUREPACKET {
  uint32_t pixelType = 5;
  int32_t textureName = -1;
  // The image of a 1-D or 2-D texture in data[0]; a cube map's faces +X, +Y, +Z, -X, -Y, -Z.
  void* data[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t xOffset = 0;
  uint32_t yOffset = 0;
  uint32_t level = 0;
  float anisotropy = 0.0f;
  float environmentColor[4] = {0, 0, 0, 0};
  uint32_t generationFlags = 0;
  // The S, T, R and Q planes, four floats each.
  float planes[16] = {};
  uint8_t cubeMap = 0;
  uint8_t reserved = 0;
};

// The glyph bitmaps and metrics of one font, read from a font packet file by the framework. The
// font state copies its spacing and size; everything else belongs to the framework.
struct FONTPACKET {
  uint32_t count = 0;
  int* codes = nullptr;
  int* sizes = nullptr;    // width and height of each glyph
  int* offsets = nullptr;  // x and y offset of each glyph
  int* rowLengths = nullptr;
  float* advances = nullptr;
  unsigned char** bitmaps = nullptr;
  float space = 16.0f;
  float size = 16.0f;
};
