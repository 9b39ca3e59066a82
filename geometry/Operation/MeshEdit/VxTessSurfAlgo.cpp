#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"

#include <algorithm>
#include <cmath>

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFacesDesc.h"
#include "geometry/Data/Geometry/VxIndexesDesc.h"
#include "geometry/Operation/MeshEdit/VxExpandLink.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgoDetail.h"

namespace {

// Below this norm of a cross product a corner is degenerate, or a vertex continues a straight run.
constexpr float c_tessStraight = 0.00001f;
// Per-coordinate tolerance of a vertex lying at a midpoint.
constexpr float c_tessAtMidpoint = 0.0001f;

// The faces replacing one face, built slot by slot.
struct TessFaces : VxTessPieces {
  void addLoopSlot(int point) { m_vertices.push_back(point); }
  void closeLoop() { m_loops.push_back(m_vertices.size()); }
  void closeFace() { m_faces.push_back(m_loops.size() - 1); }
  void addPolygon(std::initializer_list<int> points) { addPiece(points.begin(), static_cast<int>(points.size())); }
};

// A sound face set and a selection of exactly one bit per face.
bool tessInputSound(const VxFaceSetData& fs, const QsBoolArray& selection) {
  return selection.size() == fs.getNumFaces() && VxTessSurfDetail::faceSetSound(fs);
}

bool tessWithin(const Vector3f& d, float tol) {
  return std::fabs(d[0]) <= tol && std::fabs(d[1]) <= tol && std::fabs(d[2]) <= tol;
}

// Appends the points, then replaces the listed faces (ascending) by their records. The points go
// again when the face set refuses the replacement, so a refusal leaves it as it was.
bool tessReplace(VxFaceSetData& fs, const QsArray<int>& list, const QsArray<TessFaces>& records,
                 const QsArray<Vector3f>& newPoints) {
  if (list.size() == 0) return true;
  QsArray<VxFacesDesc> descs;
  descs.reserve(records.size());
  for (const TessFaces& r : records) descs.push_back(r.desc());
  const int before = fs.m_points.size();
  fs.addPoints(newPoints.size(), newPoints.begin(), nullptr, true);
  VxIndexesDesc which;
  which.m_numIndices = list.size();
  which.m_indices = list.begin();
  if (fs.expandFaces(which, descs.begin())) return true;
  fs.m_points.resize(before);
  return false;
}

// Face f copied loop by loop, with inserted[e] (when not -1) put after every slot whose
// outgoing edge is e: holes included, so a split edge on a hole leaves no crack.
TessFaces tessPatched(const VxFaceSetData& fs, const VxFaceAsEdgesCacheData& faceEdges, int f,
                      const QsArray<int>& inserted) {
  TessFaces r;
  for (int l = 0; l < fs.getNumLoops(f); ++l) {
    const int* v = fs.getPtrVertices(f, l);
    const DirIndex* e = faceEdges.getEdgesIndexes(fs, f, l);
    for (int k = 0; k < fs.getNumVertices(f, l); ++k) {
      r.addLoopSlot(v[k]);
      const int m = inserted[e[k].getIndex()];
      if (m >= 0) r.addLoopSlot(m);
    }
    r.closeLoop();
  }
  r.closeFace();
  return r;
}

// Quad tessellation of face f of fs (topology parts 1, 2, 8 and 16 current). Returns the number
// of faces f became: 1 when f is left for a later patch (holes, no corner, or an edge it needs
// split shared by three or more faces), so no hole is lost and no midpoint is invented.
int tessQuadOneFace(VxFaceSetData& fs, const VxFaceSetTopologyCacheData& topo, int f) {
  if (fs.hasHoles(f)) return 1;
  const int m = fs.getNumVertices(f, 0);
  const QsArray<int> v(fs.getPtrVertices(f, 0), fs.getPtrVertices(f, 0) + m);
  const DirIndex* fe = topo.m_faceAsEdges.getEdgesIndexes(fs, f, 0);
  const QsArray<VxEdgeData>& edges = topo.m_edges.m_edges;
  const VxEdge2FacesCacheData& e2f = topo.m_edge2Faces;
  const VxPoint2EdgesCacheData& p2e = topo.m_point2Edges;
  const int numPoints = fs.m_points.size();
  const int numEdges = edges.size();
  auto slot = [m](int k) { return ((k % m) + m) % m; };
  auto pos = [&](int k) { return fs.m_points[v[slot(k)]]; };

  int start = -1;
  for (int k = 0; k < m && start < 0; ++k)
    if (((pos(k + 1) - pos(k)) ^ (pos(k - 1) - pos(k))).norm() >= c_tessStraight) start = k;
  if (start < 0) return 1;

  QsArray<int> mid(numEdges, -1);
  QsArray<char> notCorner(numPoints, 0);
  QsBoolArray hasMid(numEdges, false);
  auto markAround = [&](int point, int midPoint) {
    for (int i = p2e.m_offsets[point]; i < p2e.m_offsets[point + 1]; ++i) {
      const int e = p2e.m_list[i].getIndex();
      hasMid.set(e);
      mid[e] = midPoint;
    }
  };
  // Straight runs from corner to corner: a vertex at the middle of its run (or of its two
  // neighbours) is an earlier split's midpoint and is reused rather than split again.
  int a = start;
  for (int runs = 0; runs < m; ++runs) {
    int z = slot(a + 1);
    int absorbed = 0;
    const Vector3f ab = pos(z) - pos(a);
    while (absorbed < m - 1 && z != start && ((pos(z + 1) - pos(a)) ^ ab).norm() < c_tessStraight) {
      z = slot(z + 1);
      ++absorbed;
    }
    if (absorbed > 0) {
      const Vector3f middle = (pos(a) + pos(z)) * 0.5f;
      for (int i = 1; i <= absorbed; ++i) {
        const int s = a + i;
        if (tessWithin(middle - pos(s), c_tessAtMidpoint)) {
          for (int j = 1; j <= absorbed; ++j) {
            notCorner[v[slot(a + j)]] = 1;
            markAround(v[slot(a + j)], v[slot(s)]);
          }
          break;
        }
        if (tessWithin((pos(s - 1) + pos(s + 1)) * 0.5f - pos(s), c_tessAtMidpoint)) {
          notCorner[v[slot(s)]] = 1;
          markAround(v[slot(s)], v[slot(s)]);
        }
      }
    }
    a = z;
    if (a == start) break;
  }
  if (a != start) return 1;

  // The edges of f, each once, ascending; the ones without a midpoint vertex get a new point.
  QsArray<int> own;
  for (int k = 0; k < m; ++k) own.push_back(fe[k].getIndex());
  std::sort(own.begin(), own.end());
  own.erase(std::unique(own.begin(), own.end()), own.end());
  QsArray<int> newMid(numEdges, -1);
  QsArray<Vector3f> points;
  QsArray<int> neighbours;
  Vector3f centre(0, 0, 0);
  int corners = 0;
  for (int k = 0; k < m; ++k)
    if (!notCorner[v[k]]) {
      centre += fs.m_points[v[k]];
      ++corners;
    }
  points.push_back(centre * (1.0f / float(corners)));
  for (int e : own) {
    if (hasMid.get(e)) continue;
    const int count = e2f.getNumFaces(e);
    if (count > 2) return 1;
    newMid[e] = mid[e] = numPoints + points.size();
    points.push_back((fs.m_points[edges[e].getFirst()] + fs.m_points[edges[e].getSecond()]) * 0.5f);
    for (int i = 0; i < count; ++i) {
      const int other = e2f.getFacesIndexes(e)[i].getIndex();
      if (other != f) neighbours.push_back(other);
    }
  }

  TessFaces quads;
  for (int k = 0; k < m; ++k) {
    if (notCorner[v[k]]) continue;
    const int next = mid[fe[k].getIndex()];
    const int prev = mid[fe[slot(k - 1)].getIndex()];
    if (next < 0 || prev < 0) return 1;
    quads.addPolygon({v[k], next, numPoints, prev});
  }

  std::sort(neighbours.begin(), neighbours.end());
  neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());
  QsArray<int> list;
  QsArray<TessFaces> records;
  bool placed = false;
  for (int n : neighbours) {
    if (!placed && f < n) {
      list.push_back(f);
      records.push_back(quads);
      placed = true;
    }
    list.push_back(n);
    records.push_back(tessPatched(fs, topo.m_faceAsEdges, n, newMid));
  }
  if (!placed) {
    list.push_back(f);
    records.push_back(quads);
  }
  if (!tessReplace(fs, list, records, points)) return -1;
  return quads.numFaces();
}

}  // namespace

