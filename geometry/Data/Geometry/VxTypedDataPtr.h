#pragma once

#include "geometry/Data/Geometry/VxData.h"

class VxPolylineData;
class VxPolylineSetData;
class VxQuadMeshData;
class VxFaceSetData;
class VxNurbsCurveData;
class VxNurbsCurveSetData;
class VxNurbsSurfaceData;
class VxTrimmedSurfaceData;
class VxIwBrepData;
class VxIwPolyBrepData;
class VxFaceSetDesc;

// A record of any kind paired with its type, passed by value; it owns nothing. Users compare
// getType() with a class's type and then cast getPtr() to that class. A trimmed surface travels
// with the type of VxNurbsSurfaceData.
class VxTypedDataPtr {
public:
  // Null record, root type.
  VxTypedDataPtr();
  VxTypedDataPtr(VxData* ptr, const VxDataType* type) : m_ptr(ptr), m_type(type) {}
  VxTypedDataPtr(VxPolylineData* ptr) { set(ptr); }
  VxTypedDataPtr(VxPolylineSetData* ptr) { set(ptr); }
  VxTypedDataPtr(VxQuadMeshData* ptr) { set(ptr); }
  VxTypedDataPtr(VxFaceSetData* ptr) { set(ptr); }
  VxTypedDataPtr(VxNurbsCurveData* ptr) { set(ptr); }
  VxTypedDataPtr(VxNurbsCurveSetData* ptr) { set(ptr); }
  VxTypedDataPtr(VxNurbsSurfaceData* ptr) { set(ptr); }
  VxTypedDataPtr(VxTrimmedSurfaceData* ptr) { set(ptr); }
  VxTypedDataPtr(VxIwBrepData* ptr) { set(ptr); }
  VxTypedDataPtr(VxIwPolyBrepData* ptr) { set(ptr); }
  VxTypedDataPtr(VxFaceSetDesc* ptr) { set(ptr); }

  void set(VxData* ptr, const VxDataType* type) {
    m_ptr = ptr;
    m_type = type;
  }
  void set(VxPolylineData* ptr);
  void set(VxPolylineSetData* ptr);
  void set(VxQuadMeshData* ptr);
  void set(VxFaceSetData* ptr);
  void set(VxNurbsCurveData* ptr);
  void set(VxNurbsCurveSetData* ptr);
  void set(VxNurbsSurfaceData* ptr);
  void set(VxTrimmedSurfaceData* ptr);
  void set(VxIwBrepData* ptr);
  void set(VxIwPolyBrepData* ptr);
  void set(VxFaceSetDesc* ptr);

  void setPtr(VxData* ptr) { m_ptr = ptr; }
  void setType(const VxDataType* type) { m_type = type; }
  VxData* getPtr() const { return m_ptr; }
  const VxDataType* getType() const { return m_type; }

  // Null record and null type (not the root type of the default constructor).
  void clear() {
    m_ptr = nullptr;
    m_type = nullptr;
  }
  // Deletes the record through its type when both are set; the pointer itself is left as it
  // was. False when either is null.
  bool deleteData();

private:
  VxData* m_ptr = nullptr;
  const VxDataType* m_type = nullptr;
};
