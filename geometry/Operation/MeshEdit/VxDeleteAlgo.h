#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

class QsBoolArray;
class VxEdge2FacesCacheData;
class VxEdgeData;
class VxFaceAsEdgesCacheData;
class VxFaceSetData;
class VxGeomModifData;
class VxPoint2EdgesCacheData;
class VxPoint2FacesCacheData;
class VxPolylineData;

// Removes selected points, edges or faces of a face set, either leaving a hole (plain deletion)
// or dissolving them: the faces around the removed elements merge into one face bounded by the
// outline of their region. A region whose outline is not one loop (an annulus) keeps its faces
// as they were. The caches are the caller's topology of the face set; a cache missing where the
// operation needs it, or one of another mesh, gives false with the face set unchanged. A change
// record, when given, describes the whole edit; null records nothing. Stateless; the work
// arrays of the selection algorithms it calls make it one call at a time.
class VxDeleteAlgo {
public:
  VxDeleteAlgo() = default;
  ~VxDeleteAlgo() = default;

  // For each value of toRemove, last to first, the first occurrence in indices is erased.
  static void deletePointsInd(QsArray<int>& indices, const QsArray<int>& toRemove);
  // For each position, last to first, the first polyline point exactly equal to it is erased;
  // the closure is kept.
  static void deletePoints(VxPolylineData& polyline, const QsArray<Vector3f>& positions);

  // Dissolving needs the edges, edge-to-faces and face-as-edges caches; with no face selected
  // it clears the record and answers false.
  static bool deleteFaces(VxFaceSetData& faceSet, VxGeomModifData* modif, const QsBoolArray& faceSelection,
                          bool dissolve, const QsArray<VxEdgeData>* edges, const VxEdge2FacesCacheData* edge2Faces,
                          const VxFaceAsEdgesCacheData* faceAsEdges);
  // Merges each group into one face (no connectivity test), erases unused points, cleans.
  static bool disolveGroupedFaces(VxFaceSetData& faceSet, const QsArray<QsArray<int>>& faceGroups,
                                  const QsArray<VxEdgeData>* edges, const VxEdge2FacesCacheData* edge2Faces);
  // Plain: erases the faces around the selected points (point-to-faces needed). Dissolving
  // (point-to-faces and point-to-edges needed): every face around a point loses its corner
  // there, and the cut corners (a triangle where the point had more than two edges) merge with
  // the faces listed whole into one face. Works on a copy: false leaves the face set as it was.
  static bool deletePoints(VxFaceSetData& faceSet, VxGeomModifData* modif, const QsBoolArray& pointSelection,
                           bool dissolve, const QsArray<VxEdgeData>* edges, const VxEdge2FacesCacheData* edge2Faces,
                           const VxPoint2EdgesCacheData* point2Edges, const VxPoint2FacesCacheData* point2Faces,
                           const VxFaceAsEdgesCacheData* faceAsEdges);
  // Plain: erases the faces on the selected edges. Dissolving (edges and edge-to-faces needed)
  // merges the faces across each selected edge; pointRemoval bit 1 drops end points left
  // between two collinear edges, bit 2 those whose two remaining edges both have two faces;
  // removeTwoEdgePoints drops every end point left with two edges and, with keptPoints, flags
  // the end points left with three or more (point-to-edges needed for any point removal).
  static bool deleteEdges(VxFaceSetData& faceSet, VxGeomModifData* modif, const QsBoolArray& edgeSelection,
                          bool dissolve, int pointRemoval, const QsArray<VxEdgeData>* edges,
                          const VxEdge2FacesCacheData* edge2Faces, const VxPoint2EdgesCacheData* point2Edges,
                          const VxFaceAsEdgesCacheData* faceAsEdges, QsBoolArray* keptPoints,
                          bool removeTwoEdgePoints);

private:
  static void mergeGroups(VxFaceSetData& faceSet, const QsArray<QsArray<int>>& groups,
                          const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edge2Faces,
                          VxGeomModifData* modif, const QsArray<int>* removedPoints);
  static void recordErasedPoints(VxFaceSetData& faceSet, VxGeomModifData* modif);
  static void cleanTopology(VxFaceSetData& faceSet, VxGeomModifData* modif);
};
