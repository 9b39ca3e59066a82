// Evaluation, parametrisation, trimming, degree change and knot edits of one curve, each on a
// kit copy of the record.
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"
#include "platform/kit/IwOs.h"

#include <algorithm>
#include <cmath>

namespace {

Vector3f narrow(const IwVector3d& v) { return {float(v.x()), float(v.y()), float(v.z())}; }

// Runs edit on a kit copy of the record and writes the copy back when edit answers 1000.
template <typename Edit>
bool editCopy(VxNurbsCurveData& record, Edit edit) {
  const VxKitCurvePtr curve = vxKitCurveOf(record);
  // An edit that fails midway has changed only the copy, which is dropped here with the record
  // untouched.
  if (!curve || edit(*curve) != IW_SUCCESS) return false;
  return vxWriteBack(record, *curve);
}

}  // namespace

bool VxNurbsCurveAlgo::computePoint(Vector3f& point, float t, const VxNurbsCurveData& record) {
  const VxKitCurvePtr curve = vxKitCurveOf(record);
  IwVector3d P;
  if (!curve || curve->EvaluatePoint(t, P) != IW_SUCCESS) return false;
  point = narrow(P);
  return true;
}

// Gives the raw first derivative, not a unit vector: its length depends on the parametrisation.
// tangent is left alone on failure.
bool VxNurbsCurveAlgo::getTangent(Vector3f& tangent, float t, const VxNurbsCurveData& record) {
  const VxKitCurvePtr curve = vxKitCurveOf(record);
  IwVector3d values[2];
  if (!curve || curve->Evaluate(t, 1, 1, values) != IW_SUCCESS) return false;
  tangent = narrow(values[1]);
  return true;
}

// A failure answers 0, the same value as a curve without length.
float VxNurbsCurveAlgo::getLength(const VxNurbsCurveData& record, float tolerance) {
  const VxKitCurvePtr curve = vxKitCurveOf(record);
  double length = 0.0;
  if (!curve || curve->Length(curve->GetNaturalInterval(), tolerance, length) != IW_SUCCESS) return 0.0f;
  return float(length);
}

// Maps the knots onto the range from start to end within the given curve itself.
bool VxNurbsCurveAlgo::normalizeKnotVector(IwBSplineCurve*& curve, float start, float end) {
  // The negated comparisons also refuse NaN. Both bounds must be at least 0 and the range must not
  // be empty, so 0 to 0 is refused.
  if (!curve || !(start >= 0.0f) || !(end >= 0.0f) || !(end > start)) return false;
  return N_curkts(curve->GetGwNurbPointer(), start, end) == 0;
}

bool VxNurbsCurveAlgo::normalizeKnotVector(VxNurbsCurveData& record, float start, float end) {
  VxKitCurvePtr curve = vxKitCurveOf(record);
  if (!curve) return false;
  // The kit form takes its pointer by reference and needs a named variable. Ownership stays with
  // curve.
  IwBSplineCurve* raw = curve.get();
  // A refused range leaves the copy as it was: the record keeps its own range too.
  if (!normalizeKnotVector(raw, start, end)) return false;
  return vxWriteBack(record, *curve);
}

