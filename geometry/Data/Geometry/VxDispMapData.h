#pragma once

#include <cstdint>

#include "core/QsArray.h"
#include "core/Vector3f.h"

class Vector2s;

// A displacement map: width x height displacement vectors in rows (column x of row y at
// y * width + x), from which rectangular windows can be cut out. A plain value record.
class VxDispMapData {
public:
  VxDispMapData() = default;
  VxDispMapData(const VxDispMapData& other) = default;
  VxDispMapData& operator=(const VxDispMapData& other) = default;
  ~VxDispMapData() = default;

  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  // Null when the bitmap is empty.
  Vector3f* getBitmap() { return m_bitmap.empty() ? nullptr : m_bitmap.begin(); }
  const Vector3f* getBitmap() const { return m_bitmap.empty() ? nullptr : m_bitmap.begin(); }
  Vector3f* getBitmap(int& width, int& height);
  const Vector3f* getBitmap(int& width, int& height) const;
  // width x height zero vectors (nothing for a negative size).
  void createBitmap(int width, int height);
  // dst becomes the window of size vectors at origin: its width and height are set, and unless
  // the window is empty its bitmap receives the window's rows. A window reaching outside this
  // map (or of negative size) changes nothing.
  void getSubDispMap(VxDispMapData& dst, const Vector2s& origin, const Vector2s& size) const;
  void clearData();
  void copyData(const VxDispMapData& other);
  void swapData(VxDispMapData& other);

  QsArray<Vector3f> m_bitmap;
  int32_t m_width = 0;
  int32_t m_height = 0;
};
