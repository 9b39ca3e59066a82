// The kit's curve calls for joining, splitting and matching curves: line segments, ends,
// closedness, polygons, subdivision at corners, compatibility, interpolation with end tangents,
// and composite curves built from loose pieces.
#include "platform/kit/IwCrvOnSurf.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/NLib.h"
#include "platform/kit/NLibRecords.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Joins, splits, matches and chains curves through evaluation, trimming and NLib records.
// GetPolygon, SubdivideAtDiscontinuity and MakeCurvesCompatible reshape copies from copyOf, so the
// source curve is not touched while a step can still fail on a copy. BuildCompositesFromCurves
// strings loose curves together by comparing their ends with withinEach, and MakeCompositeNurb
// passes such a chain, in order, to CreateByJoining to get one B-spline. New curves go back as raw
// pointers for the caller to own.
bool finitePoint(const IwPoint3d& P) { return std::isfinite(P.x()) && std::isfinite(P.y()) && std::isfinite(P.z()); }

bool withinEach(const IwPoint3d& a, const IwPoint3d& b, double tol) {
  return std::fabs(a.x() - b.x()) <= tol && std::fabs(a.y() - b.y()) <= tol && std::fabs(a.z() - b.z()) <= tol;
}

// A copy of the curve, the caller's, or null.
std::unique_ptr<IwBSplineCurve> copyOf(IwContext& context, const IwBSplineCurve& curve) {
  IwCurve* copy = nullptr;
  if (curve.Copy(context, copy) != IW_SUCCESS || !copy) return nullptr;
  return std::unique_ptr<IwBSplineCurve>(static_cast<IwBSplineCurve*>(copy));
}

}  // namespace

IwStatus IwCurve::GetEnds(IwPoint3d& start, IwPoint3d& end) const {
  const IwExtent1d natural = GetNaturalInterval();
  // Both ends are evaluated before either status is looked at, so after a failure one of the two
  // points may already hold a new value.
  const IwStatus a = EvaluatePoint(natural.GetMin(), start);
  const IwStatus b = EvaluatePoint(natural.GetMax(), end);
  return a == IW_SUCCESS && b == IW_SUCCESS ? IW_SUCCESS : IW_FAILURE;
}

bool IwCurve::IsClosed(const IwExtent1d& interval, double tol) const {
  // Written as !(tol >= 0.0) so that a NaN tolerance is turned away along with a negative one.
  if (std::isnan(interval.GetMin()) || std::isnan(interval.GetMax()) || !(tol >= 0.0)) return false;
  IwPoint3d a, b;
  if (EvaluatePoint(interval.GetMin(), a) != IW_SUCCESS || EvaluatePoint(interval.GetMax(), b) != IW_SUCCESS)
    return false;
  return withinEach(a, b, tol);
}

// Degree 1 with two control points and a double knot at either end: 4 knots = 2 points + degree 1
// + 1.
IwStatus IwBSplineCurve::CreateLineSegment(IwContext& context, int32_t dimension, const IwPoint3d& start,
                                           const IwPoint3d& end, IwBSplineCurve*& out) {
  if (!finitePoint(start) || !finitePoint(end)) return IW_FAILURE;
  const double length = start.DistanceBetween(end);
  IwTA<IwVector3d> points;
  points.Add(start), points.Add(end);
  IwTA<uint32_t> mults;
  mults.Add(2), mults.Add(2);
  IwTA<double> knots;
  // The knot range is the length, so the parameter measures distance: from (0, 0, 0) to (3, 4, 0)
  // the knots are 0 and 5. Coincident points, or finite ones so far apart that the distance
  // overflows, use 1, because the two knots must differ and be finite.
  knots.Add(0.0), knots.Add(length > 0.0 && std::isfinite(length) ? length : 1.0);
  return CreateCanonical(context, dimension, 1, points, 5, mults, knots, 1, nullptr, nullptr, out);
}

