// Curve networks on the C layer: families made compatible, the common parameters of their
// crossings (with the families fitted anew so that the crossings fall on them), surfaces made
// compatible, and the small record, point and error helpers of these constructions. The
// interpolation knots, net fits and skinning live with the other fits in NLibSurfaceFit.cpp.

#include "platform/kit/NLibNetwork.h"

#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/NLibEval.h"
#include "platform/kit/NLibRecords.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct NLibError {
  int code = 0;
  const char* routine = "";
};
NLibError g_nlibError;

// The curve's control points all within a relative 1e-12 of the first.
bool networkIsPoint(const curve& c) {
  const IwVector3d first = NLibRecords::cartesian(c.pol->Pw[0]);
  const double scale = 1e-12 * (1.0 + first.Length());
  for (int32_t k = 1; k <= c.pol->n; ++k)
    if ((NLibRecords::cartesian(c.pol->Pw[k]) - first).Length() > scale) return false;
  return true;
}

bool networkIncreasing(const double* t, int32_t n) {
  for (int32_t k = 0; k <= n; ++k)
    if (!std::isfinite(t[k]) || (k > 0 && !(t[k] > t[k - 1]))) return false;
  return true;
}

// An increasing map through (s[k], x[k]), k = 0 … n, for increasing x: the natural cubic spline
// (twice differentiable, so that curves composed with it are fitted quickly) where it increases
// throughout, else Hermite pieces whose slopes are the harmonic means of the neighbouring secants
// (zero where the secants change sign), which keep any order the values have.
class NetworkMap {
public:
  NetworkMap(const double* s, const std::vector<double>& x) : m_s(s), m_x(x), m_d(x.size(), 0.0), m_M(x.size(), 0.0) {
    const size_t n = x.size() - 1;
    std::vector<double> secant(n);
    for (size_t k = 0; k < n; ++k) secant[k] = (x[k + 1] - x[k]) / (s[k + 1] - s[k]);
    m_d[0] = secant[0];
    m_d[n] = secant[n - 1];
    for (size_t k = 1; k < n; ++k)
      m_d[k] = secant[k - 1] * secant[k] > 0.0 ? 2.0 / (1.0 / secant[k - 1] + 1.0 / secant[k]) : 0.0;
    // Second derivatives of the natural spline (zero at both ends), by the tridiagonal sweep.
    if (n >= 2) {
      std::vector<double> c(n + 1, 0.0), r(n + 1, 0.0);
      for (size_t k = 1; k < n; ++k) {
        const double h0 = s[k] - s[k - 1], h1 = s[k + 1] - s[k];
        const double diagonal = 2.0 * (h0 + h1) - h0 * c[k - 1];
        c[k] = h1 / diagonal;
        r[k] = (6.0 * (secant[k] - secant[k - 1]) - h0 * r[k - 1]) / diagonal;
      }
      for (size_t k = n - 1; k >= 1; --k) m_M[k] = r[k] - c[k] * m_M[k + 1];
    }
    m_smooth = true;
    for (size_t k = 0; k < n && m_smooth; ++k)
      for (int q = 0; q <= 8 && m_smooth; ++q) m_smooth = slope(k, s[k] + (s[k + 1] - s[k]) * q / 8) > 0.0;
  }

  double operator()(double u) const {
    const size_t n = m_x.size() - 1;
    size_t k = 0;
    while (k + 1 < n && u > m_s[k + 1]) ++k;
    const double h = m_s[k + 1] - m_s[k];
    if (m_smooth) {
      const double a = (m_s[k + 1] - u) / h, b = (u - m_s[k]) / h;
      return a * m_x[k] + b * m_x[k + 1] + ((a * a * a - a) * m_M[k] + (b * b * b - b) * m_M[k + 1]) * h * h / 6.0;
    }
    const double t = (u - m_s[k]) / h;
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * m_x[k] + (t3 - 2 * t2 + t) * h * m_d[k] + (-2 * t3 + 3 * t2) * m_x[k + 1] +
           (t3 - t2) * h * m_d[k + 1];
  }

private:
  // The natural spline's slope at u in piece k.
  double slope(size_t k, double u) const {
    const double h = m_s[k + 1] - m_s[k];
    const double a = (m_s[k + 1] - u) / h, b = (u - m_s[k]) / h;
    return (m_x[k + 1] - m_x[k]) / h + ((1.0 - 3.0 * a * a) * m_M[k] + (3.0 * b * b - 1.0) * m_M[k + 1]) * h / 6.0;
  }

