/*
 * Turns spline patches, curves and trimmed faces into point grids, polygons and polylines. Each
 * parameter direction is sampled once with its basis values, and a grid point combines one u
 * sample with one v sample. Trimming curves are walked through the grid cells, each border
 * crossing becomes a segment, and the cells are then cut into polygons. For a b-rep, the faces
 * first declare their curve points on shared edges, the points are sorted, and each face builds
 * its loops from them. Static pools hold samples and coefficients between calls, so calls must not
 * overlap.
 */
#include "geometry/Operation/Tessellation/VxPhigsTess.h"

#include "geometry/Operation/Tessellation/VxPhigsCrackFreeTess.h"
#include "geometry/Operation/Tessellation/VxPhigsFillArea.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"

#include <vector>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Sample counts beyond these are refused rather than allocated.
constexpr int64_t kMaxSamplesPerDirection = int64_t(1) << 22;
constexpr int64_t kMaxGridPoints = int64_t(1) << 24;

// A buffer that only grows and stays allocated between calls.
template <class T>
struct PxPool {
  // There is no destructor: the static pools keep their memory, and pxFreeAxis releases the pools
  // of a face's own axes.
  T* data = nullptr;
  int64_t size = 0;

  // Growth keeps the old contents but may move them, so pointers into data must be taken again
  // afterwards. On failure the old buffer and its size stay as they were.
  bool reserve(int64_t n) {
    if (n <= size) return true;
    void* p = std::realloc(data, size_t(n) * sizeof(T));
    if (!p) return false;
    data = static_cast<T*>(p);
    size = n;
    return true;
  }
};

// The samples of one parameter direction with their basis pools.
struct PxAxis {
  // Each sample points into b and db. Growing samples alone therefore leaves those pointers valid,
  // which pxTrimBegin relies on when it makes room for extra samples.
  PxPool<Px_nurbs_axis> samples;
  PxPool<float> b;
  PxPool<float> db;
  int count = 0;
};

// Shared by the untrimmed path and the plain trimmed path; the next call through either one
// overwrites the samples. The b-rep path gives each face its own pair instead.
PxAxis pxAxisU;
PxAxis pxAxisV;

// One direction of a patch: order, knots and control point count.
struct PxDirection {
  int order;
  int knotCount;
  float* knots;
  int pointCount;
};

// Accepts finite, non-descending knots whose count is pointCount + order. The usable domain runs
// from knots[order - 1] to knots[pointCount]: order 4 with 4 points needs 8 knots and covers
// knots[3] to knots[4]. The sum is made in 64 bits so that large counts cannot overflow it.
bool pxValidDirection(const PxDirection& d) {
  if (d.order < 2 || d.pointCount < d.order || !d.knots) return false;
  if (int64_t(d.knotCount) != int64_t(d.pointCount) + d.order) return false;
  for (int i = 0; i < d.knotCount; ++i) {
    if (!std::isfinite(d.knots[i])) return false;
    if (i > 0 && d.knots[i] < d.knots[i - 1]) return false;
  }
  // An empty domain has nothing to sample.
  return d.knots[d.order - 1] < d.knots[d.pointCount];
}

// A rationality of 0 means four floats per control point, the fourth being the weight; 1 means
// three floats. Trimming curves use the same flag with 3 and 2 floats.
int pxStride(const Pid_nubss_data* p) { return p->rationality == 0 ? 4 : 3; }

bool pxValidPatch(const Pid_nubss_data* p) {
  if (!p || !p->points || (p->rationality != 0 && p->rationality != 1)) return false;
  if (!pxValidDirection({p->uOrder, p->uKnotCount, p->uKnots, p->uPointCount}) ||
      !pxValidDirection({p->vOrder, p->vKnotCount, p->vKnots, p->vPointCount}))
    return false;
  const int64_t floats = int64_t(p->uPointCount) * p->vPointCount * pxStride(p);
  if (floats > INT32_MAX) return false;
  // One NaN or infinity in a control point would spread into many grid points, so the whole net is
  // checked before any sampling.
  for (int64_t k = 0; k < floats; ++k)
    if (!std::isfinite(p->points[k])) return false;
  return true;
}

// Samples one direction (steps per non-empty knot interval); false when the samples do not fit.
bool pxSampleDirection(PxAxis& axis, const PxDirection& d, int steps, int flags) {
  const int degree = d.order - 1;
  const int n = d.pointCount;
  const float* k = d.knots;
  const bool normals = (flags & PX_NORMALS) != 0;
  // Upper bound on the samples: every interval yields its steps, a possible crease sample and the
  // end sample. The extra half of steps covers pxComputeBestSubdiv, which may raise the count of
  // the one interval holding the middle to 1.5 times steps, for example from 10 to 15.
  const int64_t capacity = (int64_t(steps) + 2) * (n + 1) + int64_t(steps) / 2 + 2;
  if (capacity > kMaxSamplesPerDirection) return false;
  if (!axis.samples.reserve(capacity) || !axis.b.reserve(capacity * d.order) ||
      (normals && !axis.db.reserve(capacity * d.order)))
    return false;
  axis.count = 0;
  // pxTrimBegin computes the middle with the same expression and looks for a sample exactly equal
  // to it, so the two must stay alike.
  const float middle = (k[0] + k[d.knotCount - 1]) / 2;
  // Hands out the next sample together with its own order floats in the basis pools, or null when
  // the capacity is used up. The caller still has to compute the basis.
  auto next = [&](float t, int span, int interval) -> Px_nurbs_axis* {
    if (axis.count >= capacity) return nullptr;
    Px_nurbs_axis* s = axis.samples.data + axis.count;
    s->t = t;
    s->span = span;
    s->interval = interval;
    s->b = axis.b.data + int64_t(axis.count) * d.order;
    s->db = normals ? axis.db.data + int64_t(axis.count) * d.order : nullptr;
    ++axis.count;
    return s;
  };
  int mult = 1;
  for (int i = degree; i <= n - 1; ++i) {
    if (k[i + 1] != k[i]) {
      mult = 1;
      int c = steps;
      bool armed = false;
      // Only the interval strictly around the middle gets an adjusted count. A middle that falls
      // on a knot between two intervals is sampled there anyway.
      if ((flags & PX_BEST_SUBDIV) && k[i] < middle && middle < k[i + 1]) {
        c = pxComputeBestSubdiv(k[i], k[i + 1], middle, steps);
        armed = true;
      }
      const float step = (k[i + 1] - k[i]) / float(c);
      float t = k[i];
      for (int l = 0; l < c; ++l) {
        // At an inner knot the first sample evaluates with span i - 1, reaching the knot from the
        // left, while interval stays i. Points inside the cell that starts here are later
        // evaluated with interval, through pxSpanIn.
        Px_nurbs_axis* s = next(t, l == 0 && axis.count > 0 ? i - 1 : i, i);
        if (!s) return false;
        // The sample within half a step of the middle is put exactly on it, so that the exact
        // comparison for the iso curves can find it. Clearing armed keeps a second sample from
        // being moved as well.
        if (armed && std::fabs(t - middle) <= step / 2) {
          s->t = middle;
          armed = false;
        }
        Px_Compute_B_vector(s, normals, degree, d.knots);
        t += step;
      }
    } else {
      ++mult;
      // A knot repeated degree times allows a kink. With degree 3 and knots 0 0 0 0 1 1 1 2 2 2 2,
      // mult reaches 3 at i = 5, and a second sample for the knot 1 goes in before the interval
      // from 1 to 2 starts.
      if (mult == degree && normals && axis.count > 0) {
        // A crease knot: the point from the left at the knot, the normal just before it.
        const Px_nurbs_axis prev = axis.samples.data[axis.count - 1];
        Px_nurbs_axis* s = next(k[i], prev.span, prev.span);
        if (!s) return false;
        Px_Compute_B_vector(s, 0, degree, d.knots);
        // The sample keeps this slightly smaller parameter: with the previous sample at 0.9 and
        // the knot at 1 it becomes 0.9999. That leaves a cell of non-zero width before the next
        // sample, which sits on the knot itself.
        s->t = k[i] - (k[i] - prev.t) * 0.001f;
        float keep[64];
        float* basis = d.order <= 64 ? keep : static_cast<float*>(std::malloc(sizeof(float) * d.order));
        if (!basis) return false;
        // The basis for the point is set aside because the second evaluation, needed for db,
        // overwrites b as well. Copying it back leaves b belonging to the knot and db to the moved
        // parameter.
        std::memcpy(basis, s->b, sizeof(float) * d.order);
        Px_Compute_B_vector(s, 1, degree, d.knots);
        std::memcpy(s->b, basis, sizeof(float) * d.order);
        if (basis != keep) std::free(basis);
      }
    }
  }
  // The domain end belongs to no further interval, so it is evaluated from the left with the last
  // span, n - 1.
  Px_nurbs_axis* last = next(k[n], n - 1, n - 1);
  if (!last) return false;
  Px_Compute_B_vector(last, normals, degree, d.knots);
  return true;
}

// Sums in homogeneous form: the weighted point, its u and v derivatives, and the same three for
// the weight. The division by the weight is left to the end of pxEvaluate.
struct PxTangents {
  float a[3], au[3], av[3];
  float w, wu, wv;
};

