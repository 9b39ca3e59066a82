#pragma once

#include "geometry/Data/Geometry/VxPolyhedricData.h"

// Control record of a Chaikin subdivision.
class VxChaikinData : public VxPolyhedricData {
  VX_DATA_TYPE_DECLARATIONS
};
