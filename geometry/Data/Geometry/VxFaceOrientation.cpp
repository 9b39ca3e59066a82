#include "geometry/Data/Geometry/VxFaceOrientation.h"

#include "core/Intersection.h"
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceReversal.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxMeshArraysCheck.h"
#include "geometry/Data/Geometry/VxPointBounds.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "platform/kit/IwBrep.h"

#include <functional>

namespace {

// The slots [begin, end) of the first loop of face f.
void firstLoop(const VxFaceSetData& fs, int f, int& begin, int& end) {
  if (fs.m_allQuads) {
    begin = 4 * f;
    end = begin + 4;
    return;
  }
  if (fs.m_faces[f + 1] == fs.m_faces[f]) {
    begin = end = 0;
    return;
  }
  const int loop = fs.m_faces[f];
  begin = fs.m_loops[loop];
  end = fs.m_loops[loop + 1];
}

// The working state of one orientation: the face-as-edges entries, whose direction bits follow
// the turned faces, the edge-to-faces lists and the walk's order numbers.
class Walk {
public:
  Walk(VxFaceSetData& fs, const VxFaceSetTopologyCacheData& topo)
      : m_fs(fs), m_slots(topo.m_faceAsEdges.m_entries), m_edgeFaces(topo.m_edge2Faces) {
    const int n = fs.getNumFaces();
    m_state.assign(n, 0);
    m_parent.assign(n, -1);
    m_sharedEdge.assign(n, -1);
  }

  bool visited(int f) const { return m_state[f] != 0; }

  // reverseFace turns every loop of the face, so every loop's direction bits follow.
  void turn(int f) {
    reverseFace(f, m_fs);
    int begin, end;
    allLoops(f, begin, end);
    for (int s = begin; s < end; ++s) m_slots[s].invertDir();
  }

  // Whether the face's normal points into the body: a ray along +x from one unit in front of its
  // centre crosses an odd number of face planes (faces whose box spans the ray's y and z).
  bool pointsInside(int c) const {
    const QsArray<Vector3f>& points = m_fs.m_points;
    int begin, end;
    firstLoop(m_fs, c, begin, end);
    if (end - begin < 3) return false;
    const int* slots = m_fs.m_vertices.begin();
    Vector3f n;
    getNormal(n, slots + begin, slots + end, points.begin(), true);
    Vector3f m;
    getFaceCenter(m, slots + begin, end - begin, points.begin());
    const Vector3f o = m + n;
    const QsLine ray(o, Vector3f(1, 0, 0), true);
    QsArray<Vector3f> hits;
    for (int i = 0; i < m_fs.getNumFaces(); ++i) {
      int b, e;
      firstLoop(m_fs, i, b, e);
      if (e - b < 3) continue;
      Vector3f lo = points[slots[b]], hi = lo;
      getBoundingBox(lo, hi, slots + b, slots + e, points.begin());
      const float eps = 0.0001f;
      if (o.y() < lo.y() - eps || o.y() > hi.y() + eps || o.z() < lo.z() - eps || o.z() > hi.z() + eps) continue;
      Vector3f ni;
      getNormal(ni, slots + b, slots + e, points.begin(), true);
      Vector3f p;
      float t = 0.0f;
      if (interLinePlane(p, t, ray, Plane(ni, points[slots[b]])) != e_intersection || t <= eps) continue;
      bool seen = false;
      for (const Vector3f& h : hits) seen = seen || h.equalsEps(p, 0.00001f);
      if (!seen) hits.push_back(p);
    }
    return hits.size() % 2 == 1;
  }

  void walkRegion(int c) {
    QsArray<int> queue = {c};
    m_state[c] = -1;
    int order = 0;
    for (int read = 0; read < queue.size(); ++read) {
      const int f = queue[read];
      orientAgainstParent(f);
      m_state[f] = ++order;
      int begin, end;
      firstLoop(m_fs, f, begin, end);
      for (int s = begin; s < end; ++s) {
        const int e = m_slots[s].getIndex();
        if (e < 0 || e >= m_edgeFaces.getNumEdges() || m_edgeFaces.getNumFaces(e) < 2) continue;
        const DirIndex* faces = m_edgeFaces.getFacesIndexes(e);
        const int h = faces[0].getIndex() != f ? faces[0].getIndex() : faces[1].getIndex();
        if (h < 0 || h >= m_fs.getNumFaces() || m_state[h] != 0) continue;
        m_parent[h] = f;
        m_sharedEdge[h] = e;
        m_state[h] = -1;
        queue.push_back(h);
      }
    }
  }

private:
  // The slots of all loops of face f (they follow one another).
  void allLoops(int f, int& begin, int& end) const {
    if (m_fs.m_allQuads) {
      firstLoop(m_fs, f, begin, end);
      return;
    }
    const int first = m_fs.m_faces[f], last = m_fs.m_faces[f + 1];
    begin = first < last ? m_fs.m_loops[first] : 0;
    end = first < last ? m_fs.m_loops[last] : 0;
  }

