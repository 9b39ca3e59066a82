/*
 * Defines the data type of the point-to-faces cache, whose storage lives in its base template.
 */
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxPoint2FacesCacheData, VxCacheData, "Point2FacesCacheData")
