#pragma once

#include "geometry/Data/Geometry/VxData.h"

// A UV projector: generates texture coordinates by a sphere, cylinder, plane or cube
// projection.
class VxProjectorUVData : public VxData {
  VX_DATA_TYPE_DECLARATIONS
};
