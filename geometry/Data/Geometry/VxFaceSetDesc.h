#pragma once

#include "geometry/Data/Geometry/VxData.h"

// A borrowed view of the arrays of a face set, handed to algorithms and cache builders.
class VxFaceSetDesc : public VxData {
  VX_DATA_TYPE_DECLARATIONS
};
