#pragma once

#include "core/MatAff4f.h"
#include "core/Vector3f.h"

#include <cstdint>

class RulerFeed;

// The placement of the primitive tools' objects, built in builder coordinates (the pole or
// cylinder axis on Z) and stood along the ruler's local Y axis.

// Swap: (x, y, z) -> (x, z, -y), the builder's Z axis onto Y.
MatAff4f poleAxisOnY();
// The ruler's local frame: columns local X, Y, Z and the ruler origin; the identity without a ruler.
MatAff4f rulerFrame(const RulerFeed* ruler);
// M = F × Scale(radius · scale) × [Translate(0, direction, 0) when onPole] × Swap: the unit sphere
// centred on the ruler origin with half-axes radius · scale along the local axes, or resting on
// the origin (direction 1) or hanging below it (direction -1).
MatAff4f unitSpherePlacement(const RulerFeed* ruler, const Vector3f& radius, float scale, bool onPole,
                             int32_t direction);

// The radius of a sphere from the origin o and the ruler's point p. With both ruler axes
// (sequence axis 3) the three radii are |o - v|, v = p or, in the Control variant, the point of
// the line through o along local Y equally far from o and p (o itself when p - o runs along local
// Y); direction is -1 when v lies below o. With one axis, each component p - o moves alone (x
// doubled when onPole), direction following the sign of the y move. False, radius and direction
// unchanged, for points that are not finite, for a Control variant whose lines do not meet, and
// for a one-axis radius that comes out zero.
bool sphereRadiusFromPointer(const RulerFeed* ruler, const Vector3f& o, const Vector3f& p, bool onPole,
                             bool controlVariant, Vector3f& radius, int32_t& direction);

bool isFinitePoint(const Vector3f& v);
