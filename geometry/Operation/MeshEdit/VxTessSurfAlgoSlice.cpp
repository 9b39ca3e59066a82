// Slice tessellation along cuts and automatic edge-loop slicing.
#include <cmath>

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgoDetail.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"

namespace {

// Per-coordinate distance under which the two ends of a cut on one edge close it.
constexpr float c_sliceClosed = 0.0001f;

bool sliceFinite(const Vector3f& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// Split jobs as parallel lists, in the form splitFacesAtEdges takes.
struct SliceJobs {
  // Entry i of the five lists together describes job i. An end edge of -1 matches no edge of the
  // face, so such a job inserts its point on the start edge alone.
  QsArray<int> faces, starts, ends;
  QsArray<QsArray<Vector3f>> paths;
  QsArray<QsArray<int>> links;

  // Pushing to the five lists together keeps their lengths equal, which splitFacesAtEdges demands
  // before it does anything. Leaving out the links means that no path point is joined to an
  // existing point.
  void add(int face, int start, int end, QsArray<Vector3f> path, QsArray<int> pathLinks = QsArray<int>()) {
    faces.push_back(face);
    starts.push_back(start);
    ends.push_back(end);
    paths.push_back(std::move(path));
    links.push_back(std::move(pathLinks));
  }
};

// The caches describe the face set.
bool sliceCachesFit(const VxFaceSetData& fs, const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& e2f,
                    const VxFaceAsEdgesCacheData& fae) {
  // The face-to-edge cache needs one entry per vertex slot, and its edge numbers are checked here
  // because they later index the edge list directly.
  if (fae.m_entries.size() != fs.getNumVertices() || !VxTessSurfDetail::edgeCachesFit(fs, edges, e2f)) return false;
  for (const DirIndex& d : fae.m_entries)
    if (d.getIndex() < 0 || d.getIndex() >= edges.size()) return false;
  return true;
}

}  // namespace

// Gathers split and inset jobs from the cuts first, then builds the replacement faces, and swaps
// them in with a single call at the end. Face and edge numbers in the input and the caches
// therefore stay valid while the jobs run, since up to that swap the mesh can gain points but its
// faces do not change.
bool VxTessSurfAlgo::sliceTesselate(VxFaceSetData& faceSet, VxGeomModifData* record,
                                    const QsArray<QsArray<int>>& cutEdges, const QsArray<QsArray<int>>& cutFaces,
                                    const QsArray<QsArray<Vector3f>>& cutPoints,
                                    const QsArray<QsArray<int>>& edgePointIndex, const QsArray<QsArray<int>>& links,
                                    const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edgeToFaces,
                                    const VxFaceAsEdgesCacheData& faceAsEdges) const {
  const int cuts = cutEdges.size();
  if (cutFaces.size() != cuts || cutPoints.size() != cuts || edgePointIndex.size() != cuts || links.size() != cuts)
    return false;
  if (!VxTessSurfDetail::faceSetSound(faceSet) || !sliceCachesFit(faceSet, edges, edgeToFaces, faceAsEdges))
    return false;
  const int numPoints = faceSet.m_points.size(), numFaces = faceSet.getNumFaces();

  SliceJobs split;
  QsArray<int> insetFaceList;
  QsArray<QsArray<Vector3f>> insetInner;
  QsArray<QsArray<int>> insetOuter;
  for (int i = 0; i < cuts; ++i) {
    const QsArray<int>& e = cutEdges[i];
    const QsArray<int>& f = cutFaces[i];
    const QsArray<Vector3f>& v = cutPoints[i];
    const QsArray<int>& at = edgePointIndex[i];
    const QsArray<int>& l = links[i];
    // Links are given either for no point of the cut or for each of them, with -1 standing for no
    // link at that point.
    if (l.size() != 0 && l.size() != v.size()) return false;
    for (int p : l)
      if (p < -1 || p >= numPoints) return false;
    for (const Vector3f& p : v)
      if (!sliceFinite(p)) return false;
    for (int edge : e)
      if (edge < 0 || edge >= edges.size() || edgeToFaces.getNumFaces(edge) == 0) return false;
    for (int face : f)
      if (face < 0 || face >= numFaces) return false;
    // A cut without edges is an inset when it names exactly one face; with another number of faces
    // it is passed over without an error.
    if (e.size() == 0) {
      if (f.size() != 1) continue;
      if (v.size() < 1) return false;
      insetFaceList.push_back(f[0]);
      // The last point is left out of the ring, so five points give an inner loop of four corners.
      // The links lose their last entry the same way, which keeps corner k of the inner loop
      // paired with corner k of the outer one. Without links the outer loop is empty, and
      // insetFaces then leaves that face alone.
      insetInner.push_back(VxTessSurfDetail::range(v, 0, v.size() - 1));
      insetOuter.push_back(l.size() == 0 ? QsArray<int>() : VxTessSurfDetail::range(l, 0, l.size() - 1));
      continue;
    }
    // Each step from one edge to the next crosses one face, so three edges need two faces. The
    // entries of at tell which cut point lies on which edge and may not decrease, as the points
    // between two of them form the path inside the face.
    if (at.size() != e.size() || f.size() != e.size() - 1) return false;
    for (int k = 0; k < at.size(); ++k)
      if (at[k] < 0 || at[k] >= v.size() || (k > 0 && at[k] < at[k - 1])) return false;
    const int last = e.size() - 1;
    const Vector3f gap = v[at[0]] - v[at[last]];
    const bool closed = last > 0 && e[0] == e[last] && std::fabs(gap[0]) <= c_sliceClosed &&
                        std::fabs(gap[1]) <= c_sliceClosed && std::fabs(gap[2]) <= c_sliceClosed;
    // A closed cut ends on the very point it starts from, or the loop would not close.
    QsArray<Vector3f> pos = v;
    // Points are later matched by exact equality, so a difference of 0.00005 between the two ends
    // would otherwise produce two separate points.
    if (closed) pos[at[last]] = pos[at[0]];
    for (int n = 0; n < last; ++n) {
      QsArray<int> pathLinks;
      // A path includes both of its end points, but its links stop before the last one, so the
      // link of a point shared by two segments is cut once. With at = {0, 2, 5} the paths are
      // points 0 to 2 and 2 to 5, and the links are 0 to 1 and 2 to 4.
      if (l.size() != 0) pathLinks = VxTessSurfDetail::range(l, at[n], at[n + 1]);
      split.add(f[n], e[n], e[n + 1], VxTessSurfDetail::range(pos, at[n], at[n + 1] + 1),
                std::move(pathLinks));
    }
    if (closed) continue;
    // One edge alone crosses no face, so its point is simply inserted in the faces around that
    // edge.
    if (f.size() == 0) {
      for (int k = 0; k < edgeToFaces.getNumFaces(e[0]); ++k)
        split.add(edgeToFaces.getFacesIndexes(e[0])[k].getIndex(), e[0], -1, QsArray<Vector3f>{pos[at[0]]});
      continue;
    }
    // The cut stops at its first and last edge, but the face beyond such an edge still shares it.
    // That face receives the end point as well, otherwise its border would run straight past a
    // corner of its neighbour.
    int beyond = -1;
    if (VxSubSelAlgo::getAdjFaceThroughEdge(beyond, f[0], e[0], edgeToFaces))
      split.add(beyond, e[0], -1, QsArray<Vector3f>{pos[at[0]]});
    if (VxSubSelAlgo::getAdjFaceThroughEdge(beyond, f[f.size() - 1], e[last], edgeToFaces))
      split.add(beyond, e[last], -1, QsArray<Vector3f>{pos[at[last]]});
  }
  // A face both cut and rebuilt as an inset ring has no single replacement.
  QsBoolArray crossed(numFaces, false);
  for (int face : split.faces) crossed.set(face);
  for (int face : insetFaceList)
    if (crossed.get(face)) return false;

  QsArray<VxFaceSetData> newFaces, insetNew;
  QsArray<int> replaced, insetReplaced;
  if (!VxTessSurfAlgo::splitFacesAtEdges(newFaces, replaced, faceSet, record, split.faces, split.starts, split.ends,
                                         split.paths, split.links, edges, edgeToFaces, faceAsEdges))
    return false;
  if (insetFaceList.size() > 0) {
    // insetFaces clears the record it is given, so it gets one of its own, which is then chained
    // onto what the split has already recorded.
    VxGeomModifData step;
    if (!VxTessSurfAlgo::insetFaces(insetNew, insetReplaced, faceSet, record ? &step : nullptr, insetFaceList,
                                    insetInner, insetOuter, edges, edgeToFaces, faceAsEdges))
      return false;
    if (record) record->addModif(step);
  }
  // The new UVs are derived while the replaced faces are still part of the mesh, so this has to
  // come before replaceFacesByFaces.
  faceSet.computeNewUVsForReplaceFBF(replaced, newFaces);
  faceSet.computeNewUVsForReplaceFBF(insetReplaced, insetNew);
  // The inset results join the split results in one replacement, because both lists of face
  // numbers refer to the mesh before the swap.
  for (int k = 0; k < insetNew.size(); ++k) {
    newFaces.push_back(std::move(insetNew[k]));
    replaced.push_back(insetReplaced[k]);
  }
  if (replaced.size() > 0) {
    VxGeomModifData step;
    faceSet.replaceFacesByFaces(replaced, newFaces, record ? &step : nullptr);
    if (record) record->addModif(step);
  }
  QsArray<int> map;
  faceSet.eraseUnusedPoints(&map);
  if (record) record->addToNewPoints(map);
  // The pieces still carry point numbers from before the erasing, so they are translated through
  // the map. Marking just their points limits the final cleaning to the places this slice has
  // touched.
  QsBoolArray used(faceSet.m_points.size(), false);
  for (const VxFaceSetData& piece : newFaces)
    for (int p : piece.m_vertices)
      if (p >= 0 && p < map.size() && map[p] >= 0) used.set(map[p]);
  VxGeomModifData step;
  faceSet.cleanFaceSetAtSpecifiedPoints(used, record ? &step : nullptr);
  if (record) record->addModif(step);
  return true;
}

bool VxTessSurfAlgo::sliceTesselate(VxFaceSetData& faceSet, VxFaceSetTopologyCacheData& cache,
                                    VxGeomModifData* record, const QsArray<QsArray<int>>& cutEdges,
                                    const QsArray<QsArray<int>>& cutFaces, const QsArray<QsArray<Vector3f>>& cutPoints,
                                    const QsArray<QsArray<int>>& edgePointIndex,
                                    const QsArray<QsArray<int>>& links) const {
  // The check comes before the cache is built because building works from the indices of the face
  // set.
  if (!VxTessSurfDetail::faceSetSound(faceSet)) return false;
  // Built afresh: parts left valid from another face set would pass for this one's.
  cache.clear();
  cache.buildCache(1 | 2 | 16, faceSet);
  return sliceTesselate(faceSet, record, cutEdges, cutFaces, cutPoints, edgePointIndex, links, cache.m_edges.m_edges,
                        cache.m_edge2Faces, cache.m_faceAsEdges);
}

bool VxTessSurfAlgo::sliceTesselate(VxFaceSetData& faceSet, VxFaceSetTopologyCacheData& cache,
                                    VxGeomModifData* record, const QsArray<int>& cutEdges,
                                    const QsArray<int>& cutFaces, const QsArray<Vector3f>& cutPoints,
                                    const QsArray<int>& edgePointIndex, const QsArray<int>& links) const {
  return sliceTesselate(faceSet, cache, record, QsArray<QsArray<int>>{cutEdges}, QsArray<QsArray<int>>{cutFaces},
                        QsArray<QsArray<Vector3f>>{cutPoints}, QsArray<QsArray<int>>{edgePointIndex},
                        QsArray<QsArray<int>>{links});
}

bool VxTessSurfAlgo::sliceTesselate(VxFaceSetData& faceSet, VxFaceSetTopologyCacheData& cache,
                                    VxGeomModifData* record, const QsArray<int>& cutEdges,
                                    const QsArray<int>& cutFaces, const QsArray<Vector3f>& cutPoints) const {
  QsArray<int> at;
  // Here cut point k lies on edge k, so four edges give at = {0, 1, 2, 3} and no path has points
  // in the interior of a face.
  at.assignArithmeticalSuite(cutEdges.size(), 0, 1);
  return sliceTesselate(faceSet, cache, record, cutEdges, cutFaces, cutPoints, at, QsArray<int>());
}

// Walks a strip of faces starting at the picked edge, leaving each face through the edge opposite
// the one it came in by, at the same relative position. The points are added to the face set, but
// its faces are left for the caller to replace. Both result lists stay empty when the input is
// refused.
void VxTessSurfAlgo::autoSliceTesselate(QsArray<VxFaceSetData>& newFaces, QsArray<int>& replacedFaces,
                                        VxFaceSetData& faceSet, const Vector3f& point, int edge) const {
  newFaces.clear();
  replacedFaces.clear();
  if (!sliceFinite(point) || !VxTessSurfDetail::faceSetSound(faceSet)) return;
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 2 | 4 | 16, faceSet);
  const QsArray<VxEdgeData>& edges = topo.m_edges.m_edges;
  const VxEdge2FacesCacheData& e2f = topo.m_edge2Faces;
  const VxFaceAsEdgesCacheData& fae = topo.m_faceAsEdges;
  if (edge < 0 || edge >= edges.size() || e2f.getNumFaces(edge) == 0) return;
  const Vector3f a = faceSet.m_points[edges[edge].getFirst()];
  const Vector3f b = faceSet.m_points[edges[edge].getSecond()];
  const float length = (b - a).norm();
  if (!(length > 0.0f)) return;
  // The position is taken from the distance to the first end point: on an edge of length 4, a
  // point at distance 1 gives 0.25. The start is then computed on the edge line, so the given
  // point itself need not lie exactly on it.
  const float t = (point - a).norm() / length;
  auto positionIn = [&](int face, int e) {
    const DirIndex* fe = fae.getEdgesIndexes(faceSet, face, 0);
    for (int k = 0; k < faceSet.getNumVertices(face, 0); ++k)
      if (fe[k].getIndex() == e) return k;
    return -1;
  };
  const int first = e2f.getFacesIndexes(edge)[0].getIndex();
  const int k0 = positionIn(first, edge);
  if (k0 < 0) return;
  // q is measured along the opposite edge in the corner order of the face. If a quad 0, 1, 2, 3
  // runs the picked edge from 0 to 1 and t is 0.25, the opposite edge runs from 2 to 3 and q is
  // 0.75, a quarter away from corner 3. A neighbour with the same winding runs the shared edge
  // backwards, so q holds for it unchanged.
  const float q = fae.getEdgesIndexes(faceSet, first, 0)[k0].getDir() == 1 ? t : 1.0f - t;
  const Vector3f start = a + (b - a) * t;

