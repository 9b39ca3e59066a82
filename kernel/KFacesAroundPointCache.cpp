/*
 * Orders the faces and edges around each point into a fan, so that neighbours in the list are
 * neighbours on the surface. For each point, build() notes the two edges each face has there and
 * what lies across them, picks a start edge and face, and walks from face to face until the ring
 * closes or a border is met. The results of all points lie one after another in two flat arrays,
 * reached through two stages of offsets: point to cycle, then cycle to faces or edges. The queries
 * rely on a successful build and do not check for it.
 */
#include "kernel/KFacesAroundPointCache.h"

#include "kernel/KFSData.h"

#include <utility>
#include <vector>

namespace {

// Working record of the fan build: an edge of a face at the current point (its point-to-edges
// entry) and what lies across it, a neighbour face as a raw DirIndex or one of the markers.
struct EdgeFace {
  DirIndex edge;
  int32_t neighbour = 0;
};

// Neighbour markers: the first border edge of the point, and any further one.
constexpr int32_t k_firstBorder = -2;
// Both markers are negative because the walk takes a negative neighbour as the end of the fan.
constexpr int32_t k_otherBorder = -4;

}  // namespace

KFacesAroundPointCache::KFacesAroundPointCache() { clear(); }

KFacesAroundPointCache::KFacesAroundPointCache(const KFacesAroundPointCache& other) {
  clear();
  copy(other);
}

KFacesAroundPointCache& KFacesAroundPointCache::operator=(const KFacesAroundPointCache& other) {
  copy(other);
  return *this;
}

// Each offset table keeps one 0, the form that describes zero points.
void KFacesAroundPointCache::clear() {
  m_built = 0;
  m_cycleFaceStarts.assign(1, 0);
  m_cycleEdgeStarts.assign(1, 0);
  m_edgesAround.clear();
  m_facesAround.clear();
  m_pointCycleStarts.assign(1, 0);
}

void KFacesAroundPointCache::copy(const KFacesAroundPointCache& other) {
  if (&other == this) return;
  m_built = other.m_built;
  m_cycleFaceStarts = other.m_cycleFaceStarts;
  m_cycleEdgeStarts = other.m_cycleEdgeStarts;
  m_edgesAround = other.m_edgesAround;
  m_facesAround = other.m_facesAround;
  m_pointCycleStarts = other.m_pointCycleStarts;
}

void KFacesAroundPointCache::swap(KFacesAroundPointCache& other) {
  std::swap(m_built, other.m_built);
  m_cycleFaceStarts.swap(other.m_cycleFaceStarts);
  m_cycleEdgeStarts.swap(other.m_cycleEdgeStarts);
  m_edgesAround.swap(other.m_edgesAround);
  m_facesAround.swap(other.m_facesAround);
  m_pointCycleStarts.swap(other.m_pointCycleStarts);
}

// Tables may be partly filled at this point; the flag keeps them from counting as built, and the
// next build sizes them afresh.
bool KFacesAroundPointCache::fail() {
  m_built = 0;
  return false;
}

