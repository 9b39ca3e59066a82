/*
 * Builds a trimmed NURBS surface by sweeping the control points of one curve along those of
 * another. Copies of both control polygons are transformed, one of two extrusion algorithms turns
 * the path's points into affine frames, and the frames applied to the profile give the control
 * grid. Knots, multiplicities and weights then have to follow the order in which the grid was laid
 * out, so the extrusion's reversal state is read only after its frames are made.
 */
#include "geometry/Operation/Primitives/VxSweepNurbsAlgo.h"

#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"
#include "geometry/Operation/MeshEdit/VxExtrudeOrthoAlgo.h"
#include "geometry/Operation/Primitives/VxSweepAlgo.h"

#include <algorithm>

bool VxSweepNurbsAlgo::sweepNurbs(VxTrimmedSurfaceData& out, const VxNurbsCurveData& profile,
                                  const VxNurbsCurveData& path, const MatAff4f* profileMatrix,
                                  const MatAff4f* pathMatrix, int mode, bool allowReverse, bool upClosure,
                                  bool downClosure, QsArray<float>& taper, QsArray<float>& twist,
                                  VxExtrudeLinearAlgo*& extrusion, bool& orthogonal) {
  VxPolylineData base(*profile.getCVs());
  if (profileMatrix) base.transformPoints(*profileMatrix, -1);
  VxPolylineData rail(*path.getCVs());
  rail.transformPoints(pathMatrix ? *pathMatrix : MatAff4f::identity(), -1);
  // Both checks that can fail come before the first new, so a false result leaves no extrusion for
  // the caller to delete.
  if (base.m_points.empty() || rail.m_points.empty()) return false;

  const bool ortho = VxSweepAlgo::getMainMode(mode) == 0;
  const int pathCount = rail.getNumPoints();
  if (!ortho && (taper.size() != pathCount || twist.size() != pathCount)) {
    orthogonal = false;
    return false;
  }
  orthogonal = ortho;

  const bool profileClosed = base.m_closed;
  // The grid carries the closure instead (closeRows below), so the frame maker sees an open
  // profile.
  base.m_closed = false;
  // A closed path repeats its first control point last: the frames are made without it.
  const bool pathClosed = rail.m_closed && pathCount > 1;
  VxPolylineDataPtr railView(rail);
  if (pathClosed) {
    // Only the view is shortened, not rail. For a closed path of 5 control points, 4 frames are
    // made, and each law drops its last value because it must hold one value per path point.
    railView.m_end -= 1;
    if (!ortho) {
      taper.pop_back();
      twist.pop_back();
    }
  }

  if (!ortho) {
    auto* sweep = new VxSweepAlgo;
    sweep->allowReverseBase(allowReverse);
    sweep->setBase(VxPolylineDataPtr(base), nullptr);
    sweep->setTaperScale(&taper);
    sweep->setTwist(&twist);
    sweep->matricesFromPath(railView, mode, -1, Vector3f(0.0f, 0.0f, 0.0f));
    extrusion = sweep;
  } else {
    auto* orthoAlgo = new VxExtrudeOrthoAlgo;
    orthoAlgo->allowReverseBase(allowReverse);
    orthoAlgo->setBase(VxPolylineDataPtr(base), nullptr);
    orthoAlgo->matricesFromPath(railView);
    extrusion = orthoAlgo;
  }

  QsArray<MatAff4f>& frames = extrusion->getFrames();
  if (pathClosed) {
    if (!ortho) {
      taper.push_back(taper[0]);
      twist.push_back(twist[0]);
    }
    // Repeating the first frame brings the row count back to the path's control point count, which
    // its knots and weights are made for.
    if (!frames.empty()) frames.push_back(MatAff4f(frames[0]));
  }

  // The reversal flag: set when the rows follow the profile backwards.
  const bool reversed = !extrusion->QMRowsReversed();
  VxQuadMeshData grid;
  VxExtrudeLinearAlgo::buildQMData(grid, VxPolylineDataPtr(extrusion->getBase()), frames, reversed);
  if (profileClosed) grid.m_closure.closeRows();

  float uStart = 0.0f;
  float uEnd = 1.0f;
  profile.getStartEnd(uStart, uEnd);
  QsArray<float> uKnots = *profile.getKnots();
  QsArray<int> uMults = *profile.getKnotsMult();
  QsArray<float> uWeights = *profile.getWeights();
  // Mirroring within the range keeps the knots ascending while the profile runs backwards: 0,
  // 0.25, 1 on the range 0 to 1 becomes 0, 0.75, 1. The multiplicities are reversed to stay with
  // their knots.
  if (reversed && !uKnots.empty()) {
    const int count = uKnots.size();
    QsArray<float> mirrored(count);
    for (int k = 0; k < count; ++k) mirrored[k] = (uStart + uEnd) - uKnots[count - 1 - k];
    uKnots.swap(mirrored);
    std::reverse(uMults.vbegin(), uMults.vend());
  }
  // Weights belong to control points, so they turn with them.
  if (reversed) std::reverse(uWeights.vbegin(), uWeights.vend());
  QsArray<float> weights;
  VxNurbsSurfaceAlgo::weightsFromWeightsInUAndV(weights, grid.m_nbColumns, grid.m_nbRows, uWeights,
                                                *path.getWeights());

  float vStart = 0.0f;
  float vEnd = 1.0f;
  path.getStartEnd(vStart, vEnd);
  out.getCVs()->swapData(grid);
  out.setUKnots(uKnots, uMults);
  out.setVKnots(*path.getKnots(), *path.getKnotsMult());
  out.setWeights(weights);
  out.setUDegree(profile.getDegree());
  out.setVDegree(path.getDegree());
  out.setUStartEnd(uStart, uEnd);
  out.setVStartEnd(vStart, vEnd);
  if (upClosure) out.addUpClosure();
  if (downClosure) out.addDownClosure();
  return true;
}
