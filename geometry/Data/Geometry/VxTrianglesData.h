#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxData.h"
#include "geometry/Data/Geometry/VxTriangleData.h"

// Triangles grouped by face: the triangles of face k are m_triangles[m_faceOffsets[k]] up to
// m_triangles[m_faceOffsets[k + 1]], exclusive. An empty record holds the single offset 0.
class VxTrianglesData : public VxData {
  VX_DATA_TYPE_DECLARATIONS

  VxTrianglesData() = default;
  VxTrianglesData(const VxTrianglesData& other) = default;
  VxTrianglesData& operator=(const VxTrianglesData& other);

  // No triangle, offsets {0}.
  void clear();

  QsArray<VxTriangleData> m_triangles;
  QsArray<int> m_faceOffsets{0};
};