bool VxTessSurfAlgo::buildTesselation(VxFaceSetData& faceSet, int mode, const QsBoolArray* selection) {
  switch (mode) {
  case 0:
    return quadTesselate(faceSet, selection);
  case 1:
    return triTesselate(faceSet, selection);
  case 2:
  case 3:
    return midEdgeTesselate(faceSet, selection);
  case 5: {
    QsArray<int> map;
    return convexifyFaceSet(faceSet, 1, map, selection, false);
  }
  default:
    // Mode 4 never did anything.
    return false;
  }
}

bool VxTessSurfAlgo::quadTesselate(VxFaceSetData& faceSet, const QsBoolArray* selection) {
  if (!selection) return true;
  if (!tessInputSound(faceSet, *selection)) return false;
  QsArray<int> todo;
  if (!selection->getIndexesSet(todo)) return true;
  // Each face sees the result of the faces before it (their midpoints are already in its loop),
  // so the work is done on a copy that replaces the face set only when every face went through.
  VxFaceSetData work(faceSet);
  work.generateFacesLoopsForQuadSet();
  int offset = 0;
  for (int input : todo) {
    VxFaceSetTopologyCacheData topo;
    topo.buildCache(1 | 2 | 8 | 16, work);
    const int made = tessQuadOneFace(work, topo, input + offset);
    if (made < 1) return false;
    offset += made - 1;
  }
  faceSet.swapData(work);
  return true;
}

