#pragma once

#include "geometry/Data/Geometry/VxData.h"

// The empty base of every cache: data derived from a record on demand and kept beside it for
// reuse. A cache reads its source's arrays, never changes them, and never notices when the
// source changes: its owner clears it after an edit.
class VxCacheData : public VxData {
  VX_DATA_TYPE_DECLARATIONS
};
