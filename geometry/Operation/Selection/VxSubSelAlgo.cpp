#include "geometry/Operation/Selection/VxSubSelAlgo.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"

namespace {

// The slots of a face, all its loops as one run: [begin, end).
void faceSlots(const VxFaceSetData& faceSet, int face, int& begin, int& end) {
  if (faceSet.m_allQuads) {
    begin = 4 * face;
    end = begin + 4;
  } else {
    begin = faceSet.m_loops[faceSet.m_faces[face]];
    end = faceSet.m_loops[faceSet.m_faces[face + 1]];
  }
}

}  // namespace

bool VxSubSelAlgo::findVertexFromPointIndInFace(int& slot, int& position, int point, int face,
                                                const VxFaceSetData& faceSet) {
  int begin, end;
  faceSlots(faceSet, face, begin, end);
  for (int s = begin; s < end; ++s) {
    if (faceSet.m_vertices[s] == point) {
      slot = s;
      position = s - begin;
      return true;
    }
  }
  slot = -1;
  position = -1;
  return false;
}

bool VxSubSelAlgo::findPrevNextPointInFace(int& prevPoint, int& nextPoint, int& prevSlot, int& nextSlot, int& slot,
                                           int point, int face, const VxFaceSetData& faceSet) {
  int position;
  if (!findVertexFromPointIndInFace(slot, position, point, face, faceSet)) return false;
  int begin, end;
  faceSlots(faceSet, face, begin, end);
  const int n = end - begin;
  prevSlot = position == 0 ? slot + n - 1 : slot - 1;
  nextSlot = position == n - 1 ? slot - n + 1 : slot + 1;
  prevPoint = faceSet.m_vertices[prevSlot];
  nextPoint = faceSet.m_vertices[nextSlot];
  return true;
}
