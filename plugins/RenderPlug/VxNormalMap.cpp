/*
 * Turns the height pixels of an image into surface normals, one four-byte texel per pixel. Both
 * builders open a HeightField on the image's own bytes, which must stay in place meanwhile, and
 * hand the caller a new buffer to delete. Interior pixels get their normal from four neighbours;
 * the image's outer rows and columns lack some of these and are copied afterwards, so the interior
 * has to be written first.
 */
#include "plugins/RenderPlug/VxNormalMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "applayer/plugrite/VxImage.h"

VxPixelBuffer::VxPixelBuffer(int r, int c, int ch) : rows(r), columns(c), channels(ch) {
  const long long bytes = (long long)r * c * ch;
  if (r > 0 && c > 0 && ch > 0 && bytes >= 1) data = new uint8_t[size_t(bytes)]();
}

void VxPixelBuffer::attach(uint8_t* bytes, int r, int c, int ch) {
  if (!borrowed) delete[] data;
  data = bytes;
  rows = r;
  columns = c;
  channels = ch;
  borrowed = true;
}

void VxPixelBuffer::clear() {
  rows = columns = channels = 0;
  if (!borrowed) delete[] data;
  data = nullptr;
}

float grayLevel(float a, float b, float c) { return float(0.59 * a + 0.3 * b + 0.11 * c); }

namespace {

// Reads the heights of a borrowed image and writes normals.
class HeightField {
public:
  // False for a missing bitmap, an unknown packing or pixels too small for it.
  bool open(const VxImage* image) {
    if (!image) return false;
    VxSdkImage::ImagePacking packing;
    const uint8_t* bits = image->getBitmap(m_width, m_height, packing);
    if (!bits || m_width <= 0 || m_height <= 0) return false;
    // The depth serves as bytes per pixel, the step from one pixel to the next; it may exceed what
    // the packing reads.
    const int depth = image->getDepth();
    int needed = 0;
    switch (packing) {
      case VxSdkImage::RGBA:
      case VxSdkImage::RGB: needed = 3; break;
      case VxSdkImage::HEIGHT32: needed = 4; break;
      case VxSdkImage::HEIGHT16: needed = 2; break;
      default: return false;
    }
    if (depth < needed) return false;
    m_packing = packing;
    // Read in place, never copied nor written.
    m_source.attach(const_cast<uint8_t*>(bits), m_height, m_width, depth);
    // The slope along the longer side is scaled up: 512 x 256 gives 2 for x and 1 for y, 256 x 512
    // gives 1 and 2.
    const float ratio = float(m_width) / float(m_height);
    m_scaleX = ratio >= 1.0f ? ratio : 1.0f;
    m_scaleY = ratio >= 1.0f ? 1.0f : 1.0f / ratio;
    return true;
  }

  int width() const { return m_width; }
  int height() const { return m_height; }
  // Whether a pixel has all four neighbours.
  bool hasInterior() const { return m_width >= 3 && m_height >= 3; }

  // The normal bytes of interior pixel (x, y) into texel.
  void normalAt(int x, int y, uint8_t* texel) {
    const float dx = difference(x + 1, y, x - 1, y);
    const float dy = difference(x, y + 1, x, y - 1);
    // The cross product of the steps (2, 0, dx) and (0, 2, dy), each spanning two pixels, is
    // (-2dx, -2dy, 4). With z at 4 the length is never zero.
    float nx = -2.0f * dx * m_scaleX;
    float ny = -2.0f * dy * m_scaleY;
    float nz = 4.0f;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= length;
    ny /= length;
    nz /= length;
    // The casts drop the fraction. In a square image dx = 2, dy = 0 gives (-4, 0, 4), normalised
    // (-0.707, 0, 0.707), and so the bytes 37, 127 and 216. Alpha is left to the caller.
    texel[0] = uint8_t(int((nx + 1.0f) * 127.0f));
    texel[1] = uint8_t(int((ny + 1.0f) * 127.0f));
    texel[2] = uint8_t(int((nz + 1.0f) * 127.0f));
  }

private:
  float difference(int xa, int ya, int xb, int yb) {
    const uint8_t* a = m_source.pixel(xa, ya);
    const uint8_t* b = m_source.pixel(xb, yb);
    switch (m_packing) {
      case VxSdkImage::HEIGHT32: {
        uint32_t ha, hb;
        std::memcpy(&ha, a, 4);
        std::memcpy(&hb, b, 4);
        // Converted before subtracting, since an unsigned difference would wrap when hb is larger.
        return float(ha) - float(hb);
      }
      case VxSdkImage::HEIGHT16: {
        uint16_t ha, hb;
        std::memcpy(&ha, a, 2);
        std::memcpy(&hb, b, 2);
        return (float(ha) - float(hb)) * 0.00390625f;
      }
      default:
        return grayLevel(a[0], a[1], a[2]) - grayLevel(b[0], b[1], b[2]);
    }
  }

