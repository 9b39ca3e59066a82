/*
 * Turns the flat corner lists of a face set into lookup tables between points, edges and faces.
 * The base step sorts the half-edges by point pair, which yields the edge list, the corner edges
 * and the edge-to-faces table; the point-to-edges table is then counted out of the edge list,
 * while point-to-faces needs only the face set. Each product has a flag that makes later requests
 * return at once, so after a change of the data clear() has to come before the next build. The
 * fans around points are left to m_facesAround, which reads the edge tables and the point-to-edges
 * table.
 */
#include "kernel/KFSTopoCache.h"

#include "kernel/KFSData.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

KFSTopoCache::KFSTopoCache() { init(); }

KFSTopoCache::KFSTopoCache(const KFSTopoCache& other) {
  init();
  copy(other);
}

KFSTopoCache& KFSTopoCache::operator=(const KFSTopoCache& other) {
  copy(other);
  return *this;
}

// Resets the flags and leaves the arrays as they are; clear() empties those too. The flags have no
// initialisers in the class, so the constructors must pass through here.
void KFSTopoCache::init() {
  m_edgesBuilt = 0;
  m_cornerEdgesBuilt = 0;
  m_pointToEdgesBuilt = 0;
  m_pointToFacesBuilt = 0;
  m_edgeToFacesBuilt = 0;
}

void KFSTopoCache::clear() {
  init();
  m_edges.clear();
  m_cornerEdges.clear();
  // Offset tables go back to the single entry 0, not to empty, so the last entry still reads as
  // the total.
  m_pointToEdgesGroups.assign(1, 0);
  m_pointToEdgesIndices.clear();
  m_pointToFacesGroups.assign(1, 0);
  m_pointToFacesIndices.clear();
  m_edgeToFacesGroups.assign(1, 0);
  m_edgeToFacesIndices.clear();
  m_facesAround.clear();
}

// A flag has to travel with its table, here and in swap(): a flag set over a table that was left
// behind would keep that table from being rebuilt.
void KFSTopoCache::copy(const KFSTopoCache& other) {
  if (&other == this) return;
  m_edgesBuilt = other.m_edgesBuilt;
  m_edges = other.m_edges;
  m_cornerEdgesBuilt = other.m_cornerEdgesBuilt;
  m_cornerEdges = other.m_cornerEdges;
  m_pointToEdgesBuilt = other.m_pointToEdgesBuilt;
  m_pointToEdgesGroups = other.m_pointToEdgesGroups;
  m_pointToEdgesIndices = other.m_pointToEdgesIndices;
  m_pointToFacesBuilt = other.m_pointToFacesBuilt;
  m_pointToFacesGroups = other.m_pointToFacesGroups;
  m_pointToFacesIndices = other.m_pointToFacesIndices;
  m_edgeToFacesBuilt = other.m_edgeToFacesBuilt;
  m_edgeToFacesGroups = other.m_edgeToFacesGroups;
  m_edgeToFacesIndices = other.m_edgeToFacesIndices;
  m_facesAround.copy(other.m_facesAround);
}

void KFSTopoCache::swap(KFSTopoCache& other) {
  std::swap(m_edgesBuilt, other.m_edgesBuilt);
  m_edges.swap(other.m_edges);
  std::swap(m_cornerEdgesBuilt, other.m_cornerEdgesBuilt);
  m_cornerEdges.swap(other.m_cornerEdges);
  std::swap(m_pointToEdgesBuilt, other.m_pointToEdgesBuilt);
  m_pointToEdgesGroups.swap(other.m_pointToEdgesGroups);
  m_pointToEdgesIndices.swap(other.m_pointToEdgesIndices);
  std::swap(m_pointToFacesBuilt, other.m_pointToFacesBuilt);
  m_pointToFacesGroups.swap(other.m_pointToFacesGroups);
  m_pointToFacesIndices.swap(other.m_pointToFacesIndices);
  std::swap(m_edgeToFacesBuilt, other.m_edgeToFacesBuilt);
  m_edgeToFacesGroups.swap(other.m_edgeToFacesGroups);
  m_edgeToFacesIndices.swap(other.m_edgeToFacesIndices);
  m_facesAround.swap(other.m_facesAround);
}

