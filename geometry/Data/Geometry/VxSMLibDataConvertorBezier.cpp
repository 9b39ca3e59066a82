// Sampling of a cubic Bezier segment. The curve is evaluated in double precision, as the kit's
// curve of the same poles would be, so that samples shared by neighbouring patches agree.
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"

void VxSMLibDataConvertor::TessBezierCurve(const Vector3f* controlPoints, int count, Vector3f* out) {
  if (count < 1) return;
  const Vector3f* P = controlPoints;
  out[0] = P[0];
  if (count == 1) return;
  const double step = 1.0 / (count - 1);
  double t = step;
  for (int k = 1; k < count - 1; ++k, t += step) {
    const double s = 1.0 - t;
    const double b0 = s * s * s, b1 = 3.0 * t * s * s, b2 = 3.0 * t * t * s, b3 = t * t * t;
    for (int c = 0; c < 3; ++c)
      out[k][c] = static_cast<float>(b0 * P[0][c] + b1 * P[1][c] + b2 * P[2][c] + b3 * P[3][c]);
  }
  out[count - 1] = P[3];
}

void VxSMLibDataConvertor::TessBezierCurve(const Vector3f* const controlPoints, int count, QsArray<Vector3f>& out) {
  out.assign(count > 0 ? count : 0, Vector3f());
  TessBezierCurve(controlPoints, count, out.begin());
}