bool VxTessSurfAlgo::triTesselate(VxFaceSetData& faceSet, const QsBoolArray* selection) {
  if (!selection) return true;
  if (!tessInputSound(faceSet, *selection)) return false;
  // A face with holes is left as it is: a fan of its outer loop would lose them.
  QsArray<int> list;
  for (int f = 0; f < faceSet.getNumFaces(); ++f)
    if (selection->get(f) && !faceSet.hasHoles(f)) list.push_back(f);
  if (list.size() == 0) return true;
  faceSet.generateFacesLoopsForQuadSet();
  const int numPoints = faceSet.m_points.size();
  QsArray<Vector3f> centres;
  QsArray<TessFaces> records;
  for (int i = 0; i < list.size(); ++i) {
    const int f = list[i];
    centres.push_back(faceSet.barycenter(f));
    const int* v = faceSet.getPtrVertices(f, 0);
    const int n = faceSet.getNumVertices(f, 0);
    TessFaces fan;
    for (int j = 0; j < n; ++j) fan.addPolygon({v[j], v[(j + 1) % n], numPoints + i});
    records.push_back(std::move(fan));
  }
  return tessReplace(faceSet, list, records, centres);
}

bool VxTessSurfAlgo::triTesselate(const VxFaceSetData& source, VxFaceSetData& result, const QsBoolArray* selection,
                                  VxExpandLink& pointLink, VxExpandLink& faceLink) {
  VxFaceSetData work(source);
  if (!triTesselate(work, selection)) return false;
  faceLink.m_links.clear();
  if (selection) {
    int ordinal = 0;
    for (int f = 0; f < source.getNumFaces(); ++f)
      if (selection->get(f) && !source.hasHoles(f)) {
        for (int j = 0; j < source.getNumVertices(f, 0); ++j) faceLink.m_links.push_back(ordinal);
        ++ordinal;
      }
  }
  pointLink.m_links.resize(work.m_points.size());
  for (int i = 0; i < pointLink.m_links.size(); ++i) pointLink.m_links[i] = i;
  result.copyData(work);
  return true;
}

