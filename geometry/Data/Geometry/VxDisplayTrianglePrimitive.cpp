/*
 * Extends the display primitive with indexed faces, texture coordinates, changed normals, a
 * coarser index set and a per-vertex light direction. swapArrays installs a complete set of arrays
 * and marks it built; after that, changes are recorded by the invalidating methods and carried out
 * by the replaceModified methods, which write the arrays or, when a current buffer exists, set a
 * flag per buffer kind for updateDataBuffer. Normals and inverse normals are patched from one
 * shared list, m_modifiedNormals, which must last until both are done. The element counts outlive
 * the arrays, so code that reads the indices checks how many are really held.
 */
#include "geometry/Data/Geometry/VxDisplayTrianglePrimitive.h"

#include "geometry/Data/Geometry/VxTSBCacheData.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads count elements of data into array, which the renderer may have released.
template <class T>
void fillFrom(QsArray<T>& array, int count, const void* data) {
  // A null pointer leaves the array as it is. Otherwise data must hold at least count elements.
  if (!data) return;
  array.resize(count);
  if (count > 0) std::memcpy(array.begin(), data, sizeof(T) * count);
}

template <class T>
void* bufferOf(QsArray<T>& array, int& byteSize) {
  byteSize = static_cast<int>(sizeof(T)) * array.size();
  return array.empty() ? nullptr : array.begin();
}

}  // namespace

void VxDisplayTrianglePrimitive::forceUVs(bool on) {
  if (on && m_hasUVs) return;
  // No coordinates are held to switch on, so clearing the primitive forces a rebuild that can
  // supply them. Switching off changes only the flag and keeps m_uvs.
  if (on && m_uvs.empty()) {
    clear();
    return;
  }
  if (!on && !m_hasUVs) return;
  m_hasUVs = on;
}

void VxDisplayTrianglePrimitive::invalidUVs() {
  if (!m_valid) return;
  m_uvsValid = false;
  m_displayListCache.invalidate();
}

void VxDisplayTrianglePrimitive::replaceModifiedUVs() {
  // A current buffer is patched later by updateDataBuffer. In the other case the empty list passed
  // below rewrites every coordinate from the source.
  if (!m_buffersStale && m_vbo[VBO_UVS] != -1) {
    m_uvsNeedUpdate = true;
  } else if (!m_uvs.empty() && m_sourceUVs) {
    replaceElements(QsArray<int>(), m_uvOffsetsPtr, m_uvListPtr, m_numSourceUVs, m_sourceUVs->begin(), m_numUVs,
                    m_uvs.begin());
  }
  m_uvsValid = true;
}

void VxDisplayTrianglePrimitive::invalidPoints(const QsArray<int>& points, const QsArray<int>* normals) {
  // Must be read before the base call, which clears m_pointsValid; read afterwards, it would make
  // mergeChanged treat the old normal list as still pending.
  const bool wereValid = m_pointsValid;
  VxDisplayPrimitive::invalidPoints(points);
  // Without a list of normals all of them count as changed, which the empty list expresses.
  if (!normals)
    m_modifiedNormals.clear();
  else
    mergeChanged(m_modifiedNormals, *normals, m_numSourceNormals, wereValid);
}

void VxDisplayTrianglePrimitive::replaceModifiedPoints() {
  VxDisplayPrimitive::replaceModifiedPoints();
  if (!m_sourceNormals) return;
  // The test is on the points buffer, so the normals follow the same path as the points that the
  // base call has just handled.
  if (m_buffersStale || m_vbo[VBO_POINTS] == -1) {
    // Arrays the renderer released are not written.
    if (m_normals.size() >= m_numNormals)
      replaceElements(m_modifiedNormals, m_normalOffsetsPtr, m_normalListPtr, m_numSourceNormals,
                      m_sourceNormals->begin(), m_numNormals, m_normals.begin());
    // The inverse array is refreshed only if it has been built; otherwise needInverseNormals
    // creates it from the current source when asked. Both arrays use the same list, which is why
    // it is cleared only after this step.
    if (m_inverseNormalsValid && m_inverseNormals.size() >= m_numNormals)
      replaceElements(m_modifiedNormals, m_normalOffsetsPtr, m_normalListPtr, m_numSourceNormals,
                      m_sourceNormals->begin(), m_numNormals, m_inverseNormals.begin(), -1.0f);
    m_modifiedNormals.clear();
  } else {
    m_normalsNeedUpdate = true;
    // Inverse normals that were never requested have nothing to patch, so they get no pending
    // flag.
    if (m_inverseNormalsValid) m_inverseNormalsNeedUpdate = true;
  }
}

