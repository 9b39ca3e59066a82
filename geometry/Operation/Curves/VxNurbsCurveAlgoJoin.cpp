// Joining curves end to end, ordering kit curves into loops, connectivity, direction matching
// and composite curves split at corners.
#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"
#include "platform/kit/IwCrvOnSurf.h"
#include "platform/kit/NLibRecords.h"
#include "platform/kit/NLibShape.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using NLibRecords::cartesian;

namespace {

// Closed-chain and gap tests of the record forms.
constexpr float kChainClosure = 0.00001f;

// Written as a negated match, so a NaN coordinate counts as a difference. Each axis is compared on
// its own.
bool differsBeyond(const IwVector3d& a, const IwVector3d& b, double eps) {
  return !(std::fabs(a.x() - b.x()) <= eps && std::fabs(a.y() - b.y()) <= eps && std::fabs(a.z() - b.z()) <= eps);
}

// The kit's point equality against a joint point: summed differences below 1e-12 times (the
// joint point's largest absolute coordinate + 1).
bool sameAsJoint(const IwVector3d& p, const IwVector3d& joint) {
  // The limit grows with the size of the coordinates: a joint at (999, 0, 0) gives scale 1000 and
  // a limit of 1e-9.
  const double scale = std::max({std::fabs(joint.x()), std::fabs(joint.y()), std::fabs(joint.z())}) + 1.0;
  const double sum = std::fabs(p.x() - joint.x()) + std::fabs(p.y() - joint.y()) + std::fabs(p.z() - joint.z());
  return sum < 1e-12 * scale;
}

IwVector3d firstControlPoint(const IwBSplineCurve& c) {
  IwVector3d P;
  c.GetControlPoint(0, 0, P);
  return P;
}

// The curve must have at least one control point, as the index is the count less one.
IwVector3d lastControlPoint(const IwBSplineCurve& c) {
  IwVector3d P;
  c.GetControlPoint(c.GetNumberControlPoints() - 1, 0, P);
  return P;
}

// The first derivative of a record at u, Cartesian.
IwVector3d derivativeAt(const curve& c, double u) {
  cpoint CK[2];
  point D[2];
  // The 1 is the highest index in CK, so both the point and the derivative are mapped, and D[1] is
  // the derivative.
  if (N_curder(&c, u, 1, CK) != 0 || G_vecmap(CK, 1, D) != 0) return IwVector3d();
  return IwVector3d(D[1].x, D[1].y, D[1].z);
}

// Moves a control point while keeping its weight. Rational points are stored multiplied by the
// weight: (1, 2, 3) with weight 2 is stored as (2, 4, 6).
void setCartesian(cpoint& P, const IwVector3d& v) {
  const double w = P.w == NLIB_NONRATIONAL ? 1.0 : P.w;
  // NLIB_NONRATIONAL marks a point without a weight and must not be used as a factor.
  if (P.w == NLIB_NONRATIONAL) {
    P.x = v.x(), P.y = v.y(), P.z = v.z();
  } else {
    P.x = v.x() * w, P.y = v.y() * w, P.z = v.z() * w;
  }
}

// The joint handling of options 32, 16, 8 and 4 between the previous record P and the next N.
void treatJoint(curve& P, curve& N, bool nextIsFirst, int options, float angleTolerance, int& degenerateJoint,
                std::vector<IwVector3d>& joints) {
  // Both are references into the records, so assigning to them moves the control points
  // themselves.
  cpoint& end = P.pol->Pw[P.pol->n];
  cpoint& start = N.pol->Pw[0];
  if ((options & 32) && (end.x != start.x || end.y != start.y || end.z != start.z)) {
    cpoint mid;
    // Both ends go to the midpoint: x values of 1.0 and 1.2 both become 1.1.
    A_comcpt(0.5, &end, 0.5, &start, &mid);
    end.x = start.x = mid.x, end.y = start.y = mid.y, end.z = start.z = mid.z;
  }
  if (options & (8 | 16)) {
    // Taken after the ends were averaged above, so the derivatives belong to the moved ends. U[m]
    // is the last knot of P, and U[0] the first of N.
    const IwVector3d dP = derivativeAt(P, P.knt->U[P.knt->m]);
    const IwVector3d dN = derivativeAt(N, N.knt->U[0]);
    if (options & 16) {
      const point a = {dP.x(), dP.y(), dP.z()}, b = {dN.x(), dN.y(), dN.z()};
      const double angle = std::fabs(G_vecang(&a, &b));
      const IwVector3d Pn = cartesian(P.pol->Pw[P.pol->n]), Pn1 = cartesian(P.pol->Pw[P.pol->n - 1]);
      const IwVector3d Q0 = cartesian(N.pol->Pw[0]), Q1 = cartesian(N.pol->Pw[1]);
      const double arrival = (Pn - Pn1).Length();
      // A small kink is removed by placing N's second control point on the extension of P's last
      // leg, at its old distance from the joint. A last leg of (2, 0, 0) and a first leg of length
      // 3 give Q0 + (3, 0, 0). P is not changed, and the test on arrival prevents a division by
      // zero.
      if (angle < std::fabs(double(angleTolerance)) && angle > 1e-7 && arrival > 0.0)
        setCartesian(N.pol->Pw[1], Q0 + (Pn - Pn1) * ((Q1 - Q0).Length() / arrival));
    }
    const double lengthP = dP.Length(), lengthN = dN.Length();
    // Only ever set, never cleared, so one degenerate joint marks the whole chain. It is looked
    // for only with option 8 or 16.
    if (lengthP < 1e-6 || lengthN < 1e-6) degenerateJoint = 1;
    // Both lengths must exceed 1e-6 because their ratio is formed here. If N leaves twice as fast
    // as P arrives, the ratio is 2.
    if ((options & 8) && lengthP > 1e-6 && lengthN > 1e-6) N_gprcrr(&N, lengthN / lengthP);
  }
  // The joint that closes a loop is not noted, since it lies at the ends of the joined curve and
  // not inside it.
  if ((options & 4) && !nextIsFirst) joints.push_back(cartesian(N.pol->Pw[0]));
}

// Drops the control point at every joint knot and lowers that knot's multiplicity by one.
bool dropJointPoints(IwBSplineCurve& result, const std::vector<IwVector3d>& joints) {
  VxKitCanonical c;
  if (!c.read(result)) return false;
  std::vector<bool> dropPoint(c.points.GetSize(), false);
  std::vector<uint32_t> lower(c.knots.GetSize(), 0);
  bool any = false;
  // Runs over the interior knots only. The first and last knot carry the ends of the curve and
  // keep their multiplicity.
  for (uint32_t k = 1; k + 1 < c.knots.GetSize(); ++k) {
    IwVector3d at;
    result.EvaluatePoint(c.knots[k], at);
    for (const IwVector3d& joint : joints) {
      if (!sameAsJoint(at, joint)) continue;
      for (uint32_t i = 0; i < c.points.GetSize(); ++i)
        if (!dropPoint[i] && sameAsJoint(c.points[i], joint)) {
          // One control point and one multiplicity go together, because the number of points must
          // equal the sum of multiplicities less degree less 1. A cubic with multiplicities 4, 3,
          // 4 has 7 points; with 4, 2, 4 it has 6.
          dropPoint[i] = true, lower[k] = 1, any = true;
          break;
        }
      break;
    }
  }
  // No joint was found among the knots and points, so the curve can stay as it is.
  if (!any) return true;
  VxKitCanonical kept;
  for (uint32_t i = 0; i < c.points.GetSize(); ++i) {
    if (dropPoint[i]) continue;
    kept.points.Add(c.points[i]);
    // Weights are skipped along with their points, which keeps the two lists parallel. A curve
    // without weights has an empty list.
    if (c.weights.GetSize()) kept.weights.Add(c.weights[i]);
  }
  // A knot whose multiplicity falls to 0 disappears from the list altogether.
  for (uint32_t k = 0; k < c.knots.GetSize(); ++k)
    if (c.mults[k] > lower[k]) kept.knots.Add(c.knots[k]), kept.mults.Add(c.mults[k] - lower[k]);
  return result.SetCanonical(c.dimension, c.degree, kept.points, c.form, kept.mults, kept.knots, c.knotType,
                             c.weights.GetSize() ? &kept.weights : nullptr, nullptr) == IW_SUCCESS;
}

// Steps shared by the record and kit forms: the pieces (kit curves, in order) become C-layer
// records, their joints are treated, the records are joined and reduced, and joint points are
// dropped. Null when the kit fails.
VxKitCurvePtr joinPieces(const std::vector<const IwBSplineCurve*>& pieces, bool loop, int options,
                         float angleTolerance, double joinTolerance, int& degenerateJoint) {
  // The kit calls below work on this one stack, so it has to live until the result curve has been
  // built.
  VxNLibStack stack;
  // Sized once, so the addresses collected in records stay valid. Joint treatment changes these
  // copies and never the pieces of the caller.
  std::vector<curve> copies(pieces.size());
  std::vector<curve*> records;
  for (size_t k = 0; k < pieces.size(); ++k) {
    U_inicur(&copies[k]);
    if (U_curcop(pieces[k]->GetGwNurbPointer(), &copies[k], stack.getStack()) != 0) return nullptr;
    records.push_back(&copies[k]);
  }
  const size_t n = records.size();
  std::vector<IwVector3d> joints;
  // The closing joint runs from the last piece to the first. It is treated before the inner ones,
  // and its flag keeps it out of joints.
  if (loop) treatJoint(*records[n - 1], *records[0], true, options, angleTolerance, degenerateJoint, joints);
  for (size_t k = 0; k + 1 < n; ++k)
    treatJoint(*records[k], *records[k + 1], false, options, angleTolerance, degenerateJoint, joints);
  curve joined;
  U_inicur(&joined);
  // The kit takes the highest index, so three pieces are passed as 2.
  if (N_igs102(int32_t(n) - 1, records.data(), 6, joinTolerance, &joined, stack.getStack()) != 0) return nullptr;
  // Option 512 keeps the joined curve as it is. Otherwise it is reduced in place within the same
  // tolerance as the join.
  if (!(options & 512) && N_toocra(&joined, joinTolerance, &joined, stack.getStack()) != 0) return nullptr;
  VxKitCurvePtr result(new (VxSolidaneGlobals::getIwContext()) IwBSplineCurve(3, &joined, 1));
  if (result->GetNumberControlPoints() == 0) return nullptr;
  // Comes last because it looks for the joints among the knots and control points of the finished
  // curve.
  if ((options & 4) && !joints.empty() && !dropJointPoints(*result, joints)) return nullptr;
  return result;
}

// A kit line segment between two points, or null.
VxKitCurvePtr segmentBetween(const IwVector3d& a, const IwVector3d& b) {
  IwBSplineCurve* line = nullptr;
  if (IwBSplineCurve::CreateLineSegment(VxSolidaneGlobals::getIwContext(), 3, a, b, line) != IW_SUCCESS) return nullptr;
  return VxKitCurvePtr(line);
}

bool withinLoopTolerance(const IwVector3d& a, const IwVector3d& b) { return !differsBeyond(a, b, 0.001); }

}  // namespace