  // The direction bit of edge e in the loops of f (the first one using it: the outer loop
  // before the holes); -1 when no loop uses it.
  int directionOf(int f, int e) const {
    int begin, end;
    allLoops(f, begin, end);
    for (int s = begin; s < end; ++s)
      if (m_slots[s].getIndex() == e) return m_slots[s].getDir();
    return -1;
  }

  void orientAgainstParent(int f) {
    const int p = m_parent[f];
    if (p < 0) return;
    const int df = directionOf(f, m_sharedEdge[f]);
    const int dp = directionOf(p, m_sharedEdge[f]);
    if (df >= 0 && dp >= 0 && df == dp) turn(f);
  }

  VxFaceSetData& m_fs;
  QsArray<DirIndex> m_slots;
  VxEdge2FacesCacheData m_edgeFaces;
  QsArray<int> m_state;
  QsArray<int> m_parent;
  QsArray<int> m_sharedEdge;
};

// The propagation both unifications share: each group is walked breadth-first from its first
// face, whose flag its group gives; crossing an open edge closes it and gives the neighbour the
// flag that makes it agree, crossing a closed one checks that the flags agree.
struct FlagWalk {
  QsArray<bool> open, disagree, flags;
  bool agreed = true;

  // neighbours(f, cross) calls cross(e, h, checked) for every edge e of face f and its
  // neighbour h across it (checked: whether a closed edge is to be checked). False when a
  // group's first face lies outside the faces.
  template <class Flip, class Neighbours>
  bool walk(const QsArray<int>& groupOffsets, const QsArray<int>& groupFaces, Flip flip, Neighbours neighbours) {
    bool sound = true;
    QsArray<int> work;
    for (int g = 0; g + 1 < groupOffsets.size(); ++g) {
      const int first = groupOffsets[g];
      if (first < 0 || first >= groupFaces.size() || groupOffsets[g + 1] <= first) continue;
      const int r = groupFaces[first];
      if (r < 0 || r >= flags.size()) {
        sound = false;
        continue;
      }
      flags[r] = flip(g);
      work.assign(1, r);
      for (int read = 0; read < work.size(); ++read) {
        const int f = work[read];
        neighbours(f, [&](int e, int h, bool checked) {
          const bool need = disagree[e] != flags[f];
          if (open[e]) {
            open[e] = false;
            flags[h] = need;
            work.push_back(h);
          } else if (checked && flags[h] != need) {
            agreed = false;
          }
        });
      }
    }
    return sound;
  }
};

bool unify(const VxFaceSetData& source, const QsArray<DirIndex>& faceAsEdges, const QsArray<int>& edgeFaceOffsets,
           const QsArray<DirIndex>& edgeFaces, const QsArray<int>& groupOffsets, const QsArray<int>& groupFaces,
           int numGroupFlips, const std::function<bool(int)>& groupFlip, VxFaceSetData& result) {
  const int numFaces = source.getNumFaces();
  const int numEdges = edgeFaceOffsets.size() - 1;
  bool sound = true;
  FlagWalk walk;
  walk.open.assign(std::max(numEdges, 0), false);
  walk.disagree.assign(std::max(numEdges, 0), false);
  // One flag per face of the mesh.
  walk.flags.assign(numFaces, false);
  auto twoFaces = [&](int e) {
    const int a = edgeFaceOffsets[e];
    return a >= 0 && edgeFaceOffsets[e + 1] - a == 2 && edgeFaceOffsets[e + 1] <= edgeFaces.size();
  };
  for (int e = 0; e < numEdges; ++e) {
    walk.open[e] = twoFaces(e);
    walk.disagree[e] =
        walk.open[e] && edgeFaces[edgeFaceOffsets[e]].getDir() == edgeFaces[edgeFaceOffsets[e] + 1].getDir();
  }
  auto flip = [&](int g) { return g < numGroupFlips && groupFlip(g); };
  auto neighbours = [&](int f, auto cross) {
    int begin, end;
    firstLoop(source, f, begin, end);
    for (int s = begin; s < end; ++s) {
      if (s >= faceAsEdges.size()) {
        sound = false;
        break;
      }
      const int e = faceAsEdges[s].getIndex();
      if (e < 0 || e >= numEdges || edgeFaceOffsets[e] < 0 || edgeFaceOffsets[e] >= edgeFaces.size()) continue;
      const DirIndex* faces = edgeFaces.begin() + edgeFaceOffsets[e];
      int h = faces[0].getIndex();
      if (h == f) h = edgeFaceOffsets[e + 1] - edgeFaceOffsets[e] > 1 ? faces[1].getIndex() : -1;
      if (h < 0 || h >= numFaces) continue;
      cross(e, h, twoFaces(e));
    }
  };
  sound = walk.walk(groupOffsets, groupFaces, flip, neighbours) && sound;
  invertPolyFaces(source, walk.flags, result);
  return walk.agreed && sound;
}

}  // namespace

