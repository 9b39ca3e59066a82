#include "geometry/Operation/Tessellation/VxPhigsTess.h"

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
  T* data = nullptr;
  int64_t size = 0;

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
  PxPool<Px_nurbs_axis> samples;
  PxPool<float> b;
  PxPool<float> db;
  int count = 0;
};

PxAxis pxAxisU;
PxAxis pxAxisV;

// One direction of a patch: order, knots and control point count.
struct PxDirection {
  int order;
  int knotCount;
  float* knots;
  int pointCount;
};

bool pxValidDirection(const PxDirection& d) {
  if (d.order < 2 || d.pointCount < d.order || !d.knots) return false;
  if (int64_t(d.knotCount) != int64_t(d.pointCount) + d.order) return false;
  for (int i = 0; i < d.knotCount; ++i) {
    if (!std::isfinite(d.knots[i])) return false;
    if (i > 0 && d.knots[i] < d.knots[i - 1]) return false;
  }
  return true;
}

int pxStride(const Pid_nubss_data* p) { return p->rationality == 0 ? 4 : 3; }

bool pxValidPatch(const Pid_nubss_data* p) {
  if (!p || !p->points || (p->rationality != 0 && p->rationality != 1)) return false;
  if (!pxValidDirection({p->uOrder, p->uKnotCount, p->uKnots, p->uPointCount}) ||
      !pxValidDirection({p->vOrder, p->vKnotCount, p->vKnots, p->vPointCount}))
    return false;
  const int64_t floats = int64_t(p->uPointCount) * p->vPointCount * pxStride(p);
  if (floats > INT32_MAX) return false;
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
  const int64_t capacity = (int64_t(steps) + 2) * (n + 1) + int64_t(steps) / 2 + 2;
  if (capacity > kMaxSamplesPerDirection) return false;
  if (!axis.samples.reserve(capacity) || !axis.b.reserve(capacity * d.order) ||
      (normals && !axis.db.reserve(capacity * d.order)))
    return false;
  axis.count = 0;
  const float middle = (k[0] + k[d.knotCount - 1]) / 2;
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
      if ((flags & PX_BEST_SUBDIV) && k[i] < middle && middle < k[i + 1]) {
        c = pxComputeBestSubdiv(k[i], k[i + 1], middle, steps);
        armed = true;
      }
      const float step = (k[i + 1] - k[i]) / float(c);
      float t = k[i];
      for (int l = 0; l < c; ++l) {
        Px_nurbs_axis* s = next(t, l == 0 && axis.count > 0 ? i - 1 : i, i);
        if (!s) return false;
        if (armed && std::fabs(t - middle) <= step / 2) {
          s->t = middle;
          armed = false;
        }
        Px_Compute_B_vector(s, normals, degree, d.knots);
        t += step;
      }
    } else {
      ++mult;
      if (mult == degree && normals && axis.count > 0) {
        // A crease knot: the point from the left at the knot, the normal just before it.
        const Px_nurbs_axis prev = axis.samples.data[axis.count - 1];
        Px_nurbs_axis* s = next(k[i], prev.span, prev.span);
        if (!s) return false;
        Px_Compute_B_vector(s, 0, degree, d.knots);
        s->t = k[i] - (k[i] - prev.t) * 0.001f;
        float keep[64];
        float* basis = d.order <= 64 ? keep : static_cast<float*>(std::malloc(sizeof(float) * d.order));
        if (!basis) return false;
        std::memcpy(basis, s->b, sizeof(float) * d.order);
        Px_Compute_B_vector(s, 1, degree, d.knots);
        std::memcpy(s->b, basis, sizeof(float) * d.order);
        if (basis != keep) std::free(basis);
      }
    }
  }
  Px_nurbs_axis* last = next(k[n], n - 1, n - 1);
  if (!last) return false;
  Px_Compute_B_vector(last, normals, degree, d.knots);
  return true;
}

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
  if (s.w == 0.0f)
    *point = {0, 0, 0};
  else
    *point = {s.a[0] / s.w, s.a[1] / s.w, s.a[2] / s.w};
  if (!withNormal) return;
  float tu[3], tv[3];
  for (int c = 0; c < 3; ++c) {
    tu[c] = s.w * s.au[c] - s.a[c] * s.wu;
    tv[c] = s.w * s.av[c] - s.a[c] * s.wv;
  }
  auto small = [](const float* v) {
    return std::fabs(v[0]) < 0.0001f && std::fabs(v[1]) < 0.0001f && std::fabs(v[2]) < 0.0001f;
  };
  *degenerate = (small(tu) ? 1 : 0) + (small(tv) ? 2 : 0);
  if (*degenerate) return;
  const float n[3] = {tu[1] * tv[2] - tu[2] * tv[1], tu[2] * tv[0] - tu[0] * tv[2], tu[0] * tv[1] - tu[1] * tv[0]};
  const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (len > 0.0f && std::isfinite(len)) *normal = {n[0] / len, n[1] / len, n[2] / len};
}

