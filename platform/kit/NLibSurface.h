#pragma once

// The C layer's surface operations: arrays of surface records, joining two surfaces along a side
// and extending one beyond a side. Statuses 0 success, 1 failure, as in NLib.h.

#include "platform/kit/NLib.h"

// n + 1 empty surface records (U_inisur) from S; null for a negative n or no stack.
surface* S_getsua(int32_t n, stacks* S);
// Joins S1 and S2 end to end into out on S (NLibSurfaceJoin.cpp): mode 1 in u (S1's u-max side
// meets S2's u-min side), 2 in v. The two must have the same degrees and, across the join, the
// same knot vector and equal weights on the shared side; their shared sides must agree within
// tol. S2's knots are shifted to start where S1's end. 1, out untouched, otherwise.
int N_toojts(const surface* S1, const surface* S2, int mode, double tol, surface* out, stacks* S);
// S extended by length beyond one side into out on S1 (occ_surfaceSplit.cpp): end 1 the start of
// the interval, 2 its end; direction 1 u, 2 v; continuity 1 … 3 of the join (clamped). S2 is
// accepted as passed. 1, out untouched, for a length that is not positive and finite, other
// codes, or when the extension fails.
int N_surxsd(const surface* S, double length, int end, int direction, int continuity, surface* out,
             stacks* S1, stacks* S2);

// Work arrays from S (NLibSurfaceFit.cpp): n + 1 rows of m + 1 zeroed points, or of m + 1 null
// point pointers; null for a negative count, no stack or no memory.
point** S_getp2d(int32_t n, int32_t m, stacks* S);
point*** S_getp2p(int32_t n, int32_t m, stacks* S);
// The bicubic surface through the net Q[0 … n][0 … m] (row i at u = uk[i], column j at v = vl[j],
// both increasing) into out on S: every row, then every column of the rows' control points, is
// interpolated globally (knots averaging the parameters; one factored system per direction serves
// all rows). Du (2 rows of m + 1 pointers; null: none) holds the first
// derivatives in u along the sides u = 0 (row 0) and u = 1 (row 1) at the columns' v; Dv (n + 1
// rows of 2; null: none) those in v along v = 0 and v = 1 at the rows' u; the corner twists are
// estimated from them by differences. The surface meets the net and the given derivatives at the
// parameters exactly (up to rounding). The degree falls below 3 only for nets too small for it.
// The four integers and the last are accepted as passed. 1, out untouched, for n or m below 1,
// missing arrays, a derivative array with a null entry, non-increasing parameters or a failed
// interpolation.
int N_fitsit(point** Q, int32_t n, int32_t m, const double* uk, const double* vl, int a, int b, int c, int d,
             point*** Du, point*** Dv, int e, surface* out, stacks* S);
