#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"

class VxEdge2FacesCacheData;
class VxEdgesCacheData;
class VxFaceAsEdgesCacheData;
class VxFaceSetData;

// Where the smooth patch surface must not be tangent-continuous: the caller's break edges and
// break points of a control mesh, turned into three bytes per edge (the edge information):
//   byte 3e      smoothness count: 2 untouched, 1 a break edge or touching a break point, 0 a
//                straight cubic (only through PutCassures(info));
//   byte 3e + 1  first-end flag: 1 the edge curve takes its tangent at its first point from the
//                vertex's continuation, 0 from its own chord;
//   byte 3e + 2  last-end flag: the same at its second point.
// Edge numbers, edge ends and the edges of a face are those of the topology cache parts the
// object is bound to (not owned). Flag indexes beyond the flag arrays count as not set.
class VxQuorlenBreaks {
public:
  VxQuorlenBreaks() = default;
  ~VxQuorlenBreaks() = default;

  // Binds the mesh and its caches and resets every edge to (2, 1, 1); the flags stay.
  void setFaceSetDataTopo(const VxFaceSetData* mesh, const VxEdge2FacesCacheData* e2f,
                          const VxFaceAsEdgesCacheData* fae, const VxEdgesCacheData* edges);
  // Copies the flags; the information is not recomputed.
  void setFlags(const QsBoolArray& edgeFlags, const QsBoolArray& pointFlags);
  // Recomputes the whole edge information from the flags.
  void PutCassures();
  // Replaces the information by a copy of info. Information that is not three bytes per edge
  // of the bound mesh is refused: false, nothing changed.
  bool PutCassures(const QsArray<unsigned char>& info);
  // Sets the end flags back to 1 around the flagged edges and points; counts stay.
  void GetCassures();
  // Whether the surface stays smooth at the ends of edge e as seen from its neighbouring edges:
  // bit 0 its first point, bit 1 its second. 0 for an edge the mesh does not have.
  int Is_lisse(int e) const;
  // Bytes 3e, 3e + 1 and 3e + 2; 0 for an edge the mesh does not have.
  int getNumInfo(int e) const { return infoByte(e, 0); }
  int getFirstInfo(int e) const { return infoByte(e, 1); }
  int getLastInfo(int e) const { return infoByte(e, 2); }
  const QsArray<unsigned char>& getInfo() const { return m_info; }
  int getNumEdges() const { return m_info.size() / 3; }

private:
  // The neighbour of edge e in face f's first loop that contains point p, and in end which of
  // its ends p is (1 first, 2 second); -1 with end unchanged when there is none.
  int Get_arete_voisine(int e, int p, int* end, int f) const;
  int infoByte(int e, int k) const { return e >= 0 && e < getNumEdges() ? m_info[3 * e + k] : 0; }
  // Clears (value 0) or sets (value 1) the end flags of the other edges of face f's first loop
  // that end at a or b.
  void setNeighbourEnds(int e, int f, int a, int b, unsigned char value);
  int faceEdgeCount(int f) const;

  QsBoolArray m_edgeFlags;
  QsBoolArray m_pointFlags;
  QsArray<unsigned char> m_info;
  const VxFaceSetData* m_faceSet = nullptr;
  const VxEdge2FacesCacheData* m_edge2Faces = nullptr;
  const VxFaceAsEdgesCacheData* m_faceAsEdges = nullptr;
  const VxEdgesCacheData* m_edges = nullptr;
};
