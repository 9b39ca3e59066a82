#pragma once

// The C layer of surfaces through curve networks: families of curves made compatible, common
// parameters for the crossings of two families, skinning through a family, interpolation knots and
// net interpolation, surfaces made compatible, and the small record, point and error helpers these
// constructions are written with. Statuses 0 success, 1 failure, as in NLib.h; results live on
// the work stacks given.

#include "platform/kit/NLib.h"

// ---- Work arrays and records ----
// A knot vector of last index m (m + 1 zeroed values) on S; null for a negative m or no stack.
knotvector* S_getknt(int32_t m, stacks* S);
// n + 1 rows of m + 1 zeroed doubles on S; null for negative counts, no stack or no memory.
double** S_getr2d(int32_t n, int32_t m, stacks* S);
// 1 when C[0 … n] share one degree and one knot vector (value for value); 0 otherwise or for a
// missing record.
int U_arecco(curve* const* C, int32_t n);
// 1 when the curve is rational (some weight is not the marker), 0 otherwise.
int U_iscurr(const curve* c);
// The sizes (last indices), degrees, knot vectors and net of s; any pointer may be null.
void U_surbre(const surface* s, int32_t* n, int32_t* m, short* p, short* q, knotvector** U, knotvector** V,
              cpoint*** Pw);
// The rows of s's control net.
cpoint** U_surpwu(const surface* s);

// ---- Points and errors ----
// R = alpha·P + beta·Q component by component on the four-component points (weights included);
// two marker weights give the marker. R may be P or Q.
void A_circpt(const cpoint* P, double alpha, const cpoint* Q, double beta, cpoint* R);
// R = alpha·P + beta·Q. R may be P or Q.
void A_compoi(double alpha, const point* P, double beta, const point* Q, point* R);
void G_veccop(const point* in, point* out);
// The C layer's last error: a code and the routine that set it (E_seterr(0, …) clears it).
void E_seterr(int code, const char* routine);
int E_geterr(const char** routine);

// ---- Evaluation ----
// The Cartesian point of c at u. 1, P untouched, for an invalid record or u outside the knots.
int N_curevn(const curve* c, double u, point* P);
// SKL[0][0] the point, SKL[1][0] the first derivative along u and SKL[0][1] along v of s at
// (u, v); the table needs two rows of two entries. d must be 1. 1, nothing written, for an
// invalid record, another d or a parameter outside the knots.
int N_surder(const surface* s, double u, double v, int d, point** SKL);

// ---- Knots and fits ----
// The knots of interpolation of degree p through n + 1 values at the increasing parameters
// t[0 … n], by averaging p consecutive parameters; U must hold m = n + p + 1. N_fitknd: the same
// with the first derivatives at both ends (n + 3 control points, m = n + p + 3). 1, U untouched,
// for p outside 1 … min(n, 25) (N_fitknd: 2 … min(n + 2, 25)), a wrong m or parameters that do not
// increase.
int N_fitkni(const double* t, int32_t n, short p, knotvector* U);
int N_fitknd(const double* t, int32_t n, short p, knotvector* U);
// The surface of degrees (p, q) on the knot vectors U and V that interpolates the net
// Q[0 … n][0 … m] (row i at u = uk[i], column j at v = vl[j]). Du (2 rows of m + 1 pointers, or
// null) holds the first derivatives in u along the sides u = uk[0] (row 0) and u = uk[n] (row 1)
// at the columns' v; Dv (n + 1 rows of 2, or null) those in v along v = vl[0] and v = vl[m]; U
// (V) must then be sized for them (N_fitknd), else for plain interpolation (N_fitkni). The
// integer e is accepted as passed. 1, out untouched, for sizes that do not agree, parameters that
// do not increase, a missing derivative or a singular system.
int N_fitsit(point** Q, int32_t n, int32_t m, const double* uk, const double* vl, const knotvector* U,
             const knotvector* V, short p, short q, point*** Du, point*** Dv, int e, surface* out, stacks* S);
// N_fitsit without derivatives; a is accepted as passed.
int N_fitsiu(point** Q, int32_t n, int32_t m, int a, const double* uk, const double* vl, const knotvector* U,
             const knotvector* V, short p, short q, surface* out, stacks* S);
// N_fitsiu at parameters the kit chooses (the mean chord lengths of the rows and of the columns,
// over [0, 1]) with knots by averaging; the degrees are lowered to what the net allows. a is
// accepted as passed.
int N_fitgsi(point** Q, int32_t n, int32_t m, short p, short q, int a, surface* out, stacks* S);

// ---- Families of curves ----
// C[0 … n] (non-rational) given one degree and one knot vector in place, their storage from S:
// the highest degree, every knot vector mapped onto C[0]'s domain, the union of the knots
// (values within tol counting as one); a curve that is one point takes the others' degree and
// knots with its point everywhere. 1 for a missing or invalid record or a failed edit; the
// records are then as they were.
int N_toocco1(curve** C, int32_t n, double tol, stacks* S);
// The skinned surface through the compatible non-rational curves C[0 … n]: across the curves of
// degree p on the knot vector K at the parameters t[0 … n], along them the curves' own degree and
// knots. direction 1: u runs across the curves (curve k is the iso line u = t[k]); 2: v does. With
// closed the first derivatives across the curves at both ends are one and the same (the chord of
// the two curves beside the first, which is also the last) and K is sized for them (N_fitknd);
// otherwise plain interpolation (N_fitkni). a is accepted as passed. 1, out untouched, for
// curves that are not compatible, rational curves, wrong sizes or a singular system.
int N_ascgsu(curve** C, int32_t n, int a, int closed, short p, int direction, const double* t, const knotvector* K,
             surface* out, stacks* work, stacks* frame);
// N_ascgsu at parameters the kit chooses (the mean chord lengths between the curves' control
// polygons, over [0, 1]) with knots by averaging; the degree is lowered to what n allows.
int N_ascgsk(curve** C, int32_t n, int a, int closed, short p, int direction, surface* out, stacks* work,
             stacks* frame);
// Common parameters of a network of u-curves uC[0 … uLast] and v-curves vC[0 … vLast], each
// family compatible: U[j][i] is the parameter on u-curve i where it crosses v-curve j, V[j][i]
// the one on v-curve j. uOfV[j] becomes the place of v-curve j along u (the mean of row j of U
// over the u-curves that are not a point), vOfU[i] that of u-curve i along v; both must increase.
// Unless every curve already crosses at them, each family is fitted anew on one knot vector
// (its degree kept) so that u-curve i passes its crossing with v-curve j at uOfV[j] (exactly:
// the crossings are constraints) and follows the old curve between the crossings within a small
// tolerance; the curves then run from the first common parameter to the last. mode is accepted
// as passed. 1 for incompatible or rational families, parameters that do not increase or a fit
// that fails; the records may then be half changed.
int N_asccpg(curve** uC, curve** vC, int32_t uLast, int32_t vLast, double** U, double** V, int mode, double* uOfV,
             double* vOfU, stacks* work, stacks* output);
// The records S[0 … n] given, in direction 1 (u), 2 (v) or 3 (both), common parameter ranges
// (those of S[0] where all agree, else [0, 1]), one degree (the highest) and the union of their
// knots, in place with storage from stack. 1 for a missing or invalid record or a failed edit.
int N_toosco(surface** S, int32_t n, int direction, stacks* stack);

// ---- Approximation ----
// A polynomial curve of degree p within tol of c (see N_appnca); a and b are accepted as passed.
int N_appgca(const curve* c, short p, int a, int b, double tol, curve* out, stacks* S);