  const double* m_s;
  std::vector<double> m_x;
  std::vector<double> m_d;
  std::vector<double> m_M;
  bool m_smooth = false;
};

// Point of c at u, u clamped to its domain.
IwVector3d networkPoint(const curve& c, double u) {
  const double lo = c.knt->U[0], hi = c.knt->U[c.knt->m];
  double out[1][3];
  nlib_curveDerivs(c, std::min(hi, std::max(lo, u)), 0, 1, out);
  return IwVector3d(out[0][0], out[0][1], out[0][2]);
}

// Curves C[0 … last] of one degree fitted anew on one knot vector over [common[0], common[cross]]
// so that curve k passes its crossing j (old parameter param(k, j)) at common[j] and follows the
// old curve between the crossings. Nothing changes when every crossing already lies at its common
// parameter and the curves already span them.
bool networkRefitFamily(curve** C, int32_t last, int32_t cross, const std::function<double(int32_t, int32_t)>& param,
                        const double* common, stacks* S) {
  const curve& first = *C[0];
  const int p = first.p;
  const double lo = common[0], hi = common[cross];
  const double same = 1e-9 * (hi - lo);
  // A point curve is the same point at every parameter: its crossings need no place of their own.
  std::vector<bool> point(size_t(last) + 1);
  for (int32_t k = 0; k <= last; ++k) point[size_t(k)] = networkIsPoint(*C[k]);
  bool aligned = std::fabs(first.knt->U[0] - lo) <= same && std::fabs(first.knt->U[first.knt->m] - hi) <= same;
  for (int32_t k = 0; k <= last && aligned; ++k)
    for (int32_t j = 0; j <= cross && aligned && !point[size_t(k)]; ++j)
      aligned = std::fabs(param(k, j) - common[j]) <= same;
  if (aligned) return true;

  // The size of the family, which sets how closely the new curves follow the old ones.
  IwVector3d low(1e300, 1e300, 1e300), high(-1e300, -1e300, -1e300);
  for (int32_t k = 0; k <= last; ++k)
    for (int32_t i = 0; i <= C[k]->pol->n; ++i) {
      const IwVector3d P = NLibRecords::cartesian(C[k]->pol->Pw[i]);
      low = IwVector3d(std::min(low.x(), P.x()), std::min(low.y(), P.y()), std::min(low.z(), P.z()));
      high = IwVector3d(std::max(high.x(), P.x()), std::max(high.y(), P.y()), std::max(high.z(), P.z()));
    }
  const double tolerance = 1e-6 * (1.0 + (high - low).Length());

  std::vector<NetworkMap> maps;
  for (int32_t k = 0; k <= last; ++k) {
    std::vector<double> x(size_t(cross) + 1);
    for (int32_t j = 0; j <= cross; ++j) x[size_t(j)] = point[size_t(k)] ? common[j] : param(k, j);
    maps.emplace_back(common, x);
  }
  auto target = [&](int32_t k, double s) { return networkPoint(*C[k], maps[size_t(k)](s)); };

  // The family's common knots gather every curve's own: a start near one curve's share of them.
  const int32_t spansEach = std::max<int32_t>(1, nlib_spanCount(first) / (last + 1));
  for (int32_t per = std::max<int32_t>(1, (spansEach + cross - 1) / cross); per <= 64; per *= 2) {
    // Knots: the common parameters, each gap cut into per equal spans.
    std::vector<double> U(size_t(p) + 1, lo);
    for (int32_t j = 0; j < cross; ++j)
      for (int32_t s = 1; s <= per; ++s)
        U.push_back(s == per ? common[j + 1] : common[j] + (common[j + 1] - common[j]) * s / per);
    U.pop_back();
    U.insert(U.end(), size_t(p) + 1, hi);
    const int32_t m = int32_t(U.size()) - 1;
    const int32_t count = m - p;
    // Samples inside every span, and the crossings as constraints.
    const int inside = 2 * p + 2;
    std::vector<double> samples;
    for (int32_t k = p; k < m - p; ++k)
      for (int s = 0; s < inside; ++s) samples.push_back(U[size_t(k)] + (U[size_t(k) + 1] - U[size_t(k)]) * (s + 0.5) / inside);
    const Eigen::Index constraints = cross + 1;
    // The normal equations gathered sample by sample (each touches p + 1 control points), the
    // crossings as constraints beside them.
    Eigen::MatrixXd K = Eigen::MatrixXd::Zero(count + constraints, count + constraints);
    Eigen::MatrixXd rhs = Eigen::MatrixXd::Zero(count + constraints, 3 * (last + 1));
    double N[NLIB_MAX_DEGREE + 1];
    for (double u : samples) {
      const int32_t span = nlib_findSpan(U.data(), m, p, u, 1);
      nlib_basis(U.data(), p, span, u, N);
      for (int a = 0; a <= p; ++a)
        for (int b = 0; b <= p; ++b) K(span - p + a, span - p + b) += N[a] * N[b];
      for (int32_t k = 0; k <= last; ++k) {
        const IwVector3d P = target(k, u);
        for (int a = 0; a <= p; ++a) {
          rhs(span - p + a, 3 * k) += N[a] * P.x();
          rhs(span - p + a, 3 * k + 1) += N[a] * P.y();
          rhs(span - p + a, 3 * k + 2) += N[a] * P.z();
        }
      }
    }
    for (int32_t j = 0; j <= cross; ++j) {
      const int32_t span = nlib_findSpan(U.data(), m, p, common[j], 1);
      nlib_basis(U.data(), p, span, common[j], N);
      for (int a = 0; a <= p; ++a) K(count + j, span - p + a) = K(span - p + a, count + j) = N[a];
      for (int32_t k = 0; k <= last; ++k) {
        const IwVector3d P = networkPoint(*C[k], param(k, j));
        rhs(count + j, 3 * k) = P.x(), rhs(count + j, 3 * k + 1) = P.y(), rhs(count + j, 3 * k + 2) = P.z();
      }
    }
    const Eigen::PartialPivLU<Eigen::MatrixXd> lu(K);
    const Eigen::MatrixXd X = lu.solve(rhs);
    // A singular system (too few samples for the knots) shows in the residual.
    if (!X.allFinite() || (K * X - rhs).norm() > 1e-8 * (1.0 + rhs.norm())) continue;
    // The new curves, checked between the samples.
    std::vector<curve*> made;
    for (int32_t k = 0; k <= last; ++k) {
      curve* c = S_getcur(count - 1, short(p), S);
      if (!c) return false;
      std::copy(U.begin(), U.end(), c->knt->U);
      for (int32_t i = 0; i < count; ++i) c->pol->Pw[i] = cpoint{X(i, 3 * k), X(i, 3 * k + 1), X(i, 3 * k + 2), NLIB_NONRATIONAL};
      made.push_back(c);
    }
    double worst = 0.0;
    for (int32_t k = 0; k <= last; ++k)
      for (int32_t i = p; i < m - p; ++i)
        for (int s = 0; s <= inside; ++s) {
          const double u = U[size_t(i)] + (U[size_t(i) + 1] - U[size_t(i)]) * s / inside;
          worst = std::max(worst, (networkPoint(*made[size_t(k)], u) - target(k, u)).Length());
        }
    if (worst <= tolerance || per * 2 > 64) {
      for (int32_t k = 0; k <= last; ++k) *C[k] = *made[size_t(k)];
      return true;
    }
  }
  return false;
}

