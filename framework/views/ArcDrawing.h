#pragma once

#include "core/Vector3f.h"

#include <vector>

// The points of the arc feedback: an arc swept about an axis through a centre.

// The arc's points: from t = 0 by steps of a twenty-fourth of the sweep while t <= sweep, in
// single precision as the steps accumulate, then the point at the sweep itself (so the end may
// be listed twice). A negative sweep gives only the end point. labelAnchor, when given, gets
// the thirteenth point, or stays as it was when there are fewer.
std::vector<Vector3f> arcPoints(const Vector3f& centre, const Vector3f& baseVector,
                                const Vector3f& axis, float angleDegrees, float radiusScale,
                                Vector3f* labelAnchor);
