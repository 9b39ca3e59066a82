#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/KTGroup.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "kernel/DirIndex.h"
#include "platform/kit/IwTA.h"

class IwEdge;
class IwVertex;
class VxIwBrepData;
class VxNurbsCurveData;
class VxNurbsCurveSetData;

class VxEdge2FacesCacheData;
class VxFaceAsEdgesCacheData;
class VxFaceSetData;
class VxPoint2EdgesCacheData;
class VxPolylineData;

class GroupItemAdjList;

// The work node of groupItems: an item, its neighbour list, and its place in the list of items
// not visited yet. number becomes -1 once the item is visited.
class GroupItem {
public:
  // Puts node at the front of the neighbour list; null is ignored.
  void addAdjItem(GroupItemAdjList* node);
  // Unlinks the item from the unvisited list (its own links stay as they are).
  void remove();

  int number = 0;
  GroupItemAdjList* adjacency = nullptr;
  GroupItem* prev = nullptr;
  GroupItem* next = nullptr;
};

// One node of a neighbour list of groupItems.
class GroupItemAdjList {
public:
  GroupItem* item = nullptr;
  GroupItemAdjList* next = nullptr;
};

// Connected groups of the items 0 ... count - 1 joined by the pairs, in block form: groups in
// increasing order of their lowest item, each in depth-first order in which every item explores
// the neighbour of its earliest pair first. Every pair index must lie in [0, count). Keeps its
// work storage between calls: not re-entrant.
void groupItems(int count, const QsArray<VxEdgeData>& pairs, KTGroup<int>& groups);

// One neighbour slot of a point in an edge graph where no point has more than two edges: the
// neighbouring point (-1 when the slot is empty) and the directed edge leading to it.
class VxPointAdj {
public:
  VxPointAdj() = default;
  VxPointAdj(const VxPointAdj& other) = default;
  VxPointAdj& operator=(const VxPointAdj& other) = default;

  void clear() { m_point = -1; }
  bool empty() const { return m_point == -1; }

  int m_point = -1;
  DirIndex m_edge;
};

// Sorts edges into connected sets and chains them into paths. Static functions only; the forms
// with work storage keep it between calls and are not re-entrant.
class VxGroupConnectedAlgo {
public:
  // Chains the graph of the two slot arrays (one entry per point; a point's first slot is filled
  // before its second) into paths of directed edges, one group each: open paths first, from
  // their lower-numbered end in increasing order of it, then closed loops in decreasing order of
  // their highest point, each leaving that point along its lower-numbered edge. The slots are
  // consumed.
  static void findEdgePaths(QsArray<VxPointAdj>& firstSlots, QsArray<VxPointAdj>& secondSlots,
                            KTGroup<DirIndex>& paths);
  // Chains edges over pointCount points; false, paths untouched, when a point has more than two.
  static bool findEdgePaths(int pointCount, const QsArray<VxEdgeData>& edges, KTGroup<DirIndex>& paths);
  // The same with the number of points as the point count (positions are not read).
  static bool findEdgePaths(const QsArray<Vector3f>& points, const QsArray<VxEdgeData>& edges,
                            KTGroup<DirIndex>& paths);
  // Paths of the listed edges only; the entries name edges of edges. False (paths untouched)
  // when a point has more than two listed edges or a listed index is not an edge.
  static bool findEdgePaths(const QsArray<Vector3f>& points, const QsArray<VxEdgeData>& edges,
                            const QsArray<int>& edgeIndices, KTGroup<DirIndex>& paths);
  // One polyline per path (polylines resized to the paths), its points in path order; a path
  // that comes back to its start is closed and does not repeat it. False, polylines untouched,
  // when the paths cannot be built. The second form chains the listed edges only.
  static bool findEdgePaths(const QsArray<Vector3f>& points, const QsArray<VxEdgeData>& edges,
                            QsArray<VxPolylineData>& polylines);
  static bool findEdgePaths(const QsArray<Vector3f>& points, const QsArray<VxEdgeData>& edges,
                            const QsArray<int>& edgeIndices, QsArray<VxPolylineData>& polylines);
  // The edges of each connected set of points, in increasing edge order; sets in increasing
  // order of their lowest point.
  static void findEdgePaths(const QsArray<VxEdgeData>& edges, int pointCount, KTGroup<int>& groups);

