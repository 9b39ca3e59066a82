/*
 * Locates the run of directed edges belonging to one loop of a face, in an array parallel to the
 * face set's vertex slots. Both layouts are resolved through firstSlot, so the entries must follow
 * the current face set's slot order.
 */
#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"

VX_DATA_TYPE_DEFINITIONS(VxFaceAsEdgesCacheData, VxCacheData, "FaceAsEdgesCacheData")

namespace {

int firstSlot(const VxFaceSetData& faceSet, int face, int loop) {
  // A quad has one loop, so loop is normally 0: face 3 starts at slot 12.
  if (faceSet.m_allQuads) return (face + loop) * 4;
  // With faces {0, 1, 3} and loops {0, 4, 8, 11}, face 1 loop 1 is loop 2, starting at slot 8 with
  // 3 edges.
  return faceSet.m_loops[faceSet.m_faces[face] + loop];
}

}  // namespace

int VxFaceAsEdgesCacheData::getNumEdges(const VxFaceSetData& faceSet, int face, int loop) {
  if (faceSet.m_allQuads) return 4;
  int l = faceSet.m_faces[face] + loop;
  return faceSet.m_loops[l + 1] - faceSet.m_loops[l];
}

DirIndex* VxFaceAsEdgesCacheData::getEdgesIndexes(const VxFaceSetData& faceSet, int face, int loop) {
  return m_entries.begin() + firstSlot(faceSet, face, loop);
}

const DirIndex* VxFaceAsEdgesCacheData::getEdgesIndexes(const VxFaceSetData& faceSet, int face,
                                                        int loop) const {
  return m_entries.begin() + firstSlot(faceSet, face, loop);
}

void VxFaceAsEdgesCacheData::getEdges(const DirIndex*& entries, int& count, const VxFaceSetData& faceSet,
                                      int face, int loop) const {
  entries = getEdgesIndexes(faceSet, face, loop);
  count = getNumEdges(faceSet, face, loop);
}

void VxFaceAsEdgesCacheData::addMemoryUsed(unsigned& used, unsigned& reserved) const {
  used += static_cast<unsigned>(m_entries.size() * sizeof(DirIndex));
  reserved += static_cast<unsigned>(m_entries.capacity() * sizeof(DirIndex));
}
