#pragma once

#include "geometry/Data/Geometry/VxDisplayPrimitive.h"

class VxTSBCacheData;

// Shaded meshes: display vertices with normals and texture coordinates, an index array drawn as
// triangles (three indices each) or as quads (four each, m_quads), a coarser index array for
// reduced redraws, a block table cutting the indices into runs that can be redrawn alone, the
// index runs of the source faces, and per-vertex light vectors in tangent space for bump
// mapping. Texture coordinates have their own source array and element mapping (the forms of
// the base's point mapping), so changed coordinates rewrite only their own display elements.
class VxDisplayTrianglePrimitive : public VxDisplayPrimitive {
public:
  VxDisplayTrianglePrimitive() = default;
  ~VxDisplayTrianglePrimitive() override = default;

  VxDisplayPrimitiveType getType() const override { return TRIANGLE_PRIMITIVE; }
  static VxDisplayPrimitiveType getClassType() { return TRIANGLE_PRIMITIVE; }

  bool hasUVs() const { return m_hasUVs; }
  // Turning on without texture coordinates clears the primitive, to be built again.
  void forceUVs(bool on);
  void invalidUVs();
  void replaceModifiedUVs();
  // The listed points changed, and the listed normals (null: all of them).
  void invalidPoints(const QsArray<int>& points, const QsArray<int>* normals);
  using VxDisplayPrimitive::invalidPoints;
  void replaceModifiedPoints() override;

  // Installs prepared arrays: the caller receives the primitive's former ones. A mapping pointer
  // designating one of the caller's mapping arrays is redirected to the primitive's own array of
  // that mapping and role, texture-coordinate mapping first, then normal, then point mapping.
  void swapArrays(QsArray<int>& indices, QsArray<Vector3f>& vertices, int numSourcePoints,
                  const QsArray<Vector3f>* sourcePoints, QsArray<Vector3f>& normals, int numSourceNormals,
                  const QsArray<Vector3f>* sourceNormals, QsArray<Vector2f>& uvs, int numSourceUVs,
                  const QsArray<Vector2f>* sourceUVs, QsArray<int>& pointOffsets, QsArray<int>& pointList,
                  QsArray<int>* pointOffsetsPtr, QsArray<int>* pointListPtr, QsArray<int>& normalOffsets,
                  QsArray<int>& normalList, QsArray<int>* normalOffsetsPtr, QsArray<int>* normalListPtr,
                  QsArray<int>& uvOffsets, QsArray<int>& uvList, QsArray<int>* uvOffsetsPtr,
                  QsArray<int>* uvListPtr);

  // The indices of a subdivision of depth level reduced to depth lowLevel: every 4^(level -
  // lowLevel)-th index, taken from the indices held (none once released to a buffer object).
  // Empty when lowLevel >= level or the gap is beyond what an index count can hold (16 levels).
  void buildLowResIndices(int level, int lowLevel);
  // A range of blocks [first, last) to a range of index positions.
  void convertSubdivBlocsToIndexBlocs(int& first, int& last) const;
  // The index runs of the listed faces, in their order, from the indices held; a face without a
  // run, or outside the table, adds nothing.
  void buildIndicesFromFaces(const QsArray<int>& faces, QsArray<int>& out) const;
  // One light vector per display vertex for the light position in the mesh's coordinates,
  // rebuilt when the position or the vertex count changed.
  const QsArray<Vector3f>& getTangentSpaceLight(const Vector3f& light);
  void buildTangentSpaceLight(const Vector3f& light);

  bool needUpdateDataBuffer(VxDisplayPrimitiveVBO kind) override;
  void updateDataBuffer(VxDisplayPrimitiveVBO kind, int target, VxDisplayUploadFunction upload) override;
  void updateDataBuffer(VxDisplayPrimitiveVBO kind, void* mapped) override;
  void fillDataBuffer(VxDisplayPrimitiveVBO kind, void* data) override;
  void* getDataBuffer(VxDisplayPrimitiveVBO kind, int& byteSize) override;
  void clearDataBuffer(VxDisplayPrimitiveVBO kind) override;
  void clear() override;
  void deleteArrays() override;

  void setTSBCache(VxTSBCacheData* cache) { m_tsbCache = cache; }
  VxTSBCacheData* getTSBCache() const { return m_tsbCache; }
  bool uvsAreValid() const { return m_uvsValid; }
  bool uvsNeedUpdate() const { return m_uvsNeedUpdate; }
  const QsArray<Vector2f>& getUVs() const { return m_uvs; }
  const QsArray<int>& getModifiedNormals() const { return m_modifiedNormals; }
  const QsArray<int>* getNormalOffsets() const { return m_normalOffsetsPtr; }
  const QsArray<int>* getNormalList() const { return m_normalListPtr; }
  const QsArray<int>* getUVOffsets() const { return m_uvOffsetsPtr; }
  const QsArray<int>* getUVList() const { return m_uvListPtr; }
  bool normalsNeedUpdate() const { return m_normalsNeedUpdate; }

  QsArray<int> m_indices;
  QsArray<int> m_blockOffsets;
  QsArray<int> m_faceIndexRanges;
  int m_numIndices = 0;
  QsArray<int> m_lowResIndices;
  QsArray<int> m_lowResBlockOffsets;
  int m_numLowResIndices = 0;
  bool m_quads = false;
  // The object displayed, for the renderer's side only.
  void* m_shape = nullptr;

private:
  QsArray<Vector2f> m_uvs;
  int m_numUVs = 0;
  int m_numSourceUVs = 0;
  bool m_hasUVs = false;
  bool m_uvsValid = false;
  QsArray<int> m_modifiedUVs;
  bool m_uvsNeedUpdate = false;
  const QsArray<Vector2f>* m_sourceUVs = nullptr;
  QsArray<int> m_modifiedNormals;
  QsArray<int> m_uvOffsets;
  QsArray<int> m_uvList;
  const QsArray<int>* m_uvOffsetsPtr = nullptr;
  const QsArray<int>* m_uvListPtr = nullptr;
  VxTSBCacheData* m_tsbCache = nullptr;
  QsArray<Vector3f> m_tangentSpaceLight;
  Vector3f m_lightPosition;
};
