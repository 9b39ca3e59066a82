#pragma once

#include "core/QsArray.h"
#include "kernel/DirIndex.h"
#include "kernel/KEdge.h"
#include "kernel/KFacesAroundPointCache.h"

#include <cstdint>

class KFSData;

// The adjacency of a face set, derived on request: edges, the edge of every corner, the faces
// of every edge, the edges and faces of every point, and the ordered fans around points. Each
// product is a flat offset table built in one pass and kept until clear().
//
// Corners must be numbered from 0 in face order and, inside a face, in loop order, and every
// point index must be below the number of points. Only the fan build checks its input.
class KFSTopoCache {
public:
  KFSTopoCache();
  KFSTopoCache(const KFSTopoCache& other);
  KFSTopoCache& operator=(const KFSTopoCache& other);

  void buildEdges(const KFSData& data) { build_E_F2E_E2F(data); }
  void buildEdgeIndices(const KFSData& data) { build_E_F2E_E2F(data); }
  void buildEdgeToFaces(const KFSData& data) { build_E_F2E_E2F(data); }
  // Edges, corner edges and edge-to-faces come out of one sort of the half-edges, so they are
  // always built together. Linear: two counting passes keyed by point index.
  void build_E_F2E_E2F(const KFSData& data);
  void buildPointToEdges(const KFSData& data);
  void buildPointToFaces(const KFSData& data);
  // Needs the point-to-edges table (buildPointToEdges) and so the edge tables.
  bool buildFacesAroundPoints(const KFSData& data, bool walkOrder);

  void clear();
  void copy(const KFSTopoCache& other);
  void swap(KFSTopoCache& other);

  bool edgesBuilt() const { return m_edgesBuilt != 0; }
  bool cornerEdgesBuilt() const { return m_cornerEdgesBuilt != 0; }
  bool pointToEdgesBuilt() const { return m_pointToEdgesBuilt != 0; }
  bool pointToFacesBuilt() const { return m_pointToFacesBuilt != 0; }
  bool edgeToFacesBuilt() const { return m_edgeToFacesBuilt != 0; }

  // Edges in lexicographic order of (smaller point, larger point).
  const QsArray<KEdge>& getEdges() const { return m_edges; }
  // Per corner: the edge to the next corner of its loop, bit 1 when that step goes from the
  // larger to the smaller point.
  const QsArray<DirIndex>& getCornerEdges() const { return m_cornerEdges; }
  // Per point: its edges ascending, bit 1 when the point is the edge's second point.
  const QsArray<int>& getPointToEdgesGroups() const { return m_pointToEdgesGroups; }
  const QsArray<DirIndex>& getPointToEdgesIndices() const { return m_pointToEdgesIndices; }
  // Per point: the faces that use it, each once, ascending.
  const QsArray<int>& getPointToFacesGroups() const { return m_pointToFacesGroups; }
  const QsArray<int>& getPointToFacesIndices() const { return m_pointToFacesIndices; }
  // Per edge: one entry per corner step along it, in corner order: the face, with the bit of
  // that corner's corner-edge entry.
  const QsArray<int>& getEdgeToFacesGroups() const { return m_edgeToFacesGroups; }
  const QsArray<DirIndex>& getEdgeToFacesIndices() const { return m_edgeToFacesIndices; }
  const KFacesAroundPointCache& getFacesAroundPoint() const { return m_facesAround; }
  KFacesAroundPointCache& getFacesAroundPoint() { return m_facesAround; }

protected:
  void init();

private:
  int32_t m_edgesBuilt;
  QsArray<KEdge> m_edges;
  int32_t m_cornerEdgesBuilt;
  QsArray<DirIndex> m_cornerEdges;
  int32_t m_pointToEdgesBuilt;
  QsArray<int> m_pointToEdgesGroups;
  QsArray<DirIndex> m_pointToEdgesIndices;
  int32_t m_pointToFacesBuilt;
  QsArray<int> m_pointToFacesGroups;
  QsArray<int> m_pointToFacesIndices;
  int32_t m_edgeToFacesBuilt;
  QsArray<int> m_edgeToFacesGroups;
  QsArray<DirIndex> m_edgeToFacesIndices;
  KFacesAroundPointCache m_facesAround;
};
