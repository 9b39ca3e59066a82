// Splitting faces along point paths and across edges, inset rings and the faces a cut crosses.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgoDetail.h"

// Cuts faces along paths of points and builds inset rings. The edge-based functions sort their
// jobs by face, insert the path ends into the outer loop in the order this comparison gives (edge
// slot first, then position along the edge), and run the paths through that face as a small face
// set of its own. Results come back as two parallel lists, the replacement pieces and the faces
// they replace, for the caller to swap in. The forms taking positions first turn them into point
// indices, appending points where needed, and then call the forms taking indices.
int VxPoint2Insert::point2InsertSortFunc(const VxPoint2Insert& a, const VxPoint2Insert& b) {
  if (a.m_edge != b.m_edge) return a.m_edge < b.m_edge ? -1 : 1;
  if (a.m_param != b.m_param) return a.m_param < b.m_param ? -1 : 1;
  return 0;
}

namespace {

// An empty list passes, so callers that need a minimum length have to check it themselves.
bool splitPointsExist(const QsArray<int>& points, int numPoints) {
  return std::all_of(points.vbegin(), points.vend(), [numPoints](int p) { return p >= 0 && p < numPoints; });
}

// A face set without points holding one face of the given loops (the first its outer one).
VxFaceSetData splitLoneFace(const QsArray<QsArray<int>>& loops) {
  VxFaceSetData small;
  for (const QsArray<int>& loop : loops) {
    small.m_vertices.insert(small.m_vertices.vend(), loop.vbegin(), loop.vend());
    // The loop entries are running end offsets: an outer loop of 5 corners and a hole of 3 append
    // 5 and 8.
    small.m_loops.push_back(small.m_vertices.size());
  }
  small.m_faces.push_back(small.m_loops.size() - 1);
  return small;
}

// The cutting of splitAllFacesAtPoints, on input already checked.
void splitCut(VxFaceSetData& fs, VxGeomModifData* record, const QsArray<QsArray<int>>& paths) {
  if (record) record->clearModif();
  bool touched = false;
  // Paths are applied one after another to the current faces, so a later path can cut the pieces
  // an earlier one has left.
  for (const QsArray<int>& path : paths) {
    if (path.size() < 2) continue;
    // Reversed for the following faces of the same path too once a face holds it backwards.
    QsArray<int> p = path;
    const int last = p.size() - 1;
    // Pieces are appended behind this count, which keeps them out of the scan for the path that
    // made them. The cut faces also stay in place until the scan ends, so the index f remains
    // valid.
    const int existing = fs.getNumFaces();
    QsArray<int> cut;
    for (int f = 0; f < existing; ++f) {
      const QsArray<int> s(fs.getPtrVertices(f, 0), fs.getPtrVertices(f + 1, 0));
      auto at = [&s](int point) {
        const auto it = std::find(s.vbegin(), s.vend(), point);
        return it == s.vend() ? -1 : static_cast<int>(it - s.vbegin());
      };
      int j = at(p[0]), k = at(p[last]);
      if (j < 0 || k < 0 || j == k) continue;
      // The assembly below needs the path to start at the lower slot, so the slots and the path
      // are turned round together.
      if (k < j) {
        std::swap(j, k);
        std::reverse(p.vbegin(), p.vend());
      }
      // The first piece follows the border up to slot j, takes the path and goes on from slot k;
      // the second takes the border between them and returns along the path. For the face 0, 1, 2,
      // 3 and the path 1, 9, 3 this gives 0, 1, 9, 3 and 1, 2, 3, 9, both wound like the original.
      QsArray<int> a = VxTessSurfDetail::range(s, 0, j);
      a.insert(a.vend(), p.vbegin(), p.vbegin() + last);
      a.insert(a.vend(), s.vbegin() + k, s.vend());
      QsArray<int> b = VxTessSurfDetail::range(s, j, k);
      for (int i = last; i >= 1; --i) b.push_back(p[i]);
      // A piece of fewer than three corners is no face: such a cut is not made.
      if (a.size() < 3 || b.size() < 3) continue;
      // Normals and UVs are dropped at the first real cut, so a call whose paths fit no face
      // leaves them untouched.
      if (!touched) {
        fs.clearNormals();
        fs.clearUVs();
        touched = true;
      }
      fs.addFace(a);
      fs.addFace(b);
      cut.push_back(f);
    }
    if (cut.empty()) continue;
    VxGeomModifData step;
    // Erasing changes the face numbering, so it waits until the path has been tried on the
    // existing faces. The next path starts a new scan and depends on none of the old numbers.
    fs.quickEraseFaces(cut, record ? &step : nullptr);
    if (record) record->addModif(step);
  }
}

// The checks of the cut jobs shared by both forms of splitFacesAtEdges; pathLengths[j] is the
// length of path j, paths (when given) their point indices.
bool splitJobsSound(const VxFaceSetData& fs, const QsArray<int>& faces, const QsArray<int>& startEdges,
                    const QsArray<int>& endEdges, const QsArray<int>& pathLengths, const QsArray<QsArray<int>>* paths,
                    const QsArray<QsArray<int>>& links, const QsArray<VxEdgeData>& edges,
                    const VxFaceAsEdgesCacheData& faceAsEdges) {
  const int jobs = faces.size();
  if (startEdges.size() != jobs || endEdges.size() != jobs || pathLengths.size() != jobs || links.size() != jobs)
    return false;
  if (!VxTessSurfDetail::faceSetSound(fs) || faceAsEdges.m_entries.size() != fs.getNumVertices()) return false;
  const int numPoints = fs.m_points.size();
  for (const VxEdgeData& e : edges)
    if (e.getFirst() < 0 || e.getFirst() >= numPoints || e.getSecond() < 0 || e.getSecond() >= numPoints) return false;
  for (const DirIndex& d : faceAsEdges.m_entries)
    if (d.getIndex() < 0 || d.getIndex() >= edges.size()) return false;
  for (int j = 0; j < jobs; ++j) {
    if (faces[j] < 0 || faces[j] >= fs.getNumFaces()) return false;
    const int n = pathLengths[j];
    const int l = links[j].size();
    // A link list may be one shorter than its path, because a slice segment leaves the link of its
    // last point to the segment that follows.
    if (l != 0 && l != n && l != n - 1) return false;
    if (!std::all_of(links[j].vbegin(), links[j].vend(), [numPoints](int p) { return p >= -1 && p < numPoints; }))
      return false;
    if (paths && !splitPointsExist((*paths)[j], numPoints)) return false;
    // A face with holes takes inserted points but is not cut: its slots are no single loop.
    const bool joins = std::any_of(links[j].vbegin(), links[j].vend(), [](int p) { return p >= 0; });
    // One inserted point without a link only lengthens the border and is therefore accepted on a
    // face with holes; an empty path is accepted as well.
    if (fs.hasHoles(faces[j]) && (n >= 2 || joins)) return false;
  }
  return true;
}

// Handles the jobs of one face together and gives out one set of pieces for it, so several cuts
// through the same face build on each other instead of competing as separate replacements.
void splitAtEdgesChecked(QsArray<VxFaceSetData>& newFaces, QsArray<int>& replacedFaces, const VxFaceSetData& fs,
                         const QsArray<int>& faces, const QsArray<int>& startEdges, const QsArray<int>& endEdges,
                         const QsArray<QsArray<int>>& paths, const QsArray<QsArray<int>>& links,
                         const QsArray<VxEdgeData>& edges, const VxFaceAsEdgesCacheData& faceAsEdges) {
  QsArray<int> order(faces.size());
  for (int j = 0; j < order.size(); ++j) order[j] = j;
  // Sorting groups the jobs by face and, being stable, keeps their given order within a face. Jobs
  // on faces 7, 2, 7 are taken in the order 1, 0, 2, and the results come out by ascending face.
  std::stable_sort(order.vbegin(), order.vend(), [&faces](int a, int b) { return faces[a] < faces[b]; });
  for (int first = 0; first < order.size();) {
    const int face = faces[order[first]];
    int end = first;
    while (end < order.size() && faces[order[end]] == face) ++end;
    const int n = fs.getNumVertices(face, 0);
    const int* v = fs.getPtrVertices(face, 0);
    const DirIndex* fe = faceAsEdges.getEdgesIndexes(fs, face, 0);
    QsArray<VxPoint2Insert> inserts;
    QsArray<QsArray<int>> cutPaths;
    auto addInsert = [&](int edge, int point) {
      // The edge is looked up in the outer loop alone. An edge that is not there, such as the -1
      // of a job without an end edge, inserts nothing.
      int k = -1;
      for (int i = 0; i < n; ++i)
        if (fe[i].getIndex() == edge) k = i;
      if (k < 0) return;
      // Start and end follow the direction in which this face runs the edge, so the parameter
      // grows in the corner order of its loop.
      const Vector3f& a = fs.m_points[VxEdgesCacheData::getStart(fe[k], edges)];
      const Vector3f& b = fs.m_points[VxEdgesCacheData::getEnd(fe[k], edges)];
      const Vector3f ab = b - a;
      const float len2 = ab * ab;
      VxPoint2Insert insert;
      insert.m_point = point;
      insert.m_edge = k;
      // This is the projection onto the edge as a fraction of its length: from x = 0 to x = 4, a
      // point at x = 1 gives 4 / 16 = 0.25. An edge of zero length gives 0 instead of a division
      // by zero.
      insert.m_param = len2 > 0.0f ? (ab * (fs.m_points[point] - a)) / len2 : 0.0f;
      inserts.push_back(insert);
    };
    for (int i = first; i < end; ++i) {
      const int j = order[i];
      const QsArray<int>& path = paths[j];
      if (path.size() == 0) continue;
      addInsert(startEdges[j], path[0]);
      addInsert(endEdges[j], path[path.size() - 1]);
      cutPaths.push_back(path);
      // A link becomes a two-point path of its own. It is queued behind the path it belongs to,
      // since an inner path point is a corner of the pieces only after that path has been cut.
      for (int k = 0; k < std::min(links[j].size(), path.size()); ++k)
        if (links[j][k] != -1) cutPaths.push_back(QsArray<int>{path[k], links[j][k]});
    }
    // The index moves on before the check below, or a face whose paths are all empty would be
    // handled forever.
    first = end;
    if (cutPaths.size() == 0) continue;
    std::stable_sort(inserts.vbegin(), inserts.vend(), [](const VxPoint2Insert& a, const VxPoint2Insert& b) {
      return VxPoint2Insert::point2InsertSortFunc(a, b) < 0;
    });
    QsArray<QsArray<int>> loops(1);
    int next = 0;
    // Sorted inserts are merged in behind the corner that starts their edge. With 9 on edge 1 and
    // 8 on edge 3, the loop 0, 1, 2, 3 becomes 0, 1, 9, 2, 3, 8, and a path from 9 to 8 then cuts
    // it into 0, 1, 9, 8 and 9, 2, 3, 8.
    for (int k = 0; k < n; ++k) {
      loops[0].push_back(v[k]);
      for (; next < inserts.size() && inserts[next].m_edge == k; ++next) loops[0].push_back(inserts[next].m_point);
    }
    for (int l = 1; l < fs.getNumLoops(face); ++l)
      loops.push_back(QsArray<int>(fs.getPtrVertices(face, l), fs.getPtrVertices(face, l) + fs.getNumVertices(face, l)));
    VxFaceSetData small = splitLoneFace(loops);
    // A path of one point cuts nothing here; its face comes out whole, with the point added to its
    // border.
    splitCut(small, nullptr, cutPaths);
    newFaces.push_back(std::move(small));
    replacedFaces.push_back(face);
  }
}

using SplitKey = std::array<float, 3>;

// Positions looked up among the points by exact equality, any other appended as a new point.
class SplitPointFinder {
public:
  SplitPointFinder(VxFaceSetData& fs, VxGeomModifData* record) : m_fs(fs), m_record(record) {
    // Running backwards lets the lowest index win: if points 3 and 8 share a position, a lookup
    // gives 3.
    for (int i = m_fs.m_points.size() - 1; i >= 0; --i) m_known[key(m_fs.m_points[i])] = i;
    if (!record) return;
    record->clearModif();
    // The existing points map to themselves. Added points later extend just the list towards the
    // old indices, with -1 because they have no old counterpart.
    record->m_pointsToNew.assignArithmeticalSuite(m_fs.m_points.size(), 0, 1);
    record->m_pointsToOld = record->m_pointsToNew;
    record->m_pointsModifType = e_topoModifDefined;
  }
  int find(const Vector3f& p) {
    const auto it = m_known.find(key(p));
    if (it != m_known.end()) return it->second;
    const int index = m_fs.m_points.size();
    m_fs.addPoints(1, &p, nullptr, true);
    // Remembering the new point gives the same index to the next path that asks for this position,
    // which is how the pieces of neighbouring faces come to share a corner.
    m_known[key(p)] = index;
    if (m_record) m_record->m_pointsToOld.push_back(-1);
    ++m_added;
    return index;
  }
  int added() const { return m_added; }

private:
  // Keys compare as floats, so 0.0 and -0.0 count as the same position, while the smallest real
  // difference makes a new point.
  static SplitKey key(const Vector3f& p) { return {p[0], p[1], p[2]}; }

