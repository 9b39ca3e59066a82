// The NURBS Gordon network examined and repaired before the surface is built: families that run
// together into one point, the crossing table, curves cut back to their crossings and near-misses
// closed by bending the curves; on kit curves and, for the older preparation, on records.

#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsGordonAlgo.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwOs.h"

#include <cmath>

namespace {

// The table's parameter ranges start empty: the largest float below, its epsilon above.
constexpr double kGordonRangeLow = 3.4028234663852886e38;
constexpr double kGordonRangeHigh = 1.1920928955078125e-7;

Vector3f gordonVector(const IwVector3d& v) { return Vector3f(float(v.x()), float(v.y()), float(v.z())); }

// Start and end counters of the taper test: how many curves have an end at the first curve's
// start, and at its end (the first curve counting for both).
template <typename Ends, typename Near>
int gordonTaperBits(int count, const Ends& ends, const Near& near) {
  // A lone curve would match its own count at both ends and be reported as tapered.
  if (count < 2) return 0;
  Vector3f s0(0, 0, 0), e0(0, 0, 0);
  ends(0, s0, e0);
  int atStart = 1, atEnd = 1;
  for (int i = 1; i < count; ++i) {
    Vector3f s(0, 0, 0), e(0, 0, 0);
    ends(i, s, e);
    // A curve adds at most one to each counter, and either of its ends may touch, so the test
    // works on curves that are not yet oriented.
    if (near(s, s0) || near(e, s0)) ++atStart;
    if (near(s, e0) || near(e, e0)) ++atEnd;
  }
  // Three curves that share the first one's start but spread out from there give atStart 3 and
  // atEnd 1, hence 0x01; a bundle joined at both ends gives 0x11.
  return (atStart == count ? 0x01 : 0) + (atEnd == count ? 0x10 : 0);
}

// A point curve at point for a tapered family, in the library's kit context.
IwBSplineCurve* gordonPointCurve(const IwVector3d& point) {
  // The caller takes ownership of the curve; null means that the kit refused it.
  IwBSplineCurve* made = nullptr;
  if (IwBSplineCurve::CreateDegenerateCurve(VxSolidaneGlobals::getIwContext(), 3, 1, point, made) != 1000) return nullptr;
  return made;
}

}  // namespace

int VxNurbsGordonAlgo::areTapered(const QsArray<IwBSplineCurve*>& curves) {
  return gordonTaperBits(
      curves.size(),
      [&](int i, Vector3f& s, Vector3f& e) {
        IwPoint3d a, b;
        curves[i]->GetEnds(a, b);
        s = gordonVector(a), e = gordonVector(b);
      },
      [](const Vector3f& a, const Vector3f& b) {
        const double dx = double(a.x()) - b.x(), dy = double(a.y()) - b.y(), dz = double(a.z()) - b.z();
        return dx * dx + dy * dy + dz * dz < 1e-6;
      });
}

int VxNurbsGordonAlgo::areTapered(const QsArray<VxNurbsCurveData>& curves) {
  return gordonTaperBits(
      curves.size(),
      [&](int i, Vector3f& s, Vector3f& e) {
        const QsArray<Vector3f>& points = curves[i].getCVs()->m_points;
        if (points.empty()) return;
        s = points[0], e = points[points.size() - 1];
      },
      [](const Vector3f& a, const Vector3f& b) { return a.equalsEps(b, 0.00001f); });
}

bool VxNurbsGordonAlgo::newCheckTaperedCurves() {
  // A tapered family gets point curves in the other family where its curves meet.
  auto addPointCurves = [](int taper, const QsArray<IwBSplineCurve*>& family, QsArray<IwBSplineCurve*>& other) {
    if (!taper || family.empty()) return;
    IwPoint3d start, end;
    family[0]->GetEnds(start, end);
    // Both points are appended at the back, whereas CreateGordonSurface takes row 0 for the start
    // point and the last row for the end point. The ordering step in between has to bring them
    // there.
    if (taper & 0x01)
      if (IwBSplineCurve* made = gordonPointCurve(start)) other.push_back(made);
    if (taper & 0x10)
      if (IwBSplineCurve* made = gordonPointCurve(end)) other.push_back(made);
  };
  if (!m_uClosed) m_uTaper = areTapered(m_uCurves);
  addPointCurves(m_uTaper, m_uCurves, m_vCurves);
  // Point curves just added for the u family are already in m_vCurves and take part in this test.
  if (!m_vClosed) m_vTaper = areTapered(m_vCurves);
  addPointCurves(m_vTaper, m_vCurves, m_uCurves);
  return true;
}

