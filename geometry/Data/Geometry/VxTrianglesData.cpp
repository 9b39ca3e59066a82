/*
 * Copies and empties the per-face triangle record; the leading offset 0 is restored so that a
 * cleared record still has valid offsets.
 */
#include "geometry/Data/Geometry/VxTrianglesData.h"

VX_DATA_TYPE_DEFINITIONS(VxTrianglesData, VxData, "TrianglesData")

VxTrianglesData& VxTrianglesData::operator=(const VxTrianglesData& other) {
  if (&other == this) return *this;
  m_triangles = other.m_triangles;
  m_faceOffsets = other.m_faceOffsets;
  return *this;
}

void VxTrianglesData::clear() {
  m_triangles.clear();
  m_faceOffsets.assign(1, 0);
}
