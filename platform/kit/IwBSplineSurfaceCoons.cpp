// Coons patches with cross-boundary tangents: the Boolean sum of two cubic Hermite
// interpolations, one across each pair of opposite boundaries, written exactly as one B-spline
// surface. Every term is a curve of one direction times a cubic of the other, so the control net
// is the curves' control points times the cubics' coefficients in the other direction's basis.

#include "platform/kit/IwSurface.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using CoonsCurve = std::unique_ptr<IwBSplineCurve>;

// The B-spline space of one direction: degree and full knot vector.
struct CoonsSpace {
  uint32_t degree = 0;
  std::vector<double> knots;
  size_t count() const { return knots.size() - degree - 1; }
};

// The cubic Hermite functions on [0, 1]: value at 0, value at 1, slope at 0, slope at 1, as
// coefficients of 1, t, t², t³.
constexpr std::array<std::array<double, 4>, 4> kCoonsHermite = {{
    {1.0, 0.0, -3.0, 2.0},
    {0.0, 0.0, 3.0, -2.0},
    {0.0, 1.0, -2.0, 1.0},
    {0.0, 0.0, -1.0, 1.0},
}};

// A copy of the curve with its knots mapped onto [0, 1]; null when that fails.
CoonsCurve coonsUnitCopy(IwContext& context, const IwBSplineCurve& c) {
  IwCurve* copy = nullptr;
  if (c.Copy(context, copy) != IW_SUCCESS || !copy) return nullptr;
  CoonsCurve unit(static_cast<IwBSplineCurve*>(copy));
  if (unit->Trim(unit->GetNaturalInterval()) != IW_SUCCESS || N_curkts(unit->GetGwNurbPointer(), 0.0, 1.0) != 0)
    return nullptr;
  return unit;
}

// A tangent curve that constrains nothing: missing, or every control vector zero.
bool coonsUnconstrained(const IwBSplineCurve* c) {
  if (!c || !c->GetGwNurbPointer()) return true;
  IwTA<IwVector3d> points;
  c->GetControlPolygon(points);
  for (const IwVector3d& p : points)
    if (p.Length() > 0.0) return false;
  return true;
}

// Coefficients of the polynomial poly[0] + poly[1] t + poly[2] t² + poly[3] t³ in the space's
// basis (degree at least 3): by Marsden's identity the coefficient of t^k on basis function i is
// the k-th elementary symmetric function of knots i + 1 … i + degree over binomial(degree, k).
std::vector<double> coonsCoefficients(const CoonsSpace& space, const std::array<double, 4>& poly) {
  const uint32_t p = space.degree;
  std::vector<double> out(space.count(), 0.0);
  for (size_t i = 0; i < out.size(); ++i) {
    double e[4] = {1.0, 0.0, 0.0, 0.0};
    for (uint32_t k = 1; k <= p; ++k) {
      const double x = space.knots[i + k];
      for (int j = 3; j >= 1; --j) e[j] += x * e[j - 1];
    }
    double binomial = 1.0;
    for (int k = 0; k <= 3; ++k) {
      if (k > 0) binomial = binomial * double(p - uint32_t(k) + 1) / double(k);
      out[i] += poly[size_t(k)] * e[k] / binomial;
    }
  }
  return out;
}

CoonsSpace coonsSpaceOf(const IwBSplineCurve& c) {
  CoonsSpace space;
  space.degree = c.GetDegree();
  IwTA<double> knots;
  c.GetKnots(knots, nullptr);
  space.knots.assign(knots.begin(), knots.end());
  return space;
}

// The curve of the space with the given control points; null when the kit refuses it.
CoonsCurve coonsCurveOf(IwContext& context, const CoonsSpace& space, const std::vector<IwVector3d>& points) {
  IwTA<IwVector3d> pts;
  for (const IwVector3d& p : points) pts.Add(p);
  IwTA<double> knots;
  IwTA<uint32_t> mults;
  for (double k : space.knots) knots.Add(k), mults.Add(1);
  IwBSplineCurve* made = nullptr;
  if (IwBSplineCurve::CreateCanonical(context, 3, space.degree, pts, 5, mults, knots, 1, nullptr, nullptr, made) !=
      IW_SUCCESS)
    return nullptr;
  return CoonsCurve(made);
}

std::vector<IwVector3d> coonsPoints(const IwBSplineCurve& c) {
  IwTA<IwVector3d> points;
  c.GetControlPolygon(points);
  return std::vector<IwVector3d>(points.begin(), points.end());
}

// Value and first derivative at both ends of a curve over [0, 1].
struct CoonsEnds {
  IwVector3d at0, at1, slope0, slope1;
};

