#pragma once

// Evaluation of the C records, for the kit's classes: the span search and basis of N_kntfsp /
// N_kntalb / N_kntadb without their argument checks (the records were checked when they were
// made), and homogeneous sums span by span. A marker weight reads as 1.

#include "platform/kit/NLib.h"

// Span of u in the full knot vector U[0 … m] for degree p (see N_kntfsp).
int32_t nlib_findSpan(const double* U, int32_t m, int p, double u, int side);
// N[0 … p] at u in span k.
void nlib_basis(const double* U, int p, int32_t k, double u, double* N);
// D[i * (p + 1) + j]: derivative i (0 … nder) of basis function k − p + j.
void nlib_basisDerivs(const double* U, int p, int32_t k, double u, int nder, double* D);

// Cartesian point and derivatives 1 … nder (at most NLIB_MAX_DEGREE) of a curve record at u.
void nlib_curveDerivs(const curve& c, double u, int nder, int side, double out[][3]);
// Point, and with derivs the first partial derivatives along u and v, of a surface record.
void nlib_surfacePoint(const surface& s, double u, double v, double P[3]);
void nlib_surfaceD1(const surface& s, double u, double v, double P[3], double Su[3], double Sv[3]);

// The largest distance between the points of a and b at the same parameters, sampled span by
// span over a's domain (b's parameter clamped to its own domain).
double nlib_curveDeviation(const curve& a, const curve& b);
// Both ways, so that neither curve strays from the other by more than tol.
bool nlib_curvesWithin(const curve& a, const curve& b, double tol);
// The number of non-empty knot spans of the curve's domain.
int nlib_spanCount(const curve& c);
