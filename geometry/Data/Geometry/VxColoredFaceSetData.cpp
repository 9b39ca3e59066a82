#include "geometry/Data/Geometry/VxColoredFaceSetData.h"

#include "geometry/Data/Geometry/VxGeomDataType.h"

// The face-set geometry functions: the extra arrays of this class are left alone.
VX_DATA_TYPE_DEFINITIONS_WITH(VxColoredFaceSetData, VxFaceSetData, "ColoredFaceSetData", VxGeomDataType,
                              VxPointSetGeomFunctions<VxFaceSetData>::install(type))
