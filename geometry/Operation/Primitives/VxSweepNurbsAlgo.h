#pragma once

#include "core/QsArray.h"

class MatAff4f;
class VxExtrudeLinearAlgo;
class VxNurbsCurveData;
class VxTrimmedSurfaceData;

// Sweeps a NURBS profile curve along a NURBS path curve on their control points: the sweep frames
// (VxSweepAlgo, or the orthogonal extrusion in main mode 0) are made from the path's control
// points and applied to the profile's, one row of the control grid per frame. Knots, degrees,
// ranges and weights come from the two curves (U the profile, V the path).
class VxSweepNurbsAlgo {
public:
  VxSweepNurbsAlgo() = delete;

  // mode is the sweep mode word of VxSweepAlgo. taper and twist hold one value per path control
  // point (not read in main mode 0); a closed path leaves them with their first value repeated
  // last. extrusion receives the frame maker, made with new: the caller deletes it. orthogonal
  // receives whether main mode 0 was used. The trimming loops of out stay as they were.
  // False, with everything untouched, for an empty profile or path or (outside main mode 0)
  // laws of another length than the path's control points.
  static bool sweepNurbs(VxTrimmedSurfaceData& out, const VxNurbsCurveData& profile, const VxNurbsCurveData& path,
                         const MatAff4f* profileMatrix, const MatAff4f* pathMatrix, int mode, bool allowReverse,
                         bool upClosure, bool downClosure, QsArray<float>& taper, QsArray<float>& twist,
                         VxExtrudeLinearAlgo*& extrusion, bool& orthogonal);
};