bool orientFacets(VxFaceSetData& faceSet, const VxFaceSetDesc& description, int startFace) {
  if (!description.copyTo(faceSet)) return false;
  faceSet.m_allQuads = false;
  const int numFaces = faceSet.getNumFaces();
  if (numFaces <= 0 || startFace < -1 || startFace >= numFaces) return false;
  if (!meshIndicesAreSound(faceSet.m_allQuads ? QsArray<int>() : faceSet.m_faces, faceSet.m_loops,
                           faceSet.m_vertices, faceSet.getNumPoints()))
    return false;
  VxFaceSetTopologyCacheData topo;
  for (unsigned char mask : {1, 8, 2, 16}) topo.buildCache(mask, faceSet);
  Walk walk(faceSet, topo);
  const bool checkInside = startFace == -1;
  if (checkInside) startFace = 0;
  for (int k = 0; k < numFaces; ++k) {
    const int c = (startFace + k) % numFaces;
    if (walk.visited(c)) continue;
    if (checkInside && walk.pointsInside(c)) walk.turn(c);
    walk.walkRegion(c);
  }
  return true;
}

bool unifyPolyNormals(const VxFaceSetData& source, const QsArray<DirIndex>& faceAsEdges,
                      const QsArray<int>& edgeFaceOffsets, const QsArray<DirIndex>& edgeFaces,
                      const QsArray<int>& groupOffsets, const QsArray<int>& groupFaces, const QsBoolArray& groupFlip,
                      VxFaceSetData& result) {
  return unify(source, faceAsEdges, edgeFaceOffsets, edgeFaces, groupOffsets, groupFaces, groupFlip.size(),
               [&](int g) { return groupFlip.get(g); }, result);
}

bool unifyPolyNormals(const VxFaceSetData& source, const QsArray<DirIndex>& faceAsEdges,
                      const QsArray<int>& edgeFaceOffsets, const QsArray<DirIndex>& edgeFaces,
                      const QsArray<int>& groupOffsets, const QsArray<int>& groupFaces,
                      const QsArray<bool>& groupFlip, VxFaceSetData& result) {
  return unify(source, faceAsEdges, edgeFaceOffsets, edgeFaces, groupOffsets, groupFaces, groupFlip.size(),
               [&](int g) { return groupFlip[g]; }, result);
}

namespace {

// The user slots of a body's faces and edges, set to their positions while a walk runs and given
// back to their owners when it ends.
class KitNumbering {
public:
  KitNumbering(const IwTA<IwFace*>& faces, const IwTA<IwEdge*>& edges) : m_faces(faces), m_edges(edges) {
    for (uint32_t k = 0; k < faces.GetSize(); ++k) {
      m_faceSlots.push_back(faces[k]->GetUserIndex1());
      faces[k]->SetUserIndex1(k);
    }
    for (uint32_t k = 0; k < edges.GetSize(); ++k) {
      m_edgeSlots.push_back(edges[k]->GetUserIndex1());
      edges[k]->SetUserIndex1(k);
    }
  }
  ~KitNumbering() {
    for (uint32_t k = 0; k < m_faces.GetSize(); ++k) m_faces[k]->SetUserIndex1(m_faceSlots[int(k)]);
    for (uint32_t k = 0; k < m_edges.GetSize(); ++k) m_edges[k]->SetUserIndex1(m_edgeSlots[int(k)]);
  }
  KitNumbering(const KitNumbering&) = delete;
  KitNumbering& operator=(const KitNumbering&) = delete;

private:
  const IwTA<IwFace*>& m_faces;
  const IwTA<IwEdge*>& m_edges;
  QsArray<uint32_t> m_faceSlots, m_edgeSlots;
};

const IwFaceuse* faceuseOf(const IwEdgeuse* use) {
  const IwLoopuse* loop = use ? use->GetOwningLoopuse() : nullptr;
  return loop ? loop->GetFaceuse() : nullptr;
}

// The region a face use lies in: its shell's; null for a use outside every shell.
const IwRegion* regionOf(const IwFaceuse* use) {
  const IwShell* shell = use ? use->GetShell() : nullptr;
  return shell ? shell->GetRegion() : nullptr;
}

}  // namespace

