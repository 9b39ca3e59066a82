#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxMultiCacheBuilderManager.h"
#include "kernel/KCacheMemory.h"

#include <algorithm>
#include <cstdint>
#include <memory>

VX_DATA_TYPE_DEFINITIONS(VxFaceSetTopologyCacheData, VxMultiCacheData, "FaceSetTopologyCacheData")

VxMultiCacheBuilderManager* VxFaceSetTopologyCacheData::m_builders = nullptr;

namespace {

// The raw-array test of the all-quad layout: no face offsets, slots in whole quads.
bool isQuadLayout(const QsArray<int>& faces, int numSlots) {
  return faces.size() < 2 && numSlots > 0 && numSlots % 4 == 0;
}

// Calls visit(face, begin, end) for every loop of every face, faces and loops in order; in the
// quad layout face k is the one loop of slots 4k to 4k + 3.
template <class Visit>
void forEachLoop(bool quads, const QsArray<int>& faces, const QsArray<int>& loops, int numSlots,
                 Visit visit) {
  if (quads) {
    for (int f = 0; 4 * f + 4 <= numSlots; ++f) visit(f, 4 * f, 4 * f + 4);
    return;
  }
  const int numFaces = faces.size() - 1;
  for (int f = 0; f < numFaces; ++f)
    for (int l = faces[f]; l < faces[f + 1]; ++l) visit(f, loops[l], loops[l + 1]);
}

// Calls visit(face, slot, nextSlot) for every slot.
template <class Visit>
void forEachSlot(bool quads, const QsArray<int>& faces, const QsArray<int>& loops, int numSlots,
                 Visit visit) {
  forEachLoop(quads, faces, loops, numSlots, [&](int f, int begin, int end) {
    for (int s = begin; s < end; ++s) visit(f, s, s + 1 < end ? s + 1 : begin);
  });
}

// Exclusive prefix sums of count[0 ... n - 1] in place.
void toStarts(int* count, int n) {
  int sum = 0;
  for (int k = 0; k < n; ++k) {
    int c = count[k];
    count[k] = sum;
    sum += c;
  }
}

// Stable two-pass counting sort of the slot references 0 ... n - 1 by their edges, second point
// then first point: sorted receives them in ascending (first, second) order, equal edges in
// slot order.
void sortEdgeRefs(const QsArray<VxEdgeData>& edges, int n, int numPoints, QsArray<int>& sorted) {
  QsArray<int> starts(2 * numPoints + 2, 0);
  int* byFirst = starts.begin();
  int* bySecond = byFirst + numPoints + 1;
  for (int i = 0; i < n; ++i) {
    ++byFirst[edges[i].getFirst()];
    ++bySecond[edges[i].getSecond()];
  }
  toStarts(byFirst, numPoints);
  toStarts(bySecond, numPoints);
  QsArray<int> bySecondOrder(n);
  for (int i = 0; i < n; ++i) bySecondOrder[bySecond[edges[i].getSecond()]++] = i;
  sorted.resize(n);
  for (int k = 0; k < n; ++k) {
    int i = bySecondOrder[k];
    sorted[byFirst[edges[i].getFirst()]++] = i;
  }
}

bool facesOfFaceSetAreEmpty(const VxFaceSetData& fs) {
  return fs.m_points.empty() || fs.m_vertices.empty() || (!fs.m_allQuads && fs.m_faces.size() == 1);
}

// The face-as-edges entry of every slot, by binary search in the edges part.
void lookUpSlotEdges(const VxFaceSetData& fs, const VxEdgesCacheData& edges, QsArray<DirIndex>& out) {
  const QsArray<int>& v = fs.m_vertices;
  out.resize(v.size());
  forEachSlot(fs.m_allQuads, fs.m_faces, fs.m_loops, v.size(), [&](int, int s, int next) {
    int index = edges.findEdge(VxEdgeData(v[s], v[next]));
    out[s] = DirIndex(index, edges.getEdges()[index].getFirst() != v[s] ? 1 : 0);
  });
}

// A slot's reference in the combined pass: the edge's larger point, the slot, and the face with
// the slot's direction as a raw DirIndex.
struct SlotRef {
  int32_t second;
  int32_t slot;
  int32_t face;
};

// Buckets up to this size are ordered by insertion, in place: cheaper than a counting pass for
// the few edges at an ordinary point.
constexpr int k_insertionBucket = 32;

// Orders every bucket p (refs[starts[p]] to refs[starts[p + 1] - 1]) by the larger point, stably.
// Small buckets are sorted in place by insertion; the references of all larger buckets (the
// fan around a point of high valence) go through one counting sort by their larger point
// together and are dealt back to their buckets in that order, so that the cost stays linear in
// references plus points whatever the valence.
void sortBucketsBySecond(SlotRef* refs, const int* starts, int numPoints) {
  int numLarge = 0;
  for (int p = 0; p < numPoints; ++p) {
    SlotRef* const begin = refs + starts[p];
    SlotRef* const end = refs + starts[p + 1];
    if (end - begin > k_insertionBucket) {
      numLarge += static_cast<int>(end - begin);
      continue;
    }
    for (SlotRef* r = begin + 1; r < end; ++r) {
      const SlotRef moved = *r;
      SlotRef* q = r;
      for (; q > begin && q[-1].second > moved.second; --q) *q = q[-1];
      *q = moved;
    }
  }
  if (numLarge == 0) return;

  auto isLarge = [&](int p) { return starts[p + 1] - starts[p] > k_insertionBucket; };
  // bySecond[q + 1] counts the large buckets' references ending at q, then runs as the cursor
  // of q's run in sorted.
  std::unique_ptr<int[]> bySecond(new int[numPoints + 1]());
  for (int p = 0; p < numPoints; ++p)
    if (isLarge(p))
      for (int pos = starts[p]; pos < starts[p + 1]; ++pos) ++bySecond[refs[pos].second + 1];
  for (int q = 1; q <= numPoints; ++q) bySecond[q] += bySecond[q - 1];
  struct Dealt {
    SlotRef ref;
    int32_t bucket;
  };
  std::unique_ptr<Dealt[]> sorted(new Dealt[numLarge]);
  for (int p = 0; p < numPoints; ++p)
    if (isLarge(p))
      for (int pos = starts[p]; pos < starts[p + 1]; ++pos) sorted[bySecond[refs[pos].second]++] = {refs[pos], p};
  // Dealt in ascending larger point, each bucket's own references in their former order: every
  // bucket ends up sorted and stable. bySecond is free again and serves as the buckets' cursors.
  int* const cursor = bySecond.get();
  for (int p = 0; p < numPoints; ++p) cursor[p] = starts[p];
  for (int k = 0; k < numLarge; ++k) refs[cursor[sorted[k].bucket]++] = sorted[k].ref;
}

}  // namespace

