// Patches of the smooth patch surface: one bicubic Coons patch per flagged quad (and per kept
// triangle), bounded by the face's edge curves.
#include "geometry/Operation/Curves/VxCoonsAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/SmoothPatch/VxQuorlenSurfaceAlgo.h"

#include <utility>

void VxQuorlenSurfaceAlgo::ComputeBezierCoonsSurfaces() {
  if (!m_controlValid) return;
  const VxFaceAsEdgesCacheData& fae = m_topology.m_faceAsEdges;
  const int numFaces = m_control.getNumFaces();
  QsArray<VxNurbsCurveData> curves;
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
      // The N-sided patches of the solid-modelling kit are not built here: the face takes the
      // path of a refused patch and stays a polygon.
      if (m_hasNSided) {
        ++m_numPatchFailures;
        m_patchFailure = 1;
      }
      continue;
    }
    bool complete = true;
    curves.resize(4);
    for (int i = 0; i < n; ++i) {
      const int e = entries[i].getIndex();
      if (e < 0 || m_edgeFirstPoint[e] < 0) {
        complete = false;
        break;
      }
      curves[i] = m_edgeCurves[e];
      // Curve i runs from loop vertex i to loop vertex i + 1.
      if (entries[i].getDir()) VxNurbsCurveAlgo::reverseParametrization(curves[i]);
    }
    if (!complete) continue;
    if (n == 3) {
      // A kept triangle is the quad whose fourth side has collapsed onto its third vertex.
      curves[3] = curves[2];
      const Vector3f corner = curves[1].getCVs()->m_points[3];
      const Vector3f collapsed[4] = {corner, corner, corner, corner};
      curves[2].setCubicBezier(collapsed);
    }
    // From curves running v0-v1, v1-v2, v2-v3, v3-v0 to v0-v3, v1-v2, v0-v1, v3-v2: the two
    // columns, then the two rows of the net.
    VxNurbsCurveAlgo::reverseParametrization(curves[2]);
    VxNurbsCurveAlgo::reverseParametrization(curves[3]);
    std::swap(curves[0], curves[2]);
    std::swap(curves[0], curves[3]);
    VxCoonsAlgo::GeneralCoonsPts(net, curves[0].getCVs()->m_points, curves[1].getCVs()->m_points,
                                 curves[2].getCVs()->m_points, curves[3].getCVs()->m_points);
    m_facePatches[f].first = k;
    m_facePatches[f].last = k;
    m_patches[k].setBicubicBezier(net);
    ++k;
  }
}
