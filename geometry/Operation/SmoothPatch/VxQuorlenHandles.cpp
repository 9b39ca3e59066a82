#include "geometry/Operation/SmoothPatch/VxQuorlenHandles.h"

#include "core/Intersection.h"

#include <cmath>

Vector3f quorlenUnit(const Vector3f& x) {
  const float n = x.norm();
  return n > 0.0001f ? x / n : x;
}

float quorlenHandleLength(const Vector3f& t, const Vector3f& A, const Vector3f& B) {
  const Vector3f h = B - A;
  // The angle is taken in single precision and pi/2 in double, as the surfaces built so far
  // were; the sine is rounded to single precision.
  const float a = static_cast<float>(M_PI / 2.0 - static_cast<double>(t.angle(h)));
  if (a > 0.0f) {
    const Plane mid(h, (A + B) * 0.5f);
    const QsLine line(A, t, true);
    Vector3f Q;
    float s = 0.0f;
    if (interLinePlane(Q, s, line, mid) == e_intersection) {
      const float sine = static_cast<float>(std::sin(static_cast<double>(a)));
      return (Q - A).norm() * (sine / (sine + 1.0f)) * (4.0f / 3.0f);
    }
  }
  return h.norm() / 3.5f;
}