void VxDisplayTrianglePrimitive::swapArrays(
    QsArray<int>& indices, QsArray<Vector3f>& vertices, int numSourcePoints, const QsArray<Vector3f>* sourcePoints,
    QsArray<Vector3f>& normals, int numSourceNormals, const QsArray<Vector3f>* sourceNormals, QsArray<Vector2f>& uvs,
    int numSourceUVs, const QsArray<Vector2f>* sourceUVs, QsArray<int>& pointOffsets, QsArray<int>& pointList,
    QsArray<int>* pointOffsetsPtr, QsArray<int>* pointListPtr, QsArray<int>& normalOffsets,
    QsArray<int>& normalList, QsArray<int>* normalOffsetsPtr, QsArray<int>* normalListPtr,
    QsArray<int>& uvOffsets, QsArray<int>& uvList, QsArray<int>* uvOffsetsPtr, QsArray<int>* uvListPtr) {
  m_indices.swap(indices);
  m_numIndices = m_indices.size();
  swapPointsAndNormals(vertices, numSourcePoints, sourcePoints, normals, numSourceNormals, sourceNormals,
                       pointOffsets, pointList, pointOffsetsPtr, pointListPtr, normalOffsets, normalList,
                       normalOffsetsPtr, normalListPtr);
  m_uvs.swap(uvs);
  m_hasUVs = !m_uvs.empty();
  m_numUVs = m_uvs.size();
  m_numSourceUVs = numSourceUVs;
  m_sourceUVs = sourceUVs;
  m_uvOffsets.swap(uvOffsets);
  m_uvList.swap(uvList);
  // Texture coordinates may share the mapping of the normals or the points. A pointer to one of
  // those caller arrays has to follow the contents to the member they were swapped into, or it
  // would designate the primitive's former mapping.
  m_uvOffsetsPtr = uvOffsetsPtr == &uvOffsets       ? &m_uvOffsets
                   : uvOffsetsPtr == &normalOffsets ? &m_normalOffsets
                   : uvOffsetsPtr == &pointOffsets  ? &m_pointOffsets
                                                    : uvOffsetsPtr;
  m_uvListPtr = uvListPtr == &uvList       ? &m_uvList
                : uvListPtr == &normalList ? &m_normalList
                : uvListPtr == &pointList  ? &m_pointList
                                           : uvListPtr;
  // Comes after the swaps because it declares the new contents current; it covers the base state,
  // and the lines below do the same for the coordinates and the normal list.
  setBuilt();
  m_uvsNeedUpdate = false;
  m_uvsValid = true;
  m_modifiedNormals.clear();
  m_modifiedUVs.clear();
}

