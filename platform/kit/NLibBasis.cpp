#include "platform/kit/NLibEval.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr int kMaxOrder = NLIB_MAX_DEGREE + 1;

// Homogeneous form of a record point: a marker weight reads as 1, coordinates as they stand.
inline void homogeneous(const cpoint& P, double h[4]) {
  h[0] = P.x, h[1] = P.y, h[2] = P.z;
  h[3] = P.w == NLIB_NONRATIONAL ? 1.0 : P.w;
}

// The checks a basis call can afford in constant time: the arguments, the knot count and the
// range of u.
bool checkedArguments(const knotvector* U, short p, double u) {
  if (!U || !U->U || p < 0 || p > NLIB_MAX_DEGREE || std::isnan(u)) return false;
  if (U->m + 1 < 2 * p + 2) return false;
  return U->U[0] <= u && u <= U->U[U->m];
}

// The span of u, or -1 when the knots the basis at u reads (U[k - p] … U[k + p + 1]) decrease or
// leave the span empty. Checking only those keeps a basis call from reading the whole vector,
// which would cost more than the basis itself; every value computed comes from checked knots, so
// the denominators are positive and the values finite.
int32_t checkedSpan(const knotvector* U, short p, double u, int side) {
  const double* K = U->U;
  const int32_t k = nlib_findSpan(K, U->m, p, u, side);
  const int32_t first = k - p > 0 ? k - p : 0, last = k + p + 1 < U->m ? k + p + 1 : U->m;
  for (int32_t i = first + 1; i <= last; ++i)
    if (!(K[i] >= K[i - 1])) return -1;
  // Every denominator of the basis spans the span, so a span of normal width keeps them finite.
  return K[k + 1] - K[k] >= DBL_MIN ? k : -1;
}
}  // namespace

int32_t nlib_findSpan(const double* U, int32_t m, int p, double u, int side) {
  const int32_t n = m - p - 1;
  int32_t lo = p, hi = n + 1;
  if (side == 1) {
    // The largest k in p … n with U[k] <= u.
    if (u >= U[n + 1]) return n;
    if (u < U[p + 1]) return p;
    while (hi - lo > 1) {
      const int32_t mid = (lo + hi) / 2;
      (u < U[mid] ? hi : lo) = mid;
    }
    return lo;
  }
  // The smallest k in p … n with u <= U[k + 1].
  if (u <= U[p + 1]) return p;
  if (u > U[n]) return n;
  lo = p;
  hi = n - 1;  // U[lo + 1] < u <= U[hi + 1]
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    (u <= U[mid + 1] ? hi : lo) = mid;
  }
  return hi;
}

