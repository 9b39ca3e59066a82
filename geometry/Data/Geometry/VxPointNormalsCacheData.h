#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxCacheData.h"
#include "geometry/Data/Geometry/VxNormalsData.h"

class VxPoint2FacesCacheData;

// One unit normal per point: the normalised sum of the normals of the faces using the point,
// each face counted once per point. A point whose sum is zero keeps a zero normal.
class VxPointNormalsCacheData : public VxCacheData, public VxNormalsData {
  VX_DATA_TYPE_DECLARATIONS

  VxPointNormalsCacheData() = default;
  VxPointNormalsCacheData(const VxPointNormalsCacheData& other)
      : VxCacheData(), VxNormalsData(other), m_valid(other.m_valid) {}
  VxPointNormalsCacheData& operator=(const VxPointNormalsCacheData& other) {
    VxNormalsData::operator=(other);
    m_valid = other.m_valid;
    return *this;
  }

  bool isValid() const { return m_valid; }
  // Nothing when valid; stays invalid when an argument is null. Serves both mesh layouts.
  void buildCache(const QsArray<Vector3f>* points, const QsArray<int>* faces, const QsArray<int>* loops,
                  const QsArray<int>* vertices, const QsArray<Vector3f>* faceNormals);
  // Recomputes the listed points of a valid cache from the point-to-faces cache (a face listed
  // twice counts twice); faces, loops and vertices are not read.
  void updateCache(const QsArray<int>& pointIndices, const QsArray<int>& faces, const QsArray<int>& loops,
                   const QsArray<int>& vertices, const VxPoint2FacesCacheData& point2Faces,
                   const QsArray<Vector3f>& faceNormals);
  void clear() {
    m_normals.clear();
    m_valid = false;
  }

  bool m_valid = false;
};
