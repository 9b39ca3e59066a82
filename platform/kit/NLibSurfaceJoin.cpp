// Joining two surface records along a side, and arrays of surface records.

#include "platform/kit/NLibSurface.h"

#include <cmath>

surface* S_getsua(int32_t n, stacks* S) {
  if (n < 0 || !S || !S->arena || n > INT32_MAX / int32_t(sizeof(surface)) - 1) return nullptr;
  double* block = S_getr1d(int32_t((size_t(n) + 1) * sizeof(surface) / sizeof(double)), S);
  if (!block) return nullptr;
  auto* array = reinterpret_cast<surface*>(block);
  for (int32_t i = 0; i <= n; ++i) U_inisur(&array[i]);
  return array;
}

namespace {

double joinWeight(const cpoint& P) { return P.w == NLIB_NONRATIONAL ? 1.0 : P.w; }

// Control point (i, j) of the net with the join direction first: (along, across).
const cpoint& netPoint(const surface& s, bool inU, int32_t along, int32_t across) {
  return inU ? s.net->Pw[along][across] : s.net->Pw[across][along];
}

}  // namespace

int N_toojts(const surface* S1, const surface* S2, int mode, double tol, surface* out, stacks* S) {
  if (!out || !S || !nlib_isValidSurface(S1) || !nlib_isValidSurface(S2) || (mode != 1 && mode != 2))
    return 1;
  if (!(tol >= 0.0) || S1->p != S2->p || S1->q != S2->q) return 1;
  const bool inU = mode == 1;
  const knotvector &a1 = inU ? *S1->knu : *S1->knv, &a2 = inU ? *S2->knu : *S2->knv;
  const knotvector &c1 = inU ? *S1->knv : *S1->knu, &c2 = inU ? *S2->knv : *S2->knu;
  const short p = inU ? S1->p : S1->q;
  const int32_t n1 = inU ? S1->net->n : S1->net->m, n2 = inU ? S2->net->n : S2->net->m;
  const int32_t across = inU ? S1->net->m : S1->net->n;
  if (c1.m != c2.m || across != (inU ? S2->net->m : S2->net->n)) return 1;
  for (int32_t i = 0; i <= c1.m; ++i)
    if (c1.U[i] != c2.U[i]) return 1;
  // Both clamped at the joint: S1 ends and S2 starts with p + 1 equal knots.
  for (int k = 1; k <= p; ++k)
    if (a1.U[a1.m - k] != a1.U[a1.m] || a2.U[k] != a2.U[0]) return 1;
  for (int32_t j = 0; j <= across; ++j) {
    const cpoint &P = netPoint(*S1, inU, n1, j), &Q = netPoint(*S2, inU, 0, j);
    const double wp = joinWeight(P), wq = joinWeight(Q);
    if (std::fabs(wp - wq) > 1e-12 * (wp + wq)) return 1;
    const double dx = P.x / wp - Q.x / wq, dy = P.y / wp - Q.y / wq, dz = P.z / wp - Q.z / wq;
    if (!(std::sqrt(dx * dx + dy * dy + dz * dz) <= tol)) return 1;
  }
  const int32_t n = n1 + n2;  // last index along: the shared row counted once
  const int32_t m = n + p + 1;
  surface joined;
  if (inU ? U_surchk(&joined, n, across, S1->p, S1->q, m, c1.m, "N_toojts", S)
          : U_surchk(&joined, across, n, S1->p, S1->q, c1.m, m, "N_toojts", S))
    return 1;
  knotvector& ka = inU ? *joined.knu : *joined.knv;
  knotvector& kc = inU ? *joined.knv : *joined.knu;
  for (int32_t i = 0; i <= c1.m; ++i) kc.U[i] = c1.U[i];
  // S1's knots without the last of its end run, then S2's shifted past its first p + 1.
  int32_t at = 0;
  for (int32_t i = 0; i < a1.m; ++i) ka.U[at++] = a1.U[i];
  const double shift = a1.U[a1.m] - a2.U[0];
  for (int32_t i = p + 1; i <= a2.m; ++i) ka.U[at++] = a2.U[i] + shift;
  const bool rational = nlib_isSurfaceRational(S1) || nlib_isSurfaceRational(S2);
  for (int32_t i = 0; i <= n; ++i)
    for (int32_t j = 0; j <= across; ++j) {
      cpoint P = i <= n1 ? netPoint(*S1, inU, i, j) : netPoint(*S2, inU, i - n1, j);
      if (rational && P.w == NLIB_NONRATIONAL) P.w = 1.0;
      (inU ? joined.net->Pw[i][j] : joined.net->Pw[j][i]) = P;
    }
  if (!nlib_isValidSurface(&joined)) return 1;
  *out = joined;
  return 0;
}