// pol->n is the highest control point index, so Pw[n] is the last point itself.
VxNurbsCurveAlgo::_SEG::_SEG(curve& record) : m_first(record.pol->Pw[0]), m_last(record.pol->Pw[record.pol->n]) {}

// Option bits: 1 bridges gaps with segments, 2 closes the chain with one, 4 drops joint points, 8
// matches derivative lengths, 16 straightens small kinks, 32 averages joint ends, 64 keeps the
// first piece's knot start and 512 skips the reduction. Bits 128 and 256 have an effect only in
// the form that takes kit curves.
bool VxNurbsCurveAlgo::concatNurbs(VxNurbsCurveData& out, const QsArray<VxNurbsCurveData*>& pieces, int options,
                                   float angleTolerance, float joinTolerance, int* degenerateJoint) {
  std::vector<VxKitCurvePtr> converted;
  for (const VxNurbsCurveData* piece : pieces) {
    // Null pieces, and those that do not convert, are left out, and their neighbours then follow
    // one another directly.
    if (!piece) continue;
    VxKitCurvePtr c = vxKitCurveOf(*piece);
    if (c) converted.push_back(std::move(c));
  }
  // The ends of the chain are those of the first and last pieces that converted.
  if (converted.empty()) return false;
  const IwVector3d chainStart = firstControlPoint(*converted.front());
  const IwVector3d chainEnd = lastControlPoint(*converted.back());
  // With option 32 the chain counts as a loop even when its ends are apart, so they too are
  // averaged together.
  const bool loop = !differsBeyond(chainStart, chainEnd, kChainClosure) || (options & 32);
  // list holds bare pointers. The segments made here live in owned and the pieces in converted,
  // and both must outlast joinPieces.
  std::vector<VxKitCurvePtr> owned;
  std::vector<const IwBSplineCurve*> list;
  for (VxKitCurvePtr& c : converted) {
    if ((options & 1) && !list.empty()) {
      const IwVector3d from = lastControlPoint(*list.back()), to = firstControlPoint(*c);
      // Only a gap above 0.00001 on some axis is bridged: 0.00002 gets a segment, and anything
      // smaller is left to the join.
      if (differsBeyond(from, to, kChainClosure)) {
        VxKitCurvePtr bridge = segmentBetween(from, to);
        if (!bridge) return false;
        list.push_back(bridge.get());
        owned.push_back(std::move(bridge));
      }
    }
    list.push_back(c.get());
  }
  if ((options & 2) && differsBeyond(chainStart, chainEnd, kChainClosure)) {
    VxKitCurvePtr closing = segmentBetween(lastControlPoint(*list.back()), chainStart);
    if (!closing) return false;
    list.push_back(closing.get());
    owned.push_back(std::move(closing));
  }
  int degenerate = 0;
  const VxKitCurvePtr result = joinPieces(list, loop, options, angleTolerance, joinTolerance, degenerate);
  if (!result) return false;
  // Filled apart from out, so a failed write back leaves out untouched.
  VxNurbsCurveData joined;
  if (!vxWriteBack(joined, *result)) return false;
  if (options & 64) {
    IwTA<double> firstKnots;
    converted.front()->GetKnots(firstKnots);
    QsArray<float>& knots = *joined.getKnots();
    // If the first piece starts at 2 and the joined curve at 0, the shift is 2 and every knot
    // moves up by 2.
    const float shift = knots.empty() ? 0.0f : float(firstKnots[0]) - knots[0];
    if (shift != 0.0f) {
      for (float& k : knots) k += shift;
      // The stored range moves with the knots, or it would no longer lie over them.
      float s = 0, e = 0;
      joined.getStartEnd(s, e);
      joined.setStartEnd(s + shift, e + shift);
    }
  }
  out.copyData(joined);
  if (degenerateJoint) *degenerateJoint = degenerate;
  return true;
}

