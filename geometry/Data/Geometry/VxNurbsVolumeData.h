#pragma once

#include "geometry/Data/Geometry/VxNurbsData.h"

// A NURBS volume over a lattice of control points.
class VxNurbsVolumeData : public VxNurbsData {
  VX_DATA_TYPE_DECLARATIONS
};
