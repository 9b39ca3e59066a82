#include "geometry/Operation/Selection/VxSubSelAlgo.h"

#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"
#include "kernel/KCacheMemory.h"

#include <algorithm>

namespace {

int largestPlusOne(const QsArray<int>& values) {
  int largest = -1;
  for (int v : values) largest = std::max(largest, v);
  return largest + 1;
}

// Collects the values that visit(callback) reports, each once in first-met order: a first pass
// zeroes their marks and counts them, a second appends the unmarked ones.
template <class Visit>
void collect(Visit visit, QsArray<int>& out, char* marks) {
  int count = 0;
  visit([&](int v) {
    marks[v] = 0;
    ++count;
  });
  out.clear();
  out.reserve(count);
  visit([&](int v) {
    if (marks[v] == 0) {
      marks[v] = 1;
      out.push_back(v);
    }
  });
}

}  // namespace

bool VxSubSelAlgo::mergeIndicesHP(QsArray<int>& target, const QsArray<int>& added, char* marks) {
  if (!marks) return false;
  if (added.empty()) return true;
  if (target.empty()) {
    target = added;
    return true;
  }
  target.reserve(target.size() + added.size());
  for (int v : added) marks[v] = 0;
  for (int v : target) marks[v] = 1;
  for (int v : added) {
    if (marks[v] == 0) {
      marks[v] = 1;
      target.push_back(v);
    }
  }
  return true;
}

void VxSubSelAlgo::mergeIndicesHP(QsArray<int>& target, const QsArray<int>& added, int size) {
  if (size == -1) size = std::max(largestPlusOne(target), largestPlusOne(added));
  KCacheMemory memory(&KCacheMemoryServer::getDefaultManager());
  memory.setInitWithZeros(false);
  // An empty piece is never touched: both lists are then empty or hold no element to mark.
  char dummy = 0;
  char* marks = size > 0 ? static_cast<char*>(memory.alloc(size)) : &dummy;
  if (marks) mergeIndicesHP(target, added, marks);
  memory.clear();
}

bool VxSubSelAlgo::getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>& faceOffsets,
                                      const QsArray<int>& loopOffsets, const QsArray<int>& vertices,
                                      QsArray<int>& out, char* marks) {
  if (!marks) return false;
  collect(
      [&](auto&& report) {
        for (int f : faces) {
          int end = loopOffsets[faceOffsets[f + 1]];
          for (int s = loopOffsets[faceOffsets[f]]; s < end; ++s) report(vertices[s]);
        }
      },
      out, marks);
  return true;
}

bool VxSubSelAlgo::getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>& vertices,
                                      QsArray<int>& out, char* marks) {
  if (!marks) return false;
  collect(
      [&](auto&& report) {
        for (int f : faces)
          for (int s = 4 * f; s < 4 * f + 4; ++s) report(vertices[s]);
      },
      out, marks);
  return true;
}

void VxSubSelAlgo::getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>* faceOffsets,
                                      const QsArray<int>* loopOffsets, const QsArray<int>& vertices,
                                      QsArray<int>& out, char* marks) {
  if (faceOffsets && loopOffsets)
    getPointsInFacesHP(faces, *faceOffsets, *loopOffsets, vertices, out, marks);
  else
    getPointsInFacesHP(faces, vertices, out, marks);
}

bool VxSubSelAlgo::getFacesAdjacentToPointsHP(const QsArray<int>& points, const QsArray<int>& offsets,
                                              const QsArray<int>& faces, QsArray<int>& out,
                                              char* marks) {
  if (!marks) return false;
  collect(
      [&](auto&& report) {
        for (int p : points)
          for (int k = offsets[p]; k < offsets[p + 1]; ++k) report(faces[k]);
      },
      out, marks);
  return true;
}

bool VxSubSelAlgo::getFacesAdjacentToPointsHP(const QsArray<int>& points,
                                              const VxPoint2FacesCacheData& pointFaces,
                                              QsArray<int>& out, char* marks) {
  return getFacesAdjacentToPointsHP(points, pointFaces.getOffsets(), pointFaces.getList(), out,
                                    marks);
}