// The point at (u, v) from two evaluated samples and, with normals, its tangents' normal.
// degenerate: 1 when Su vanishes, 2 when Sv does (sum when both).
void pxEvaluate(const Pid_nubss_data* p, const Px_nurbs_axis& su, const Px_nurbs_axis& sv, bool withNormal,
                Ppoint3* point, Pvec3* normal, int* degenerate) {
  const int du = p->uOrder - 1, dv = p->vOrder - 1;
  const int stride = pxStride(p);
  const bool rational = p->rationality == 0;
  PxTangents s{};
  for (int l = 0; l <= dv; ++l) {
    // A sample with a given span is influenced by the control points from span - degree to span.
    // They are stored row by row with u running fastest.
    const int row = sv.span - dv + l;
    const float nv = sv.b[l];
    const float dnv = withNormal ? sv.db[l] : 0.0f;
    for (int m = 0; m <= du; ++m) {
      const int col = su.span - du + m;
      const float* cp = p->points + (int64_t(row) * p->uPointCount + col) * stride;
      const float nu = su.b[m];
      const float dnu = withNormal ? su.db[m] : 0.0f;
      const float w = rational ? cp[3] : 1.0f;
      for (int c = 0; c < 3; ++c) {
        // The coordinates are not multiplied by the weight here, so rational control points must
        // already be stored as (wx, wy, wz, w).
        s.a[c] += nu * nv * cp[c];
        if (withNormal) {
          s.au[c] += dnu * nv * cp[c];
          s.av[c] += nu * dnv * cp[c];
        }
      }
      s.w += nu * nv * w;
      if (withNormal) {
        s.wu += dnu * nv * w;
        s.wv += nu * dnv * w;
      }
    }
  }
  // A vanishing weight gives the origin instead of infinities.
  if (s.w == 0.0f)
    *point = {0, 0, 0};
  else
    *point = {s.a[0] / s.w, s.a[1] / s.w, s.a[2] / s.w};
  // Without normals neither normal nor degenerate is written, so normal may be null; the iso
  // curves and untrimmed grids without normals pass it that way.
  if (!withNormal) return;
  float tu[3], tv[3];
  for (int c = 0; c < 3; ++c) {
    // The quotient rule for A / w gives (w·Au − A·wu) / w². The positive factor 1 / w² is dropped
    // because only the direction matters for the normal.
    tu[c] = s.w * s.au[c] - s.a[c] * s.wu;
    tv[c] = s.w * s.av[c] - s.a[c] * s.wv;
  }
  auto small = [](const float* v) {
    return std::fabs(v[0]) < 0.0001f && std::fabs(v[1]) < 0.0001f && std::fabs(v[2]) < 0.0001f;
  };
  *degenerate = (small(tu) ? 1 : 0) + (small(tv) ? 2 : 0);
  // With a vanishing tangent the cross product has no direction, so normal keeps what the caller
  // put there. Only pxComputeSimpleNURBS follows up with pxRecomputeNormal.
  if (*degenerate) return;
  const float n[3] = {tu[1] * tv[2] - tu[2] * tv[1], tu[2] * tv[0] - tu[0] * tv[2], tu[0] * tv[1] - tu[1] * tv[0]};
  const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Parallel tangents give length 0 and also leave normal as it was, but are not reported as
  // degenerate.
  if (len > 0.0f && std::isfinite(len)) *normal = {n[0] / len, n[1] / len, n[2] / len};
}

// A copy of sample idx of axis moved a hundredth of an interval towards its neighbour, with its
// own basis arrays in store (2 × order floats).
Px_nurbs_axis pxMovedSample(const Px_nurbs_axis* axis, int count, int idx, int degree, float* knots, float* store) {
  Px_nurbs_axis s = axis[idx];
  // The copy still points at the axis' basis arrays, and evaluating into those would spoil the
  // sample for the rest of the grid.
  s.b = store;
  s.db = store + degree + 1;
  if (count < 2) {
    Px_Compute_B_vector(&s, 1, degree, knots);
    return s;
  }
  // The first sample can only move forwards; the others move backwards. With samples at 0 and 0.1
  // the first one moves to 0.001, which keeps it inside the domain.
  if (idx == 0) {
    s.t = axis[0].t + (axis[1].t - axis[0].t) / 100;
    s.span = axis[1].span;
  } else {
    s.t = axis[idx].t - (axis[idx].t - axis[idx - 1].t) / 100;
    s.span = axis[idx - 1].span;
  }
  Px_Compute_B_vector(&s, 1, degree, knots);
  return s;
}

// Repairs a normal where one tangent vanishes, as at the pole of a sphere. When Su is zero a whole
// u line has shrunk to a point, so the step away from it must go in v, and the reverse for Sv.
// Only the normal is taken from the moved place; the grid point stays.
void pxRecomputeNormal(const Pid_nubss_data* p, int i, int j, const PxAxis& u, const PxAxis& v, int degenerate,
                       Pvec3* normal) {
  const int ou = p->uOrder, ov = p->vOrder;
  float* store = static_cast<float*>(std::malloc(sizeof(float) * 2 * (ou + ov)));
  if (!store) return;
  Px_nurbs_axis su = u.samples.data[i];
  Px_nurbs_axis sv = v.samples.data[j];
  if (degenerate & 2) su = pxMovedSample(u.samples.data, u.count, i, ou - 1, p->uKnots, store);
  if (degenerate & 1) sv = pxMovedSample(v.samples.data, v.count, j, ov - 1, p->vKnots, store + 2 * ou);
  Ppoint3 point;
  Pvec3 repaired = *normal;
  int again = 0;
  pxEvaluate(p, su, sv, true, &point, &repaired, &again);
  // If a tangent still vanishes after the move, the earlier normal is kept, which is the zero
  // vector from the grid's calloc.
  if (!again) *normal = repaired;
  std::free(store);
}

void pxClearQuads(Pid_quad_data* q) {
  q->num_u = q->num_v = 0;
  q->points = nullptr;
  q->normals = nullptr;
}

// Splits inner knots repeated order times or more, which would tear the surface apart, by raising
// the last knot of the run. With order 4 and knots 0 0 0 0 1 1 1 1 2 2 2 2 the run starts at i = 4
// and ends before d = 8, so knots[7] becomes 1.001. The runs at both ends are left alone.
void pxNormaliseDirection(int order, int knotCount, float* knots) {
  if (!knots) return;
  for (int i = 0; i < knotCount; ++i) {
    int d = i + 1;
    while (d < knotCount && knots[d] == knots[i]) ++d;
    if (i > 0 && d != knotCount && d - i >= order) knots[d - 1] += (knots[d - 1] - knots[i - 1]) / 1000;
  }
}

}  // namespace

// Builds the degree + 1 basis values that are non-zero in the span, raising the degree by one per
// round; B[k] belongs to control point span - degree + k. Degree 1 with knots 0 0 1 1, span 1 and
// t = 0.25 gives B = {0.75, 0.25} and db = {-1, 1}. The arrays must hold degree + 1 floats.
void Px_Compute_B_vector(Px_nurbs_axis* s, int with_derivative, int degree, float* knots) {
  const int a = s->span;
  const float t = s->t;
  float* B = s->b;
  B[degree] = 1.0f;
  if (with_derivative)
    for (int k = 0; k <= degree; ++k) s->db[k] = 0.0f;
  for (int r = 1; r <= degree; ++r) {
    // The derivative is made from the basis of one degree less, which B holds only until the last
    // round overwrites it.
    if (with_derivative && r == degree) {
      for (int k = 1; k <= degree; ++k) {
        const int g = a - degree + k;
        const float len = knots[g + degree] - knots[g];
        if (len == 0.0f) continue;
        // The usual factor degree is left out, so db is the derivative divided by degree. That is
        // enough for normals, which are scaled to length 1, but not for tangent lengths.
        const float c = 1.0f / len;
        s->db[k - 1] -= c * B[k];
        s->db[k] += c * B[k];
      }
    }
    // The loop below adds to B[k - 1], so the value that joins in this round has to start at zero.
    B[degree - r] = 0.0f;
    for (int k = degree - r + 1; k <= degree; ++k) {
      const int g = a - degree + k;
      const float len = knots[g + r] - knots[g];
      // Repeated knots make the length zero; the quotient 0 / 0 counts as 0 there.
      const float alpha = len != 0.0f ? (t - knots[g]) / len : 0.0f;
      B[k - 1] += (1.0f - alpha) * B[k];
      B[k] = alpha * B[k];
    }
  }
}

// Finds a step count near n whose even division of k0 to k1 comes close to target. It tries n up
// to 1.5·n, then down to n / 1.5 but not below 2. For 0 to 1 with target 0.5 and n = 5, five steps
// miss by 0.1, while six steps hit it and 6 is returned.
int pxComputeBestSubdiv(float k0, float k1, float target, int n) {
  const float len = k1 - k0;
  int lo = int(float(n) / 1.5f);
  if (lo < 2) lo = 2;
  const int hi = int(float(n) * 1.5f);
  float best = len;
  int result = n;
  auto tryCandidate = [&](int c) {
    const float step = len / float(c);
    const int k = int((target - k0) / step);
    const float r1 = (target - k0) - float(k) * step;
    // A candidate must beat the best distance by more than 5 percent, so counts tried earlier,
    // which lie nearer to n on their side, win near ties.
    if (r1 < 0.95f * best) {
      best = r1;
      result = c;
    }
    const float r2 = step - r1;
    if (r2 < 0.95f * best) {
      best = r2;
      result = c;
    }
    // A distance below 0.001 is close enough to stop; the caller then moves the nearest sample
    // onto the target.
    return best < 0.001f;
  };
  if (n < 1 || !(len > 0.0f)) return n;
  for (int c = n; c <= hi; ++c)
    if (tryCandidate(c)) return result;
  for (int c = n - 1; c >= lo; --c)
    if (tryCandidate(c)) return result;
  return result;
}

