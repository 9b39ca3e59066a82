// Mode 0 of VxTessSurfAlgo: quads around the centre of each selected face, face after face, each
// face seeing the result of the faces before it. The mesh is held as face records whose slots
// carry their edges, and each edge the faces using it, both kept current as faces are replaced
// and patched: a face costs work in proportion to its own size and its neighbours', never to the
// size of the mesh, and the face set is rebuilt once at the end.
#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/EnhancedMathFunctions.h"
#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgoDetail.h"

namespace {

// Below this norm of a cross product a corner is degenerate, or a vertex continues a straight run.
constexpr float c_quadStraight = 0.00001f;
// Per-coordinate tolerance of a vertex lying at a midpoint.
constexpr float c_quadAtMidpoint = 0.0001f;

// Vector3f's difference, sum halved and squared norm with the same arithmetic, inline: they run
// a few times per corner.
Vector3f quadSub(const Vector3f& a, const Vector3f& b) { return Vector3f(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

Vector3f quadMiddle(const Vector3f& a, const Vector3f& b) {
  return Vector3f((a[0] + b[0]) * 0.5f, (a[1] + b[1]) * 0.5f, (a[2] + b[2]) * 0.5f);
}

float quadNorm2(const Vector3f& v) {
  return static_cast<float>(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
}

// The least float whose square root reaches c_quadStraight. The square root rounds correctly,
// so it never decreases: a norm (the root of quadNorm2) is below c_quadStraight exactly when
// its square is below this, and the corner tests compare squares without taking roots.
float quadStraightSquared() {
  static const float least = [] {
    float t = c_quadStraight * c_quadStraight;
    while (t > 0.0f && std::sqrt(std::nextafter(t, 0.0f)) >= c_quadStraight) t = std::nextafter(t, 0.0f);
    while (std::sqrt(t) < c_quadStraight) t = std::nextafter(t, INFINITY);
    return t;
  }();
  return least;
}

// The squared norm of u x w, the cross product as the default math-function set computes it
// (EnhancedMathFunctions::cross), inline; through Vector3f, which asks the current set, when
// another set is installed.
float quadCrossNorm2(const Vector3f& u, const Vector3f& w, bool defaultSet) {
  if (!defaultSet) return quadNorm2(u ^ w);
  const double x = double(u[1]) * w[2] - double(u[2]) * w[1];
  const double y = double(u[2]) * w[0] - double(u[0]) * w[2];
  const double z = double(u[0]) * w[1] - double(w[0]) * u[1];
  return quadNorm2(Vector3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
}

bool quadWithin(const Vector3f& d, float tol) {
  return std::fabs(d[0]) <= tol && std::fabs(d[1]) <= tol && std::fabs(d[2]) <= tol;
}

// An undirected edge (smaller point first) and the faces using it, one entry per slot: a face
// running along it twice is listed twice, as in the edge-to-faces cache. Up to two uses are
// held here; beyond, use[0] is their list's index in QuadMesh::m_moreUses. While the face being
// rebuilt splits the edge (whose uses are then over), count is -2 - its entry in
// QuadMesh::m_split. Kept small: there are about ten edges per face.
struct QuadEdge {
  int lo = 0;
  int hi = 0;
  int count = 0;
  int use[2] = {-1, -1};

  int split() const { return count <= -2 ? -2 - count : -1; }
};

// An edge the face being rebuilt splits: its midpoint and its halves (lo, mid) and (mid, hi).
struct QuadSplit {
  int edge;
  int mid;
  int halfLo;
  int halfHi;
};

// Outcome of one face.
enum class QuadOutcome { e_left, e_rebuilt, e_failed };

// The mesh while its faces are retessellated. A face is a handle into m_at, its record in the
// store as the loop count, then per loop the slot count and each slot as (point, edge of the
// slot to the next). The entry before a record is its room: an input face has room for a
// midpoint on each of its edges, so that patching it usually rewrites it in place; a record
// outgrowing its room moves to the end. Quads get new handles. The arrays for the face at hand
// are sized once for the longest loop seen, the per-point ones for every point there will be.
class QuadMesh {
public:
  // extraPoints: at most as many points as the faces to rebuild will add.
  QuadMesh(const VxFaceSetData& fs, int extraPoints);

  QuadOutcome tessellate(int face);
  // Faces in the input's order, each replaced by its quads; the points with the new ones.
  void writeTo(VxFaceSetData& fs);
  bool changed() const { return m_numRebuilt > 0; }

private:
  // Room for n more entries at the store's end, which the caller fills: the store is a plain
  // buffer, neither zeroed nor checked entry by entry.
  int* append(int n) {
    if (m_storeSize + n > m_storeCapacity) growStore(n);
    int* out = m_store + m_storeSize;
    m_storeSize += n;
    return out;
  }
  void growStore(int n);
  int newEdge(int a, int b) {
    QuadEdge& d = m_edges.emplace_back();
    d.lo = std::min(a, b);
    d.hi = std::max(a, b);
    const int e = static_cast<int>(m_edges.size()) - 1;
    if (m_keyed) m_byPoints.emplace(uint64_t(uint32_t(d.lo)) << 32 | uint32_t(d.hi), e);
    return e;
  }
  int findOrAddEdge(int a, int b);
  void addUse(int e, int face) {
    QuadEdge& d = m_edges[e];
    if (d.count < 2)
      d.use[d.count++] = face;
    else
      addMoreUse(d, face);
  }
  void addMoreUse(QuadEdge& d, int face);
  void removeUse(int e, int face);
  template <class Visit>
  void forEachUse(int e, Visit visit) const;
  // The half of split edge e (its entry in m_split) that ends at point.
  int halfAt(int e, int point) const {
    const QuadSplit& s = m_split[m_edges[e].split()];
    return m_edges[e].lo == point ? s.halfLo : s.halfHi;
  }
  void markAround(int s, int midPoint);
  QuadOutcome analyse();
  void rebuild(int face);
  void patch(int face);

  const int m_numInputFaces;
  // Whether the cross products may be taken inline (see quadCrossNorm2).
  const bool m_defaultCross;
  const float m_straightSquared = quadStraightSquared();
  QsArray<Vector3f> m_points;
  std::unique_ptr<int[]> m_storeBuffer;
  int* m_store = nullptr;
  int m_storeSize = 0;
  int m_storeCapacity = 0;
  std::vector<int> m_at;
  std::vector<QuadEdge> m_edges;
  std::vector<std::vector<int>> m_moreUses;
  // The one edge standing for every edge from a new centre to a midpoint: such an edge lies
  // between two quads of one face, which nothing rebuilds and no other face shares, so its uses
  // are never asked for.
  int m_innerEdge = -1;
  // Edges by (lo, hi), built on the first look-up by points, then kept with every new edge.
  std::unordered_map<uint64_t, int> m_byPoints;
  bool m_keyed = false;
  // Per input face: its first quad and quad count once rebuilt.
  std::vector<int> m_firstQuad;
  std::vector<int> m_numQuads;
  int m_numRebuilt = 0;
  // Faces, loops and slots of the result, kept current as faces are rebuilt and patched.
  int m_numOutFaces = 0;
  int m_numOutLoops = 0;
  int m_numOutSlots = 0;

  // The face being rebuilt: its slot count, loop, positions, its slots' edges, per slot whether
  // the edge has a midpoint vertex already and which; its distinct edges by (lo, hi).
  int m_m = 0;
  std::vector<int> m_v;
  std::vector<Vector3f> m_pos;
  std::vector<int> m_fe;
  std::vector<char> m_hasMid;
  std::vector<int> m_mid;
  std::vector<int> m_order;
  int m_numOrder = 0;
  std::vector<uint64_t> m_keys;
  // Per point: whether it is a midpoint of the current face rather than a corner.
  std::vector<char> m_notCorner;
  std::vector<int> m_flagged;
  std::vector<QuadSplit> m_split;
  std::vector<int> m_neighbours;
  // The record being patched; its size only grows.
  std::vector<int> m_patched;
};

QuadMesh::QuadMesh(const VxFaceSetData& fs, int extraPoints)
    : m_numInputFaces(fs.getNumFaces()),
      m_defaultCross(typeid(*EnhancedMathFunctions::getCurrent()) == typeid(EnhancedMathFunctions)) {
  m_points.reserve(fs.m_points.size() + extraPoints);
  m_points.insert(m_points.end(), fs.m_points.begin(), fs.m_points.end());
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 2 | 16, fs);
  const QsArray<VxEdgeData>& edges = topo.m_edges.m_edges;
  const QsArray<int>& offsets = topo.m_edge2Faces.m_offsets;
  const QsArray<DirIndex>& edgeFaces = topo.m_edge2Faces.m_faces;
  const QsArray<DirIndex>& slotEdges = topo.m_faceAsEdges.m_entries;
  // Each new point makes at most two edges.
  m_edges.reserve(edges.size() + 2 * extraPoints + 1);
  for (int e = 0; e < edges.size(); ++e) {
    QuadEdge& d = m_edges.emplace_back();
    d.lo = edges[e].getFirst();
    d.hi = edges[e].getSecond();
    for (int i = offsets[e]; i < offsets[e + 1]; ++i) addUse(e, edgeFaces[i].getIndex());
  }
  m_innerEdge = newEdge(-1, -1);
  // The faces with their room, then a quad (11 entries) per new point.
  const int* vertices = fs.m_vertices.begin();
  const DirIndex* slotEdge = slotEdges.begin();
  m_storeCapacity = 2 * m_numInputFaces + fs.getNumLoops() + 4 * fs.getNumVertices() + 11 * extraPoints;
  m_storeBuffer.reset(new int[m_storeCapacity > 0 ? m_storeCapacity : 1]);
  m_store = m_storeBuffer.get();
  m_at.reserve(m_numInputFaces + extraPoints);
  for (int f = 0; f < m_numInputFaces; ++f) {
    const int first = fs.m_allQuads ? f : fs.m_faces[f];
    const int numLoops = fs.m_allQuads ? 1 : fs.m_faces[f + 1] - first;
    int slots = 0;
    for (int l = first; l < first + numLoops; ++l)
      slots += fs.m_allQuads ? 4 : fs.m_loops[l + 1] - fs.m_loops[l];
    const int size = 1 + numLoops + 2 * slots;
    int* out = append(1 + size + 2 * slots);
    *out++ = size + 2 * slots;
    m_at.push_back(m_storeSize - size - 2 * slots);
    *out++ = numLoops;
    for (int l = first; l < first + numLoops; ++l) {
      const int begin = fs.m_allQuads ? 4 * l : fs.m_loops[l];
      const int end = fs.m_allQuads ? begin + 4 : fs.m_loops[l + 1];
      *out++ = end - begin;
      for (int s = begin; s < end; ++s) {
        *out++ = vertices[s];
        *out++ = slotEdge[s].getIndex();
      }
    }
    m_numOutLoops += numLoops;
    m_numOutSlots += slots;
  }
  m_numOutFaces = m_numInputFaces;
  m_firstQuad.assign(m_numInputFaces, -1);
  m_numQuads.assign(m_numInputFaces, 0);
  m_notCorner.assign(m_points.capacity(), 0);
  m_patched.resize(64);
}

void QuadMesh::growStore(int n) {
  const int capacity = std::max(2 * m_storeCapacity, m_storeSize + n);
  std::unique_ptr<int[]> grown(new int[capacity]);
  std::memcpy(grown.get(), m_store, sizeof(int) * m_storeSize);
  m_storeBuffer = std::move(grown);
  m_store = m_storeBuffer.get();
  m_storeCapacity = capacity;
}

int QuadMesh::findOrAddEdge(int a, int b) {
  if (!m_keyed) {
    m_byPoints.reserve(2 * m_edges.size());
    for (int e = 0; e < static_cast<int>(m_edges.size()); ++e)
      m_byPoints.emplace(uint64_t(uint32_t(m_edges[e].lo)) << 32 | uint32_t(m_edges[e].hi), e);
    m_keyed = true;
  }
  const auto found = m_byPoints.find(uint64_t(uint32_t(std::min(a, b))) << 32 | uint32_t(std::max(a, b)));
  return found != m_byPoints.end() ? found->second : newEdge(a, b);
}

void QuadMesh::addMoreUse(QuadEdge& d, int face) {
  ++d.count;
  if (d.count == 3) {
    m_moreUses.push_back({d.use[0], d.use[1], face});
    d.use[0] = static_cast<int>(m_moreUses.size()) - 1;
  } else {
    m_moreUses[d.use[0]].push_back(face);
  }
}

void QuadMesh::removeUse(int e, int face) {
  QuadEdge& d = m_edges[e];
  if (d.count > 2) {
    std::vector<int>& uses = m_moreUses[d.use[0]];
    const auto it = std::find(uses.begin(), uses.end(), face);
    if (it == uses.end()) return;
    uses.erase(it);
    if (--d.count == 2) {
      d.use[0] = uses[0];
      d.use[1] = uses[1];
    }
  } else if (d.count > 0 && d.use[0] == face) {
    d.use[0] = d.use[1];
    --d.count;
  } else if (d.count > 1 && d.use[1] == face) {
    --d.count;
  }
}

template <class Visit>
void QuadMesh::forEachUse(int e, Visit visit) const {
  const QuadEdge& d = m_edges[e];
  if (d.count > 2) {
    for (int face : m_moreUses[d.use[0]]) visit(face);
  } else {
    for (int i = 0; i < d.count; ++i) visit(d.use[i]);
  }
}

// Every edge of the current face at the point of slot s (at each slot holding it, should the
// loop pass there more than once) now has midPoint as its midpoint vertex.
void QuadMesh::markAround(int s, int midPoint) {
  const int m = m_m;
  const int p = m_v[s];
  for (int j = 0; j < m; ++j)
    if (m_v[j] == p || m_v[j + 1 == m ? 0 : j + 1] == p) {
      m_hasMid[j] = 1;
      m_mid[j] = midPoint;
    }
}

// Finds the current face's corners and the midpoint vertices already in its loop: straight runs
// from corner to corner, a vertex at the middle of its run (or of its two neighbours) being an
// earlier split's midpoint, reused rather than split again.
QuadOutcome QuadMesh::analyse() {
  const int m = m_m;
  const int* v = m_v.data();
  const Vector3f* position = m_pos.data();
  // Slot positions here stay within [-m, 2m).
  auto slot = [m](int k) { return k >= m ? k - m : (k < 0 ? k + m : k); };
  auto pos = [&](int k) -> const Vector3f& { return position[slot(k)]; };
  auto flag = [&](int point) {
    if (!m_notCorner[point]) m_flagged.push_back(point);
    m_notCorner[point] = 1;
  };

  int start = -1;
  for (int k = 0; k < m && start < 0; ++k)
    if (quadCrossNorm2(quadSub(pos(k + 1), pos(k)), quadSub(pos(k - 1), pos(k)), m_defaultCross) >= m_straightSquared)
      start = k;
  if (start < 0) return QuadOutcome::e_left;

  int a = start;
  for (int runs = 0; runs < m; ++runs) {
    int z = slot(a + 1);
    int absorbed = 0;
    const Vector3f ab = quadSub(pos(z), pos(a));
    while (absorbed < m - 1 && z != start &&
           quadCrossNorm2(quadSub(pos(z + 1), pos(a)), ab, m_defaultCross) < m_straightSquared) {
      z = slot(z + 1);
      ++absorbed;
    }
    if (absorbed > 0) {
      const Vector3f middle = quadMiddle(pos(a), pos(z));
      for (int i = 1; i <= absorbed; ++i) {
        const int s = a + i;
        if (quadWithin(quadSub(middle, pos(s)), c_quadAtMidpoint)) {
          for (int j = 1; j <= absorbed; ++j) {
            flag(v[slot(a + j)]);
            markAround(slot(a + j), v[slot(s)]);
          }
          break;
        }
        if (quadWithin(quadSub(quadMiddle(pos(s - 1), pos(s + 1)), pos(s)), c_quadAtMidpoint)) {
          flag(v[slot(s)]);
          markAround(slot(s), v[slot(s)]);
        }
      }
    }
    a = z;
    if (a == start) break;
  }
  if (a != start) return QuadOutcome::e_left;

  // The edges of the face, each once, by (smaller point, larger point): the ones without a
  // midpoint vertex get a new point, which an edge of three or more faces cannot have.
  // By insertion: faces have few edges.
  int* order = m_order.data();
  uint64_t* keys = m_keys.data();
  const int* fe = m_fe.data();
  for (int k = 0; k < m; ++k) {
    const QuadEdge& d = m_edges[fe[k]];
    const uint64_t key = uint64_t(uint32_t(d.lo)) << 32 | uint32_t(d.hi);
    int at = k;
    for (; at > 0 && keys[at - 1] > key; --at) {
      keys[at] = keys[at - 1];
      order[at] = order[at - 1];
    }
    keys[at] = key;
    order[at] = k;
  }
  m_numOrder = static_cast<int>(std::unique(order, order + m, [fe](int x, int y) { return fe[x] == fe[y]; }) - order);
  for (int i = 0; i < m_numOrder; ++i)
    if (!m_hasMid[order[i]] && m_edges[fe[order[i]]].count > 2) return QuadOutcome::e_left;
  for (int k = 0; k < m; ++k)
    if (!m_notCorner[v[k]]) return QuadOutcome::e_rebuilt;
  return QuadOutcome::e_failed;
}

void QuadMesh::rebuild(int face) {
  const int m = m_m;
  const int* v = m_v.data();
  const int* fe = m_fe.data();
  const int numPoints = m_points.size();
  float centre[3] = {0, 0, 0};
  int corners = 0;
  for (int k = 0; k < m; ++k)
    if (!m_notCorner[v[k]]) {
      for (int c = 0; c < 3; ++c) centre[c] += m_pos[k][c];
      ++corners;
    }
  const float scale = 1.0f / float(corners);
  m_points.push_back(Vector3f(centre[0] * scale, centre[1] * scale, centre[2] * scale));

  m_neighbours.clear();
  for (int i = 0; i < m_numOrder; ++i) {
    const int k = m_order[i];
    if (m_hasMid[k]) continue;
    const int e = fe[k];
    forEachUse(e, [&](int other) {
      if (other != face) m_neighbours.push_back(other);
    });
    const int mid = m_points.size();
    const int lo = m_edges[e].lo, hi = m_edges[e].hi;
    m_points.push_back(quadMiddle(m_points[lo], m_points[hi]));
    const int halfLo = newEdge(lo, mid);
    const int halfHi = lo == hi ? halfLo : newEdge(mid, hi);
    // Every face along the edge is rebuilt or patched: none uses it afterwards.
    m_edges[e].count = -2 - static_cast<int>(m_split.size());
    m_split.push_back({e, mid, halfLo, halfHi});
  }
  for (int k = 0; k < m; ++k)
    if (m_edges[fe[k]].split() < 0) removeUse(fe[k], face);

  auto midOf = [&](int k) { return m_hasMid[k] ? m_mid[k] : m_split[m_edges[fe[k]].split()].mid; };
  const int centreIndex = numPoints;
  m_firstQuad[face] = static_cast<int>(m_at.size());
  for (int k = 0; k < m; ++k) {
    if (m_notCorner[v[k]]) continue;
    const int back = k == 0 ? m - 1 : k - 1;
    const int next = midOf(k);
    const int prev = midOf(back);
    const int toNext = next >= numPoints              ? halfAt(fe[k], v[k])
                       : next == v[k + 1 == m ? 0 : k + 1] ? fe[k]
                                                           : findOrAddEdge(v[k], next);
    const int fromPrev = prev >= numPoints ? halfAt(fe[back], v[k])
                         : prev == v[back]  ? fe[back]
                                            : findOrAddEdge(prev, v[k]);
    const int quad = static_cast<int>(m_at.size());
    int* out = append(11);
    m_at.push_back(m_storeSize - 10);
    // Entry by entry: a copy from a local array made the values round-trip through the stack.
    out[0] = 10;
    out[1] = 1;
    out[2] = 4;
    out[3] = v[k];
    out[4] = toNext;
    out[5] = next;
    out[6] = m_innerEdge;
    out[7] = centreIndex;
    out[8] = m_innerEdge;
    out[9] = prev;
    out[10] = fromPrev;
    addUse(toNext, quad);
    addUse(fromPrev, quad);
  }
  const int numQuads = static_cast<int>(m_at.size()) - m_firstQuad[face];
  m_numQuads[face] = numQuads;
  ++m_numRebuilt;
  m_numOutFaces += numQuads - 1;
  m_numOutLoops += numQuads - 1;
  m_numOutSlots += 4 * numQuads - m;

  std::sort(m_neighbours.begin(), m_neighbours.end());
  m_neighbours.erase(std::unique(m_neighbours.begin(), m_neighbours.end()), m_neighbours.end());
  for (int n : m_neighbours) patch(n);
}

// The face's record with the midpoint of every split edge put after each slot running along it:
// holes included, so a split edge on a hole leaves no crack. Written over the old record when
// its room allows, else anew at the store's end.
void QuadMesh::patch(int face) {
  const int at = m_at[face];
  const int* read = m_store + at;
  const int numLoops = *read++;
  int size = 1;
  for (int l = 0; l < numLoops; ++l) {
    const int n = *read++;
    // At most two more entries per slot.
    if (size + 1 + 4 * n > static_cast<int>(m_patched.size())) m_patched.resize(2 * (size + 1 + 4 * n));
    int* const count = m_patched.data() + size;
    int* out = count + 1;
    int added = 0;
    for (int k = 0; k < n; ++k, read += 2) {
      const int p = read[0], e = read[1];
      const QuadEdge& d = m_edges[e];
      if (d.split() < 0) {
        out[0] = p;
        out[1] = e;
        out += 2;
        continue;
      }
      const QuadSplit& split = m_split[d.split()];
      const int first = d.lo == p ? split.halfLo : split.halfHi;
      const int second = first == split.halfLo ? split.halfHi : split.halfLo;
      out[0] = p;
      out[1] = first;
      out[2] = split.mid;
      out[3] = second;
      out += 4;
      addUse(first, face);
      addUse(second, face);
      ++added;
    }
    *count = n + added;
    m_numOutSlots += added;
    size = static_cast<int>(out - m_patched.data());
  }
  m_patched[0] = numLoops;
  if (size <= m_store[at - 1]) {
    std::memcpy(m_store + at, m_patched.data(), sizeof(int) * size);
    return;
  }
  int* out = append(1 + size);
  *out = size;
  m_at[face] = m_storeSize - size;
  std::memcpy(out + 1, m_patched.data(), sizeof(int) * size);
}

QuadOutcome QuadMesh::tessellate(int face) {
  const int* record = m_store + m_at[face];
  if (record[0] != 1) return QuadOutcome::e_left;
  const int m = record[1];
  m_m = m;
  if (m > static_cast<int>(m_v.size())) {
    m_v.resize(m);
    m_pos.resize(m);
    m_fe.resize(m);
    m_hasMid.resize(m);
    m_mid.resize(m);
    m_order.resize(m);
    m_keys.resize(m);
  }
  for (int k = 0; k < m; ++k) {
    const int p = record[2 + 2 * k];
    m_v[k] = p;
    m_fe[k] = record[3 + 2 * k];
    m_pos[k] = m_points[p];
    m_hasMid[k] = 0;
    m_mid[k] = -1;
  }
  // Sized in the constructor for as many points as the rebuilt faces can add.
  if (static_cast<int>(m_notCorner.size()) < m_points.size()) m_notCorner.resize(2 * m_points.size(), 0);
  const QuadOutcome outcome = analyse();
  if (outcome == QuadOutcome::e_rebuilt) rebuild(face);
  for (int p : m_flagged) m_notCorner[p] = 0;
  m_flagged.clear();
  for (const QuadSplit& split : m_split) m_edges[split.edge].count = 0;
  m_split.clear();
  return outcome;
}

void QuadMesh::writeTo(VxFaceSetData& fs) {
  // Reserved to their final sizes and appended to: sizing them would zero them first.
  QsArray<int> faces, loops, slots;
  faces.reserve(m_numOutFaces + 1);
  loops.reserve(m_numOutLoops + 1);
  slots.reserve(m_numOutSlots);
  faces.push_back(0);
  loops.push_back(0);
  auto copyFace = [&](int handle) {
    const int* read = m_store + m_at[handle];
    const int numLoops = *read++;
    for (int l = 0; l < numLoops; ++l) {
      const int n = *read++;
      for (int k = 0; k < n; ++k, read += 2) slots.push_back(*read);
      loops.push_back(slots.size());
    }
    faces.push_back(loops.size() - 1);
  };
  for (int f = 0; f < m_numInputFaces; ++f) {
    if (m_numQuads[f] == 0)
      copyFace(f);
    else
      for (int q = m_firstQuad[f]; q < m_firstQuad[f] + m_numQuads[f]; ++q) copyFace(q);
  }
  fs.generateFacesLoopsForQuadSet();
  fs.clearNormals();
  fs.clearUVs();
  fs.m_numAddedPoints += m_points.size() - fs.m_points.size();
  fs.m_points.swap(m_points);
  fs.m_faces.swap(faces);
  fs.m_loops.swap(loops);
  fs.m_vertices.swap(slots);
}

}  // namespace

bool VxTessSurfAlgo::quadTesselate(VxFaceSetData& faceSet, const QsBoolArray* selection) {
  if (!selection) return true;
  if (!VxTessSurfDetail::selectionSound(faceSet, *selection)) return false;
  QsArray<int> todo;
  const int numFaces = faceSet.getNumFaces();
  for (int f = 0; f < numFaces; ++f)
    if (selection->getNoSizeTest(f)) todo.push_back(f);
  if (todo.empty()) return true;
  // A face of n corners adds its centre and at most n midpoints.
  int extraPoints = 0;
  if (faceSet.m_allQuads) {
    extraPoints = 5 * todo.size();
  } else {
    const int* faces = faceSet.m_faces.begin();
    const int* loops = faceSet.m_loops.begin();
    for (int f : todo) extraPoints += 1 + loops[faces[f] + 1] - loops[faces[f]];
  }
  QuadMesh mesh(faceSet, extraPoints);
  for (int f : todo)
    if (mesh.tessellate(f) == QuadOutcome::e_failed) return false;
  if (mesh.changed())
    mesh.writeTo(faceSet);
  else
    faceSet.generateFacesLoopsForQuadSet();
  return true;
}
