// Patches of the smooth patch surface: one bicubic Coons patch per flagged quad (and per kept
// triangle), bounded by the face's edge curves, the kit's ring of N-sided patches for the other
// flagged faces, and the b-rep of them all.
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxCoonsAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/SmoothPatch/VxQuorlenSurfaceAlgo.h"
#include "platform/kit/IwSurface.h"

#include <algorithm>

void VxQuorlenSurfaceAlgo::ComputeBezierCoonsSurfaces() {
  if (!m_controlValid) return;
  const VxFaceAsEdgesCacheData& fae = m_topology.m_faceAsEdges;
  const int numFaces = m_control.getNumFaces();
  QsArray<Vector3f> sides[4];
  QsArray<QsArray<Vector3f>> net(4, QsArray<Vector3f>(4));
  int k = 0;
  for (int f = 0; f < numFaces; ++f) {
    if (!isFlagged(f)) continue;
    const DirIndex* entries = nullptr;
    int n = 0;
    fae.getEdges(entries, n, m_control, f, 0);
    // A face of fewer than three vertices stays a polygon.
    if (n < 3) continue;
    if (!isThreeFourSided(n)) {
      if (m_hasNSided) buildNSidedPatches(f, entries, n, k);
      continue;
    }
    // The sides as pole lists: the edge curves are single cubic Bezier segments, so reversing
    // a curve's parametrization reverses its poles.
    bool complete = true;
    for (int i = 0; i < n; ++i) {
      const int e = entries[i].getIndex();
      if (e < 0 || m_edgeFirstPoint[e] < 0) {
        complete = false;
        break;
      }
      // Side i runs from loop vertex i to loop vertex i + 1.
      const QsArray<Vector3f>& poles = m_edgeCurves[e].getCVs()->m_points;
      sides[i] = poles;
      if (entries[i].getDir()) std::reverse(sides[i].vbegin(), sides[i].vend());
    }
    if (!complete) continue;
    if (n == 3) {
      // A kept triangle is the quad whose fourth side has collapsed onto its third vertex.
      sides[3] = sides[2];
      sides[2].assign(4, sides[1].back());
    }
    // From sides running v0-v1, v1-v2, v2-v3, v3-v0 to v0-v3, v1-v2, v0-v1, v3-v2: the two
    // columns, then the two rows of the net.
    std::reverse(sides[2].vbegin(), sides[2].vend());
    std::reverse(sides[3].vbegin(), sides[3].vend());
    VxCoonsAlgo::GeneralCoonsPts(net, sides[3], sides[1], sides[0], sides[2]);
    m_facePatches[f].first = k;
    m_facePatches[f].last = k;
    m_patches[k].setBicubicBezier(net);
    ++k;
  }
}

void VxQuorlenSurfaceAlgo::buildNSidedPatches(int f, const DirIndex* entries, int n, int& k) {
  // Curve i runs from loop vertex i to loop vertex i + 1.
  QsArray<VxNurbsCurveData> curves(n);
  bool complete = true;
  for (int i = 0; i < n && complete; ++i) {
    const int e = entries[i].getIndex();
    complete = e >= 0 && m_edgeFirstPoint[e] >= 0;
    if (!complete) break;
    curves[i] = m_edgeCurves[e];
    if (entries[i].getDir()) VxNurbsCurveAlgo::reverseParametrization(curves[i]);
  }
  QsArray<VxNurbsSurfaceData> ring;
  // The face-set output reads one patch per side, so a ring of another size is refused like a
  // patch the kit does not make; the table is never written past its end.
  if (!complete || !VxSMLibDataConvertor::buildNSidedPatch(curves, ring) || ring.size() != n ||
      k + ring.size() > m_patches.size()) {
    ++m_numPatchFailures;
    m_patchFailure = 1;
    return;
  }
  m_facePatches[f].first = k;
  for (VxNurbsSurfaceData& patch : ring) m_patches[k++].swapData(patch);
  m_facePatches[f].last = k - 1;
}

bool VxQuorlenSurfaceAlgo::buildSmoothing(VxIwBrepData& out) {
  if (!m_controlValid || !out.getIwBrep()) return false;
  ComputeBezierCurves();
  ComputeBezierCoonsSurfaces();
  QsArray<IwBSplineSurface*> surfaces;
  for (int f = 0; f < m_facePatches.size(); ++f) {
    if (!isCorrectFace(f)) continue;
    for (int p = m_facePatches[f].first; p <= m_facePatches[f].last; ++p) {
      auto* surface = new (VxSolidaneGlobals::getIwContext()) IwBSplineSurface;
      if (VxSMLibDataConvertor::VxToIw(*surface, m_patches[p]) == 1000)
        surfaces.push_back(surface);
      else
        delete surface;
    }
  }
  // The faces take the surfaces over.
  if (out.fillWithSeveralNURBS(surfaces, false, true, false, nullptr) == 1001) return false;
  if (out.orientFaces(true, -1) == 1001) return false;
  return out.sewFaces(0.01f) != 1001;
}
