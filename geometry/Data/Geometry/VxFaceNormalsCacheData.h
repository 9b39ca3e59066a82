#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxCacheData.h"
#include "geometry/Data/Geometry/VxNormalsData.h"

// One unit normal per face of a mesh given as arrays (general layout, or the all-quad layout:
// fewer than two face offsets and a slot count that is a positive multiple of 4). Once built it
// stays valid until cleared; an owner that rebuilds resets m_valid first, or updates single
// faces after their points moved.
class VxFaceNormalsCacheData : public VxCacheData, public VxNormalsData {
  VX_DATA_TYPE_DECLARATIONS

  VxFaceNormalsCacheData() = default;
  VxFaceNormalsCacheData(const VxFaceNormalsCacheData& other)
      : VxCacheData(), VxNormalsData(other), m_valid(other.m_valid) {}
  VxFaceNormalsCacheData& operator=(const VxFaceNormalsCacheData& other) {
    VxNormalsData::operator=(other);
    m_valid = other.m_valid;
    return *this;
  }

  bool isValid() const { return m_valid; }
  // Nothing when valid; stays invalid without points or faces (or with a null argument).
  void buildCache(const QsArray<Vector3f>* points, const QsArray<int>* faces, const QsArray<int>* loops,
                  const QsArray<int>* vertices);
  // Recomputes the listed faces' normals of a valid cache.
  void updateCache(const QsArray<int>& faceIndices, const QsArray<Vector3f>& points, const QsArray<int>& faces,
                   const QsArray<int>& loops, const QsArray<int>& vertices);
  // Empties the normals; a cleared cache is not valid.
  void clear();

  bool m_valid = false;
};

// The type statics of the normal caches, which hold a VxData through both of their bases: the
// record's address as a VxData is that of its cache base, the first one (cast offset 0).
#define VX_NORMALS_CACHE_TYPE_DEFINITIONS(X, P, NAME)                                                   \
  VxDataType* X::m_dataType = nullptr;                                                                  \
  VxData* X::createData() { return static_cast<VxCacheData*>(new X); }                                  \
  void X::deleteData(VxData* data) { delete static_cast<X*>(static_cast<VxCacheData*>(data)); }         \
  VxDataType* X::initDataType() {                                                                       \
    if (m_dataType) return m_dataType;                                                                  \
    auto* type = new VxDataType(P::initDataType(), NAME);                                               \
    m_dataType = type;                                                                                  \
    type->setCastOffset(0);                                                                             \
    type->setCreateFunction(X::createData);                                                             \
    type->setDeleteFunction(X::deleteData);                                                             \
    return type;                                                                                        \
  }

// The all-quad layout test of the mesh caches.
inline bool isAllQuadLayout(const QsArray<int>& faces, const QsArray<int>& vertices) {
  return faces.size() < 2 && vertices.size() > 0 && vertices.size() % 4 == 0;
}
