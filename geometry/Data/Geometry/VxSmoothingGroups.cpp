// Smoothing groups of VxSmoothNormalsCacheData.
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"
#include "geometry/Data/Geometry/VxSmoothNormalsCacheData.h"

#include <bit>

namespace {

// In two's complement this leaves just the lowest set bit: 12 (1100) gives 4 (0100), and 0 gives
// 0.
uint32_t lowestBit(uint32_t bits) { return bits & (~bits + 1); }

// Needs a non-zero argument: std::countr_zero(0u) is 32, one past the last entry of m_members.
int bitIndex(uint32_t bit) { return std::countr_zero(bit); }

// Replaces bit c of mask by the bits of with.
void replaceBit(uint32_t& mask, uint32_t c, uint32_t with) { mask = (mask & ~c) | with; }

// The distribution's state: the masks, the faces of every group bit and the bits not in use.
class Distribution {
public:
  Distribution(QsArray<uint32_t>& groups, int faceCount) : m_groups(groups) {
    groups.assign(faceCount, 1u);
    for (QsBoolArray& m : m_members) m.assign(faceCount, false);
    m_members[0].setAll();
  }

  // Separates faces a and b; false once every bit is in use.
  bool separate(int a, int b) {
    const int A = a < b ? a : b;
    const int B = a < b ? b : a;
    // Each shared bit is dealt with in turn, so that at most one of the two faces keeps it. With
    // three faces, separating 0 and 1 turns the masks 1, 1, 1 into 2, 1, 3; separating 0 and 2
    // then gives 2, 1, 1, as face 2 falls back on bit 0.
    uint32_t shared = m_groups[A] & m_groups[B];
    for (int n = std::popcount(shared); n > 0; --n) {
      // Tested before c is released, because face A may need a fresh bit below. Stopping here
      // leaves the bits already split as they are.
      if (m_free == 0) return false;
      const uint32_t c = lowestBit(shared);
      shared &= ~c;
      m_free |= c;
      QsBoolArray& members = m_members[bitIndex(c)];
      members.clear(B);
      members.clear(A);
      // Taken after A and B have left c, so these groups cover its remaining faces: a face already
      // in one of them can give up c and stay smooth with those.
      const uint32_t supersets = supersetsOf(c);

      uint32_t nb = m_groups[B] & supersets;
      if (nb) {
        nb = lowestBit(nb);
      } else {
        members.set(B);
        nb = c;
      }
      replaceBit(m_groups[B], c, nb);
      m_free &= ~nb;

      uint32_t na = m_groups[A] & supersets;
      if (na) {
        na = lowestBit(na);
      } else if (nb == c) {
        // B has kept c, so A gets an unused bit with its own copy of the group: the remaining
        // faces plus A, minus B. The copy also overwrites whatever an earlier use of that bit left
        // behind.
        na = lowestBit(m_free);
        QsBoolArray& moved = m_members[bitIndex(na)];
        moved.copy(members, false);
        moved.set(A);
        moved.clear(B);
      } else {
        members.set(A);
        na = c;
      }
      replaceBit(m_groups[A], c, na);
      m_free &= ~na;

      // Faces smooth with both stay smooth with both.
      for (int f = 0; f < m_groups.size(); ++f)
        if (f != A && f != B && (m_groups[f] & c)) replaceBit(m_groups[f], c, nb | na);
    }
    return true;
  }

private:
  // The group bits other than c whose faces include every face of group c.
  uint32_t supersetsOf(uint32_t c) const {
    const QsBoolArray& members = m_members[bitIndex(c)];
    uint32_t result = 0;
    // An empty group counts as contained in every other one, even in unused bits, whose face lists
    // may be out of date. The caller therefore masks the result with the bits a face holds.
    for (int k = 0; k < 32; ++k) {
      const uint32_t bit = 1u << k;
      if (bit == c) continue;
      bool contains = true;
      for (int f = members.findFirst(true); f >= 0 && contains; f = members.findFirst(true, f + 1))
        contains = m_members[k].get(f);
      if (contains) result |= bit;
    }
    return result;
  }