bool VxTessSurfAlgo::midEdgeTesselate(VxFaceSetData& faceSet, const QsBoolArray* selection) {
  if (!selection) return true;
  if (!tessInputSound(faceSet, *selection)) return false;
  if (selection->findFirst(true) < 0) return true;
  faceSet.generateFacesLoopsForQuadSet();
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 2 | 16, faceSet);
  const QsArray<VxEdgeData>& edges = topo.m_edges.m_edges;
  const VxEdge2FacesCacheData& e2f = topo.m_edge2Faces;
  const VxFaceAsEdgesCacheData& fae = topo.m_faceAsEdges;
  const int numFaces = faceSet.getNumFaces();
  const int numPoints = faceSet.m_points.size();

  // A selected face with holes, or with an outer edge of three or more faces (which gets no
  // midpoint), is not rebuilt; it is patched like a neighbour instead.
  QsBoolArray rebuilt(numFaces, false);
  for (int f = 0; f < numFaces; ++f) {
    if (!selection->get(f) || faceSet.hasHoles(f)) continue;
    const DirIndex* fe = fae.getEdgesIndexes(faceSet, f, 0);
    bool fits = true;
    for (int k = 0; k < faceSet.getNumVertices(f, 0) && fits; ++k) fits = e2f.getNumFaces(fe[k].getIndex()) <= 2;
    if (fits) rebuilt.set(f);
  }
  if (rebuilt.findFirst(true) < 0) return true;

  QsArray<int> mid(edges.size(), -1);
  QsBoolArray patched(numFaces, false);
  QsArray<Vector3f> points;
  for (int e = 0; e < edges.size(); ++e) {
    const int count = e2f.getNumFaces(e);
    if (count > 2) continue;
    const DirIndex* faces = e2f.getFacesIndexes(e);
    bool split = false;
    for (int i = 0; i < count; ++i) split = split || rebuilt.get(faces[i].getIndex());
    if (!split) continue;
    for (int i = 0; i < count; ++i)
      if (!rebuilt.get(faces[i].getIndex())) patched.set(faces[i].getIndex());
    mid[e] = numPoints + points.size();
    points.push_back((faceSet.m_points[edges[e].getFirst()] + faceSet.m_points[edges[e].getSecond()]) * 0.5f);
  }

  QsArray<int> list;
  QsArray<TessFaces> records;
  for (int f = 0; f < numFaces; ++f) {
    if (patched.get(f)) {
      list.push_back(f);
      records.push_back(tessPatched(faceSet, fae, f, mid));
      continue;
    }
    if (!rebuilt.get(f)) continue;
    const int* v = faceSet.getPtrVertices(f, 0);
    const int n = faceSet.getNumVertices(f, 0);
    const DirIndex* fe = fae.getEdgesIndexes(faceSet, f, 0);
    TessFaces split;
    for (int k = 0; k < n; ++k)
      split.addPolygon({v[k], mid[fe[k].getIndex()], mid[fe[(k + n - 1) % n].getIndex()]});
    for (int k = 0; k < n; ++k) split.addLoopSlot(mid[fe[k].getIndex()]);
    split.closeLoop();
    split.closeFace();
    list.push_back(f);
    records.push_back(std::move(split));
  }
  return tessReplace(faceSet, list, records, points);
}
