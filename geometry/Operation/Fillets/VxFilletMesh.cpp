// The mesh path of VxFilletSurfaceAlgo: the control, the corner records, the arc points of every
// point, and the faces (corner patches, edge strips, face copies).

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Operation/Fillets/VxFilletGeometry.h"
#include "geometry/Operation/Fillets/VxFilletSurfaceAlgo.h"

#include <cmath>

namespace {

// Whether a segment count ends at first when stepping down from last.
bool meshArcDescending(const VxFilletArc& arc, int n) { return arc.m_lastIndex + n == arc.m_firstIndex; }

// Returns the first match, so a face met twice around one point resolves to the same arc both
// times. The pointer goes into arcs and lasts until that array is changed.
const VxFilletArc* meshArcOf(const QsArray<VxFilletArc>& arcs, int element) {
  for (const VxFilletArc& arc : arcs)
    if (arc.m_elementIndex == element) return &arc;
  return nullptr;
}

}  // namespace

// Caches of the previous control are dropped before the new one is checked, so a refused
// description leaves an empty face set rather than stale topology. The radii and flags are not
// touched here.
bool VxFilletSurfaceAlgo::setControl(const VxFaceSetDesc& desc) {
  m_faceSetDesc = desc;
  m_isControlValid = false;
  m_topology.clear();
  m_facesAroundPoint.clear();
  m_vertexNormals.clear();
  m_faceSet = VxFaceSetData();
  VxFaceSetData copy;
  if (!desc.copyTo(copy) || !copy.isValid()) return false;
  m_faceSet = copy;
  m_isControlValid = true;
  m_topology.buildCache(1, m_faceSet);
  m_topology.buildCache(8, m_faceSet);
  m_topology.buildCache(4, m_faceSet);
  m_topology.buildCache(2, m_faceSet);
  m_topology.buildCache(16, m_faceSet);
  // Reads the point-to-edge and edge-to-face tables and the edge list of m_topology, so it has to
  // follow the buildCache calls above. If it fails the face set stays stored, but
  // buildFilletSurface will refuse to run.
  if (!m_facesAroundPoint.buildCache(m_faceSet, m_topology.m_point2Edges, m_topology.m_edge2Faces,
                                     m_topology.m_edges.getEdges(), false))
    m_isControlValid = false;
  buildVertexNormals();
  return m_isControlValid;
}

// The faces of point p are list[offsets[p]] up to, but excluding, list[offsets[p + 1]]: offsets 0,
// 3, 5 give point 1 the entries 3 and 4. Their normals count equally, whatever the face size, so a
// cube corner gets about (0.577, 0.577, 0.577) in its outward direction.
void VxFilletSurfaceAlgo::buildVertexNormals() {
  VxFaceNormalsCacheData faceNormals;
  faceNormals.buildCache(&m_faceSet.m_points, &m_faceSet.m_faces, &m_faceSet.m_loops, &m_faceSet.m_vertices);
  const int numPoints = m_faceSet.m_points.size();
  m_vertexNormals.assign(numPoints, Vector3f());
  const QsArray<int>& offsets = m_topology.m_point2Faces.m_offsets;
  const QsArray<int>& list = m_topology.m_point2Faces.m_list;
  // Point p needs offsets[p + 1] as well, hence one more offset than points. With a shorter table
  // the normals stay zero vectors but the array keeps its full size.
  if (offsets.size() < numPoints + 1) return;
  for (int p = 0; p < numPoints; ++p) {
    Vector3f sum;
    const int count = offsets[p + 1] - offsets[p];
    for (int k = offsets[p]; k < offsets[p + 1]; ++k) {
      const int f = list[k];
      if (f >= 0 && f < faceNormals.m_normals.size()) sum += faceNormals.m_normals[f];
    }
    if (count > 0) sum /= float(count);
    sum.normalize();
    m_vertexNormals[p] = sum;
  }
}

// Starts from fresh records so that flags and indices of an earlier build cannot leak in. It reads
// one radius per point without a bounds check, which buildFilletSurface has tested beforehand.
void VxFilletSurfaceAlgo::Init_FILLET_INFO() {
  const int numPoints = m_faceSet.m_points.size();
  m_filletInfos.assign(numPoints, VxFilletInfo());
  for (int i = 0; i < numPoints; ++i) {
    VxFilletInfo& info = m_filletInfos[i];
    info.m_flags = 0;
    info.m_radius = info.m_radius2 = m_pointRadii[i];
    const int numEdges = m_facesAroundPoint.getNumEdges(i);
    info.m_edgeArcs.assign(numEdges);
    for (int k = 0; k < numEdges; ++k) info.m_edgeArcs[k].Init_FILLET_ARC(m_facesAroundPoint.getEdgeIndex(i, k));
    const int numFaces = m_facesAroundPoint.getNumFaces(i);
    info.m_faceArcs.assign(numFaces);
    for (int k = 0; k < numFaces; ++k) info.m_faceArcs[k].Init_FILLET_ARC(m_facesAroundPoint.getFaceIndex(i, k));
  }
}