// u_count and v_count are the points wanted inside each knot interval, so the number of steps is
// one more, and negative counts act as 0. A count of 4 on a single interval gives 5 steps and 6
// samples. The grid is stored with u running fastest and is released with pxFreeQuadData; on bad
// input, excessive size or lack of memory quads stays empty.
void pxComputeSimpleNURBS(Pid_nubss_data* patch, int u_count, int v_count, int flags, Pid_quad_data* quads) {
  if (!quads) return;
  pxClearQuads(quads);
  if (!pxValidPatch(patch)) return;
  const bool normals = (flags & PX_NORMALS) != 0;
  const int64_t su = int64_t(u_count < 0 ? 0 : u_count) + 1;
  const int64_t sv = int64_t(v_count < 0 ? 0 : v_count) + 1;
  if (su > kMaxSamplesPerDirection || sv > kMaxSamplesPerDirection) return;
  if (!pxSampleDirection(pxAxisU, {patch->uOrder, patch->uKnotCount, patch->uKnots, patch->uPointCount}, int(su),
                         flags) ||
      !pxSampleDirection(pxAxisV, {patch->vOrder, patch->vKnotCount, patch->vKnots, patch->vPointCount}, int(sv),
                         flags))
    return;
  const int nu = pxAxisU.count, nv = pxAxisV.count;
  if (int64_t(nu) * nv > kMaxGridPoints) return;
  // Zeroed memory means that a normal which cannot be determined comes out as (0, 0, 0).
  Ppoint3* points = static_cast<Ppoint3*>(std::calloc(size_t(nu) * nv, sizeof(Ppoint3)));
  Pvec3* normalsOut = normals ? static_cast<Pvec3*>(std::calloc(size_t(nu) * nv, sizeof(Pvec3))) : nullptr;
  if (!points || (normals && !normalsOut)) {
    std::free(points);
    std::free(normalsOut);
    return;
  }
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      const int64_t at = int64_t(j) * nu + i;
      int degenerate = 0;
      pxEvaluate(patch, pxAxisU.samples.data[i], pxAxisV.samples.data[j], normals, points + at,
                 normals ? normalsOut + at : nullptr, &degenerate);
      if (normals && degenerate) pxRecomputeNormal(patch, i, j, pxAxisU, pxAxisV, degenerate, normalsOut + at);
    }
  }
  quads->num_u = nu;
  quads->num_v = nv;
  quads->points = points;
  quads->normals = normalsOut;
}

// Works on the caller's knot arrays in place. A copied patch record that shares the knot pointers
// shares the change too.
void pxNormaliseKnots(Pid_nubss_data* patch) {
  if (!patch) return;
  pxNormaliseDirection(patch->uOrder, patch->uKnotCount, patch->uKnots);
  pxNormaliseDirection(patch->vOrder, patch->vKnotCount, patch->vKnots);
}

void pxFreeQuadData(Pid_quad_data* quads) {
  if (!quads) return;
  std::free(quads->points);
  std::free(quads->normals);
  pxClearQuads(quads);
}

namespace {

bool pxValidCurve(const Pcurve_geom_spline* c) {
  if (!c || !c->points || !pxValidDirection({c->order, c->num_knots, c->knots, c->num_points})) return false;
  if (!std::isfinite(c->tmin) || !std::isfinite(c->tmax)) return false;
  // Here any rationality other than 1 means four floats per point, so the check and pxCurvePoint
  // must use the same rule.
  const int64_t floats = int64_t(c->num_points) * (c->rationality == 1 ? 3 : 4);
  for (int64_t k = 0; k < floats; ++k)
    if (!std::isfinite(c->points[k])) return false;
  return true;
}

PxPool<float> pxCurveCoef;

// de Boor's algorithm over the order control points (dim floats each, homogeneous for a
// rational curve) ending at span, in pool; the result's dim floats, null when out of memory.
const float* pxDeBoor(PxPool<float>& pool, const float* points, const float* k, int order, int span, float t,
                      int dim) {
  const int d = order - 1;
  if (!pool.reserve(int64_t(order) * dim)) return nullptr;
  float* P = pool.data;
  // The rounds overwrite their input, so they work on a copy of the order control points. The
  // returned pointer lies in the pool and holds only until the pool is used again.
  std::memcpy(P, points + int64_t(span - d) * dim, sizeof(float) * size_t(order) * dim);
  // Within a round j runs downwards because P[j] needs the previous round's P[j - 1], which an
  // upward loop would already have replaced.
  for (int r = 1; r <= d; ++r)
    for (int j = d; j >= r; --j) {
      const int idx = span - d + j;
      const float len = k[idx + d - r + 1] - k[idx];
      const float alpha = len != 0.0f ? (t - k[idx]) / len : 0.0f;
      for (int e = 0; e < dim; ++e) P[j * dim + e] = (1.0f - alpha) * P[(j - 1) * dim + e] + alpha * P[j * dim + e];
    }
  return P + d * dim;
}

bool pxCurvePoint(const Pcurve_geom_spline* c, int span, float t, Ppoint3* out) {
  const int dim = c->rationality == 1 ? 3 : 4;
  const float* r = pxDeBoor(pxCurveCoef, c->points, c->knots, c->order, span, t, dim);
  if (!r) return false;
  // A zero weight leaves the coordinates undivided.
  const float w = dim == 4 && r[3] != 0.0f ? r[3] : 1.0f;
  *out = {r[0] / w, r[1] / w, r[2] / w};
  return true;
}

}  // namespace

void pxComputeNURBSCurve(Pcurve_geom_spline* spline, int count, Ppoint_list3* out) {
  if (!out) return;
  out->num_points = 0;
  out->points = nullptr;
  if (!pxValidCurve(spline)) return;
  const int64_t steps = int64_t(count < 0 ? 0 : count) + 1;
  const int n = spline->num_points;
  // Besides its steps an interval can add tmin, tmax and a repeated knot, and the curve adds its
  // end point.
  const int64_t capacity = (steps + 4) * (int64_t(n) + 1);
  if (capacity > kMaxGridPoints) return;
  Ppoint3* pts = static_cast<Ppoint3*>(std::malloc(size_t(capacity) * sizeof(Ppoint3)));
  if (!pts) return;
  const float* k = spline->knots;
  const float tmin = spline->tmin, tmax = spline->tmax;
  const int degree = spline->order - 1;
  int made = 0;
  bool ok = true;
  auto add = [&](int span, float t) {
    if (made < capacity && ok) ok = pxCurvePoint(spline, span, t, pts + made++);
  };
  int mult = 1, lastSpan = degree;
  for (int i = degree; i <= n - 1; ++i) {
    if (k[i + 1] != k[i]) {
      mult = 1;
      const float h = (k[i + 1] - k[i]) / float(steps);
      float t = k[i];
      for (int64_t l = 0; l < steps; ++l) {
        const int span = l == 0 && made > 0 ? i - 1 : i;
        lastSpan = span;
        if (tmin <= t && t <= tmax) add(span, t);
        // The strict comparisons keep a bound that falls on a sample from being added twice.
        if (tmin > t && tmin < t + h) add(span, tmin);
        if (tmax > t && tmax < t + h && tmax >= tmin) add(span, tmax);
        t += h;
      }
    } else {
      ++mult;
      // Here the knot is repeated degree times, so it is added once more, evaluated with the last
      // span used before it.
      if (mult == degree && tmin <= k[i] && k[i] <= tmax) add(lastSpan, k[i]);
    }
  }
  if (tmin <= k[n] && k[n] <= tmax) add(n - 1, k[n]);
  if (!ok) {
    std::free(pts);
    return;
  }
  out->num_points = made;
  out->points = pts;
}

// ---------------------------------------------------------------------------------------------
// Trimmed patches.

namespace {

// Grows p (of cap elements) to hold need, by step at least; new elements zeroed when zero.
template <class T>
bool pxGrow(T*& p, int& cap, int need, int step, bool zero) {
  if (need <= cap) return true;
  int64_t n = int64_t(cap) + step;
  if (n < need) n = need;
  // Keeps the byte size within 32 bits. On any failure p and cap are unchanged, so the old array
  // can still be freed.
  if (n > INT32_MAX / int64_t(sizeof(T))) return false;
  void* q = std::realloc(p, size_t(n) * sizeof(T));
  if (!q) return false;
  p = static_cast<T*>(q);
  if (zero) std::memset(p + cap, 0, size_t(n - cap) * sizeof(T));
  cap = int(n);
  return true;
}

bool pxValidTrimCurve(const Ptrim_curve& c) {
  if (!c.points || (c.rationality != 0 && c.rationality != 1)) return false;
  if (!pxValidDirection({c.order, c.knotCount, c.knots, c.pointCount})) return false;
  const int64_t floats = int64_t(c.pointCount) * (c.rationality == 0 ? 3 : 2);
  for (int64_t k = 0; k < floats; ++k)
    if (!std::isfinite(c.points[k])) return false;
  return true;
}

PxPool<float> pxTrimCoef;

// A point of a trimming curve.
Ppoint pxTrimPoint(const Ptrim_curve& c, int span, float t) {
  const int dim = c.rationality == 0 ? 3 : 2;
  const float* r = pxDeBoor(pxTrimCoef, c.points, c.knots, c.order, span, t, dim);
  if (!r) return {0, 0};
  const float w = dim == 3 && r[2] != 0.0f ? r[2] : 1.0f;
  return {r[0] / w, r[1] / w};
}

// The working state of one trimmed patch.
struct PxTrimWork {
  Pid_nubss_data* patch = nullptr;
  bool normals = false;
  Ptrim_list list{};
  // A grid of nu × nv records, each used in two ways: as the cell between samples i and i + 1, j
  // and j + 1, and as the node (i, j) that remembers its vertex. The last row and column serve
  // only as nodes.
  Px_nurbs_quad* cells = nullptr;
  int nu = 0, nv = 0;
  Px_nurbs_axis* xs = nullptr;
  Px_nurbs_axis* ys = nullptr;
  float uLo = 0, uHi = 0, vLo = 0, vHi = 0;  // the unwidened sample bounds
  // The segment whose end is still provisional. It is kept as a cell and an index, because the
  // segs array may move when it grows.
  Px_nurbs_quad* oldQuad = nullptr;
  int oldSeg = 0;
  bool failed = false;
  // Basis arrays of free-parameter evaluations.
  float* freeBasis = nullptr;
  int curIndexStart = 0;  // first index of the polygon being built

