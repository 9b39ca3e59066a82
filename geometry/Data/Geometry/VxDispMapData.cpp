/*
 * Allocates, copies, swaps and crops a row-ordered grid of displacement vectors, keeping the width
 * and height in step with the array that the rows are addressed in.
 */
#include "geometry/Data/Geometry/VxDispMapData.h"

#include "core/Vector2s.h"

#include <algorithm>
#include <utility>

Vector3f* VxDispMapData::getBitmap(int& width, int& height) {
  width = m_width;
  height = m_height;
  return getBitmap();
}

const Vector3f* VxDispMapData::getBitmap(int& width, int& height) const {
  width = m_width;
  height = m_height;
  return getBitmap();
}

void VxDispMapData::createBitmap(int width, int height) {
  // A zero width or height is accepted and leaves an empty bitmap, for which getBitmap returns
  // null.
  if (width < 0 || height < 0) return;
  m_width = width;
  m_height = height;
  m_bitmap.clear();
  m_bitmap.assign(width * height, Vector3f(0, 0, 0));
}

void VxDispMapData::getSubDispMap(VxDispMapData& dst, const Vector2s& origin, const Vector2s& size) const {
  const int x0 = origin.x(), y0 = origin.y(), w = size.x(), h = size.y();
  if (w < 0 || h < 0) return;
  // An empty window skips the bounds test, so its origin may lie anywhere.
  const bool empty = w == 0 || h == 0;
  // The window must lie inside this map: copying rows from outside would read past the bitmap.
  if (!empty && (x0 < 0 || y0 < 0 || x0 + w > m_width || y0 + h > m_height ||
                 static_cast<long long>(m_bitmap.size()) < static_cast<long long>(m_width) * m_height))
    return;
  // dst must be a different map, because its width is overwritten before the rows are located with
  // m_width.
  dst.m_width = w;
  dst.m_height = h;
  if (empty) return;
  dst.m_bitmap.resize(w * h);
  for (int r = 0; r < h; ++r) {
    // In a map 8 wide, origin (2, 1) puts the first row at 1 * 8 + 2 = 10.
    const Vector3f* row = m_bitmap.begin() + (y0 + r) * m_width + x0;
    std::copy(row, row + w, dst.m_bitmap.begin() + r * w);
  }
}

void VxDispMapData::clearData() {
  m_width = 0;
  m_height = 0;
  m_bitmap.destroy();
}

void VxDispMapData::copyData(const VxDispMapData& other) {
  if (this == &other) return;
  m_width = other.m_width;
  m_height = other.m_height;
  m_bitmap = other.m_bitmap;
}

void VxDispMapData::swapData(VxDispMapData& other) {
  std::swap(m_width, other.m_width);
  std::swap(m_height, other.m_height);
  m_bitmap.swap(other.m_bitmap);
}