IwStatus IwBSplineCurve::InterpolatePoints(IwContext& context, const IwTA<IwPoint3d>& points,
                                           const IwTA<double>* parameters, uint32_t degree,
                                           const IwVector3d* startTangent, const IwVector3d* endTangent,
                                           bool closed, int32_t type, IwBSplineCurve*& out) {
  if (points.GetSize() < 2) return IW_FAILURE;
  const uint32_t last = points.GetSize() - 1;
  IwTA<IwVector3d> tangents;
  if (closed && !startTangent && !endTangent && last >= 3 && degree > 1 && points[0] == points[last]) {
    // A central difference across the seam, used for both ends so that the loop closes with one
    // tangent. The neighbours of the seam are two steps of 1 / last apart, hence the factor 0.5 *
    // last: with last = 4 it is (points[1] - points[3]) * 2.
    const IwVector3d across = (points[1] - points[last - 1]) * (0.5 * last);
    tangents.Add(across), tangents.Add(across);
  } else if (startTangent || endTangent) {
    // Over [0, 1]. Between two points the end without a tangent is that of the parabola through
    // them with the given one; otherwise it leaves along its last chord at the chord's speed.
    const IwVector3d chord = points[last] - points[0];
    if (last == 1) {
      // A parabola's end derivatives over [0, 1] average to the chord, so the missing one is twice
      // the chord less the given one: chord (2, 0, 0) and start (1, 1, 0) give end (3, -1, 0). The
      // branch is entered with at least one tangent, so the pointer read in the fallback is not
      // null.
      tangents.Add(startTangent ? *startTangent : chord * 2.0 - *endTangent);
      tangents.Add(endTangent ? *endTangent : chord * 2.0 - *startTangent);
    } else {
      tangents.Add(startTangent ? *startTangent : (points[1] - points[0]) * double(last));
      tangents.Add(endTangent ? *endTangent : (points[last] - points[last - 1]) * double(last));
    }
  }
  return CreateInterpolatingCurve(context, type, 3, degree, points, tangents.GetSize() ? &tangents : nullptr,
                                  parameters, 0, out);
}

IwStatus IwBSplineCurve::GetPolygon(const IwExtent1d& interval, IwTA<IwPoint3d>& points) const {
  points.RemoveAll();
  if (!m_record) return IW_FAILURE;
  const IwExtent1d natural = GetNaturalInterval();
  // An interval that reaches both natural ends cuts nothing off, so the polygon is read directly
  // without a copy.
  if (!(interval.GetMin() > natural.GetMin()) && !(interval.GetMax() < natural.GetMax()))
    return GetControlPolygon(points);
  IwContext context;
  // Trim changes the curve it is called on, so a const method needs a copy. It is declared after
  // the context and therefore destroyed before it.
  const std::unique_ptr<IwBSplineCurve> piece = copyOf(context, *this);
  if (!piece || piece->Trim(interval) != IW_SUCCESS) return IW_FAILURE;
  return piece->GetControlPolygon(points);
}

// The curves are taken in the order given. A null entry or one without a record fails the whole
// call, and out is written on success alone.
IwStatus IwBSplineCurve::CreateByJoining(IwContext& context, const IwTA<IwBSplineCurve*>& curves, double tol,
                                         IwBSplineCurve*& out) {
  if (curves.GetSize() == 0 || !std::isfinite(tol) || tol < 0.0) return IW_FAILURE;
  std::vector<curve*> records;
  for (const IwBSplineCurve* c : curves) {
    const curve* record = c ? c->GetGwNurbPointer() : nullptr;
    if (!record) return IW_FAILURE;
    records.push_back(const_cast<curve*>(record));
  }
  // N_inurbs and N_enurbs form a pair around the work on S. No return stands between them, and the
  // result is filled from joined before S is closed.
  stacks S;
  if (N_inurbs(&S) != 0) return IW_FAILURE;
  curve joined;
  U_inicur(&joined);
  IwStatus status = IW_FAILURE;
  // The first argument is the highest index, not the count: three curves pass 2.
  if (N_igs102(int32_t(records.size()) - 1, records.data(), 0, tol, &joined, &S) == 0) {
    auto* result = new (context) IwBSplineCurve(3);
    if (result->SetFromGwNurb(3, &joined) == IW_SUCCESS) {
      out = result;
      status = IW_SUCCESS;
    } else {
      delete result;
    }
  }
  N_enurbs(&S);
  return status;
}