  QsArray<uint32_t>& m_groups;
  QsBoolArray m_members[32];
  uint32_t m_free = ~1u;
};

}  // namespace

void VxSmoothNormalsCacheData::computeSeparateFacesFromCreaseAngle(QsArray<int>& pairs,
                                                                   const VxFaceNormalsCacheData& faceNormals,
                                                                   const VxEdge2FacesCacheData& edge2Faces,
                                                                   float creaseThreshold) {
  const QsArray<Vector3f>& normals = faceNormals.m_normals;
  pairs.reserve(pairs.size() + normals.size() * 3 / 2);
  for (int e = 0; e < edge2Faces.getNumEdges(); ++e) {
    // The offset test keeps both entries read below inside m_faces.
    if (edge2Faces.getNumFaces(e) != 2 || edge2Faces.m_offsets[e] + 2 > edge2Faces.m_faces.size()) continue;
    const DirIndex* faces = edge2Faces.getFacesIndexes(e);
    const int f1 = faces[0].getIndex();
    const int f2 = faces[1].getIndex();
    if (f1 < 0 || f2 < 0 || f1 >= normals.size() || f2 >= normals.size()) continue;
    // For unit normals the dot product is the cosine of the angle between them: with a threshold
    // of 0.5, faces at 90 degrees (0) are listed and faces at 45 degrees (about 0.71) are not.
    if (Vector3f::dot(normals[f1], normals[f2]) < creaseThreshold) {
      pairs.push_back(f1);
      pairs.push_back(f2);
    }
  }
}

void VxSmoothNormalsCacheData::createSmoothingGroups(QsArray<uint32_t>& groups, int faceCount,
                                                     const QsArray<int>& pairs) {
  Distribution distribution(groups, faceCount < 0 ? 0 : faceCount);
  for (int k = 0; k + 1 < pairs.size(); k += 2) {
    const int a = pairs[k];
    const int b = pairs[k + 1];
    if (a < 0 || b < 0 || a >= faceCount || b >= faceCount) continue;
    // Pairs not reached keep any bits they still share, and so stay smooth.
    if (!distribution.separate(a, b)) return;
  }
}

void VxSmoothNormalsCacheData::buildCacheFromSmoothingGroup(const uint32_t* groups,
                                                            const VxFaceNormalsCacheData& faceNormals,
                                                            const QsArray<int>& faces, const QsArray<int>& loops,
                                                            const QsArray<int>& vertices,
                                                            const VxPoint2FacesCacheData& point2Faces) {
  const int numSlots = vertices.size();
  // Filled with zeros first, so that slots skipped below, and all slots when groups is null, keep
  // a zero normal.
  m_normals.assign(numSlots, Vector3f());
  if (!groups) return;
  const QsArray<Vector3f>& normals = faceNormals.m_normals;
  const int numFaces = normals.size();
  const QsArray<int>& offsets = point2Faces.m_offsets;
  const QsArray<int>& list = point2Faces.m_list;
  auto build = [&](int slot, int c) {
    const int p = vertices[slot];
    if (c < 0 || c >= numFaces || p < 0 || p + 1 >= offsets.size()) return;
    Vector3f sum;
    for (int j = offsets[p]; j < offsets[p + 1] && j < list.size(); ++j) {
      const int f = list[j];
      if (f >= 0 && f < numFaces && (groups[f] & groups[c])) sum += normals[f];
    }
    sum.normalize();
    m_normals[slot] = sum;
  };
  // With four slots per face in face order, slot 6 belongs to face 1, so faces and loops need no
  // walk.
  if (isAllQuadLayout(faces, vertices)) {
    for (int s = 0; s < numSlots; ++s) build(s, s / 4);
    return;
  }
  for (int f = 0; f + 1 < faces.size(); ++f)
    for (int l = faces[f]; l < faces[f + 1] && l + 1 < loops.size(); ++l)
      for (int s = loops[l]; s < loops[l + 1] && s < numSlots; ++s)
        if (s >= 0) build(s, f);
}
