// Skinned surfaces: sections made compatible, then interpolated across, with the first
// derivative across given at an end by a tangent strip.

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


// The point of a section at the fraction s of its interval.
IwVector3d skinSectionPoint(const curve& c, double s) {
  const double a = c.knt->U[c.p], b = c.knt->U[c.knt->m - c.p];
  double D[1][3];
  nlib_curveDerivs(c, a + s * (b - a), 0, 1, D);
  return IwVector3d(D[0][0], D[0][1], D[0][2]);
}

// The side of a strip that a section runs along: one parameter fixed, the other running from
// lo (at the section's start) to hi (at its end).
struct StripSide {
  bool alongV = true;  // u is fixed and v runs, so the strip leaves the side in u
  double fixed = 0.0;
  double lo = 0.0, hi = 1.0;
};

IwVector2d stripParameters(const StripSide& side, double s) {
  const double run = side.lo + s * (side.hi - side.lo);
  return side.alongV ? IwVector2d(side.fixed, run) : IwVector2d(run, side.fixed);
}

// Of the four sides of the strip's natural rectangle, each either way, the one nearest the
// section (the largest distance at nine fractions; the first of equals, u = umin running with
// v first). A strip made from the section itself or from the face it bounds lies on it; one
// that does not still gives its u = umin side.
StripSide stripSideOf(const IwBSplineSurface& strip, const curve& section) {
  const IwExtent1d u = strip.GetNaturalUVDomain().GetInterval(0), v = strip.GetNaturalUVDomain().GetInterval(1);
  StripSide best;
  double bestGap = HUGE_VAL;
  for (int k = 0; k < 8; ++k) {
    StripSide side;
    side.alongV = k < 4;
    const IwExtent1d& fixed = side.alongV ? u : v;
    const IwExtent1d& run = side.alongV ? v : u;
    side.fixed = (k % 4) < 2 ? fixed.GetMin() : fixed.GetMax();
    const bool reversed = k % 2 == 1;
    side.lo = reversed ? run.GetMax() : run.GetMin();
    side.hi = reversed ? run.GetMin() : run.GetMax();
    double gap = 0.0;
    for (int i = 0; i <= 8; ++i) {
      IwVector3d P;
      if (strip.EvaluatePoint(stripParameters(side, i / 8.0), P) != IW_SUCCESS) return best;
      gap = std::max(gap, P.DistanceBetween(skinSectionPoint(section, i / 8.0)));
    }
    if (gap < bestGap) bestGap = gap, best = side;
  }
  return best;
}

// The strip's first derivative away from the section's side (in the strip's own parameter
// direction) times scale, at the section fractions params, as control values of the common
// space U of degree P along the sections: the end row of derivatives the skin takes across.
bool stripRow(const IwBSplineSurface& strip, const curve& section, double scale, const std::vector<double>& U, int P,
              const std::vector<double>& params, std::vector<double>& row) {
  if (!nlib_isValidSurface(strip.GetGwNurbPointer())) return false;
  const StripSide side = stripSideOf(strip, section);
  std::vector<double> samples;
  for (double s : params) {
    IwVector3d point, du, dv;
    if (strip.Evaluate(stripParameters(side, s), point, du, dv) != IW_SUCCESS) return false;
    const IwVector3d D = (side.alongV ? du : dv) * scale;
    if (!std::isfinite(D.x()) || !std::isfinite(D.y()) || !std::isfinite(D.z())) return false;
    samples.insert(samples.end(), {D.x(), D.y(), D.z()});
  }
  return nlib_fitSpline(U, P, 3, params, samples, true, row);
}

// The skin through the sections, with the end rows of derivatives from the strips given.
IwStatus skinSections(IwContext& context, const IwTA<IwBSplineCurve*>& sections, IwSurfParamType type,
                      const IwTA<double>* parameters, uint32_t degree, const IwBSplineSurface* const strips[2],
                      const double scales[2], IwBSplineSurface*& out) {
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
    std::vector<double> samples;
    for (double t : params) {
      const IwVector3d Q = skinSectionPoint(*c->GetGwNurbPointer(), t);
      samples.insert(samples.end(), {Q.x(), Q.y(), Q.z()});
    }
    std::vector<double> control;
    if (!nlib_fitSpline(U, P, 3, params, samples, true, control)) return IW_FAILURE;
    rows.push_back(std::move(control));
  }
  // The derivatives across at the first and the last section.
  std::vector<double> ends[2];
  for (int k = 0; k < 2; ++k)
    if (strips[k] && !stripRow(*strips[k], *sections[k == 0 ? 0 : count - 1]->GetGwNurbPointer(), scales[k], U, P,
                               params, ends[k]))
      return IW_FAILURE;
  const uint32_t constrained = (strips[0] ? 1u : 0u) + (strips[1] ? 1u : 0u);
  // Across: interpolation at the parameters, a derivative needing degree 2 at least.
  std::vector<double> t(count);
  for (uint32_t k = 0; k < count; ++k) t[k] = parameters ? (*parameters)[k] : double(k) / (count - 1);
  int q = int(std::min<uint32_t>(degree, count - 1 + constrained));
  if (constrained > 0) q = std::max(q, 2);
  const size_t columns = rows[0].size() / 3;
  std::vector<double> across;
  for (const std::vector<double>& row : rows) across.insert(across.end(), row.begin(), row.end());
  std::vector<double> V, net;
  if (!nlib_interpolate(t, q, int(columns * 3), across, strips[0] ? ends[0].data() : nullptr,
                        strips[1] ? ends[1].data() : nullptr, V, net))
    return IW_FAILURE;
  const size_t acrossCount = net.size() / (columns * 3);
  // Net row k across, column c along; the kit's canonical points run v fastest.
  const bool alongU = type == IW_SP_U;
  const size_t nU = alongU ? columns : acrossCount, nV = alongU ? acrossCount : columns;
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
  return IwBSplineSurface::CreateCanonical(context, uint32_t(alongU ? P : q), uint32_t(alongU ? q : P), points, 9, um,
                                           vm, uk, vk, 1, nullptr, out);
}

}  // namespace

IwStatus IwBSplineSurface::CreateSkinnedSurface(IwContext& context, const IwTA<IwBSplineCurve*>& sections, int32_t,
                                                IwSurfParamType type, double, const IwCurve*, const IwCurve*, int32_t,
                                                const IwTA<double>* parameters, uint32_t degree,
                                                IwBSplineSurface*& out) {
  const IwBSplineSurface* const none[2] = {nullptr, nullptr};
  const double unit[2] = {1.0, 1.0};
  return skinSections(context, sections, type, parameters, degree, none, unit, out);
}

IwStatus IwBSplineSurface::CreateSkinnedSurface(IwContext& context, const IwTA<IwBSplineCurve*>& sections, int32_t,
                                                IwSurfParamType type, double, const IwCurve*, const IwCurve*, int32_t,
                                                const IwTA<double>* parameters,
                                                IwBSplineSurface* const tangentSurfaces[2], IwBSplineSurface*& out,
                                                uint32_t degree, const double scales[2]) {
  const IwBSplineSurface* const strips[2] = {tangentSurfaces ? tangentSurfaces[0] : nullptr,
                                             tangentSurfaces ? tangentSurfaces[1] : nullptr};
  const double given[2] = {scales ? scales[0] : 1.0, scales ? scales[1] : 1.0};
  if (!std::isfinite(given[0]) || !std::isfinite(given[1])) return IW_FAILURE;
  return skinSections(context, sections, type, parameters, degree, strips, given, out);
}