  VxFaceSetData& m_fs;
  VxGeomModifData* m_record;
  std::map<SplitKey, int> m_known;
  int m_added = 0;
};

// A NaN is neither less nor greater than another number, so it would upset the ordering on which
// the map of SplitPointFinder relies.
bool splitFinite(const QsArray<QsArray<Vector3f>>& lists) {
  for (const QsArray<Vector3f>& list : lists)
    for (const Vector3f& p : list)
      if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
  return true;
}

// With the lengths alone the jobs can be checked before their positions are turned into points, so
// refused input adds nothing to the mesh.
QsArray<int> splitLengths(const QsArray<QsArray<Vector3f>>& lists) {
  QsArray<int> lengths;
  for (const QsArray<Vector3f>& list : lists) lengths.push_back(list.size());
  return lengths;
}

// Face numbers are not checked here, because insetChecked passes over those outside the mesh.
bool insetJobsSound(const VxFaceSetData& fs, const QsArray<int>& faces, int innerCount,
                    const QsArray<QsArray<int>>& outer) {
  if (innerCount != faces.size() || outer.size() != faces.size() || !VxTessSurfDetail::faceSetSound(fs)) return false;
  return std::all_of(outer.vbegin(), outer.vend(),
                     [&fs](const QsArray<int>& o) { return splitPointsExist(o, fs.m_points.size()); });
}

void insetChecked(QsArray<VxFaceSetData>& newFaces, QsArray<int>& replacedFaces, const VxFaceSetData& fs,
                  const QsArray<int>& faces, const QsArray<QsArray<int>>& innerLoops,
                  const QsArray<QsArray<int>>& outer) {
  // Filling from the last job to the first leaves the earliest job in place when a face is listed
  // more than once, so a face is replaced at most once.
  QsArray<int> firstJob(fs.getNumFaces(), -1);
  for (int j = faces.size() - 1; j >= 0; --j)
    if (faces[j] >= 0 && faces[j] < fs.getNumFaces()) firstJob[faces[j]] = j;
  for (int f = 0; f < fs.getNumFaces(); ++f) {
    const int j = firstJob[f];
    if (j < 0) continue;
    QsArray<int> inner = innerLoops[j];
    QsArray<int> out = outer[j];
    const int n = inner.size();
    // An inner loop of two points would give a face of two corners.
    if (n < 3 || out.size() != n || fs.hasHoles(f) || fs.getNumVertices(f, 0) != n) continue;
    const int* v = fs.getPtrVertices(f, 0);
    int at[3];
    bool found = true;
    for (int c = 0; c < 3; ++c) {
      const auto it = std::find(out.vbegin(), out.vend(), v[c]);
      found = found && it != out.vend();
      at[c] = found ? static_cast<int>(it - out.vbegin()) : -1;
    }
    if (!found) continue;
    // The positions of the first three face corners in the outer loop tell its direction.
    // Positions 0, 1, 2 or, wrapped round, 2, 0, 1 run with the face; 0, 3, 2 run against it. In
    // that case both loops are reversed together, which keeps their corners paired and gives the
    // new faces the winding of the old one.
    const int lo = std::min({at[0], at[1], at[2]}), hi = std::max({at[0], at[1], at[2]});
    if ((at[0] == lo && at[1] == hi) || (at[1] == lo && at[2] == hi) || (at[2] == lo && at[0] == hi)) {
      std::reverse(inner.vbegin(), inner.vend());
      std::reverse(out.vbegin(), out.vend());
    }
    VxFaceSetData small;
    for (int k = 0; k < n; ++k) {
      // The wrap closes the ring: for four corners the last quad is inner 3, outer 3, outer 0,
      // inner 0. Together with the inner face a quad is thus replaced by five faces.
      const int k1 = (k + 1) % n;
      small.addFace(QsArray<int>{inner[k], out[k], out[k1], inner[k1]});
    }
    small.addFace(inner);
    newFaces.push_back(std::move(small));
    replacedFaces.push_back(f);
  }
}

}  // namespace

