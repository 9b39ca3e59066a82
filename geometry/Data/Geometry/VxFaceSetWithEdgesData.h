#pragma once

#include "geometry/Data/Geometry/VxFaceSetData.h"

// A face set with an explicit edge list.
class VxFaceSetWithEdgesData : public VxFaceSetData {
  VX_DATA_TYPE_DECLARATIONS
};