// Equal point pairs end up side by side after the sort, and each run of them becomes one edge. For
// the triangles (0,1,2) and (2,1,3) the six corners give the pairs 01, 12, 02, 12, 13, 23; sorted
// they read 01, 02, 12, 12, 13, 23, which makes five edges with the face offsets 0, 1, 2, 4, 5, 6.
// Edge 2 holds face 0 with bit 0, stepping from 1 to 2, and face 1 with bit 1, stepping from 2 to
// 1.
void KFSTopoCache::build_E_F2E_E2F(const KFSData& data) {
  if (m_edgesBuilt && m_cornerEdgesBuilt && m_edgeToFacesBuilt) return;
  m_edgesBuilt = m_cornerEdgesBuilt = m_edgeToFacesBuilt = 1;

  const int n = data.getNumIndices();
  const int numPoints = data.getNumPoints();
  const int numFaces = data.getNumFaces();
  const QsArray<int>& faces = data.getFaces();
  const QsArray<int>& loops = data.getLoops();
  const QsArray<int>& indices = data.getIndices();

  m_cornerEdges.clear();
  m_edgeToFacesGroups.clear();
  m_edgeToFacesIndices.clear();
  m_edges.clear();
  m_cornerEdges.resize(n);
  m_edgeToFacesIndices.resize(n);
  // At most one edge per corner, reached when no two corners share a point pair; the offset table
  // needs one entry more for the closing total.
  m_edgeToFacesGroups.reserve(n + 1);
  m_edges.reserve(n);

  // One half-edge per corner, numbered by its corner: the step to the next corner of the loop,
  // as its (lower, upper) point pair and its face and direction bit packed as a raw DirIndex.
  // Scratch arrays are left uninitialised: every entry read is written first.
  std::unique_ptr<int32_t[]> lower(new int32_t[n]), upper(new int32_t[n]);
  std::unique_ptr<int32_t[]> faceDir(new int32_t[n]);
  int numHalfEdges = 0;
  for (int f = 0; f < numFaces; ++f) {
    for (int l = faces[f]; l < faces[f + 1]; ++l) {
      const int first = loops[l];
      const int end = loops[l + 1];
      for (int c = first; c < end; ++c) {
        const int a = indices[c];
        // The last corner of a loop steps back to the first corner of the same loop.
        const int b = indices[c + 1 < end ? c + 1 : first];
        const int bit = a < b ? 0 : 1;
        lower[c] = bit ? b : a;
        upper[c] = bit ? a : b;
        faceDir[c] = DirIndex(f, bit).getRaw();
        ++numHalfEdges;
      }
    }
  }

  // Stable counting sort by (lower, upper): first by the upper point, then by the lower one.
  std::unique_ptr<int32_t[]> byUpper(new int32_t[numHalfEdges]);
  std::unique_ptr<int32_t[]> sorted(new int32_t[numHalfEdges]);
  std::vector<int32_t> counts(numPoints + 1);
  // Counts go one slot above their key, so after the prefix sum counts[k] is the first output
  // position of key k, and the post-increment hands out positions in input order. Keys 1, 0, 1
  // give the start 0 for key 0 and 1 for key 1. A null `in` stands for the identity order. Keys
  // must lie between 0 and numPoints - 1, as they index counts directly.
  auto countingPass = [&](const int32_t* key, const int32_t* in, int32_t* out) {
    std::fill(counts.begin(), counts.end(), 0);
    for (int i = 0; i < numHalfEdges; ++i) ++counts[key[in ? in[i] : i] + 1];
    for (int k = 1; k <= numPoints; ++k) counts[k] += counts[k - 1];
    for (int i = 0; i < numHalfEdges; ++i) {
      const int h = in ? in[i] : i;
      out[counts[key[h]]++] = h;
    }
  };
  // The less significant key goes first: the second pass keeps the upper points in order among
  // equal lower points because it is stable. Half-edges with the same pair stay in corner order.
  countingPass(upper.get(), nullptr, byUpper.get());
  countingPass(lower.get(), byUpper.get(), sorted.get());

  int lastLower = -1, lastUpper = -1;
  for (int j = 0; j < numHalfEdges; ++j) {
    const int h = sorted[j];
    if (j == 0 || lower[h] != lastLower || upper[h] != lastUpper) {
      lastLower = lower[h];
      lastUpper = upper[h];
      m_edges.push_back(KEdge(lastLower, lastUpper));
      m_edgeToFacesGroups.push_back(j);
    }
    const DirIndex faceAndBit = DirIndex::fromRaw(faceDir[h]);
    // h is the corner and j the sorted position, so the corner table is filled in scattered order
    // and the face table from front to back.
    m_cornerEdges[h] = DirIndex(m_edges.size() - 1, faceAndBit.getDir());
    m_edgeToFacesIndices[j] = faceAndBit;
  }
  m_edgeToFacesGroups.push_back(numHalfEdges);
}