IwStatus IwBSplineCurve::SubdivideAtDiscontinuity(IwContext& context, int32_t continuity,
                                                  IwTA<IwBSplineCurve*>& pieces) const {
  if (!m_record) return IW_FAILURE;
  IwTA<double> knots;
  IwTA<int32_t> codes;
  if (CalculateContinuities(knots, codes) != IW_SUCCESS) return IW_FAILURE;
  const IwExtent1d natural = GetNaturalInterval();
  std::vector<double> cuts{natural.GetMin()};
  // The first and last knots are skipped, since the natural ends are added separately. A knot
  // becomes a cut when its code is below the continuity asked for: over [0, 3] with one such knot
  // at 1 the cuts are 0, 1 and 3, giving two pieces.
  for (uint32_t k = 1; k + 1 < knots.GetSize(); ++k)
    if (codes[k] < continuity && knots[k] > natural.GetMin() && knots[k] < natural.GetMax()) cuts.push_back(knots[k]);
  cuts.push_back(natural.GetMax());
  IwTA<IwBSplineCurve*> made;
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    std::unique_ptr<IwBSplineCurve> piece = copyOf(context, *this);
    // Two cuts mean there is no corner, and the single piece is then a plain copy without
    // trimming.
    if (piece && cuts.size() > 2 && piece->Trim(IwExtent1d(cuts[i], cuts[i + 1])) != IW_SUCCESS) piece.reset();
    if (!piece) {
      for (IwBSplineCurve* c : made) delete c;
      return IW_FAILURE;
    }
    made.Add(piece.release());
  }
  // Pieces are handed over only when all of them exist; until then a failure deletes those made,
  // and the caller's array keeps what it had.
  for (IwBSplineCurve* c : made) pieces.Add(c);
  return IW_SUCCESS;
}

// Brings the curves to one degree, one domain and, within tol, the same knots with the same
// multiplicities, so their control points pair up one to one. The domain is that of the first
// curve and the degree is the highest found.
IwStatus IwBSplineCurve::MakeCurvesCompatible(IwTA<IwBSplineCurve*>& curves, double tol) {
  if (curves.GetSize() == 0 || !(tol >= 0.0)) return IW_FAILURE;
  IwContext context;
  std::vector<std::unique_ptr<IwBSplineCurve>> work;
  uint32_t degree = 0;
  for (IwBSplineCurve* c : curves) {
    if (!c || !c->m_record) return IW_FAILURE;
    work.push_back(copyOf(context, *c));
    if (!work.back()) return IW_FAILURE;
    // Clamped at both ends of the natural interval, so that the ends need no knots.
    if (work.back()->Trim(c->GetNaturalInterval()) != IW_SUCCESS) return IW_FAILURE;
    degree = std::max(degree, c->GetDegree());
  }
  const IwExtent1d domain = work[0]->GetNaturalInterval();
  std::vector<double> values;
  std::vector<uint32_t> mults;
  for (auto& c : work) {
    // The degree is raised before knots are collected, because elevation also raises the
    // multiplicity of the inner knots. Moving to the common domain comes first too, since knot
    // values can be compared only there.
    if (c->GetDegree() < degree && c->DegreeElevate(degree) != IW_SUCCESS) return IW_FAILURE;
    if (N_curkts(c->GetGwNurbPointer(), domain.GetMin(), domain.GetMax()) != 0) return IW_FAILURE;
    IwTA<double> knots;
    IwTA<uint32_t> m;
    c->GetKnots(knots, &m);
    for (uint32_t k = 1; k + 1 < knots.GetSize(); ++k) {
      // The first value found stands for all knots within tol of it, and the highest multiplicity
      // wins. If one curve has 0.5 once and another has it twice, the list holds 0.5 with 2, and
      // the first curve later gains one more.
      size_t i = 0;
      while (i < values.size() && std::fabs(values[i] - knots[k]) > tol) ++i;
      if (i == values.size()) values.push_back(knots[k]), mults.push_back(m[k]);
      else mults[i] = std::max(mults[i], m[k]);
    }
  }
  for (auto& c : work)
    for (size_t i = 0; i < values.size(); ++i) {
      // The knots are read again for each value because the insertion before may have changed
      // them.
      IwTA<double> knots;
      IwTA<uint32_t> m;
      c->GetKnots(knots, &m);
      uint32_t have = 0;
      for (uint32_t k = 0; k < knots.GetSize(); ++k)
        if (std::fabs(knots[k] - values[i]) <= tol) have = m[k];
      if (have < mults[i] && c->InsertOneKnot(values[i], mults[i] - have) != IW_SUCCESS) return IW_FAILURE;
    }
  // The caller's curves are changed from here on; every earlier failure leaves them as they were.
  for (uint32_t i = 0; i < curves.GetSize(); ++i) {
    const curve* record = work[i]->GetGwNurbPointer();
    if (curves[i]->SetFromGwNurb(3, record) != IW_SUCCESS) return IW_FAILURE;
  }
  return IW_SUCCESS;
}

