#include "geometry/Operation/Fillets/VxFilletCurveAlgo.h"

#include "core/Distances.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"
#include "geometry/Operation/Fillets/VxFilletGeometry.h"
#include "geometry/Operation/MeshEdit/VxThicknessAlgo.h"
#include "platform/kit/IwAxis2Placement.h"
#include "platform/kit/IwCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

float Norme_tg_arc(float r, float angle) {
  const float s = std::sin(angle);
  return (s / (1.0f + s)) * (4.0f / 3.0f) * r;
}

bool VxFilletCurveAlgo::buildFilletCurve(VxPolylineSetData& out) {
  if (!m_controlPolyline) return false;
  if (m_radii.empty()) m_radii.assign(m_controlPolyline->getNumPoints(), 0.0f);
  VxPolylineData work;
  QsArray<float> limited;
  for (int i = 0; i < m_controlPolyline->getNumPolylines(); ++i) {
    const Vector3f* first = m_controlPolyline->getFirstPt(i);
    const Vector3f* last = m_controlPolyline->getLastPt(i);
    const bool open = !m_controlPolyline->getClosure(i);
    limitRadius(m_radii, first, last, open, m_cornerFlags, limited, true);
    work.clearData();
    buildFilletPolyline(first, last, open, limited, work);
    out.addPolyline(work.m_points.begin(), work.m_points.size(), work.m_closed);
  }
  return true;
}

void VxFilletCurveAlgo::limitRadius(const QsArray<float>& radii, const Vector3f* first, const Vector3f* last,
                                    bool open, const QsBoolArray&, QsArray<float>& limited, bool reduce) {
  limited = radii;
  if (!first || !last || last < first) return;
  const int n = static_cast<int>(last - first);
  if (limited.size() < n + 1) limited.resize(n + 1, 0.0f);
  // A single point has no segment to limit against (a closed one would wrap onto itself).
  if (n < 1) return;
  auto original = [&](int k) { return k < radii.size() ? radii[k] : 0.0f; };
  // Segment (a, b): when too short for both radii, end `change` gives way to its other end.
  auto test = [&](int a, int b, int change) {
    const int other = change == a ? b : a;
    const float length = distancePointPoint(first[a], first[b]);
    if (length < limited[a] + limited[b])
      limited[change] = reduce ? std::fabs(length - limited[other]) : original(change);
  };
  if (!open) {
    test(n, 0, n);
    test(0, 1, 1);
  }
  for (int i = 1; i <= n - 1; ++i) {
    test(i - 1, i, i - 1);
    test(i, i + 1, i + 1);
  }
  if (!open) {
    const int m = n < 2 ? 1 : n;
    test(m - 1, m, m - 1);
    test(m, 0, 0);
  }
}

void VxFilletCurveAlgo::buildFilletPolyline(const Vector3f* first, const Vector3f* last, bool open,
                                            const QsArray<float>& radii, VxPolylineData& out) const {
  out.setClosure(!open);
  if (!first || !last || last < first) return;
  const int count = static_cast<int>(last - first) + 1;
  QsArray<Vector3f> samples;
  for (int i = 0; i < count; ++i) {
    const Vector3f& c = first[i];
    const bool end = i == 0 || i == count - 1;
    if (count < 2 || !m_cornerFlags.get(i) || (open && end)) {
      out.m_points.push_back(c);
      continue;
    }
    const Vector3f& prev = first[(i + count - 1) % count];
    const Vector3f& next = first[(i + 1) % count];
    Vector3f bezier[4];
    cornerBezierArc(bezier, filletUnit(prev - c), filletUnit(next - c), c, i < radii.size() ? radii[i] : 0.0f);
    if (m_numSegments > 0) {
      VxSMLibDataConvertor::TessBezierCurve(bezier, m_numSegments + 1, samples);
      out.m_points.insert(out.m_points.end(), samples.begin(), samples.end());
    } else {
      out.m_points.push_back(bezier[0]);
      out.m_points.push_back(bezier[3]);
    }
  }
}

