// The tool SDK's queries of VxSDK.
#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"
#include "platform/corvane/VxFaceSetGeom.h"
#include "platform/corvane/VxGlobals.h"
#include "platform/corvane/VxSDK.h"
#include "platform/corvane/VxSelection.h"

bool VxSDK::getFaceNormals(const VxPath& path, QsArray<Vector3f>& normals) {
  // Cleared first, so a false return leaves an empty array and not an earlier face set's normals.
  normals.clear();
  VxFaceSetGeom* geom = getFaceSetGeom(path);
  if (!geom) return false;
  const VxFaceNormalsCacheData& cache = geom->getFaceNormals();
  if (!cache.isValid()) return false;
  // Reached only with a valid cache.
  normals = cache.m_normals;
  return true;
}

bool VxSDK::selectionHasSelectedFaces() {
  VxSelection* sel = VxGlobals::getCurrentSelection();
  // No current selection counts as no selected faces.
  return sel && sel->hasSelectedFaces();
}