bool VxFilletSurfaceAlgo::buildFilletSurface(VxFaceSetData& out) {
  VxGeomModifData modif;
  return buildFilletSurface(out, modif);
}

// The checks come before out is written, so a refusal leaves it untouched. Range 0 is accepted and
// gives flat chords in place of arcs.
bool VxFilletSurfaceAlgo::buildFilletSurface(VxFaceSetData& out, VxGeomModifData& modif) {
  if (!m_isControlValid || m_pointRadii.empty() || !m_hasRange || m_range < 0) return false;
  if (m_pointRadii.size() < m_faceSet.m_points.size()) return false;
  for (float r : m_pointRadii)
    if (!std::isfinite(r)) return false;
  FilletFaceSet(out, modif);
  return true;
}

void VxFilletSurfaceAlgo::FilletFaceSet(VxFaceSetData& out, VxGeomModifData& modif) {
  Init_FILLET_INFO();
  const int numEdges = m_topology.m_edges.getEdges().size();
  // An edge with a single face has no second face to blend into, so its flag is dropped before the
  // filleted edges are counted. This changes the member itself, and the flag stays cleared for
  // later builds.
  for (int e = 0; e < m_edgeFlags.size() && e < numEdges; ++e)
    if (m_edgeFlags.get(e) && m_topology.m_edge2Faces.getNumFaces(e) == 1) m_edgeFlags.clear(e);
  // Faces and loops are running offsets: entry i + 1 minus entry i is a count. The leading 0 lets
  // GenFacets extend them from back().
  if (out.m_faces.empty()) out.m_faces.push_back(0);
  if (out.m_loops.empty()) out.m_loops.push_back(0);
  FilletPointsCurves(out);
  // A face arc no handler filled would cost the face copy a corner: it keeps the control point,
  // appended once for that point.
  for (int p = 0; p < m_filletInfos.size(); ++p) {
    int kept = -1;
    for (VxFilletArc& arc : m_filletInfos[p].m_faceArcs) {
      if (arc.m_type != VxFilletArc::FILLET_NONE) continue;
      if (kept < 0) {
        kept = out.m_points.size();
        out.m_points.push_back(m_faceSet.m_points[p]);
      }
      arc.AddIndex_FILLET_POINT(kept);
    }
  }
  FilletSurfaces(out, modif);
}

// Fills the arcs of the points, which FilletSurfaces then reads by index. The branches depend on
// the number of faces f, edges e and filleted edges k, and on the point's flag.
void VxFilletSurfaceAlgo::FilletPointsCurves(VxFaceSetData& out) {
  const QsArray<VxEdgeData>& edges = m_topology.m_edges.getEdges();
  for (int p = 0; p < m_filletInfos.size(); ++p) {
    VxFilletInfo& info = m_filletInfos[p];
    const int e = info.m_edgeArcs.size();
    const int f = info.m_faceArcs.size();
    int k = 0;
    for (const VxFilletArc& arc : info.m_edgeArcs)
      if (arc.m_elementIndex >= 0 && m_edgeFlags.get(arc.m_elementIndex)) ++k;
    info.m_numFilletEdges = k;
    // Must run before the branches below, since ComputeSphereTorusArcsPoints picks its corner from
    // the flags and points recorded here.
    if (f == 3 && e == 3 && k > 0) info.IntersectWithSphere(out, m_faceSet, edges, p, m_range);
    const bool flagged = m_pointFlags.get(p);
    // A fan with as many edges as faces is closed. A flagged border point with 3 edges, 2 faces
    // and no filleted edge fails this test and is kept as it is.
    if (flagged && (e == f || k > 0)) {
      info.ComputeArcsPoints(out, m_faceSet, edges, m_edgeFlags, m_pointFlags, p, m_range);
      continue;
    }
    if (!flagged && f == 3 && e == 3 && k == 3) {
      info.ComputeSphereTorusArcsPoints(out, m_faceSet, p, m_range);
      continue;
    }
    if (!flagged && k >= 1) {
      info.ComputeArcsPoints(out, m_faceSet, edges, m_edgeFlags, m_pointFlags, p, m_range);
      continue;
    }
    // The point is kept: one new point that all its face arcs share.
    if (f > 0) {
      // Here k is 0, because the branches above take the points with filleted edges. No edge strip
      // will ask for this point's edge arcs, so they can stay FILLET_NONE.
      info.m_faceArcs[0].Add_FILLET_POINT(out.m_points, m_faceSet.m_points[p]);
      for (int j = 1; j < f; ++j) info.m_faceArcs[j].AddIndex_FILLET_POINT(info.m_faceArcs[0].m_firstIndex);
    } else {
      out.m_points.push_back(m_faceSet.m_points[p]);
    }
  }
}