// A copy of sample idx of axis moved a hundredth of an interval towards its neighbour, with its
// own basis arrays in store (2 × order floats).
Px_nurbs_axis pxMovedSample(const Px_nurbs_axis* axis, int count, int idx, int degree, float* knots, float* store) {
  Px_nurbs_axis s = axis[idx];
  s.b = store;
  s.db = store + degree + 1;
  if (count < 2) {
    Px_Compute_B_vector(&s, 1, degree, knots);
    return s;
  }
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
  if (!again) *normal = repaired;
  std::free(store);
}

void pxClearQuads(Pid_quad_data* q) {
  q->num_u = q->num_v = 0;
  q->points = nullptr;
  q->normals = nullptr;
}

void pxNormaliseDirection(int order, int knotCount, float* knots) {
  if (!knots) return;
  for (int i = 0; i < knotCount; ++i) {
    int d = i + 1;
    while (d < knotCount && knots[d] == knots[i]) ++d;
    if (i > 0 && d != knotCount && d - i >= order) knots[d - 1] += (knots[d - 1] - knots[i - 1]) / 1000;
  }
}

}  // namespace

void Px_Compute_B_vector(Px_nurbs_axis* s, int with_derivative, int degree, float* knots) {
  const int a = s->span;
  const float t = s->t;
  float* B = s->b;
  B[degree] = 1.0f;
  if (with_derivative)
    for (int k = 0; k <= degree; ++k) s->db[k] = 0.0f;
  for (int r = 1; r <= degree; ++r) {
    if (with_derivative && r == degree) {
      for (int k = 1; k <= degree; ++k) {
        const int g = a - degree + k;
        const float len = knots[g + degree] - knots[g];
        if (len == 0.0f) continue;
        const float c = 1.0f / len;
        s->db[k - 1] -= c * B[k];
        s->db[k] += c * B[k];
      }
    }
    B[degree - r] = 0.0f;
    for (int k = degree - r + 1; k <= degree; ++k) {
      const int g = a - degree + k;
      const float len = knots[g + r] - knots[g];
      const float alpha = len != 0.0f ? (t - knots[g]) / len : 0.0f;
      B[k - 1] += (1.0f - alpha) * B[k];
      B[k] = alpha * B[k];
    }
  }
}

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
    if (r1 < 0.95f * best) {
      best = r1;
      result = c;
    }
    const float r2 = step - r1;
    if (r2 < 0.95f * best) {
      best = r2;
      result = c;
    }
    return best < 0.001f;
  };
  if (n < 1 || !(len > 0.0f)) return n;
  for (int c = n; c <= hi; ++c)
    if (tryCandidate(c)) return result;
  for (int c = n - 1; c >= lo; --c)
    if (tryCandidate(c)) return result;
  return result;
}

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
  const int64_t floats = int64_t(c->num_points) * (c->rationality == 1 ? 3 : 4);
  for (int64_t k = 0; k < floats; ++k)
    if (!std::isfinite(c->points[k])) return false;
  return true;
}

PxPool<float> pxCurveCoef;

// de Boor's algorithm over the order control points ending at span.
bool pxCurvePoint(const Pcurve_geom_spline* c, int span, float t, Ppoint3* out) {
  const int d = c->order - 1;
  const int dim = c->rationality == 1 ? 3 : 4;
  if (!pxCurveCoef.reserve(int64_t(c->order) * dim)) return false;
  float* P = pxCurveCoef.data;
  std::memcpy(P, c->points + int64_t(span - d) * dim, sizeof(float) * size_t(c->order) * dim);
  const float* k = c->knots;
  for (int r = 1; r <= d; ++r) {
    for (int j = d; j >= r; --j) {
      const int idx = span - d + j;
      const float len = k[idx + d - r + 1] - k[idx];
      const float alpha = len != 0.0f ? (t - k[idx]) / len : 0.0f;
      for (int e = 0; e < dim; ++e) P[j * dim + e] = (1.0f - alpha) * P[(j - 1) * dim + e] + alpha * P[j * dim + e];
    }
  }
  const float* r = P + d * dim;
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
        if (tmin > t && tmin < t + h) add(span, tmin);
        if (tmax > t && tmax < t + h && tmax >= tmin) add(span, tmax);
        t += h;
      }
    } else {
      ++mult;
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

void pxComputeNURBS(Pid_nubss_data* patch, int u_count, int v_count, int flags, Pid_quad_data* quads,
                    Pid_polygon_data* polygons, Pid_polyline_data* trims, Pid_polyline_data* isos) {
  const bool trimmed = patch && patch->trimming && patch->trimming->loopCount > 0;
  if (trimmed) {
    // Trimmed patches are not tessellated yet: their outputs are left empty.
    if (polygons) *polygons = {};
    if (trims) *trims = {};
    if (isos) *isos = {};
    return;
  }
  if (!pxValidPatch(patch)) {
    if (quads) pxClearQuads(quads);
    return;
  }
  pxNormaliseKnots(patch);
  pxComputeSimpleNURBS(patch, u_count, v_count, flags, quads);
}