// Derives a coarser index set by keeping one index out of every 4^gap, where gap is the difference
// of the two levels. The former result is dropped first, so a gap that is not usable leaves both
// tables empty.
void VxDisplayTrianglePrimitive::buildLowResIndices(int level, int lowLevel) {
  const int gap = level - lowLevel;
  m_lowResIndices.clear();
  m_lowResBlockOffsets.clear();
  m_numLowResIndices = 0;
  // 4^16 does not fit an index count: such a gap leaves no low-resolution index.
  if (gap <= 0 || gap > 15) return;
  // Each level is a factor of 4, hence two bits: gap 2 gives 16. The largest gap let through, 15,
  // gives 2^30, which still fits an int.
  const int step = 1 << (2 * gap);
  // After clearDataBuffer the index array is empty while m_numIndices keeps its value; taking the
  // smaller avoids reading released indices and yields no coarse ones.
  const int held = std::min(m_numIndices, m_indices.size());
  m_numLowResIndices = held / step;
  m_lowResIndices.resize(m_numLowResIndices);
  // Takes the first of the last four indices in each run of step. With 64 indices and step 16 the
  // positions read are 12, 28, 44 and 60; with step 4 they are 0, 4, 8 and so on. Since step is at
  // least 4, the position cannot be negative.
  for (int i = 0; i < m_numLowResIndices; ++i) m_lowResIndices[i] = m_indices[(i + 1) * step - 4];
  m_lowResBlockOffsets.resize(m_blockOffsets.size());
  // Block limits shrink by the same factor, so with step 16 a block starting at index 32 starts at
  // 2.
  for (int b = 0; b < m_blockOffsets.size(); ++b) m_lowResBlockOffsets[b] = m_blockOffsets[b] / step;
}

void VxDisplayTrianglePrimitive::convertSubdivBlocsToIndexBlocs(int& first, int& last) const {
  // Quads need no table, as each block is four indices: blocks 3 to 5 become 12 to 20.
  if (m_quads) {
    first *= 4;
    last *= 4;
  } else {
    // With offsets {0, 12, 36}, blocks 1 to 2 become 12 to 36. Blocks 1 to 3 become 12 and 0,
    // because 3 is outside the table, and the check below turns that into the empty range 0 to 0.
    first = first >= 0 && first < m_blockOffsets.size() ? m_blockOffsets[first] : 0;
    last = last >= 0 && last < m_blockOffsets.size() ? m_blockOffsets[last] : 0;
  }
  if (last < first) first = last = 0;
}

// Collects the indices of the given faces in the order listed; a face listed twice is appended
// twice. As out is cleared first, it must not be the same array as faces.
void VxDisplayTrianglePrimitive::buildIndicesFromFaces(const QsArray<int>& faces, QsArray<int>& out) const {
  out.clear();
  const int held = std::min(m_numIndices, m_indices.size());
  for (int f : faces) {
    // Each face owns a begin and end pair, the end being exclusive: with ranges {0, 6, 6, 18},
    // face 1 contributes indices 6 to 17. Faces without a complete pair are skipped.
    if (f < 0 || 2 * f + 1 >= m_faceIndexRanges.size()) continue;
    const int begin = std::max(m_faceIndexRanges[2 * f], 0);
    // Limiting the end to what is held makes a released index array contribute nothing.
    const int end = std::min(m_faceIndexRanges[2 * f + 1], held);
    for (int i = begin; i < end; ++i) out.push_back(m_indices[i]);
  }
}

// The cached directions are reused while the light stays equal to the stored one and the size
// still matches the vertex count. The returned reference is to the member that the next build
// overwrites.
const QsArray<Vector3f>& VxDisplayTrianglePrimitive::getTangentSpaceLight(const Vector3f& light) {
  if (m_tangentSpaceLight.size() != m_numPoints || !light.equals(m_lightPosition)) buildTangentSpaceLight(light);
  return m_tangentSpaceLight;
}

