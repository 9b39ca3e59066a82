/*
 * Pairs a record pointer with the type object of its class, so that code holding only a VxData
 * pointer can still tell the kind and delete it. The one-argument set() overloads choose the type
 * at compile time from the static class of the pointer, then go through the two-argument set(),
 * which stores both members together. No record is touched until deleteData() hands it to its
 * type.
 */
#include "geometry/Data/Geometry/VxTypedDataPtr.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxIwPolyBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsCurveSetData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"

VxTypedDataPtr::VxTypedDataPtr() : m_type(VxData::initDataType()) {}

// Both the conversion to VxData* and the static initDataType() call need the complete class, which
// the header only forward-declares.
void VxTypedDataPtr::set(VxPolylineData* ptr) { set(ptr, VxPolylineData::initDataType()); }
void VxTypedDataPtr::set(VxPolylineSetData* ptr) { set(ptr, VxPolylineSetData::initDataType()); }
void VxTypedDataPtr::set(VxQuadMeshData* ptr) { set(ptr, VxQuadMeshData::initDataType()); }
void VxTypedDataPtr::set(VxFaceSetData* ptr) { set(ptr, VxFaceSetData::initDataType()); }
void VxTypedDataPtr::set(VxNurbsCurveData* ptr) { set(ptr, VxNurbsCurveData::initDataType()); }
void VxTypedDataPtr::set(VxNurbsCurveSetData* ptr) { set(ptr, VxNurbsCurveSetData::initDataType()); }
void VxTypedDataPtr::set(VxNurbsSurfaceData* ptr) { set(ptr, VxNurbsSurfaceData::initDataType()); }
void VxTypedDataPtr::set(VxTrimmedSurfaceData* ptr) { set(ptr, VxNurbsSurfaceData::initDataType()); }
void VxTypedDataPtr::set(VxIwBrepData* ptr) { set(ptr, VxIwBrepData::initDataType()); }
void VxTypedDataPtr::set(VxIwPolyBrepData* ptr) { set(ptr, VxIwPolyBrepData::initDataType()); }
void VxTypedDataPtr::set(VxFaceSetDesc* ptr) { set(ptr, VxFaceSetDesc::initDataType()); }

bool VxTypedDataPtr::deleteData() {
  if (!m_type || !m_ptr) return false;
  // m_ptr still holds the old address afterwards, so clear() or a new set() has to come before
  // another deleteData().
  m_type->deleteData(m_ptr);
  return true;
}
