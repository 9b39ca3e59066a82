#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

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

// The faces replacing each listed face, built slot by slot, every record in one set of arrays
// (one allocation series for a whole mesh instead of one per face). A record's face and loop
// offsets count from its own start, as VxFaceSetData::expandFaces takes them.
class TessFaces {
public:
  // Room for this many records, faces and loops (each at most), and slots, taken once.
  void reserve(int records, int faces, int loops, int slots) {
    m_starts.reserve(records);
    m_faces.reserve(records + faces);
    m_loops.reserve(records + loops);
    m_slots.reserve(slots);
  }
  // Starts the next record.
  void beginRecord() {
    m_starts.push_back({static_cast<int>(m_faces.size()), static_cast<int>(m_loops.size()),
                        static_cast<int>(m_slots.size())});
    m_faces.push_back(0);
    m_loops.push_back(0);
  }
  void addLoopSlot(int point) { m_slots.push_back(point); }
  void closeLoop() { m_loops.push_back(static_cast<int>(m_slots.size()) - m_starts.back().slot); }
  void closeFace() { m_faces.push_back(static_cast<int>(m_loops.size()) - m_starts.back().loop - 1); }
  // A face of one loop.
  void addPolygon(std::initializer_list<int> points) {
    m_slots.insert(m_slots.end(), points.begin(), points.end());
    closeLoop();
    closeFace();
  }
  int numRecords() const { return static_cast<int>(m_starts.size()); }
  // Borrowed views of the records, valid while this holds them unchanged.
  QsArray<VxFacesDesc> descs() const {
    QsArray<VxFacesDesc> out;
    out.reserve(numRecords());
    for (size_t r = 0; r < m_starts.size(); ++r) {
      const Start& at = m_starts[r];
      const int faceEnd = r + 1 < m_starts.size() ? m_starts[r + 1].face : static_cast<int>(m_faces.size());
      VxFacesDesc d;
      d.m_numFaces = faceEnd - at.face - 1;
      d.m_faces = m_faces.data() + at.face;
      d.m_loops = m_loops.data() + at.loop;
      d.m_vertices = m_slots.data() + at.slot;
      out.push_back(d);
    }
    return out;
  }

private:
  struct Start {
    int face;
    int loop;
    int slot;
  };
  std::vector<Start> m_starts;
  std::vector<int> m_faces;
  std::vector<int> m_loops;
  std::vector<int> m_slots;
};

// Appends the points, then replaces the listed faces (ascending) by their records. The points go
// again when the face set refuses the replacement, so a refusal leaves it as it was.
bool tessReplace(VxFaceSetData& fs, const QsArray<int>& list, const TessFaces& records,
                 const QsArray<Vector3f>& newPoints) {
  if (list.size() == 0) return true;
  if (records.numRecords() != list.size()) return false;
  const QsArray<VxFacesDesc> descs = records.descs();
  const int before = fs.m_points.size();
  fs.addPoints(newPoints.size(), newPoints.begin(), nullptr, true);
  VxIndexesDesc which;
  which.m_numIndices = list.size();
  which.m_indices = list.begin();
  if (fs.expandFaces(which, descs.begin())) return true;
  fs.m_points.resize(before);
  return false;
}

// Face f copied loop by loop as the next record, with inserted[e] (when not -1) put after every
// slot whose outgoing edge is e: holes included, so a split edge on a hole leaves no crack.
void tessPatched(TessFaces& r, const VxFaceSetData& fs, const VxFaceAsEdgesCacheData& faceEdges, int f,
                 const QsArray<int>& inserted) {
  r.beginRecord();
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

bool VxTessSurfAlgo::triTesselate(VxFaceSetData& faceSet, const QsBoolArray* selection) {
  if (!selection) return true;
  if (!VxTessSurfDetail::selectionSound(faceSet, *selection)) return false;
  // A face with holes is left as it is: a fan of its outer loop would lose them.
  QsArray<int> list;
  for (int f = 0; f < faceSet.getNumFaces(); ++f)
    if (selection->get(f) && !faceSet.hasHoles(f)) list.push_back(f);
  if (list.size() == 0) return true;
  faceSet.generateFacesLoopsForQuadSet();
  const int numPoints = faceSet.m_points.size();
  QsArray<Vector3f> centres;
  TessFaces records;
  for (int i = 0; i < list.size(); ++i) {
    const int f = list[i];
    centres.push_back(faceSet.barycenter(f));
    const int* v = faceSet.getPtrVertices(f, 0);
    const int n = faceSet.getNumVertices(f, 0);
    records.beginRecord();
    for (int j = 0; j < n; ++j) records.addPolygon({v[j], v[(j + 1) % n], numPoints + i});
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
  if (!VxTessSurfDetail::selectionSound(faceSet, *selection)) return false;
  if (selection->findFirst(true) < 0) return true;
  faceSet.generateFacesLoopsForQuadSet();
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 2 | 16, faceSet);
  const QsArray<VxEdgeData>& edges = topo.m_edges.m_edges;
  const VxEdge2FacesCacheData& e2f = topo.m_edge2Faces;
  const VxFaceAsEdgesCacheData& fae = topo.m_faceAsEdges;
  const int numFaces = faceSet.getNumFaces();
  const int numPoints = faceSet.m_points.size();
  // Slots of face f's outer loop (the general layout, made above).
  auto outerCount = [&faceSet](int f) {
    return faceSet.m_loops[faceSet.m_faces[f] + 1] - faceSet.m_loops[faceSet.m_faces[f]];
  };

  // A selected face with holes, or with an outer edge of three or more faces (which gets no
  // midpoint), is not rebuilt; it is patched like a neighbour instead.
  QsBoolArray rebuilt(numFaces, false);
  for (int f = 0; f < numFaces; ++f) {
    if (!selection->get(f) || faceSet.hasHoles(f)) continue;
    const DirIndex* fe = fae.getEdgesIndexes(faceSet, f, 0);
    bool fits = true;
    const int n = outerCount(f);
    for (int k = 0; k < n && fits; ++k) fits = e2f.getNumFaces(fe[k].getIndex()) <= 2;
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
  // A rebuilt face of n slots gives n + 1 faces of 4n slots in all, a patched one at most
  // doubles its slots.
  TessFaces records;
  const int numSlots = faceSet.getNumVertices();
  records.reserve(numFaces, numSlots + numFaces, numSlots + faceSet.getNumLoops(), 4 * numSlots);
  for (int f = 0; f < numFaces; ++f) {
    if (patched.get(f)) {
      list.push_back(f);
      tessPatched(records, faceSet, fae, f, mid);
      continue;
    }
    if (!rebuilt.get(f)) continue;
    const int* v = faceSet.m_vertices.begin() + faceSet.m_loops[faceSet.m_faces[f]];
    const int n = outerCount(f);
    const DirIndex* fe = fae.getEdgesIndexes(faceSet, f, 0);
    records.beginRecord();
    for (int k = 0; k < n; ++k)
      records.addPolygon({v[k], mid[fe[k].getIndex()], mid[fe[(k + n - 1) % n].getIndex()]});
    for (int k = 0; k < n; ++k) records.addLoopSlot(mid[fe[k].getIndex()]);
    records.closeLoop();
    records.closeFace();
    list.push_back(f);
  }
  return tessReplace(faceSet, list, records, points);
}