// No faces are named, so a path is tried on the whole mesh and can cut more than one face if they
// hold both of its ends. Indices are checked before the first cut, so a refused call changes
// nothing.
bool VxTessSurfAlgo::splitAllFacesAtPoints(VxFaceSetData& faceSet, VxGeomModifData* record,
                                           const QsArray<QsArray<int>>& paths) {
  if (!VxTessSurfDetail::faceSetSound(faceSet)) return false;
  for (const QsArray<int>& path : paths)
    if (!splitPointsExist(path, faceSet.m_points.size())) return false;
  splitCut(faceSet, record, paths);
  return true;
}

// Cuts the listed faces alone, each with its own paths. A face listed twice is refused because it
// could have only one replacement, and a face that no path cuts is replaced by an equal one.
bool VxTessSurfAlgo::splitFacesAtPoints(VxFaceSetData& faceSet, VxGeomModifData* record, const QsArray<int>& faces,
                                        const QsArray<QsArray<QsArray<int>>>& pathsPerFace) {
  if (faces.size() != pathsPerFace.size() || !VxTessSurfDetail::faceSetSound(faceSet)) return false;
  QsBoolArray listed(faceSet.getNumFaces(), false);
  for (int f : faces) {
    if (f < 0 || f >= faceSet.getNumFaces() || listed.get(f)) return false;
    listed.set(f);
  }
  for (const QsArray<QsArray<int>>& paths : pathsPerFace)
    for (const QsArray<int>& path : paths)
      if (!splitPointsExist(path, faceSet.m_points.size())) return false;
  if (faces.size() == 0) return true;
  QsArray<VxFaceSetData> pieces;
  for (int i = 0; i < faces.size(); ++i) {
    const int f = faces[i];
    QsArray<QsArray<int>> all{QsArray<int>(faceSet.getPtrVertices(f, 0), faceSet.getPtrVertices(f + 1, 0))};
    VxFaceSetData small = splitLoneFace(all);
    splitCut(small, nullptr, pathsPerFace[i]);
    pieces.push_back(std::move(small));
  }
  faceSet.computeNewUVsForReplaceFBF(faces, pieces);
  faceSet.replaceFacesByFaces(faces, pieces, record);
  QsArray<int> map;
  // Erasing renumbers the points, so indices the caller holds, including those in the paths, may
  // no longer fit afterwards. The map passes the change on to the record.
  faceSet.eraseUnusedPoints(&map);
  if (record) record->addToNewPoints(map);
  return true;
}

