#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector3f.h"
#include "geometry/Operation/MeshEdit/VxEERingData.h"

class VxEdge2FacesCacheData;
class VxEdgeData;
class VxFaceAsEdgesCacheData;
class VxFaceSetData;
class VxGeomModifData;
class VxPoint2FacesCacheData;

// Rings of points running parallel to a selection of edges at a chosen distance, to slide
// points onto (applyMoveEdgeAlong) or to cut the faces along. Used in this order: setFaceSet,
// computeEdgeGroupsAndRings, getMinMaxEdgeLength, computeNewPointsByDist or ByAlpha (as often
// as the distance changes), applyMoveEdgeAlong or applyTesselateRing, then getNewEdgesInd or getInitialEdgesInd;
// reset before reuse. The face set and caches are borrowed, not owned. A ring index of -1
// chooses every ring, n the ring at position n within each group; an index that no group has
// is refused (false, nothing changed).
class VxExtractEdgesAlgo {
public:
  VxExtractEdgesAlgo() = default;

  void setFaceSet(VxFaceSetData* faceSet, const QsArray<VxEdgeData>* edges, const VxEdge2FacesCacheData* edge2Faces,
                  const VxFaceAsEdgesCacheData* faceAsEdges, const VxPoint2FacesCacheData* point2Faces);
  // Walks and groups the rings around the selected edges; each ring starts at its first
  // edge-crossing item. False without a face set and all four caches, or when a walk fails.
  bool computeEdgeGroupsAndRings(const QsBoolArray& edgeSelection, bool ringOption, bool unused = false);
  // Over the first edges of every item: without any, the largest finite float and 0.
  void getMinMaxEdgeLength(float& minLength, float& maxLength) const;
  // A crossed edge's point moves towards the edge's end by the distance but never past it
  // (parameter s / L); a corner's point lies at the distance from its first edge's line.
  bool computeNewPointsByDist(float distance, int ringIndex);
  // Each point moves by factor times its direction.
  bool computeNewPointsByAlpha(float factor, int ringIndex);
  // points: the face set's points with each chosen ring's item points moved to its new points.
  // False at the first chosen ring without items or without one new point per item.
  bool applyMoveEdgeAlong(QsArray<Vector3f>& points, int ringIndex) const;
  // result: a copy of the face set cut along each chosen ring's new points (a ring that crosses
  // edges splits the faces it runs through, a ring of corners only insets its face); modif, when
  // given, records the change. Chosen rings without items or without one new point per item are
  // skipped. False, result and modif untouched, when the cut is refused or the ring index fits
  // no group.
  bool applyTesselateRing(VxFaceSetData& result, VxGeomModifData* modif, int ringIndex) const;
  // The edges of faceSet joining consecutive new points of each ring (exact positions).
  bool getNewEdgesInd(QsArray<int>& edgeIndices, const VxFaceSetData& faceSet, const QsArray<VxEdgeData>& edges,
                      int unused = 0) const;
  // The selected edges (numbered in the old mesh) found again in the new mesh by their points.
  bool getInitialEdgesInd(QsArray<int>& edgeIndices, const QsArray<Vector3f>& oldPoints,
                          const QsArray<VxEdgeData>& oldEdges, const QsArray<Vector3f>& newPoints,
                          const QsArray<VxEdgeData>& newEdges) const;
  void reset();

  const QsArray<VxEEGroupData>& getGroups() const { return m_groups; }

private:
  bool ringIndexValid(int ringIndex) const;
  // Empties every ring's new points, then lets rule(ring, item, start point) add the chosen
  // rings' points and parameters.
  template <class PointRule>
  bool computeNewPoints(int ringIndex, PointRule rule);
  void ringDirections(VxEERingData& ring) const;

  VxFaceSetData* m_faceSet = nullptr;
  const QsArray<VxEdgeData>* m_edges = nullptr;
  const VxEdge2FacesCacheData* m_edge2Faces = nullptr;
  const VxFaceAsEdgesCacheData* m_faceAsEdges = nullptr;
  const VxPoint2FacesCacheData* m_point2Faces = nullptr;
  QsBoolArray m_selection;
  QsArray<VxEEGroupData> m_groups;
};
