#pragma once

#include "geometry/Data/Geometry/VxDisplayPrimitive.h"

// Outlined polygons given by index runs into the display vertices: polygon k is drawn through
// m_indices[m_polygonStarts[k]] onwards, m_polygonCounts[k] of them. The block table converts
// a range of blocks (polygons produced together, such as the faces of one subdivided face)
// to a range of index positions.
class VxDisplayPolygonPrimitive : public VxDisplayPrimitive {
public:
  VxDisplayPolygonPrimitive() = default;
  ~VxDisplayPolygonPrimitive() override = default;

  VxDisplayPrimitiveType getType() const override { return POLYGON_PRIMITIVE; }
  static VxDisplayPrimitiveType getClassType() { return POLYGON_PRIMITIVE; }

  // Exchanges every array with the caller's (who receives the old contents) and takes the
  // mapping pointers; a pointer designating one of the caller's mapping arrays is redirected to
  // the primitive's own array that now holds its contents (normals may share the point mapping).
  void swapArrays(QsArray<int>& indices, QsArray<int>& starts, QsArray<int>& counts,
                  QsArray<Vector3f>& vertices, int numSourcePoints,
                  const QsArray<Vector3f>* sourcePoints, QsArray<Vector3f>& normals,
                  int numSourceNormals, const QsArray<Vector3f>* sourceNormals,
                  QsArray<int>& pointOffsets, QsArray<int>& pointList, QsArray<int>* pointOffsetsPtr,
                  QsArray<int>* pointListPtr, QsArray<int>& normalOffsets, QsArray<int>& normalList,
                  QsArray<int>* normalOffsetsPtr, QsArray<int>* normalListPtr);
  // Replaces first and last by the block table's entries at those positions (0 outside the
  // table); both become 0 when the converted last is below the converted first.
  void convertSubdivBlocsToIndexBlocs(int& first, int& last) const;

  void fillDataBuffer(VxDisplayPrimitiveVBO kind, void* data) override;
  void* getDataBuffer(VxDisplayPrimitiveVBO kind, int& byteSize) override;
  void clearDataBuffer(VxDisplayPrimitiveVBO kind) override;
  void deleteArrays() override;

  const QsArray<int>& getIndices() const { return m_indices; }
  const QsArray<int>& getPolygonStarts() const { return m_polygonStarts; }
  const QsArray<int>& getPolygonCounts() const { return m_polygonCounts; }
  QsArray<int>& getBlocks() { return m_blocks; }
  const QsArray<int>* getPointOffsets() const { return m_pointOffsetsPtr; }
  const QsArray<int>* getPointList() const { return m_pointListPtr; }
  const QsArray<int>* getNormalOffsets() const { return m_normalOffsetsPtr; }
  const QsArray<int>* getNormalList() const { return m_normalListPtr; }

private:
  QsArray<int> m_indices;
  QsArray<int> m_polygonStarts;
  QsArray<int> m_polygonCounts;
  QsArray<int> m_blocks;
  int m_numIndices = 0;
};
