/*
 * Applies an affine matrix through two callbacks, one that places an object in a frame and one
 * that mirrors it. The matrix is checked and factored first, and its negative scale factors are
 * reduced to at most one. The callbacks then run in a fixed order: the turn into the scale axes,
 * the mirror if one is needed, the final frame with the scale. The order matters because mirror
 * planes and scale factors refer to the axes that the first call sets up.
 */
#include "geometry/Data/Geometry/VxKitMatrixTransform.h"

#include "core/EnhancedMathFunctions.h"
#include "core/MatAff4f.h"
#include "core/MatRot4f.h"
#include "core/Vector3f.h"
#include "platform/kit/IwAxis2Placement.h"

#include <cmath>

int VxApplyMatrixAsFrames(const MatAff4f& m,
                          const std::function<int(const Vector3f&, const Vector3f&, const Vector3f&, const Vector3f*)>& frame,
                          const std::function<int(const IwAxis2Placement&)>& mirror) {
  const float* values = m.getValue();
  // Runs before the factoring because a NaN scale factor would slip past the test against zero
  // below: NaN == 0 is false.
  for (int i = 0; i < 16; ++i)
    if (!std::isfinite(values[i])) return 1001;
  if (m.equalsAff(MatAff4f::identity(), 0.0f)) return 1000;
  Vector3f t, s(0, 0, 0);
  MatRot4f r, so;
  m.getTransform(t, r, s, so, nullptr);
  // A singular block leaves the scale unwritten: nothing sensible can be applied.
  if (s.x() == 0.0f || s.y() == 0.0f || s.z() == 0.0f) return 1001;
  EnhancedMathFunctions& math = *EnhancedMathFunctions::getCurrent();
  MatRot4f q;
  math.inverseRotateAndTr(q.getValue(), so.getValue());
  q.multLeftBy(r);
  // One pair of negative factors is a half turn, folded into the rotation.
  float sx = s.x(), sy = s.y(), sz = s.z();
  MatRot4f halfTurn;
  bool folded = true;
  // Factors (-2, -3, 4) become (2, 3, 4) with a half turn about z. When all three are negative,
  // this branch takes x and y, and z is left to the mirror loop.
  if (sx < 0 && sy < 0) {
    sx = -sx, sy = -sy;
    halfTurn.Mat4fBase::setValue(-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  } else if (sz < 0 && sy < 0) {
    sz = -sz, sy = -sy;
    halfTurn.Mat4fBase::setValue(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
  } else if (sx < 0 && sz < 0) {
    sx = -sx, sz = -sz;
    halfTurn.Mat4fBase::setValue(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
  } else {
    folded = false;
  }
  if (folded) q.multRightBy(halfTurn);

  auto direction = [&math](const MatRot4f& matrix, const Vector3f& v) {
    Vector3f out;
    math.multAffineMatrixVec3fAsDir(out.getValue(), matrix.getValue(), v.getValue());
    return out;
  };
  const Vector3f ex(1, 0, 0), ey(0, 1, 0);
  int result = 1000;
  // A failure does not stop the later calls; answers of 1000, 1001, 1002 give 1001.
  auto keepFirstFailure = [&result](int status) {
    if (result == 1000 && status != 1000) result = status;
  };
  // Into the frame of the scale axes.
  keepFirstFailure(frame(Vector3f(0, 0, 0), direction(so, ex), direction(so, ey), nullptr));
  // The factors still negative, as mirrors across the planes of their axes.
  const IwVector3d mirrorAxes[3][2] = {{{0, 1, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 1, 0}}};
  float* factors[3] = {&sx, &sy, &sz};
  for (int axis = 0; axis < 3; ++axis) {
    if (*factors[axis] >= 0) continue;
    IwAxis2Placement plane;
    plane.SetCanonical(IwVector3d(0, 0, 0), mirrorAxes[axis][0], mirrorAxes[axis][1]);
    keepFirstFailure(mirror(plane));
    *factors[axis] = -*factors[axis];
  }
  const Vector3f scale(sx, sy, sz);
  keepFirstFailure(frame(t, direction(q, ex), direction(q, ey), &scale));
  return result;
}
