/*
 * Keeps three smoothness bytes per mesh edge and answers whether an edge runs on smoothly through
 * its ends. setFaceSetDataTopo comes first, since it stores the cache pointers the other methods
 * read and sizes the byte array. setFlags then only stores flags, and PutCassures() turns them
 * into bytes by walking the edges, their faces and the edges of those faces. GetCassures takes a
 * similar walk to raise end bytes again. Is_lisse only reads, using Get_arete_voisine to find the
 * neighbouring edges whose end bytes decide.
 */
#include "geometry/Operation/SmoothPatch/VxQuorlenBreaks.h"

#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"

namespace {

constexpr unsigned char k_untouched[3] = {2, 1, 1};

}  // namespace

void VxQuorlenBreaks::setFaceSetDataTopo(const VxFaceSetData* mesh, const VxEdge2FacesCacheData* e2f,
                                         const VxFaceAsEdgesCacheData* fae, const VxEdgesCacheData* edges) {
  m_faceSet = mesh;
  m_edge2Faces = e2f;
  m_faceAsEdges = fae;
  m_edges = edges;
  const int n = edges ? edges->m_edges.size() : 0;
  m_info.resize(3 * n);
  for (int e = 0; e < n; ++e) std::copy(k_untouched, k_untouched + 3, m_info.begin() + 3 * e);
}

void VxQuorlenBreaks::setFlags(const QsBoolArray& edgeFlags, const QsBoolArray& pointFlags) {
  m_edgeFlags = edgeFlags;
  m_pointFlags = pointFlags;
}

bool VxQuorlenBreaks::PutCassures(const QsArray<unsigned char>& info) {
  const int n = m_edges ? m_edges->m_edges.size() : 0;
  if (info.size() != 3 * n) return false;
  m_info = info;
  return true;
}

int VxQuorlenBreaks::faceEdgeCount(int f) const { return VxFaceAsEdgesCacheData::getNumEdges(*m_faceSet, f, 0); }

void VxQuorlenBreaks::setNeighbourEnds(int e, int f, int a, int b, unsigned char value) {
  const DirIndex* entries = nullptr;
  int count = 0;
  m_faceAsEdges->getEdges(entries, count, *m_faceSet, f, 0);
  const QsArray<VxEdgeData>& edges = m_edges->m_edges;
  for (int i = 0; i < count; ++i) {
    const int h = entries[i].getIndex();
    // Negative entries name no edge, and e keeps its own end flags. In a quad this leaves the two
    // sides next to e to be written; the opposite side touches neither a nor b and fails both
    // tests below.
    if (h < 0 || h == e) continue;
    if (edges[h].getFirst() == a || edges[h].getFirst() == b) m_info[3 * h + 1] = value;
    if (edges[h].getSecond() == a || edges[h].getSecond() == b) m_info[3 * h + 2] = value;
  }
}

void VxQuorlenBreaks::PutCassures() {
  if (!m_edges) return;
  const QsArray<VxEdgeData>& edges = m_edges->m_edges;
  const int n = edges.size();
  m_info.resize(3 * n);
  // The reset is a pass of its own because the main loop also writes to neighbouring edges;
  // resetting inside it would wipe zeros already put on edges with a higher number.
  for (int e = 0; e < n; ++e) std::copy(k_untouched, k_untouched + 3, m_info.begin() + 3 * e);
  for (int e = 0; e < n; ++e) {
    const int a = edges[e].getFirst();
    const int b = edges[e].getSecond();
    // Bit 0 of d stands for a flagged first point, bit 1 for a flagged second one. When only the
    // first point of edge 4 is flagged, d is 1 and this step leaves bytes 12 and 13 at 1 and 0.
    int d = (m_pointFlags.get(a) ? 1 : 0) + (m_pointFlags.get(b) ? 2 : 0);
    if (m_edgeFlags.get(e)) {
      d = 3;
      m_info[3 * e] = 1;
    } else if (d > 0) {
      m_info[3 * e] = 1;
    }
    if (d == 1) {
      m_info[3 * e + 1] = 0;
    } else if (d == 2) {
      m_info[3 * e + 2] = 0;
    } else if (d == 3) {
      // An edge with both points flagged is handled like a break edge. On a border edge its own
      // two ends fall back to the chord; with no face, or more than two, no end flag changes here.
      const int faces = m_edge2Faces->getNumFaces(e);
      if (faces == 1) {
        m_info[3 * e + 1] = 0;
        m_info[3 * e + 2] = 0;
      } else if (faces == 2) {
        // The break edge stays smooth along itself; the edges of its faces that meet it lose
        // their tangent continuity at its ends.
        const DirIndex* around = m_edge2Faces->getFacesIndexes(e);
        for (int k = 0; k < 2; ++k) setNeighbourEnds(e, around[k].getIndex(), a, b, 0);
      }
    }
  }
}

