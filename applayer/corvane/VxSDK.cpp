/*
 * Answers questions about the selection and about the shape at the end of a path, and can bake a
 * link's transform into that shape's points. Path queries go through getNode, then a cast to a
 * shape, then a cast of its geometry to the kind wanted; a failure at one step becomes null or
 * false in the next. Selection queries share one filter that drops items whose path is no longer
 * valid. Pointers handed out are borrowed from the scene or the selection.
 */
#include "applayer/corvane/VxSDK.h"

#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "kernel/DirIndex.h"
#include "applayer/corvane/VxBrepShape.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxNurbsCurveShape.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxPolylineSetGeom.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxSelectionServer.h"
#include "applayer/corvane/VxShape.h"

int VxSDK::getSelectedObjects(QsArray<VxNodePath*>& list, int mode) {
  return getSelectedObjects(VxGlobals::getCurrentSelection(), list, mode);
}

int VxSDK::getSelectedObjects(const VxSelection* sel, QsArray<VxNodePath*>& list, int mode) {
  // Cleared before the null check, so a caller reusing its list never sees old entries.
  list.clear();
  if (!sel) return 0;
  for (int i = 0; i < sel->getNumItems(); ++i) {
    VxNodePath* object = sel->getSelectionItem(i)->getObject();
    if (!object->isValid()) continue;
    if (mode != kAllObjects && !object->getGeom()) continue;
    list.push_back(object);
  }
  return list.size();
}

int VxSDK::getNumSelectedObjects() {
  QsArray<VxNodePath*> list;
  return getSelectedObjects(list, kAllObjects);
}

VxNodePath* VxSDK::getFirstSelectedObject() {
  QsArray<VxNodePath*> list;
  // The local list holds just pointers, so the object returned outlives it and belongs to the
  // selection.
  return getSelectedObjects(list, kAllObjects) ? list[0] : nullptr;
}

bool VxSDK::selectAllObjects() { return VxSelectionServer::selectAll(); }

// The validity test here is what lets the other path queries accept an invalid path.
VxNode* VxSDK::getNode(const VxPath& path) { return path.isValid() ? path.getTailNode() : nullptr; }

VxShape* VxSDK::getTail(const VxPath& path) { return VxShape::cast(getNode(path)); }

bool VxSDK::transformQMGeomToFSGeom(VxNode* node) {
  VxShape* shape = VxShape::cast(node);
  return shape && VxFaceSetGeom::cast(shape->getGeometry());
}

bool VxSDK::getTailAsFaces(const VxPath& path, VxShape*& shape, VxFaceSetGeom*& geom, MatAff4f& matrix) {
  VxShape* tail = getTail(path);
  VxFaceSetGeom* faces = tail ? VxFaceSetGeom::cast(tail->getGeometry()) : nullptr;
  // The outputs are assigned after this test, so on false the caller's variables are unchanged.
  if (!faces) return false;
  shape = tail;
  geom = faces;
  path.getTransform(matrix);
  return true;
}

bool VxSDK::getTailAsPL(const VxPath& path, VxShape** shape, VxPolylineSetGeom** geom, MatAff4f& matrix) {
  VxShape* tail = getTail(path);
  VxPolylineSetGeom* curves = tail ? VxPolylineSetGeom::cast(tail->getGeometry()) : nullptr;
  if (!curves) return false;
  // Either output pointer may be null when the caller has no use for it, as isClosed does for the
  // shape.
  if (shape) *shape = tail;
  if (geom) *geom = curves;
  path.getTransform(matrix);
  return true;
}

VxFaceSetGeom* VxSDK::getFaceSetGeom(const VxPath& path) {
  VxShape* tail = getTail(path);
  return tail ? VxFaceSetGeom::cast(tail->getGeometry()) : nullptr;
}

const VxFaceSetData* VxSDK::getFaceSetData(const VxPath& path) {
  VxFaceSetGeom* geom = getFaceSetGeom(path);
  return geom ? &geom->getFaceSetData() : nullptr;
}

const Vector3f* VxSDK::getPoints(const VxPath& path, int& count) {
  VxShape* tail = getTail(path);
  auto* geom = tail ? VxGeomWithPoints::cast(tail->getGeometry()) : nullptr;
  // count is left untouched when null is returned, so callers must test the pointer first.
  if (!geom) return nullptr;
  count = geom->getNumPoints();
  return geom->getPointsPtr();
}

