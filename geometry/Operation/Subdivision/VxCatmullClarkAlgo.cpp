/*
 * Builds and updates a stack of Catmull-Clark levels over a control mesh. Level L + 1 stores the
 * points of level L first, then one point per edge, then one per face, and the code finds points
 * by that layout. A build makes the topology of a level, then points, faces and texture
 * coordinates of the next; updates reuse the topology and redo positions or coordinates.
 * Displacements are added after each step, so finer levels follow them. The point rules read the
 * topology of m_currentLevel, which callers set first. The mesh at m_range may be lent out and
 * must then be passed back in.
 */
#include "geometry/Operation/Subdivision/VxCatmullClarkAlgo.h"

#include "geometry/Data/Geometry/VxCoordsUVWData.h"
#include "geometry/Data/Geometry/VxDataInternals.h"

#include <algorithm>

using VxDataInternals::addTo;

namespace {

// Small inline sums: the rules run once per element of a level and must stay cheap.
inline void subFrom(float* s, const Vector3f& p) {
  s[0] -= p[0];
  s[1] -= p[1];
  s[2] -= p[2];
}

// Weights 0.75 + 2 * 0.125 make 1, so sum has to hold exactly two neighbours. With p at 0 and
// neighbours at 8 and 0 the result is 1.
inline Vector3f crease(const Vector3f& p, const float* sum) {
  return Vector3f(0.75f * p[0] + 0.125f * sum[0], 0.75f * p[1] + 0.125f * sum[1], 0.75f * p[2] + 0.125f * sum[2]);
}

inline Vector3f midPoint(const Vector3f& a, const Vector3f& b) {
  return Vector3f((a[0] + b[0]) * 0.5f, (a[1] + b[1]) * 0.5f, (a[2] + b[2]) * 0.5f);
}

// The points a directed edge starts from and ends at (inline forms of the edge cache's own).
inline int startOf(DirIndex d, const QsArray<VxEdgeData>& edges) {
  // A set direction bit means the edge is walked from its second point to its first.
  const VxEdgeData& e = edges[d.getIndex()];
  return d.getDir() ? e.getSecond() : e.getFirst();
}

inline int endOf(DirIndex d, const QsArray<VxEdgeData>& edges) {
  const VxEdgeData& e = edges[d.getIndex()];
  return d.getDir() ? e.getFirst() : e.getSecond();
}

// The directed edges of a face's outer loop.
inline const DirIndex* faceEdges(const VxFaceAsEdgesCacheData& cache, const VxFaceSetData& mesh, int f) {
  // An all-quad mesh has four entries per face, so face f starts at 4 * f and no offset table is
  // needed.
  return mesh.m_allQuads ? cache.m_entries.begin() + 4 * f : cache.getEdgesIndexes(mesh, f, 0);
}

// Handed out by reference when a level does not exist, so it has to live as long as the program.
const QsArray<int> k_noInts;

// Exchanges two meshes for the length of a scope (the lent level-R mesh and the object's slot).
class FSSwapper {
public:
  FSSwapper() = default;
  FSSwapper(const FSSwapper&) = delete;
  FSSwapper& operator=(const FSSwapper&) = delete;
  // Swaps the meshes back on whichever return ends the scope. Both meshes must stay at their
  // addresses until then; without a call of setFS nothing happens.
  ~FSSwapper() {
    if (m_a && m_b) m_a->swapData(*m_b);
  }
  void setFS(VxFaceSetData& a, VxFaceSetData& b) {
    m_a = &a;
    m_b = &b;
    a.swapData(b);
  }

private:
  VxFaceSetData* m_a = nullptr;
  VxFaceSetData* m_b = nullptr;
};

inline int outerLoopSize(const VxFaceSetData& mesh, int f) { return mesh.m_allQuads ? 4 : mesh.getNumVertices(f, 0); }

// The barycenter of a face, read straight from the slots in the all-quad layout of the levels.
inline Vector3f faceCenter(const VxFaceSetData& mesh, int f) {
  // Level 0 can have faces of various sizes, so the general barycenter serves it; the quad branch
  // avoids the offset lookup.
  if (!mesh.m_allQuads) return mesh.barycenter(f);
  const int* v = mesh.m_vertices.begin() + 4 * f;
  const Vector3f& a = mesh.m_points[v[0]];
  const Vector3f& b = mesh.m_points[v[1]];
  const Vector3f& c = mesh.m_points[v[2]];
  const Vector3f& d = mesh.m_points[v[3]];
  return Vector3f((a[0] + b[0] + c[0] + d[0]) / 4.0f, (a[1] + b[1] + c[1] + d[1]) / 4.0f,
                  (a[2] + b[2] + c[2] + d[2]) / 4.0f);
}

// Applies a displacement array to a mesh's points when it has one entry per point.
void applyDisp(VxFaceSetData& mesh, const QsArray<Vector3f>* disp, const QsArray<int>* only) {
  // An array of another size belongs to another layout and is ignored. With `only` given, just the
  // listed points are moved: the others still carry their displacement from before, and adding it
  // again would double it.
  if (!disp || disp->empty() || disp->size() != mesh.getNumPoints()) return;
  if (only) {
    for (int i : *only) mesh.m_points[i] += (*disp)[i];
  } else {
    for (int i = 0; i < mesh.getNumPoints(); ++i) mesh.m_points[i] += (*disp)[i];
  }
}

}  // namespace

VxCatmullClarkAlgo::VxCatmullClarkAlgo() = default;

VxCatmullClarkAlgo::VxCatmullClarkAlgo(const VxCatmullClarkAlgo& other) { copy(other, 7); }

VxCatmullClarkAlgo::~VxCatmullClarkAlgo() = default;

// Bit 1 takes the settings, bit 2 the control mesh and its list of changed points, bit 4 the
// topology, lineage and validity state. The meshes in m_results belong to no group, so while they
// are empty in a copy, isUpdateEnabled refuses and the levels have to be built.
void VxCatmullClarkAlgo::copy(const VxCatmullClarkAlgo& other, int flags) {
  if (flags & 1) {
    m_range = other.m_range;
    m_edgeCreaseFlags = other.m_edgeCreaseFlags;
    m_tesselateOnly = other.m_tesselateOnly;
    m_pointsDisp = other.m_pointsDisp;
  }
  if (flags & 2) {
    m_ctrlPointModif = other.m_ctrlPointModif;
    m_control = other.m_control;
  }
  if (flags & 4) {
    m_upperLevelTopoValid = other.m_upperLevelTopoValid;
    m_upperLevelGeomValid = other.m_upperLevelGeomValid;
    m_updateEnabled = other.m_updateEnabled;
    m_resAtRangeSwaped = other.m_resAtRangeSwaped;
    m_dispPending = other.m_dispPending;
    m_ctrlEdgePointsInd = other.m_ctrlEdgePointsInd;
    m_resPointModif = other.m_resPointModif;
    m_ctrlFaceFaceBlocks = other.m_ctrlFaceFaceBlocks;
    m_topo = other.m_topo;
    m_topoUV = other.m_topoUV;
    m_pointKind = other.m_pointKind;
    m_pointCtrlIndex = other.m_pointCtrlIndex;
    m_pointEdgeParam = other.m_pointEdgeParam;
    m_faceCtrlIndex = other.m_faceCtrlIndex;
    m_creaseFlags = other.m_creaseFlags;
  }
}

// Setting the valid levels to -1 makes the next updateSmoothingFromRangeModif build from the
// control mesh again; the meshes themselves are left in place until then.
void VxCatmullClarkAlgo::reset() {
  m_range = 2;
  m_upperLevelTopoValid = -1;
  m_upperLevelGeomValid = -1;
  m_edgeCreaseFlags.clearAll();
  m_updateEnabled = false;
  m_resAtRangeSwaped = false;
  m_pointsDisp.clear();
  m_dispPending.clearArray();
}

// Bit `level` governs the step from that level to the next and is read when
// buildSmoothingBetweenLevels takes the step, so setting it does not change levels already built.
void VxCatmullClarkAlgo::setTesselateOnly(bool on, int level) {
  if (level < 0) return;
  if (on)
    m_tesselateOnly.setAutoResize(level);
  else
    m_tesselateOnly.clearAutoResize(level);
}

// Asking beyond the top grows m_results with empty meshes, which is why the method is not const.
// While the level at m_range is lent out, its slot holds the mesh received in exchange.
const VxFaceSetData& VxCatmullClarkAlgo::getSmoothingResult(int level) {
  static const VxFaceSetData empty;
  if (level < 0) return empty;
  if (level >= m_results.size()) m_results.resize(level + 1);
  return m_results[level];
}

