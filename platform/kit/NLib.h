#pragma once

// The kit's C layer: plain curve and surface records, the work stacks they are built on, and the
// functions that make, copy, check and evaluate them. Statuses are 0 for success, 1 for failure.
//
// Records. Points are homogeneous (w·x, w·y, w·z, w); the weight NLIB_NONRATIONAL marks a
// non-rational point, whose coordinates stand as they are and whose weight reads as 1. `n` and
// `m` are last indices (the kit's 32-bit long): a curve has n + 1 points and the full knot vector
// of m + 1 = n + p + 2 values. A surface net holds row i = u index, column j = v index:
// Pw[i][j], n + 1 rows of m + 1 points.

#include <cfloat>
#include <cstdint>

class IwMemPool;

constexpr double NLIB_NONRATIONAL = -DBL_MAX;
// The highest degree the kit accepts.
constexpr int NLIB_MAX_DEGREE = 25;

struct point {
  double x, y, z;
};
struct cpoint {
  double x, y, z, w;
};
struct polygon {
  int32_t n;
  cpoint* Pw;
};
struct knotvector {
  int32_t m;
  double* U;
};
struct curve {
  polygon* pol;
  short p;
  knotvector* knt;
};
struct cnet {
  int32_t n, m;
  cpoint** Pw;
};
struct surface {
  cnet* net;
  short p, q;
  knotvector* knu;
  knotvector* knv;
};

struct NLibArena;
// The work stacks: everything taken from them lives until N_enurbs (or the next N_inurbs).
struct stacks {
  NLibArena* arena;
};

// Work stacks.
int N_inurbs(stacks* S);
int N_enurbs(stacks* S);
// n + 1 zeroed doubles / points / a curve record of n + 1 points and degree p, from the stacks;
// null for a negative count, a missing stack or when memory runs out.
double* S_getr1d(int32_t n, stacks* S);
point* S_getp1d(int32_t n, stacks* S);
curve* S_getcur(int32_t n, short p, stacks* S);

// Records.
void U_inicur(curve* c);
void U_inisur(surface* s);
// Copies in into out, out's storage taken from S. 1 for an invalid in or no memory.
int U_curcop(const curve* in, curve* out, stacks* S);
// Sizes s for (n + 1) × (m + 1) points, degrees p and q and knot vectors of last indices mu and mv
// (the expanded counts) on S; the sizes must agree (mu = n + p + 1, mv = m + q + 1). The name is
// accepted for the kit's error reports.
int U_surchk(surface* s, int32_t n, int32_t m, short p, short q, int32_t mu, int32_t mv,
             const char* name, stacks* S);

// Basis. span: the k with U[k] <= u < U[k+1] (side 1, from the right at an inner knot; any other
// side: U[k] < u <= U[k+1]), clamped to p … n, so that the end of a clamped vector falls in the
// last non-empty span and gives the last basis value 1. 1, nothing written, for u NaN or outside
// [U[0], U[m]], fewer than 2p + 2 knots, or knots that decrease where the basis at u reads them
// (U[k - p] … U[k + p + 1]; a call does not read the whole vector).
int N_kntfsp(const knotvector* U, short p, double u, int side, int32_t* span);
// N[0 … p]: the non-zero basis values at u.
int N_kntalb(const knotvector* U, short p, double u, int side, double* N, int32_t* span);
// D[k][0 … p], k = 0 … nder (nder <= p, at most NLIB_MAX_DEGREE): basis values and derivatives.
int N_kntadb(const knotvector* U, short p, double u, int side, int nder, double** D,
             int32_t* span);

// Joining: curves C[0 … n] end to end in one curve on S (see NLibJoin.cpp); mode is accepted as
// passed. Every joint is a knot of multiplicity equal to the degree.
int N_igs102(int32_t n, curve** C, int mode, double tol, curve* out, stacks* S);
// Interior knots of in removed one at a time while the curve moves by at most tol; out may be in.
int N_toocra(curve* in, double tol, curve* out, stacks* S);

// Curve core (NLibCurve.cpp).
// Maps c's knot vector linearly onto [a, b] in place; 1, unchanged, for an invalid record or
// unless a < b (both finite).
int N_curkts(curve* c, double a, double b);
// Parameter values t[0 … b] for the points P[0 … b]: kind 1 uniform, 2 chord length, 3
// centripetal (square roots of the chords); with normalise 1 they run from 0 to 1, otherwise
// they are the summed steps. 1, t untouched, for b < 1, a non-finite point, another kind or all
// points coinciding.
int N_fitcpa(const point* P, int32_t b, int normalise, int kind, double* t);
// The least-squares fit of degree p with n + 1 control points to the points P[0 … m] (NLibFit.cpp):
// parameters by N_fitcpa of kind over [0, 1], knots by averaging them (so that every span holds
// parameters), the first and last control points on the first and last points. out receives the
// curve, its storage from S. 1, out untouched, for p outside 1 … 25, n < p, m < n, bad
// parameters or a singular system.
int N_fitgca(const point* P, int32_t m, int32_t n, short p, int kind, curve* out, stacks* S);
// A polynomial curve of degree p within tol of c (sampled both ways), with as few knots as knot
// removal at tol leaves, into out on S. The other values are accepted as passed. 1, out
// untouched, when no such curve is found.
int N_appnca(const curve* c, short p, int a, int b, int e, double f, double tol, double g,
             curve* out, stacks* S);
// At the interior knot of full multiplicity whose joint control point P has its two neighbours
// and Q on one line through P (the joint nearest Q when several do), the neighbour lying on Q's
// side of P is replaced by Q; the rest of the curve is unchanged. out receives the result (out
// may be in; otherwise its storage comes from S). 1, out untouched, when no such joint exists.
int N_toocik(const curve* in, const point* Q, curve* out, stacks* S);
// 1 when the Cartesian points of P and Q are equal by the kit's point equality and so are their
// weights (the non-rational marker equals only itself); 0 otherwise.
int U_arecpe(const cpoint* P, const cpoint* Q);
// R = alpha·P + beta·Q in homogeneous form; two non-rational points give a non-rational point
// (the marker is kept, never scaled); a marker beside a weight reads as weight 1. R may be P or Q.
void A_comcpt(double alpha, const cpoint* P, double beta, const cpoint* Q, cpoint* R);

// Kit-internal helpers shared by the class layer.
// A whole curve or surface record in one zeroed block from pool (iwos_Free releases it); null for
// negative sizes, sizes that overflow, or an exhausted pool.
curve* nlib_newCurve(int32_t n, short p, int32_t m, const IwMemPool* pool);
surface* nlib_newSurface(int32_t n, int32_t m, short p, short q, int32_t mu, int32_t mv,
                         const IwMemPool* pool);
// True when the record is complete and canonical: degree 1 … 25, n >= p, m = n + p + 1,
// finite non-decreasing knots with a non-empty domain, finite points, weights > 0 or the marker.
bool nlib_isValidCurve(const curve* c);
bool nlib_isValidSurface(const surface* s);
// True when the first p + 1 knots are equal and so are the last p + 1 (a valid record).
bool nlib_isClampedCurve(const curve& c);
// True when some weight slot is not the marker.
bool nlib_isRational(const curve* c);
bool nlib_isSurfaceRational(const surface* s);
