#pragma once

// The kit's C layer for curve shaping: derivatives in homogeneous and Cartesian form, vector
// angles, the linear reparametrisation that matches speeds at a joint, and the constrained shaping
// of N_shaccb. Statuses are 0 for success, 1 for failure, as everywhere in the C layer.

#include "platform/kit/NLib.h"

// CK[0 … d]: the point and derivatives 1 … d of the curve's homogeneous form (w·x, w·y, w·z, w)
// at u, from the right at an inner knot; a marker weight reads as 1. 1, CK untouched, for an
// invalid record, u NaN or outside the knots, or d outside 0 … NLIB_MAX_DEGREE.
int N_curder(const curve* c, double u, int d, cpoint* CK);
// D[0 … d]: the Cartesian point and derivatives of the homogeneous ones CK[0 … d] (the quotient
// rule). 1, D untouched, for a zero weight or d outside 0 … NLIB_MAX_DEGREE.
int G_vecmap(const cpoint* CK, int d, point* D);
// The angle between a and b in radians, 0 … pi; 0 when either is zero.
double G_vecang(const point* a, const point* b);
// The curve reparametrised linearly about its first knot: every knot u becomes
// U[0] + ratio · (u − U[0]), so that the parameter length is ratio times as long and the
// derivatives are divided by ratio. 1, unchanged, unless ratio is finite and positive.
int N_gprcrr(curve* c, double ratio);

// The state N_shaccb keeps between its calls on one request: the targets of mode 1, which mode 2
// goes on meeting. Zeroed by the caller before the first call.
struct shaccb_result {
  int32_t values;    // number of constrained vectors
  double* targets;   // 3 per vector, on the stacks of the first call
  double* params;    // parameter of each vector
  double* orders;    // derivative order (0 or 1) of each vector
  double residual;   // the largest distance to a target after the last call
};

// Constrained shaping: the least change of the movable control points (movable[i] != 0, one entry
// per control point) so that the curve meets the constraints. Constraint k (k = 0 … n) holds at
// params[k] and has counts[k] + 1 values values[k][3j … 3j + 2], each a change of the derivative of
// order orders[k][j] (0 the point, 1 the first derivative) at that parameter. Mode 1 takes the
// changes from the curve as it is, records the targets in result and moves the points; mode 2 moves
// them again towards the targets that mode 1 recorded. status becomes 1 when every target is met
// within 1e-9 relative to the curve's size, 0 otherwise. 1, curve and status untouched, for an
// invalid record, a parameter outside the curve's domain or NaN, an order other than 0 or 1, more
// values than movable points, non-finite values, or mode 2 without a mode-1 call before it.
int N_shaccb(curve* c, const double* params, int32_t n, const int* movable, double** values, int** orders,
             const int* counts, int mode, shaccb_result* result, int* status, stacks* S);