void VxFaceSetTopologyCacheData::initClass(VxDataType*) {
  m_builders = new VxMultiCacheBuilderManager;
  m_builders->addCacheBuilder<buildEdges>(1, 0);
  m_builders->addCacheBuilder<buildFaceAsEdges>(2, 1);
  m_builders->addCacheBuilder<buildPoint2Faces>(4, 0);
  m_builders->addCacheBuilder<buildPoint2Edges>(8, 1);
  m_builders->addCacheBuilder<buildEdge2Faces>(16, 1);
  m_builders->addCacheBuilder<buildEdges_FaceAsEdges_Edge2Faces>(19, 0);
}

void** VxFaceSetTopologyCacheData::addParameters(VxMultiCacheData* cache, void** out, unsigned char mask) {
  auto* self = static_cast<VxFaceSetTopologyCacheData*>(cache);
  if (mask & 1) *out++ = &self->m_edges;
  if (mask & 2) *out++ = &self->m_faceAsEdges;
  if (mask & 4) *out++ = &self->m_point2Faces;
  if (mask & 8) *out++ = &self->m_point2Edges;
  if (mask & 16) *out++ = &self->m_edge2Faces;
  return out;
}

void VxFaceSetTopologyCacheData::buildCache(unsigned char mask, const VxFaceSetData& faceSet) {
  initDataType();
  unsigned char requested = static_cast<unsigned char>(mask & ~m_validMask);
  if (requested & 1) {
    if (buildEdges_FaceAsEdges_Edge2Faces(&faceSet, &m_edges, &m_faceAsEdges, &m_edge2Faces)) {
      m_validMask |= 19;
      requested &= static_cast<unsigned char>(~19);
    }
  }
  buildParts(*m_builders, requested, &faceSet, addParameters);
}

