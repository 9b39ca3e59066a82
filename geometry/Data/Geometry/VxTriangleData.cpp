/*
 * Orders triangles by their first differing index, by plain subtraction: (1, 2, 5) against (1, 4,
 * 0) gives -2.
 */
#include "geometry/Data/Geometry/VxTriangleData.h"

VX_DATA_TYPE_DEFINITIONS(VxTriangleData, VxData, "TriangleData")

int VxTriangleData::comp(const VxTriangleData& t1, const VxTriangleData& t2) {
  for (int i = 0; i < 3; ++i)
    if (t1.m_indices[i] != t2.m_indices[i]) return t1.m_indices[i] - t2.m_indices[i];
  return 0;
}
