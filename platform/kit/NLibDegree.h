#pragma once

// Degree reduction of rational curve records in homogeneous space, so that they stay rational.

#include "platform/kit/NLib.h"

// A rational record of degree c.p − 1 on c's distinct knots (inner multiplicities capped at the
// new degree), fitted by least squares to c's homogeneous points (w·x, w·y, w·z, w) sampled span
// by span, with the end points kept; a new block from pool, or null when c is not clamped, has
// degree 1, the system is singular or a fitted weight is not positive. The caller checks how far
// the result strays.
curve* nlib_reduceDegreeHomogeneous(const curve& c, const IwMemPool* pool);