void VxFilletSurfaceAlgo::FilletSurfaces(VxFaceSetData& out, VxGeomModifData& modif) {
  const QsArray<VxEdgeData>& edges = m_topology.m_edges.getEdges();
  for (int p = 0; p < m_filletInfos.size(); ++p)
    if (m_filletInfos[p].m_flags & VxFilletInfo::PATCH)
      m_filletInfos[p].GenSurfaceByVertex(out, modif, m_faceSet, edges, m_edgeFlags, m_pointFlags, p, m_range,
                                          m_vertexNormals[p]);
  for (int e = 0; e < m_edgeFlags.size() && e < edges.size(); ++e)
    if (m_edgeFlags.get(e))
      GenSurfaceByEdge(out, modif, e, &m_filletInfos[edges[e].getFirst()], &m_filletInfos[edges[e].getSecond()]);
  GenFacets(out, modif);
}

// Joins the arcs at the two ends of a filleted edge by a strip of faces. The arcs run in opposite
// senses across the edge, so the first point of one faces the last point of the other. Two points,
// or an end of another kind than point or FILLET_ARC, give no strip.
void VxFilletSurfaceAlgo::GenSurfaceByEdge(VxFaceSetData& out, VxGeomModifData&, int edge, VxFilletInfo* first,
                                           VxFilletInfo* second) {
  const VxFilletArc* a = meshArcOf(first->m_edgeArcs, edge);
  const VxFilletArc* b = meshArcOf(second->m_edgeArcs, edge);
  if (!a || !b) return;
  const int h = m_range;
  const int n = 2 * h;
  const bool aArc = a->m_type == VxFilletArc::FILLET_ARC;
  const bool bArc = b->m_type == VxFilletArc::FILLET_ARC;
  if (aArc && bArc) {
    if (h == 0) {
      addFilletFace(out, a->m_firstIndex, b->m_lastIndex, b->m_firstIndex, a->m_lastIndex);
      return;
    }
    const bool aDown = meshArcDescending(*a, n);
    const bool bDown = meshArcDescending(*b, n);
    // sa runs from first to last and sb from last to first. With n = 2, a = 10 to 12 and b = 20 to
    // 22, sa is 10, 11, 12 and sb is 22, 21, 20, giving quads (10, 22, 21, 11) and (11, 21, 20,
    // 12). The last index is set apart because it may belong to a neighbouring arc.
    QsArray<int> sa(n + 1), sb(n + 1);
    for (int k = 0; k < n; ++k) sa[k] = aDown ? a->m_firstIndex - k : a->m_firstIndex + k;
    sa[n] = a->m_lastIndex;
    sb[0] = b->m_lastIndex;
    for (int k = 1; k <= n; ++k) sb[k] = bDown ? b->m_firstIndex - n + k : b->m_firstIndex + n - k;
    for (int k = 0; k < n; ++k) addFilletFace(out, sa[k], sb[k], sb[k + 1], sa[k + 1]);
    return;
  }
  const bool aPoint = a->m_type == VxFilletArc::FILLET_POINT;
  const bool bPoint = b->m_type == VxFilletArc::FILLET_POINT;
  if (aPoint == bPoint || !(aArc || bArc)) return;
  // A point against an arc: a fan of triangles.
  const int q = aPoint ? a->m_firstIndex : b->m_firstIndex;
  // The order point, later arc point, earlier arc point matches the winding of the quads whichever
  // end holds the point, so the two cases need no separate code.
  const VxFilletArc& c = aPoint ? *b : *a;
  if (h == 0) {
    addFilletFace(out, q, c.m_lastIndex, c.m_firstIndex, -1);
    return;
  }
  if (meshArcDescending(c, n)) {
    for (int k = 0; k + 1 < n; ++k) addFilletFace(out, q, c.m_firstIndex - k - 1, c.m_firstIndex - k, -1);
    addFilletFace(out, q, c.m_lastIndex, c.m_firstIndex - n + 1, -1);
  } else {
    for (int k = 0; k + 1 < n; ++k) addFilletFace(out, q, c.m_firstIndex + k + 1, c.m_firstIndex + k, -1);
    // Closes the fan on m_lastIndex, which need not follow the run. With n = 4, first 10 and last
    // 30, the loop gives (q, 11, 10), (q, 12, 11) and (q, 13, 12), and this adds (q, 30, 13).
    addFilletFace(out, q, c.m_lastIndex, c.m_firstIndex + n - 1, -1);
  }
}

