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