bool VxNurbsGordonAlgo::newAnalyseGordonNetwork() {
  const int nu = m_uCurves.size(), nv = m_vCurves.size();
  m_interconnections.assign(nu + 1, QsArray<GA_GORDON_INTER>(nv + 1, GA_GORDON_INTER()));
  // The range arrays get one entry per curve, point curves included; the cutting step refuses
  // arrays whose sizes differ from the family's.
  m_uMinParam.assign(nu, kGordonRangeLow);
  m_uMaxParam.assign(nu, kGordonRangeHigh);
  m_vMinParam.assign(nv, kGordonRangeLow);
  m_vMaxParam.assign(nv, kGordonRangeHigh);
  bool all = true;
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      double uParam = -1.0, vParam = -1.0;
      IwVector3d a, b;
      // A point u-curve goes second, so that the distance is measured from the v-curve.
      const bool degenerate = m_uCurves[i]->IsDegenerate(1e-12) != 0;
      // Curves and parameters are swapped together, so uParam still belongs to the u-curve, but a
      // and b change places: for a point u-curve firstPoint lies on the v-curve.
      // newAutoSnapGordonNetwork swaps them back.
      const float distance =
          degenerate ? VxNurbsCurveAlgo::minimalDistanceBtwCurves(m_vCurves[j], m_uCurves[i], vParam, uParam, &a, &b)
                     : VxNurbsCurveAlgo::minimalDistanceBtwCurves(m_uCurves[i], m_vCurves[j], uParam, vParam, &a, &b);
      GA_GORDON_INTER& record = m_interconnections[i][j];
      record.uCurve = i, record.vCurve = j;
      record.uVertex = record.vVertex = -1;
      record.uParam = float(uParam), record.vParam = float(vParam);
      record.firstPoint = gordonVector(a), record.secondPoint = gordonVector(b);
      record.distance = distance;
      // Bit 1 marks a gap and is what the snapping tests. With the tolerance at 0.001, a distance
      // of 0.0004 gives 2 and one of 0.004 gives 1.
      record.status = std::fabs(distance) <= m_tolerance ? 2 : 1;
      all = all && record.status != 1;
      // Crossings at 0.1, 0.4 and 0.9 leave the range [0.1, 0.9], the part that newCutCurves
      // keeps. The ranges hold the double values, while the record stores floats.
      m_uMinParam[i] = std::min(m_uMinParam[i], uParam);
      m_uMaxParam[i] = std::max(m_uMaxParam[i], uParam);
      m_vMinParam[j] = std::min(m_vMinParam[j], vParam);
      m_vMaxParam[j] = std::max(m_vMaxParam[j], vParam);
    }
  return all;
}

