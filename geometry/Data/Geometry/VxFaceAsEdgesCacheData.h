#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxCacheData.h"
#include "kernel/DirIndex.h"

class VxFaceSetData;

// Cache part: one directed edge per vertex slot, from the slot's point to the next slot's point
// in its loop (direction 0 when the slot's point is the edge's first point).
class VxFaceAsEdgesCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxFaceAsEdgesCacheData() = default;
  VxFaceAsEdgesCacheData(const VxFaceAsEdgesCacheData& other) : VxCacheData(), m_entries(other.m_entries) {}
  VxFaceAsEdgesCacheData& operator=(const VxFaceAsEdgesCacheData& other) {
    m_entries = other.m_entries;
    return *this;
  }

  // Number of edges of a loop of a face (4 in the all-quad layout).
  static int getNumEdges(const VxFaceSetData& faceSet, int face, int loop);
  // The entry of the loop's first slot.
  DirIndex* getEdgesIndexes(const VxFaceSetData& faceSet, int face, int loop);
  const DirIndex* getEdgesIndexes(const VxFaceSetData& faceSet, int face, int loop) const;
  void getEdges(const DirIndex*& entries, int& count, const VxFaceSetData& faceSet, int face, int loop) const;
  void clear() { m_entries.clear(); }
  void addMemoryUsed(unsigned& used, unsigned& reserved) const;

  QsArray<DirIndex> m_entries;
};
