/*
 * Supplies the face index list's type definitions; its operations are inline.
 */
#include "geometry/Data/Geometry/VxFaceIndicesData.h"

VX_DATA_TYPE_DEFINITIONS(VxFaceIndicesData, VxData, "FaceIndicesData")
