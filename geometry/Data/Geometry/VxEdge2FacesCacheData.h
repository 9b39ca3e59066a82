#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxCacheData.h"
#include "kernel/DirIndex.h"

// Cache part: the faces of every edge. Edge e's entries are m_faces[m_offsets[e]] to
// m_faces[m_offsets[e + 1] - 1]: each a face and the direction in which that face's slot runs
// the edge, once per slot using the edge, in increasing face order and slot order.
class VxEdge2FacesCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxEdge2FacesCacheData() = default;
  VxEdge2FacesCacheData(const VxEdge2FacesCacheData& other)
      : VxCacheData(), m_offsets(other.m_offsets), m_faces(other.m_faces) {}
  VxEdge2FacesCacheData& operator=(const VxEdge2FacesCacheData& other) {
    m_offsets = other.m_offsets;
    m_faces = other.m_faces;
    return *this;
  }

  int getNumEdges() const { return m_offsets.size() - 1; }
  int getNumFaces(int edge) const { return m_offsets[edge + 1] - m_offsets[edge]; }
  DirIndex* getFacesIndexes(int edge) { return m_faces.begin() + m_offsets[edge]; }
  const DirIndex* getFacesIndexes(int edge) const { return m_faces.begin() + m_offsets[edge]; }
  void getFaces(const DirIndex*& entries, int& count, int edge) const {
    entries = getFacesIndexes(edge);
    count = getNumFaces(edge);
  }
  // Both arrays emptied, then the offsets hold the single 0.
  void clear();
  void addMemoryUsed(unsigned& used, unsigned& reserved) const;

  QsArray<int> m_offsets{0};
  QsArray<DirIndex> m_faces;
};