void VxFaceSetTopologyCacheData::buildMultiCache_E_F2E_E2F(const VxFaceSetData& faceSet) {
  if ((m_validMask & 19) == 19) return;
  build_E_F2E_E2F(faceSet, m_edges, m_faceAsEdges, m_edge2Faces);
  m_validMask |= 19;
}

void VxFaceSetTopologyCacheData::clear() {
  m_edges.clear();
  m_faceAsEdges.clear();
  m_point2Faces.clear();
  m_point2Edges.clear();
  m_edge2Faces.clear();
  m_validMask = 0;
}

void VxFaceSetTopologyCacheData::addMemoryUsed(unsigned& used, unsigned& reserved) const {
  m_edges.addMemoryUsed(used, reserved);
  m_faceAsEdges.addMemoryUsed(used, reserved);
  m_point2Faces.addMemoryUsed(used, reserved);
  m_point2Edges.addMemoryUsed(used, reserved);
  m_edge2Faces.addMemoryUsed(used, reserved);
}

bool VxFaceSetTopologyCacheData::buildEdges(const VxFaceSetData* fs, VxEdgesCacheData* edgesCache) {
  if (!fs || !edgesCache) return false;
  QsArray<VxEdgeData>& out = edgesCache->getEdges();
  if (facesOfFaceSetAreEmpty(*fs)) {
    out.clear();
    return true;
  }
  const QsArray<int>& v = fs->m_vertices;
  const int numPoints = fs->m_points.size();
  // One edge per slot: the slot's point and the point of the slot before it.
  QsArray<VxEdgeData> work(v.size());
  int n = 0;
  forEachLoop(fs->m_allQuads, fs->m_faces, fs->m_loops, v.size(), [&](int, int begin, int end) {
    for (int s = begin; s < end; ++s) work[n++] = VxEdgeData(v[s > begin ? s - 1 : end - 1], v[s]);
  });
  QsArray<int> sorted;
  sortEdgeRefs(work, n, numPoints, sorted);
  out.resize(n);
  int kept = 0;
  for (int k = 0; k < n; ++k) {
    const VxEdgeData& e = work[sorted[k]];
    if (kept == 0 || VxEdgeData::comp(out[kept - 1], e) < 0) out[kept++] = e;
  }
  out.resize(kept);
  return true;
}

bool VxFaceSetTopologyCacheData::buildFaceAsEdges(const VxFaceSetData* fs, VxFaceAsEdgesCacheData* faceAsEdges,
                                                  const VxEdgesCacheData* edges) {
  if (!fs || !faceAsEdges || !edges) return false;
  if (facesOfFaceSetAreEmpty(*fs)) {
    faceAsEdges->clear();
    return true;
  }
  lookUpSlotEdges(*fs, *edges, faceAsEdges->m_entries);
  return true;
}