  Px_nurbs_quad& cell(int i, int j) { return cells[int64_t(j) * nu + i]; }
};

// Evaluates the surface at free (u, v) with the given spans.
void pxFreePoint(PxTrimWork& w, int uSpan, int vSpan, float u, float v, Ppoint3* point, Pvec3* normal) {
  Pid_nubss_data* p = w.patch;
  // The scratch array is split into u basis, u derivative, v basis and v derivative, and the next
  // call overwrites it.
  float* b = w.freeBasis;
  Px_nurbs_axis su{u, uSpan, uSpan, b, b + p->uOrder};
  Px_nurbs_axis sv{v, vSpan, vSpan, b + 2 * p->uOrder, b + 2 * p->uOrder + p->vOrder};
  Px_Compute_B_vector(&su, w.normals, p->uOrder - 1, p->uKnots);
  Px_Compute_B_vector(&sv, w.normals, p->vOrder - 1, p->vKnots);
  int degenerate = 0;
  pxEvaluate(p, su, sv, w.normals, point, normal, &degenerate);
}

// The span of a parameter inside cell k of an axis: the sample's span exactly on the sample,
// else the cell's interval.
int pxSpanIn(const Px_nurbs_axis* axis, int k, float t) { return t == axis[k].t ? axis[k].span : axis[k].interval; }

// Room for one more pool point (and its normal); false, the work failed, when memory ran out.
bool pxReservePoint(PxTrimWork& w) {
  Ptrim_list& l = w.list;
  const int old = l.max_points;
  if (!pxGrow(l.points, l.max_points, l.num_points + 1, 50, false)) return w.failed = true, false;
  // Points and normals share max_points as their capacity. The first pxGrow has already changed
  // it, so the old value is passed for the normals, which then grow to exactly the same size.
  int cap = old;
  if (w.normals && !pxGrow(l.normals, cap, l.max_points, 0, true)) return w.failed = true, false;
  return true;
}

// Appends a given pool point with its normal; its index within the loop, or -1.
int pxStoreGiven(PxTrimWork& w, int loop, const Ppoint3& point, const Pvec3& normal) {
  if (!pxReservePoint(w)) return -1;
  Ptrim_list& l = w.list;
  if (w.normals) l.normals[l.num_points] = normal;
  l.points[l.num_points++] = point;
  // Indices count from loop_start, which works only while a loop's points lie together. All loops
  // must therefore be finished before pxAddCorner appends grid nodes to the same array.
  return l.loop_count[loop]++;
}

// Appends the surface point at (u, v) in cell (ci, cj); its index within the loop, or -1.
int pxStorePoint(PxTrimWork& w, int loop, float u, float v, int ci, int cj) {
  Ppoint3 point{0, 0, 0};
  Pvec3 n{0, 0, 0};
  pxFreePoint(w, pxSpanIn(w.xs, ci, u), pxSpanIn(w.ys, cj, v), u, v, &point, &n);
  return pxStoreGiven(w, loop, point, n);
}

// Opens a segment in the cell just entered and ends the previous one at the same crossing. The new
// segment inherits the previous provisional end, which is the loop's first crossing. Crossings A,
// B, C give A→A, then A→B and B→A, then A→B, B→C and C→A, so the loop is closed after every call
// without a final step.
void pxAddSegment(PxTrimWork& w, int loop, int index, float u, float v, int ci, int cj, int inSide, int outSide) {
  Px_nurbs_quad& c = w.cell(ci, cj);
  void* q = std::realloc(c.segs, sizeof(Px_trim_seg) * size_t(c.num_segs + 1));
  if (!q) {
    w.failed = true;
    return;
  }
  c.segs = static_cast<Px_trim_seg*>(q);
  Px_trim_seg& s = c.segs[c.num_segs];
  s = Px_trim_seg{};
  s.loop = loop;
  s.in_index = index;
  s.in_u = u;
  s.in_v = v;
  s.in_side = short(inSide);
  if (w.oldQuad) {
    Px_trim_seg& old = w.oldQuad->segs[w.oldSeg];
    s.out_index = old.out_index;
    s.out_side = old.out_side;
    s.out_u = old.out_u;
    s.out_v = old.out_v;
    old.out_index = index;
    old.out_side = short(outSide);
    old.out_u = u;
    old.out_v = v;
  } else {
    s.out_index = index;
    s.out_side = short(outSide);
    s.out_u = u;
    s.out_v = v;
  }
  w.oldQuad = &c;
  w.oldSeg = c.num_segs;
  ++c.num_segs;
}

float pxClamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

// a / b, or 0 when b is 0 (a chord parallel to the line it would cross).
float pxRatio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

// The step from P in cell (f, e) to Q: the grid crossings in chord order, then Q. Returns Q as
// stored (clamped, moved off a lower grid line). The sink receives each crossing (with its
// fraction along the chord) and then Q.
template <class Sink>
Ppoint pxStep(PxTrimWork& w, Ppoint P, Ppoint Q, int& f, int& e, Sink& sink) {
  // f and e hold the cell of P on entry and the cell of Q on return. The caller must continue from
  // the returned Q, since the one passed in may have been shifted.
  const Px_nurbs_axis* xs = w.xs;
  const Px_nurbs_axis* ys = w.ys;
  Q.x = pxClamp(Q.x, w.uLo, w.uHi);
  Q.y = pxClamp(Q.y, w.vLo, w.vHi);
  int d = f, c = e;
  while (d < w.nu - 2 && Q.x >= xs[d + 1].t) ++d;
  while (d > 0 && Q.x < xs[d].t) --d;
  while (c < w.nv - 2 && Q.y >= ys[c + 1].t) ++c;
  while (c > 0 && Q.y < ys[c].t) --c;
  // A point exactly on its lower grid line is moved a thousandth of the cell inwards, so that the
  // next chord does not start on a line it may have to cross.
  if (Q.x == xs[d].t) Q.x += (xs[d + 1].t - xs[d].t) / 1000;
  if (Q.y == ys[c].t) Q.y += (ys[c + 1].t - ys[c].t) / 1000;
  int ci = f, cj = e;
  const bool right = d > f, up = c > e;
  auto crossHorizontal = [&]() {
    const float v = ys[up ? cj + 1 : cj].t;
    const float u = pxClamp(P.x + pxRatio((v - P.y) * (Q.x - P.x), Q.y - P.y), w.uLo, w.uHi);
    // Sides are numbered 0 bottom, 1 right, 2 top and 3 left. Going up, the chord leaves the old
    // cell through 2 and enters the new one through 0; going down it is the reverse.
    cj += up ? 1 : -1;
    sink.crossing(u, pxClamp(v, w.vLo, w.vHi), ci, cj, up ? 0 : 2, up ? 2 : 0, pxRatio(v - P.y, Q.y - P.y));
  };
  // Takes the vertical lines one by one and, before each, first crosses the horizontal lines the
  // chord meets earlier. This way every crossing leads into a neighbouring cell. Horizontal lines
  // beyond the last vertical one follow after the loop.
  while (ci != d && !w.failed) {
    const float u = xs[right ? ci + 1 : ci].t;
    const float height = P.y + pxRatio((u - P.x) * (Q.y - P.y), Q.x - P.x);
    while (cj != c && !w.failed) {
      const float line = ys[up ? cj + 1 : cj].t;
      if (up ? line <= height : line > height)
        crossHorizontal();
      else
        break;
    }
    if (w.failed) return Q;
    ci += right ? 1 : -1;
    sink.crossing(pxClamp(u, w.uLo, w.uHi), pxClamp(height, w.vLo, w.vHi), ci, cj, right ? 3 : 1, right ? 1 : 3,
                  pxRatio(u - P.x, Q.x - P.x));
  }
  while (cj != c && !w.failed) crossHorizontal();
  if (w.failed) return Q;
  sink.point(Q.x, Q.y, d, c);
  f = d;
  e = c;
  return Q;
}

// Stores the walk's points in the working list and makes the segments of its crossings.
struct PxStoreSink {
  PxTrimWork& w;
  int loop;
  void step(float, float, int) {}
  void point(float u, float v, int ci, int cj) { pxStorePoint(w, loop, u, v, ci, cj); }
  void crossing(float u, float v, int ci, int cj, int inSide, int outSide, float) {
    const int idx = pxStorePoint(w, loop, u, v, ci, cj);
    if (idx >= 0) pxAddSegment(w, loop, idx, u, v, ci, cj, inSide, outSide);
  }
};

// The walk of one trimming curve through the grid with count points inside every non-empty
// knot interval; the sink is told each step's curve parameters before the step.
template <class Sink>
void pxWalkCurve(PxTrimWork& w, const Ptrim_curve& curve, int count, Sink& sink) {
  Px_nurbs_axis* xs = w.xs;
  Px_nurbs_axis* ys = w.ys;
  const int nu = w.nu, nv = w.nv;
  // Border samples widen during the walk so that points on the patch border fall inside cells.
  xs[0].t -= 0.01f;
  xs[nu - 1].t += 0.01f;
  ys[0].t -= 0.01f;
  ys[nv - 1].t += 0.01f;
  const float* k = curve.knots;
  const int n = curve.pointCount;
  // Skips repeated knots at the start, so that the first interval has a length.
  int j = curve.order - 1;
  while (j < n && k[j + 1] == k[j]) ++j;
  const int startSpan = j < n ? j : n - 1;
  Ppoint P = pxTrimPoint(curve, startSpan, k[j]);
  // Finds the starting cell. A start beyond the upper borders, even after widening, leaves f or e
  // on the last sample, and the curve is then skipped.
  int f = 0, e = 0;
  while (f < nu - 1 && !(P.x < xs[f + 1].t)) ++f;
  while (e < nv - 1 && !(P.y < ys[e + 1].t)) ++e;
  if (f < nu - 1 && e < nv - 1) {
    if (P.x == xs[f].t) P.x += (xs[f + 1].t - xs[f].t) / 1000;
    if (P.y == ys[e].t) P.y += (ys[e + 1].t - ys[e].t) / 1000;
    P.x = pxClamp(P.x, w.uLo, w.uHi);
    P.y = pxClamp(P.y, w.vLo, w.vHi);
    // The sink must know the parameter before it receives a point, so even the starting point is
    // announced, as a step of no length.
    sink.step(k[j], k[j], startSpan);
    sink.point(P.x, P.y, f, e);
    while (j < n && !w.failed) {
      const float h = (k[j + 1] - k[j]) / float(count + 1);
      float t = k[j];
      for (int l = 0; l < count && !w.failed; ++l) {
        sink.step(t, t + h, j);
        t += h;
        // P becomes the point as it was stored, which keeps it in step with the cell in f and e.
        P = pxStep(w, P, pxTrimPoint(curve, j, t), f, e, sink);
      }
      int i = j + 1;
      while (i < n && k[i + 1] == k[i]) ++i;
      if (w.failed) break;
      sink.step(t, k[i], j);
      // The interval ends at the knot itself, not at the summed t, so rounding cannot open a gap
      // between two intervals.
      P = pxStep(w, P, pxTrimPoint(curve, i - 1, k[i]), f, e, sink);
      j = i;
    }
  }
  // The true borders are restored even after a failure, because the corners of the cells are later
  // evaluated at these samples.
  xs[0].t = w.uLo;
  xs[nu - 1].t = w.uHi;
  ys[0].t = w.vLo;
  ys[nv - 1].t = w.vHi;
}

// Constant subdivision of one trimming curve into the working list.
void pxApproxConstTrim(PxTrimWork& w, int loop, int curveIndex, const Ptrim_curve& curve, int count) {
  // A new loop must not link to the segments of the one before. Within a loop the link is kept,
  // because a segment may start on one curve and end on the next.
  if (curveIndex == 0) w.oldQuad = nullptr;
  PxStoreSink sink{w, loop};
  pxWalkCurve(w, curve, count, sink);
}

// Largest count of extra points per knot interval a trimming curve may ask for.
constexpr int kMaxTrimCount = 1 << 16;

// The subdivision count of a curve by its criterion: its own count for type 2, 5 for types 3
// to 11; -1 for a curve to skip (other types, bad records, counts too large).
int pxTrimCount(const Ptrim_curve& curve) {
  int count;
  if (curve.approxType == 2)
    count = curve.approxValue.count;
  else if (curve.approxType >= 3 && curve.approxType <= 11)
    count = 5;
  else
    return -1;
  if (count < 0) count = 0;
  if (count > kMaxTrimCount || !pxValidTrimCurve(curve)) return -1;
  return count;
}

void pxApproxTrimCurve(PxTrimWork& w, int loop, int curveIndex, const Ptrim_curve& curve) {
  const int count = pxTrimCount(curve);
  if (count >= 0) pxApproxConstTrim(w, loop, curveIndex, curve, count);
}

// Appends corner (0 (i+1, j), 1 (i+1, j+1), 2 (i, j+1), 3 (i, j)) of cell (i, j) to the current
// polygon, evaluating its node once.
void pxAddCorner(PxTrimWork& w, int i, int j, int corner) {
  const int ni = corner == 0 || corner == 1 ? i + 1 : i;
  const int nj = corner == 1 || corner == 2 ? j + 1 : j;
  Px_nurbs_quad& node = w.cell(ni, nj);
  Ptrim_list& l = w.list;
  if (node.vertex == 0) {
    if (!pxReservePoint(w)) return;
    Pvec3 n{0, 0, 0};
    int degenerate = 0;
    pxEvaluate(w.patch, w.xs[ni], w.ys[nj], w.normals, l.points + l.num_points, &n, &degenerate);
    if (w.normals) l.normals[l.num_points] = n;
    node.vertex = ++l.num_points;
  }
  if (!pxGrow(l.indices, l.max_indices, l.num_indices + 1, 50, false)) {
    w.failed = true;
    return;
  }
  l.indices[l.num_indices++] = node.vertex - 1;
}

void pxAddIndex(PxTrimWork& w, int index) {
  Ptrim_list& l = w.list;
  if (!pxGrow(l.indices, l.max_indices, l.num_indices + 1, 50, false)) {
    w.failed = true;
    return;
  }
  l.indices[l.num_indices++] = index;
}

// Closes the polygon made of the indices from curIndexStart on, with its normal.
void pxEndPolygon(PxTrimWork& w, Pvec3 normal) {
  Ptrim_list& l = w.list;
  int cap = l.max_polygons;
  if (!pxGrow(l.polygons, l.max_polygons, l.num_polygons + 1, 10, false) ||
      !pxGrow(l.polygon_normals, cap, l.max_polygons, 0, false)) {
    w.failed = true;
    return;
  }
  // The pointer to the indices stays null for now, since the index array may still move; pxTrimEnd
  // fills it in.
  l.polygons[l.num_polygons] = {l.num_indices - w.curIndexStart, nullptr};
  l.polygon_normals[l.num_polygons] = normal;
  ++l.num_polygons;
  w.curIndexStart = l.num_indices;
}

Pvec3 pxNormalised(float x, float y, float z) {
  const float len = std::sqrt(x * x + y * y + z * z);
  if (!(len > 0.0f) || !std::isfinite(len)) return {0, 0, 0};
  return {x / len, y / len, z / len};
}

// The first unused segment met walking the cell border counter-clockwise from (side, from).
Px_trim_seg* pxSearchFrom(PxTrimWork& w, int i, int j, int side, Ppoint from) {
  Px_nurbs_quad& c = w.cell(i, j);
  float u = from.x, v = from.y;
  for (; side <= 3; ++side) {
    Px_trim_seg* best = nullptr;
    for (int s = 0; s < c.num_segs; ++s) {
      Px_trim_seg& g = c.segs[s];
      if (g.used || g.in_side != side) continue;
      switch (side) {
        // Counter-clockwise means rising u on the bottom, rising v on the right, falling u on the
        // top and falling v on the left.
        case 0: if (g.in_u >= u && (!best || g.in_u < best->in_u)) best = &g; break;
        case 1: if (g.in_v >= v && (!best || g.in_v < best->in_v)) best = &g; break;
        case 2: if (g.in_u <= u && (!best || g.in_u > best->in_u)) best = &g; break;
        default: if (g.in_v <= v && (!best || g.in_v > best->in_v)) best = &g; break;
      }
    }
    if (best) return best;
    // After the first side the search must cover each following side from its beginning, so the
    // coordinate is set to the corner where that side starts.
    if (side == 0) v = w.ys[j].t;
    if (side == 1) u = w.xs[i + 1].t;
    if (side == 2) v = w.ys[j + 1].t;
  }
  return nullptr;
}

// Whether a on side lies before b in counter-clockwise order along that side.
bool pxBefore(int side, float au, float av, float bu, float bv) {
  switch (side) {
    case 0: return au < bu;
    case 1: return av < bv;
    case 2: return au > bu;
    default: return av > bv;
  }
}

// Cuts a cell into polygons by following a segment inwards and then the cell border
// counter-clockwise from its exit to the next entry, until the first segment is reached again. The
// visible area therefore lies to the left of the trimming curves. Each segment is used once, and
// one cell can yield several polygons.
void pxCellPolygons(PxTrimWork& w, int i, int j) {
  Px_nurbs_quad& c = w.cell(i, j);
  const Ppoint corner{w.xs[i].t, w.ys[j].t};
  while (!w.failed) {
    Px_trim_seg* first = pxSearchFrom(w, i, j, 0, corner);
    if (!first) return;
    Px_trim_seg* cur = first;
    for (;;) {
      const int start = w.list.loop_start[cur->loop];
      const int count = w.list.loop_count[cur->loop];
      // A segment whose exit index is smaller runs over the loop's end: with 10 points, entry 8
      // and exit 2 it takes 8, 9, 0, 1, 2.
      if (cur->out_index >= cur->in_index) {
        for (int k = cur->in_index; k <= cur->out_index; ++k) pxAddIndex(w, start + k);
      } else {
        for (int k = cur->in_index; k < count; ++k) pxAddIndex(w, start + k);
        for (int k = 0; k <= cur->out_index; ++k) pxAddIndex(w, start + k);
      }
      cur->used = 1;
      Px_trim_seg* next = nullptr;
      // When the exit comes before the segment's own entry in counter-clockwise order from the
      // lower left corner, no further segment is sought and the polygon returns to its first one.
      const bool closes = cur->out_side < cur->in_side ||
                          (cur->out_side == cur->in_side &&
                           pxBefore(cur->out_side, cur->out_u, cur->out_v, cur->in_u, cur->in_v));
      if (!closes) next = pxSearchFrom(w, i, j, cur->out_side, {cur->out_u, cur->out_v});
      if (!next) next = first;
      // Corner f is the end of side f, so the corners from d up to r - 1 lie between exit and
      // entry. Leaving through the top (2) and entering at the bottom (0) gives r = 4 and adds
      // corners 2 and 3. On a shared side either no corner is passed or, if the entry lies behind
      // the exit, all four.
      const int d = cur->out_side, e = next->in_side;
      int r;
      if (e > d)
        r = e;
      else if (e < d)
        r = e + 4;
      else
        r = pxBefore(d, next->in_u, next->in_v, cur->out_u, cur->out_v) ? d + 4 : d;
      for (int f = d; f < r; ++f) {
        pxAddCorner(w, i, j, f % 4);
        // The upper right corner (i + 1, j + 1) is visible. pxTrimEnd passes this on to the
        // neighbour on the right or above when no curve enters it.
        if (f % 4 == 1) c.corner_state = -1;
      }
      if (w.failed) return;
      if (next == first) break;
      cur = next;
    }
    // The polygon's normal; its convexity is not used, polygons stay as they are.
    Pvec3 normal{0, 0, 0};
    int convex = 0;
    pxconv_classify_fill_area(w.list.num_indices - w.curIndexStart, w.list.indices + w.curIndexStart,
                              w.list.points, &convex, &normal);
    pxEndPolygon(w, normal);
  }
}

// The normal is the cross product of the diagonals, which still works when two neighbouring
// corners coincide. For the unit square the diagonals are (-1, 1) and (-1, -1), whose product
// points along +z. If it vanishes, the mean of the four corner normals is used when there are any,
// without scaling it to length 1.
void pxWholeCell(PxTrimWork& w, int i, int j) {
  for (int corner = 0; corner < 4; ++corner) pxAddCorner(w, i, j, corner);
  if (w.failed) return;
  const Ptrim_list& l = w.list;
  const int* q = l.indices + w.curIndexStart;
  const Ppoint3 &p0 = l.points[q[0]], &p1 = l.points[q[1]], &p2 = l.points[q[2]], &p3 = l.points[q[3]];
  // Diagonals (i, j + 1) − (i + 1, j) and (i, j) − (i + 1, j + 1).
  const float d1[3] = {p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
  const float d2[3] = {p3.x - p1.x, p3.y - p1.y, p3.z - p1.z};
  const float n[3] = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2], d1[0] * d2[1] - d1[1] * d2[0]};
  Pvec3 normal;
  if (n[0] == 0 && n[1] == 0 && n[2] == 0) {
    normal = {0, 0, 0};
    if (w.normals) {
      for (int k = 0; k < 4; ++k) {
        normal.x += l.normals[q[k]].x / 4;
        normal.y += l.normals[q[k]].y / 4;
        normal.z += l.normals[q[k]].z / 4;
      }
    }
  } else {
    normal = pxNormalised(n[0], n[1], n[2]);
  }
  pxEndPolygon(w, normal);
}