// A single piece is copied as it stands: no option is applied and degenerateJoint is not written.
bool VxNurbsCurveAlgo::concatNurbs(VxNurbsCurveData& out, const QsArray<VxNurbsCurveData>& pieces, int options,
                                   float angleTolerance, float joinTolerance, int* degenerateJoint) {
  if (pieces.empty()) return false;
  if (pieces.size() == 1) {
    out.copyData(pieces[0]);
    return true;
  }
  QsArray<VxNurbsCurveData*> pointers;
  // The cast only fits the element type of the array, as the pointer form reads the pieces through
  // const pointers.
  for (const VxNurbsCurveData& piece : pieces) pointers.push_back(const_cast<VxNurbsCurveData*>(&piece));
  return concatNurbs(out, pointers, options, angleTolerance, joinTolerance, degenerateJoint);
}

// Unlike the record form, a null piece here fails the whole call. Options 2 and 64 have no effect.
// The pieces stay with the caller, and out is set only at the end.
bool VxNurbsCurveAlgo::concatNurbs(IwBSplineCurve* out, const IwBSplineCurve** pieces, int count, int options,
                                   float angleTolerance, double joinTolerance, int* degenerateJoint) {
  if (!out || !pieces || count <= 0) return false;
  for (int i = 0; i < count; ++i)
    if (!pieces[i] || !pieces[i]->GetGwNurbPointer()) return false;
  if (count == 1) {
    if (out->SetFromGwNurb(3, pieces[0]->GetGwNurbPointer()) != IW_SUCCESS) return false;
    if (degenerateJoint) *degenerateJoint = 0;
    return true;
  }
  const curve& first = *pieces[0]->GetGwNurbPointer();
  const curve& last = *pieces[count - 1]->GetGwNurbPointer();
  // Compares the stored end control points through the kit, where the record form measures against
  // 0.00001.
  const bool loop = U_arecpe(&first.pol->Pw[0], &last.pol->Pw[last.pol->n]) == 1 || (options & 32);
  std::vector<VxKitCurvePtr> owned;
  std::vector<const IwBSplineCurve*> list;
  for (int i = 0; i < count; ++i) {
    if ((options & 1) && i > 0) {
      IwPoint3d s0, e0, s1, e1;
      pieces[i - 1]->GetEnds(s0, e0);
      pieces[i]->GetEnds(s1, e1);
      // Uses the kit's own equality for end points, not kChainClosure, to decide whether a bridge
      // is needed.
      if (!(e0 == s1)) {
        VxKitCurvePtr bridge = segmentBetween(e0, s1);
        if (!bridge) return false;
        list.push_back(bridge.get());
        owned.push_back(std::move(bridge));
      }
    }
    list.push_back(pieces[i]);
  }
  int degenerate = 0;
  VxKitCurvePtr result = joinPieces(list, loop, options, angleTolerance, joinTolerance, degenerate);
  if (!result) return false;
  // Option 256 takes precedence when 128 is set as well. The two differ only in the last argument.
  if (options & 256) {
    transformCVsBreakToNodalBreak(result.get(), 1.0);
  } else if (options & 128) {
    transformCVsBreakToNodalBreak(result.get(), 0.0);
  }
  if (out->SetFromGwNurb(3, result->GetGwNurbPointer()) != IW_SUCCESS) return false;
  if (degenerateJoint) *degenerateJoint = degenerate;
  return true;
}