  // groupItems over count items (-1: the largest pair index plus one).
  static void groupFaces(const QsArray<VxEdgeData>& pairs, int count, KTGroup<int>& groups);
  static void groupFaces(const QsArray<VxEdgeData>& pairs, KTGroup<int>& groups);
  // The edge sets with the point count found from the edges.
  static void findEdgePaths(const QsArray<VxEdgeData>& edges, KTGroup<int>& groups);

  // The selected edges (or faces) of a face set in connected groups, appended in the
  // array-of-groups form: two join when a chain of selected elements links them through points
  // that are not stop points (edges of a face's first loop that are not stop edges). Groups
  // come in order of their first listed element, members in list order. The full forms trust
  // the bit array and the ascending list to agree; the short forms build one from the other.
  // False, nothing appended, for a missing cache, a listed index the face set (or edge list)
  // does not have, or a cache that does not cover the face set.
  static bool groupConnectedEdges(KTGroup<int>& groups, const QsArray<Vector3f>& points,
                                  const QsArray<VxEdgeData>& edges, const QsBoolArray& selected,
                                  const QsArray<int>& selectedIndices, const VxPoint2EdgesCacheData* pointEdges,
                                  const QsBoolArray* stopPoints);
  static bool groupConnectedEdges(KTGroup<int>& groups, const QsArray<Vector3f>& points,
                                  const QsArray<VxEdgeData>& edges, const QsArray<int>& selectedIndices,
                                  const VxPoint2EdgesCacheData* pointEdges, const QsBoolArray* stopPoints);
  static bool groupConnectedEdges(KTGroup<int>& groups, const QsArray<Vector3f>& points,
                                  const QsArray<VxEdgeData>& edges, const QsBoolArray& selected,
                                  const VxPoint2EdgesCacheData* pointEdges, const QsBoolArray* stopPoints);
  static bool groupConnectedFaces(KTGroup<int>& groups, const QsBoolArray& selected,
                                  const QsArray<int>& selectedIndices, const VxEdge2FacesCacheData* edgeFaces,
                                  const VxFaceAsEdgesCacheData* faceEdges, const VxFaceSetData& faceSet,
                                  const QsBoolArray* stopEdges);
  static bool groupConnectedFaces(KTGroup<int>& groups, const QsArray<int>& selectedIndices,
                                  const VxEdge2FacesCacheData* edgeFaces, const VxFaceAsEdgesCacheData* faceEdges,
                                  const VxFaceSetData& faceSet, const QsBoolArray* stopEdges);
  static bool groupConnectedFaces(KTGroup<int>& groups, const QsBoolArray& selected,
                                  const VxEdge2FacesCacheData* edgeFaces, const VxFaceAsEdgesCacheData* faceEdges,
                                  const VxFaceSetData& faceSet, const QsBoolArray* stopEdges);

  // Orders the listed edges into rings, consecutive edges sharing a face (array-of-groups
  // form): rings[k] the edges in walking order (a closed ring repeats its first), facePaths[k]
  // the faces between them. False, both emptied, when the list is empty, no two listed edges
  // share a face, or an edge shares faces with more than two others. edges is not read.
  static bool findEdgePathsAsRing(KTGroup<int>& rings, KTGroup<int>& facePaths, const QsArray<int>& edgeIndices,
                                  const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edgeFaces);
  // The strips of selected faces: per strip the faces between consecutive inner edges (an open
  // strip leaves out its two end faces).
  static bool findFacePaths(KTGroup<int>& facePaths, const QsBoolArray& selectedFaces,
                            const QsArray<VxEdgeData>& edges, const VxFaceAsEdgesCacheData& faceEdges,
                            const VxEdge2FacesCacheData& edgeFaces);

