#pragma once

#include "geometry/Data/Geometry/VxData.h"

// A boundary representation held as a b-rep of the solid-modelling kit.
class VxIwBrepData : public VxData {
  VX_DATA_TYPE_DECLARATIONS
};
