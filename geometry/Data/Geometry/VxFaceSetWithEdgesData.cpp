#include "geometry/Data/Geometry/VxFaceSetWithEdgesData.h"

#include "geometry/Data/Geometry/VxGeomDataType.h"

// The face-set geometry functions: the extra arrays of this class are left alone.
VX_DATA_TYPE_DEFINITIONS_WITH(VxFaceSetWithEdgesData, VxFaceSetData, "FaceSetWithEdgesData", VxGeomDataType,
                              VxPointSetGeomFunctions<VxFaceSetData>::install(type))