void VxDisplayTrianglePrimitive::buildTangentSpaceLight(const Vector3f& light) {
  if (!m_tsbCache) return;
  // The cache is refreshed before its validity is tested and its arrays are read. If it is still
  // unusable, the emptied result no longer matches a nonzero vertex count, so the next request
  // tries again.
  m_tsbCache->updateCache();
  if (!m_tsbCache->isValid() || !m_tsbCache->getFaceSetDataPtr()) {
    m_tangentSpaceLight.clear();
    return;
  }
  m_lightPosition = light;
  m_tangentSpaceLight.assign(m_numPoints, Vector3f());
  if (!m_sourcePoints) return;
  const QsArray<Vector3f>& tangents = m_tsbCache->getS();
  const QsArray<Vector3f>& binormals = m_tsbCache->getT();
  const QsArray<Vector3f>& normals = m_tsbCache->getB();
  const QsArray<Vector3f>& points = *m_sourcePoints;
  // The frames and points are indexed alike by source point, so only indices present in all four
  // arrays can be used.
  const int numFrames = std::min({tangents.size(), binormals.size(), normals.size(), points.size()});
  forEachMapped(m_pointOffsetsPtr, m_pointListPtr, m_numSourcePoints, [&](int k, int a) {
    // Vertices without a usable frame keep the default value assigned above.
    if (a < 0 || a >= numFrames || k < 0 || k >= m_numPoints) return;
    const Vector3f d = light - points[a];
    // Each component is the product of one frame vector with the direction from the point to the
    // light, which expresses that direction in the point's own frame. It is not normalized here.
    Vector3f v(tangents[a] * d, binormals[a] * d, normals[a] * d);
    // A light behind the surface is mirrored through the point so that z is not negative: (1, 2,
    // -3) becomes (-1, -2, 3).
    if (v.z() < 0.0f) v = -v;
    m_tangentSpaceLight[k] = v;
  });
}

bool VxDisplayTrianglePrimitive::needUpdateDataBuffer(VxDisplayPrimitiveVBO kind) {
  switch (kind) {
    case VBO_NORMALS: return m_normalsNeedUpdate;
    case VBO_INVERSE_NORMALS: return m_inverseNormalsNeedUpdate;
    case VBO_UVS: return m_uvsNeedUpdate;
    default: return VxDisplayPrimitive::needUpdateDataBuffer(kind);
  }
}

void VxDisplayTrianglePrimitive::updateDataBuffer(VxDisplayPrimitiveVBO kind, int target,
                                                  VxDisplayUploadFunction upload) {
  switch (kind) {
    case VBO_NORMALS:
      if (!m_normalsNeedUpdate || !m_sourceNormals || !upload) return;
      replaceElements(m_modifiedNormals, m_normalOffsetsPtr, m_normalListPtr, m_numSourceNormals, m_numNormals,
                      m_sourceNormals->begin(), target, upload);
      m_normalsNeedUpdate = false;
      // The inverse normals may still need the list. Clearing it too early would make their patch
      // cover all normals, so whichever of the two runs last clears it.
      if (!m_inverseNormalsNeedUpdate) m_modifiedNormals.clear();
      return;
    case VBO_INVERSE_NORMALS:
      if (!m_inverseNormalsNeedUpdate || !m_sourceNormals || !upload) return;
      replaceElements(m_modifiedNormals, m_normalOffsetsPtr, m_normalListPtr, m_numSourceNormals, m_numNormals,
                      m_sourceNormals->begin(), target, upload, -1.0f);
      m_inverseNormalsNeedUpdate = false;
      if (!m_normalsNeedUpdate) m_modifiedNormals.clear();
      return;
    case VBO_UVS:
      if (!m_uvsNeedUpdate || !m_sourceUVs || !upload) return;
      replaceElements(m_modifiedUVs, m_uvOffsetsPtr, m_uvListPtr, m_numSourceUVs, m_numUVs, m_sourceUVs->begin(),
                      target, upload);
      m_uvsNeedUpdate = false;
      m_modifiedUVs.clear();
      return;
    default: VxDisplayPrimitive::updateDataBuffer(kind, target, upload);
  }
}

