// Structural rewrites of one curve: the seam of a closed curve moved, corners of coinciding
// control points turned into knots, tangent-continuous joints made parametrically smooth, and
// re-approximation.
#include "geometry/Data/Geometry/VxNLibDataConvertor.h"
#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxToleranceTests.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"
#include "platform/kit/IwOs.h"

#include <cmath>
#include <vector>

namespace {

// A kit copy of curve trimmed to [a, b], or null.
VxKitCurvePtr trimmedCopy(const IwBSplineCurve& curve, double a, double b) {
  VxKitCurvePtr piece = vxKitCopyOf(curve);
  if (!piece || piece->Trim(IwExtent1d(a, b)) != IW_SUCCESS) return nullptr;
  return piece;
}

// The seam change on a kit curve; false when nothing changed.
bool moveSeam(IwBSplineCurve* curve, float newStart, QsArray<float>* parameters) {
  if (!curve) return false;
  VxKitCanonical whole;
  if (!whole.read(*curve)) return false;
  const IwExtent1d natural = curve->GetNaturalInterval();
  const double s = natural.GetMin(), e = natural.GetMax(), t0 = newStart;
  if (std::isnan(newStart) || isLowerEqual(newStart, float(s), 0.0001f) || isGreaterEqual(newStart, float(e), 0.0001f))
    return false;
  const VxKitCurvePtr before = trimmedCopy(*curve, s, t0), after = trimmedCopy(*curve, t0, e);
  VxKitCanonical A, B;
  if (!before || !after || !A.read(*before) || !B.read(*after)) return false;
  const bool rational = curve->IsRational();
  // Points: the piece after the seam, then the piece before it without its first point (the
  // closed curve's start, equal to the other piece's end).
  VxKitCanonical result;
  for (const IwVector3d& P : B.points) result.points.Add(P);
  for (uint32_t i = 1; i < A.points.GetSize(); ++i) result.points.Add(A.points[i]);
  if (rational) {
    for (double w : B.weights) result.weights.Add(w);
    for (uint32_t i = 1; i < A.weights.GetSize(); ++i) result.weights.Add(A.weights[i]);
  }
  // Knots: B's shifted to start at 0 without its end, the old seam with multiplicity d, then A's
  // shifted to follow it without its start. A's shift is taken from its own first knot, so that
  // its spans keep their lengths whatever the domain's start.
  const uint32_t d = whole.degree, kB = B.knots.GetSize() - 1, kA = A.knots.GetSize() - 1;
  const double b0 = B.knots[0], junction = B.knots[kB] - b0;
  for (uint32_t i = 0; i < kB; ++i) result.knots.Add(B.knots[i] - b0), result.mults.Add(B.mults[i]);
  result.knots.Add(junction), result.mults.Add(d);
  for (uint32_t i = 1; i <= kA; ++i) result.knots.Add(A.knots[i] - A.knots[0] + junction), result.mults.Add(A.mults[i]);
  const IwExtent1d interval(result.knots[0], result.knots[result.knots.GetSize() - 1]);
  if (interval.GetMax() < interval.GetMin()) iwos_ErrorMessage(1001, nullptr, 0, nullptr);
  if (curve->SetCanonical(whole.dimension, d, result.points, whole.form, result.mults, result.knots,
                          whole.knotType, rational ? &result.weights : nullptr, &interval) != IW_SUCCESS)
    return false;
  if (parameters)
    for (float& v : *parameters) {
      const float shifted = v - newStart;
      v = shifted < 0.0f ? shifted + float(e - s) : shifted;
    }
  return true;
}

}  // namespace

void VxNurbsCurveAlgo::changeClosure(IwBSplineCurve*& curve, float newStart, QsArray<float>* parameters) {
  moveSeam(curve, newStart, parameters);
}

void VxNurbsCurveAlgo::changeClosure(VxNurbsCurveData& record, float newStart, QsArray<float>* parameters) {
  VxKitCurvePtr curve = vxKitCurveOf(record);
  if (!curve) return;
  if (moveSeam(curve.get(), newStart, parameters)) vxWriteBack(record, *curve);
}

