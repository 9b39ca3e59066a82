#pragma once

// Small helpers several sources of this library share; not for its users.

#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxEntity.h"
#include "platform/kit/IwVector.h"
#include "platform/kit/NLib.h"

namespace VxDataInternals {

// The change record of an entity's item 0 (its points), or null without an entity.
inline VxItemModif* recordOf(VxEntity* e) { return e ? e->getItemModif(0) : nullptr; }

// Points coincide when their difference is zero within 0.0001 per coordinate.
inline bool coincide(const Vector3f& a, const Vector3f& b) { return isZero(a - b); }

// A point in the kit's double precision.
inline IwVector3d widen(const Vector3f& v) { return {v.x(), v.y(), v.z()}; }

// NURBS evaluation: the most basis functions of one direction, and the smallest weight sum that
// is divided by.
constexpr int kMaxOrder = NLIB_MAX_DEGREE + 1;
constexpr double kSmallestDivisor = 0.001;

// Into [low, high]; the knots need not be checked for order (a NaN passes and is refused by the
// next evaluation).
inline float clampTo(float x, float low, float high) { return x < low ? low : x > high ? high : x; }

// Sums kept in place, three floats: subdivision rules run once per element of every level.
inline void addTo(float* s, const Vector3f& p) {
  s[0] += p[0];
  s[1] += p[1];
  s[2] += p[2];
}

}  // namespace VxDataInternals
