#pragma once

#include "geometry/Data/Geometry/VxData.h"

// The empty base of every geometry record (point sets, meshes, polylines, NURBS records). Its
// type is a VxGeomDataType whose nine geometry functions do nothing.
class VxGeometryData : public VxData {
  VX_DATA_TYPE_DECLARATIONS

  void clearData() {}
  void copyData(const VxGeometryData&) {}
  void swapData(VxGeometryData&) {}
};