bool VxNurbsCurveAlgo::transformCVsBreakToNodalBreak(IwBSplineCurve* curve, double blend) {
  if (!curve) return false;
  const ::curve* record = curve->GetGwNurbPointer();
  if (!record || (record->p != 2 && record->p != 3)) return false;
  const int degree = record->p;
  IwTA<double> values;
  {
    const int32_t n = record->pol->n;
    const cpoint* P = record->pol->Pw;
    const double* u = record->knt->U;
    constexpr double kGap = 0.00001;
    if (degree == 2) {
      for (int32_t i = 1; i <= n; ++i) {
        if (U_arecpe(&P[i - 1], &P[i]) != 1) continue;
        const bool firstGap = u[i + 1] - u[i] >= kGap;
        if (firstGap) values.Add(0.5 * (u[i] + u[i + 1]));
        if (u[i + 2] - u[i + 1] >= kGap) {
          if (firstGap) values.Add(u[i + 1]);
          values.Add(0.5 * (u[i + 1] + u[i + 2]));
        }
      }
    } else {
      for (int32_t i = 2; i <= n - 1; ++i)
        if (U_arecpe(&P[i - 1], &P[i]) == 1) values.Add(u[i + 2]);
    }
  }
  if (curve->InsertKnots(values) != IW_SUCCESS) return false;
  if (blend == 0.0) return true;
  ::curve* edited = curve->GetGwNurbPointer();
  if (!edited) return false;
  const int32_t n = edited->pol->n;
  cpoint* P = edited->pol->Pw;
  auto equal3 = [&](int32_t i) {
    return U_arecpe(&P[i - 1], &P[i]) == 1 && U_arecpe(&P[i], &P[i + 1]) == 1;
  };
  if (degree == 2) {
    // Coordinates only: the weights stay as they are.
    auto towards = [&](cpoint& Q, const cpoint& R) {
      Q.x = (1.0 - blend) * Q.x + blend * R.x;
      Q.y = (1.0 - blend) * Q.y + blend * R.y;
      Q.z = (1.0 - blend) * Q.z + blend * R.z;
    };
    for (int32_t i = 2; i <= n - 2; ++i)
      if (equal3(i)) towards(P[i - 1], P[i - 2]), towards(P[i + 1], P[i + 2]);
    return true;
  }
  for (int32_t i = 2; i <= n - 2; ++i)
    if (equal3(i)) {
      A_comcpt(blend, &P[i - 2], 1.0 - blend, &P[i], &P[i - 1]);
      A_comcpt(blend, &P[i + 2], 1.0 - blend, &P[i], &P[i + 1]);
    }
  if (n >= 2 && U_arecpe(&P[0], &P[1]) == 1) A_comcpt(blend, &P[2], 1.0 - blend, &P[0], &P[1]);
  if (n >= 2 && U_arecpe(&P[n - 1], &P[n]) == 1) A_comcpt(blend, &P[n - 2], 1.0 - blend, &P[n], &P[n - 1]);
  return true;
}

bool VxNurbsCurveAlgo::transformCVsBreakToNodalBreak(VxNurbsCurveData& record, double blend) {
  const VxKitCurvePtr curve = vxKitCurveOf(record);
  if (!curve || !transformCVsBreakToNodalBreak(curve.get(), blend)) return false;
  return vxWriteBack(record, *curve);
}

bool VxNurbsCurveAlgo::G1_2_C1(const VxNurbsCurveData& in, VxNurbsCurveData& out) {
  const VxKitCurvePtr curve = vxKitCurveOf(in);
  if (!curve) return false;
  IwTA<double> knots, codeKnots;
  IwTA<uint32_t> mults;
  IwTA<int32_t> codes;
  IwTA<IwVector3d> cvs;
  curve->GetKnots(knots, &mults);
  curve->CalculateContinuities(codeKnots, codes);
  curve->GetControlPolygon(cvs);
  VxNLibStack stack;
  ::curve work;
  if (VxNLibDataConvertor::VxToGw(&work, in, stack.getStack()) != 1000) return false;
  const uint32_t degree = curve->GetDegree();
  for (uint32_t i = 1; i + 1 < knots.GetSize(); ++i) {
    // 3: tangent directions agree, the derivatives do not.
    if (mults[i] != degree || i >= codes.GetSize() || codes[i] != 3) continue;
    IwVector3d P;
    curve->EvaluatePoint(knots[i], P);
    uint32_t k = 0;
    // A joint without its control point, or without a neighbour on one side, stays as it is.
    if (!cvs.FindElement(P, k) || k == 0 || k + 1 >= cvs.GetSize()) continue;
    const IwVector3d in = P - cvs[k - 1], outward = cvs[k + 1] - P;
    if (in.x() == outward.x() && in.y() == outward.y() && in.z() == outward.z()) continue;
    const IwVector3d Q = outward.Length() < in.Length() ? P - outward : P + in;
    const point q{Q.x(), Q.y(), Q.z()};
    if (N_toocik(&work, &q, &work, stack.getStack()) == 1) return false;
  }
  return VxNLibDataConvertor::GwToVx(out, &work) == 1000;
}

bool VxNurbsCurveAlgo::cleanCurve(VxNurbsCurveData& record, float) {
  if (record.getCVs()->getNumPoints() == 0) return true;
  VxNLibStack stack;
  curve work, result;
  U_inicur(&result);
  if (VxNLibDataConvertor::VxToGw(&work, record, stack.getStack()) != 1000) return false;
  if (N_appnca(&work, short(record.getDegree()), 1, 4, 0, 0.1, 0.001, 0.0001, &result, stack.getStack()) == 1)
    return false;
  VxNurbsCurveData cleaned(record);
  if (VxNLibDataConvertor::GwToVx(cleaned, &result) != 1000) return false;
  normalizeKnotVector(cleaned, 0.0f, 1.0f);
  record.copyData(cleaned);
  return true;
}