// Reorders the arrays into a loop and reverses curves in place, without making new ones. order[k]
// tells which input curve now stands at position k.
int VxNurbsCurveAlgo::orientCurvesToMakeLoop(IwTA<IwBSplineCurve*>& curves, IwTA<IwBSplineCurve*>& companions,
                                             QsArray<int>& order) {
  const uint32_t count = curves.GetSize();
  // Companions may be missing altogether, but a partial list is refused because the pairs go by
  // index.
  if (count == 0 || (companions.GetSize() != 0 && companions.GetSize() != count)) return IW_FAILURE;
  for (IwBSplineCurve* c : curves)
    if (!c || c->GetNumberControlPoints() == 0) return IW_FAILURE;
  // The search runs on the noted end points; the curves change only once the loop is found.
  struct Item {
    uint32_t index;
    IwVector3d start, end;
    bool reversed;
  };
  std::vector<Item> items;
  for (uint32_t i = 0; i < count; ++i)
    items.push_back({i, firstControlPoint(*curves[i]), lastControlPoint(*curves[i]), false});
  auto flip = [](Item& item) {
    std::swap(item.start, item.end);
    item.reversed = !item.reversed;
  };
  for (uint32_t i = 0; i + 1 < count; ++i) {
    uint32_t found = count;
    for (uint32_t j = i + 1; j < count && found == count; ++j) {
      if (withinLoopTolerance(items[j].start, items[i].end)) {
        found = j;
      } else if (withinLoopTolerance(items[j].end, items[i].end)) {
        flip(items[j]), found = j;
      } else if (i == 0 && withinLoopTolerance(items[j].end, items[0].start)) {
        // With the first curve running A to B and this one C to A, both turn: B to A, then A to C.
        // Past the first position this would break a joint already made.
        flip(items[0]), flip(items[j]), found = j;
      }
    }
    if (found == count) return IW_FAILURE;
    std::swap(items[i + 1], items[found]);
  }
  // The chain must also return to its beginning. A single curve skips the search, so this alone
  // tests that it is closed.
  if (!withinLoopTolerance(items[count - 1].end, items[0].start)) return IW_FAILURE;
  IwTA<IwBSplineCurve*> ordered, orderedCompanions;
  for (const Item& item : items) {
    IwBSplineCurve* c = curves[item.index];
    IwBSplineCurve* companion = companions.GetSize() ? companions[item.index] : nullptr;
    if (item.reversed) {
      const IwExtent1d natural = c->GetNaturalInterval();
      if (c->ReverseParameterization(natural, natural) != IW_SUCCESS) return IW_FAILURE;
      // The companion is given the curve's interval, so that both keep the same parameter range
      // after the reversal.
      if (companion) companion->ReverseParameterization(natural, natural);
    }
    ordered.Add(c);
    orderedCompanions.Add(companion);
  }
  // Every joint snapped exactly: each curve ends on the next one's first control point.
  for (uint32_t i = 0; i < count; ++i) {
    // The remainder wraps the last curve round to the first, so the closing joint is handled like
    // the others.
    _SEG here(*ordered[i]->GetGwNurbPointer()), next(*ordered[(i + 1) % count]->GetGwNurbPointer());
    here.m_last = next.m_first;
  }
  // Cleared only now, so every earlier failure leaves the caller's order as it was.
  order.clear();
  for (const Item& item : items) order.push_back(int(item.index));
  curves = ordered;
  if (companions.GetSize()) companions = orderedCompanions;
  return IW_SUCCESS;
}

