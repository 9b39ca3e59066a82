#pragma once

#include "geometry/Data/Geometry/VxMultiCacheData.h"

// Multi-part topology cache of a face set: edges, face-as-edges, point-to-faces,
// point-to-edges and edge-to-faces, each built on request.
class VxFaceSetTopologyCacheData : public VxMultiCacheData {
  VX_DATA_TYPE_DECLARATIONS
};
