#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"

// A face set with an explicit edge list kept beside the mesh. Its type's geometry functions are
// those of the face set: they clear, copy and swap the mesh and leave the edge list alone.
class VxFaceSetWithEdgesData : public VxFaceSetData {
  VX_DATA_TYPE_DECLARATIONS

  VxFaceSetWithEdgesData() = default;
  VxFaceSetWithEdgesData(const VxFaceSetWithEdgesData& other) = default;
  ~VxFaceSetWithEdgesData() = default;

  QsArray<VxEdgeData> m_edges;
};