// Judges by end points only, touching within 0.0001. The order and direction of the curves play no
// part.
bool VxNurbsCurveAlgo::areConnected(const QsArray<VxNurbsCurveData>& curves, bool& closed) {
  if (curves.empty()) {
    closed = false;
    return false;
  }
  if (curves.size() == 1) return true;
  std::vector<_SEG_VECTOR3F> ends(curves.usize());
  for (int i = 0; i < curves.size(); ++i) {
    const VxPolylineData& cvs = *curves[i].getCVs();
    if (cvs.getNumPoints() > 0) {
      ends[i].m_start = cvs.getPoint(0);
      ends[i].m_end = cvs.getPoint(cvs.getNumPoints() - 1);
    }
    ends[i].m_index = i;
  }
  // A curve's own ends are skipped, so a closed curve that meets no other does not count as
  // touching.
  auto touches = [&](int i, const Vector3f& p) {
    for (int j = 0; j < curves.size(); ++j)
      if (j != i && (isZero(p - ends[j].m_start, 0.0001f) || isZero(p - ends[j].m_end, 0.0001f))) return true;
    return false;
  };
  for (int i = 0; i < curves.size(); ++i) {
    const bool start = touches(i, ends[i].m_start), end = touches(i, ends[i].m_end);
    // The first curve with a free end decides the answer: in an open chain its other end touches a
    // neighbour, which gives true with closed false. A curve touching nothing gives false.
    if (!start || !end) {
      closed = false;
      return start || end;
    }
  }
  // Reached only when both ends of each curve meet another curve.
  closed = true;
  return true;
}

