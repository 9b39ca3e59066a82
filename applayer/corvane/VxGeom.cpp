/*
 * Gives geometries one path for a change: record for undo first, change the data, then drop the
 * caches and tell the shape.
 */
#include "applayer/corvane/VxGeom.h"

#include "core/BoundingBox.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxUndoManager.h"

K_DEFINE_CLASS(VxGeom, "VxGeom", VxBaseClass)
K_DEFINE_CLASS(VxGeomWithPoints, "VxGeomWithPoints", VxGeom)
K_DEFINE_CLASS(VxGeomWithFaces, "VxGeomWithFaces", VxGeomWithPoints)

void VxGeom::prepareForModif(int type) {
  m_modifType = type;
  recordForUndo();
}

void VxGeom::validateModif() {
  m_modifType = 0;
  dataChanged();
}

void VxGeom::recordForUndo() {
  // Asked first, so that no undo record is built when the step does not want one.
  if (!VxUndoManager::wantsRecord(this, VxUndoManager::e_geometry)) return;
  if (std::unique_ptr<VxUndoRecord> record = createUndoRecord())
    VxUndoManager::addRecord(std::move(record));
}

void VxGeom::dataChanged() {
  clearCaches();
  // Comes after the caches are dropped, so a shape that reads the geometry at once gets tables of
  // the new data.
  if (m_shape) m_shape->geometryChanged();
}

bool VxGeomWithPoints::getPoints(QsArray<Vector3f>& points, bool) const {
  const int n = getNumPoints();
  const Vector3f* source = getPointsPtr();
  points.clear();
  if (n <= 0 || !source) return false;
  for (int i = 0; i < n; ++i) points.push_back(source[i]);
  return true;
}

bool VxGeomWithPoints::getLocalBBox(BoundingBox& box) const {
  const int n = getNumPoints();
  const Vector3f* source = getPointsPtr();
  if (n <= 0 || !source) return false;
  // Extends the caller's box, which is not emptied here.
  for (int i = 0; i < n; ++i) box.add(source[i]);
  return true;
}
