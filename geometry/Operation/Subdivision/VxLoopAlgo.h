#pragma once

#include "geometry/Operation/Subdivision/VxTriangleSubdivisionAlgo.h"

// Loop subdivision of a triangle mesh, on the step machinery of VxTriangleSubdivisionAlgo. A
// step first counts the flagged edges around every point (its crease count k), then moves each
// old point (Loop's vertex rule for k <= 1, the crease rule 6/8, 1/8, 1/8 for k = 2, kept for
// k >= 3), then makes the edge points: the midpoint when both ends have k > 1 (this covers an
// unflagged edge between two crease points), otherwise 3/8, 3/8 and 1/8 for the opposite point
// of each face (the origin standing in for a border edge's missing face).
//
// Cost per step: linear in the mesh size.
class VxLoopAlgo : public VxTriangleSubdivisionAlgo {
public:
  VxLoopAlgo() = default;

protected:
  bool stepPoints(const VxFaceSetData& src, VxFaceSetData& dst, const QsBoolArray& flags) override {
    return LoopPoints(src, dst, flags, nullptr, nullptr);
  }

private:
  // The two value arrays are not used (no caller passes any).
  bool LoopPoints(const VxFaceSetData& src, VxFaceSetData& dst, const QsBoolArray& flags, const float*,
                  const float*);
  Vector3f vertexSmoothPoint(const VxFaceSetData& mesh, int p) const;
  Vector3f vertexCreasePoint(const VxFaceSetData& mesh, int p, const QsBoolArray& flags) const;
  Vector3f edgePoint(const VxFaceSetData& mesh, int e, const QsArray<int>& creaseCounts) const;

  QsArray<int> m_creaseCounts;
  // The vertex rule's t and n + t by edge count, computed once per count (NaN: not yet).
  mutable QsArray<float> m_smoothT;
  mutable QsArray<float> m_smoothTotal;
};