// Follows the same rules as the upload form, but writes straight into mapped memory, which must
// begin at display element 0 of the buffer and have room for the whole kind.
void VxDisplayTrianglePrimitive::updateDataBuffer(VxDisplayPrimitiveVBO kind, void* mapped) {
  switch (kind) {
    case VBO_NORMALS:
      if (!m_normalsNeedUpdate || !m_sourceNormals || !mapped) return;
      replaceElements(m_modifiedNormals, m_normalOffsetsPtr, m_normalListPtr, m_numSourceNormals,
                      m_sourceNormals->begin(), m_numNormals, static_cast<Vector3f*>(mapped));
      m_normalsNeedUpdate = false;
      if (!m_inverseNormalsNeedUpdate) m_modifiedNormals.clear();
      return;
    case VBO_INVERSE_NORMALS:
      if (!m_inverseNormalsNeedUpdate || !m_sourceNormals || !mapped) return;
      replaceElements(m_modifiedNormals, m_normalOffsetsPtr, m_normalListPtr, m_numSourceNormals,
                      m_sourceNormals->begin(), m_numNormals, static_cast<Vector3f*>(mapped), -1.0f);
      m_inverseNormalsNeedUpdate = false;
      if (!m_normalsNeedUpdate) m_modifiedNormals.clear();
      return;
    case VBO_UVS:
      if (!m_uvsNeedUpdate || !m_sourceUVs || !mapped) return;
      replaceElements(m_modifiedUVs, m_uvOffsetsPtr, m_uvListPtr, m_numSourceUVs, m_sourceUVs->begin(), m_numUVs,
                      static_cast<Vector2f*>(mapped));
      m_uvsNeedUpdate = false;
      m_modifiedUVs.clear();
      return;
    default: VxDisplayPrimitive::updateDataBuffer(kind, mapped);
  }
}

// Restores an array from a buffer using the counts recorded when the arrays were installed or
// derived, as the array itself may be empty by then.
void VxDisplayTrianglePrimitive::fillDataBuffer(VxDisplayPrimitiveVBO kind, void* data) {
  switch (kind) {
    case VBO_UVS: fillFrom(m_uvs, m_numUVs, data); return;
    case VBO_INDICES: fillFrom(m_indices, m_numIndices, data); return;
    case VBO_LOWRES_INDICES: fillFrom(m_lowResIndices, m_numLowResIndices, data); return;
    default: VxDisplayPrimitive::fillDataBuffer(kind, data);
  }
}

void* VxDisplayTrianglePrimitive::getDataBuffer(VxDisplayPrimitiveVBO kind, int& byteSize) {
  switch (kind) {
    case VBO_UVS: return bufferOf(m_uvs, byteSize);
    case VBO_INDICES: return bufferOf(m_indices, byteSize);
    case VBO_LOWRES_INDICES: return bufferOf(m_lowResIndices, byteSize);
    default: return VxDisplayPrimitive::getDataBuffer(kind, byteSize);
  }
}

// The counts are left in place for fillDataBuffer. Once the indices are released,
// buildLowResIndices and buildIndicesFromFaces find none to work on.
void VxDisplayTrianglePrimitive::clearDataBuffer(VxDisplayPrimitiveVBO kind) {
  switch (kind) {
    case VBO_UVS: m_uvs.destroy(); return;
    case VBO_INDICES: m_indices.destroy(); return;
    case VBO_LOWRES_INDICES: m_lowResIndices.destroy(); return;
    default: VxDisplayPrimitive::clearDataBuffer(kind);
  }
}

// The base call returns early for a primitive that is not built, but the lines after it run
// regardless. The mapping pointers are nulled together with the arrays because they may point into
// them.
void VxDisplayTrianglePrimitive::clear() {
  VxDisplayPrimitive::clear();
  m_sourceNormals = nullptr;
  m_sourceUVs = nullptr;
  m_normalsNeedUpdate = false;
  m_inverseNormalsNeedUpdate = false;
  m_uvsNeedUpdate = false;
  m_normalOffsetsPtr = nullptr;
  m_normalListPtr = nullptr;
  m_uvOffsetsPtr = nullptr;
  m_uvListPtr = nullptr;
  m_normalOffsets.clear();
  m_normalList.clear();
  m_uvOffsets.clear();
  m_uvList.clear();
}

void VxDisplayTrianglePrimitive::deleteArrays() {
  VxDisplayPrimitive::deleteArrays();
  m_indices.clear();
  m_blockOffsets.clear();
  m_faceIndexRanges.clear();
  m_lowResIndices.clear();
  m_lowResBlockOffsets.clear();
  m_uvs.clear();
  m_hasUVs = false;
  // Without this cache buildTangentSpaceLight returns at once, leaving m_tangentSpaceLight as it
  // was.
  m_tsbCache = nullptr;
}