namespace {

using OwnedCurve = std::unique_ptr<IwBSplineCurve>;

// A copy of curve trimmed to [a, b]; null when the kit refuses.
OwnedCurve chamferPiece(IwContext& context, const IwBSplineCurve& curve, double a, double b) {
  IwCurve* copy = nullptr;
  if (curve.Copy(context, copy) != IW_SUCCESS) return nullptr;
  OwnedCurve piece(static_cast<IwBSplineCurve*>(copy));
  if (!(a < b) || piece->Trim(IwExtent1d(a, b)) != IW_SUCCESS) return nullptr;
  return piece;
}

// The closest approach of the circle and piece: circle parameter c, piece parameter s.
bool chamferTouch(const IwBSplineCurve& circle, const IwBSplineCurve& piece, double& c, double& s) {
  IwSolutionArray nearest;
  if (circle.GlobalCurveSolve(circle.GetNaturalInterval(), piece, piece.GetNaturalInterval(), 3, 1e-6, nullptr,
                              nullptr, 0, nearest) != IW_SUCCESS ||
      nearest.GetSize() == 0)
    return false;
  c = nearest[0].start[0];
  s = nearest[0].start[1];
  IwVector3d a, b;
  if (circle.EvaluatePoint(c, a) != IW_SUCCESS || piece.EvaluatePoint(s, b) != IW_SUCCESS) return false;
  return (a - b).Length() <= 0.1;
}

// The circle of radius r about centre, in the plane through it parallel to XY, trimmed between
// its closest approaches to first and second (their parameters s1 and s2); null when either is
// farther than 0.1 or the two approaches meet at one circle parameter.
OwnedCurve chamferCircle(IwContext& context, const IwVector3d& centre, float r, const IwBSplineCurve& first,
                         const IwBSplineCurve& second, double& s1, double& s2) {
  IwAxis2Placement plane;
  if (plane.SetCanonical(centre, IwVector3d(1, 0, 0), IwVector3d(0, 1, 0)) != IW_SUCCESS) return nullptr;
  IwBSplineCurve* circleCurve = nullptr;
  if (IwBSplineCurve::CreateCircleSegment(context, 3, plane, r, 0.0, 360.0, circleCurve) != IW_SUCCESS)
    return nullptr;
  OwnedCurve circle(circleCurve);
  double c1 = 0, c2 = 0;
  if (!chamferTouch(*circle, first, c1, s1) || !chamferTouch(*circle, second, c2, s2)) return nullptr;
  // A contact a rounding error away from a knot would leave a span far shorter than a float
  // can hold, and the arc record would repeat that knot value: the contact takes the knot.
  IwTA<double> knots;
  IwTA<uint32_t> multiplicities;
  circle->GetKnots(knots, &multiplicities);
  const IwExtent1d range = circle->GetNaturalInterval();
  const double snap = 1e-6 * (range.GetMax() - range.GetMin());
  for (uint32_t k = 0; k < knots.GetSize(); ++k) {
    if (std::fabs(c1 - knots[k]) <= snap) c1 = knots[k];
    if (std::fabs(c2 - knots[k]) <= snap) c2 = knots[k];
  }
  if (!(std::min(c1, c2) < std::max(c1, c2)) ||
      circle->Trim(IwExtent1d(std::min(c1, c2), std::max(c1, c2))) != IW_SUCCESS)
    return nullptr;
  return circle;
}

// Normal of the curve's control polygon, or its chord's direction when the polygon has none.
Vector3f chamferPlaneNormal(const VxNurbsCurveData& curve) {
  const QsArray<Vector3f>& cvs = curve.getCVs()->m_points;
  Vector3f n(0, 0, 0);
  if (cvs.size() >= 3) getNormal(n, cvs, false);
  if (n.norm2() == 0.0f && cvs.size() >= 2) {
    n = cvs[cvs.size() - 1] - cvs[0];
    if (n.norm2() > 0.0f) n.normalize();
  }
  return n;
}

// The centre of the round of radius r between the pieces before and after a corner: the
// crossings of their offsets by +r, then by -r, in the plane of normal; the one furthest along
// the first offset, away from its ends (0.001), wins. False when none is found.
bool cornersCentre(const IwBSplineCurve& before, const IwBSplineCurve& after, const Vector3f& normal, float r,
                   IwVector3d& centre) {
  bool found = false;
  double best = -std::numeric_limits<double>::infinity();
  for (const float distance : {r, -r}) {
    IwBSplineCurve* first = nullptr;
    IwBSplineCurve* second = nullptr;
    const bool made = VxNurbsCurveAlgo::offset(first, &before, normal, distance, 0.01f) &&
                      VxNurbsCurveAlgo::offset(second, &after, normal, distance, 0.01f);
    const OwnedCurve ownedFirst(first), ownedSecond(second);
    if (!made || !first || !second) continue;
    IwSolutionArray crossings;
    const IwExtent1d range = first->GetNaturalInterval();
    if (first->GlobalCurveIntersect(range, *second, second->GetNaturalInterval(), 0.001, crossings) != IW_SUCCESS)
      continue;
    for (uint32_t x = 0; x < crossings.GetSize(); ++x) {
      const double p = crossings[x].start[0];
      if (p - range.GetMin() <= 0.001 || range.GetMax() - p <= 0.001 || p < best) continue;
      best = p;
      centre = crossings[x].point;
      found = true;
    }
  }
  return found;
}

// The contacts of the circle of radius r about centre with the curve over span: a the last
// point at distance r before v, b the first after it, each accepted while |C - X|^2 - r^2 stays
// below sqrt(0.001).
bool cornersContacts(const IwBSplineCurve& curve, const IwExtent1d& span, const IwVector3d& centre, float r,
                     double v, double& a, double& b) {
  const double radius = r;
  IwSolutionArray points;
  if (curve.GlobalPointSolve(span, 5, centre, 0.001, &radius, nullptr, 1, points) != IW_SUCCESS) return false;
  bool before = false, after = false;
  for (uint32_t i = 0; i < points.GetSize(); ++i) {
    const double s = points[i].start[0];
    const IwVector3d d = points[i].point - centre;
    if (!(d.Dot(d) - radius * radius < std::sqrt(0.001))) continue;
    if (s < v && (!before || s > a)) a = s, before = true;
    if (s > v && (!after || s < b)) b = s, after = true;
  }
  return before && after;
}

// The arc of radius r about centre from the direction of from to that of to, turning the short
// way about their normal; null when the turn is below 1e-6 or within 1e-6 of a half turn.
OwnedCurve cornersArc(IwContext& context, const IwVector3d& centre, const IwVector3d& from, const IwVector3d& to,
                      float r) {
  IwVector3d x = from - centre, y = to - centre;
  if (x.Unitize() != IW_SUCCESS || y.Unitize() != IW_SUCCESS) return nullptr;
  const double angle = std::atan2(x.Cross(y).Length(), x.Dot(y));
  if (!(angle >= 1e-6 && angle <= std::numbers::pi - 0.000001)) return nullptr;
  IwAxis2Placement plane;
  if (plane.SetCanonical(centre, x, y) != IW_SUCCESS) return nullptr;
  IwBSplineCurve* arc = nullptr;
  const double degrees = angle * 180.0 / std::numbers::pi;
  if (IwBSplineCurve::CreateCircleSegment(context, 3, plane, r, 0.0, degrees, arc) != IW_SUCCESS) return nullptr;
  return OwnedCurve(arc);
}

}  // namespace

