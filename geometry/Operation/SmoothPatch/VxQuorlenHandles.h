#pragma once

#include "core/Vector3f.h"

// The handle rule shared by the smooth patch surface's edge curves and the smooth patch curve,
// so that a curve drawn along a control mesh's edges matches the surface built over it.

// x / |x| when |x| exceeds 0.0001, else x unchanged.
Vector3f quorlenUnit(const Vector3f& x);

// Length of the Bezier handle along the tangent t at A of the cubic from A to B (chord
// h = B - A): with a = pi/2 - angle(t, h) > 0 and Q where the line A + s t crosses the mid-plane
// of the chord, |Q - A| (sin a / (sin a + 1)) 4/3; otherwise (t turned away from the chord, or
// parallel to the mid-plane) |h| / 3.5. A tangent along the chord gives |h| / 3.
float quorlenHandleLength(const Vector3f& t, const Vector3f& A, const Vector3f& B);
