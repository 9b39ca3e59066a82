#pragma once

#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPointAdjacencyCacheData.h"

// Checked reads of a face set and its topology caches for the selection algorithms. A cache
// built for another mesh (or an index from outside) names faces, edges or vertices the face set
// does not have; these helpers answer false there instead of reading out of range.
namespace VxSelectionTopology {

inline bool isFace(const VxFaceSetData& faceSet, int face) { return face >= 0 && face < faceSet.getNumFaces(); }

inline bool isEdge(const VxEdge2FacesCacheData& edgeFaces, int edge) {
  return edge >= 0 && edge < edgeFaces.getNumEdges();
}

inline bool isEdge(const QsArray<VxEdgeData>& edges, int edge) { return edge >= 0 && edge < edges.size(); }

template <class T>
bool isPoint(const VxPointAdjacencyCacheData<T>& cache, int point) {
  return point >= 0 && point + 1 < cache.m_offsets.size();
}

// The vertices of all loops of a face: [begin, end).
inline void corners(const VxFaceSetData& faceSet, int face, int& begin, int& end) {
  begin = static_cast<int>(faceSet.getPtrVertices(face, 0) - faceSet.m_vertices.begin());
  end = static_cast<int>(faceSet.getPtrVertices(face + 1, 0) - faceSet.m_vertices.begin());
}

// The face-as-edges cache has an entry for every vertex of the face set.
inline bool covers(const VxFaceAsEdgesCacheData& faceEdges, const VxFaceSetData& faceSet) {
  return faceEdges.m_entries.size() >= faceSet.getNumVertices();
}

// The entries of one loop of a face; false for a face the face set does not have or a cache
// that does not cover it.
inline bool loopEdges(const DirIndex*& entries, int& count, const VxFaceSetData& faceSet,
                      const VxFaceAsEdgesCacheData& faceEdges, int face, int loop) {
  if (!isFace(faceSet, face) || !covers(faceEdges, faceSet)) return false;
  faceEdges.getEdges(entries, count, faceSet, face, loop);
  return true;
}

// The start and end points of a directed edge; false when the edge list lacks it.
inline bool endsOf(int& start, int& end, DirIndex edge, const QsArray<VxEdgeData>& edges) {
  if (!isEdge(edges, edge.getIndex())) return false;
  const VxEdgeData& e = edges[edge.getIndex()];
  start = edge.getDir() == 0 ? e.getFirst() : e.getSecond();
  end = edge.getDir() == 0 ? e.getSecond() : e.getFirst();
  return true;
}

}  // namespace VxSelectionTopology