// One unsuitable spot makes the whole build fail: an edge with more than two faces, a point
// without edges, or a walk that does not end in the space provided. Once built, it returns true
// whatever walkOrder says, so a change of order needs clear() first.
bool KFacesAroundPointCache::build(const KFSData& data, const QsArray<int>& pointToEdgesGroups,
                                   const QsArray<DirIndex>& pointToEdgesIndices,
                                   const QsArray<int>& edgeToFacesGroups,
                                   const QsArray<DirIndex>& edgeToFacesIndices,
                                   const QsArray<KEdge>& edges, bool walkOrder) {
  if (m_built) return true;
  const int n = data.getNumPoints();
  // No points is a valid result, not a failure: empty tables marked as built.
  if (n <= 0) {
    clear();
    m_built = 1;
    return true;
  }
  for (int e = 0; e + 1 < edgeToFacesGroups.size(); ++e) {
    const int count = edgeToFacesGroups[e + 1] - edgeToFacesGroups[e];
    if (count != 1 && count != 2) return fail();
  }
  // A face set without faces has one-entry point-to-edges groups: every point lacks edges.
  if (pointToEdgesGroups.size() < n + 1) return fail();

  const int numCorners = data.getNumIndices();
  const int numFaces = data.getNumFaces();
  const QsArray<int>& faces = data.getFaces();
  const QsArray<int>& loops = data.getLoops();
  const QsArray<int>& indices = data.getIndices();

  m_cycleEdgeStarts.assign(2 * n + 1, 0);
  m_cycleFaceStarts.assign(2 * n + 1, 0);
  m_pointCycleStarts.assign(n + 1, 0);
  m_edgesAround.assign(2 * numCorners, DirIndex());
  m_facesAround.assign(numCorners, DirIndex());
  // Each corner accounts for one face at one point. A closed ring has as many edges as faces and
  // an open fan one more, so a fan of k faces has at most 2k edges and twice the corners is
  // enough.
  const int maxEdges = 2 * numCorners;
  const int maxFaces = numCorners;
  int numEdgesAround = 0;
  int numFacesAround = 0;
  int numCycles = 0;

  // Two entries per face, all zero at every point. Only the faces a point touched are reset
  // after it, which leaves the table as a full reset would at linear cost.
  std::vector<EdgeFace> work(2 * static_cast<size_t>(numFaces > 0 ? numFaces : 0));
  std::vector<int32_t> touched;

  for (int p = 0; p < n; ++p) {
    for (int f : touched) work[2 * f] = work[2 * f + 1] = EdgeFace();
    touched.clear();

    const int firstEntry = pointToEdgesGroups[p];
    const int endEntry = pointToEdgesGroups[p + 1];
    // A point that no edge uses has no fan, and it fails the build for all points.
    if (firstEntry == endEntry) return fail();

    bool boundary = false;
    bool hasStart = false;
    DirIndex startEdge;
    DirIndex secondBorder;
    // Shifts the older record back, so that after all edges of the point are seen a face's pair
    // holds its two edges there, the later one first.
    auto push = [&](int face, DirIndex q, int32_t neighbour) {
      EdgeFace* pair = &work[2 * face];
      pair[1] = pair[0];
      pair[0].edge = q;
      pair[0].neighbour = neighbour;
      touched.push_back(face);
    };
    for (int k = firstEntry; k < endEntry; ++k) {
      const DirIndex q = pointToEdgesIndices[k];
      const int e = q.getIndex();
      const int g = edgeToFacesGroups[e];
      DirIndex c = edgeToFacesIndices[g];
      if (edgeToFacesGroups[e + 1] - g == 2) {
        DirIndex d = edgeToFacesIndices[g + 1];
        // Seen from the edge's first point the step directions read the other way round.
        if (q.getDir() == 0) {
          // After this, bit 1 means that the face's step along the edge leaves p, and bit 0 that
          // it arrives at p, whichever end of the edge p is.
          c.invertDir();
          d.invertDir();
        }
        push(c.getIndex(), q, d.getRaw());
        push(d.getIndex(), q, c.getRaw());
      } else {
        // The first border edge becomes the provisional start and a later one the alternative, in
        // case the fan has to run the other way.
        if (hasStart) {
          push(c.getIndex(), q, k_otherBorder);
          secondBorder = q;
        } else {
          push(c.getIndex(), q, k_firstBorder);
          startEdge = q;
          secondBorder = q;
          hasStart = true;
        }
        boundary = true;
      }
    }

    // A closed ring has no natural beginning, so it starts at the point's first listed edge.
    if (!boundary) startEdge = pointToEdgesIndices[firstEntry];
    DirIndex startFace = edgeToFacesIndices[edgeToFacesGroups[startEdge.getIndex()]];

    // Orient the start: the start edge should run from p to its other point in the start face.
    const int sf = startFace.getIndex();
    // The point that follows p in the start face, with the step wrapping around at the end of the
    // loop.
    int next = -1;
    for (int l = faces[sf]; l < faces[sf + 1] && next < 0; ++l)
      for (int c = loops[l]; c < loops[l + 1]; ++c)
        if (indices[c] == p) {
          next = indices[c + 1 < loops[l + 1] ? c + 1 : loops[l]];
          break;
        }
    if (next < 0) return fail();
    // The start edge arrives at p in this face instead of leaving it. An open fan then begins at
    // its other border edge, and a closed ring keeps the edge but takes the face on its other
    // side.
    if (next != edges[startEdge.getIndex()].otherIndex(p)) {
      if (boundary) {
        startEdge = secondBorder;
        startFace = edgeToFacesIndices[edgeToFacesGroups[startEdge.getIndex()]];
      } else {
        startFace = edgeToFacesIndices[edgeToFacesGroups[startEdge.getIndex()] + 1];
      }
    }

    // For the triangles (0,1,2) and (2,1,3) point 1 has the border edges 01 and 13 and the inner
    // edge 12. Edge 01 comes first, but face 0 goes from 1 to 2, so the start moves to edge 13 and
    // face 1. Without walkOrder the walk then records 13 with face 1 and 12 with face 0, and
    // closes with border edge 01: three edges, two faces.
    DirIndex edge = startEdge;
    int32_t face = startFace.getRaw();
    const int startEdgeIndex = startEdge.getIndex();
    for (;;) {
      // Also stops a walk that does not come back to its start edge: it fails once the tables are
      // full.
      if (numEdgesAround >= maxEdges || numFacesAround >= maxFaces) return fail();
      m_edgesAround[numEdgesAround++] = edge;
      m_facesAround[numFacesAround++] = DirIndex::fromRaw(face);
      const int q = edge.getIndex();
      const EdgeFace* pair = &work[2 * DirIndex::fromRaw(face).getIndex()];
      if (!walkOrder) {
        // Leaves the face by the edge it was not entered by, so in a closed ring edge i + 1 lies
        // between faces i and i + 1.
        const EdgeFace& other = pair[0].edge.getIndex() != q ? pair[0] : pair[1];
        edge = other.edge;
        face = other.neighbour;
      } else {
        // Crosses the current edge first and then takes the new face's other edge, so in a closed
        // ring edge i lies between faces i and i + 1.
        const EdgeFace& across = pair[0].edge.getIndex() == q ? pair[0] : pair[1];
        face = across.neighbour;
        if (face < 0) break;
        const EdgeFace* nextPair = &work[2 * DirIndex::fromRaw(face).getIndex()];
        edge = nextPair[0].edge.getIndex() != q ? nextPair[0].edge : nextPair[1].edge;
      }
      if (!boundary) {
        if (edge.getIndex() == startEdgeIndex) break;
      } else if (face < 0) {
        if (numEdgesAround >= maxEdges) return fail();
        // The closing border edge has no face behind it, hence the one edge more than faces in an
        // open fan.
        m_edgesAround[numEdgesAround++] = edge;
        break;
      }
    }

    // One cycle is recorded per point, and its end offsets are also the start of the next point's
    // cycle.
    ++numCycles;
    m_pointCycleStarts[p + 1] = numCycles;
    m_cycleEdgeStarts[numCycles] = numEdgesAround;
    m_cycleFaceStarts[numCycles] = numFacesAround;
  }
  m_built = 1;
  return true;
}