bool VxNurbsGordonAlgo::analyseGordonNetwork() {
  const int nu = m_uData.size(), nv = m_vData.size();
  if (m_interconnections.size() < nu + 1) m_interconnections.resize(nu + 1, QsArray<GA_GORDON_INTER>(nv + 1));
  bool all = true;
  for (int i = 0; i < nu; ++i) {
    if (m_interconnections[i].size() < nv + 1) m_interconnections[i].resize(nv + 1);
    for (int j = 0; j < nv; ++j) {
      double uParam = -1.0, vParam = -1.0;
      // The points are not asked for, since autoSnapGordonNetwork evaluates them from the
      // parameters when it needs them.
      const float distance =
          VxNurbsCurveAlgo::minimalDistanceBtwCurves(m_uData[i], m_vData[j], uParam, vParam, nullptr, nullptr);
      GA_GORDON_INTER& record = m_interconnections[i][j];
      record.uCurve = i, record.vCurve = j;
      record.uVertex = record.vVertex = -1;
      record.uParam = float(uParam), record.vParam = float(vParam);
      record.distance = distance;
      record.status = std::fabs(distance) <= m_tolerance ? 2 : 1;
      all = all && record.status != 1;
    }
  }
  // The crossing parameters on the point curves of a taper: spread evenly with only the point
  // curve and one other, else those of the neighbouring curve.
  auto spread = [](int count, int k) {
    // Needs a count of at least 2, which the tests of nu and nv below ensure. The last value is
    // given as exactly 1 instead of a rounded product; a count of 4 gives 0, 1/3, 2/3, 1.
    const float step = 1.0f / float(count - 1);
    return k == 0 ? 0.0f : k == count - 1 ? 1.0f : float(k) * step;
  };
  if (m_uTaper != 0 && nu >= 2 && nv >= 2) {
    for (int bit : {0x01, 0x10}) {
      if (!(m_uTaper & bit)) continue;
      // oldSetCurves put the start point first and the end point last, hence these columns. With
      // nv 4, column 0 copies column 1 and column 3 copies column 2; distance and status stay as
      // measured.
      const int column = bit == 0x01 ? 0 : nv - 1, neighbour = bit == 0x01 ? 1 : nv - 2;
      for (int i = 0; i < nu; ++i)
        m_interconnections[i][column].vParam = nv < 3 ? spread(nu, i) : m_interconnections[i][neighbour].vParam;
    }
  } else if (m_vTaper != 0 && nu >= 2 && nv >= 2) {
    for (int bit : {0x01, 0x10}) {
      if (!(m_vTaper & bit)) continue;
      const int row = bit == 0x01 ? 0 : nu - 1, neighbour = bit == 0x01 ? 1 : nu - 2;
      for (int j = 0; j < nv; ++j)
        m_interconnections[row][j].uParam = nu < 3 ? spread(nv, j) : m_interconnections[neighbour][j].uParam;
    }
  }
  return all;
}

bool VxNurbsGordonAlgo::newCutCurves(QsArray<IwBSplineCurve*>& curves, const QsArray<double>& minParams,
                                     const QsArray<double>& maxParams) {
  if (curves.size() != minParams.size() || curves.size() != maxParams.size()) return false;
  for (int i = 0; i < curves.size(); ++i) {
    IwBSplineCurve* c = curves[i];
    if (!c) continue;
    const IwExtent1d natural = c->GetNaturalInterval();
    double lo = natural.GetMin(), hi = natural.GetMax();
    bool changed = false;
    // On a curve over [0, 1] a least crossing at 0.2 moves lo to 0.2, while one at 0.00003 leaves
    // the end alone and spares a needless trim.
    if (lo + 0.00005 < minParams[i]) {
      if (minParams[i] > hi)
        iwos_ErrorMessage(1007, __FILE__, __LINE__, "crossing range starts after the curve");
      else
        lo = minParams[i];
      changed = true;
    }
    if (hi - 0.00005 > maxParams[i]) {
      if (maxParams[i] < lo)
        iwos_ErrorMessage(1007, __FILE__, __LINE__, "crossing range ends before the curve");
      else
        hi = maxParams[i];
      changed = true;
    }
    // An empty or reversed interval is not handed to Trim; the curve then stays whole.
    if (!changed || !(lo < hi)) continue;
    // Trimmed, then rebuilt from its record, so that the same object holds the cut curve.
    if (c->Trim(IwExtent1d(lo, hi)) != 1000) continue;
    VxNurbsCurveData record;
    if (VxSMLibDataConvertor::IwToVx(record, *c, -1.0f, -1.0f) == 1000) VxSMLibDataConvertor::VxToIw(*c, record, false);
  }
  return true;
}

bool VxNurbsGordonAlgo::newCutCurves() {
  // A cut would open a closed curve, and a tapered one has to reach the common point, so both
  // kinds stay whole.
  if (!m_uTaper && !m_uClosed) newCutCurves(m_uCurves, m_uMinParam, m_uMaxParam);
  if (!m_vTaper && !m_vClosed) newCutCurves(m_vCurves, m_vMinParam, m_vMaxParam);
  return true;
}

