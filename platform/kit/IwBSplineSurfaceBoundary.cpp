// Cross-boundary derivatives of B-spline surfaces: the derivative across a side, as a curve
// along the side.

#include "platform/kit/IwSurface.h"
#include "platform/kit/NLibEval.h"
#include "platform/kit/NLibFit.h"

#include <vector>

// With IW_SP_U the derivative is taken in u, at the lowest or highest u, and the curve runs along
// v; IW_SP_V exchanges the two.
IwStatus IwBSplineSurface::CalculateCrossBoundaryDerivative(IwContext& context, IwSurfParamType type, bool atMinimum,
                                                            IwBSplineCurve*& out) const {
  if (!m_record || (type != IW_SP_U && type != IW_SP_V)) return IW_FAILURE;
  const surface& s = *m_record;
  const bool acrossU = type == IW_SP_U;
  // The side runs along the other parameter.
  const knotvector& along = acrossU ? *s.knv : *s.knu;
  const int degree = acrossU ? s.q : s.p;
  const int32_t count = acrossU ? s.net->m + 1 : s.net->n + 1;
  IwTA<IwVector3d> points;
  std::vector<double> U(along.U, along.U + along.m + 1);
  int fitDegree = degree;
  if (!IsRational()) {
    // Exact: the difference of the first two rows of control points at the side, scaled.
    const knotvector& acrossKnots = acrossU ? *s.knu : *s.knv;
    const int p = acrossU ? s.p : s.q;
    const int32_t n = acrossU ? s.net->n : s.net->m;
    const double* K = acrossKnots.U;
    // On clamped knots the end derivative is p times the difference of the two points over this
    // span. For degree 3 and knots 0, 0, 0, 0, 0.5, 1, 1, 1, 1 it is 0.5 at either end, so scale
    // is 6.
    const double span = atMinimum ? K[p + 1] - K[1] : K[n + p] - K[n];
    if (!(span > 0.0)) return IW_FAILURE;
    const double scale = p / span;
    for (int32_t j = 0; j < count; ++j) {
      const int32_t i0 = atMinimum ? 0 : n, i1 = atMinimum ? 1 : n - 1;
      const cpoint& P0 = acrossU ? s.net->Pw[i0][j] : s.net->Pw[j][i0];
      const cpoint& P1 = acrossU ? s.net->Pw[i1][j] : s.net->Pw[j][i1];
      // The difference runs from the side inwards, which at the maximum is against the parameter.
      // The sign turns it, so both sides give the derivative for a growing parameter.
      const double sign = atMinimum ? 1.0 : -1.0;
      points.Add(IwVector3d(P1.x - P0.x, P1.y - P0.y, P1.z - P0.z) * (sign * scale));
    }
  } else {
    // Rational: the derivative is no spline of the same space; fit a cubic on a finer one.
    fitDegree = 3;
    std::vector<double> values;
    for (double k : U)
      if (values.empty() || k != values.back()) values.push_back(k);
    std::vector<double> fine;
    // Each span is cut into eight and only its start is written, hence the last value added after
    // the loop: 0, 0.5, 1 becomes 17 values.
    for (size_t i = 0; i + 1 < values.size(); ++i)
      for (int k = 0; k < 8; ++k) fine.push_back(values[i] + (values[i + 1] - values[i]) * k / 8);
    fine.push_back(values.back());
    U = nlib_clampedKnots(fine, {}, fitDegree);
    const std::vector<double> params = nlib_spanSamples(U, fitDegree, 4);
    const IwExtent2d domain = GetNaturalUVDomain();
    const double fixed = acrossU ? (atMinimum ? domain.GetMin().x() : domain.GetMax().x())
                                 : (atMinimum ? domain.GetMin().y() : domain.GetMax().y());
    std::vector<double> samples;
    for (double t : params) {
      double P[3], Su[3], Sv[3];
      // The point and the derivative along the side are computed too, but only the one across it
      // is sampled.
      nlib_surfaceD1(s, acrossU ? fixed : t, acrossU ? t : fixed, P, Su, Sv);
      const double* D = acrossU ? Su : Sv;
      // Samples are flat x, y, z triples, matching the dimension 3 passed to the fit and the step
      // of 3 when its result is read.
      samples.insert(samples.end(), D, D + 3);
    }
    std::vector<double> control;
    if (!nlib_fitSpline(U, fitDegree, 3, params, samples, true, control)) return IW_FAILURE;
    for (size_t i = 0; i < control.size(); i += 3) points.Add(IwVector3d(control[i], control[i + 1], control[i + 2]));
  }
  IwTA<double> distinct;
  IwTA<uint32_t> mults;
  // U is by now either the side's own knots or the refined ones, so both branches share this
  // conversion to distinct values and multiplicities.
  nlib_canonicalKnots(U, distinct, mults);
  return IwBSplineCurve::CreateCanonical(context, 3, uint32_t(fitDegree), points, 5, mults, distinct, 1, nullptr,
                                         nullptr, out);
}