// Spans all cycles of the point: the cycle offsets of p and p + 1 select the first and the end
// position. In the two-triangle example the face offsets are 0, 1, 3, 5, 6, so point 1 has 3 - 1 =
// 2 faces.
int KFacesAroundPointCache::getNumFaces(int p) const {
  return m_cycleFaceStarts[m_pointCycleStarts[p + 1]] - m_cycleFaceStarts[m_pointCycleStarts[p]];
}

int KFacesAroundPointCache::getNumEdges(int p) const {
  return m_cycleEdgeStarts[m_pointCycleStarts[p + 1]] - m_cycleEdgeStarts[m_pointCycleStarts[p]];
}

// c counts from 0 within the point and is not checked against its number of cycles.
int KFacesAroundPointCache::getNumFaces(int p, int c) const {
  const int k = m_pointCycleStarts[p] + c;
  return m_cycleFaceStarts[k + 1] - m_cycleFaceStarts[k];
}

int KFacesAroundPointCache::getNumEdges(int p, int c) const {
  const int k = m_pointCycleStarts[p] + c;
  return m_cycleEdgeStarts[k + 1] - m_cycleEdgeStarts[k];
}

// A negative i turns into a large unsigned value and so gives -1 as well; p itself is not checked.
int KFacesAroundPointCache::getFaceIndex(int p, unsigned int i) const {
  if (i >= static_cast<unsigned int>(getNumFaces(p))) return -1;
  return getFaces(p)[i].getIndex();
}

int KFacesAroundPointCache::getEdgeIndex(int p, unsigned int i) const {
  if (i >= static_cast<unsigned int>(getNumEdges(p))) return -1;
  return getEdges(p)[i].getIndex();
}

// Points into the shared array, with getNumFaces(p) entries belonging to p. The pointer does not
// outlast a clear, copy or rebuild of the cache.
const DirIndex* KFacesAroundPointCache::getFaces(int p) const {
  return m_facesAround.begin() + m_cycleFaceStarts[m_pointCycleStarts[p]];
}

const DirIndex* KFacesAroundPointCache::getEdges(int p) const {
  return m_edgesAround.begin() + m_cycleEdgeStarts[m_pointCycleStarts[p]];
}

const DirIndex* KFacesAroundPointCache::getFaces(int p, int c) const {
  return m_facesAround.begin() + m_cycleFaceStarts[m_pointCycleStarts[p] + c];
}

const DirIndex* KFacesAroundPointCache::getEdges(int p, int c) const {
  return m_edgesAround.begin() + m_cycleEdgeStarts[m_pointCycleStarts[p] + c];
}