bool VxFaceSetTopologyCacheData::buildEdge2Faces(const VxFaceSetData* fs, VxEdge2FacesCacheData* edge2Faces,
                                                 const VxEdgesCacheData* edges) {
  if (!fs || !edge2Faces || !edges) return false;
  if (facesOfFaceSetAreEmpty(*fs)) {
    edge2Faces->clear();
    return true;
  }
  QsArray<DirIndex> slotEdges;
  lookUpSlotEdges(*fs, *edges, slotEdges);
  const int numEdges = edges->getEdges().size();
  QsArray<int>& offsets = edge2Faces->m_offsets;
  offsets.assign(numEdges + 2, 0);
  const int numSlots = fs->m_vertices.size();
  forEachSlot(fs->m_allQuads, fs->m_faces, fs->m_loops, numSlots,
              [&](int, int s, int) { ++offsets[slotEdges[s].getIndex() + 2]; });
  for (int e = 0; e < numEdges; ++e) offsets[e + 2] += offsets[e + 1];
  offsets.resize(numEdges + 1);
  edge2Faces->m_faces.resize(numSlots);
  forEachSlot(fs->m_allQuads, fs->m_faces, fs->m_loops, numSlots, [&](int f, int s, int) {
    const DirIndex& entry = slotEdges[s];
    edge2Faces->m_faces[offsets[entry.getIndex() + 1]++] = DirIndex(f, entry.getDir());
  });
  return true;
}

bool VxFaceSetTopologyCacheData::buildPoint2Faces(const VxFaceSetData* fs, VxPoint2FacesCacheData* point2Faces) {
  if (!fs || !point2Faces) return false;
  static const QsArray<int> noOffsets;
  return _buildPoint2Faces(fs->m_points.size(), fs->m_allQuads ? noOffsets : fs->m_faces, fs->m_loops,
                           fs->m_vertices, *point2Faces);
}

bool VxFaceSetTopologyCacheData::_buildPoint2Faces(int numPoints, const QsArray<int>& faces,
                                                   const QsArray<int>& loops, const QsArray<int>& vertices,
                                                   VxPoint2FacesCacheData& cache) {
  const bool quads = isQuadLayout(faces, vertices.size());
  if (numPoints == 0 || (!quads && faces.size() < 2)) {
    cache.clear();
    return true;
  }
  QsArray<int>& offsets = cache.m_offsets;
  offsets.assign(numPoints + 2, 0);
  // The last face seen at each point, so that a face using a point twice counts once.
  KCacheMemory memory;
  int* lastFace = static_cast<int*>(memory.alloc(numPoints * static_cast<int>(sizeof(int))));
  std::fill(lastFace, lastFace + numPoints, -1);
  forEachSlot(quads, faces, loops, vertices.size(), [&](int f, int s, int) {
    int p = vertices[s];
    if (lastFace[p] < f) {
      lastFace[p] = f;
      ++offsets[p + 2];
    }
  });
  for (int p = 0; p < numPoints; ++p) offsets[p + 2] += offsets[p + 1];
  std::fill(lastFace, lastFace + numPoints, -1);
  cache.m_list.resize(offsets[numPoints + 1]);
  offsets.resize(numPoints + 1);
  forEachSlot(quads, faces, loops, vertices.size(), [&](int f, int s, int) {
    int p = vertices[s];
    if (lastFace[p] < f) {
      lastFace[p] = f;
      cache.m_list[offsets[p + 1]++] = f;
    }
  });
  memory.clear();
  return true;
}

bool VxFaceSetTopologyCacheData::buildPoint2Edges(const VxFaceSetData* fs, VxPoint2EdgesCacheData* point2Edges,
                                                  const VxEdgesCacheData* edges) {
  if (!fs || !point2Edges || !edges) return false;
  return _buildPoint2Edges(fs->m_points.size(), *edges, *point2Edges);
}

bool VxFaceSetTopologyCacheData::_buildPoint2Edges(int numPoints, const VxEdgesCacheData& edges,
                                                   VxPoint2EdgesCacheData& point2Edges) {
  if (numPoints == 0) {
    point2Edges.m_list.clear();
    return true;
  }
  point2Edges.compute(numPoints, edges);
  return true;
}

bool VxFaceSetTopologyCacheData::build_E_F2E_E2F(const VxFaceSetData& fs, VxEdgesCacheData& edges,
                                                 VxFaceAsEdgesCacheData& faceAsEdges,
                                                 VxEdge2FacesCacheData& edge2Faces) {
  return build_E_F2E_E2F(fs.m_points.size(), fs.m_faces, fs.m_loops, fs.m_vertices, edges, faceAsEdges,
                         edge2Faces);
}

