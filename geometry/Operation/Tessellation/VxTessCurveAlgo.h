#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector3f.h"

class VxPolylineSetData;

// Refines polyline sets by adding points inside chosen segments. Segments are numbered across
// the set polyline after polyline from base 0: an open polyline of m points has segments
// base … base + m − 2 (segment k joins points k and k + 1); a closed one has its first segment
// at base, its closing segment (last point back to the first) at base + 1 and segment k ≥ 1 at
// base + k + 1. A polyline of fewer than two points has no segment and is copied.
class VxTessCurveAlgo {
public:
  VxTessCurveAlgo() = default;

  // Inserts p right after global point index in the polyline that holds it (through
  // VxPolylineSetData::insertPoints, which takes no position past a polyline's last point).
  // Nothing happens for an index outside the set.
  void preciseTesselate(VxPolylineSetData& set, const Vector3f& p, int index);

  // out becomes in with n evenly spaced points inside every segment whose bit is set. out is
  // not touched when segments is null or n ≤ 0.
  void regularTesselate(VxPolylineSetData& out, const VxPolylineSetData& in, int n, const QsBoolArray* segments);

  // out becomes in with points[j] added, unchanged and in list order, inside segment
  // segmentOf[j]; numbers that name no segment add nothing. out is not touched when segmentOf
  // is empty or starts with a negative number.
  void preciseTesselate(VxPolylineSetData& out, const VxPolylineSetData& in, const QsArray<Vector3f>& points,
                        const QsArray<int>& segmentOf);
};