namespace {

// The basis for a degree known at compile time: the loops unroll, which makes the common low
// degrees markedly faster.
template <int P>
inline void basisOfDegree(const double* U, int32_t k, double u, double* N) {
  double left[P + 1], right[P + 1];
  N[0] = 1.0;
  for (int j = 1; j <= P; ++j) {
    left[j] = u - U[k + 1 - j];
    right[j] = U[k + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double temp = N[r] / (right[r + 1] + left[j - r]);
      N[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    N[j] = saved;
  }
}

}  // namespace

void nlib_basis(const double* U, int p, int32_t k, double u, double* N) {
  switch (p) {
    case 1: return basisOfDegree<1>(U, k, u, N);
    case 2: return basisOfDegree<2>(U, k, u, N);
    case 3: return basisOfDegree<3>(U, k, u, N);
    case 4: return basisOfDegree<4>(U, k, u, N);
    case 5: return basisOfDegree<5>(U, k, u, N);
    default: break;
  }
  double left[kMaxOrder], right[kMaxOrder];
  N[0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - U[k + 1 - j];
    right[j] = U[k + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double temp = N[r] / (right[r + 1] + left[j - r]);
      N[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    N[j] = saved;
  }
}

namespace {

// Basis values N[0 … P] and first derivatives dN[0 … P] in span k from the basis of degree
// P − 1: N_i,P = (u − U_i) a_i + (U_i+P+1 − u) b_i and N'_i,P = P (a_i − b_i), with
// a_i = N_i,P−1 / (U_i+P − U_i) and b_i = N_i+1,P−1 / (U_i+P+1 − U_i+1).
template <int P>
inline void basisWithDerivative(const double* U, int32_t k, double u, double* N, double* dN) {
  double lower[P];
  basisOfDegree<P - 1>(U, k, u, lower);
  for (int j = 0; j <= P; ++j) {
    const int32_t i = k - P + j;
    const double a = j >= 1 ? lower[j - 1] / (U[i + P] - U[i]) : 0.0;
    const double b = j <= P - 1 ? lower[j] / (U[i + P + 1] - U[i + 1]) : 0.0;
    N[j] = (u - U[i]) * a + (U[i + P + 1] - u) * b;
    dN[j] = P * (a - b);
  }
}

template <>
inline void basisOfDegree<0>(const double*, int32_t, double, double* N) {
  N[0] = 1.0;
}

// N[0 … p] and their derivatives dN[0 … p] at u in span k.
void basisD1(const double* U, int p, int32_t k, double u, double* N, double* dN) {
  switch (p) {
    case 1: return basisWithDerivative<1>(U, k, u, N, dN);
    case 2: return basisWithDerivative<2>(U, k, u, N, dN);
    case 3: return basisWithDerivative<3>(U, k, u, N, dN);
    case 4: return basisWithDerivative<4>(U, k, u, N, dN);
    case 5: return basisWithDerivative<5>(U, k, u, N, dN);
    default: break;
  }
  double D[2 * kMaxOrder];
  nlib_basisDerivs(U, p, k, u, 1, D);
  for (int j = 0; j <= p; ++j) N[j] = D[j], dN[j] = D[p + 1 + j];
}

}  // namespace

void nlib_basisDerivs(const double* U, int p, int32_t k, double u, int nder, double* D) {
  double ndu[kMaxOrder][kMaxOrder], a[2][kMaxOrder], left[kMaxOrder], right[kMaxOrder];
  ndu[0][0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - U[k + 1 - j];
    right[j] = U[k + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      ndu[j][r] = right[r + 1] + left[j - r];
      const double temp = ndu[r][j - 1] / ndu[j][r];
      ndu[r][j] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
  const int order = p + 1;
  for (int j = 0; j <= p; ++j) D[j] = ndu[j][p];
  for (int i = p + 1; i <= nder; ++i)
    for (int j = 0; j <= p; ++j) D[i * order + j] = 0.0;
  const int top = nder < p ? nder : p;
  for (int r = 0; r <= p; ++r) {
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    for (int kk = 1; kk <= top; ++kk) {
      double d = 0.0;
      const int rk = r - kk, pk = p - kk;
      if (r >= kk) {
        a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = r - 1 <= pk ? kk - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][kk] = -a[s1][kk - 1] / ndu[pk + 1][r];
        d += a[s2][kk] * ndu[r][pk];
      }
      D[kk * order + r] = d;
      const int swap = s1;
      s1 = s2;
      s2 = swap;
    }
  }
  double factor = p;
  for (int kk = 1; kk <= top; ++kk) {
    for (int j = 0; j <= p; ++j) D[kk * order + j] *= factor;
    factor *= p - kk;
  }
}

int N_kntfsp(const knotvector* U, short p, double u, int side, int32_t* span) {
  if (!span || !checkedArguments(U, p, u)) return 1;
  const int32_t k = checkedSpan(U, p, u, side);
  if (k < 0) return 1;
  *span = k;
  return 0;
}

int N_kntalb(const knotvector* U, short p, double u, int side, double* N, int32_t* span) {
  if (!N || !span || !checkedArguments(U, p, u)) return 1;
  const int32_t k = checkedSpan(U, p, u, side);
  if (k < 0) return 1;
  *span = k;
  nlib_basis(U->U, p, k, u, N);
  return 0;
}

int N_kntadb(const knotvector* U, short p, double u, int side, int nder, double** D,
             int32_t* span) {
  if (!D || !span || nder < 0 || nder > NLIB_MAX_DEGREE || !checkedArguments(U, p, u)) return 1;
  for (int i = 0; i <= nder; ++i)
    if (!D[i]) return 1;
  const int32_t k = checkedSpan(U, p, u, side);
  if (k < 0) return 1;
  double values[kMaxOrder * kMaxOrder];
  *span = k;
  nlib_basisDerivs(U->U, p, k, u, nder, values);
  for (int i = 0; i <= nder; ++i)
    for (int j = 0; j <= p; ++j) D[i][j] = values[i * (p + 1) + j];
  return 0;
}

void nlib_curveDerivs(const curve& c, double u, int nder, int side, double out[][3]) {
  const int p = c.p;
  const int32_t k = nlib_findSpan(c.knt->U, c.knt->m, p, u, side);
  double D[kMaxOrder * kMaxOrder];
  nlib_basisDerivs(c.knt->U, p, k, u, nder, D);
  double A[kMaxOrder][4] = {};
  for (int j = 0; j <= p; ++j) {
    double h[4];
    homogeneous(c.pol->Pw[k - p + j], h);
    for (int d = 0; d <= nder; ++d) {
      const double b = D[d * (p + 1) + j];
      for (int i = 0; i < 4; ++i) A[d][i] += b * h[i];
    }
  }
  // Quotient rule: C(d) = (A(d) − sum_i binom(d, i) w(i) C(d − i)) / w.
  for (int d = 0; d <= nder; ++d) {
    double v[3] = {A[d][0], A[d][1], A[d][2]};
    double binomial = 1.0;
    for (int j = 1; j <= d; ++j) {
      binomial = binomial * (d - j + 1) / j;
      for (int i = 0; i < 3; ++i) v[i] -= binomial * A[j][3] * out[d - j][i];
    }
    for (int i = 0; i < 3; ++i) out[d][i] = v[i] / A[0][3];
  }
}

void nlib_surfacePoint(const surface& s, double u, double v, double P[3]) {
  const int p = s.p, q = s.q;
  const int32_t ku = nlib_findSpan(s.knu->U, s.knu->m, p, u, 1);
  const int32_t kv = nlib_findSpan(s.knv->U, s.knv->m, q, v, 1);
  double Nu[kMaxOrder], Nv[kMaxOrder];
  nlib_basis(s.knu->U, p, ku, u, Nu);
  nlib_basis(s.knv->U, q, kv, v, Nv);
  double S[4] = {0, 0, 0, 0};
  for (int a = 0; a <= p; ++a) {
    const cpoint* row = s.net->Pw[ku - p + a] + (kv - q);
    double R[4] = {0, 0, 0, 0};
    for (int b = 0; b <= q; ++b) {
      const cpoint& Q = row[b];
      const double w = Q.w == NLIB_NONRATIONAL ? 1.0 : Q.w;
      R[0] += Nv[b] * Q.x, R[1] += Nv[b] * Q.y, R[2] += Nv[b] * Q.z, R[3] += Nv[b] * w;
    }
    for (int i = 0; i < 4; ++i) S[i] += Nu[a] * R[i];
  }
  for (int i = 0; i < 3; ++i) P[i] = S[i] / S[3];
}

void nlib_surfaceD1(const surface& s, double u, double v, double P[3], double Su[3],
                    double Sv[3]) {
  const int p = s.p, q = s.q;
  const int32_t ku = nlib_findSpan(s.knu->U, s.knu->m, p, u, 1);
  const int32_t kv = nlib_findSpan(s.knv->U, s.knv->m, q, v, 1);
  double Du[2 * kMaxOrder], Dv[2 * kMaxOrder];
  basisD1(s.knu->U, p, ku, u, Du, Du + p + 1);
  basisD1(s.knv->U, q, kv, v, Dv, Dv + q + 1);
  // S, S_u, S_v in homogeneous form.
  double S[4] = {}, U1[4] = {}, V1[4] = {};
  for (int a = 0; a <= p; ++a) {
    const cpoint* row = s.net->Pw[ku - p + a] + (kv - q);
    double R[4] = {}, RV[4] = {};
    for (int b = 0; b <= q; ++b) {
      double h[4];
      homogeneous(row[b], h);
      for (int i = 0; i < 4; ++i) {
        R[i] += Dv[b] * h[i];
        RV[i] += Dv[q + 1 + b] * h[i];
      }
    }
    for (int i = 0; i < 4; ++i) {
      S[i] += Du[a] * R[i];
      U1[i] += Du[p + 1 + a] * R[i];
      V1[i] += Du[a] * RV[i];
    }
  }
  for (int i = 0; i < 3; ++i) {
    P[i] = S[i] / S[3];
    Su[i] = (U1[i] - U1[3] * P[i]) / S[3];
    Sv[i] = (V1[i] - V1[3] * P[i]) / S[3];
  }
}

double nlib_curveDeviation(const curve& a, const curve& b) {
  constexpr int kSamplesPerSpan = 24;
  const double* U = a.knt->U;
  const int32_t m = a.knt->m;
  const double b0 = b.knt->U[b.p], b1 = b.knt->U[b.knt->m - b.p];
  double largest = 0.0;
  for (int32_t k = a.p; k < m - a.p; ++k) {
    if (!(U[k] < U[k + 1])) continue;
    for (int i = 0; i <= kSamplesPerSpan; ++i) {
      const double t = U[k] + (U[k + 1] - U[k]) * i / kSamplesPerSpan;
      double P[1][3], Q[1][3];
      nlib_curveDerivs(a, t, 0, 1, P);
      nlib_curveDerivs(b, t < b0 ? b0 : t > b1 ? b1 : t, 0, 1, Q);
      const double dx = P[0][0] - Q[0][0], dy = P[0][1] - Q[0][1], dz = P[0][2] - Q[0][2];
      const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (!(d <= largest)) largest = d;
    }
  }
  return largest;
}

bool nlib_curvesWithin(const curve& a, const curve& b, double tol) {
  return nlib_curveDeviation(a, b) <= tol && nlib_curveDeviation(b, a) <= tol;
}

int nlib_spanCount(const curve& c) {
  int spans = 0;
  for (int32_t k = c.p; k < c.knt->m - c.p; ++k) spans += c.knt->U[k] < c.knt->U[k + 1];
  return spans;
}