bool VxNurbsGordonAlgo::newAutoSnapGordonNetwork() {
  bool all = true;
  const int nu = m_uCurves.size(), nv = m_vCurves.size();
  // With option 1 and a gap of 0.004 each curve moves 0.002 towards the other; with 2 or 3 one
  // family covers the whole gap.
  const float share = m_connectOption == 1 ? 0.5f : 1.0f;
  if (m_connectOption == 1 || m_connectOption == 2)
    for (int i = 0; i < nu; ++i) {
      // All crossings of the curve go into one call, the connected ones with a zero move. These
      // ask the curve to stay where it already meets its partners while the gaps are closed.
      QsArray<VxNurbsCurveAlgo::ModifConstraint> constraints;
      for (int j = 0; j < nv; ++j) {
        const GA_GORDON_INTER& record = m_interconnections[i][j];
        // A point u-curve's record measured from the v-curve: its points run the other way.
        const bool swapped = m_uCurves[i]->IsDegenerate(1e-12) != 0;
        const Vector3f& own = swapped ? record.secondPoint : record.firstPoint;
        const Vector3f& other = swapped ? record.firstPoint : record.secondPoint;
        const Vector3f move = (record.status & 1) ? (other - own) * share : Vector3f(0, 0, 0);
        constraints.push_back(VxNurbsCurveAlgo::ModifConstraint(0, record.uParam, move));
      }
      // A failed curve does not stop the others; it turns the result false, which newSetCurves
      // keeps in m_connectedByAlgo.
      if (VxNurbsCurveAlgo::constraintBasedCurveModif(m_uCurves[i], constraints, true, false) != 1000) all = false;
    }
  // These moves use the points measured before the u-curves were bent. With option 1 that is what
  // makes the two halves add up to the gap.
  if (m_connectOption == 1 || m_connectOption == 3)
    for (int j = 0; j < nv; ++j) {
      QsArray<VxNurbsCurveAlgo::ModifConstraint> constraints;
      for (int i = 0; i < nu; ++i) {
        const GA_GORDON_INTER& record = m_interconnections[i][j];
        const bool swapped = m_uCurves[i]->IsDegenerate(1e-12) != 0;
        const Vector3f& own = swapped ? record.firstPoint : record.secondPoint;
        const Vector3f& other = swapped ? record.secondPoint : record.firstPoint;
        const Vector3f move = (record.status & 1) ? (other - own) * share : Vector3f(0, 0, 0);
        constraints.push_back(VxNurbsCurveAlgo::ModifConstraint(0, record.vParam, move));
      }
      if (VxNurbsCurveAlgo::constraintBasedCurveModif(m_vCurves[j], constraints, true, false) != 1000) all = false;
    }
  return all;
}

void VxNurbsGordonAlgo::autoSnapGordonNetwork() {
  const int nu = m_uData.size(), nv = m_vData.size();
  // Unlike the version for kit curves, this one does not look at m_connectOption and treats one
  // crossing at a time. The points are evaluated afresh each time, because an earlier crossing may
  // have bent either curve.
  for (int i = 0; i < nu && i < m_interconnections.size(); ++i)
    for (int j = 0; j < nv && j < m_interconnections[i].size(); ++j) {
      const GA_GORDON_INTER& record = m_interconnections[i][j];
      if (!(record.status & 1)) continue;
      Vector3f pu(0, 0, 0), pv(0, 0, 0);
      VxNurbsCurveAlgo::computePoint(pu, record.uParam, m_uData[i]);
      VxNurbsCurveAlgo::computePoint(pv, record.vParam, m_vData[j]);
      // The constraint carries a target position here, not a displacement: for points at x = 1.0
      // and x = 1.004 both curves are asked to pass through 1.002.
      const Vector3f middle = (pu + pv) * 0.5f;
      VxNurbsCurveAlgo::ModifConstraint constraint(0, record.uParam, middle);
      VxNurbsCurveAlgo::constraintBasedCurveModif(m_uData[i], constraint, false, false);
      // The same target serves the v-curve; the parameter alone changes, as each curve has its
      // own.
      constraint.m_param = record.vParam;
      VxNurbsCurveAlgo::constraintBasedCurveModif(m_vData[j], constraint, false, false);
    }
}
