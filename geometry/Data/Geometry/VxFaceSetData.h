#pragma once

#include "geometry/Data/Geometry/VxPolyhedricData.h"

// The polygon mesh: faces of loops of vertex slots over a point set.
class VxFaceSetData : public VxPolyhedricData {
  VX_DATA_TYPE_DECLARATIONS
};
