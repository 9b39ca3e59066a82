#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/KTGroup.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "kernel/DirIndex.h"
#include "platform/kit/IwTA.h"

class IwEdge;
class IwVertex;
class VxIwBrepData;
class VxNurbsCurveSetData;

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
  // The edges of each connected set of points, in increasing edge order; sets in increasing
  // order of their lowest point.
  static void findEdgePaths(const QsArray<VxEdgeData>& edges, int pointCount, KTGroup<int>& groups);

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
};
