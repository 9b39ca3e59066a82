// The tool SDK's part of the node builder.
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxSculptShape.h"
#include "applayer/corvane/VxUndoManager.h"
#include "applayer/plugrite/VxCatmullClarkShape.h"

VxShape* VxNodeBuilder::createEmptyPolylineSet() {
  VxPolylineSetData empty;
  return createPolylineSet(empty, false);
}

namespace {

// A pole sphere of rows × columns grid points, each pole merged into one point; false when the
// builder refuses the counts or the radius.
bool poleSphereFaces(VxFaceSetData& data, float radius, int rows, int columns) {
  if (rows < 2 || columns < 2) return false;
  VxQuadMeshData grid;
  if (!VxPrimitiveBuilder::makeSuperSphere(grid, radius, rows, columns, 1.0f, 1.0f)) return false;
  if (!data.replaceData(grid, false)) return false;
  data.cleanFaceSet(true, nullptr, nullptr);
  return true;
}

}  // namespace

VxShape* VxNodeBuilder::createSphere(float radius, int rows) {
  VxFaceSetData data;
  return poleSphereFaces(data, radius, rows, 2 * rows - 2) ? createFaceSet(data, false) : nullptr;
}

VxShape* VxNodeBuilder::createSculptSphere(float radius, int divisions) {
  VxFaceSetData data;
  if (!poleSphereFaces(data, radius, divisions, divisions)) return nullptr;
  // A new node has no history: the record enters without undo.
  auto* geom = new VxFaceSetGeom;
  geom->restoreData(data);
  auto* shape = new VxSculptShape;
  shape->setGeometry(geom);
  shape->initShape();
  return shape;
}

VxCatmullClarkShape* VxNodeBuilder::createCatmullClarkShape(VxNode* control, int range) {
  auto* shape = new VxCatmullClarkShape;
  shape->ref();
  // A new node's making is no step of the user's: its place in the scene is what undo takes back.
  VxUndoManager::suspendRecording();
  const bool made = shape->setRange(range) && shape->setControl(control);
  VxUndoManager::resumeRecording();
  if (!made) {
    shape->unref();
    return nullptr;
  }
  shape->unrefNoDelete();
  return shape;
}