const QsArray<VxEdgeData>* VxSDK::getEdges(const VxPath& path) {
  VxFaceSetGeom* geom = getFaceSetGeom(path);
  return geom ? &geom->getEdges() : nullptr;
}

bool VxSDK::getEdge2Faces(const VxPath& path, int edge, QsArray<int>& faces) {
  faces.clear();
  VxFaceSetGeom* geom = getFaceSetGeom(path);
  if (!geom) return false;
  const VxEdge2FacesCacheData& table = geom->getEdge2Faces();
  if (edge < 0 || edge >= table.getNumEdges()) return false;
  const DirIndex* entries = nullptr;
  int count = 0;
  table.getFaces(entries, count, edge);
  // The raw value keeps the direction along with the face: face 3 running the edge reversed is
  // stored as 7, so callers must decode it before using it as a face index.
  for (int i = 0; i < count; ++i) faces.push_back(entries[i].getRaw());
  return true;
}

bool VxSDK::isUnderGroup(const VxNodePath* object, bool) {
  return object && object->isValid() && object->getPath().getLength() > 1;
}

bool VxSDK::isCurve(const VxPath& path) {
  VxShape* tail = getTail(path);
  return tail && VxPolylineSetGeom::cast(tail->getGeometry()) != nullptr;
}

bool VxSDK::isClosed(const VxPath& path) {
  VxShape** none = nullptr;
  VxPolylineSetGeom* geom = nullptr;
  MatAff4f matrix;
  if (!getTailAsPL(path, none, &geom, matrix)) return false;
  const VxPolylineSetData& set = geom->getPolylineSetData();
  // Without this test an empty set would pass the loop below and count as closed.
  if (set.getNumPolylines() == 0) return false;
  for (int i = 0; i < set.getNumPolylines(); ++i)
    if (!set.getClosure(i)) return false;
  return true;
}

bool VxSDK::isNurbs(const VxPath& path) { return isNurbsCurve(path); }

// Tests the type of the shape, not of its geometry, so a NURBS curve can also answer true to
// isCurve.
bool VxSDK::isNurbsCurve(const VxPath& path) { return VxNurbsCurveShape::cast(getNode(path)) != nullptr; }

// Moves the points by the link's matrix and then clears that matrix, so the shape stays where it
// was: with a shift of 5 along x, a point at 1 moves to 6 and the link no longer adds anything.
bool VxSDK::transfoPoints(const VxPath& path, bool, bool) {
  VxShape* tail = getTail(path);
  VxGeom* geom = tail ? tail->getGeometry() : nullptr;
  if (!geom || !VxGeomWithPoints::cast(geom)) return false;
  VxNodeLink* link = path.getTailLink();
  // Held by value because the link's transform is cleared at the end.
  const MatAff4f m = link->getTransform();
  // The NURBS test must precede the polyline one: such a curve also shows sampled polylines, and
  // moving those alone would leave the curve itself behind.
  if (auto* curve = VxNurbsCurveShape::cast(tail)) {
    VxNurbsCurveData moved(curve->getNurbsCurve());
    moved.transform(m);
    curve->swapNurbsCurve(moved);
  } else if (auto* brep = VxBrepShape::cast(tail)) {
    // The b-rep moves and is shown again; a transform the kit refuses leaves both as they were.
    VxIwBrepData moved(brep->getBrepData());
    if (moved.transform(m) != 1000) return false;
    brep->swapBrep(moved);
  } else if (auto* faces = VxFaceSetGeom::cast(geom)) {
    // The data is changed between prepareForModif and validateModif, here and in the polyline
    // branch; keep both calls around an edit of the points.
    faces->prepareForModif(1);
    faces->getFaceSetDataForModif().transformData(m);
    faces->validateModif();
  } else if (auto* curves = VxPolylineSetGeom::cast(geom)) {
    curves->prepareForModif(1);
    VxPolylineSetData& data = curves->getPolylineSetDataForModif();
    data.transformPoints(m, data.getNumPoints());
    curves->validateModif();
  } else {
    return false;
  }
  // Reached only once the points have moved; clearing the link after a failed branch would make
  // the shape jump.
  link->clearTransform();
  return true;
}