// Counts the edges of each point, sums the counts into offsets, then enters each edge in the lists
// of its two points. In the two-triangle example of build_E_F2E_E2F the points 0 to 3 have 2, 3, 3
// and 2 edges, so the offsets are 0, 2, 5, 8, 10, ending at twice the five edges.
void KFSTopoCache::buildPointToEdges(const KFSData& data) {
  if (m_pointToEdgesBuilt) return;
  m_pointToEdgesBuilt = 1;
  buildEdges(data);

  const int numPoints = data.getNumPoints();
  m_pointToEdgesIndices.clear();
  // Without faces or points the table is the single offset 0, so a reader that indexes by point
  // has to check its size first.
  if (data.getFaces().size() <= 1 || numPoints == 0) {
    m_pointToEdgesGroups.assign(1, 0);
    return;
  }
  const int numEdges = m_edges.size();
  m_pointToEdgesGroups.assign(numPoints + 1, 0);
  for (const KEdge& edge : m_edges) {
    ++m_pointToEdgesGroups[edge.getFirst() + 1];
    ++m_pointToEdgesGroups[edge.getSecond() + 1];
  }
  for (int p = 1; p <= numPoints; ++p) m_pointToEdgesGroups[p] += m_pointToEdgesGroups[p - 1];
  m_pointToEdgesIndices.resize(2 * numEdges);
  // One write cursor per point, starting at its offset; the closing total is left out. Visiting
  // edges in ascending order keeps each point's list ascending.
  std::vector<int32_t> next(m_pointToEdgesGroups.begin(), m_pointToEdgesGroups.end() - 1);
  for (int e = 0; e < numEdges; ++e) {
    m_pointToEdgesIndices[next[m_edges[e].getFirst()]++] = DirIndex(e, 0);
    m_pointToEdgesIndices[next[m_edges[e].getSecond()]++] = DirIndex(e, 1);
  }
}

// Walks the corners twice, first to count and then to fill. Both walks must skip repeats by the
// same test, or the entries would not match the offsets.
void KFSTopoCache::buildPointToFaces(const KFSData& data) {
  if (m_pointToFacesBuilt) return;
  m_pointToFacesBuilt = 1;

  const int numPoints = data.getNumPoints();
  m_pointToFacesIndices.clear();
  if (data.getFaces().size() <= 1 || numPoints == 0) {
    m_pointToFacesGroups.assign(1, 0);
    return;
  }
  const int numFaces = data.getNumFaces();
  const QsArray<int>& faces = data.getFaces();
  const QsArray<int>& loops = data.getLoops();
  const QsArray<int>& indices = data.getIndices();

  // A point used twice by one face lists the face once: faces come in increasing order, so
  // comparing with the point's last face is enough.
  std::vector<int32_t> lastFace(numPoints, -1);
  m_pointToFacesGroups.assign(numPoints + 1, 0);
  for (int f = 0; f < numFaces; ++f)
    for (int c = loops[faces[f]]; c < loops[faces[f + 1]]; ++c) {
      const int p = indices[c];
      if (lastFace[p] != f) {
        lastFace[p] = f;
        ++m_pointToFacesGroups[p + 1];
      }
    }
  for (int p = 1; p <= numPoints; ++p) m_pointToFacesGroups[p] += m_pointToFacesGroups[p - 1];
  m_pointToFacesIndices.resize(m_pointToFacesGroups[numPoints]);
  std::vector<int32_t> next(m_pointToFacesGroups.begin(), m_pointToFacesGroups.end() - 1);
  // After the counting walk lastFace holds each point's last face. Without this reset a point used
  // by a single face would look already listed and its slot would stay unfilled.
  std::fill(lastFace.begin(), lastFace.end(), -1);
  for (int f = 0; f < numFaces; ++f)
    for (int c = loops[faces[f]]; c < loops[faces[f + 1]]; ++c) {
      const int p = indices[c];
      if (lastFace[p] != f) {
        lastFace[p] = f;
        m_pointToFacesIndices[next[p]++] = f;
      }
    }
}

// The first successful build fixes the order: later calls return true without looking at walkOrder
// until clear(). A failed build leaves the fans unbuilt, so the next call tries again.
bool KFSTopoCache::buildFacesAroundPoints(const KFSData& data, bool walkOrder) {
  if (m_facesAround.isBuilt()) return true;
  return m_facesAround.build(data, m_pointToEdgesGroups, m_pointToEdgesIndices,
                             m_edgeToFacesGroups, m_edgeToFacesIndices, m_edges, walkOrder);
}