// Copies the control faces, replacing a corner v of face f by the arc that v's record holds for f.
// Loops keep their order within the face, and indices come from the arcs, so no points are added
// here.
void VxFilletSurfaceAlgo::GenFacets(VxFaceSetData& out, VxGeomModifData&) {
  const VxFaceSetData& in = m_faceSet;
  const int numFaces = in.getNumFaces();
  QsBoolArray seen(in.m_points.size(), false);
  QsArray<int> touched;
  for (int f = 0; f < numFaces; ++f) {
    // Clears just the points the previous face marked, which keeps the cost per face tied to its
    // own size and not to the whole mesh.
    for (int p : touched) seen.clear(p);
    touched.clear();
    const int firstLoop = in.m_faces[f];
    const int endLoop = in.m_faces[f + 1];
    for (int l = firstLoop; l < endLoop; ++l) {
      int count = 0;
      auto put = [&out, &count](int index) {
        out.m_vertices.push_back(index);
        ++count;
      };
      for (int slot = in.m_loops[l]; slot < in.m_loops[l + 1]; ++slot) {
        const int v = in.m_vertices[slot];
        const VxFilletInfo& info = m_filletInfos[v];
        const VxFilletArc* arc = meshArcOf(info.m_faceArcs, f);
        if (!arc) continue;
        // A last index of -1 marks a single point, so the corner stays one vertex.
        if (arc->m_lastIndex == -1) {
          if (arc->m_firstIndex >= 0) put(arc->m_firstIndex);
        } else if (arc->m_firstIndex != -1) {
          int n = arc->m_type == VxFilletArc::FILLET_HALF_ARC ? m_range : 2 * m_range;
          if (n == 0) n = 1;
          const int m = n;
          const bool down = meshArcDescending(*arc, n);
          const bool torus = (info.m_flags & VxFilletInfo::TORUS_MASK) != 0;
          // The face has already passed this control point, in this loop or an earlier one.
          // Emitting the whole arc again would repeat its run, so one end stands for it.
          if (seen.get(v)) {
            int index = arc->m_firstIndex;
            if (torus && info.m_numFilletEdges == 3) {
              // The end nearer the control point itself (the last on a tie).
              const Vector3f& reference = in.m_points[v];
              const float toFirst = (out.m_points[arc->m_firstIndex] - reference).norm2();
              const float toLast = (out.m_points[arc->m_lastIndex] - reference).norm2();
              index = toLast <= toFirst ? arc->m_lastIndex : arc->m_firstIndex;
            }
            put(index);
          } else if ((torus && (info.m_numFilletEdges == 2 || info.m_numFilletEdges == 3)) ||
                     (info.m_flags & VxFilletInfo::REVERSED_FACES)) {
            // A torus face arc runs from edge k to edge k + 1, against the direction of
            // DieCorner's face arcs, so it is written backwards. With m = 2, first 10 and last 30
            // this puts 30, 11, 10; the forward branch would put 10, 11, 30.
            put(arc->m_lastIndex);
            for (int j = 1; j <= m; ++j) put(down ? arc->m_firstIndex + j - m : arc->m_firstIndex + m - j);
          } else {
            for (int g = 0; g < n; ++g) put(down ? arc->m_firstIndex - g : arc->m_firstIndex + g);
            // With range 0 an arc can start and end at the same index; the test avoids writing
            // that vertex twice in a row.
            if (!(n == 1 && arc->m_lastIndex == arc->m_firstIndex)) put(arc->m_lastIndex);
          }
        }
        if (!seen.get(v)) {
          seen.set(v);
          touched.push_back(v);
        }
      }
      // Pushed even when count is 0, so the number of loops added matches the endLoop - firstLoop
      // that the face entry adds below.
      out.m_loops.push_back(out.m_loops.back() + count);
    }
    out.m_faces.push_back(out.m_faces.back() + (endLoop - firstLoop));
  }
}
