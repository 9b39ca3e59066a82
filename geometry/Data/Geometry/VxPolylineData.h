#pragma once

#include "geometry/Data/Geometry/VxPolyhedricData.h"

// A polyline: points in order, open or closed.
class VxPolylineData : public VxPolyhedricData {
  VX_DATA_TYPE_DECLARATIONS
};
