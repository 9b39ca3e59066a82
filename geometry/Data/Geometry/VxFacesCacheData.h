#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxCacheData.h"

// Cache part: the faces of a record as offsets into its loops, filled by the owning cache.
class VxFacesCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxFacesCacheData() = default;
  VxFacesCacheData(const VxFacesCacheData& other) : VxCacheData(), m_faces(other.m_faces) {}
  VxFacesCacheData& operator=(const VxFacesCacheData& other) {
    m_faces = other.m_faces;
    return *this;
  }

  QsArray<int>* getFaces() { return &m_faces; }
  // Leaves the single offset 0.
  void clear() { m_faces.assign(1, 0); }

  QsArray<int> m_faces;
};
