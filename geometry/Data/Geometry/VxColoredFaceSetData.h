#pragma once

#include "geometry/Data/Geometry/VxFaceSetData.h"

// A face set with colours.
class VxColoredFaceSetData : public VxFaceSetData {
  VX_DATA_TYPE_DECLARATIONS
};
