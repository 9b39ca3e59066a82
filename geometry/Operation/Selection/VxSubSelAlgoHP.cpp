/*
 * Gathers, merges and deduplicates lists of indices without sorting, using one marker byte per
 * possible index value. A collecting method builds a visit, a lambda that reports the values of
 * the runs it covers, and hands it to collect, which runs it twice. The forms taking char* work in
 * the caller's buffer and return false when it is null; the forms taking a size borrow scratch
 * memory and then follow the same path. Values are used directly as subscripts into the marks, so
 * they must be non-negative and below the buffer size.
 */
#include "geometry/Operation/Selection/VxSubSelAlgo.h"

#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"
#include "kernel/KCacheMemory.h"

#include <algorithm>

namespace {

// Starting at -1 makes an empty list give 0, which asks for an empty buffer. For {4, 0, 7} the
// result is 8, just enough for marks[7] to exist.
int largestPlusOne(const QsArray<int>& values) {
  int largest = -1;
  for (int v : values) largest = std::max(largest, v);
  return largest + 1;
}

// Collects the values that visit(callback) reports, each once in first-met order: a first pass
// zeroes their marks and counts them, a second appends the unmarked ones.
template <class Visit>
void collect(Visit visit, QsArray<int>& out, char* marks) {
  // The count includes repeats, so it is an upper bound for the reserve: values 5, 2, 5 count as 3
  // while out ends up as {5, 2}.
  int count = 0;
  visit([&](int v) {
    marks[v] = 0;
    ++count;
  });
  // The arrays are read again after this clear, so out must not be one of the arrays the visit
  // runs over.
  out.clear();
  out.reserve(count);
  visit([&](int v) {
    if (marks[v] == 0) {
      marks[v] = 1;
      out.push_back(v);
    }
  });
}

// Runs use(marks) with a marker buffer of size bytes from the kernel's scratch memory, not
// zeroed: the marker-buffer forms write every mark before they test it.
template <class Use>
void withScratchMarks(int size, Use use) {
  // The buffer is released by the clear below, so use must not keep the pointer after it returns.
  KCacheMemory memory(&KCacheMemoryServer::getDefaultManager());
  memory.setInitWithZeros(false);
  // An empty buffer is never touched: there is no index to mark.
  char dummy = 0;
  // The dummy address keeps the pointer non-null for size 0, so use still runs and can, for
  // instance, empty its output. A null pointer is thus left to mean that the allocation gave
  // nothing, and use is then skipped.
  char* marks = size > 0 ? static_cast<char*>(memory.alloc(size)) : &dummy;
  if (marks) use(marks);
  memory.clear();
}

// The largest value a collecting visit reports, plus one (0 when it reports none).
template <class Visit>
int visitedSize(Visit visit) {
  // Costs one extra pass over the runs, which callers avoid by passing a size they already know.
  int largest = -1;
  visit([&](int v) { largest = std::max(largest, v); });
  return largest + 1;
}

// The collecting forms over the visits below: with marks, or with a scratch buffer of size
// bytes (-1: found from the visit).
template <class Visit>
bool collectWithMarks(Visit visit, QsArray<int>& out, char* marks) {
  // Without a buffer out keeps its old content, because the clear happens inside collect.
  if (!marks) return false;
  collect(visit, out, marks);
  return true;
}

// A size other than -1 is not compared with the values, so it has to exceed the largest one: at
// least 8 if 7 can occur. With -1 the visit runs three times, once for the size and twice to
// collect.
template <class Visit>
void collectWithSize(Visit visit, QsArray<int>& out, int size) {
  if (size == -1) size = visitedSize(visit);
  withScratchMarks(size, [&](char* marks) { collect(visit, out, marks); });
}

// Visits of the collecting forms: every value, in first-met order, of the runs they read (index
// parts of directed entries). They hold references to the arrays (bound afresh, so that they
// outlive the making call).
int valueOf(int v) { return v; }
// Dropping the direction gives an edge met both ways a single mark, so it is listed once.
int valueOf(const DirIndex& d) { return d.getIndex(); }

// The values at the corners of the listed faces: through the offsets, or four per face.
template <class T>
auto cornersOfFaces(const QsArray<int>& faces, const QsArray<int>& faceOffsets, const QsArray<int>& loopOffsets,
                    const QsArray<T>& values) {
  return [&faces = faces, &faceOffsets = faceOffsets, &loopOffsets = loopOffsets, &values = values](auto&& report) {
    for (int f : faces) {
      // Two lookups lead from a face to its loops and from a loop to its corners; the end is where
      // the next face's first loop begins, so all loops of the face are covered. With faceOffsets
      // {0, 1, 3} and loopOffsets {0, 4, 8, 11}, face 1 owns loops 1 and 2 and its corners run
      // from 4 up to 10. Both arrays need a closing entry after the last element.
      const int end = loopOffsets[faceOffsets[f + 1]];
      for (int s = loopOffsets[faceOffsets[f]]; s < end; ++s) report(valueOf(values[s]));
    }
  };
}

template <class T>
auto cornersOfQuads(const QsArray<int>& faces, const QsArray<T>& values) {
  // The parameter report is generic because the sizing, zeroing and appending passes hand in
  // lambdas of different types. Face 2 covers corners 8 to 11.
  return [&faces = faces, &values = values](auto&& report) {
    for (int f : faces)
      for (int s = 4 * f; s < 4 * f + 4; ++s) report(valueOf(values[s]));
  };
}

// The values in the runs of the listed elements.
template <class T>
auto valuesOfRuns(const QsArray<int>& elements, const QsArray<int>& offsets, const QsArray<T>& values) {
  // The run of p ends where that of p + 1 starts, so offsets needs one entry more than there are
  // elements; two equal neighbours make an empty run.
  return [&elements = elements, &offsets = offsets, &values = values](auto&& report) {
    for (int p : elements)
      for (int k = offsets[p]; k < offsets[p + 1]; ++k) report(valueOf(values[k]));
  };
}

}  // namespace