// Releases only what the caller does not receive. After a failure it must run before
// pxFreeListOutputs, which resets the whole list and would lose the loop arrays.
void pxFreeWork(PxTrimWork& w) {
  if (w.cells)
    for (int64_t k = 0; k < int64_t(w.nu) * w.nv; ++k) std::free(w.cells[k].segs);
  std::free(w.cells);
  std::free(w.list.loop_count);
  std::free(w.list.loop_start);
  std::free(w.freeBasis);
  w.cells = nullptr;
  w.list.loop_count = w.list.loop_start = nullptr;
  w.freeBasis = nullptr;
}

void pxFreeListOutputs(Ptrim_list& l) {
  std::free(l.points);
  std::free(l.normals);
  std::free(l.polygons);
  std::free(l.polygon_normals);
  std::free(l.indices);
  l = Ptrim_list{};
}

bool pxAppendPolyline(Pid_polyline_data* out, Ppolyline line) {
  // Room for one record more than needed keeps an empty record behind the last one, not included
  // in num_polylines.
  void* q = std::realloc(out->polylines, sizeof(Ppolyline) * size_t(out->num_polylines + 2));
  if (!q) return false;
  out->polylines = static_cast<Ppolyline*>(q);
  out->polylines[out->num_polylines++] = line;
  out->polylines[out->num_polylines] = Ppolyline{};
  return true;
}