// Topology exists per step, not per level: with levels 0 to 2 built there are entries for 0 and 1,
// and the top level gives null.
const VxFaceSetTopologyCacheData* VxCatmullClarkAlgo::getTopoAtLevel(int level) const {
  return level >= 0 && level < m_topo.size() ? &m_topo[level] : nullptr;
}

// Kind 0 marks a control point, 1 a point on a control edge, and -1 a point inside a control face.
// Like the arrays below, it has one entry per point of the level.
const QsArray<int>& VxCatmullClarkAlgo::getPointKind(int level) const {
  return level >= 0 && level < m_pointKind.size() ? m_pointKind[level] : k_noInts;
}

// What the index refers to depends on the kind: a control point for kind 0, a control edge for
// kind 1, and -1 for points inside faces.
const QsArray<int>& VxCatmullClarkAlgo::getPointCtrlIndex(int level) const {
  return level >= 0 && level < m_pointCtrlIndex.size() ? m_pointCtrlIndex[level] : k_noInts;
}

// Meaningful for kind 1 alone: the position along the control edge in steps of 1 / 2^level,
// counted from the edge's first point. At level 2 the middle of the edge has 2.
const QsArray<int>& VxCatmullClarkAlgo::getPointEdgeParam(int level) const {
  return level >= 0 && level < m_pointEdgeParam.size() ? m_pointEdgeParam[level] : k_noInts;
}

// Children inherit the entry of their parent, so it names the control face from which a face of
// the level descends.
const QsArray<int>& VxCatmullClarkAlgo::getFaceCtrlIndex(int level) const {
  return level >= 0 && level < m_faceCtrlIndex.size() ? m_faceCtrlIndex[level] : k_noInts;
}

const QsBoolArray* VxCatmullClarkAlgo::getCreaseFlagsAtLevel(int level) const {
  return level >= 0 && level < m_creaseFlags.size() ? &m_creaseFlags[level] : nullptr;
}

void VxCatmullClarkAlgo::addMemoryUsed(unsigned& used, unsigned& reserved) const {
  for (const VxFaceSetData& mesh : m_results) mesh.addMemoryUsed(used, reserved);
  for (const VxFaceSetTopologyCacheData& topo : m_topo) topo.addMemoryUsed(used, reserved);
  for (const VxFaceSetTopologyCacheData& topo : m_topoUV) topo.addMemoryUsed(used, reserved);
  auto addInts = [&](const QsArray<int>& a) {
    used += static_cast<unsigned>(4 * a.size());
    reserved += static_cast<unsigned>(4 * a.capacity());
  };
  // The lineage arrays can differ in length after a partial copy or build, so each is checked
  // before it is read.
  for (int level = 0; level < m_pointKind.size(); ++level) {
    for (const QsArray<QsArray<int>>* lineage : {&m_pointKind, &m_pointCtrlIndex, &m_pointEdgeParam, &m_faceCtrlIndex})
      if (level < lineage->size()) addInts((*lineage)[level]);
  }
  auto addBits = [&](const QsBoolArray& bits) {
    // Whole bytes plus one: 12 flags count as 2 bytes, and an empty array still counts as 1.
    const unsigned bytes = static_cast<unsigned>(bits.size() / 8 + 1);
    used += bytes;
    reserved += bytes;
  };
  for (const QsBoolArray& bits : m_creaseFlags) addBits(bits);
  addBits(m_edgeCreaseFlags);
  used += 16;
  reserved += 16;
  addInts(m_ctrlFaceFaceBlocks);
  for (const QsArray<int>& points : m_ctrlEdgePointsInd) addInts(points);
  for (const QsArray<Vector3f>& disp : m_pointsDisp) {
    used += static_cast<unsigned>(12 * disp.size());
    reserved += static_cast<unsigned>(12 * disp.capacity());
  }
}

// Exchanges the meshes instead of copying them. From here until restoreSwapedResAtRange the
// updates need the lent mesh as an argument. Each call should be paired with one restore, because
// a second swap would bring the meshes back with the flag still set.
bool VxCatmullClarkAlgo::swapSmoothResultForGeom(VxFaceSetData& geom) {
  if (m_range >= m_results.size()) m_results.resize(m_range + 1);
  m_resAtRangeSwaped = true;
  geom.swapData(m_results[m_range]);
  return true;
}

