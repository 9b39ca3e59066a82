#pragma once

#include <cstddef>
#include <cstdint>

class VxImage;

// A small owned (or borrowed) block of pixels: rows x columns pixels of channels bytes, row after
// row; pixel (x, y) starts at byte (y * columns + x) * channels.
struct VxPixelBuffer {
  int rows = 0;
  int columns = 0;
  int channels = 0;
  uint8_t* data = nullptr;
  // The bytes belong to someone else: never freed here.
  bool borrowed = false;

  // rows x columns x channels zero bytes (no bytes when that is below 1).
  VxPixelBuffer(int rows, int columns, int channels);
  ~VxPixelBuffer() { clear(); }
  VxPixelBuffer(const VxPixelBuffer&) = delete;
  VxPixelBuffer& operator=(const VxPixelBuffer&) = delete;

  // Refers to bytes of someone else, after releasing its own.
  void attach(uint8_t* bytes, int rows, int columns, int channels);
  void clear();
  uint8_t* pixel(int x, int y) {
    return data + (size_t(y) * size_t(columns) + size_t(x)) * size_t(channels);
  }
};

// Tangent-space normal maps of height images, for bump mapping: one RGBA texel per pixel, the
// normal n as bytes (n + 1) * 127 (a flat area is (127, 127, 254)). Heights: the grey level of
// 8-bit colour pixels (packings 0 and 1), unsigned 32-bit values (3) or unsigned 16-bit values
// whose differences count 1/256 (4). Central differences; the normal is corrected for a
// non-square image and the outer rows and columns repeat their neighbours. An image without
// interior pixels (below 3 x 3) gives a flat map.

// The map of the whole image, alpha 0; null without bitmap or for another packing. The caller
// deletes it.
VxPixelBuffer* buildNormalMap(const VxImage* image);
// The map of columns x0 ... x1 - 1 and rows y0 ... y1 - 1, alpha 255; null as above or when a
// bound is outside the image or x1 < x0 or y1 < y0.
VxPixelBuffer* buildNormalMapRegion(const VxImage* image, int x0, int x1, int y0, int y1);
// 0.59 a + 0.3 b + 0.11 c.
float grayLevel(float a, float b, float c);