bool VxTessSurfAlgo::splitFaceAtPoints(VxFaceSetData& faceSet, VxGeomModifData* record, int face,
                                       const QsArray<QsArray<int>>& paths) {
  return splitFacesAtPoints(faceSet, record, QsArray<int>{face}, QsArray<QsArray<QsArray<int>>>{paths});
}

// Works on the point indices as given and changes neither the mesh nor a record. The result lists
// are emptied first, so they are empty after a refusal too.
bool VxTessSurfAlgo::splitFacesAtEdges(QsArray<VxFaceSetData>& newFaces, QsArray<int>& replacedFaces,
                                       const VxFaceSetData& faceSet, const QsArray<int>& faces,
                                       const QsArray<int>& startEdges, const QsArray<int>& endEdges,
                                       const QsArray<QsArray<int>>& paths, const QsArray<QsArray<int>>& links,
                                       const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData&,
                                       const VxFaceAsEdgesCacheData& faceAsEdges) {
  newFaces.clear();
  replacedFaces.clear();
  QsArray<int> lengths;
  for (const QsArray<int>& p : paths) lengths.push_back(p.size());
  if (!splitJobsSound(faceSet, faces, startEdges, endEdges, lengths, &paths, links, edges, faceAsEdges)) return false;
  splitAtEdgesChecked(newFaces, replacedFaces, faceSet, faces, startEdges, endEdges, paths, links, edges, faceAsEdges);
  return true;
}

