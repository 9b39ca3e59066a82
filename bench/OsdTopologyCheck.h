#pragma once

// Our topology tables against OpenSubdiv's level 0 of the same mesh, for the programs that time
// the two: the same edges, and around every point the same edges and faces.

#include "bench/SameResults.h"
#include "kernel/KEdge.h"

#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <algorithm>
#include <memory>
#include <vector>

// The refiner of a mesh given as corners per face, with boundary edges only (no refinement).
inline std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> osdTopology(int numPoints, const std::vector<int>& vertsPerFace,
                                                                     const int* corners,
                                                                     OpenSubdiv::Sdc::SchemeType scheme) {
  using namespace OpenSubdiv;
  Far::TopologyDescriptor desc;
  desc.numVertices = numPoints;
  desc.numFaces = static_cast<int>(vertsPerFace.size());
  desc.numVertsPerFace = vertsPerFace.data();
  desc.vertIndicesPerFace = corners;
  Sdc::Options options;
  options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
  using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
  return std::unique_ptr<Far::TopologyRefiner>(Factory::Create(desc, Factory::Options(scheme, options)));
}

// Our edges are OpenSubdiv's: as many, and each one of its.
template <class Edge>
void compareEdges(Agreement& same, const OpenSubdiv::Far::TopologyLevel& level, const Edge* edges, int numEdges) {
  same.equal(numEdges, level.GetNumEdges(), "edges");
  for (int e = 0; e < numEdges && same.agreed(); ++e)
    same.expect(level.FindEdge(edges[e].getFirst(), edges[e].getSecond()) >= 0,
                "our edge " + std::to_string(e) + " is none of the peer's");
}

// Around every element (a point or an edge, by around), our list (offsets[i] to offsets[i + 1],
// each entry's index through indexOf) holds what OpenSubdiv's does, edges or faces by what, in
// any order.
template <class Entry, class IndexOf, class Theirs>
void compareAround(Agreement& same, const int* offsets, const Entry* entries, int count, IndexOf indexOf,
                   Theirs theirs, const char* what, const char* around) {
  std::vector<int> mine, peer;
  for (int p = 0; p < count && same.agreed(); ++p) {
    mine.clear();
    for (int i = offsets[p]; i < offsets[p + 1]; ++i) mine.push_back(indexOf(entries[i]));
    const auto list = theirs(p);
    peer.assign(list.begin(), list.end());
    std::sort(mine.begin(), mine.end());
    std::sort(peer.begin(), peer.end());
    same.expect(mine == peer, std::string(what) + " of " + around + " " + std::to_string(p) + " differ");
  }
}

template <class Entry, class IndexOf, class Theirs>
void compareAroundPoints(Agreement& same, const int* offsets, const Entry* entries, int numPoints, IndexOf indexOf,
                         Theirs theirs, const char* what) {
  compareAround(same, offsets, entries, numPoints, indexOf, theirs, what, "point");
}

// The edges and the edges and faces around every point of one of our topology caches (its
// m_edges, m_point2Edges and m_point2Faces) against OpenSubdiv's.
template <class Cache>
void compareTopologyCache(Agreement& same, const OpenSubdiv::Far::TopologyLevel& level, const Cache& ours,
                          int numPoints) {
  const auto& edges = ours.m_edges.m_edges;
  compareEdges(same, level, edges.begin(), edges.size());
  compareAroundPoints(
      same, ours.m_point2Edges.m_offsets.begin(), ours.m_point2Edges.m_list.begin(), numPoints,
      [&](const auto& e) {
        const auto& edge = edges[e.getIndex()];
        return level.FindEdge(edge.getFirst(), edge.getSecond());
      },
      [&](int p) { return level.GetVertexEdges(p); }, "edges");
  compareAroundPoints(
      same, ours.m_point2Faces.m_offsets.begin(), ours.m_point2Faces.m_list.begin(), numPoints,
      [](int f) { return f; }, [&](int p) { return level.GetVertexFaces(p); }, "faces");
}

// The faces of every edge of one of our topology caches (its m_edges and m_edge2Faces) against
// OpenSubdiv's faces of the same edge; after compareEdges, which makes sure every edge is one of
// OpenSubdiv's.
template <class Cache>
void compareEdgeFaces(Agreement& same, const OpenSubdiv::Far::TopologyLevel& level, const Cache& ours) {
  const auto& edges = ours.m_edges.m_edges;
  compareAround(
      same, ours.m_edge2Faces.m_offsets.begin(), ours.m_edge2Faces.m_faces.begin(), edges.size(),
      [](const auto& f) { return f.getIndex(); },
      [&](int e) { return level.GetEdgeFaces(level.FindEdge(edges[e].getFirst(), edges[e].getSecond())); }, "faces",
      "edge");
}
