#pragma once

#include "core/QsArray.h"

class QsBoolArray;
class VxEdge2FacesCacheData;
class VxEdgeData;
class VxFaceSetData;
class VxGeomModifData;

// Prepares an extrusion of selected faces in place: the points of the listed border edges are
// duplicated where they are, a quad side face joins each border edge to its duplicate, and the
// selected faces move onto the duplicates. Nothing moves; the caller then moves the duplicates
// (as often as it likes) to give the extrusion its height. The copy tables stay readable after
// the call, indexed by the points and texture coordinates as they were before it.
class VxFastExtrudeAlgo {
public:
  VxFastExtrudeAlgo() = default;

  // edges and edge2Faces describe the face set before the call. A border edge outside the
  // edge list or without a face is skipped. The record, when given, tracks the faces only (the
  // side faces read -1 in the new-to-old map). False, nothing changed, without both caches or
  // with caches that do not agree.
  bool createFacesFromEdges(VxFaceSetData& faceSet, VxGeomModifData* modif, const QsArray<VxEdgeData>* edges,
                            const VxEdge2FacesCacheData* edge2Faces, const QsArray<int>& borderEdges,
                            const QsBoolArray& faceSelection);
  // result: the mirror partner of every point after the extrusion (pointCount entries, -1 for
  // none); a copy's partner is the copy of its source's partner when that one was copied too.
  bool computeUpdatedSymPointsInd(QsArray<int>& result, const QsArray<int>& symmetricPoints, int pointCount) const;

  // Per point before the call: its duplicate, or -1.
  QsArray<int> m_pointCopies;
  // Per texture coordinate before the call: its duplicate, or -1.
  QsArray<int> m_uvCopies;
};