bool VxTessSurfAlgo::splitFacesAtEdges(QsArray<VxFaceSetData>& newFaces, QsArray<int>& replacedFaces,
                                       VxFaceSetData& faceSet, VxGeomModifData* record, const QsArray<int>& faces,
                                       const QsArray<int>& startEdges, const QsArray<int>& endEdges,
                                       const QsArray<QsArray<Vector3f>>& pathPoints,
                                       const QsArray<QsArray<int>>& links, const QsArray<VxEdgeData>& edges,
                                       const VxEdge2FacesCacheData& edgeToFaces,
                                       const VxFaceAsEdgesCacheData& faceAsEdges) {
  newFaces.clear();
  replacedFaces.clear();
  if (!splitFinite(pathPoints) || !splitJobsSound(faceSet, faces, startEdges, endEdges, splitLengths(pathPoints),
                                                  nullptr, links, edges, faceAsEdges))
    return false;
  // Points may be appended from here on, which is why the checks come first. The edge and face
  // caches still fit afterwards, since the existing points keep their indices and no face has
  // changed.
  SplitPointFinder finder(faceSet, record);
  QsArray<QsArray<int>> paths;
  for (const QsArray<Vector3f>& list : pathPoints) {
    QsArray<int> path;
    for (const Vector3f& p : list) path.push_back(finder.find(p));
    paths.push_back(std::move(path));
  }
  // When the positions were all found among the existing points, the identity maps say nothing, so
  // they are dropped and the points are recorded as unchanged.
  if (record && finder.added() == 0) {
    record->m_pointsToNew.clear();
    record->m_pointsToOld.clear();
    record->m_pointsModifType = e_topoModifNone;
  }
  return splitFacesAtEdges(newFaces, replacedFaces, faceSet, faces, startEdges, endEdges, paths, links, edges,
                           edgeToFaces, faceAsEdges);
}

