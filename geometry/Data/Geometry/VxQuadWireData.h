#pragma once

#include "geometry/Data/Geometry/VxPolyhedricData.h"

// A three-dimensional lattice of points.
class VxQuadWireData : public VxPolyhedricData {
  VX_DATA_TYPE_DECLARATIONS
};