bool VxFaceSetTopologyCacheData::buildEdges_FaceAsEdges_Edge2Faces(const VxFaceSetData* fs,
                                                                   VxEdgesCacheData* edges,
                                                                   VxFaceAsEdgesCacheData* faceAsEdges,
                                                                   VxEdge2FacesCacheData* edge2Faces) {
  if (!fs || !edges || !faceAsEdges || !edge2Faces) return false;
  return build_E_F2E_E2F(*fs, *edges, *faceAsEdges, *edge2Faces);
}

bool VxFaceSetTopologyCacheData::build_E_F2E_E2F(int numPoints, const QsArray<int>& faces,
                                                 const QsArray<int>& loops, const QsArray<int>& vertices,
                                                 VxEdgesCacheData& edgesCache,
                                                 VxFaceAsEdgesCacheData& faceAsEdges,
                                                 VxEdge2FacesCacheData& edge2Faces) {
  if (numPoints == 0) return true;
  const int numSlots = vertices.size();
  const bool quads = isQuadLayout(faces, numSlots);
  QsArray<DirIndex>& slotEdges = faceAsEdges.m_entries;
  QsArray<int>& offsets = edge2Faces.m_offsets;
  QsArray<DirIndex>& edgeFaces = edge2Faces.m_faces;
  QsArray<VxEdgeData>& edges = edgesCache.getEdges();

  // One reference per slot, bucketed by the edge's smaller point (a counting sort, walk order
  // kept within a bucket), then each bucket ordered by the larger point, stably: the references
  // come out in ascending (first, second) order, equal edges in walk order.
  std::unique_ptr<SlotRef[]> refs(new SlotRef[numSlots > 0 ? numSlots : 1]);
  // starts[p + 1] counts, then runs as the insertion cursor of point p's bucket; afterwards
  // starts[p] is where bucket p begins.
  std::unique_ptr<int[]> starts(new int[numPoints + 1]());
  forEachSlot(quads, faces, loops, numSlots, [&](int, int s, int next) {
    ++starts[std::min(vertices[s], vertices[next]) + 1];
  });
  int sum = 0;
  for (int p = 1; p <= numPoints; ++p) {
    const int c = starts[p];
    starts[p] = sum;
    sum += c;
  }
  forEachSlot(quads, faces, loops, numSlots, [&](int f, int s, int next) {
    const int a = vertices[s];
    const int b = vertices[next];
    const int dir = a < b ? 0 : 1;
    refs[starts[(dir ? b : a) + 1]++] = SlotRef{dir ? a : b, s, DirIndex(f, dir).getRaw()};
  });
  const int n = sum;
  sortBucketsBySecond(refs.get(), starts.get(), numPoints);

  int numEdges = 0;
  for (int p = 0; p < numPoints; ++p)
    for (int pos = starts[p]; pos < starts[p + 1]; ++pos)
      if (pos == starts[p] || refs[pos - 1].second != refs[pos].second) ++numEdges;

  slotEdges.resize(numSlots);
  edgeFaces.resize(numSlots);
  edges.resize(numEdges);
  offsets.resize(numEdges + 1);
  int j = -1;
  for (int p = 0; p < numPoints; ++p) {
    const int end = starts[p + 1];
    for (int pos = starts[p]; pos < end; ++pos) {
      const SlotRef& r = refs[pos];
      if (pos == starts[p] || refs[pos - 1].second != r.second) {
        edges[++j].setInOrder(p, r.second);
        offsets[j] = pos;
      }
      const DirIndex face = DirIndex::fromRaw(r.face);
      slotEdges[r.slot] = DirIndex(j, face.getDir());
      edgeFaces[pos] = face;
    }
  }
  offsets[numEdges] = n;
  edges.shrink_to_fit();
  offsets.shrink_to_fit();
  return true;
}
