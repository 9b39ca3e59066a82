/*
 * Allocates, copies and checks the C layer's curve and surface records. A record and its arrays
 * sit in one zeroed block: a size function adds up the bytes with overflow checks, and the
 * matching layout function sets the pointers in the same order, so the two must change together.
 * Blocks come from the arena in stacks, between N_inurbs and N_enurbs, or singly from a pool
 * through nlib_newCurve and nlib_newSurface. The validity checks let code such as U_curcop rely on
 * a record's sizes.
 */
#include "platform/kit/NLib.h"

#include "platform/kit/IwMemPool.h"
#include "platform/kit/IwOs.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

// Work stacks: blocks from a pool of their own, all released at once. The limit keeps a
// corrupted count from asking the system for absurd amounts.
struct NLibArena {
  IwMemPool pool{size_t(1) << 31};
  std::vector<void*> blocks;

  void* take(size_t bytes) {
    void* block = pool.Calloc(1, bytes);
    if (!block) return nullptr;
    // The block is either recorded or freed here, so a failed push_back leaves nothing unowned and
    // its exception does not reach the C-style callers.
    try {
      blocks.push_back(block);
    } catch (const std::bad_alloc&) {
      IwMemPool::Free(block);
      return nullptr;
    }
    return block;
  }
  // Runs before the members are destroyed, so the pool still exists while its blocks are returned.
  ~NLibArena() {
    for (void* block : blocks) IwMemPool::Free(block);
  }
};

namespace {

// bytes = a·b + c without overflow; false when it would.
bool mulAdd(size_t a, size_t b, size_t c, size_t& bytes) {
  // c is taken by value, so callers may pass their running total as both c and bytes.
  size_t product = 0;
  return !__builtin_mul_overflow(a, b, &product) && !__builtin_add_overflow(product, c, &bytes);
}

// The size of one block holding a curve record, or 0 when the sizes are negative or overflow.
size_t curveBlockSize(int32_t n, short p, int32_t m) {
  if (n < 0 || m < 0 || p < 0) return 0;
  size_t bytes = sizeof(curve) + sizeof(polygon) + sizeof(knotvector);
  // For n = 3, p = 3, m = 7 this step and the next add 8 doubles and 4 points, 64 + 128 bytes, to
  // the three records.
  if (!mulAdd(size_t(m) + 1, sizeof(double), bytes, bytes)) return 0;
  if (!mulAdd(size_t(n) + 1, sizeof(cpoint), bytes, bytes)) return 0;
  return bytes;
}

// The curve record starts the block, so its address is also the block's, and releasing that
// releases the knots and points too.
curve* layoutCurve(void* block, int32_t n, short p, int32_t m) {
  auto* bytes = static_cast<unsigned char*>(block);
  auto* c = reinterpret_cast<curve*>(bytes);
  bytes += sizeof(curve);
  c->pol = reinterpret_cast<polygon*>(bytes);
  bytes += sizeof(polygon);
  c->knt = reinterpret_cast<knotvector*>(bytes);
  bytes += sizeof(knotvector);
  c->knt->m = m;
  c->knt->U = reinterpret_cast<double*>(bytes);
  bytes += (size_t(m) + 1) * sizeof(double);
  c->pol->n = n;
  c->pol->Pw = reinterpret_cast<cpoint*>(bytes);
  c->p = p;
  return c;
}

size_t surfaceBlockSize(int32_t n, int32_t m, short p, short q, int32_t mu, int32_t mv) {
  if (n < 0 || m < 0 || p < 0 || q < 0 || mu < 0 || mv < 0) return 0;
  size_t bytes = sizeof(surface) + sizeof(cnet) + 2 * sizeof(knotvector);
  size_t points = 0;
  if (!mulAdd(size_t(mu) + 1, sizeof(double), bytes, bytes)) return 0;
  if (!mulAdd(size_t(mv) + 1, sizeof(double), bytes, bytes)) return 0;
  if (!mulAdd(size_t(n) + 1, sizeof(cpoint*), bytes, bytes)) return 0;
  // The point count is itself a product, so it gets its own overflow check before it is scaled to
  // bytes.
  if (!mulAdd(size_t(n) + 1, size_t(m) + 1, 0, points)) return 0;
  if (!mulAdd(points, sizeof(cpoint), bytes, bytes)) return 0;
  return bytes;
}

surface* layoutSurface(void* block, int32_t n, int32_t m, short p, short q, int32_t mu,
                       int32_t mv) {
  auto* bytes = static_cast<unsigned char*>(block);
  auto* s = reinterpret_cast<surface*>(bytes);
  bytes += sizeof(surface);
  s->net = reinterpret_cast<cnet*>(bytes);
  bytes += sizeof(cnet);
  s->knu = reinterpret_cast<knotvector*>(bytes);
  bytes += sizeof(knotvector);
  s->knv = reinterpret_cast<knotvector*>(bytes);
  bytes += sizeof(knotvector);
  s->knu->m = mu;
  s->knu->U = reinterpret_cast<double*>(bytes);
  bytes += (size_t(mu) + 1) * sizeof(double);
  s->knv->m = mv;
  s->knv->U = reinterpret_cast<double*>(bytes);
  bytes += (size_t(mv) + 1) * sizeof(double);
  s->net->n = n;
  s->net->m = m;
  s->net->Pw = reinterpret_cast<cpoint**>(bytes);
  bytes += (size_t(n) + 1) * sizeof(cpoint*);
  auto* points = reinterpret_cast<cpoint*>(bytes);
  // Rows lie back to back: with m = 3, Pw[1] starts at point 4 and Pw[i][j] is point 4i + j.
  for (int32_t i = 0; i <= n; ++i) s->net->Pw[i] = points + size_t(i) * (size_t(m) + 1);
  s->p = p;
  s->q = q;
  return s;
}

bool validKnots(const knotvector* k, int p, int32_t points) {
  // The count must match before anything is indexed. The callers have already made sure that
  // points > p, which keeps U[p] and U[m - p] within the vector.
  if (!k || !k->U || k->m != points + p) return false;
  for (int32_t i = 0; i <= k->m; ++i) {
    if (!std::isfinite(k->U[i])) return false;
    // A span narrower than the smallest normal double would overflow the basis (1 / width).
    if (i > 0 && (k->U[i] < k->U[i - 1] || (k->U[i] > k->U[i - 1] && k->U[i] - k->U[i - 1] < DBL_MIN)))
      return false;
  }
  // The domain runs from U[p] to U[m - p]: knots 0, 0, 0, 1, 1, 1 with p = 2 give U[2] = 0 < U[3]
  // = 1.
  return k->U[p] < k->U[k->m - p];
}

bool validPoint(const cpoint& P) {
  if (!std::isfinite(P.x) || !std::isfinite(P.y) || !std::isfinite(P.z)) return false;
  // The marker is a negative number, so it has to be accepted before the test for a positive
  // weight.
  return P.w == NLIB_NONRATIONAL || (std::isfinite(P.w) && P.w > 0.0);
}

}  // namespace