bool VxFilletCurveAlgo::chamfer(VxNurbsCurveData& out, const VxNurbsCurveData& curveData,
                                const QsArray<float>& params, const QsArray<float>& radii) {
  int k = std::min(params.size(), radii.size());
  if (k == 0) {
    out = curveData;
    return true;
  }
  const VxKitCurvePtr original = vxKitCurveOf(curveData);
  if (!original) return false;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  const IwExtent1d natural = original->GetNaturalInterval();
  const double u0 = natural.GetMin(), u1 = natural.GetMax(), L = u1 - u0;
  const bool closed = original->IsClosed(natural, 1e-5);
  // A closed curve runs three laps, so that a corner (taken on the middle lap) has curve on both
  // sides and the piece from the last corner round to the first still lies on it.
  OwnedCurve lapped;
  if (closed) {
    IwTA<IwBSplineCurve*> laps;
    for (int lap = 0; lap < 3; ++lap) laps.Add(original.get());
    IwBSplineCurve* joined = nullptr;
    if (IwBSplineCurve::CreateByJoining(context, laps, 1e-5, joined) != IW_SUCCESS) return false;
    lapped.reset(joined);
    // The seam is one corner: made at the start, not again at the end.
    if (k > 1 && double(params[0]) == u0 && double(params[k - 1]) == u1) --k;
  }
  const IwBSplineCurve& curve = closed ? *lapped : *original;
  const IwExtent1d whole = curve.GetNaturalInterval();
  auto piece = [&](double a, double b) {
    return chamferPiece(context, curve, std::max(a, whole.GetMin()), std::min(b, whole.GetMax()));
  };
  // The plane of the control polygon; a polygon that encloses no area as a whole (a step, a
  // zigzag) takes the plane of its first three distinct corners.
  Vector3f normal(0, 0, 0);
  getNormal(normal, curveData.getCVs()->m_points, true);

  std::vector<OwnedCurve> emitted;
  double s = u0, e = u1;
  for (int i = 0; i < k; ++i) {
    const double t = params[i];
    const double v = closed ? t + L : t;
    const float r = std::fabs(radii[i]);
    if (!(t >= u0 && t <= u1) || v < s || !(r > 0.0f) || !std::isfinite(r)) continue;
    const OwnedCurve before = closed ? piece(v - 0.5 * L, v) : piece(u0, t);
    const OwnedCurve after = closed ? piece(v, v + 0.5 * L) : piece(t, u1);
    IwVector3d centre;
    if (!before || !after || !cornersCentre(*before, *after, normal, r, centre)) continue;
    const IwExtent1d span(before->GetNaturalInterval().GetMin(), after->GetNaturalInterval().GetMax());
    double a = 0, b = 0;
    if (!cornersContacts(curve, span, centre, r, v, a, b) || !(s <= a)) continue;
    IwVector3d from, to;
    curve.EvaluatePoint(a, from);
    curve.EvaluatePoint(b, to);
    OwnedCurve arc = cornersArc(context, centre, from, to, r);
    if (!arc) continue;
    if (closed && s == u0) {
      // The piece before the first round is the end of the next lap.
      e = a + L;
    } else if (a - s > 0.001) {
      OwnedCurve run = piece(s, a);
      if (!run) return false;
      emitted.push_back(std::move(run));
    }
    emitted.push_back(std::move(arc));
    s = b;
  }
  if (e - s > 0.001) {
    OwnedCurve run = piece(s, e);
    if (!run) return false;
    emitted.push_back(std::move(run));
  }
  IwTA<IwBSplineCurve*> pieces;
  for (const OwnedCurve& c : emitted) pieces.Add(c.get());
  IwBSplineCurve* joined = nullptr;
  if (IwBSplineCurve::CreateByJoining(context, pieces, 0.001, joined) != IW_SUCCESS) return false;
  const OwnedCurve result(joined);
  VxNurbsCurveData rounded;
  if (VxSMLibDataConvertor::IwToVx(rounded, *result, -1.0f, -1.0f) != IW_SUCCESS) return false;
  out = rounded;
  return true;
}

