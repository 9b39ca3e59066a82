#include "platform/kit/NLibStrip.h"

int N_ascdfs(const surface* S, int code, surface* strip, stacks* stack) {
  if (!strip || !nlib_isValidSurface(S) || code < 1 || code > 4) return 1;
  const cnet& net = *S->net;
  const bool alongV = code <= 2;  // the side runs in v: the strip's rows are u rows
  const int32_t n = alongV ? 1 : net.n;
  const int32_t m = alongV ? net.m : 1;
  const short p = alongV ? 1 : S->p;
  const short q = alongV ? S->q : 1;
  surface made;
  U_inisur(&made);
  if (U_surchk(&made, n, m, p, q, n + p + 1, m + q + 1, "N_ascdfs", stack) != 0) return 1;
  const knotvector& along = alongV ? *S->knv : *S->knu;
  knotvector& alongOut = alongV ? *made.knv : *made.knu;
  knotvector& across = alongV ? *made.knu : *made.knv;
  for (int32_t i = 0; i <= along.m; ++i) alongOut.U[i] = along.U[i];
  across.U[0] = across.U[1] = 0.0;
  across.U[2] = across.U[3] = 1.0;
  for (int32_t row = 0; row < 2; ++row) {
    if (alongV) {
      const int32_t i = code == 1 ? row : net.n - row;
      for (int32_t j = 0; j <= net.m; ++j) made.net->Pw[row][j] = net.Pw[i][j];
    } else {
      const int32_t j = code == 3 ? row : net.m - row;
      for (int32_t i = 0; i <= net.n; ++i) made.net->Pw[i][row] = net.Pw[i][j];
    }
  }
  *strip = made;
  return 0;
}