bool VxTessSurfAlgo::insetFaces(QsArray<VxFaceSetData>& newFaces, QsArray<int>& replacedFaces,
                                const VxFaceSetData& faceSet, const QsArray<int>& faces,
                                const QsArray<QsArray<int>>& innerLoops, const QsArray<QsArray<int>>& outer,
                                const QsArray<VxEdgeData>&, const VxEdge2FacesCacheData&,
                                const VxFaceAsEdgesCacheData&) {
  newFaces.clear();
  replacedFaces.clear();
  if (!insetJobsSound(faceSet, faces, innerLoops.size(), outer)) return false;
  for (const QsArray<int>& inner : innerLoops)
    if (!splitPointsExist(inner, faceSet.m_points.size())) return false;
  insetChecked(newFaces, replacedFaces, faceSet, faces, innerLoops, outer);
  return true;
}

// The outer loops name existing points, while the inner corners come as positions. An inner corner
// that lies exactly on an existing point reuses it.
bool VxTessSurfAlgo::insetFaces(QsArray<VxFaceSetData>& newFaces, QsArray<int>& replacedFaces, VxFaceSetData& faceSet,
                                VxGeomModifData* record, const QsArray<int>& faces,
                                const QsArray<QsArray<Vector3f>>& innerPoints, const QsArray<QsArray<int>>& outer,
                                const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edgeToFaces,
                                const VxFaceAsEdgesCacheData& faceAsEdges) {
  newFaces.clear();
  replacedFaces.clear();
  if (!splitFinite(innerPoints) || !insetJobsSound(faceSet, faces, innerPoints.size(), outer)) return false;
  SplitPointFinder finder(faceSet, record);
  QsArray<QsArray<int>> inner;
  for (const QsArray<Vector3f>& list : innerPoints) {
    QsArray<int> loop;
    for (const Vector3f& p : list) loop.push_back(finder.find(p));
    inner.push_back(std::move(loop));
  }
  return insetFaces(newFaces, replacedFaces, faceSet, faces, inner, outer, edges, edgeToFaces, faceAsEdges);
}

