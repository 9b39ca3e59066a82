#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxCacheData.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "kernel/DirIndex.h"

// Cache part: every distinct edge of a mesh once, in ascending (first, second) order. An edge's
// position here is the edge number that the other topology parts use.
class VxEdgesCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxEdgesCacheData() = default;
  VxEdgesCacheData(const VxEdgesCacheData& other) : VxCacheData(), m_edges(other.m_edges) {}
  VxEdgesCacheData& operator=(const VxEdgesCacheData& other) {
    m_edges = other.m_edges;
    return *this;
  }

  QsArray<VxEdgeData>& getEdges() { return m_edges; }
  const QsArray<VxEdgeData>& getEdges() const { return m_edges; }
  // Index of the edge (smaller point first), -1 when absent. Binary search.
  int findEdge(const VxEdgeData& key) const;
  // The point a directed edge starts from: its first point when forward, else its second.
  static int getStart(const DirIndex& edge, const QsArray<VxEdgeData>& edges);
  static int getEnd(const DirIndex& edge, const QsArray<VxEdgeData>& edges);
  // out = edges[indices[0]], edges[indices[1]], ...
  static void buildEdgeArrayFromInd(QsArray<VxEdgeData>& out, const QsArray<VxEdgeData>& edges,
                                    const QsArray<int>& indices);
  void clear() { m_edges.clear(); }
  void addMemoryUsed(unsigned& used, unsigned& reserved) const;

  QsArray<VxEdgeData> m_edges;
};

// For an edge array in any order: newIndex[e] = the position edge e takes in ascending
// (first, second) order, ties by index. newIndex keeps its size (the caller sizes it to the
// edge count).
void getEdgesIndexesFromV6ToV7(const QsArray<VxEdgeData>& edges, QsArray<int>& newIndex);