bool VxFilletCurveAlgo::chamfer(QsArray<VxNurbsCurveData>& arcs, const VxNurbsCurveData& a,
                                const VxNurbsCurveData& b, float r, int) {
  if (!(r > 0.0f) || !std::isfinite(r)) return false;
  const VxKitCurvePtr kitA = vxKitCurveOf(a);
  const VxKitCurvePtr kitB = vxKitCurveOf(b);
  if (!kitA || !kitB) return false;
  // a+, a-, b+, b-: each curve moved sideways by r in its plane, on both sides.
  VxNurbsCurveData offsets[4];
  for (int k = 0; k < 4; ++k) {
    VxThicknessAlgo thickness;
    thickness.setType(2);
    thickness.setPolyline(k < 2 ? &a : &b);
    thickness.setThickness(k % 2 == 0 ? r : -r);
    if (!thickness.buildThickness(offsets[k])) return false;
  }
  VxKitCurvePtr kitOffsets[4];
  for (int k = 0; k < 4; ++k) {
    kitOffsets[k] = vxKitCurveOf(offsets[k]);
    if (!kitOffsets[k]) return false;
  }
  // Curves drawn in opposite turning senses: b's offsets are run the other way.
  const Vector3f na = chamferPlaneNormal(a);
  const Vector3f nb = chamferPlaneNormal(b);
  if (std::fabs(na[0] + nb[0]) <= 0.00001f && std::fabs(na[1] + nb[1]) <= 0.00001f &&
      std::fabs(na[2] + nb[2]) <= 0.00001f)
    for (int k = 2; k < 4; ++k) {
      const IwExtent1d range = kitOffsets[k]->GetNaturalInterval();
      if (kitOffsets[k]->ReverseParameterization(range, range) != IW_SUCCESS) return false;
    }

  IwContext& context = VxSolidaneGlobals::getIwContext();
  QsArray<VxNurbsCurveData> made;
  for (int i = 0; i < 2; ++i)
    for (int j = 2; j < 4; ++j) {
      IwSolutionArray crossings;
      if (kitOffsets[i]->GlobalCurveIntersect(kitOffsets[i]->GetNaturalInterval(), *kitOffsets[j],
                                              kitOffsets[j]->GetNaturalInterval(), 1e-6, crossings) != IW_SUCCESS)
        continue;
      for (uint32_t x = 0; x < crossings.GetSize(); ++x) {
        double s1 = 0, s2 = 0;
        const OwnedCurve circle = chamferCircle(context, crossings[x].point, r, *kitA, *kitB, s1, s2);
        VxNurbsCurveData arc;
        if (circle && VxSMLibDataConvertor::IwToVx(arc, *circle, -1.0f, -1.0f) == IW_SUCCESS) made.push_back(arc);
      }
    }
  if (made.empty()) return false;
  for (VxNurbsCurveData& arc : made) arcs.push_back(arc);
  return true;
}