// Expects the mesh that was lent out, at the same m_range, since the slot is found by the current
// range. With nothing lent it succeeds and leaves geom alone.
bool VxCatmullClarkAlgo::restoreSwapedResAtRange(VxFaceSetData& geom) {
  if (!m_resAtRangeSwaped) return true;
  m_resAtRangeSwaped = false;
  if (m_range >= m_results.size()) m_results.resize(m_range + 1);
  geom.swapData(m_results[m_range]);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Checks

bool VxCatmullClarkAlgo::controlIsValid() const {
  const QsArray<Vector3f>* points = m_control.getPoints();
  const QsArray<int>* faces = m_control.getFaces();
  const QsArray<int>* loops = m_control.getLoops();
  const QsArray<int>* vertices = m_control.getVertices();
  if (!points || !faces || !loops || !vertices) return false;
  const int nP = points->size();
  // Faces and loops are offset tables with a leading 0 and a closing end entry. A single quad has
  // faces {0, 1}, loops {0, 4} and four vertices; with a four-sided hole it has faces {0, 2},
  // loops {0, 4, 8} and eight vertices.
  if (faces->empty() || loops->empty() || (*faces)[0] != 0 || (*loops)[0] != 0) return false;
  if (faces->back() != loops->size() - 1 || loops->back() != vertices->size()) return false;
  for (int f = 0; f + 1 < faces->size(); ++f) {
    // Every face has an outer loop of at least three slots.
    if ((*faces)[f + 1] <= (*faces)[f]) return false;
    const int first = (*faces)[f];
    if ((*loops)[first + 1] - (*loops)[first] < 3) return false;
  }
  // Hole loops have no minimum length; their offsets just must not run backwards.
  for (int l = 0; l + 1 < loops->size(); ++l)
    if ((*loops)[l + 1] < (*loops)[l]) return false;
  for (int v : *vertices)
    if (v < 0 || v >= nP) return false;
  return true;
}

// One index per vertex slot, each inside the coordinate array. faceUV and the texture edges index
// without further checks, so this has to hold before either is used.
bool VxCatmullClarkAlgo::texCoordsFit(const VxFaceSetData& mesh) {
  const VxCoordsUVWData& uv = mesh.m_texCoords;
  if (!uv.m_hasUV || uv.m_indices.size() != mesh.getNumVertices()) return false;
  const int nT = uv.m_uv.size();
  for (int i : uv.m_indices)
    if (i < 0 || i >= nT) return false;
  return true;
}

// The lineage arrays keep the counts the level was built with, so comparing them with the mesh
// detects a slot or lent mesh that is not the built one. Level 0 must have the general layout with
// its offset tables.
bool VxCatmullClarkAlgo::levelFits(int level, const VxFaceSetData& mesh) const {
  return level >= 0 && level < m_pointKind.size() && level < m_faceCtrlIndex.size() &&
         m_pointKind[level].size() == mesh.getNumPoints() && m_faceCtrlIndex[level].size() == mesh.getNumFaces() &&
         (level > 0 || !mesh.m_allQuads);
}

bool VxCatmullClarkAlgo::levelsFit(int from, int to, bool withLastStep) const {
  if (from < 0 || to >= m_results.size()) return false;
  for (int level = from; level <= to; ++level)
    if (!levelFits(level, m_results[level])) return false;
  // Levels up to `to` need `to` steps; withLastStep also asks for the one leading out of `to`. For
  // to = 1 that is 1 step without it and 2 with it.
  const int steps = withLastStep ? to + 1 : to;
  return steps <= m_topo.size() && steps <= m_creaseFlags.size();
}

// Overwrites the points of level 0 with the control points before adding the level's displacement,
// so repeated calls do not pile the displacement up.
bool VxCatmullClarkAlgo::loadControlPoints() {
  if (m_results.empty() || m_control.getNumPoints() != m_results[0].getNumPoints()) return false;
  if (!m_control.copyPointsTo(&m_results[0].m_points)) return false;
  if (!m_pointsDisp.empty()) applyDisp(m_results[0], &m_pointsDisp[0], nullptr);
  return true;
}

// A pending level has displacements that dispatchOneLevel has not yet passed on to the level
// below.
void VxCatmullClarkAlgo::markPending(int level) {
  m_dispPending.setAutoResize(level);
}

// ---------------------------------------------------------------------------------------------
// Point rules

Vector3f VxCatmullClarkAlgo::facePoint(const VxFaceSetData& mesh, int face) const { return faceCenter(mesh, face); }

// Same barycenter as the smooth rule. A tessellating step differs in its edge points, which are
// plain midpoints, and in its old points, which stay where they are.
Vector3f VxCatmullClarkAlgo::facePointTO(const VxFaceSetData& mesh, int face) const {
  return faceCenter(mesh, face);
}

// F must already hold the face points of this step, and m_currentLevel must be the level of mesh.
// A smooth edge with two faces averages four points: ends 0 and 4 with face points 2 and 6 give 3,
// where the midpoint would be 2. Sharp edges, border edges and edges with more than two faces get
// the midpoint.
Vector3f VxCatmullClarkAlgo::edgePoint(const VxFaceSetData& mesh, int edgeIndex, const VxEdgeData& edge,
                                       bool sharp, const Vector3f* F) const {
  const VxEdge2FacesCacheData& e2f = m_topo[m_currentLevel].m_edge2Faces;
  const Vector3f& a = mesh.m_points[edge.getFirst()];
  const Vector3f& b = mesh.m_points[edge.getSecond()];
  if (sharp || e2f.getNumFaces(edgeIndex) != 2) return midPoint(a, b);
  const DirIndex* faces = e2f.getFacesIndexes(edgeIndex);
  const Vector3f& f1 = F[faces[0].getIndex()];
  const Vector3f& f2 = F[faces[1].getIndex()];
  return Vector3f((a[0] + b[0] + f1[0] + f2[0]) * 0.25f, (a[1] + b[1] + f1[1] + f2[1]) * 0.25f,
                  (a[2] + b[2] + f1[2] + f2[2]) * 0.25f);
}

Vector3f VxCatmullClarkAlgo::edgePointTO(const VxFaceSetData& mesh, const VxEdgeData& edge) const {
  return midPoint(mesh.m_points[edge.getFirst()], mesh.m_points[edge.getSecond()]);
}

// The update form of edgePoint. Faces marked in recomputed have fresh values in F; the others
// still hold last time's point with its displacement added, and the rule needs the point without
// it. A stored 5 with displacement 1 therefore counts as 4.
Vector3f VxCatmullClarkAlgo::edgePointUpd(const VxFaceSetData& mesh, const VxFaceSetTopologyCacheData& topo,
                                          int edgeIndex, const VxEdgeData& edge, bool sharp, const Vector3f* F,
                                          const QsBoolArray& recomputed, const Vector3f* D) const {
  const VxEdge2FacesCacheData& e2f = topo.m_edge2Faces;
  const Vector3f& a = mesh.m_points[edge.getFirst()];
  const Vector3f& b = mesh.m_points[edge.getSecond()];
  if (sharp || e2f.getNumFaces(edgeIndex) != 2) return midPoint(a, b);
  const DirIndex* faces = e2f.getFacesIndexes(edgeIndex);
  float s[3] = {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
  for (int k = 0; k < 2; ++k) {
    const int f = faces[k].getIndex();
    addTo(s, F[f]);
    if (!recomputed.get(f)) subFrom(s, D[f]);
  }
  return Vector3f(s[0] * 0.25f, s[1] * 0.25f, s[2] * 0.25f);
}

namespace {

// The vertex rule shared by the build and the update: F is read through faceAt, which the
// update uses to take the displacement off the faces it did not recompute.
template <class FaceAt>
Vector3f vertexRule(const VxFaceSetData& mesh, const VxFaceSetTopologyCacheData& topo, int v,
                    const QsBoolArray& creases, FaceAt faceAt) {
  const Vector3f& P = mesh.m_points[v];
  const VxPoint2EdgesCacheData& p2e = topo.m_point2Edges;
  const VxPoint2FacesCacheData& p2f = topo.m_point2Faces;
  const VxEdge2FacesCacheData& e2f = topo.m_edge2Faces;
  const QsArray<VxEdgeData>& edges = topo.m_edges.m_edges;
  // The offset tables have one entry more than there are points, so a point without a row of its
  // own stays in place.
  if (v + 1 >= p2e.m_offsets.size() || v + 1 >= p2f.m_offsets.size()) return P;
  const int e0 = p2e.m_offsets[v], e1 = p2e.m_offsets[v + 1];
  const int f0 = p2f.m_offsets[v], f1 = p2f.m_offsets[v + 1];
  const int ne = e1 - e0, nf = f1 - f0;
  if (ne == 0 && nf == 0) return P;
  // One walk gathers the sharp edges and the sum of the edge ends (both ends of every edge,
  // the mean of the edge midpoints times 2 ne).
  int k = 0;
  float sc[3] = {0.0f, 0.0f, 0.0f};
  float r[3] = {0.0f, 0.0f, 0.0f};
  for (int i = e0; i < e1; ++i) {
    const DirIndex d = p2e.m_list[i];
    const int e = d.getIndex();
    // Around an edge with more than two faces there is no single fan to smooth over, so the point
    // keeps its position.
    if (e2f.getNumFaces(e) > 2) return P;
    const Vector3f& other = mesh.m_points[endOf(d, edges)];
    if (creases.get(e)) {
      ++k;
      addTo(sc, other);
    }
    r[0] += P[0] + other[0];
    r[1] += P[1] + other[1];
    r[2] += P[2] + other[2];
  }
  // As many edges as faces means a closed fan. Three or more sharp edges pin the point, two make
  // it follow the crease, and with one or none the smooth rule applies.
  if (ne == nf) {
    if (k >= 3) return P;
    if (k == 2) return crease(P, sc);
    float q[3] = {0.0f, 0.0f, 0.0f};
    for (int i = f0; i < f1; ++i) addTo(q, faceAt(p2f.m_list[i]));
    const float fnf = static_cast<float>(nf);
    const float fne = static_cast<float>(ne);
    const float twoNe = 2.0f * fne;
    const float w = fne - 3.0f;
    Vector3f out;
    // The smooth rule: mean of the face points, plus twice the mean of the edge midpoints, plus
    // (ne - 3) times the point, divided by ne. With ne = 4, P = 8, neighbours at 0 and face points
    // averaging 2, r is 32, the midpoint mean 4, and the result (2 + 8 + 8) / 4 = 4.5.
    for (int c = 0; c < 3; ++c) out[c] = (q[c] / fnf + 2.0f * (r[c] / twoNe) + w * P[c]) / fne;
    return out;
  }
  // An ordinary border point has one edge more than faces, for instance 3 edges and 2 faces. It
  // moves by the crease rule along its two border neighbours, whatever the crease flags say. The
  // corner of a single face (2 edges, 1 face) stays, and so does a point where separate fans touch
  // (4 edges, 2 faces).
  if (nf != 1 && ne - nf < 2) {
    float sb[3] = {0.0f, 0.0f, 0.0f};
    for (int i = e0; i < e1; ++i) {
      const DirIndex d = p2e.m_list[i];
      if (e2f.getNumFaces(d.getIndex()) < 2) addTo(sb, mesh.m_points[endOf(d, edges)]);
    }
    return crease(P, sb);
  }
  return P;
}

}  // namespace

// Needs m_currentLevel set to the level of mesh, the face points in F, and the crease flags of all
// edges around the point.
Vector3f VxCatmullClarkAlgo::vertexPoint(const VxFaceSetData& mesh, int point, const QsBoolArray& creases,
                                         const Vector3f* F) const {
  return vertexRule(mesh, m_topo[m_currentLevel], point, creases, [F](int f) -> const Vector3f& { return F[f]; });
}

Vector3f VxCatmullClarkAlgo::vertexPointTO(const VxFaceSetData& mesh, int point) const {
  return mesh.m_points[point];
}

// Runs the same rule as the build, but with the displacement taken off the face points that were
// not recomputed. D must not be null and is indexed by face, like F.
Vector3f VxCatmullClarkAlgo::vertexPointUpd(const VxFaceSetData& mesh, const VxFaceSetTopologyCacheData& topo,
                                            int point, const QsBoolArray& creases, const Vector3f* F,
                                            const QsBoolArray& recomputed, const Vector3f* D) const {
  return vertexRule(mesh, topo, point, creases, [F, D, &recomputed](int f) -> Vector3f {
    if (recomputed.get(f)) return F[f];
    return Vector3f(F[f][0] - D[f][0], F[f][1] - D[f][1], F[f][2] - D[f][2]);
  });
}

Vector2f VxCatmullClarkAlgo::faceUV(const VxFaceSetData& mesh, const VxCoordsUVWData& uvs, int face) const {
  const int n = outerLoopSize(mesh, face);
  const int* idx = mesh.m_allQuads ? uvs.m_indices.begin() + 4 * face : mesh.getPtrUVindices(face, 0);
  float u = 0.0f, v = 0.0f;
  for (int k = 0; k < n; ++k) {
    u += uvs.m_uv[idx[k]][0];
    v += uvs.m_uv[idx[k]][1];
  }
  // Tested before the division, so a face without corners gives the default coordinate.
  if (n == 0) return Vector2f();
  const float count = static_cast<float>(n);
  return Vector2f(u / count, v / count);
}

// The edge comes from the texture topology, so its ends index m_uv and not the points of the mesh.
// Two faces sharing a mesh edge across a seam have different texture edges there.
Vector2f VxCatmullClarkAlgo::edgeUV(const VxEdgeData& edge, const VxCoordsUVWData& uvs) const {
  const Vector2f& a = uvs.m_uv[edge.getFirst()];
  const Vector2f& b = uvs.m_uv[edge.getSecond()];
  return Vector2f((a[0] + b[0]) * 0.5f, (a[1] + b[1]) * 0.5f);
}

Vector2f VxCatmullClarkAlgo::vertexUV(int index, const VxCoordsUVWData& uvs) const { return uvs.m_uv[index]; }

// ---------------------------------------------------------------------------------------------
// Building the levels

void VxCatmullClarkAlgo::sizeLevelArrays(int top) {
  m_results.resize(top + 1);
  m_pointKind.resize(top + 1);
  m_pointCtrlIndex.resize(top + 1);
  m_pointEdgeParam.resize(top + 1);
  m_faceCtrlIndex.resize(top + 1);
  // One entry per step, so one fewer than the levels. Going to a lower top drops the levels above
  // it.
  m_topo.resize(top);
  m_topoUV.resize(top);
  m_creaseFlags.resize(top);
  // Displacements are grown and never cut here, so those of levels above a lowered range survive
  // for when the range is raised again.
  if (m_pointsDisp.size() < m_range + 1) m_pointsDisp.resize(m_range + 1);
  m_dispPending.resize(std::max(m_range, top) + 1, false);
}

// Starts over from the control mesh: it needs a range of at least 1 and a valid control layout,
// and refuses before touching a level otherwise. Level 0 is seeded with its lineage, the steps are
// taken, and the tables from control elements to the top level come last. A lent mesh counts as
// returned afterwards.
bool VxCatmullClarkAlgo::buildSmoothing() {
  if (m_range < 1 || !controlIsValid()) return false;
  sizeLevelArrays(m_range);
  m_control.copyTo(m_results[0]);
  m_creaseFlags[0] = m_edgeCreaseFlags;
  const int nP = m_results[0].getNumPoints();
  const int nF = m_results[0].getNumFaces();
  // At level 0 a point is its own control point and a face its own control face; finer levels
  // derive their lineage from these entries.
  m_pointKind[0].assign(nP, 0);
  m_pointCtrlIndex[0].assignArithmeticalSuite(nP, 0, 1);
  m_pointEdgeParam[0].assign(nP, -1);
  m_faceCtrlIndex[0].assignArithmeticalSuite(nF, 0, 1);
  m_resAtRangeSwaped = false;
  if (!buildSmoothingBetweenLevels(0, m_range)) return false;
  return buildPointEdgeFaceBinding(m_range);
}

// Takes the steps from level `from`, which must already be up to date, to level `to`. Each step
// needs the topology of its source level, so the calls in the loop have to keep their order.
bool VxCatmullClarkAlgo::buildSmoothingBetweenLevels(int from, int to) {
  if (from < 0 || to <= from || from >= m_results.size()) return false;
  m_upperLevelTopoValid = to;
  m_upperLevelGeomValid = to;
  sizeLevelArrays(to);
  // Decided once on the starting level: without fitting coordinates there, none of the levels
  // built here gets any.
  const bool withUV = texCoordsFit(m_results[from]);
  // Level 0 gets its displacement here because it was just copied from the control mesh. A higher
  // starting level already carries its own.
  if (from == 0 && !m_pointsDisp.empty()) applyDisp(m_results[0], &m_pointsDisp[0], nullptr);
  for (int L = from; L < to; ++L) {
    m_currentLevel = L;
    if (!buildTopo(m_results[L], L)) return false;
    if (withUV && !buildTopoUV(m_results[L], L)) return false;
    m_results[L + 1].clearData();
    const bool ok = m_tesselateOnly.get(L)
                        ? CatmullClarkPointsTO(m_results[L], m_results[L + 1], m_creaseFlags[L], L, m_pointKind[L],
                                               m_pointCtrlIndex[L], m_pointEdgeParam[L], m_pointKind[L + 1],
                                               m_pointCtrlIndex[L + 1], m_pointEdgeParam[L + 1])
                        : CatmullClarkPoints(m_results[L], m_results[L + 1], m_creaseFlags[L], L, m_pointKind[L],
                                             m_pointCtrlIndex[L], m_pointEdgeParam[L], m_pointKind[L + 1],
                                             m_pointCtrlIndex[L + 1], m_pointEdgeParam[L + 1]);
    if (!ok) return false;
    // Clears the texture coordinates of the new level and sizes its vertex slots, so it has to
    // come before the two UV calls.
    if (!CatmullClarkFaces(m_results[L], m_results[L + 1], m_faceCtrlIndex[L], m_faceCtrlIndex[L + 1])) return false;
    if (withUV) {
      if (!CatmullClarkUVs(m_results[L], m_results[L + 1], L)) return false;
      if (!CatmullClarkIndicesUV(m_results[L], m_results[L + 1], L)) return false;
    }
    // Added after the step is complete, since the edge and old points are computed from the plain
    // face points stored in this same mesh. The next step then starts from the displaced level.
    applyDisp(m_results[L + 1], &m_pointsDisp[L + 1], nullptr);
  }
  m_updateEnabled = true;
  return true;
}

// Clearing first keeps tables of an earlier mesh from mixing with the new ones. The point rules
// index the tables by position, so they must match the mesh exactly.
bool VxCatmullClarkAlgo::buildTopo(VxFaceSetData& mesh, int level) {
  VxFaceSetTopologyCacheData& topo = m_topo[level];
  topo.clear();
  topo.buildMultiCache_E_F2E_E2F(mesh);
  topo.buildCache(8, mesh);
  topo.buildCache(4, mesh);
  return true;
}

bool VxCatmullClarkAlgo::buildTopoUV(VxFaceSetData& mesh, int level) {
  VxFaceSetTopologyCacheData& topo = m_topoUV[level];
  topo.clear();
  const bool ok = VxFaceSetTopologyCacheData::build_UV_E_F2E_E2F(mesh, topo.m_edges, topo.m_faceAsEdges,
                                                                 topo.m_edge2Faces);
  // The edge-to-face table is a by-product here: the UV steps read just the edges and the edges of
  // each face, so its memory is released.
  topo.m_edge2Faces.clear();
  topo.m_edge2Faces.m_offsets.shrink_to_fit();
  topo.m_edge2Faces.m_faces.shrink_to_fit();
  return ok;
}

bool VxCatmullClarkAlgo::CatmullClarkPoints(const VxFaceSetData& src, VxFaceSetData& dst, QsBoolArray& creases,
                                            int level, const QsArray<int>& kindIn, const QsArray<int>& indexIn,
                                            const QsArray<int>& paramIn, QsArray<int>& kindOut,
                                            QsArray<int>& indexOut, QsArray<int>& paramOut) {
  return CatmullClarkPointsAny(true, src, dst, creases, level, kindIn, indexIn, paramIn, kindOut, indexOut, paramOut);
}

bool VxCatmullClarkAlgo::CatmullClarkPointsTO(const VxFaceSetData& src, VxFaceSetData& dst, QsBoolArray& creases,
                                              int level, const QsArray<int>& kindIn, const QsArray<int>& indexIn,
                                              const QsArray<int>& paramIn, QsArray<int>& kindOut,
                                              QsArray<int>& indexOut, QsArray<int>& paramOut) {
  return CatmullClarkPointsAny(false, src, dst, creases, level, kindIn, indexIn, paramIn, kindOut, indexOut,
                               paramOut);
}

// Computes points and lineage of the next level in one pass; smooth picks the Catmull-Clark rules,
// otherwise the shape is merely split. A cube gives 8 + 12 + 6 = 26 points. Lineage entries start
// at -1, which remains for points inside control faces.
bool VxCatmullClarkAlgo::CatmullClarkPointsAny(bool smooth, const VxFaceSetData& src, VxFaceSetData& dst,
                                               QsBoolArray& creases, int level, const QsArray<int>& kindIn,
                                               const QsArray<int>& indexIn, const QsArray<int>& paramIn,
                                               QsArray<int>& kindOut, QsArray<int>& indexOut,
                                               QsArray<int>& paramOut) {
  const VxFaceSetTopologyCacheData& topo = m_topo[level];
  const QsArray<VxEdgeData>& edges = topo.m_edges.m_edges;
  const int nP = src.getNumPoints();
  const int nE = edges.size();
  const int nF = src.getNumFaces();
  const int total = nP + nE + nF;
  dst.m_points.assign(total, Vector3f());
  kindOut.assign(total, -1);
  indexOut.assign(total, -1);
  paramOut.assign(total, -1);
  Vector3f* out = dst.m_points.begin();
  Vector3f* F = out + nP + nE;
  // Face points come first, written straight to their final place, because the edge and vertex
  // rules read them from there.
  for (int f = 0; f < nF; ++f) F[f] = smooth ? facePoint(src, f) : facePointTO(src, f);

  // Control edges take the flags the user set. On finer levels the flags are worked out below,
  // from the control edge on which an edge lies.
  if (level == 0) {
    creases = m_edgeCreaseFlags;
  } else {
    creases.assign(nE, false);
  }
  const QsArray<VxEdgeData>* ctrlEdges = m_topo.empty() ? nullptr : &m_topo[0].m_edges.m_edges;
  // Last inner position on a control edge of the new level: 3 at level 2, where the edge is cut
  // into 4 parts.
  const int evenEnd = (1 << (level + 1)) - 1;
  for (int j = 0; j < nE; ++j) {
    const VxEdgeData& edge = edges[j];
    const int a = edge.getFirst(), b = edge.getSecond();
    const int ka = kindIn[a], kb = kindIn[b];
    if (level > 0) {
      int ctrl = -1;
      // An edge lies on a control edge when one end has kind 1 and the other is not inside a face.
      // It then inherits that control edge's crease. The flag has to be set before the edge's own
      // point is computed just below.
      if (ka == 1 && kb != -1)
        ctrl = indexIn[a];
      else if (kb == 1 && ka != -1)
        ctrl = indexIn[b];
      if (ctrl >= 0 && m_edgeCreaseFlags.get(ctrl)) creases.set(j);
    }
    const int i = nP + j;
    out[i] = smooth ? edgePoint(src, j, edge, creases.get(j), F) : edgePointTO(src, edge);
    // Two control points are joined directly only at level 0, where j is the control edge itself.
    // Its midpoint has position 1 of 2.
    if (ka == 0 && kb == 0) {
      kindOut[i] = 1;
      indexOut[i] = j;
      paramOut[i] = 1;
    } else if (ka == 1 && kb == 1) {
      kindOut[i] = 1;
      indexOut[i] = indexIn[a];
      // The sum is the midpoint in the finer unit: positions 1 and 2 of 4 average to 1.5 of 4,
      // which is 3 of 8.
      paramOut[i] = paramIn[a] + paramIn[b];
    } else if ((ka == 1 && kb == 0) || (ka == 0 && kb == 1)) {
      // One end is a control point q, which stores no position on the edge, so the side is found
      // by comparing q with the ends of control edge c. Beside the first end the new point gets 1,
      // beside the second evenEnd.
      const int c = ka == 1 ? indexIn[a] : indexIn[b];
      const int q = ka == 1 ? indexIn[b] : indexIn[a];
      kindOut[i] = 1;
      indexOut[i] = c;
      if (ctrlEdges && c >= 0 && c < ctrlEdges->size()) {
        if ((*ctrlEdges)[c].getFirst() == q)
          paramOut[i] = 1;
        else if ((*ctrlEdges)[c].getSecond() == q)
          paramOut[i] = evenEnd;
      }
    }
  }
  // Runs after the edge loop, because the rule counts sharp edges around a point and needs their
  // flags complete.
  for (int v = 0; v < nP; ++v) {
    out[v] = smooth ? vertexPoint(src, v, creases, F) : vertexPointTO(src, v);
    kindOut[v] = kindIn[v];
    indexOut[v] = indexIn[v];
    // Doubling keeps the place on the edge as the unit halves: 1 of 2 becomes 2 of 4. The -1 of
    // other points merely turns into another negative number.
    paramOut[v] = 2 * paramIn[v];
  }
  return true;
}

// Splits every face into one quad per corner of its outer loop, reading the topology of
// m_currentLevel. Children are written in face order, so the descendants of a control face stay in
// one contiguous run, which m_ctrlFaceFaceBlocks depends on.
bool VxCatmullClarkAlgo::CatmullClarkFaces(const VxFaceSetData& src, VxFaceSetData& dst,
                                           const QsArray<int>& faceIndexIn, QsArray<int>& faceIndexOut) {
  const int L = m_currentLevel;
  const VxFaceSetTopologyCacheData& topo = m_topo[L];
  const QsArray<VxEdgeData>& edges = topo.m_edges.m_edges;
  const int nP = src.getNumPoints();
  const int nE = edges.size();
  const int nF = src.getNumFaces();
  int children = 0;
  // Levels above 0 were made by this method and hold quads alone. Level 0 may mix sizes, so a
  // triangle and a quad give 7 children.
  if (L > 0) {
    children = 4 * nF;
  } else {
    for (int f = 0; f < nF; ++f) children += outerLoopSize(src, f);
  }
  dst.m_allQuads = true;
  // Both offset tables keep just their leading 0. With m_allQuads set, a face is found at slot 4 *
  // f instead.
  dst.m_faces.assign(1, 0);
  dst.m_loops.assign(1, 0);
  dst.m_vertices.resize(4 * children);
  dst.m_texCoords.clear();
  faceIndexOut.resize(children);
  int* quad = dst.m_vertices.begin();
  int child = 0;
  for (int f = 0; f < nF; ++f) {
    const int n = outerLoopSize(src, f);
    const DirIndex* fe = faceEdges(topo.m_faceAsEdges, src, f);
    const int facePt = nP + nE + f;
    for (int k = 0; k < n; ++k) {
      // Child k sits at the corner between edges k and j. It runs from the corner to the point of
      // edge j, the face point and the point of edge k, which keeps the parent's winding.
      const int j = k + 1 == n ? 0 : k + 1;
      quad[0] = startOf(fe[j], edges);
      quad[1] = nP + fe[j].getIndex();
      quad[2] = facePt;
      quad[3] = nP + fe[k].getIndex();
      quad += 4;
      faceIndexOut[child++] = faceIndexIn[f];
    }
  }
  return true;
}

// Computes values alone, in the same order as the points: old coordinates, texture edges, faces.
// Existing indices stay valid while the texture layout is unchanged, so
// updateSmoothingFromUVModifBetweenLevels can run this without the index step.
bool VxCatmullClarkAlgo::CatmullClarkUVs(const VxFaceSetData& src, VxFaceSetData& dst, int level) {
  const VxCoordsUVWData& in = src.m_texCoords;
  const QsArray<VxEdgeData>& texEdges = m_topoUV[level].m_edges.m_edges;
  const int nT = in.m_uv.size();
  const int nTE = texEdges.size();
  const int nF = src.getNumFaces();
  VxCoordsUVWData& out = dst.m_texCoords;
  out.m_uv.resize(nT + nTE + nF);
  for (int f = 0; f < nF; ++f) out.m_uv[nT + nTE + f] = faceUV(src, in, f);
  for (int t = 0; t < nTE; ++t) out.m_uv[nT + t] = edgeUV(texEdges[t], in);
  for (int i = 0; i < nT; ++i) out.m_uv[i] = vertexUV(i, in);
  return true;
}

bool VxCatmullClarkAlgo::CatmullClarkIndicesUV(const VxFaceSetData& src, VxFaceSetData& dst, int level) {
  const VxCoordsUVWData& in = src.m_texCoords;
  if (!in.m_hasUV) return false;
  VxFaceSetTopologyCacheData& topoUV = m_topoUV[level];
  const QsArray<VxEdgeData>& texEdges = topoUV.m_edges.m_edges;
  const int nT = in.m_uv.size();
  const int nTE = texEdges.size();
  const int nF = src.getNumFaces();
  VxCoordsUVWData& out = dst.m_texCoords;
  // Sized by the vertex slots of dst, so CatmullClarkFaces must have run on it before.
  out.m_indices.assign(dst.getNumVertices(), 0);
  int* quad = out.m_indices.begin();
  for (int f = 0; f < nF; ++f) {
    const int n = outerLoopSize(src, f);
    const DirIndex* fe = faceEdges(topoUV.m_faceAsEdges, src, f);
    // Corner order has to match CatmullClarkFaces exactly: slot i of the indices belongs to slot i
    // of the vertices.
    for (int k = 0; k < n; ++k) {
      const int j = k + 1 == n ? 0 : k + 1;
      quad[0] = startOf(fe[j], texEdges);
      quad[1] = nT + fe[j].getIndex();
      quad[2] = nT + nTE + f;
      quad[3] = nT + fe[k].getIndex();
      quad += 4;
    }
  }
  out.m_hasUV = true;
  out.setMappingType(VxCoordsUVWData::PARAMETRIC_MAPPING);
  // Nothing else reads the edges of each face, so they are released. Running this step again
  // therefore requires buildTopoUV first, while the texture edges remain for CatmullClarkUVs.
  topoUV.m_faceAsEdges.clear();
  topoUV.m_faceAsEdges.m_entries.shrink_to_fit();
  return true;
}

// Makes the tables leading from control elements to level `level`: the block of faces under each
// control face and the chain of points along each control edge. It relies on the lineage of that
// level and on the edges of level 0.
bool VxCatmullClarkAlgo::buildPointEdgeFaceBinding(int level) {
  if (level < 1 || level >= m_results.size() || m_topo.empty()) return false;
  const VxFaceSetData& control = m_results[0];
  const int nCP = control.getNumPoints();
  const QsArray<VxEdgeData>& ctrlEdges = m_topo[0].m_edges.m_edges;
  const int nCE = ctrlEdges.size();
  const int nCF = control.getNumFaces();
  // Past the first step each face splits into four, so a corner of a control face yields 4^(level
  // - 1) faces. At level 2 a control quad owns 16 and a triangle 12.
  const int factor = 1 << (2 * (level - 1));
  m_ctrlFaceFaceBlocks.resize(nCF + 1);
  m_ctrlFaceFaceBlocks[0] = 0;
  for (int f = 0; f < nCF; ++f) m_ctrlFaceFaceBlocks[f + 1] = m_ctrlFaceFaceBlocks[f] + outerLoopSize(control, f) * factor;
  // A control edge is cut into 2^level parts, so its chain has one more point: 5 at level 2.
  const int span = 1 << level;
  m_ctrlEdgePointsInd.resize(nCE);
  for (QsArray<int>& points : m_ctrlEdgePointsInd) points.assign(span + 1, 0);
  QsArray<int> ctrlPointAt(nCP, 0);
  const QsArray<int>& kind = m_pointKind[level];
  const QsArray<int>& index = m_pointCtrlIndex[level];
  const QsArray<int>& param = m_pointEdgeParam[level];
  const int nP = kind.size();
  for (int i = 0; i < nP; ++i) {
    // Inner points go straight to their position in the chain. A point whose position was never
    // determined has a negative value and is left out.
    if (kind[i] == 1) {
      if (index[i] >= 0 && index[i] < nCE && param[i] >= 0 && param[i] <= span) m_ctrlEdgePointsInd[index[i]][param[i]] = i;
    } else if (kind[i] == 0 && index[i] >= 0 && index[i] < nCP) {
      ctrlPointAt[index[i]] = i;
    }
  }
  // Both chain ends are control points, which carry no edge position, so they are filled in from
  // the edge's own ends.
  for (int e = 0; e < nCE; ++e) {
    QsArray<int>& points = m_ctrlEdgePointsInd[e];
    points[0] = ctrlPointAt[ctrlEdges[e].getFirst()];
    points[span] = ctrlPointAt[ctrlEdges[e].getSecond()];
    for (int k = 1; k < span; ++k)
      if (points[k] >= nP) points[k] = 0;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Updates

bool VxCatmullClarkAlgo::isUpdateEnabled(const VxFaceSetData& mesh) const {
  // Compares counts, not connections. The caller has to know that the faces still join the same
  // points, since the updates reuse the topology built earlier.
  if (!m_updateEnabled || m_results.empty()) return false;
  const VxFaceSetData& level0 = m_results[0];
  return mesh.getNumFaces() == level0.getNumFaces() && mesh.getNumVertices() == level0.getNumVertices() &&
         mesh.getNumPoints() == level0.getNumPoints();
}

bool VxCatmullClarkAlgo::isUpdateEnabled(const VxFaceSetDesc& desc) const {
  if (!m_updateEnabled || m_results.empty()) return false;
  const VxFaceSetData& level0 = m_results[0];
  // Without a vertex array the count is -1, which equals no real count, so the update is refused.
  const int vertices = desc.getVertices() ? desc.getVertices()->size() : -1;
  return desc.getNumFaces() == level0.getNumFaces() && vertices == level0.getNumVertices() &&
         desc.getNumPoints() == level0.getNumPoints();
}

bool VxCatmullClarkAlgo::updateSmoothingFromPointModif(VxFaceSetData* lent) {
  if (!isUpdateEnabled(m_control) || !levelFits(0, m_results[0])) return false;
  if (m_resAtRangeSwaped && !lent) return false;
  // The top level is left out because it may be lent and its slot may hold a foreign mesh; it is
  // checked after the swap in the method called below.
  if (!levelsFit(0, m_range - 1, true)) return false;
  if (m_ctrlPointModif.getModifType() == e_pointModifDefined) {
    const int nP = m_results[0].getNumPoints();
    for (int i : m_ctrlPointModif.getModifIndices())
      if (i < 0 || i >= nP) return false;
  }
  // The first change to the levels. The tests above come earlier so that a refused update leaves
  // level 0 as it was.
  if (!loadControlPoints()) return false;
  return updateSmoothingFromPointModifBetweenLevels(0, m_range, lent, m_ctrlPointModif, m_resPointModif);
}

// Carries a change upwards: the points that moved at one level decide which are recomputed at the
// next. The points of `from` must already be current. On success, out lists what changed at level
// `to`.
bool VxCatmullClarkAlgo::updateSmoothingFromPointModifBetweenLevels(int from, int to, VxFaceSetData* lent,
                                                                    const VxGeomPointModif& in,
                                                                    VxGeomPointModif& out) {
  if (from < 0 || to + 1 > m_results.size()) return false;
  if (m_resAtRangeSwaped && !lent) return false;
  FSSwapper swapper;
  // Brings the lent mesh into its slot for the work, and the destructor sends it out again. If
  // lent is already the slot itself there is nothing to exchange.
  if (m_resAtRangeSwaped && lent != &m_results[m_range]) swapper.setFS(*lent, m_results[m_range]);
  if (!levelsFit(from, to, false)) return false;
  m_upperLevelGeomValid = to;
  VxGeomPointModif cur(in);
  VxGeomPointModif next;
  for (int L = from; L < to; ++L) {
    m_currentLevel = L;
    if (!updateCatmullClarkPoints(m_results[L], m_results[L + 1], cur, next, L)) return false;
    const QsArray<Vector3f>* disp = L + 1 < m_pointsDisp.size() ? &m_pointsDisp[L + 1] : nullptr;
    // After a partial step just the recomputed points have lost their displacement, so they alone
    // get it back; after a full step every point does.
    applyDisp(m_results[L + 1], disp, next.getModifType() == e_pointModifDefined ? &next.getModifIndices() : nullptr);
    cur.swapModif(next);
  }
  out.swapModif(cur);
  return true;
}

bool VxCatmullClarkAlgo::updateCatmullClarkPoints(const VxFaceSetData& src, VxFaceSetData& dst,
                                                  const VxGeomPointModif& in, VxGeomPointModif& out, int level) {
  const VxFaceSetTopologyCacheData& topo = m_topo[level];
  const QsArray<VxEdgeData>& edges = topo.m_edges.m_edges;
  const QsBoolArray& creases = m_creaseFlags[level];
  const int nP = src.getNumPoints();
  const int nE = edges.size();
  const int nF = src.getNumFaces();
  // The recomputed points are written in place, so the finer level must have exactly the layout of
  // this step.
  if (dst.getNumPoints() != nP + nE + nF) return false;
  Vector3f* pts = dst.m_points.begin();
  Vector3f* F = pts + nP + nE;
  const QsArray<Vector3f>* disp = level + 1 < m_pointsDisp.size() ? &m_pointsDisp[level + 1] : nullptr;
  // Displacements of the face points, or null under the same conditions under which applyDisp adds
  // nothing. Null means the stored face points can be read as they are.
  const Vector3f* D = disp && !disp->empty() && disp->size() == dst.getNumPoints() ? disp->begin() + nP + nE : nullptr;

  // Without a list of changed points everything is computed anew, faces first. All face points in
  // F are then fresh and no displacement has to be taken off. The undefined type tells the next
  // level to do the same.
  if (in.getModifType() != e_pointModifDefined) {
    for (int f = 0; f < nF; ++f) F[f] = facePoint(src, f);
    for (int e = 0; e < nE; ++e) pts[nP + e] = edgePoint(src, e, edges[e], creases.get(e), F);
    for (int v = 0; v < nP; ++v) pts[v] = vertexPoint(src, v, creases, F);
    out.clearModif();
    out.setModifType(e_pointModifUndefined);
    return true;
  }

  // The list of changed points is shared by every object (updates run one at a time).
  static QsArray<int> changed;
  const QsArray<int>& listed = in.getModifIndices();
  QsBoolArray changedPoints(nP, false);
  QsBoolArray touchedFaces(nF, false);
  QsBoolArray touchedEdges(nE, false);
  const VxPoint2FacesCacheData& p2f = topo.m_point2Faces;
  // Finds the reach of the change: a moved point affects its faces, then the edges and points of
  // those faces. In a regular quad grid one moved point touches 4 faces, 12 edges and 9 points, so
  // 25 points of the next level are recomputed.
  for (int p : listed) {
    if (p < 0 || p >= nP) return false;
    changedPoints.set(p);
    for (int i = p2f.m_offsets[p]; i < p2f.m_offsets[p + 1]; ++i) touchedFaces.set(p2f.m_list[i]);
  }
  for (int f = touchedFaces.findFirst(true); f >= 0; f = touchedFaces.findFirst(true, f + 1)) {
    const int n = outerLoopSize(src, f);
    const DirIndex* fe = faceEdges(topo.m_faceAsEdges, src, f);
    for (int k = 0; k < n; ++k) {
      const int e = fe[k].getIndex();
      touchedEdges.set(e);
      changedPoints.set(edges[e].getFirst());
      changedPoints.set(edges[e].getSecond());
    }
  }
  changed.clear();
  // Same order as the build: faces, edges, old points. The later rules read the face points, and
  // touchedFaces tells them which ones are fresh.
  for (int f = touchedFaces.findFirst(true); f >= 0; f = touchedFaces.findFirst(true, f + 1)) {
    F[f] = facePoint(src, f);
    changed.push_back(nP + nE + f);
  }
  for (int e = touchedEdges.findFirst(true); e >= 0; e = touchedEdges.findFirst(true, e + 1)) {
    pts[nP + e] = D ? edgePointUpd(src, topo, e, edges[e], creases.get(e), F, touchedFaces, D)
                    : edgePoint(src, e, edges[e], creases.get(e), F);
    changed.push_back(nP + e);
  }
  for (int v = changedPoints.findFirst(true); v >= 0; v = changedPoints.findFirst(true, v + 1)) {
    pts[v] = D ? vertexPointUpd(src, topo, v, creases, F, touchedFaces, D) : vertexPoint(src, v, creases, F);
    changed.push_back(v);
  }
  out.setModif(changed);
  return true;
}

bool VxCatmullClarkAlgo::updateSmoothingFromUVModif(VxFaceSetData* lent) {
  if (!isUpdateEnabled(m_control) || !levelFits(0, m_results[0])) return false;
  if (m_resAtRangeSwaped && !lent) return false;
  VxCoordsUVWData* uvs = m_control.getTexCoords();
  if (!uvs) return false;
  // The values change, the layout stays: the same counts as the layout that was built.
  const VxCoordsUVWData& built = m_results[0].m_texCoords;
  if (!built.m_hasUV || !uvs->m_hasUV || uvs->m_uv.size() != built.m_uv.size() ||
      uvs->m_indices.size() != built.m_indices.size())
    return false;
  // A throwaway mesh that combines the built vertex slots with the new coordinates, so they can be
  // tested before level 0 is overwritten.
  VxFaceSetData probe;
  probe.m_vertices = m_results[0].m_vertices;
  probe.m_texCoords.m_indices = uvs->m_indices;
  probe.m_texCoords.m_uv = uvs->m_uv;
  probe.m_texCoords.m_hasUV = true;
  // The indices must be identical, because the texture edges and the indices of the finer levels
  // were derived from them. Changed indices need updateSmoothingFromUVTopoModif.
  if (!texCoordsFit(probe) || uvs->m_indices != built.m_indices) return false;
  if (!loadControlPoints() || !m_control.copyTexCoordsTo(&m_results[0].m_texCoords)) return false;
  return updateSmoothingFromUVModifBetweenLevels(0, m_range, lent);
}

bool VxCatmullClarkAlgo::updateSmoothingFromUVModifBetweenLevels(int from, int to, VxFaceSetData* lent) {
  if (from < 0 || to + 1 > m_results.size()) return false;
  if (m_resAtRangeSwaped && !lent) return false;
  FSSwapper swapper;
  if (m_resAtRangeSwaped && lent != &m_results[m_range]) swapper.setFS(*lent, m_results[m_range]);
  if (!levelsFit(from, to, false) || to > m_topoUV.size()) return false;
  // Each level must already have coordinates, the lent one included, as just the values are
  // replaced below.
  for (int L = from; L <= to; ++L)
    if (!texCoordsFit(m_results[L])) return false;
  for (int L = from; L < to; ++L) {
    m_currentLevel = L;
    if (!CatmullClarkUVs(m_results[L], m_results[L + 1], L)) return false;
  }
  return true;
}

// For texture coordinates whose layout changed: the texture topology, values and indices of the
// levels are made again, while the mesh topology stays. Coordinates that are absent or do not fit
// are removed from the levels instead.
bool VxCatmullClarkAlgo::updateSmoothingFromUVTopoModif(VxFaceSetData* lent) {
  if (!isUpdateEnabled(m_control) || !levelFits(0, m_results[0])) return false;
  if (m_resAtRangeSwaped && !lent) return false;
  VxCoordsUVWData* uvs = m_control.getTexCoords();
  if (uvs && uvs->m_hasUV) {
    if (!loadControlPoints() || !m_control.copyTexCoordsTo(&m_results[0].m_texCoords)) return false;
    if (texCoordsFit(m_results[0])) return updateSmoothingFromUVTopoModifBetweenLevels(0, m_range, lent);
  }
  // No usable texture coordinates: no level has any.
  FSSwapper swapper;
  // The lent mesh is brought in here too, so that it loses its coordinates with the others.
  if (m_resAtRangeSwaped && lent != &m_results[m_range]) swapper.setFS(*lent, m_results[m_range]);
  for (VxFaceSetData& mesh : m_results) mesh.m_texCoords.clear();
  return true;
}

bool VxCatmullClarkAlgo::updateSmoothingFromUVTopoModifBetweenLevels(int from, int to, VxFaceSetData* lent) {
  if (from < 0 || to + 1 > m_results.size()) return false;
  if (m_resAtRangeSwaped && !lent) return false;
  FSSwapper swapper;
  if (m_resAtRangeSwaped && lent != &m_results[m_range]) swapper.setFS(*lent, m_results[m_range]);
  if (!levelsFit(from, to, false) || to > m_topoUV.size()) return false;
  for (int L = from; L < to; ++L) {
    m_currentLevel = L;
    // The order matters: the values need the texture edges, the index step uses up the edges of
    // each face, and the next level's texture topology is built from the indices just written.
    if (!buildTopoUV(m_results[L], L)) return false;
    if (!CatmullClarkUVs(m_results[L], m_results[L + 1], L)) return false;
    if (!CatmullClarkIndicesUV(m_results[L], m_results[L + 1], L)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Displacements and range

bool VxCatmullClarkAlgo::changePoints(const QsArray<int>& indices, const QsArray<Vector3f>& values, int level,
                                      VxFaceSetData* lent, bool absolute) {
  // Shared by addPointDisp and setPointsVal. Counts, level and indices are tested before the first
  // change, so a refused call moves nothing.
  if (level < 0 || level >= m_results.size() || indices.size() != values.size()) return false;
  const bool useLent = m_resAtRangeSwaped && level == m_range;
  if (useLent && !lent) return false;
  VxFaceSetData& target = useLent ? *lent : m_results[level];
  if (!levelFits(level, target)) return false;
  const int nP = target.getNumPoints();
  for (int p : indices)
    if (p < 0 || p >= nP) return false;
  if (values.empty()) return true;
  markPending(level);
  // Levels above this one no longer follow from it; updateSmoothingFromRangeModif recomputes them
  // starting here.
  m_upperLevelGeomValid = std::min(m_upperLevelGeomValid, level);
  if (m_pointsDisp.size() < level + 1) m_pointsDisp.resize(level + 1);
  QsArray<Vector3f>& disp = m_pointsDisp[level];
  if (disp.size() != nP) disp.assign(nP, Vector3f());
  for (int i = 0; i < indices.size(); ++i) {
    const int p = indices[i];
    // An absolute value is turned into the difference from the current position. A point listed
    // twice ends at its last value: from 1 to 3 and then 5 adds 2 and 2. Relative entries for the
    // same point add up.
    const Vector3f d = absolute ? values[i] - target.m_points[p] : values[i];
    disp[p] += d;
    if (absolute)
      target.m_points[p] = values[i];
    else
      target.m_points[p] += d;
  }
  return true;
}

bool VxCatmullClarkAlgo::addPointDisp(const QsArray<int>& indices, const QsArray<Vector3f>& disps, int level,
                                      VxFaceSetData* lent) {
  return changePoints(indices, disps, level, lent, false);
}

bool VxCatmullClarkAlgo::setPointsVal(const QsArray<int>& indices, const QsArray<Vector3f>& values, int level,
                                      VxFaceSetData* lent) {
  return changePoints(indices, values, level, lent, true);
}

// Works from the top down, so what one step moves to a level is passed on by the next: for a = 1
// and b = 3 first 3 to 2, then 2 to 1. A failed step does not stop the rest but makes the result
// false.
bool VxCatmullClarkAlgo::dispatchPointDispBtwLevels(int a, int b) {
  if (a < 0 || b <= a) return false;
  bool ok = true;
  for (int level = b; level > a; --level) ok = dispatchOneLevel(level - 1, level) && ok;
  return ok;
}

// Moves as much of the displacement of level b as possible into level a, the level directly below,
// and keeps the remainder at b. The points of b do not move. Having nothing to pass on counts as
// success; levels that are out of date or do not fit give false.
bool VxCatmullClarkAlgo::dispatchOneLevel(int a, int b) {
  if (m_upperLevelTopoValid < b || m_upperLevelGeomValid < b) return false;
  if (!levelsFit(a, b, false)) return false;
  if (b < m_dispPending.size() && !isPending(b)) return true;
  if (b >= m_pointsDisp.size()) return true;
  QsArray<Vector3f>& Db = m_pointsDisp[b];
  VxFaceSetData& meshA = m_results[a];
  const VxFaceSetData& meshB = m_results[b];
  if (Db.empty() || Db.size() != meshB.getNumPoints()) return true;
  const VxFaceSetTopologyCacheData& topo = m_topo[a];
  const QsArray<VxEdgeData>& edges = topo.m_edges.m_edges;
  const int nP = meshA.getNumPoints();
  const int nE = edges.size();
  const int nF = meshA.getNumFaces();
  QsArray<Vector3f>& Da = m_pointsDisp[a];
  if (Da.size() != nP) Da.assign(nP, Vector3f());

  // Face averages of the upper displacements.
  QsArray<Vector3f> avg(nF);
  for (int f = 0; f < nF; ++f) {
    float s[3] = {0.0f, 0.0f, 0.0f};
    addTo(s, Db[nP + nE + f]);
    // Counts the face point, its edge points and its corners, 9 terms for a quad. If just the face
    // point is displaced, by 9, the average is 1.
    int terms = 1;
    const int n = outerLoopSize(meshA, f);
    const DirIndex* fe = faceEdges(topo.m_faceAsEdges, meshA, f);
    for (int k = 0; k < n; ++k) addTo(s, Db[nP + fe[k].getIndex()]);
    terms += n;
    const int* first = meshA.getPtrVertices(f, 0);
    // The corners run to the start of the next face, so those of holes take part, while the edge
    // points above come from the outer loop.
    const int* last = f + 1 < nF ? meshA.getPtrVertices(f + 1, 0) : meshA.m_vertices.end();
    for (const int* v = first; v != last; ++v) addTo(s, Db[*v]);
    terms += static_cast<int>(last - first);
    const float t = static_cast<float>(terms);
    avg[f] = Vector3f(s[0] / t, s[1] / t, s[2] / t);
  }
  // Each point takes half the mean of its faces' averages and half its own displacement.
  const VxPoint2FacesCacheData& p2f = topo.m_point2Faces;
  bool moved = false;
  for (int v = 0; v < nP; ++v) {
    const int u = p2f.m_offsets[v + 1] - p2f.m_offsets[v];
    if (u == 0) continue;
    float s[3] = {0.0f, 0.0f, 0.0f};
    for (int i = p2f.m_offsets[v]; i < p2f.m_offsets[v + 1]; ++i) addTo(s, avg[p2f.m_list[i]]);
    const float fu = static_cast<float>(u);
    const float twoU = 2.0f * fu;
    // With 4 faces averaging 1 and an own displacement of 3, this is (4 + 4 * 3) / 8 = 2.
    const Vector3f delta((s[0] + fu * Db[v][0]) / twoU, (s[1] + fu * Db[v][1]) / twoU, (s[2] + fu * Db[v][2]) / twoU);
    Da[v] += delta;
    meshA.m_points[v] += delta;
    // A tiny shift is still applied, but does not mark level a for a further step down.
    if (delta.norm2() > 1e-8f) moved = true;
  }
  if (moved) markPending(a);

  // Residuals: level b keeps its exact shape, its displacements become what the smooth rules
  // from the displaced level a do not give.
  m_currentLevel = a;
  const QsBoolArray& creases = m_creaseFlags[a];
  // Held in a separate array: the face points stored in level b include their displacement and
  // must not be overwritten.
  QsArray<Vector3f> F(nF);
  for (int f = 0; f < nF; ++f) F[f] = facePoint(meshA, f);
  // Each remainder is the kept position minus what the rule now gives: a point at 5 whose rule
  // yields 4 keeps a displacement of 1.
  for (int f = 0; f < nF; ++f) Db[nP + nE + f] = meshB.m_points[nP + nE + f] - F[f];
  for (int e = 0; e < nE; ++e) Db[nP + e] = meshB.m_points[nP + e] - edgePoint(meshA, e, edges[e], creases.get(e), F.begin());
  for (int v = 0; v < nP; ++v) Db[v] = meshB.m_points[v] - vertexPoint(meshA, v, creases, F.begin());
  if (b < m_dispPending.size()) m_dispPending.clear(b);
  return true;
}

// Changes the number alone; updateSmoothingFromRangeModif makes the levels match. When the range
// goes down, pending displacements of the levels being left are first passed down to the new top.
// Values below 1 are ignored.
void VxCatmullClarkAlgo::setRange(int r) {
  if (r < 1) return;
  if (r < m_range) dispatchPointDispBtwLevels(r, m_range);
  m_range = r;
}

// Displacements can reach higher than the built levels, because sizeLevelArrays never cuts them;
// the larger of the two counts.
int VxCatmullClarkAlgo::getMaxRange() const { return std::max(m_upperLevelTopoValid, m_pointsDisp.size() - 1); }

bool VxCatmullClarkAlgo::updateSmoothingFromRangeModif(VxFaceSetData* lent) {
  // The lent level-R mesh comes back for the length of the work, and goes out again after it.
  const bool wasLent = m_resAtRangeSwaped;
  // Checked before the swap and the flag change below, so a missing mesh leaves the state as it
  // was.
  if (wasLent && !lent) return false;
  if (m_range < 1) return false;
  // Grown before the swapper keeps the address of the slot. Later sizing goes to m_range + 1 and
  // so does not grow the array beyond this.
  if (m_range >= m_results.size()) m_results.resize(m_range + 1);
  FSSwapper swapper;
  if (wasLent && lent != &m_results[m_range]) swapper.setFS(*lent, m_results[m_range]);
  // The mesh is back in its slot for now, so the methods called below must neither ask for it nor
  // swap a second time. The flag is restored at the end, and the swapper then hands the finished
  // level out.
  m_resAtRangeSwaped = false;
  bool ok = true;
  // The part of the existing levels that the new range still uses. If it does not fit, or the
  // control mesh has other counts, everything is built from scratch.
  const int built = std::min(m_range, m_upperLevelTopoValid);
  if (m_upperLevelTopoValid == -1 || !levelsFit(0, built, false) || !isUpdateEnabled(m_control) ||
      !levelFits(0, m_results[0])) {
    ok = buildSmoothing();
  } else {
    if (m_upperLevelGeomValid == -1) {
      if (!loadControlPoints()) ok = false;
      m_upperLevelGeomValid = 0;
    }
    // Recomputes the levels above the lowest one that changed, but none beyond the new range.
    if (ok && m_upperLevelGeomValid < built) {
      VxGeomPointModif all;
      VxGeomPointModif scratch;
      ok = updateSmoothingFromPointModifBetweenLevels(m_upperLevelGeomValid, built, nullptr, all, scratch);
    }
    // A higher range adds just the missing levels: going from 2 to 4 builds levels 3 and 4 on top
    // of the existing level 2.
    if (ok && m_range > m_upperLevelTopoValid) ok = buildSmoothingBetweenLevels(m_upperLevelTopoValid, m_range);
    // The block sizes and chain lengths depend on the range, so the tables are made again even
    // when no level was added.
    if (ok) ok = buildPointEdgeFaceBinding(m_range);
  }
  m_resAtRangeSwaped = wasLent;
  return ok;
}