// in copied into out with storage from stack.
bool networkCopySurface(const surface& in, surface* out, stacks* stack) {
  U_inisur(out);
  if (U_surchk(out, in.net->n, in.net->m, in.p, in.q, in.knu->m, in.knv->m, "N_toosco", stack) != 0) return false;
  for (int32_t i = 0; i <= in.net->n; ++i)
    std::copy(in.net->Pw[i], in.net->Pw[i] + in.net->m + 1, out->net->Pw[i]);
  std::copy(in.knu->U, in.knu->U + in.knu->m + 1, out->knu->U);
  std::copy(in.knv->U, in.knv->U + in.knv->m + 1, out->knv->U);
  return true;
}

// One direction of N_toosco on kit copies: common parameter ranges (those of the first where all
// agree, [0, 1] where they differ, in both directions whichever is asked) and one degree in the
// direction, the largest.
bool networkSurfacesAligned(std::vector<std::unique_ptr<IwBSplineSurface>>& work, IwSurfParamType dir) {
  const IwExtent2d first = work[0]->GetNaturalUVDomain();
  bool uDiffer = false, vDiffer = false;
  for (const auto& s : work) {
    const IwExtent2d d = s->GetNaturalUVDomain();
    uDiffer |= d.GetInterval(0).GetMin() != first.GetInterval(0).GetMin() ||
               d.GetInterval(0).GetMax() != first.GetInterval(0).GetMax();
    vDiffer |= d.GetInterval(1).GetMin() != first.GetInterval(1).GetMin() ||
               d.GetInterval(1).GetMax() != first.GetInterval(1).GetMax();
  }
  if (uDiffer || vDiffer) {
    const IwExtent1d u = uDiffer ? IwExtent1d(0.0, 1.0) : first.GetInterval(0);
    const IwExtent1d v = vDiffer ? IwExtent1d(0.0, 1.0) : first.GetInterval(1);
    for (const auto& s : work)
      if (s->Reparameterize(u.GetMin(), u.GetMax(), v.GetMin(), v.GetMax()) != IW_SUCCESS) return false;
  }
  uint32_t degree = 0;
  for (const auto& s : work) degree = std::max(degree, s->GetDegree(dir));
  for (const auto& s : work)
    if (s->GetDegree(dir) < degree && s->DegreeElevate(dir, degree) != IW_SUCCESS) return false;
  return true;
}

