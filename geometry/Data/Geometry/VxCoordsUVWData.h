#pragma once

#include "geometry/Data/Geometry/VxData.h"

// Texture coordinates of a mesh: 2-D entries, an optional third coordinate, and the
// entry used by each vertex slot of the owning mesh.
class VxCoordsUVWData : public VxData {
  VX_DATA_TYPE_DECLARATIONS
};