// Extra u samples through loops that would lie inside one column of cells.
template <class Loops>
bool pxSplitSmallLoops(PxTrimWork& w, Loops* loops, float*& extra) {
  const int order = w.patch->uOrder;
  const int loopCount = loops->loopCount;
  // Two basis arrays for at most one new sample per loop. They are separate from the axis pools,
  // whose slots belong to the regular samples.
  extra = static_cast<float*>(std::calloc(size_t(loopCount) * 2 * order + 1, sizeof(float)));
  if (!extra) return false;
  int used = 0;
  for (int l = 0; l < loopCount; ++l) {
    const auto& loop = loops->loops[l];
    float umin = INFINITY, umax = -INFINITY;
    if (loop.curveCount <= 0 || !loop.curves) continue;
    for (int c = 0; c < loop.curveCount; ++c) {
      const Ptrim_curve& curve = loop.curves[c];
      if (!pxValidTrimCurve(curve)) continue;
      const int dim = curve.rationality == 0 ? 3 : 2;
      for (int p = 0; p < curve.pointCount; ++p) {
        const float* cp = curve.points + int64_t(p) * dim;
        const float wgt = dim == 3 && cp[2] != 0.0f ? cp[2] : 1.0f;
        const float u = cp[0] / wgt;
        umin = std::fmin(umin, u);
        umax = std::fmax(umax, u);
      }
    }
    if (!(umin <= umax)) continue;
    for (int i = 0; i + 1 < w.nu; ++i) {
      if (w.xs[i].t <= umin && umin < w.xs[i + 1].t && umax <= w.xs[i + 1].t) {
        // Needs the room that pxTrimBegin reserved, one more sample per loop. Only the records
        // move; their basis arrays stay in place.
        std::memmove(w.xs + i + 2, w.xs + i + 1, sizeof(Px_nurbs_axis) * size_t(w.nu - i - 1));
        Px_nurbs_axis& s = w.xs[i + 1];
        s.t = (umin + umax) / 2;
        s.span = s.interval = w.xs[i].span;
        s.b = extra + used;
        s.db = extra + used + order;
        used += 2 * order;
        Px_Compute_B_vector(&s, w.normals, order - 1, w.patch->uKnots);
        ++w.nu;
        break;
      }
    }
  }
  return true;
}

// The iso-parameter polylines along u at v sample isoV, then along v at u sample isoU, cut where
// the loops cross them.
void pxIsoCurves(PxTrimWork& w, int isoU, int isoV, Pid_polyline_data* isos) {
  for (int dir = 0; dir < 2 && !w.failed; ++dir) {
    const bool alongU = dir == 0;
    const int s = alongU ? isoV : isoU;
    const int cellCount = alongU ? w.nu - 1 : w.nv - 1;
    const int side = alongU ? 0 : 3;
    Ppolyline line{0, 0, nullptr, nullptr};
    int cap = 0;
    bool open = false;
    auto add = [&](float a, int cellIndex) {
      if (!pxGrow(line.points, cap, line.num_points + 1, cellCount + 1, false)) return void(w.failed = true);
      const float u = alongU ? a : w.xs[s].t;
      const float v = alongU ? w.ys[s].t : a;
      const int uSpan = alongU ? pxSpanIn(w.xs, cellIndex, u) : w.xs[s].span;
      const int vSpan = alongU ? w.ys[s].span : pxSpanIn(w.ys, cellIndex, v);
      pxFreePoint(w, uSpan, vSpan, u, v, line.points + line.num_points, nullptr);
      ++line.num_points;
    };
    auto close = [&]() {
      // A line that is appended hands its points over to isos; one without points is dropped.
      if (line.num_points > 0 && !pxAppendPolyline(isos, line)) {
        std::free(line.points);
        w.failed = true;
      } else if (line.num_points == 0) {
        std::free(line.points);
      }
      line = Ppolyline{0, 0, nullptr, nullptr};
      cap = 0;
    };
    const bool normals = w.normals;
    // The polylines carry no normals, so their evaluation is switched off and the setting restored
    // after the walk.
    w.normals = false;
    for (int k = 0; k < cellCount && !w.failed; ++k) {
      const Px_nurbs_quad& c = alongU ? w.cell(k, s) : w.cell(s, k);
      const float start = alongU ? w.xs[k].t : w.ys[k].t;
      if (c.segs) {
        if (open) add(start, k);
        float* cuts = static_cast<float*>(std::malloc(sizeof(float) * 2 * size_t(c.num_segs)));
        if (!cuts) {
          w.failed = true;
          break;
        }
        int n = 0;
        // A loop meets the line either where it enters or where it leaves a cell through this
        // side, so each segment can contribute two cuts.
        for (int g = 0; g < c.num_segs; ++g) {
          if (c.segs[g].in_side == side) cuts[n++] = alongU ? c.segs[g].in_u : c.segs[g].in_v;
          if (c.segs[g].out_side == side) cuts[n++] = alongU ? c.segs[g].out_u : c.segs[g].out_v;
        }
        // In ascending order, each cut switches between hidden and visible: it ends the open line
        // or starts a new one at that point.
        std::sort(cuts, cuts + n);
        for (int g = 0; g < n && !w.failed; ++g) {
          add(cuts[g], k);
          if (open) close();
          open = !open;
        }
        std::free(cuts);
      } else if (c.num_segs == -1) {
        add(start, k);
        open = true;
      }
    }
    w.normals = normals;
    close();
  }
}

}  // namespace

