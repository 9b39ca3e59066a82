#pragma once

#include "geometry/Data/Geometry/VxPolyhedricData.h"

// Polylines sharing one point array, each open or closed.
class VxPolylineSetData : public VxPolyhedricData {
  VX_DATA_TYPE_DECLARATIONS
};