int N_inurbs(stacks* S) {
  if (!S) return 1;
  S->arena = new (std::nothrow) NLibArena;
  return S->arena ? 0 : 1;
}

int N_enurbs(stacks* S) {
  if (!S) return 1;
  delete S->arena;
  // With the arena null, a second call does nothing and the S_get functions return null.
  S->arena = nullptr;
  return 0;
}

double* S_getr1d(int32_t n, stacks* S) {
  size_t bytes = 0;
  // n is a last index: 3 asks for 4 doubles, 0 for one.
  if (n < 0 || !S || !S->arena || !mulAdd(size_t(n) + 1, sizeof(double), 0, bytes)) return nullptr;
  return static_cast<double*>(S->arena->take(bytes));
}

point* S_getp1d(int32_t n, stacks* S) {
  size_t bytes = 0;
  if (n < 0 || !S || !S->arena || !mulAdd(size_t(n) + 1, sizeof(point), 0, bytes)) return nullptr;
  return static_cast<point*>(S->arena->take(bytes));
}

curve* S_getcur(int32_t n, short p, stacks* S) {
  // The limit is tested by subtraction, since n + p + 1 could overflow int32_t.
  if (!S || !S->arena || n < 0 || p < 0 || n > INT32_MAX - p - 1) return nullptr;
  const int32_t m = n + p + 1;
  const size_t bytes = curveBlockSize(n, p, m);
  void* block = bytes ? S->arena->take(bytes) : nullptr;
  return block ? layoutCurve(block, n, p, m) : nullptr;
}

void U_inicur(curve* c) {
  if (!c) return;
  c->pol = nullptr;
  c->p = 0;
  c->knt = nullptr;
}

void U_inisur(surface* s) {
  if (!s) return;
  s->net = nullptr;
  s->p = s->q = 0;
  s->knu = s->knv = nullptr;
}