namespace {

// One trimmed patch from its samples to its output: the working state, its own sample axes
// (the plain entry lends the static ones), iso indices and the trimming polylines so far.
struct PxPatchState {
  PxTrimWork w;
  Pid_nubss_data plain{};
  PxAxis* au = nullptr;
  PxAxis* av = nullptr;
  int isoU = 0, isoV = 0;
  float* extraBasis = nullptr;
  Pid_polyline_data trimOut{};
  bool wantTrims = false;
  bool wantIsos = false;
};

template <class Curve>
Pid_nubss_data pxPlainOf(const Pid_nubss_data_of<Curve>& p) {
  return {p.uOrder, p.vOrder, p.uKnotCount, p.uKnots, p.vKnotCount, p.vKnots, p.rationality,
          p.uPointCount, p.vPointCount, p.points, nullptr};
}

// Samples, cells and working list of a trimmed patch; false (nothing held) for a bad patch.
template <class Curve>
bool pxTrimBegin(PxPatchState& st, Pid_nubss_data_of<Curve>* patch, int u_count, int v_count, int flags,
                 bool trims, bool isos) {
  if (!patch || !patch->trimming || patch->trimming->loopCount <= 0 || !patch->trimming->loops) return false;
  st.plain = pxPlainOf(*patch);
  if (!pxValidPatch(&st.plain)) return false;
  auto* loops = patch->trimming;
  PxTrimWork& w = st.w;
  w.patch = &st.plain;
  w.normals = (flags & PX_NORMALS) != 0;
  const int64_t uc = u_count < 0 ? 0 : u_count, vc = v_count < 0 ? 0 : v_count;
  int64_t su = uc + 1, sv = vc + 1;
  // Iso curves need an even number of steps, so that a single interval has a sample in its middle.
  // A count of 4 would give 5 steps and is raised to 6, whose 7 samples have index 3 at the
  // centre.
  if (isos && su % 2 == 1) su = uc + 2;
  if (isos && sv % 2 == 1) sv = vc + 2;
  if (su > kMaxSamplesPerDirection || sv > kMaxSamplesPerDirection) return false;
  const Pid_nubss_data* p = &st.plain;
  const PxDirection du{p->uOrder, p->uKnotCount, p->uKnots, p->uPointCount};
  const PxDirection dv{p->vOrder, p->vKnotCount, p->vKnots, p->vPointCount};
  if (!pxSampleDirection(*st.au, du, int(su), flags) || !pxSampleDirection(*st.av, dv, int(sv), flags)) return false;
  // Room for one extra u sample per loop.
  if (!st.au->samples.reserve(int64_t(st.au->count) + loops->loopCount)) return false;
  w.xs = st.au->samples.data;
  w.ys = st.av->samples.data;
  w.nu = st.au->count;
  w.nv = st.av->count;
  auto isoIndex = [flags](const Px_nurbs_axis* axis, int count, const float* knots, int knotCount) {
    if (flags & PX_BEST_SUBDIV) {
      const float middle = (knots[0] + knots[knotCount - 1]) / 2;
      for (int k = 0; k < count; ++k)
        if (axis[k].t == middle) return k;
    }
    return (count - 1) / 2;
  };
  st.isoU = isoIndex(w.xs, w.nu, p->uKnots, p->uKnotCount);
  st.isoV = isoIndex(w.ys, w.nv, p->vKnots, p->vKnotCount);
  if (!pxSplitSmallLoops(w, loops, st.extraBasis)) return false;
  st.au->count = w.nu;
  // Kept aside because pxWalkCurve widens the outer samples for a while and needs the true borders
  // for clamping and restoring.
  w.uLo = w.xs[0].t;
  w.uHi = w.xs[w.nu - 1].t;
  w.vLo = w.ys[0].t;
  w.vHi = w.ys[w.nv - 1].t;
  st.wantTrims = trims;
  st.wantIsos = isos;
  if (int64_t(w.nu) * w.nv > kMaxGridPoints) {
    std::free(st.extraBasis);
    st.extraBasis = nullptr;
    return false;
  }
  w.cells = static_cast<Px_nurbs_quad*>(std::calloc(size_t(w.nu) * w.nv, sizeof(Px_nurbs_quad)));
  w.list.loop_count = static_cast<int*>(std::calloc(size_t(loops->loopCount), sizeof(int)));
  w.list.loop_start = static_cast<int*>(std::calloc(size_t(loops->loopCount), sizeof(int)));
  w.freeBasis = static_cast<float*>(std::malloc(sizeof(float) * 2 * size_t(p->uOrder + p->vOrder)));
  w.failed = !w.cells || !w.list.loop_count || !w.list.loop_start || !w.freeBasis;
  if (!w.failed && trims) {
    // Allocates the array with an empty record and then sets the count to 0, so that a patch
    // without visible curves still returns a non-null array.
    w.failed = !pxAppendPolyline(&st.trimOut, Ppolyline{});
    st.trimOut.num_polylines = 0;
  }
  return true;
}

// Appends the trimming polyline of a visible curve whose points started at local index c0.
void pxTrimPolyline(PxPatchState& st, int loop, int c0, const Ptrim_curve& curve) {
  PxTrimWork& w = st.w;
  if (!st.wantTrims || !curve.fourth || w.failed) return;
  // Only the start index is kept, because the point pool may still move. pxTrimEnd turns it into a
  // pointer.
  w.failed = !pxAppendPolyline(&st.trimOut, Ppolyline{w.list.loop_count[loop] - c0, w.list.loop_start[loop] + c0,
                                                      nullptr, nullptr});
}

// Cells, iso curves and output of a begun patch; everything working is freed.
void pxTrimEnd(PxPatchState& st, Pid_polygon_data* polygons, Pid_polyline_data* trims, Pid_polyline_data* isos) {
  PxTrimWork& w = st.w;
  // Rows go upwards and cells from left to right, because a cell without segments takes its state
  // from the left neighbour or, in the first column, from the one below. No curve crosses their
  // common side, so the visibility carries over. A cell (0, 0) without segments counts as hidden.
  for (int j = 0; j + 1 < w.nv && !w.failed; ++j) {
    for (int i = 0; i + 1 < w.nu && !w.failed; ++i) {
      Px_nurbs_quad& c = w.cell(i, j);
      if (c.segs) {
        pxCellPolygons(w, i, j);
        continue;
      }
      int state = 0;
      if (i > 0 || j > 0) {
        const Px_nurbs_quad& from = i > 0 ? w.cell(i - 1, j) : w.cell(i, j - 1);
        state = from.segs ? from.corner_state : from.num_segs;
      }
      c.num_segs = state;
      if (state == -1) pxWholeCell(w, i, j);
    }
  }
  if (!w.failed && st.wantIsos && isos) pxIsoCurves(w, st.isoU, st.isoV, isos);
  if (w.failed) {
    pxFreeWork(w);
    pxFreeListOutputs(w.list);
    std::free(st.trimOut.polylines);
    st.trimOut = Pid_polyline_data{};
    // Iso lines finished before the failure own their points, so these are freed with them.
    if (isos) pxFreePolylineData(isos, true);
    std::free(st.extraBasis);
    st.extraBasis = nullptr;
    return;
  }
  Ptrim_list& l = w.list;
  int at = 0;
  // The index array has reached its final place, so each polygon can now receive its part of it.
  for (int k = 0; k < l.num_polygons; ++k) {
    l.polygons[k].ints = l.indices + at;
    at += l.polygons[k].num_ints;
  }
  polygons->points = l.points;
  polygons->normals = l.normals;
  polygons->num_polygons = l.num_polygons;
  polygons->polygons = l.polygons;
  polygons->polygon_normals = l.polygon_normals;
  if (trims) {
    for (int k = 0; k < st.trimOut.num_polylines; ++k) {
      // Trimming polylines point into the polygon points instead of owning copies, so they may be
      // used only as long as the polygon data exists.
      st.trimOut.polylines[k].points = l.points + st.trimOut.polylines[k].start;
      st.trimOut.polylines[k].start = 0;
    }
    *trims = st.trimOut;
  } else {
    std::free(st.trimOut.polylines);
  }
  st.trimOut = Pid_polyline_data{};
  // The flat index array is reached through the first polygon; without polygons it is dropped.
  if (l.num_polygons == 0) std::free(l.indices);
  pxFreeWork(w);
  l = Ptrim_list{};
  std::free(st.extraBasis);
  st.extraBasis = nullptr;
}

}  // namespace

namespace {

template <class Curve>
void pxTrimmedPatch(Pid_nubss_data_of<Curve>* patch, int u_count, int v_count, int flags, Pid_polygon_data* polygons,
                    Pid_polyline_data* trims, Pid_polyline_data* isos) {
  // Clearing the results first means that every early return, and a failure in pxTrimEnd, leaves
  // them empty.
  if (polygons) *polygons = Pid_polygon_data{};
  if (trims) *trims = Pid_polyline_data{};
  if (isos) *isos = Pid_polyline_data{};
  if (!polygons) return;
  PxPatchState st;
  st.au = &pxAxisU;
  st.av = &pxAxisV;
  if (!pxTrimBegin(st, patch, u_count, v_count, flags, trims != nullptr, isos != nullptr)) return;
  auto* loops = patch->trimming;
  PxTrimWork& w = st.w;
  for (int l = 0; l < loops->loopCount && !w.failed; ++l) {
    const auto& loop = loops->loops[l];
    // The loop's first point follows directly after the points of the loop before it.
    w.list.loop_start[l] = w.list.num_points;
    w.list.loop_count[l] = 0;
    if (loop.curveCount <= 0 || !loop.curves) continue;
    for (int c = 0; c < loop.curveCount && !w.failed; ++c) {
      const int c0 = w.list.loop_count[l];
      pxApproxTrimCurve(w, l, c, loop.curves[c]);
      pxTrimPolyline(st, l, c0, loop.curves[c]);
    }
  }
  pxTrimEnd(st, polygons, trims, isos);
}

template <class Curve>
void pxPatchEntry(Pid_nubss_data_of<Curve>* patch, int u_count, int v_count, int flags, Pid_quad_data* quads,
                  Pid_polygon_data* polygons, Pid_polyline_data* trims, Pid_polyline_data* isos) {
  const bool trimmed = patch && patch->trimming && patch->trimming->loopCount > 0;
  Pid_nubss_data plain{};
  if (patch) plain = pxPlainOf(*patch);
  // An invalid patch clears only the results its kind would have filled: the grid without
  // trimming, the polygon and line outputs with it. The others are not touched.
  if (!patch || !pxValidPatch(&plain)) {
    if (trimmed) {
      if (polygons) *polygons = Pid_polygon_data{};
      if (trims) *trims = Pid_polyline_data{};
      if (isos) *isos = Pid_polyline_data{};
    } else if (quads) {
      pxClearQuads(quads);
    }
    return;
  }
  // The knots are shared with the caller's patch, so the trimmed path sees the adjusted values
  // although it receives patch, and the caller's arrays stay changed.
  pxNormaliseKnots(&plain);
  if (trimmed)
    pxTrimmedPatch(patch, u_count, v_count, flags, polygons, trims, isos);
  else
    pxComputeSimpleNURBS(&plain, u_count, v_count, flags, quads);
}

}  // namespace

// Unlike pxComputeNURBS, this uses the knots as they are, without splitting inner knots of full
// multiplicity.
void pxComputeTrimmedNURBS(Pid_nubss_data* patch, int u_count, int v_count, int flags, Pid_polygon_data* polygons,
                           Pid_polyline_data* trims, Pid_polyline_data* isos) {
  pxTrimmedPatch(patch, u_count, v_count, flags, polygons, trims, isos);
}

void pxComputeNURBS(Pid_nubss_data* patch, int u_count, int v_count, int flags, Pid_quad_data* quads,
                    Pid_polygon_data* polygons, Pid_polyline_data* trims, Pid_polyline_data* isos) {
  pxPatchEntry(patch, u_count, v_count, flags, quads, polygons, trims, isos);
}

void pxFreePolygonData(Pid_polygon_data* polygons) {
  if (!polygons) return;
  std::free(polygons->points);
  std::free(polygons->normals);
  // All polygons share one index array that begins at the first polygon, so a single free releases
  // it. The first polygon must therefore stay first.
  if (polygons->num_polygons > 0 && polygons->polygons) std::free(polygons->polygons[0].ints);
  std::free(polygons->polygons);
  std::free(polygons->polygon_normals);
  *polygons = Pid_polygon_data{};
}