// Turns curve to run the same way as reference. True means it was reversed; false covers both a
// curve that already agrees and a failure.
bool VxNurbsCurveAlgo::adjustCurves(const IwBSplineCurve* reference, IwBSplineCurve* curve) {
  if (!reference || !curve || reference->GetNumberControlPoints() == 0 || curve->GetNumberControlPoints() == 0)
    return false;
  const IwExtent1d refInterval = reference->GetNaturalInterval(), interval = curve->GetNaturalInterval();
  const bool refClosed = reference->IsClosed(refInterval, 0.0), closed = curve->IsClosed(interval, 0.0);
  // Closed and open curves are judged by different rules, so a mixed pair is not compared.
  if (refClosed != closed) return false;
  IwTA<IwPoint3d> refPolygon, polygon;
  if (reference->GetPolygon(refInterval, refPolygon) != IW_SUCCESS || curve->GetPolygon(interval, polygon) != IW_SUCCESS)
    return false;
  bool reverse = false;
  if (closed) {
    auto normalOf = [](const IwTA<IwPoint3d>& points) {
      QsArray<Vector3f> floats;
      for (const IwPoint3d& P : points) floats.push_back(Vector3f(float(P.x()), float(P.y()), float(P.z())));
      Vector3f n(0.0f, 0.0f, 0.0f);
      getNormal(n, floats, true);
      return n;
    };
    // Opposite windings give normals that point apart: (0, 0, 1) and (0, 0, -1) have the product
    // -1, so the curve is reversed. A product of 0 leaves it alone.
    reverse = normalOf(refPolygon).dot(normalOf(polygon)) < 0.0f;
  } else {
    const IwPoint3d& start = refPolygon[0];
    // With the reference starting at x = 0 and the curve running from 10 to 1, its end is nearer
    // (1 against 10), so it is reversed. Equal distances keep the direction.
    reverse = start.DistanceBetween(polygon[polygon.GetSize() - 1]) < start.DistanceBetween(polygon[0]);
  }
  if (!reverse) return false;
  return curve->ReverseParameterization(interval, interval) == IW_SUCCESS;
}

