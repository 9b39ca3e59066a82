/*
 * Merges equal points into indices, links every loop as a successor chain, and joins separate
 * loops through paired bridge points. The triangulation only proposes bridges: an edge is taken
 * when its ends lie on loops not yet connected, so bridges never form a cycle among loops. The
 * final walk starts at each point not yet visited, crosses a bridge wherever it meets one and
 * otherwise follows the chain. A single loop needs no bridges and takes a short path of its own.
 */
#include "geometry/Data/Geometry/VxOneLoopFaces.h"

#include "core/BinarySort.h"
#include "core/QsBoolArray.h"

#include <cstdint>
#include <cstring>

namespace {

// Connected loops are recorded as bits of a uint32_t, which limits the count to 32.
constexpr int kMaxLoops = 32;

// Equality has to match the byte-wise sort, or equal points might not end up side by side. As a
// result 0 and -0 are different points here.
bool sameBytes(const Vector3f& a, const Vector3f& b) { return std::memcmp(&a, &b, sizeof(Vector3f)) == 0; }

}  // namespace

bool doOneLoopFaces(const QsArray<int>& loopOffsets, const QsArray<Vector3f>& loopPoints,
                    const QsArray<Vector3f>& trianglePoints, QsArray<int>& faceOffsets, QsArray<int>& vertices,
                    QsArray<Vector3f>& points) {
  const int numLoops = loopOffsets.size() - 1;
  if (numLoops < 1 || numLoops > kMaxLoops) return false;
  for (int k = 0; k < numLoops; ++k)
    if (loopOffsets[k] < 0 || loopOffsets[k + 1] < loopOffsets[k] || loopOffsets[k + 1] > loopPoints.size())
      return false;

  // Distinct points, by their bytes.
  QsArray<Vector3f> all(loopPoints);
  all.insert(all.end(), trianglePoints.begin(), trianglePoints.end());
  const int n = all.size();
  QsArray<int> order(n);
  if (n > 0) {
    // Three floats without padding: stray padding bytes would make equal points look different.
    static_assert(sizeof(Vector3f) == 12);
    BinarySort sorter;
    sorter.addItem(reinterpret_cast<const unsigned char*>(all.begin()), sizeof(Vector3f));
    sorter.sort(n, order.begin());
  }
  points.clear();
  QsArray<int> mapped(n, -1);
  for (int k = 0; k < n; ++k) {
    const Vector3f& p = all[order[k]];
    if (points.empty() || !sameBytes(points.back(), p)) points.push_back(p);
    // Duplicates share one index: if A sorts before B, the input A, B, A maps to 0, 1, 0.
    mapped[order[k]] = points.size() - 1;
  }
  const int* loopIndex = mapped.begin();
  const int* triangleIndex = mapped.begin() + loopPoints.size();

  faceOffsets.assign(1, 0);
  vertices.clear();
  if (numLoops == 1) {
    for (int i = loopOffsets[0]; i < loopOffsets[1]; ++i)
      if (vertices.empty() || vertices.back() != loopIndex[i]) vertices.push_back(loopIndex[i]);
    // Drops a repeated closing point, so A, B, C, A becomes A, B, C. A loop collapsed to one point
    // loses that point as well, and no face is produced.
    if (!vertices.empty() && vertices.back() == vertices[0]) vertices.pop_back();
    if (vertices.empty())
      points.clear();
    else
      faceOffsets.push_back(vertices.size());
    return true;
  }

  const int numPoints = points.size();
  QsArray<int> loopOf(numPoints, -1), successor(numPoints, -1), partner(numPoints, -1);
  for (int k = 0; k < numLoops; ++k) {
    if (loopOffsets[k + 1] == loopOffsets[k]) continue;
    // Starting from the last point closes the chain and skips a repeated closing point.
    int prev = loopIndex[loopOffsets[k + 1] - 1];
    for (int i = loopOffsets[k]; i < loopOffsets[k + 1]; ++i) {
      const int m = loopIndex[i];
      if (m == prev) continue;
      // A point has room for one successor only, so a second visit, from another loop or the same
      // one, is refused.
      if (loopOf[m] != -1) return false;
      loopOf[m] = k;
      successor[prev] = m;
      prev = m;
    }
  }

  uint32_t mask[kMaxLoops] = {};
  const int numCorners = trianglePoints.size() / 3 * 3;
  for (int t = 0; t < numCorners; t += 3) {
    for (int c = 0; c < 3; ++c) {
      const int a = triangleIndex[t + c];
      const int b = triangleIndex[t + (c + 1) % 3];
      const int la = loopOf[a];
      const int lb = loopOf[b];
      if (la == lb || la < 0 || lb < 0 || (mask[la] & (1u << lb))) continue;
      // A point bridges once: a second partner would leave the first bridge without a way back
      // and send the walk round a cycle that never reaches its start.
      if (partner[a] >= 0 || partner[b] >= 0) continue;
      // Merges both groups and gives every member the bits of all the others. With loops 0 and 1
      // joined, a bridge from 1 to 2 makes joined 0b111 and the masks 0b110, 0b101 and 0b011.
      const uint32_t joined = mask[la] | mask[lb] | (1u << la) | (1u << lb);
      for (int i = 0; i < numLoops; ++i)
        if (joined & (1u << i)) mask[i] = joined & ~(1u << i);
      partner[a] = b;
      partner[b] = a;
    }
  }

  // Each point is appended at most twice (along its loop and over its bridge): a walk longer
  // than that cannot close.
  QsBoolArray visited(numPoints, false);
  const int maxSteps = 2 * numPoints + 2;
  for (int start = visited.findFirst(false); start >= 0; start = visited.findFirst(false, start + 1)) {
    int current = start;
    int steps = 0;
    for (;;) {
      if (++steps > maxSteps) return false;
      visited.set(current);
      vertices.push_back(current);
      // With loops 0 1 2 3 and 4 5 6 and a bridge between 0 and 4, the walk gives 0 4 5 6 4 0 1 2
      // 3. Both bridge ends appear twice.
      if (partner[current] >= 0) {
        current = partner[current];
        visited.set(current);
        vertices.push_back(current);
      }
      const int next = successor[current];
      if (next < 0) return false;
      if (next == start) break;
      current = next;
    }
    faceOffsets.push_back(vertices.size());
  }
  return true;
}
