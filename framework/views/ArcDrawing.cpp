#include "framework/views/ArcDrawing.h"

#include "core/EnhancedMathFunctions.h"
#include "core/MatRot4f.h"

namespace {

constexpr int kAnchorIndex = 12;

}  // namespace

std::vector<Vector3f> arcPoints(const Vector3f& centre, const Vector3f& baseVector,
                                const Vector3f& axis, float angleDegrees, float radiusScale,
                                Vector3f* labelAnchor) {
  // The sweep in single precision from pi in double precision and 1/180 in single precision.
  const float r180 = 1.0f / 180.0f;
  const float sweep = float(double(angleDegrees) * 3.14159265358979323846 * double(r180));
  const float step = sweep / 24.0f;
  Vector3f radius = baseVector;
  const float length = radius.normalize();
  radius = radius * (length * radiusScale);

  EnhancedMathFunctions* math = EnhancedMathFunctions::getCurrent();
  auto pointAt = [&](float t) {
    const MatRot4f rotation(axis, t, centre);
    Vector3f turned;
    math->multAffineMatrixVec3fAsDir(turned.getValue(), rotation.getValue(), radius.getValue());
    return turned + centre;
  };
  std::vector<Vector3f> points;
  // The step is 0 for a zero sweep: one point, then the loop ends on t == sweep.
  for (float t = 0.0f; t <= sweep; t += step) {
    points.push_back(pointAt(t));
    if (labelAnchor && points.size() == kAnchorIndex + 1) *labelAnchor = points.back();
    if (t == sweep) break;
    // A sweep so small that its step vanishes would never end.
    if (t + step == t) break;
  }
  points.push_back(pointAt(sweep));
  return points;
}