  SliceJobs jobs;
  QsBoolArray visited(faceSet.getNumFaces(), false);
  int face = first, e = edge;
  Vector3f entry = start;
  bool closed = false;
  while (true) {
    // A face met again takes the point on the edge the walk arrived through, so no crack opens.
    if (visited.get(face)) {
      jobs.add(face, e, -1, QsArray<Vector3f>{entry});
      break;
    }
    // Marking the faces bounds the walk, which can enter no more faces than the mesh has.
    visited.set(face);
    const int k = positionIn(face, e);
    if (k < 0) break;
    const int n = faceSet.getNumVertices(face, 0);
    // In a quad, edge 1 leads to edge 3. With an odd corner count the half is rounded down, so in
    // a triangle edge 0 leads to edge 1.
    const int o = (k + n / 2) % n;
    const int* v = faceSet.getPtrVertices(face, 0);
    const int opposite = fae.getEdgesIndexes(faceSet, face, 0)[o].getIndex();
    const Vector3f from = faceSet.m_points[v[o]], to = faceSet.m_points[v[(o + 1) % n]];
    Vector3f exit = from + (to - from) * q;
    closed = opposite == edge;
    // The strip has come back to the picked edge; reusing the start makes both ends the identical
    // point instead of one differing by rounding.
    if (closed) exit = start;
    if (faceSet.getNumLoops(face) == 1) {
      jobs.add(face, e, opposite, QsArray<Vector3f>{entry, exit});
    } else {
      // Not cut, but its border takes both points like its neighbours.
      jobs.add(face, e, -1, QsArray<Vector3f>{entry});
      jobs.add(face, opposite, -1, QsArray<Vector3f>{exit});
    }
    if (closed || e2f.getNumFaces(opposite) < 2) break;
    const DirIndex* around = e2f.getFacesIndexes(opposite);
    face = around[0].getIndex() == face ? around[1].getIndex() : around[0].getIndex();
    e = opposite;
    entry = exit;
  }
  // The faces on the other side of the picked edge take its point too when the strip is open.
  if (!closed)
    for (int i = 1; i < e2f.getNumFaces(edge); ++i)
      jobs.add(e2f.getFacesIndexes(edge)[i].getIndex(), edge, -1, QsArray<Vector3f>{start});
  // If the split fails, both lists come back empty, which the applying form below takes as nothing
  // to replace.
  VxTessSurfAlgo::splitFacesAtEdges(newFaces, replacedFaces, faceSet, nullptr, jobs.faces, jobs.starts, jobs.ends,
                                    jobs.paths, jobs.links, edges, e2f, fae);
}

void VxTessSurfAlgo::autoSliceTesselate(VxFaceSetData& faceSet, VxGeomModifData* record, const Vector3f& point,
                                        int edge) const {
  QsArray<VxFaceSetData> newFaces;
  QsArray<int> replaced;
  autoSliceTesselate(newFaces, replaced, faceSet, point, edge);
  if (replaced.size() == 0) return;
  faceSet.computeNewUVsForReplaceFBF(replaced, newFaces);
  faceSet.replaceFacesByFaces(replaced, newFaces, record);
}