bool unifyNurbsNormals(const VxIwBrepData& body, const QsArray<int>& groupOffsets, const QsArray<int>& groupFaces,
                       const QsBoolArray& groupFlip, QsBoolArray& reversed) {
  reversed.clearArray();
  const IwBrep* brep = body.getIwBrep();
  if (!brep) return false;
  IwTA<IwFace*> faces;
  IwTA<IwEdge*> edges;
  brep->GetFaces(faces);
  brep->GetEdges(edges);
  const int numFaces = int(faces.GetSize()), numEdges = int(edges.GetSize());
  const KitNumbering numbering(faces, edges);
  reversed.assign(numFaces, false);

  // An edge between exactly two faces is open until the walk crosses it; its faces disagree when
  // their uses' sides and senses say their surface normals point different ways.
  FlagWalk walk;
  walk.open.assign(numEdges, false);
  walk.disagree.assign(numEdges, false);
  walk.flags.assign(numFaces, false);
  for (int e = 0; e < numEdges; ++e) {
    const IwEdge* edge = edges[uint32_t(e)];
    IwTA<IwFace*> around;
    edge->GetFaces(around);
    const IwEdgeuse* use = edge->GetEdgeuse();
    const IwEdgeuse* radial = use ? use->GetRadial() : nullptr;
    const IwFaceuse* a = faceuseOf(use);
    const IwFaceuse* b = faceuseOf(radial);
    if (!edge->IsManifold() || around.GetSize() != 2 || !a || !b) continue;
    walk.open[e] = true;
    walk.disagree[e] =
        (a->GetOrientation() == b->GetOrientation()) == (use->GetOrientation() == radial->GetOrientation());
  }
  auto flip = [&](int g) { return g < groupFlip.size() && groupFlip.get(g); };
  auto neighbours = [&](int f, auto cross) {
    IwTA<IwEdgeuse*> uses;
    faces[uint32_t(f)]->GetFaceuse(0)->GetEdgeuses(uses);
    for (const IwEdgeuse* use : uses) {
      const int e = int(use->GetEdge()->GetUserIndex1());
      const IwEdgeuse* radial = use->GetRadial();
      const IwFace* neighbour = radial ? radial->GetFace() : nullptr;
      if (e < 0 || e >= numEdges || !neighbour) continue;
      cross(e, int(neighbour->GetUserIndex1()), use->GetEdge()->IsManifold());
    }
  };
  const bool sound = walk.walk(groupOffsets, groupFaces, flip, neighbours);
  for (int f = 0; f < numFaces; ++f)
    if (walk.flags[f]) reversed.set(f);
  return walk.agreed && sound;
}

bool orientNurbsFacesOutside(const VxIwBrepData& body, const QsArray<int>& faces, QsBoolArray& marked) {
  marked.clearArray();
  const IwBrep* brep = body.getIwBrep();
  if (!brep) return false;
  marked.assign(faces.size(), false);
  IwTA<IwFace*> bodyFaces;
  brep->GetFaces(bodyFaces);
  const IwRegion* outer = brep->GetInfiniteRegion();
  const int count = std::min(faces.size(), int(bodyFaces.GetSize()));
  for (int i = 0; i < count; ++i) {
    const IwFace* face = bodyFaces[uint32_t(i)];
    for (int side = 0; side < 2; ++side) {
      const IwFaceuse* use = face->GetFaceuse(side);
      const IwFaceuse* mate = use ? use->GetMate() : nullptr;
      if (!mate) continue;
      if (regionOf(use) != regionOf(mate) && regionOf(mate) == outer && mate->GetOrientation() == 2) marked.set(i);
    }
  }
  return true;
}
