#pragma once

#include "geometry/Data/Geometry/VxDataType.h"

#include <utility>

class VxGeometryData;

// The run-time type of a geometry class: a VxDataType that also clears, copies and swaps a
// record's whole geometry, only its points, or only its topology (everything but the points).
// Code holding two records of one type through typed pointers can so exchange their points or
// their topology without knowing the class. Every function defaults to doing nothing.
class VxGeomDataType : public VxDataType {
public:
  using ClearFunction = void (*)(VxGeometryData*);
  using CopyFunction = void (*)(VxGeometryData* dst, const VxGeometryData* src);
  using SwapFunction = void (*)(VxGeometryData* a, VxGeometryData* b);

  VxGeomDataType(VxDataType* parent, const char* name);

  void clearGeomData(VxGeometryData* data) const { m_clearGeomData(data); }
  void clearPoints(VxGeometryData* data) const { m_clearPoints(data); }
  void clearTopology(VxGeometryData* data) const { m_clearTopology(data); }
  void copyGeomData(VxGeometryData* dst, const VxGeometryData* src) const { m_copyGeomData(dst, src); }
  void copyPoints(VxGeometryData* dst, const VxGeometryData* src) const { m_copyPoints(dst, src); }
  void copyTopology(VxGeometryData* dst, const VxGeometryData* src) const { m_copyTopology(dst, src); }
  void swapGeomData(VxGeometryData* a, VxGeometryData* b) const { m_swapGeomData(a, b); }
  void swapPoints(VxGeometryData* a, VxGeometryData* b) const { m_swapPoints(a, b); }
  void swapTopology(VxGeometryData* a, VxGeometryData* b) const { m_swapTopology(a, b); }

  // A null function installs the do-nothing default.
  void setClearGeomDataFunction(ClearFunction f);
  void setClearPointsFunction(ClearFunction f);
  void setClearTopologyFunction(ClearFunction f);
  void setCopyGeomDataFunction(CopyFunction f);
  void setCopyPointsFunction(CopyFunction f);
  void setCopyTopologyFunction(CopyFunction f);
  void setSwapGeomDataFunction(SwapFunction f);
  void setSwapPointsFunction(SwapFunction f);
  void setSwapTopologyFunction(SwapFunction f);

private:
  ClearFunction m_clearGeomData;
  ClearFunction m_clearPoints;
  ClearFunction m_clearTopology;
  CopyFunction m_copyGeomData;
  CopyFunction m_copyPoints;
  CopyFunction m_copyTopology;
  SwapFunction m_swapGeomData;
  SwapFunction m_swapPoints;
  SwapFunction m_swapTopology;
};

// The nine geometry functions of a point-set class X, which has the point array m_points and
// clearData(), copyData(const X&) and swapData(X&). Clearing, copying or swapping the topology
// works on the whole record with the points set aside, so that everything but the points is
// affected, whatever the class holds.
template <class X>
struct VxPointSetGeomFunctions {
  static X& as(VxGeometryData* data) { return *static_cast<X*>(data); }
  static const X& as(const VxGeometryData* data) { return *static_cast<const X*>(data); }

  static void clearGeomData(VxGeometryData* data) { as(data).clearData(); }
  static void clearPoints(VxGeometryData* data) { as(data).m_points.clear(); }
  static void clearTopology(VxGeometryData* data) {
    X& x = as(data);
    auto points = std::move(x.m_points);
    x.clearData();
    x.m_points = std::move(points);
  }
  static void copyGeomData(VxGeometryData* dst, const VxGeometryData* src) { as(dst).copyData(as(src)); }
  static void copyPoints(VxGeometryData* dst, const VxGeometryData* src) { as(dst).m_points = as(src).m_points; }
  static void copyTopology(VxGeometryData* dst, const VxGeometryData* src) {
    X& x = as(dst);
    auto points = std::move(x.m_points);
    x.copyData(as(src));
    x.m_points = std::move(points);
  }
  static void swapGeomData(VxGeometryData* a, VxGeometryData* b) { as(a).swapData(as(b)); }
  static void swapPoints(VxGeometryData* a, VxGeometryData* b) { as(a).m_points.swap(as(b).m_points); }
  static void swapTopology(VxGeometryData* a, VxGeometryData* b) {
    as(a).swapData(as(b));
    as(a).m_points.swap(as(b).m_points);
  }

  static void install(VxGeomDataType* type) {
    type->setClearGeomDataFunction(clearGeomData);
    type->setClearPointsFunction(clearPoints);
    type->setClearTopologyFunction(clearTopology);
    type->setCopyGeomDataFunction(copyGeomData);
    type->setCopyPointsFunction(copyPoints);
    type->setCopyTopologyFunction(copyTopology);
    type->setSwapGeomDataFunction(swapGeomData);
    type->setSwapPointsFunction(swapPoints);
    type->setSwapTopologyFunction(swapTopology);
  }
};

// Registration of a point-set class X with parent class P (see VX_DATA_TYPE_DEFINITIONS_WITH):
// its type is a VxGeomDataType with the point-set geometry functions above.
#define VX_GEOM_DATA_TYPE_DEFINITIONS(X, P, NAME) \
  VX_DATA_TYPE_DEFINITIONS_WITH(X, P, NAME, VxGeomDataType, VxPointSetGeomFunctions<X>::install(type))