// The knots X (sorted, inside the domain) inserted into s along u (alongU) or v, on the record:
// every line of the net across the direction refined at once (Boehm's refinement of the knot
// vector, in homogeneous form), new storage from stack.
bool networkRefine(surface* s, bool alongU, const std::vector<double>& X, stacks* stack) {
  if (X.empty()) return true;
  const knotvector& K = alongU ? *s->knu : *s->knv;
  const int p = alongU ? s->p : s->q;
  const int32_t n = alongU ? s->net->n : s->net->m, lines = alongU ? s->net->m : s->net->n;
  const int32_t m = K.m, r = int32_t(X.size()) - 1;
  const double* U = K.U;
  surface out;
  U_inisur(&out);
  const int32_t nu = alongU ? s->net->n + r + 1 : s->net->n, nv = alongU ? s->net->m : s->net->m + r + 1;
  if (U_surchk(&out, nu, nv, s->p, s->q, alongU ? m + r + 1 : s->knu->m, alongU ? s->knv->m : m + r + 1, "N_toosco",
               stack) != 0)
    return false;
  std::vector<double> Ubar(size_t(m + r + 2));
  const int32_t a = nlib_findSpan(U, m, p, X.front(), 1), b = nlib_findSpan(U, m, p, X.back(), 1) + 1;
  for (int32_t j = 0; j <= a; ++j) Ubar[size_t(j)] = U[j];
  for (int32_t j = b + p; j <= m; ++j) Ubar[size_t(j + r + 1)] = U[j];
  std::vector<std::array<double, 4>> Pw(size_t(n) + 1), Qw(size_t(n + r) + 2);
  for (int32_t line = 0; line <= lines; ++line) {
    bool marker = true;
    for (int32_t i = 0; i <= n; ++i) {
      const cpoint& P = alongU ? s->net->Pw[i][line] : s->net->Pw[line][i];
      const double w = P.w == NLIB_NONRATIONAL ? 1.0 : P.w;
      marker &= P.w == NLIB_NONRATIONAL;
      Pw[size_t(i)] = {P.x, P.y, P.z, w};
    }
    for (int32_t j = 0; j <= a - p; ++j) Qw[size_t(j)] = Pw[size_t(j)];
    for (int32_t j = b - 1; j <= n; ++j) Qw[size_t(j + r + 1)] = Pw[size_t(j)];
    int32_t i = b + p - 1, k = b + p + r;
    for (int32_t j = r; j >= 0; --j) {
      while (X[size_t(j)] <= U[i] && i > a) {
        Qw[size_t(k - p - 1)] = Pw[size_t(i - p - 1)];
        Ubar[size_t(k)] = U[i];
        --k, --i;
      }
      Qw[size_t(k - p - 1)] = Qw[size_t(k - p)];
      for (int l = 1; l <= p; ++l) {
        const int32_t ind = k - p + l;
        double alpha = Ubar[size_t(k + l)] - X[size_t(j)];
        if (alpha == 0.0) {
          Qw[size_t(ind - 1)] = Qw[size_t(ind)];
        } else {
          alpha /= Ubar[size_t(k + l)] - U[i - p + l];
          for (int c = 0; c < 4; ++c)
            Qw[size_t(ind - 1)][size_t(c)] = alpha * Qw[size_t(ind - 1)][size_t(c)] + (1.0 - alpha) * Qw[size_t(ind)][size_t(c)];
        }
      }
      Ubar[size_t(k)] = X[size_t(j)];
      --k;
    }
    for (int32_t q = 0; q <= n + r + 1; ++q) {
      const auto& H = Qw[size_t(q)];
      cpoint& P = alongU ? out.net->Pw[q][line] : out.net->Pw[line][q];
      P = marker ? cpoint{H[0], H[1], H[2], NLIB_NONRATIONAL} : cpoint{H[0], H[1], H[2], H[3]};
    }
  }
  std::copy(Ubar.begin(), Ubar.end(), alongU ? out.knu->U : out.knv->U);
  const knotvector& other = alongU ? *s->knv : *s->knu;
  std::copy(other.U, other.U + other.m + 1, alongU ? out.knv->U : out.knu->U);
  *s = out;
  return true;
}

