/*
 * Defines the run-time type of the face-offset cache under VxCacheData.
 */
#include "geometry/Data/Geometry/VxFacesCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxFacesCacheData, VxCacheData, "FacesCacheData")