bool VxSubSelAlgo::mergeIndicesHP(QsArray<int>& target, const QsArray<int>& added, char* marks) {
  if (!marks) return false;
  if (added.empty()) return true;
  // With nothing to compare against, the list is taken over as it stands and no mark is written.
  if (target.empty()) {
    target = added;
    return true;
  }
  target.reserve(target.size() + added.size());
  // Zeroing must come before marking the target: the other way round, a value in both lists would
  // lose its mark and be appended again. With target {4, 7} and added {7, 2, 2}, 7 ends up marked,
  // the first 2 is appended and marked, the second is skipped, giving {4, 7, 2}.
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
  // Both lists write marks, so the size has to cover the target's values as well as the added
  // ones.
  if (size == -1) size = std::max(largestPlusOne(target), largestPlusOne(added));
  // The char* argument selects the overload above, so this does not call itself.
  withScratchMarks(size, [&](char* marks) { mergeIndicesHP(target, added, marks); });
}

bool VxSubSelAlgo::makeUniqueIndicesHP(QsArray<int>& list, char* marks) {
  if (!marks) return false;
  for (int v : list) marks[v] = 0;
  int kept = 0;
  // Compacts in place: kept never runs ahead of k, so no unread entry is overwritten. {5, 2, 5, 9}
  // becomes {5, 2, 9, 9} with kept at 3, and the resize cuts the leftover tail.
  for (int k = 0; k < list.size(); ++k) {
    const int v = list[k];
    if (marks[v] != 0) continue;
    marks[v] = 1;
    list[kept++] = v;
  }
  list.resize(kept);
  return true;
}

void VxSubSelAlgo::makeUniqueIndicesHP(QsArray<int>& list, int size) {
  if (size == -1) size = largestPlusOne(list);
  withScratchMarks(size, [&](char* marks) { makeUniqueIndicesHP(list, marks); });
}

bool VxSubSelAlgo::getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>& faceOffsets,
                                      const QsArray<int>& loopOffsets, const QsArray<int>& vertices,
                                      QsArray<int>& out, char* marks) {
  return collectWithMarks(cornersOfFaces(faces, faceOffsets, loopOffsets, vertices), out, marks);
}

bool VxSubSelAlgo::getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>& vertices,
                                      QsArray<int>& out, char* marks) {
  return collectWithMarks(cornersOfQuads(faces, vertices), out, marks);
}