// Every surface given the union of the knots along u (alongU) or v: each distinct value with its
// largest multiplicity.
bool networkMergeKnots(surface** S, int32_t n, bool alongU, stacks* stack) {
  std::vector<std::pair<double, int>> merged;
  auto counts = [&](const surface& s) {
    const knotvector& K = alongU ? *s.knu : *s.knv;
    std::vector<std::pair<double, int>> c;
    for (int32_t i = 0; i <= K.m; ++i) {
      if (!c.empty() && c.back().first == K.U[i])
        ++c.back().second;
      else
        c.emplace_back(K.U[i], 1);
    }
    return c;
  };
  for (int32_t k = 0; k <= n; ++k)
    for (const auto& knot : counts(*S[k])) {
      auto it = std::find_if(merged.begin(), merged.end(), [&](const auto& e) { return e.first == knot.first; });
      if (it == merged.end())
        merged.push_back(knot);
      else
        it->second = std::max(it->second, knot.second);
    }
  for (int32_t k = 0; k <= n; ++k) {
    const std::vector<std::pair<double, int>> have = counts(*S[k]);
    std::vector<double> X;
    for (const auto& [value, count] : merged) {
      int already = 0;
      for (const auto& h : have)
        if (h.first == value) already = h.second;
      for (int c = already; c < count; ++c) X.push_back(value);
    }
    std::sort(X.begin(), X.end());
    if (!networkRefine(S[k], alongU, X, stack)) return false;
  }
  return true;
}

}  // namespace

knotvector* S_getknt(int32_t m, stacks* S) {
  if (m < 0 || !S) return nullptr;
  auto* k = reinterpret_cast<knotvector*>(S_getr1d(1, S));
  if (!k) return nullptr;
  k->m = m;
  k->U = S_getr1d(m, S);
  return k->U ? k : nullptr;
}

double** S_getr2d(int32_t n, int32_t m, stacks* S) {
  if (n < 0 || m < 0 || !S) return nullptr;
  static_assert(sizeof(double) == sizeof(double*));
  auto** rows = reinterpret_cast<double**>(S_getr1d(n, S));
  if (!rows) return nullptr;
  for (int32_t i = 0; i <= n; ++i)
    if (!(rows[i] = S_getr1d(m, S))) return nullptr;
  return rows;
}

int U_arecco(curve* const* C, int32_t n) {
  if (!C || n < 0) return 0;
  for (int32_t k = 0; k <= n; ++k) {
    if (!C[k] || !C[k]->knt || !C[k]->pol || !C[k]->knt->U) return 0;
    if (C[k]->p != C[0]->p || C[k]->knt->m != C[0]->knt->m) return 0;
    if (!std::equal(C[k]->knt->U, C[k]->knt->U + C[k]->knt->m + 1, C[0]->knt->U)) return 0;
  }
  return 1;
}

int U_iscurr(const curve* c) { return nlib_isRational(c) ? 1 : 0; }