// Finds the face crossed between each two neighbouring entries of a chain, which gives one face
// fewer than there are entries, as sliceTesselate expects. An entry is an edge, or -1 for a mesh
// point that is identified by its position.
bool VxTessSurfAlgo::buildFacesBetweenEdges(const VxFaceSetData& faceSet, VxFaceSetTopologyCacheData& cache,
                                            QsArray<int>& crossedFaces, const QsArray<int>& chainEdges,
                                            const QsArray<Vector3f>& positions,
                                            const QsArray<int>& positionIndex) const {
  crossedFaces.clear();
  if (chainEdges.size() != positionIndex.size() || !VxTessSurfDetail::faceSetSound(faceSet)) return false;
  for (int i : positionIndex)
    if (i < 0 || i >= positions.size()) return false;
  cache.buildCache(1 | 2 | 4 | 16, faceSet);
  const QsArray<VxEdgeData>& edges = cache.m_edges.m_edges;
  for (int e : chainEdges)
    if (e < -1 || e >= edges.size()) return false;
  const VxEdge2FacesCacheData& e2f = cache.m_edge2Faces;
  const VxPoint2FacesCacheData& p2f = cache.m_point2Faces;
  auto facesAround = [&](int k, QsArray<int>& out) {
    out.clear();
    if (chainEdges[k] >= 0) {
      const int e = chainEdges[k];
      for (int i = 0; i < e2f.getNumFaces(e); ++i) out.push_back(e2f.getFacesIndexes(e)[i].getIndex());
      return true;
    }
    // The position has to equal a mesh point exactly, and the first such point counts; a position
    // that lies on none makes the whole call fail.
    const Vector3f& p = positions[positionIndex[k]];
    const auto it = std::find_if(faceSet.m_points.vbegin(), faceSet.m_points.vend(), [&p](const Vector3f& q) {
      return q[0] == p[0] && q[1] == p[1] && q[2] == p[2];
    });
    if (it == faceSet.m_points.vend()) return false;
    const int point = static_cast<int>(it - faceSet.m_points.vbegin());
    // The faces of a point lie between two neighbouring offsets: with offsets 0, 3, 5, point 1
    // owns entries 3 and 4.
    for (int i = p2f.m_offsets[point]; i < p2f.m_offsets[point + 1]; ++i) out.push_back(p2f.m_list[i]);
    return true;
  };
  QsArray<int> here, there;
  // A chain of one entry or none crosses nothing and succeeds with an empty list.
  for (int k = 0; k + 1 < chainEdges.size(); ++k) {
    if (!facesAround(k, here) || !facesAround(k + 1, there)) return false;
    // Between two edges, one with more than two faces leaves it open which way the chain goes on,
    // so the call gives up rather than choose.
    if (chainEdges[k] >= 0 && chainEdges[k + 1] >= 0 &&
        (e2f.getNumFaces(chainEdges[k]) > 2 || e2f.getNumFaces(chainEdges[k + 1]) > 2))
      return false;
    const auto common = std::find_if(here.vbegin(), here.vend(), [&there](int f) {
      return std::find(there.vbegin(), there.vend(), f) != there.vend();
    });
    // Neighbouring entries without a common face cannot be joined by one segment, and a face with
    // holes is refused because splitFacesAtEdges would not cut it. Faces found for earlier
    // segments remain in the list when the call fails here.
    if (common == here.vend() || faceSet.getNumLoops(*common) > 1) return false;
    crossedFaces.push_back(*common);
  }
  return true;
}