  // Directed edges into closed contours of points (block form), in the order they close. A walk
  // starts at the lowest free edge and takes the first free edge leaving each point; a walk
  // that comes back to a point on it closes a contour there. False when a walk runs into a
  // dead end while edges are still free (the contours closed before stay). pointCount -1: the
  // largest point index plus one.
  static bool buildContoursFromEdges(const QsArray<VxEdgeData>& edges, KTGroup<int>& contours, int pointCount);
  // The boundary edges of a face selection (one face, selected; or two, one selected), oriented
  // as the selected face runs them, appended; or their bits set. Always true unless a pointer
  // is null or the cache does not match the edge list.
  static bool findBoundaryEdges(QsArray<VxEdgeData>& boundary, const QsBoolArray& selectedFaces,
                                const QsArray<VxEdgeData>* edges, const VxEdge2FacesCacheData* edgeFaces);
  static bool findBoundaryEdges(QsBoolArray& boundaryBits, const QsBoolArray& selectedFaces,
                                const QsArray<VxEdgeData>* edges, const VxEdge2FacesCacheData* edgeFaces);
  // The boundary contours of a face selection: buildContoursFromEdges of the oriented boundary.
  static bool buildPolylinesByBoundary(KTGroup<int>& contours, const QsBoolArray& selectedFaces,
                                       const QsArray<VxEdgeData>* edges, const VxEdge2FacesCacheData* edgeFaces,
                                       int pointCount);
  // Appends the listed points to the polyline (or one polyline per list, each emptied first)
  // and sets the closed flag. False when an index is not a point.
  static bool createPolylinesFromIndices(VxPolylineData& polyline, const QsArray<int>& pointIndices, bool closed,
                                         const QsArray<Vector3f>& points);
  static bool createPolylinesFromIndices(QsArray<VxPolylineData>& polylines,
                                         const QsArray<QsArray<int>>& pointIndexLists, bool closed,
                                         const QsArray<Vector3f>& points);

  // Covers an undirected edge set with as few and as long point chains as a greedy walk finds:
  // chains start at points of odd remaining degree when there are any and step preferably onto
  // points of even remaining degree. A chain that closes repeats its first point. pointCount -1:
  // the largest second point plus one. Always true.
  static bool buildBiggestPolylinesFromEdges(const QsArray<VxEdgeData>& edges, KTGroup<int>& chains,
                                             int pointCount);

  // Turns the path [first, last) so that the entry of edgeIndex runs forward and, for a closed
  // path, comes first. False when the range is empty or does not hold the edge.
  static bool permuteAndReverseFromFirst(DirIndex* first, DirIndex* last, bool closed, int edgeIndex);

  // Paths of kit b-rep edges (VxGroupConnectedAlgoKit.cpp), chained as findEdgePaths chains
  // points, with the vertices' positions in vertices as point numbers. An entry's index is a
  // position in kitEdges (null edges are skipped), its bit 0 when the path runs the edge from its
  // start vertex. The vertices' user index 1 is borrowed during a call and restored. False,
  // outputs untouched, when a vertex has more than two edges or an edge end is not in vertices.
  static bool groupConnectedEdges(const IwTA<IwVertex*>& vertices, const IwTA<IwEdge*>& kitEdges,
                                  QsArray<DirIndex>& pathEdges, QsArray<int>& pathStarts);
  // The same for the edges at the listed positions of kitEdges (entries name those positions);
  // false for a position outside kitEdges.
  static bool groupConnectedEdges(const IwTA<IwVertex*>& vertices, const IwTA<IwEdge*>& kitEdges,
                                  const QsArray<int>& edgeIndices, QsArray<DirIndex>& pathEdges,
                                  QsArray<int>& pathStarts);
  // One curve set per path: each edge's curve (knots removed within 0.001, trimmed to the edge)
  // running in path order. emptied, when given, is emptied.
  static bool groupConnectedEdges(const VxIwBrepData& brep, const IwTA<IwVertex*>& vertices,
                                  const IwTA<IwEdge*>& kitEdges, QsArray<VxNurbsCurveSetData>& curveSets,
                                  QsArray<VxNurbsCurveSetData>* emptied);
  // The same for the listed positions; a position outside kitEdges is skipped.
  static bool groupConnectedEdges(const VxIwBrepData& brep, const IwTA<IwVertex*>& vertices,
                                  const IwTA<IwEdge*>& kitEdges, const QsArray<int>& edgeIndices,
                                  QsArray<VxNurbsCurveSetData>& curveSets, QsArray<VxNurbsCurveSetData>* emptied);
  // One curve per path: the path's edge curves joined in path order (concatNurbs, options 0, join
  // tolerance 0.0001); a join that fails leaves its curve as the join left it.
  static bool groupConnectedEdges(const VxIwBrepData& brep, const IwTA<IwVertex*>& vertices,
                                  const IwTA<IwEdge*>& kitEdges, QsArray<VxNurbsCurveData>& curves);
  // The same for the listed positions (a position outside kitEdges is skipped); curves is
  // emptied first.
  static bool groupConnectedEdges(const VxIwBrepData& brep, const IwTA<IwVertex*>& vertices,
                                  const IwTA<IwEdge*>& kitEdges, const QsArray<int>& edgeIndices,
                                  QsArray<VxNurbsCurveData>& curves);
};