// out is assigned only at the end, so a failure leaves it as it was. Its previous arrays are not
// released.
int U_curcop(const curve* in, curve* out, stacks* S) {
  if (!in || !out || !nlib_isValidCurve(in)) return 1;
  if (in == out) return 0;
  // S_getcur derives m as n + p + 1, which a valid in already satisfies, so both copies below fill
  // the new arrays exactly.
  curve* copy = S_getcur(in->pol->n, in->p, S);
  if (!copy) return 1;
  std::memcpy(copy->knt->U, in->knt->U, (size_t(in->knt->m) + 1) * sizeof(double));
  std::memcpy(copy->pol->Pw, in->pol->Pw, (size_t(in->pol->n) + 1) * sizeof(cpoint));
  *out = *copy;
  return 0;
}

int U_surchk(surface* s, int32_t n, int32_t m, short p, short q, int32_t mu, int32_t mv,
             const char* /*name*/, stacks* S) {
  if (!s || !S || !S->arena) return 1;
  if (p < 1 || q < 1 || p > NLIB_MAX_DEGREE || q > NLIB_MAX_DEGREE || n < p || m < q) return 1;
  // Widened to 64 bits so that the sums cannot overflow.
  if (int64_t(mu) != int64_t(n) + p + 1 || int64_t(mv) != int64_t(m) + q + 1) return 1;
  const size_t bytes = surfaceBlockSize(n, m, p, q, mu, mv);
  void* block = bytes ? S->arena->take(bytes) : nullptr;
  if (!block) return 1;
  *s = *layoutSurface(block, n, m, p, q, mu, mv);
  return 0;
}

curve* nlib_newCurve(int32_t n, short p, int32_t m, const IwMemPool* pool) {
  const size_t bytes = curveBlockSize(n, p, m);
  void* block = bytes ? iwos_Calloc(1, bytes, pool) : nullptr;
  return block ? layoutCurve(block, n, p, m) : nullptr;
}

surface* nlib_newSurface(int32_t n, int32_t m, short p, short q, int32_t mu, int32_t mv,
                         const IwMemPool* pool) {
  const size_t bytes = surfaceBlockSize(n, m, p, q, mu, mv);
  void* block = bytes ? iwos_Calloc(1, bytes, pool) : nullptr;
  return block ? layoutSurface(block, n, m, p, q, mu, mv) : nullptr;
}

bool nlib_isClampedCurve(const curve& c) {
  const double* U = c.knt->U;
  // The comparison is exact: for p = 2, U[1] and U[2] must equal U[0], and U[m - 1] and U[m - 2]
  // must equal U[m].
  for (int i = 1; i <= c.p; ++i)
    if (U[i] != U[0] || U[c.knt->m - i] != U[c.knt->m]) return false;
  return true;
}

bool nlib_isValidCurve(const curve* c) {
  if (!c || !c->pol || !c->pol->Pw || c->p < 1 || c->p > NLIB_MAX_DEGREE) return false;
  const int32_t n = c->pol->n;
  if (n < c->p || !validKnots(c->knt, c->p, n + 1)) return false;
  for (int32_t i = 0; i <= n; ++i)
    if (!validPoint(c->pol->Pw[i])) return false;
  return true;
}

bool nlib_isValidSurface(const surface* s) {
  if (!s || !s->net || !s->net->Pw || s->p < 1 || s->q < 1 || s->p > NLIB_MAX_DEGREE ||
      s->q > NLIB_MAX_DEGREE)
    return false;
  const int32_t n = s->net->n, m = s->net->m;
  if (n < s->p || m < s->q) return false;
  if (!validKnots(s->knu, s->p, n + 1) || !validKnots(s->knv, s->q, m + 1)) return false;
  for (int32_t i = 0; i <= n; ++i) {
    // Rows are reached through stored pointers, so each one is checked before its points are read.
    if (!s->net->Pw[i]) return false;
    for (int32_t j = 0; j <= m; ++j)
      if (!validPoint(s->net->Pw[i][j])) return false;
  }
  return true;
}

bool nlib_isRational(const curve* c) {
  if (!c || !c->pol || !c->pol->Pw) return false;
  // A weight of 1 already counts as rational, because only the marker stands for a non-rational
  // point.
  for (int32_t i = 0; i <= c->pol->n; ++i)
    if (c->pol->Pw[i].w != NLIB_NONRATIONAL) return true;
  return false;
}

bool nlib_isSurfaceRational(const surface* s) {
  if (!s || !s->net || !s->net->Pw) return false;
  for (int32_t i = 0; i <= s->net->n; ++i)
    for (int32_t j = 0; j <= s->net->m; ++j)
      if (s->net->Pw[i][j].w != NLIB_NONRATIONAL) return true;
  return false;
}