// Splits a copy of the curve at its discontinuities and builds composites from the pieces. The
// caller receives a copy of the first one and owns it; composite is written only on success.
int VxNurbsCurveAlgo::IwBSpline2IwCompositeCurve(const IwBSplineCurve* curve, IwCompositeCurve*& composite) {
  if (!curve || curve->GetNumberControlPoints() == 0) return IW_FAILURE;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  const VxKitCurvePtr whole = vxKitCopyOf(*curve);
  if (!whole) return IW_FAILURE;
  IwTA<IwBSplineCurve*> pieces;
  IwStatus status = whole->SubdivideAtDiscontinuity(context, 3, pieces);
  IwTA<IwCurve*> loose;
  // The same pointers under their base type, as the builder takes them. loose is also the list
  // they are deleted from.
  for (IwBSplineCurve* p : pieces) loose.Add(p);
  IwTA<IwCompositeCurve*> composites;
  if (status == IW_SUCCESS)
    status = IwCompositeCurve::BuildCompositesFromCurves(context, loose, 0, 0.0, 0.0001, 0.0, 0.0, 0.0, 0.0, composites);
  if (status == IW_SUCCESS && composites.GetSize() > 0) {
    IwCurve* result = nullptr;
    // The copy is needed because every composite built here is deleted below.
    status = composites[0]->Copy(context, result);
    if (status == IW_SUCCESS) composite = static_cast<IwCompositeCurve*>(result);
  } else if (status == IW_SUCCESS) {
    // A build that succeeds without yielding a composite is still reported as a failure.
    status = IW_FAILURE;
  }
  // Failures of the kit calls above also arrive here instead of returning early, so the pieces and
  // composites are freed on every path.
  for (IwCurve* p : loose) delete p;
  for (IwCompositeCurve* c : composites) delete c;
  return status;
}