void VxQuorlenBreaks::GetCassures() {
  if (!m_edges) return;
  const QsArray<VxEdgeData>& edges = m_edges->m_edges;
  const int n = std::min(edges.size(), m_info.size() / 3);
  for (int e = 0; e < n; ++e) {
    const int a = edges[e].getFirst();
    const int b = edges[e].getSecond();
    const int d = (m_pointFlags.get(a) ? 1 : 0) + (m_pointFlags.get(b) ? 2 : 0);
    if (!m_edgeFlags.get(e)) {
      if (d == 1) m_info[3 * e + 1] = 1;
      if (d == 2) m_info[3 * e + 2] = 1;
      if (d != 3) continue;
    }
    const int faces = m_edge2Faces->getNumFaces(e);
    if (faces == 1) {
      m_info[3 * e + 1] = 1;
      m_info[3 * e + 2] = 1;
    } else if (faces == 2) {
      const DirIndex* around = m_edge2Faces->getFacesIndexes(e);
      for (int k = 0; k < 2; ++k) {
        const int f = around[k].getIndex();
        // End flags are raised only in faces of at most four edges, while PutCassures() clears
        // them in faces of any size.
        if (faceEdgeCount(f) <= 4) setNeighbourEnds(e, f, a, b, 1);
      }
    }
  }
}

int VxQuorlenBreaks::Get_arete_voisine(int e, int p, int* end, int f) const {
  const DirIndex* entries = nullptr;
  int n = 0;
  m_faceAsEdges->getEdges(entries, n, *m_faceSet, f, 0);
  if (n <= 0) return -1;
  int i = 0;
  while (i < n && entries[i].getIndex() != e) ++i;
  const QsArray<VxEdgeData>& edges = m_edges->m_edges;
  // Which end of edge h is p: 1, 2, or 0 when neither.
  auto endOf = [&](int h) { return h < 0 ? 0 : edges[h].getFirst() == p ? 1 : edges[h].getSecond() == p ? 2 : 0; };
  // The entry after e is tried first, then the one before it, and a negative entry is stepped over
  // once. With entries 5, 6, 7, -1 and e = 7, the next slot holds -1, so edge 5 is tested; for e =
  // 5 the slot before holds -1 and edge 7 is tested.
  int h = entries[(i + 1) % n].getIndex();
  if (h < 0) h = entries[(i + 2) % n].getIndex();
  if (int k = endOf(h)) {
    *end = k;
    return h;
  }
  int j = i == 0 ? n - 1 : i - 1;
  h = entries[j].getIndex();
  if (h < 0) h = entries[j == 0 ? n - 1 : j - 1].getIndex();
  if (int k = endOf(h)) {
    *end = k;
    return h;
  }
  return -1;
}

int VxQuorlenBreaks::Is_lisse(int e) const {
  if (!m_edges || e < 0 || e >= m_edges->m_edges.size() || e >= getNumEdges()) return 0;
  const int a = m_edges->m_edges[e].getFirst();
  const int b = m_edges->m_edges[e].getSecond();
  const int faces = m_edge2Faces->getNumFaces(e);
  if (faces == 0) return 3;
  const DirIndex* around = m_edge2Faces->getFacesIndexes(e);
  // k is the end number given by Get_arete_voisine; 1 or 2 is also the offset of that end's byte,
  // so it is used directly.
  auto flag = [&](int h, int k) { return m_info[3 * h + k] != 0; };
  auto oneFace = [&](int f) {
    int k1 = 0, k2 = 0;
    const int h1 = Get_arete_voisine(e, a, &k1, f);
    const int h2 = Get_arete_voisine(e, b, &k2, f);
    if (h1 < 0 || h2 < 0) return 0;
    return (flag(h1, k1) ? 1 : 0) + (flag(h2, k2) ? 2 : 0);
  };
  const int f1 = around[0].getIndex();
  if (faces == 1) return oneFace(f1);
  const int f2 = around[1].getIndex();
  // A face of five or more edges is left out and the other face decides alone; when both are that
  // large, f1 decides.
  if (faceEdgeCount(f2) >= 5) return oneFace(f1);
  if (faceEdgeCount(f1) >= 5) return oneFace(f2);
  // Both faces have at most four sides: an end is smooth when the edges continuing e there in
  // both faces are smooth edges and either keeps its tangent at that point.
  auto endSmooth = [&](int p) {
    int k1 = 0, k2 = 0;
    const int h1 = Get_arete_voisine(e, p, &k1, f1);
    const int h2 = Get_arete_voisine(e, p, &k2, f2);
    if (h1 < 0 || h2 < 0) return false;
    if (m_info[3 * h1] == 0 || m_info[3 * h2] == 0) return false;
    return flag(h1, k1) || flag(h2, k2);
  };
  return (endSmooth(a) ? 1 : 0) + (endSmooth(b) ? 2 : 0);
}
