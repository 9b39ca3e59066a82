// Skinned surfaces: sections made compatible, then interpolated across.

#include "platform/kit/IwSurface.h"
#include "platform/kit/NLibEval.h"
#include "platform/kit/NLibFit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// A section's knots mapped onto [0, 1] as (value, multiplicity at degree P).
void skinKnots(const curve& c, int P, std::vector<std::pair<double, int>>& out) {
  const double a = c.knt->U[c.p], b = c.knt->U[c.knt->m - c.p];
  for (int32_t i = 0; i <= c.knt->m;) {
    int32_t j = i;
    while (j <= c.knt->m && c.knt->U[j] == c.knt->U[i]) ++j;
    out.emplace_back((c.knt->U[i] - a) / (b - a), j - i + P - c.p);
    i = j;
  }
}

}  // namespace

IwStatus IwBSplineSurface::CreateSkinnedSurface(IwContext& context, const IwTA<IwBSplineCurve*>& sections, int32_t,
                                                IwSurfParamType type, double, const IwCurve*, const IwCurve*, int32_t,
                                                const IwTA<double>* parameters, uint32_t degree,
                                                IwBSplineSurface*& out) {
  const uint32_t count = sections.GetSize();
  if (count < 2 || degree < 1 || (parameters && parameters->GetSize() != count)) return IW_FAILURE;
  int P = 1;
  for (const IwBSplineCurve* c : sections) {
    const curve* record = c ? c->GetGwNurbPointer() : nullptr;
    if (!nlib_isValidCurve(record) || nlib_isRational(record)) return IW_FAILURE;
    P = std::max(P, int(record->p));
  }
  // The common knot vector along the sections.
  std::vector<std::pair<double, int>> all;
  for (const IwBSplineCurve* c : sections) skinKnots(*c->GetGwNurbPointer(), P, all);
  const std::vector<double> U = nlib_mergedKnots(all, P, 1e-12);
  const std::vector<double> params = nlib_spanSamples(U, P, 2 * P + 2);
  // Each section in the common space (exact: its own space lies inside it).
  std::vector<std::vector<double>> rows;
  for (const IwBSplineCurve* c : sections) {
    const curve& record = *c->GetGwNurbPointer();
    const double a = record.knt->U[record.p], b = record.knt->U[record.knt->m - record.p];
    std::vector<double> samples;
    for (double t : params) {
      double D[1][3];
      nlib_curveDerivs(record, a + t * (b - a), 0, 1, D);
      samples.insert(samples.end(), D[0], D[0] + 3);
    }
    std::vector<double> control;
    if (!nlib_fitSpline(U, P, 3, params, samples, true, control)) return IW_FAILURE;
    rows.push_back(std::move(control));
  }
  // Across: interpolation at the parameters with knots by averaging.
  std::vector<double> t(count);
  for (uint32_t k = 0; k < count; ++k) t[k] = parameters ? (*parameters)[k] : double(k) / (count - 1);
  for (uint32_t k = 1; k < count; ++k)
    if (!(t[k] > t[k - 1]) || !std::isfinite(t[k])) return IW_FAILURE;
  const int q = int(std::min<uint32_t>(degree, count - 1));
  std::vector<double> V(size_t(q) + 1, t.front());
  for (uint32_t j = 1; j + q < count; ++j) {
    double sum = 0.0;
    for (uint32_t i = j; i < j + uint32_t(q); ++i) sum += t[i];
    V.push_back(sum / q);
  }
  V.insert(V.end(), size_t(q) + 1, t.back());
  const size_t columns = rows[0].size() / 3;
  std::vector<double> across(size_t(count) * 3 * columns);
  for (uint32_t k = 0; k < count; ++k)
    for (size_t c = 0; c < columns * 3; ++c) across[size_t(k) * columns * 3 + c] = rows[k][c];
  std::vector<double> net;
  if (!nlib_fitSpline(V, q, int(columns * 3), t, across, true, net)) return IW_FAILURE;
  // Net row k across, column c along; the kit's canonical points run v fastest.
  const bool alongU = type == IW_SP_U;
  const size_t nU = alongU ? columns : count, nV = alongU ? count : columns;
  IwTA<IwVector3d> points;
  for (size_t i = 0; i < nU; ++i)
    for (size_t j = 0; j < nV; ++j) {
      const size_t k = alongU ? j : i, c = alongU ? i : j;
      const double* p = &net[k * columns * 3 + c * 3];
      points.Add(IwVector3d(p[0], p[1], p[2]));
    }
  IwTA<double> uk, vk;
  IwTA<uint32_t> um, vm;
  nlib_canonicalKnots(alongU ? U : V, uk, um);
  nlib_canonicalKnots(alongU ? V : U, vk, vm);
  return CreateCanonical(context, uint32_t(alongU ? P : q), uint32_t(alongU ? q : P), points, 9, um, vm, uk, vk, 1,
                         nullptr, out);
}

IwStatus IwBSplineSurface::CreateSkinnedSurface(IwContext& context, const IwTA<IwBSplineCurve*>& sections,
                                                int32_t option, IwSurfParamType type, double tol,
                                                const IwCurve* curve1, const IwCurve* curve2, int32_t option2,
                                                const IwTA<double>* parameters,
                                                IwBSplineSurface* const tangentSurfaces[2], IwBSplineSurface*& out,
                                                uint32_t degree, const double*) {
  if (tangentSurfaces && (tangentSurfaces[0] || tangentSurfaces[1])) return IW_FAILURE;
  return CreateSkinnedSurface(context, sections, option, type, tol, curve1, curve2, option2, parameters, degree, out);
}
