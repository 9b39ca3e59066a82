/*
 * Turns geometry data into shape nodes that nobody holds yet. Face sets and polylines share one
 * template, which exchanges the data into a new geometry and gives that to a new shape; the
 * copying variants pass it a local duplicate so the caller's data survives. B-reps take their own
 * route, because only tessellating them shows whether there is a node to return. The cone and
 * cylinder makers fill plain data first, then join these same routes.
 */
#include "applayer/corvane/VxNodeBuilder.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "applayer/corvane/VxBrepShape.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNurbsCurveShape.h"
#include "applayer/corvane/VxNurbsExt.h"
#include "applayer/corvane/VxPolylineSetGeom.h"

namespace {

// The builders' records enter without undo: a new node has no history yet.
template <class Geom, class Data>
VxShape* makeShape(Data& data) {
  // The geometry is filled before it reaches the shape, so setGeometry and initShape already see
  // the final data.
  auto* geom = new Geom;
  geom->restoreData(data);
  auto* shape = new VxShape;
  shape->setGeometry(geom);
  shape->initShape();
  return shape;
}

}  // namespace

VxShape* VxNodeBuilder::createFaceSet(VxFaceSetData& data, bool copy) {
  if (!copy) return makeShape<VxFaceSetGeom>(data);
  VxFaceSetData own(data);
  return makeShape<VxFaceSetGeom>(own);
}

VxShape* VxNodeBuilder::createEmptyFaceSet() {
  VxFaceSetData empty;
  return makeShape<VxFaceSetGeom>(empty);
}

VxShape* VxNodeBuilder::createPolyline(const VxPolylineData& polyline) {
  VxPolylineSetData set;
  set.addPolyline(polyline);
  return makeShape<VxPolylineSetGeom>(set);
}

VxShape* VxNodeBuilder::createPolylineSet(VxPolylineSetData& set, bool copy) {
  if (!copy) return makeShape<VxPolylineSetGeom>(set);
  VxPolylineSetData own(set);
  return makeShape<VxPolylineSetGeom>(own);
}

VxNurbsCurveShape* VxNodeBuilder::createNurbsCurve(const VxNurbsCurveData& curve, int, bool) {
  auto* shape = new VxNurbsCurveShape;
  // restoreNurbsCurve exchanges its argument, so the const curve needs a duplicate to give away.
  VxNurbsCurveData own(curve);
  shape->restoreNurbsCurve(own);
  return shape;
}

VxShape* VxNodeBuilder::createConeCylinder(const Vector3f& axisPoint, float bottomRadius, float topRadius,
                                           float height, int columns, int rows) {
  VxQuadMeshData grid;
  if (!VxPrimitiveBuilder::makeConeCylinder(grid, bottomRadius, topRadius, height, columns, rows, axisPoint))
    return nullptr;
  VxFaceSetData data;
  // No node exists yet at either refusal, so returning null leaves nothing to release.
  if (!data.replaceData(grid, false)) return nullptr;
  return createFaceSet(data, false);
}

VxBrepShape* VxNodeBuilder::createBrepShape(VxIwBrepData& brep, bool copy) {
  auto* shape = new VxBrepShape;
  // This temporary reference lets the failure branch delete the node through unref; on success
  // unrefNoDelete takes it back, so the caller receives count 0.
  shape->ref();
  if (copy) {
    VxIwBrepData own(brep);
    shape->getBrepData().swapData(own);
  } else {
    shape->getBrepData().swapData(brep);
  }
  shape->getNurbsExt()->setTessDriver(VxTessDriverMgr::getPrimitiveCreationDriver());
  const bool shown = shape->updateGeometry();
  if (!shown) {
    shape->unref();
    return nullptr;
  }
  shape->unrefNoDelete();
  return shape;
}

VxBrepShape* VxNodeBuilder::createNurbsConeCylinder(float bottomRadius, float topRadius, float height, int columns,
                                                    int rows, bool, bool) {
  VxNurbsSurfaceData surface;
  if (!VxPrimitiveBuilder::makeNurbsConeCylinder(surface, bottomRadius, topRadius, height, false, false))
    return nullptr;
  VxIwBrepData brep(VxNurbsExt::precomputeTolFromCreationMode(surface));
  if (brep.fillWithOneNURBS(surface, false, false, nullptr) != 1000) return nullptr;
  VxTessDriver driver = VxTessDriverMgr::getPrimitiveCreationDriver();
  driver.m_useCountLaws = 0;
  driver.m_fixedCountU = columns;
  driver.m_fixedCountV = rows;
  VxBrepShape* shape = createBrepShape(brep, false);
  // createBrepShape installs the creation driver itself, so the fixed counts must come after it:
  // columns 24 and rows 2 give 24 steps in U and 2 in V.
  if (shape) shape->setTessDriver(driver);
  return shape;
}
