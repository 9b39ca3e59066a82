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
