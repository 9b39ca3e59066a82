#pragma once

#include "platform/kit/IwVector.h"

// Exact orientation predicates for the polygonal booleans: a floating-point evaluation with a
// proven error bound decides when it can; otherwise the determinant is summed exactly from the
// coordinates (error-free products and sums), so that the sign is always the true one for the
// given doubles. Kit-internal.

// The sign (+1, 0, −1) of det[a − d, b − d, c − d]: +1 when d lies below the plane through a, b,
// c, i.e. on the side opposite to (b − a) × (c − a).
int iwOrient3d(const IwPoint3d& a, const IwPoint3d& b, const IwPoint3d& c, const IwPoint3d& d);

// The sign of the 2-D orientation of (a, b, c) in coordinates (i, j) of the points: +1 when
// turning left.
int iwOrient2d(const IwPoint3d& a, const IwPoint3d& b, const IwPoint3d& c, int i, int j);