// Takes the first unused curve as a chain and extends it at either end until a whole pass finds no
// curve that fits. Each curve lands in exactly one composite, and a curve with no neighbour forms
// its own. The input curves are copied, and composites is added to only after every chain is
// complete.
IwStatus IwCompositeCurve::BuildCompositesFromCurves(IwContext& context, const IwTA<IwCurve*>& curves, int32_t,
                                                     double, double tol, double, double, double, double,
                                                     IwTA<IwCompositeCurve*>& composites) {
  if (!(tol >= 0.0)) return IW_FAILURE;
  const uint32_t count = curves.GetSize();
  std::vector<IwPoint3d> starts(count), ends(count);
  for (uint32_t i = 0; i < count; ++i)
    if (!curves[i] || curves[i]->GetEnds(starts[i], ends[i]) != IW_SUCCESS) return IW_FAILURE;
  // A copy of curve i, reversed when asked; null when that fails.
  auto take = [&](uint32_t i, bool reversed) -> IwCurve* {
    IwCurve* copy = nullptr;
    if (curves[i]->Copy(context, copy) != IW_SUCCESS || !copy) return nullptr;
    if (!reversed) return copy;
    const IwExtent1d natural = copy->GetNaturalInterval();
    if (!copy->IsKindOf(IW_KIND_BSPLINE_CURVE) ||
        static_cast<IwBSplineCurve*>(copy)->ReverseParameterization(natural, natural) != IW_SUCCESS) {
      delete copy;
      return nullptr;
    }
    return copy;
  };
  std::vector<bool> used(count, false);
  std::vector<IwCompositeCurve*> made;
  // Frees both the loose copies of the unfinished chain and the composites already made, as
  // neither has reached the caller.
  auto fail = [&](std::vector<IwCurve*>& chain) {
    for (IwCurve* c : chain) delete c;
    for (IwCompositeCurve* c : made) delete c;
    return IW_FAILURE;
  };
  for (uint32_t first = 0; first < count; ++first) {
    if (used[first]) continue;
    used[first] = true;
    std::vector<IwCurve*> chain{take(first, false)};
    if (!chain[0]) return fail(chain);
    IwPoint3d head = starts[first], tail = ends[first];
    for (bool grown = true; grown;) {
      grown = false;
      for (uint32_t j = 0; j < count && !grown; ++j) {
        if (used[j]) continue;
        const bool atTail = withinEach(starts[j], tail, tol) || withinEach(ends[j], tail, tol);
        // The tail has precedence: a curve that fits both ends, such as the one closing a loop, is
        // appended there.
        const bool atHead = !atTail && (withinEach(ends[j], head, tol) || withinEach(starts[j], head, tol));
        if (!atTail && !atHead) continue;
        // A curve is turned only if its natural direction does not fit. With the tail at (1, 0,
        // 0), a curve from (2, 0, 0) to (1, 0, 0) is reversed, and the tail moves to (2, 0, 0).
        const bool reversed = atTail ? !withinEach(starts[j], tail, tol) : !withinEach(ends[j], head, tol);
        // Only B-spline curves turn round.
        if (reversed && !curves[j]->IsKindOf(IW_KIND_BSPLINE_CURVE)) continue;
        IwCurve* piece = take(j, reversed);
        if (!piece) return fail(chain);
        used[j] = grown = true;
        if (atTail) {
          chain.push_back(piece);
          // starts and ends describe the curve before turning, so for a reversed piece the new
          // free end is its original start.
          tail = reversed ? starts[j] : ends[j];
        } else {
          chain.insert(chain.begin(), piece);
          head = reversed ? ends[j] : starts[j];
        }
      }
    }
    IwTA<IwCurve*> pieces;
    for (IwCurve* c : chain) pieces.Add(c);
    made.push_back(new (context) IwCompositeCurve(3, pieces));
  }
  for (IwCompositeCurve* c : made) composites.Add(c);
  return IW_SUCCESS;
}

IwStatus IwCompositeCurve::MakeCompositeNurb(IwContext& context, IwBSplineCurve*& out) const {
  IwTA<IwBSplineCurve*> pieces;
  // The array borrows the composite's own curves for the join; one piece of another kind fails the
  // whole call.
  for (IwCurve* c : m_curves) {
    if (!c->IsKindOf(IW_KIND_BSPLINE_CURVE)) return IW_FAILURE;
    pieces.Add(static_cast<IwBSplineCurve*>(c));
  }
  return IwBSplineCurve::CreateByJoining(context, pieces, 1e-12, out);
}
