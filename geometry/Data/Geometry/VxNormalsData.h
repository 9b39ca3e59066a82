#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxData.h"

// An array of normals, passed between algorithms and the renderer.
class VxNormalsData : public VxData {
  VX_DATA_TYPE_DECLARATIONS

  VxNormalsData() = default;
  VxNormalsData(const VxNormalsData& other) : VxData(), m_normals(other.m_normals) {}
  VxNormalsData& operator=(const VxNormalsData& other) {
    if (&other != this) m_normals = other.m_normals;
    return *this;
  }

  QsArray<Vector3f> m_normals;
};
