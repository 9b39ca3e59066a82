#pragma once

class QsBoolArray;
class VxEdge2FacesCacheData;
class VxEdgeData;
class VxFaceAsEdgesCacheData;
class VxFaceSetData;
class VxGeomModifData;
class VxPoint2EdgesCacheData;
class VxPoint2FacesCacheData;
template <class T>
class QsArray;

// Cuts a face set open along edges without removing faces: each point on the cut gets one copy
// per further side of the cut, so the faces on either side stop sharing it. The cut is the
// edge selection, else the edges whose two end points are selected, else the outline of the
// selected faces; no selection is a cut of nothing (true). A point is split only where the cut
// passes through it (more than one cut edge) or reaches the border there; around it the faces
// of the lowest connected group keep the point, every other group gets a copy.
// explodeFaceSet splits points (the record, when given, reads -2 for a split point and appends
// each copy's source to the new-to-old point map). explodeFaceSetUV splits texture-coordinate
// indices instead, over caches built on the texture-coordinate mesh, sets the mapping type to
// explicit and writes no record; false for a face set without texture coordinates. Every cache
// is needed; a missing one or one of another mesh gives false with the face set unchanged.
class VxExplodeAlgo {
public:
  VxExplodeAlgo() = default;
  ~VxExplodeAlgo() = default;

  static bool explodeFaceSet(VxFaceSetData& faceSet, VxGeomModifData* modif, const QsBoolArray* faceSelection,
                             const QsBoolArray* edgeSelection, const QsBoolArray* pointSelection,
                             const QsArray<VxEdgeData>* edges, const VxEdge2FacesCacheData* edge2Faces,
                             const VxFaceAsEdgesCacheData* faceAsEdges, const VxPoint2EdgesCacheData* point2Edges,
                             const VxPoint2FacesCacheData* point2Faces);
  static bool explodeFaceSetUV(VxFaceSetData& faceSet, VxGeomModifData* modif, const QsBoolArray* faceSelection,
                               const QsBoolArray* edgeSelection, const QsBoolArray* pointSelection,
                               const QsArray<VxEdgeData>* edges, const VxEdge2FacesCacheData* edge2Faces,
                               const VxFaceAsEdgesCacheData* faceAsEdges, const VxPoint2EdgesCacheData* point2Edges,
                               const VxPoint2FacesCacheData* point2Faces);

private:
  static bool explode(bool uv, VxFaceSetData& faceSet, VxGeomModifData* modif, const QsBoolArray* faceSelection,
                      const QsBoolArray* edgeSelection, const QsBoolArray* pointSelection,
                      const QsArray<VxEdgeData>* edges, const VxEdge2FacesCacheData* edge2Faces,
                      const VxFaceAsEdgesCacheData* faceAsEdges, const VxPoint2EdgesCacheData* point2Edges,
                      const VxPoint2FacesCacheData* point2Faces);
};
