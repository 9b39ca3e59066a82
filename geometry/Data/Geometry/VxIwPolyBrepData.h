#pragma once

#include "geometry/Data/Geometry/VxData.h"

// A polygonal b-rep of the solid-modelling kit.
class VxIwPolyBrepData : public VxData {
  VX_DATA_TYPE_DECLARATIONS
};