// Hands out a new curve that the caller must delete, or null on every failure. The curve passed in
// is only copied.
bool VxNurbsCurveAlgo::trim(IwBSplineCurve*& out, IwBSplineCurve* in, float start, float end) {
  out = nullptr;
  if (end < start) {
    // No piece runs backwards: reported, and nothing handed out.
    iwos_ErrorMessage(1001, nullptr, 0, nullptr);
    return false;
  }
  // NaN bounds slip past the test above and are caught here. Equal bounds pass, but the emptiness
  // test further down refuses them.
  if (!in || !(start <= end)) return false;
  IwCurve* copy = nullptr;
  if (in->Copy(VxSolidaneGlobals::getIwContext(), copy) != IW_SUCCESS || !copy) return false;
  VxKitCurvePtr piece(copy->IsKindOf(IW_KIND_BSPLINE_CURVE) ? static_cast<IwBSplineCurve*>(copy) : nullptr);
  if (!piece) {
    // piece is null in this case and does not own the copy, so it is deleted by hand.
    delete copy;
    return false;
  }
  // The interval within the curve's domain.
  const IwExtent1d natural = piece->GetNaturalInterval();
  // On a domain of 0 to 1, a request of -0.5 to 0.4 becomes 0 to 0.4. A request of 2 to 3 becomes
  // 2 to 1 and is refused as empty.
  const double a = std::max<double>(start, natural.GetMin()), b = std::min<double>(end, natural.GetMax());
  if (!(a < b) || piece->Trim(IwExtent1d(a, b)) != IW_SUCCESS) return false;
  // Until this release piece owns the copy and frees it on the failure exits.
  out = piece.release();
  return true;
}

bool VxNurbsCurveAlgo::trim(VxNurbsCurveData& out, const VxNurbsCurveData& in, float start, float end) {
  const VxKitCurvePtr curve = vxKitCurveOf(in);
  if (!curve) return false;
  IwBSplineCurve* piece = nullptr;
  if (!trim(piece, curve.get(), start, end)) return false;
  // Takes ownership at once, so the piece is freed whether or not the write back succeeds.
  const VxKitCurvePtr owner(piece);
  return vxWriteBack(out, *piece);
}

// Asking for the degree the record already has answers false and changes nothing.
bool VxNurbsCurveAlgo::modifyDegree(VxNurbsCurveData& record, int degree) {
  const int current = record.getDegree();
  if (degree < 1 || degree == current) return false;
  return editCopy(record, [&](IwBSplineCurve& curve) {
    // Raising is a single call that is given the new degree itself.
    if (degree > current) return curve.DegreeElevate(uint32_t(degree));
    // Lowering goes one degree at a time: from 5 to 3 the loop runs for d = 5 and d = 4. If the
    // second step fails, the first is lost with the copy.
    for (int d = current; d > degree; --d)
      if (curve.DegreeReduction(0.001, 0) != IW_SUCCESS) return IW_FAILURE;
    return IW_SUCCESS;
  });
}

bool VxNurbsCurveAlgo::removeExtraKnots(VxNurbsCurveData& record, float tolerance) {
  return editCopy(record, [&](IwBSplineCurve& curve) { return curve.RemoveExtraKnots(tolerance); });
}

bool VxNurbsCurveAlgo::removeKnots(VxNurbsCurveData& record, float tolerance) {
  return editCopy(record, [&](IwBSplineCurve& curve) { return curve.RemoveKnots(tolerance, 1, 1); });
}

bool VxNurbsCurveAlgo::refineCurve(VxNurbsCurveData& record, float value) {
  return editCopy(record, [&](IwBSplineCurve& curve) {
    IwTA<double> values;
    values.Add(value);
    return curve.RefineCurve(values);
  });
}

// Adds t once or fills it up to the degree, counting the multiplicity the knot already has.
bool VxNurbsCurveAlgo::insertKnot(VxNurbsCurveData& record, float t, bool toFullMultiplicity) {
  return editCopy(record, [&](IwBSplineCurve& curve) {
    IwTA<double> knots;
    IwTA<uint32_t> mults;
    curve.GetKnots(knots, &mults);
    const uint32_t degree = curve.GetDegree();
    uint32_t index = 0, present = 0;
    // When t is not yet a knot, present stays 0.
    if (knots.FindElement(double(t), index)) present = mults[index];
    // A knot already as multiple as the degree can take no more, so the record is left unchanged.
    if (present >= degree) return IW_FAILURE;
    // In a cubic where t is present once, full multiplicity inserts it twice more, otherwise once.
    return curve.InsertOneKnot(t, toFullMultiplicity ? degree - present : 1);
  });
}
