/*
 * Adds an index array with polygon starts and counts to the base primitive. Buffer requests for
 * indices are handled here and other kinds go to the base class. The index count is stored apart
 * from the array, so it outlives the array's release.
 */
#include "geometry/Data/Geometry/VxDisplayPolygonPrimitive.h"

#include <cstring>

void VxDisplayPolygonPrimitive::swapArrays(
    QsArray<int>& indices, QsArray<int>& starts, QsArray<int>& counts, QsArray<Vector3f>& vertices,
    int numSourcePoints, const QsArray<Vector3f>* sourcePoints, QsArray<Vector3f>& normals,
    int numSourceNormals, const QsArray<Vector3f>* sourceNormals, QsArray<int>& pointOffsets,
    QsArray<int>& pointList, QsArray<int>* pointOffsetsPtr, QsArray<int>* pointListPtr,
    QsArray<int>& normalOffsets, QsArray<int>& normalList, QsArray<int>* normalOffsetsPtr,
    QsArray<int>* normalListPtr) {
  m_indices.swap(indices);
  m_polygonStarts.swap(starts);
  m_polygonCounts.swap(counts);
  // Taken after the swap, so it counts the new indices; fillDataBuffer later relies on it.
  m_numIndices = m_indices.size();

  swapPointsAndNormals(vertices, numSourcePoints, sourcePoints, normals, numSourceNormals, sourceNormals,
                       pointOffsets, pointList, pointOffsetsPtr, pointListPtr, normalOffsets, normalList,
                       normalOffsetsPtr, normalListPtr);
  setBuilt();
}

void VxDisplayPolygonPrimitive::convertSubdivBlocsToIndexBlocs(int& first, int& last) const {
  // Block numbers outside the table become 0, and a reversed range collapses to 0, 0. With blocks
  // 0, 6, 18, the pair (1, 2) gives (6, 18) and (1, 3) gives (0, 0).
  first = first >= 0 && first < m_blocks.size() ? m_blocks[first] : 0;
  last = last >= 0 && last < m_blocks.size() ? m_blocks[last] : 0;
  if (last < first) first = last = 0;
}

void VxDisplayPolygonPrimitive::fillDataBuffer(VxDisplayPrimitiveVBO kind, void* data) {
  if (kind != VBO_INDICES) {
    VxDisplayPrimitive::fillDataBuffer(kind, data);
    return;
  }
  if (!data) return;
  // The indices may have been released by clearDataBuffer when the buffer object took them.
  m_indices.resize(m_numIndices);
  // The copy runs from data into the primitive, so data must hold m_numIndices ints.
  if (m_numIndices > 0) std::memcpy(m_indices.begin(), data, sizeof(int) * m_numIndices);
}

void* VxDisplayPolygonPrimitive::getDataBuffer(VxDisplayPrimitiveVBO kind, int& byteSize) {
  if (kind != VBO_INDICES) return VxDisplayPrimitive::getDataBuffer(kind, byteSize);
  byteSize = 4 * m_indices.size();
  return m_indices.begin();
}

void VxDisplayPolygonPrimitive::clearDataBuffer(VxDisplayPrimitiveVBO kind) {
  if (kind != VBO_INDICES) {
    VxDisplayPrimitive::clearDataBuffer(kind);
    return;
  }
  // m_numIndices stays as it is, which lets fillDataBuffer restore the array at its former size.
  m_indices.destroy();
}

void VxDisplayPolygonPrimitive::deleteArrays() {
  VxDisplayPrimitive::deleteArrays();
  m_indices.clear();
}
