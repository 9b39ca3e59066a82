// The tool SDK's queries of VxSDK.
#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxSelection.h"

bool VxSDK::getFaceNormals(const VxPath& path, QsArray<Vector3f>& normals) {
  // Cleared before any check, so a failed query hands back an empty array and not the caller's old
  // normals.
  normals.clear();
  VxFaceSetGeom* geom = getFaceSetGeom(path);
  if (!geom) return false;
  const VxFaceNormalsCacheData& cache = geom->getFaceNormals();
  if (!cache.isValid()) return false;
  normals = cache.m_normals;
  return true;
}

bool VxSDK::selectionHasSelectedFaces() {
  VxSelection* sel = VxGlobals::getCurrentSelection();
  // Without a current selection the answer is false, the same as for a selection without faces.
  return sel && sel->hasSelectedFaces();
}