CoonsEnds coonsEnds(const IwBSplineCurve& c) {
  CoonsEnds ends;
  IwVector3d values[2];
  c.Evaluate(0.0, 1, 1, values);
  ends.at0 = values[0], ends.slope0 = values[1];
  c.Evaluate(1.0, 1, 0, values);
  ends.at1 = values[0], ends.slope1 = values[1];
  return ends;
}

// The curves of one direction made compatible over [0, 1] with a degree of at least 3 (the
// cubic blends of the other direction must lie in their space).
bool coonsCompatible(std::vector<IwBSplineCurve*> curves) {
  if (curves[0]->GetDegree() < 3 && curves[0]->DegreeElevate(3) != IW_SUCCESS) return false;
  IwTA<IwBSplineCurve*> list;
  for (IwBSplineCurve* c : curves) list.Add(c);
  return IwBSplineCurve::MakeCurvesCompatible(list, 1e-12) == IW_SUCCESS;
}

}  // namespace

IwStatus IwBSplineSurface::CreateCoonsPatch(IwContext& context, double tol, int32_t,
                                            const IwTA<IwBSplineCurve*>& curves,
                                            const IwTA<IwBSplineCurve*>& tangents, IwBSplineSurface*& out) {
  if (curves.GetSize() != 4 || (tangents.GetSize() != 0 && tangents.GetSize() < 4) || !(tol >= 0.0))
    return IW_FAILURE;
  // Boundaries c (u = 0) and d (u = 1) run along v, a (v = 0) and b (v = 1) along u.
  CoonsCurve boundary[4];
  for (int k = 0; k < 4; ++k) {
    if (!curves[k] || !curves[k]->GetGwNurbPointer() || curves[k]->IsRational()) return IW_FAILURE;
    if (!(boundary[k] = coonsUnitCopy(context, *curves[k]))) return IW_FAILURE;
  }
  IwBSplineCurve &c = *boundary[0], &d = *boundary[1], &a = *boundary[2], &b = *boundary[3];
  CoonsCurve given[4];
  for (uint32_t k = 0; k < tangents.GetSize() && k < 4; ++k) {
    if (coonsUnconstrained(tangents[k])) continue;
    if (tangents[k]->IsRational() || !(given[k] = coonsUnitCopy(context, *tangents[k]))) return IW_FAILURE;
  }
  std::vector<IwBSplineCurve*> alongV = {&c, &d}, alongU = {&a, &b};
  for (int k : {0, 1})
    if (given[k]) alongV.push_back(given[k].get());
  for (int k : {2, 3})
    if (given[k]) alongU.push_back(given[k].get());
  if (!coonsCompatible(alongV) || !coonsCompatible(alongU)) return IW_FAILURE;
  const CoonsSpace V = coonsSpaceOf(c), U = coonsSpaceOf(a);
  const CoonsEnds ea = coonsEnds(a), eb = coonsEnds(b), ec = coonsEnds(c), ed = coonsEnds(d);
  const IwVector3d A = ea.at0, B = ea.at1, D = eb.at0, C = eb.at1;
  if (ec.at0.DistanceBetween(A) > tol || ec.at1.DistanceBetween(D) > tol || ed.at0.DistanceBetween(B) > tol ||
      ed.at1.DistanceBetween(C) > tol)
    return IW_FAILURE;

  // A side without tangents takes the cross derivative of the bilinearly blended patch.
  const std::vector<double> oneV = coonsCoefficients(V, {1, 0, 0, 0}), tV = coonsCoefficients(V, {0, 1, 0, 0});
  const std::vector<double> oneU = coonsCoefficients(U, {1, 0, 0, 0}), tU = coonsCoefficients(U, {0, 1, 0, 0});
  auto bilinearSlope = [&](const IwBSplineCurve& from, const IwBSplineCurve& to, const std::vector<double>& one,
                           const std::vector<double>& t, const IwVector3d& atStart, const IwVector3d& atEnd) {
    const std::vector<IwVector3d> p = coonsPoints(from), q = coonsPoints(to);
    std::vector<IwVector3d> slope(p.size());
    for (size_t i = 0; i < p.size(); ++i) slope[i] = q[i] - p[i] + atStart * (one[i] - t[i]) + atEnd * t[i];
    return slope;
  };
  const std::vector<IwVector3d> derived[4] = {
      bilinearSlope(c, d, oneV, tV, ea.slope0 - (B - A), eb.slope0 - (C - D)),
      bilinearSlope(c, d, oneV, tV, ea.slope1 - (B - A), eb.slope1 - (C - D)),
      bilinearSlope(a, b, oneU, tU, ec.slope0 - (D - A), ed.slope0 - (C - B)),
      bilinearSlope(a, b, oneU, tU, ec.slope1 - (D - A), ed.slope1 - (C - B)),
  };
  CoonsCurve slope[4];
  for (int k = 0; k < 4; ++k)
    if (!(slope[k] = given[k] ? std::move(given[k]) : coonsCurveOf(context, k < 2 ? V : U, derived[k])))
      return IW_FAILURE;
  const CoonsEnds es[4] = {coonsEnds(*slope[0]), coonsEnds(*slope[1]), coonsEnds(*slope[2]), coonsEnds(*slope[3])};

  // Twists at the corners (u, v) = (0, 0), (1, 0), (0, 1), (1, 1): the given side's when only one
  // of the two sides meeting there was given, else the mean of both.
  auto twist = [&](int uSide, const IwVector3d& alongUSide, int vSide, const IwVector3d& alongVSide) {
    const bool uGiven = !coonsUnconstrained(tangents.GetSize() ? tangents[uint32_t(uSide)] : nullptr);
    const bool vGiven = !coonsUnconstrained(tangents.GetSize() ? tangents[uint32_t(vSide)] : nullptr);
    if (uGiven != vGiven) return uGiven ? alongUSide : alongVSide;
    return (alongUSide + alongVSide) * 0.5;
  };
  const IwVector3d T00 = twist(0, es[0].slope0, 2, es[2].slope0), T10 = twist(1, es[1].slope0, 2, es[2].slope1);
  const IwVector3d T01 = twist(0, es[0].slope1, 3, es[3].slope0), T11 = twist(1, es[1].slope1, 3, es[3].slope1);

  // The tangents made to agree with the boundaries and twists at their ends: a cubic Hermite
  // correction, so that the sum reproduces every boundary exactly and each tangent away from
  // the corners where the data disagreed.
  std::vector<double> hU[4], hV[4];
  for (int k = 0; k < 4; ++k) hU[k] = coonsCoefficients(U, kCoonsHermite[size_t(k)]);
  for (int k = 0; k < 4; ++k) hV[k] = coonsCoefficients(V, kCoonsHermite[size_t(k)]);
  auto corrected = [&](int k, const std::vector<double>* h, const IwVector3d& v0, const IwVector3d& v1,
                       const IwVector3d& s0, const IwVector3d& s1) {
    std::vector<IwVector3d> p = coonsPoints(*slope[k]);
    const IwVector3d delta[4] = {v0 - es[k].at0, v1 - es[k].at1, s0 - es[k].slope0, s1 - es[k].slope1};
    for (size_t i = 0; i < p.size(); ++i)
      for (int j = 0; j < 4; ++j) p[i] += delta[j] * h[j][i];
    return p;
  };
  const std::vector<IwVector3d> tc = corrected(0, hV, ea.slope0, eb.slope0, T00, T01);
  const std::vector<IwVector3d> td = corrected(1, hV, ea.slope1, eb.slope1, T10, T11);
  const std::vector<IwVector3d> ta = corrected(2, hU, ec.slope0, ed.slope0, T00, T10);
  const std::vector<IwVector3d> tb = corrected(3, hU, ec.slope1, ed.slope1, T01, T11);

  // Q[i][j]: the corner data, i the Hermite function in u, j in v.
  const IwVector3d Q[4][4] = {
      {A, D, ec.slope0, ec.slope1},
      {B, C, ed.slope0, ed.slope1},
      {ea.slope0, eb.slope0, T00, T01},
      {ea.slope1, eb.slope1, T10, T11},
  };
  const std::vector<IwVector3d>* alongVTerms[4] = {nullptr, nullptr, &tc, &td};
  const std::vector<IwVector3d>* alongUTerms[4] = {nullptr, nullptr, &ta, &tb};
  const std::vector<IwVector3d> pc = coonsPoints(c), pd = coonsPoints(d), pa = coonsPoints(a), pb = coonsPoints(b);
  alongVTerms[0] = &pc, alongVTerms[1] = &pd, alongUTerms[0] = &pa, alongUTerms[1] = &pb;
  const size_t nU = U.count(), nV = V.count();
  IwTA<IwVector3d> net;
  for (size_t i = 0; i < nU; ++i)
    for (size_t j = 0; j < nV; ++j) {
      IwVector3d p;
      for (int k = 0; k < 4; ++k) p += (*alongVTerms[k])[j] * hU[k][i] + (*alongUTerms[k])[i] * hV[k][j];
      for (int k = 0; k < 4; ++k)
        for (int l = 0; l < 4; ++l) p -= Q[k][l] * (hU[k][i] * hV[l][j]);
      net.Add(p);
    }
  IwTA<double> uKnots, vKnots;
  IwTA<uint32_t> uMults, vMults;
  a.GetKnots(uKnots, &uMults);
  c.GetKnots(vKnots, &vMults);
  return CreateCanonical(context, U.degree, V.degree, net, 9, uMults, vMults, uKnots, vKnots, 1, nullptr, out);
}