bool VxFilletCurveAlgo::chamfer(VxNurbsCurveData& out, const VxNurbsCurveData& curveData, float t, float r,
                                int mode) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwBSplineCurve* converted = nullptr;
  if (VxSMLibDataConvertor::createIwFromVx(converted, curveData, false, false) != IW_SUCCESS || !converted)
    return false;
  const OwnedCurve curve(converted);
  if (!(r > 0.0f) || !std::isfinite(t)) return false;

  // At a smooth point the round must not be tighter than the curve itself.
  IwTA<double> knots;
  IwTA<int32_t> codes;
  bool corner = false;
  if (curve->CalculateContinuities(knots, codes) == IW_SUCCESS)
    for (uint32_t i = 0; i < knots.GetSize() && i < codes.GetSize(); ++i)
      if (knots[i] == double(t) && codes[i] == 2) corner = true;
  if (!corner) {
    IwVector3d d[3];
    if (curve->Evaluate(t, 2, 1, d) != IW_SUCCESS) return false;
    if (double(r) < 1.0 / d[2].Length()) return false;
  }

  IwCurve* firstCurve = nullptr;
  IwCurve* secondCurve = nullptr;
  if (curve->CreateBySplitCurve(context, t, firstCurve, secondCurve) != IW_SUCCESS) return false;
  OwnedCurve first(static_cast<IwBSplineCurve*>(firstCurve));
  OwnedCurve second(static_cast<IwBSplineCurve*>(secondCurve));

  // The spans next to the corner, offset by r, cross at the centre.
  IwTA<double> firstKnots, secondKnots;
  IwTA<uint32_t> multiplicities;
  first->GetKnots(firstKnots, &multiplicities);
  second->GetKnots(secondKnots, &multiplicities);
  if (firstKnots.GetSize() < 2 || secondKnots.GetSize() < 2) return false;
  const uint32_t nf = firstKnots.GetSize();
  const OwnedCurve nearFirst = chamferPiece(context, *first, firstKnots[nf - 2], firstKnots[nf - 1]);
  const OwnedCurve nearSecond =
      chamferPiece(context, *second, secondKnots[0], secondKnots[std::min<uint32_t>(2, secondKnots.GetSize() - 1)]);
  if (!nearFirst || !nearSecond) return false;
  IwBSplineCurve* offsetFirst = nullptr;
  IwBSplineCurve* offsetSecond = nullptr;
  const bool offsets = VxNurbsCurveAlgo::offset(offsetFirst, nearFirst.get(), r, 1e-6f) &&
                       VxNurbsCurveAlgo::offset(offsetSecond, nearSecond.get(), r, 1e-6f);
  const OwnedCurve ownedOffsetFirst(offsetFirst), ownedOffsetSecond(offsetSecond);
  if (!offsets || !offsetFirst || !offsetSecond) return false;
  IwSolutionArray crossings;
  if (offsetFirst->GlobalCurveIntersect(offsetFirst->GetNaturalInterval(), *offsetSecond,
                                        offsetSecond->GetNaturalInterval(), 0.001, crossings) != IW_SUCCESS ||
      crossings.GetSize() == 0)
    return false;
  double s1 = 0, s2 = 0;
  const OwnedCurve circle = chamferCircle(context, crossings[0].point, r, *first, *second, s1, s2);
  if (!circle) return false;

  VxNurbsCurveData arc;
  if (VxSMLibDataConvertor::IwToVx(arc, *circle, -1.0f, -1.0f) != IW_SUCCESS) return false;
  if (mode != 1) {
    out = arc;
    return true;
  }
  const IwExtent1d f = first->GetNaturalInterval();
  const IwExtent1d g = second->GetNaturalInterval();
  if (!(f.GetMin() < s1) || !(s2 < g.GetMax()) || first->Trim(IwExtent1d(f.GetMin(), s1)) != IW_SUCCESS ||
      second->Trim(IwExtent1d(s2, g.GetMax())) != IW_SUCCESS)
    return false;
  IwVector3d firstStart, firstEnd, arcStart, arcEnd;
  first->GetEnds(firstStart, firstEnd);
  circle->GetEnds(arcStart, arcEnd);
  if (firstStart.DistanceBetween(arcStart) <= 0.1 || firstEnd.DistanceBetween(arcEnd) <= 0.1) {
    const IwExtent1d a = circle->GetNaturalInterval();
    if (circle->ReverseParameterization(a, a) != IW_SUCCESS) return false;
  }
  QsArray<VxNurbsCurveData> pieces(3);
  if (VxSMLibDataConvertor::IwToVx(pieces[0], *first, -1.0f, -1.0f) != IW_SUCCESS ||
      VxSMLibDataConvertor::IwToVx(pieces[1], *circle, -1.0f, -1.0f) != IW_SUCCESS ||
      VxSMLibDataConvertor::IwToVx(pieces[2], *second, -1.0f, -1.0f) != IW_SUCCESS)
    return false;
  VxNurbsCurveData joined;
  if (!VxNurbsCurveAlgo::concatNurbs(joined, pieces, 24, 0.0f, 0.0001f, nullptr)) return false;
  out = joined;
  return true;
}
