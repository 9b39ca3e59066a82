/*
 * Checks that the index arrays of a mesh stay in range before they are followed: faces into loops,
 * loops into vertices, vertices into points, and UV indices into UVs.
 */
#include "geometry/Data/Geometry/VxMeshArraysCheck.h"

namespace {

bool offsetsAllWithin(const QsArray<int>& offsets, int limit) {
  for (int k = 0; k + 1 < offsets.size(); ++k)
    if (offsets[k] < 0 || offsets[k + 1] < offsets[k] || offsets[k + 1] > limit) return false;
  // The loop above compares pairs, so a lone offset is tested here.
  return offsets.empty() || (offsets[0] >= 0 && offsets[0] <= limit);
}

}  // namespace

bool meshIndicesAreSound(const QsArray<int>& faces, const QsArray<int>& loops, const QsArray<int>& vertices,
                         int numPoints) {
  const int numSlots = vertices.size();
  const bool quads = faces.size() < 2 && numSlots > 0 && numSlots % 4 == 0;
  if (!quads) {
    if (loops.empty() && faces.size() > 1) return false;
    // An offset may equal the limit: three loop offsets describe two loops, so a face offset may
    // be at most 2.
    if (!offsetsAllWithin(faces, loops.size() - 1) || !offsetsAllWithin(loops, numSlots)) return false;
  }
  for (int s : vertices)
    if (s < 0 || s >= numPoints) return false;
  return true;
}

bool uvIndicesAreSound(const QsArray<Vector2f>& uvs, const QsArray<int>& uvIndices, int numSlots) {
  if (uvIndices.size() < numSlots) return false;
  for (int i = 0; i < numSlots; ++i)
    if (uvIndices[i] < 0 || uvIndices[i] >= uvs.size()) return false;
  return true;
}