  VxPixelBuffer m_source{0, 0, 0};
  int m_width = 0;
  int m_height = 0;
  int32_t m_packing = 0;
  float m_scaleX = 1.0f;
  float m_scaleY = 1.0f;
};

void copyTexel(uint8_t* to, const uint8_t* from, int bytes) { std::memmove(to, from, size_t(bytes)); }

// Every texel (127, 127, 254, alpha): the map of an image without interior pixels.
void fillFlat(VxPixelBuffer& map, uint8_t alpha) {
  for (int y = 0; y < map.rows; ++y)
    for (int x = 0; x < map.columns; ++x) {
      uint8_t* t = map.pixel(x, y);
      t[0] = 127;
      t[1] = 127;
      t[2] = 254;
      t[3] = alpha;
    }
}

}  // namespace

VxPixelBuffer* buildNormalMap(const VxImage* image) {
  HeightField field;
  if (!field.open(image)) return nullptr;
  const int width = field.width();
  const int height = field.height();
  auto* map = new VxPixelBuffer(height, width, 4);
  if (!field.hasInterior()) {
    fillFlat(*map, 0);
    return map;
  }
  for (int y = 1; y < height - 1; ++y)
    for (int x = 1; x < width - 1; ++x) field.normalAt(x, y, map->pixel(x, y));
  // Rows first, then columns: a corner takes its diagonal neighbour's value.
  for (int y = 0; y < height; ++y) {
    // Three bytes only: alpha keeps the zero from the constructor.
    copyTexel(map->pixel(0, y), map->pixel(1, y), 3);
    copyTexel(map->pixel(width - 1, y), map->pixel(width - 2, y), 3);
  }
  for (int x = 0; x < width; ++x) {
    copyTexel(map->pixel(x, 0), map->pixel(x, 1), 3);
    copyTexel(map->pixel(x, height - 1), map->pixel(x, height - 2), 3);
  }
  return map;
}

VxPixelBuffer* buildNormalMapRegion(const VxImage* image, int x0, int x1, int y0, int y1) {
  HeightField field;
  if (!field.open(image)) return nullptr;
  const int width = field.width();
  const int height = field.height();
  // The limit itself is allowed because x1 and y1 are exclusive ends.
  const auto inside = [](int v, int limit) { return v >= 0 && v <= limit; };
  if (!inside(x0, width) || !inside(x1, width) || !inside(y0, height) || !inside(y1, height) ||
      x1 < x0 || y1 < y0)
    return nullptr;
  auto* map = new VxPixelBuffer(y1 - y0, x1 - x0, 4);
  // An empty region, such as x0 == x1, passes the bounds test and gives a map without bytes, not
  // null.
  if (!map->data) return map;
  if (!field.hasInterior()) {
    fillFlat(*map, 255);
    return map;
  }
  // The interior pixels of the region: each has its four neighbours in the image.
  const auto clampInterior = [](int v, int limit) { return std::min(std::max(v, 1), limit - 1); };
  // For width 10 the range 0 to 10 becomes 1 to 9, so x runs from 1 to 8.
  const int cx0 = clampInterior(x0, width), cx1 = clampInterior(x1, width);
  const int cy0 = clampInterior(y0, height), cy1 = clampInterior(y1, height);
  for (int y = cy0; y < cy1; ++y)
    for (int x = cx0; x < cx1; ++x) {
      uint8_t* texel = map->pixel(x - x0, y - y0);
      field.normalAt(x, y, texel);
      texel[3] = 255;
    }
  const int columns = x1 - x0;
  const int rows = y1 - y0;
  // An edge is copied only where the region touches the image's border; elsewhere its texels were
  // computed from pixels outside the region. All four bytes go, since alpha 255 was set on
  // interior texels only.
  if (columns >= 2) {
    if (x0 == 0)
      for (int r = 0; r < rows; ++r) copyTexel(map->pixel(0, r), map->pixel(1, r), 4);
    if (x1 == width)
      for (int r = 0; r < rows; ++r)
        copyTexel(map->pixel(columns - 1, r), map->pixel(columns - 2, r), 4);
  }
  if (rows >= 2) {
    if (y0 == 0)
      for (int c = 0; c < columns; ++c) copyTexel(map->pixel(c, 0), map->pixel(c, 1), 4);
    if (y1 == height)
      for (int c = 0; c < columns; ++c)
        copyTexel(map->pixel(c, rows - 1), map->pixel(c, rows - 2), 4);
  }
  return map;
}