void U_surbre(const surface* s, int32_t* n, int32_t* m, short* p, short* q, knotvector** U, knotvector** V,
              cpoint*** Pw) {
  if (!s) return;
  if (n) *n = s->net->n;
  if (m) *m = s->net->m;
  if (p) *p = s->p;
  if (q) *q = s->q;
  if (U) *U = s->knu;
  if (V) *V = s->knv;
  if (Pw) *Pw = s->net->Pw;
}

cpoint** U_surpwu(const surface* s) { return s && s->net ? s->net->Pw : nullptr; }

void A_circpt(const cpoint* P, double alpha, const cpoint* Q, double beta, cpoint* R) {
  const bool marker = P->w == NLIB_NONRATIONAL && Q->w == NLIB_NONRATIONAL;
  const double pw = P->w == NLIB_NONRATIONAL ? 1.0 : P->w, qw = Q->w == NLIB_NONRATIONAL ? 1.0 : Q->w;
  *R = cpoint{alpha * P->x + beta * Q->x, alpha * P->y + beta * Q->y, alpha * P->z + beta * Q->z,
              marker ? NLIB_NONRATIONAL : alpha * pw + beta * qw};
}

void A_compoi(double alpha, const point* P, double beta, const point* Q, point* R) {
  *R = point{alpha * P->x + beta * Q->x, alpha * P->y + beta * Q->y, alpha * P->z + beta * Q->z};
}

void G_veccop(const point* in, point* out) { *out = *in; }

void E_seterr(int code, const char* routine) { g_nlibError = NLibError{code, routine ? routine : ""}; }

int E_geterr(const char** routine) {
  if (routine) *routine = g_nlibError.routine;
  return g_nlibError.code;
}

int N_curevn(const curve* c, double u, point* P) {
  if (!P || !nlib_isValidCurve(c) || !(u >= c->knt->U[0] && u <= c->knt->U[c->knt->m])) return 1;
  double out[1][3];
  nlib_curveDerivs(*c, u, 0, 1, out);
  *P = point{out[0][0], out[0][1], out[0][2]};
  return 0;
}

int N_surder(const surface* s, double u, double v, int d, point** SKL) {
  if (d != 1 || !SKL || !SKL[0] || !SKL[1] || !nlib_isValidSurface(s)) return 1;
  if (!(u >= s->knu->U[0] && u <= s->knu->U[s->knu->m] && v >= s->knv->U[0] && v <= s->knv->U[s->knv->m])) return 1;
  double P[3], Su[3], Sv[3];
  nlib_surfaceD1(*s, u, v, P, Su, Sv);
  SKL[0][0] = point{P[0], P[1], P[2]};
  SKL[1][0] = point{Su[0], Su[1], Su[2]};
  SKL[0][1] = point{Sv[0], Sv[1], Sv[2]};
  return 0;
}

int N_toocco1(curve** C, int32_t n, double tol, stacks* S) {
  if (!C || n < 0 || !S || !(tol >= 0.0)) return 1;
  // The curves that are more than a point are made compatible; a point curve then takes their
  // degree and knots with every control point on its point.
  std::vector<std::unique_ptr<IwBSplineCurve>> work;
  std::vector<int32_t> shaped;
  IwTA<IwBSplineCurve*> list;
  for (int32_t k = 0; k <= n; ++k) {
    if (!C[k] || !nlib_isValidCurve(C[k])) return 1;
    if (networkIsPoint(*C[k])) continue;
    work.emplace_back(new IwBSplineCurve(3, C[k]));
    if (!work.back()->GetGwNurbPointer()) return 1;
    list.Add(work.back().get());
    shaped.push_back(k);
  }
  if (work.empty()) {
    work.emplace_back(new IwBSplineCurve(3, C[0]));
    if (!work.back()->GetGwNurbPointer()) return 1;
    list.Add(work.back().get());
    shaped.push_back(0);
  }
  if (IwBSplineCurve::MakeCurvesCompatible(list, tol) != IW_SUCCESS) return 1;
  // Knots merged within tol may still differ by that much from curve to curve: all take the
  // first curve's values.
  const curve& first = *work[0]->GetGwNurbPointer();
  std::vector<curve> made(size_t(n) + 1);
  for (size_t w = 0; w < work.size(); ++w) {
    const curve& c = *work[w]->GetGwNurbPointer();
    if (c.p != first.p || c.knt->m != first.knt->m) return 1;
    for (int32_t i = 0; i <= c.knt->m; ++i)
      if (std::fabs(c.knt->U[i] - first.knt->U[i]) > tol) return 1;
    curve& out = made[size_t(shaped[w])];
    U_inicur(&out);
    if (U_curcop(&c, &out, S) != 0) return 1;
    std::copy(first.knt->U, first.knt->U + first.knt->m + 1, out.knt->U);
  }
  for (int32_t k = 0; k <= n; ++k) {
    if (std::find(shaped.begin(), shaped.end(), k) != shaped.end()) continue;
    curve* point = S_getcur(first.pol->n, first.p, S);
    if (!point) return 1;
    std::copy(first.knt->U, first.knt->U + first.knt->m + 1, point->knt->U);
    const IwVector3d P = NLibRecords::cartesian(C[k]->pol->Pw[0]);
    for (int32_t i = 0; i <= first.pol->n; ++i) point->pol->Pw[i] = cpoint{P.x(), P.y(), P.z(), NLIB_NONRATIONAL};
    made[size_t(k)] = *point;
  }
  for (int32_t k = 0; k <= n; ++k) *C[k] = made[size_t(k)];
  return 0;
}

