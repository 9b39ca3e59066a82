#pragma once

// The curve kit's side strips of surfaces and the curve-record sums and fits the b-rep bridge
// builds its binormal curves and strips with. Statuses 0 for success, 1 for failure; results
// live on the work stacks S.

#include "platform/kit/NLib.h"

// The strip of S along one side of its natural rectangle: code 1 u = umin, 2 u = umax, 3
// v = vmin, 4 v = vmax. The strip keeps S's knots and degree along the side and has degree 1
// across it over [0, 1]: its first row is the side's row of control points, its second the row
// next to it inwards, so that the strip starts along the side and leaves it the way S does.
// 1 for an invalid S, another code or no memory.
int N_ascdfs(const surface* S, int code, surface* strip, stacks* stack);

// The strip along the curve C in the direction (x, y, z): degree 1 across u over [0, 1], C's
// knots and degree along v; its first row is C's control polygon, its second the polygon moved
// by the direction (weights kept), so that the strip leaves C along it. option is accepted as
// passed. 1 for an invalid C, a direction that is not finite or no memory.
int N_ascdfv(const curve* C, double x, double y, double z, int option, surface* strip, stacks* stack);

// out = a + b for two non-rational records, b's domain mapped linearly onto a's: one record of
// the higher degree on the union of their knots (so the sum is exact up to rounding). option is
// accepted as passed. 1 for invalid or rational records or no memory.
int N_symscc(const curve* a, const curve* b, int option, curve* out, stacks* stack);
// The non-rational curve of degree p (lowered to what n + 1 points allow) through P[0 … n] at
// chord-length parameters over [0, 1]. option is accepted as passed. 1 for fewer than two
// points, coinciding neighbours or no memory.
int N_fitgci(const point* P, int32_t n, short p, int option, curve* out, stacks* stack);
