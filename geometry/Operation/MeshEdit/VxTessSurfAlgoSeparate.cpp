// Separating a selected region of faces from the rest.
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgoDetail.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"

// Cuts a selected group of faces loose from the rest by duplicating the points along its border
// and making the selected faces use the duplicates. The first form derives the border edges from
// the selection and hands them to the second, which does the work. There the border points are
// copied and noted in the point map first, and then the vertex slots of the selected faces are
// rewritten through that map.
bool VxTessSurfAlgo::separateSelectedFaces(VxFaceSetData& faceSet, VxGeomModifData* record,
                                           const QsArray<VxEdgeData>* edges, const VxEdge2FacesCacheData* edgeToFaces,
                                           const QsBoolArray& selection, QsArray<int>* pointMap) {
  if (!edges || !edgeToFaces || selection.size() != faceSet.getNumFaces() ||
      !VxTessSurfDetail::edgeCachesFit(faceSet, *edges, *edgeToFaces))
    return false;
  QsBoolArray borderBits;
  if (!VxGroupConnectedAlgo::findBoundaryEdges(borderBits, selection, edges, edgeToFaces)) return false;
  QsArray<int> border;
  borderBits.getIndexesSet(border);
  return separateSelectedFaces(faceSet, record, edges, edgeToFaces, border, selection, pointMap);
}

bool VxTessSurfAlgo::separateSelectedFaces(VxFaceSetData& faceSet, VxGeomModifData* record,
                                           const QsArray<VxEdgeData>* edges, const VxEdge2FacesCacheData* edgeToFaces,
                                           const QsArray<int>& borderEdges, const QsBoolArray& selection,
                                           QsArray<int>* pointMap) {
  if (!edges || !edgeToFaces || selection.size() != faceSet.getNumFaces() ||
      !VxTessSurfDetail::faceSetSound(faceSet) || !VxTessSurfDetail::edgeCachesFit(faceSet, *edges, *edgeToFaces))
    return false;
  for (int e : borderEdges)
    if (e < 0 || e >= edges->size() || edgeToFaces->getNumFaces(e) == 0) return false;
  if (record) {
    record->clearModif();
    record->m_edgesModifType = record->m_indicesModifType = record->m_pointsModifType = e_topoModifUndefined;
  }
  // A map of the call's own when the caller keeps none: no state outlives the call.
  QsArray<int> ownMap;
  QsArray<int>& map = pointMap ? *pointMap : ownMap;
  map.assign(faceSet.m_points.size(), -1);
  for (int e : borderEdges) {
    const DirIndex first = edgeToFaces->getFacesIndexes(e)[0];
    const VxEdgeData& edge = (*edges)[e];
    const bool forward = first.getDir() == 0;
    // This decides just the order in which the two copies are appended. For edge (4, 7) whose
    // first face is selected with direction 0, the result is false, so with 10 points 7 is copied
    // to 10 and then 4 to 11.
    const bool inOrder = selection.get(first.getIndex()) != forward;
    for (int p : {inOrder ? edge.getFirst() : edge.getSecond(), inOrder ? edge.getSecond() : edge.getFirst()}) {
      if (map[p] != -1) continue;
      map[p] = faceSet.m_points.size();
      const Vector3f copy = faceSet.m_points[p];
      faceSet.m_points.push_back(copy);
    }
  }
  // Without a border the mesh stays as it is, and the map has already been filled with -1.
  if (borderEdges.size() == 0) return true;
  faceSet.clearNormals();
  faceSet.generateFacesLoopsForQuadSet();
  for (int f = 0; f < faceSet.getNumFaces(); ++f) {
    if (!selection.get(f)) continue;
    // The map covers the original points alone. That is enough, because a slot is visited once and
    // still holds its original index then.
    for (int* s = faceSet.getPtrVertices(f, 0); s != faceSet.getPtrVertices(f + 1, 0); ++s)
      if (map[*s] != -1) *s = map[*s];
  }
  return true;
}