int N_asccpg(curve** uC, curve** vC, int32_t uLast, int32_t vLast, double** U, double** V, int, double* uOfV,
             double* vOfU, stacks*, stacks* output) {
  if (!uC || !vC || uLast < 1 || vLast < 1 || !U || !V || !uOfV || !vOfU || !output) return 1;
  if (!U_arecco(uC, uLast) || !U_arecco(vC, vLast)) return 1;
  for (int32_t i = 0; i <= uLast; ++i)
    if (!nlib_isValidCurve(uC[i]) || U_iscurr(uC[i])) return 1;
  for (int32_t j = 0; j <= vLast; ++j)
    if (!nlib_isValidCurve(vC[j]) || U_iscurr(vC[j])) return 1;
  // The mean over the curves of the family that are not a point (over all when every one is).
  auto mean = [](int32_t last, curve** family, const std::function<double(int32_t)>& value) {
    double sum = 0.0, all = 0.0;
    int32_t count = 0;
    for (int32_t k = 0; k <= last; ++k) {
      all += value(k);
      if (!networkIsPoint(*family[k])) sum += value(k), ++count;
    }
    return count ? sum / count : all / (last + 1);
  };
  for (int32_t j = 0; j <= vLast; ++j) uOfV[j] = mean(uLast, uC, [&](int32_t i) { return U[j][i]; });
  for (int32_t i = 0; i <= uLast; ++i) vOfU[i] = mean(vLast, vC, [&](int32_t j) { return V[j][i]; });
  if (!networkIncreasing(uOfV, vLast) || !networkIncreasing(vOfU, uLast)) return 1;
  if (!networkRefitFamily(uC, uLast, vLast, [&](int32_t i, int32_t j) { return U[j][i]; }, uOfV, output)) return 1;
  if (!networkRefitFamily(vC, vLast, uLast, [&](int32_t j, int32_t i) { return V[j][i]; }, vOfU, output)) return 1;
  return 0;
}

int N_toosco(surface** S, int32_t n, int direction, stacks* stack) {
  if (!S || n < 0 || direction < 1 || direction > 3 || !stack) return 1;
  std::vector<std::unique_ptr<IwBSplineSurface>> work;
  for (int32_t k = 0; k <= n; ++k) {
    if (!S[k] || !nlib_isValidSurface(S[k])) return 1;
    work.emplace_back(new IwBSplineSurface(static_cast<const void*>(S[k])));
    if (!work.back()->GetGwNurbPointer()) return 1;
  }
  if ((direction & 1) && !networkSurfacesAligned(work, IW_SP_U)) return 1;
  if ((direction & 2) && !networkSurfacesAligned(work, IW_SP_V)) return 1;
  for (int32_t k = 0; k <= n; ++k)
    if (!networkCopySurface(*work[size_t(k)]->GetGwNurbPointer(), S[k], stack)) return 1;
  if ((direction & 1) && !networkMergeKnots(S, n, true, stack)) return 1;
  if ((direction & 2) && !networkMergeKnots(S, n, false, stack)) return 1;
  return 0;
}

int N_appgca(const curve* c, short p, int a, int b, double tol, curve* out, stacks* S) {
  return N_appnca(c, p, a, b, 0, 0.0, tol, 0.0, out, S);
}
