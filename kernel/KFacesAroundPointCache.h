#pragma once

#include "core/QsArray.h"
#include "kernel/DirIndex.h"
#include "kernel/KEdge.h"

#include <cstdint>

class KFSData;

// The ordered fan of edges and faces around every point of a face set, built from its
// point-to-edges, edge-to-faces and edge tables. Each point has one cycle: a closed fan lists
// as many edges as faces, a border fan one edge more, from one border edge to the other.
// Entries are directed indices; a point's cycles follow each other in the arrays.
class KFacesAroundPointCache {
public:
  KFacesAroundPointCache();
  KFacesAroundPointCache(const KFacesAroundPointCache& other);
  KFacesAroundPointCache& operator=(const KFacesAroundPointCache& other);

  // With walkOrder false, face i of a cycle lies between its edges i and i + 1 (the walk turns
  // inside a face, then crosses an edge); with walkOrder true between edges i - 1 and i (it
  // crosses first). False, and left unbuilt, for an edge on no face or more than two faces, a
  // point without edges, a point missing from its start face, or a walk that does not close.
  // With walkOrder true the first crossing at a border point finds no face: that fan holds
  // its start edge and start face only.
  bool build(const KFSData& data, const QsArray<int>& pointToEdgesGroups,
             const QsArray<DirIndex>& pointToEdgesIndices, const QsArray<int>& edgeToFacesGroups,
             const QsArray<DirIndex>& edgeToFacesIndices, const QsArray<KEdge>& edges,
             bool walkOrder);
  bool isBuilt() const { return m_built != 0; }

  int getNumCycles(int p) const { return m_pointCycleStarts[p + 1] - m_pointCycleStarts[p]; }
  int getNumFaces(int p) const;
  int getNumEdges(int p) const;
  int getNumFaces(int p, int c) const;
  int getNumEdges(int p, int c) const;
  // The element number of p's i-th entry (over all its cycles), or -1 past p's entries.
  int getFaceIndex(int p, unsigned int i) const;
  int getEdgeIndex(int p, unsigned int i) const;
  const DirIndex* getFaces(int p) const;
  const DirIndex* getEdges(int p) const;
  const DirIndex* getFaces(int p, int c) const;
  const DirIndex* getEdges(int p, int c) const;

  void clear();
  void copy(const KFacesAroundPointCache& other);
  void swap(KFacesAroundPointCache& other);

private:
  bool fail();

  int32_t m_built;
  QsArray<int> m_cycleFaceStarts;
  QsArray<int> m_cycleEdgeStarts;
  QsArray<DirIndex> m_edgesAround;
  QsArray<DirIndex> m_facesAround;
  QsArray<int> m_pointCycleStarts;
};