// Iso curves own their points and need ownPoints set. Trimming polylines point into the polygon
// data and need it cleared, or those points would be freed twice.
void pxFreePolylineData(Pid_polyline_data* lines, bool ownPoints) {
  if (!lines) return;
  if (ownPoints)
    for (int k = 0; k < lines->num_polylines; ++k) std::free(lines->polylines[k].points);
  std::free(lines->polylines);
  *lines = Pid_polyline_data{};
}

// ---------------------------------------------------------------------------------------------
// Crack-free b-reps.

namespace {

using PcfTess = VxPhigsCrackFreeTess;

// Declares the walk's samples and crossings on the curve's edge instead of storing them.
struct PxDeclareSink {
  PxTrimWork& w;
  PcfTess::Pedge& edge;
  const PcfTess::Ptrim_curve& curve;
  float tP = 0, tQ = 0;
  int span = 0;

  void step(float from, float to, int s) {
    tP = from;
    tQ = to;
    span = s;
  }
  void declare(float t, float u, float v, int ci, int cj, int kind, int outSide, int inSide) {
    PcfTess::Pedge_addpoint a{};
    a.valid = 1;
    a.t = t;
    // Brings the curves on an edge to a common direction: with tmin 0 and tmax 1 a reversed
    // curve's 0.25 becomes 0.75.
    a.edge_t = curve.reversed ? curve.tmin + curve.tmax - t : t;
    a.kind = kind;
    a.curve = &curve;
    a.u = pxClamp(u, w.uLo, w.uHi);
    a.v = pxClamp(v, w.vLo, w.vHi);
    pxFreePoint(w, pxSpanIn(w.xs, ci, a.u), pxSpanIn(w.ys, cj, a.v), a.u, a.v, &a.point, &a.normal);
    a.x_axis = w.xs;
    a.y_axis = w.ys;
    a.cell_i = ci;
    a.cell_j = cj;
    a.out_side = outSide;
    a.in_side = inSide;
    edge.addedPoints.push_back(a);
  }
  void point(float u, float v, int ci, int cj) { declare(tQ, u, v, ci, cj, 0, 0, 0); }
  void crossing(float, float, int ci, int cj, int inSide, int outSide, float fraction) {
    // The crossing's parameter along the chord, its point on the curve itself.
    const float t = tP + fraction * (tQ - tP);
    // The chord's own crossing point is ignored. The point is taken from the curve, so that it
    // does not depend on this face's chords.
    const Ppoint c = pxTrimPoint(curve, span, t);
    declare(t, c.x, c.y, ci, cj, 1, outSide, inSide);
  }
};

// The curve's part of its loop from its edge's merged points, in increasing curve parameter.
void pxAddFromEdge(PxTrimWork& w, int loop, const PcfTess::Pedge& edge, const PcfTess::Ptrim_curve& curve) {
  const int n = edge.ints.size();
  const PcfTess::Pedge_addpoint* last = nullptr;
  for (int r = 0; r < n && !w.failed; ++r) {
    // The edge order is read backwards for a reversed curve, which yields rising parameters of the
    // curve itself.
    const int at = edge.ints[curve.reversed ? n - 1 - r : r];
    if (at < 0 || at >= edge.addedPoints.size()) continue;
    const PcfTess::Pedge_addpoint& p = edge.addedPoints[at];
    if (!p.valid) continue;
    if (p.curve == &curve) {
      last = &p;
      const int idx = pxStoreGiven(w, loop, p.point, p.normal);
      // Only crossings of this curve can open a segment, since the cells of other curves belong to
      // another grid or another walk.
      if (p.kind == 1 && idx >= 0 && p.cell_i >= 0 && p.cell_i < w.nu - 1 && p.cell_j >= 0 && p.cell_j < w.nv - 1)
        pxAddSegment(w, loop, idx, p.u, p.v, p.cell_i, p.cell_j, p.in_side, p.out_side);
    } else if (last) {
      // A point declared by another curve keeps its exact position, which closes the crack, but
      // takes the last normal of this curve. Such points ahead of this curve's first own point are
      // left out.
      pxStoreGiven(w, loop, p.point, last->normal);
    }
  }
}

// One face between the passes: its own sample axes and working state.
struct PxFaceState {
  PxAxis u, v;
  PxPatchState st;
  bool begun = false;
};

void pxFreeAxis(PxAxis& a) {
  std::free(a.samples.data);
  std::free(a.b.data);
  std::free(a.db.data);
  a = PxAxis{};
}

}  // namespace

// Sorts indices rather than the points themselves, and equal parameters keep the order of
// declaration.
void VxPhigsCrackFreeTess::pxSortEdgePoints(Pedge* edge) {
  if (!edge) return;
  const QsArray<Pedge_addpoint>& pts = edge->addedPoints;
  edge->ints.assignArithmeticalSuite(pts.size(), 0, 1);
  std::stable_sort(edge->ints.vbegin(), edge->ints.vend(),
                   [&](int a, int b) { return pts[a].edge_t < pts[b].edge_t; });
  for (int k = 0; k + 1 < edge->ints.size(); ++k) {
    Pedge_addpoint& p = edge->addedPoints[edge->ints[k]];
    Pedge_addpoint& q = edge->addedPoints[edge->ints[k + 1]];
    // Where a sample and a crossing nearly coincide the sample is dropped, because the crossing is
    // needed to form a segment. A sample at 0.5 and a crossing at 0.5004 leave only the crossing.
    if (q.edge_t - p.edge_t < 0.001f && p.kind != q.kind) (p.kind == 0 ? p : q).valid = 0;
  }
}

void VxPhigsCrackFreeTess::pxComputeNURBS(Pid_nubss_data* patch, int u_count, int v_count, int flags,
                                          Pid_quad_data* quads, Pid_polygon_data* polygons, Pid_polyline_data* trims,
                                          Pid_polyline_data* isos) {
  pxPatchEntry(patch, u_count, v_count, flags, quads, polygons, trims, isos);
}

// Works in two passes, because a face can build its loops only when every face on its edges has
// declared its points. The output arrays need one entry per face; a face without usable trimming
// gets empty ones.
void VxPhigsCrackFreeTess::pxComputeBREP(Pbrep* brep, const VxTessDriver& driver, int flags, Pid_quad_data*,
                                         Pid_polygon_data* polygons, Pid_polyline_data* trims,
                                         Pid_polyline_data* isos) {
  if (!brep || !polygons || !trims) return;
  const int faceCount = brep->faces.size();
  const int edgeCount = brep->edges.size();
  for (int e = 0; e < edgeCount; ++e) {
    brep->edges[e].addedPoints.clear();
    brep->edges[e].ints.clear();
  }
  auto edgeOf = [&](const Ptrim_curve& c) { return c.edgeIndex >= 0 && c.edgeIndex < edgeCount; };
  // Sized once and not changed afterwards, since each begun state holds pointers into itself and
  // its axes.
  std::vector<PxFaceState> faces(size_t(faceCount < 0 ? 0 : faceCount));
  // Analysis: every face declares its points on its edges.
  for (int f = 0; f < faceCount; ++f) {
    Pid_nubss_data& face = brep->faces[f];
    PxFaceState& fs = faces[size_t(f)];
    fs.st.au = &fs.u;
    fs.st.av = &fs.v;
    const int uc = driver.computeSurfTessU(face.uKnotCount), vc = driver.computeSurfTessV(face.vKnotCount);
    fs.begun = pxTrimBegin(fs.st, &face, uc, vc, flags, true, isos != nullptr);
    if (!fs.begun) continue;
    PxTrimWork& w = fs.st.w;
    for (int l = 0; l < face.trimming->loopCount && !w.failed; ++l) {
      const Ptrim_loop& loop = face.trimming->loops[l];
      for (int c = 0; c < loop.curveCount && loop.curves && !w.failed; ++c) {
        const Ptrim_curve& curve = loop.curves[c];
        // Types above 8 are not merged along the edge; the second pass approximates types 9 to 11
        // for each face on its own.
        if (!edgeOf(curve) || curve.approxType > 8) continue;
        const int count = pxTrimCount(curve);
        if (count < 0) continue;
        PxDeclareSink sink{w, brep->edges[curve.edgeIndex], curve};
        pxWalkCurve(w, curve, count, sink);
      }
    }
  }
  for (int e = 0; e < edgeCount; ++e) pxSortEdgePoints(&brep->edges[e]);
  // Tessellation: every face builds its loops from its edges' merged points.
  for (int f = 0; f < faceCount; ++f) {
    PxFaceState& fs = faces[size_t(f)];
    polygons[f] = Pid_polygon_data{};
    trims[f] = Pid_polyline_data{};
    if (isos) isos[f] = Pid_polyline_data{};
    if (!fs.begun) continue;
    Pid_nubss_data& face = brep->faces[f];
    PxTrimWork& w = fs.st.w;
    for (int l = 0; l < face.trimming->loopCount && !w.failed; ++l) {
      const Ptrim_loop& loop = face.trimming->loops[l];
      w.list.loop_start[l] = w.list.num_points;
      w.list.loop_count[l] = 0;
      for (int c = 0; c < loop.curveCount && loop.curves && !w.failed; ++c) {
        const Ptrim_curve& curve = loop.curves[c];
        // pxAddFromEdge does not start a new chain of segments by itself, so the link to the
        // previous loop is cut here.
        if (c == 0) w.oldQuad = nullptr;
        if (!edgeOf(curve)) continue;
        const int c0 = w.list.loop_count[l];
        if (curve.approxType >= 9 && curve.approxType <= 11) {
          pxApproxTrimCurve(w, l, c, curve);
        } else if (curve.approxType >= 2 && curve.approxType <= 8) {
          pxAddFromEdge(w, l, brep->edges[curve.edgeIndex], curve);
        }
        pxTrimPolyline(fs.st, l, c0, curve);
      }
    }
    pxTrimEnd(fs.st, polygons + f, trims + f, isos ? isos + f : nullptr);
  }
  // The axes can go only now, because pxTrimEnd still evaluates cell corners and iso curves from
  // them.
  for (PxFaceState& fs : faces) {
    pxFreeAxis(fs.u);
    pxFreeAxis(fs.v);
  }
}