// Chooses the layout at run time: unless both offset arrays are given, the faces are read as
// quads. The inner result is dropped, so null marks leave out unchanged without notice.
void VxSubSelAlgo::getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>* faceOffsets,
                                      const QsArray<int>* loopOffsets, const QsArray<int>& vertices,
                                      QsArray<int>& out, char* marks) {
  if (faceOffsets && loopOffsets)
    getPointsInFacesHP(faces, *faceOffsets, *loopOffsets, vertices, out, marks);
  else
    getPointsInFacesHP(faces, vertices, out, marks);
}

// An edge shared by two listed faces is reported from both and kept at its first meeting.
bool VxSubSelAlgo::getEdgesInFacesHP(const QsArray<int>& faces, const QsArray<int>& faceOffsets,
                                     const QsArray<int>& loopOffsets, const QsArray<DirIndex>& faceEdges,
                                     QsArray<int>& out, char* marks) {
  return collectWithMarks(cornersOfFaces(faces, faceOffsets, loopOffsets, faceEdges), out, marks);
}

bool VxSubSelAlgo::getEdgesInFacesHP(const QsArray<int>& faces, const QsArray<DirIndex>& faceEdges,
                                     QsArray<int>& out, char* marks) {
  return collectWithMarks(cornersOfQuads(faces, faceEdges), out, marks);
}

// Marks are indexed by face here, not by point, so the buffer must cover the face indices.
bool VxSubSelAlgo::getFacesAdjacentToPointsHP(const QsArray<int>& points, const QsArray<int>& offsets,
                                              const QsArray<int>& faces, QsArray<int>& out, char* marks) {
  return collectWithMarks(valuesOfRuns(points, offsets, faces), out, marks);
}

bool VxSubSelAlgo::getFacesAdjacentToPointsHP(const QsArray<int>& points,
                                              const VxPoint2FacesCacheData& pointFaces, QsArray<int>& out,
                                              char* marks) {
  return getFacesAdjacentToPointsHP(points, pointFaces.getOffsets(), pointFaces.getList(), out, marks);
}

bool VxSubSelAlgo::getFacesAdjacentToEdgesHP(const QsArray<int>& edges, const QsArray<int>& offsets,
                                             const QsArray<DirIndex>& faces, QsArray<int>& out, char* marks) {
  return collectWithMarks(valuesOfRuns(edges, offsets, faces), out, marks);
}

// The size bounds the vertex indices stored in vertices, not the face numbers in faces.
void VxSubSelAlgo::getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>& faceOffsets,
                                      const QsArray<int>& loopOffsets, const QsArray<int>& vertices,
                                      QsArray<int>& out, int size) {
  collectWithSize(cornersOfFaces(faces, faceOffsets, loopOffsets, vertices), out, size);
}

void VxSubSelAlgo::getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>& vertices, QsArray<int>& out,
                                      int size) {
  collectWithSize(cornersOfQuads(faces, vertices), out, size);
}

// Here the size bounds the edge indices held in faceEdges.
void VxSubSelAlgo::getEdgesInFacesHP(const QsArray<int>& faces, const QsArray<int>& faceOffsets,
                                     const QsArray<int>& loopOffsets, const QsArray<DirIndex>& faceEdges,
                                     QsArray<int>& out, int size) {
  collectWithSize(cornersOfFaces(faces, faceOffsets, loopOffsets, faceEdges), out, size);
}

void VxSubSelAlgo::getEdgesInFacesHP(const QsArray<int>& faces, const QsArray<DirIndex>& faceEdges,
                                     QsArray<int>& out, int size) {
  collectWithSize(cornersOfQuads(faces, faceEdges), out, size);
}

void VxSubSelAlgo::getFacesAdjacentToPointsHP(const QsArray<int>& points, const QsArray<int>& offsets,
                                              const QsArray<int>& faces, QsArray<int>& out, int size) {
  collectWithSize(valuesOfRuns(points, offsets, faces), out, size);
}

// The size bounds the face indices found in the runs, not the edges listed.
void VxSubSelAlgo::getFacesAdjacentToEdgesHP(const QsArray<int>& edges, const QsArray<int>& offsets,
                                             const QsArray<DirIndex>& faces, QsArray<int>& out, int size) {
  collectWithSize(valuesOfRuns(edges, offsets, faces), out, size);
}
