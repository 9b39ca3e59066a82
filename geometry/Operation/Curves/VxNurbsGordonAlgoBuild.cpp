// The NURBS Gordon surface: the two preparations chosen in setCurves, and the construction of the
// surface on the kit's C layer (the Boolean sum of two skins and the surface through the
// crossings) put into a b-rep.

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsGordonAlgo.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/NLibNetwork.h"
#include "platform/kit/NLibSurface.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The kit curve of a section: a polyline through its points, else its NURBS curve; null when the
// kit refuses it.
IwBSplineCurve* gordonSectionCurve(const VxNurbsOrPolylineData& section) {
  // 1000 is the kit's success status. Any other status from either conversion gives null, and
  // newSetCurves then drops the whole network.
  IwBSplineCurve* made = nullptr;
  if (section.isPolyline()) {
    VxPolylineData polyline;
    section.getPolylineData(polyline);
    if (VxSMLibDataConvertor::createIwFromVx(made, polyline) != 1000) return nullptr;
  } else if (VxSMLibDataConvertor::createIwFromVx(made, section.m_curve, false, false) != 1000) {
    return nullptr;
  }
  return made;
}

// Every curve's ends within a squared distance of 1e-7; false for no curve.
bool gordonAllClosed(const QsArray<IwBSplineCurve*>& curves) {
  // Without this test the loop would find no open curve in an empty family and report it closed.
  if (curves.empty()) return false;
  for (const IwBSplineCurve* c : curves) {
    IwPoint3d start, end;
    c->GetEnds(start, end);
    // The squared gap is compared, so ends about 0.0003 apart still count as closed: a gap of
    // 0.0003 gives 9e-8, one of 0.0004 gives 1.6e-7.
    if ((end - start).Length() * (end - start).Length() > 1e-7) return false;
  }
  return true;
}

// The copy belongs to the caller. Copy hands back the base type, and the cast down holds because
// the copy of a B-spline curve is again one. On failure null comes back and newSetCurves appends
// nothing.
IwBSplineCurve* gordonCopy(const IwBSplineCurve& c) {
  IwCurve* copy = nullptr;
  if (c.Copy(VxSolidaneGlobals::getIwContext(), copy) != 1000) return nullptr;
  return static_cast<IwBSplineCurve*>(copy);
}

// Ends the C layer's frame on every way out.
struct GordonFrame {
  // What my_N_ascgor takes from this stack lives until the destructor runs, so its early returns
  // need no cleanup. Copying is deleted because two objects would end the same frame twice.
  stacks frame{};
  GordonFrame() { N_inurbs(&frame); }
  ~GordonFrame() { N_enurbs(&frame); }
  GordonFrame(const GordonFrame&) = delete;
  GordonFrame& operator=(const GordonFrame&) = delete;
};

// The crossing parameter picked from several solutions sorted along the curve: the last for the
// last curve of the other family, else the first. Across the seam of a closed curve the first
// curve of the other family crosses at the start and its closing copy at the end, whichever of the
// two ends the kit reported.
double gordonPick(const std::vector<double>& along, bool lastCurve, bool firstCurve, bool seam, const IwExtent1d& range) {
  // Needs at least one solution, as front and back are undefined on an empty vector; the caller
  // returns beforehand when nothing was found.
  double value = lastCurve ? along.back() : along.front();
  if (seam) {
    // The comparison width grows with the range: 2e-9 for [0, 1], about 1e-7 for [0, 100].
    const double same = 1e-9 * (1.0 + range.GetMax() - range.GetMin());
    // On [0, 1] a lone solution 0 becomes 1 for the last curve of the other family, and a lone
    // solution 1 becomes 0 for the first. Otherwise both sides of the seam could get the same
    // parameter.
    if (lastCurve && std::fabs(value - range.GetMin()) <= same) value = range.GetMax();
    if (firstCurve && std::fabs(value - range.GetMax()) <= same) value = range.GetMin();
  }
  return value;
}

}  // namespace

// ---- Preparation ----

void VxNurbsGordonAlgo::setCurves(const QsArray<VxNurbsOrPolylineData>& uSections,
                                  const QsArray<VxNurbsOrPolylineData>& vSections) {
  // A new network: the curves of an earlier preparation that was never built go, the flags and
  // tables start again; the chosen connect option stays.
  freeKitCurves();
  // reset puts the option back to 1, so the caller's choice is carried around it.
  const int32_t option = m_connectOption;
  reset();
  m_connectOption = option;
  m_canFallBack = false;
  m_usedNewAlgo = true;
  // A false result alone does not bring in the older steps; declineNetwork must also have set
  // m_canFallBack. After a section refused by the kit, m_usedNewAlgo therefore stays set and the
  // records stay empty.
  if (newSetCurves(uSections, vSections) || !m_canFallBack) return;
  m_usedNewAlgo = false;
  oldSetCurves(uSections, vSections);
}

// Frees the curves made so far, point curves of a taper included, and raises the flag that
// setCurves reads. Returning false lets newSetCurves decline in one statement.
bool VxNurbsGordonAlgo::declineNetwork() {
  freeKitCurves();
  m_canFallBack = true;
  return false;
}

bool VxNurbsGordonAlgo::newSetCurves(const QsArray<VxNurbsOrPolylineData>& uSections,
                                     const QsArray<VxNurbsOrPolylineData>& vSections) {
  for (int pass = 0; pass < 2; ++pass)
    for (const VxNurbsOrPolylineData& section : pass == 0 ? uSections : vSections) {
      IwBSplineCurve* made = gordonSectionCurve(section);
      // A section the kit refuses leaves no network to build.
      if (!made) {
        // Curves converted before the refused one are already in the members, so both families are
        // freed here.
        freeKitCurves();
        return false;
      }
      (pass == 0 ? m_uCurves : m_vCurves).push_back(made);
    }
  // Closedness is settled on the given sections alone, before point curves or closing copies join
  // the families. The taper test, the cutting and the surface construction read these flags later.
  m_uClosed = gordonAllClosed(m_uCurves);
  m_vClosed = gordonAllClosed(m_vCurves);
  // Three v-curves facing closed u-curves go on, two do not. Passing this test also guarantees
  // that element 0 exists when the closing copies are made below.
  if ((m_uClosed && vSections.size() <= 2) || (m_vClosed && uSections.size() <= 2)) return declineNetwork();
  // Has to run before the analysis, because the point curves it adds need their own entries in the
  // crossing table.
  newCheckTaperedCurves();
  if ((m_uTaper == 0x11 && vSections.empty()) || (m_vTaper == 0x11 && uSections.empty())) return declineNetwork();
  // The analysis also collects the least and greatest crossing parameter of each curve, which
  // newCutCurves reads next, so the two cannot change places.
  m_allConnected = newAnalyseGordonNetwork();
  newCutCurves();
  m_connectedByAlgo = false;
  // Snapping pairs row i and column j of the table with curves i and j, so it runs before the
  // ordering rearranges the families.
  if (!m_allConnected) m_connectedByAlgo = newAutoSnapGordonNetwork();
  if (!newOrientAndOrderGordonCurves()) return false;
  // A closed direction starts and ends on the same curve.
  if (m_uClosed)
    if (IwBSplineCurve* copy = gordonCopy(*m_vCurves[0])) m_vCurves.push_back(copy);
  // A copy is needed rather than the same pointer twice, since the families own their entries and
  // each is deleted. It is made after the ordering, so that element 0 is the curve that comes
  // first: A, B, C become A, B, C, A.
  if (m_vClosed)
    if (IwBSplineCurve* copy = gordonCopy(*m_uCurves[0])) m_uCurves.push_back(copy);
  return true;
}

void VxNurbsGordonAlgo::oldSetCurves(const QsArray<VxNurbsOrPolylineData>& uSections,
                                     const QsArray<VxNurbsOrPolylineData>& vSections) {
  auto records = [](const QsArray<VxNurbsOrPolylineData>& sections, QsArray<VxNurbsCurveData>& out) {
    out.clear();
    out.resize(sections.size());
    for (int k = 0; k < sections.size(); ++k) {
      if (!sections[k].isPolyline()) {
        out[k].copyData(sections[k].m_curve);
        continue;
      }
      VxPolylineData polyline;
      sections[k].getPolylineData(polyline);
      // A polyline becomes a record by way of a temporary kit curve. If that fails the record
      // stays empty but keeps its place, so indices still match the sections.
      IwBSplineCurve* made = nullptr;
      if (VxSMLibDataConvertor::createIwFromVx(made, polyline) == 1000 && made)
        VxSMLibDataConvertor::IwToVx(out[k], *made, -1.0f, -1.0f);
      delete made;
    }
  };
  records(uSections, m_uData);
  records(vSections, m_vData);
  auto allClosed = [](const QsArray<VxNurbsCurveData>& family) {
    if (family.empty()) return false;
    for (const VxNurbsCurveData& c : family)
      if (!c.isClosed()) return false;
    return true;
  };
  m_uClosed = allClosed(m_uData);
  m_vClosed = allClosed(m_vData);
  // A point record where the curves of a tapered family meet.
  auto pointRecord = [](const Vector3f& at) {
    VxNurbsCurveData record;
    IwBSplineCurve* made = nullptr;
    if (IwBSplineCurve::CreateDegenerateCurve(VxSolidaneGlobals::getIwContext(), 3, 1,
                                              IwPoint3d(at.x(), at.y(), at.z()), made) == 1000 &&
        made)
      VxSMLibDataConvertor::IwToVx(record, *made, -1.0f, -1.0f);
    delete made;
    return record;
  };
  auto addPointRecords = [&](int taper, const QsArray<VxNurbsCurveData>& family, QsArray<VxNurbsCurveData>& other) {
    if (!taper || family.empty() || family[0].getCVs()->m_points.empty()) return;
    // The meeting point is read from the first or last control point of curve 0; these are the
    // curve's ends when its knots are clamped.
    const QsArray<Vector3f>& points = family[0].getCVs()->m_points;
    // The start point goes to the front and the end point to the back. analyseGordonNetwork and
    // CreateGordonSurface count on finding the point curves at these two positions.
    if (taper & 0x01) other.insert(other.vbegin(), pointRecord(points[0]));
    if (taper & 0x10) other.push_back(pointRecord(points[points.size() - 1]));
  };
  // A closed family is not tested; its taper bits keep the 0 that reset gave them.
  if (!m_uClosed) {
    m_uTaper = areTapered(m_uData);
    addPointRecords(m_uTaper, m_uData, m_vData);
  }
  if (!m_vClosed) {
    // m_vData may by now hold point records added for the u family, and they take part in this
    // test.
    m_vTaper = areTapered(m_vData);
    addPointRecords(m_vTaper, m_vData, m_uData);
  }
  // Sized after the point records have joined, as they need entries too.
  m_interconnections.assign(m_uData.size() + 1, QsArray<GA_GORDON_INTER>(m_vData.size() + 1));
  const bool connected = analyseGordonNetwork();
  orientAndOrderGordonCurves();
  // A network with a taper is left unsnapped even where its curves miss each other.
  if (!connected && !m_uTaper && !m_vTaper) autoSnapGordonNetwork();
  // Appended last, so that the closing record repeats the first curve in its ordered and snapped
  // form.
  if (m_uClosed && !m_vData.empty()) m_vData.push_back(m_vData[0]);
  if (m_vClosed && !m_uData.empty()) m_uData.push_back(m_uData[0]);
}

// ---- Build ----

bool VxNurbsGordonAlgo::buildSurface(VxIwBrepData& brep) {
  // Before a first setCurves the flag is false and the records are empty, so the build returns
  // false.
  return m_usedNewAlgo ? buildFromKitCurves(brep) : buildFromRecords(brep);
}

bool VxNurbsGordonAlgo::buildFromKitCurves(VxIwBrepData& brep) {
  if (m_uCurves.size() < 2 || m_vCurves.size() < 2) return false;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  // my_N_ascgor refuses rational curves. The loop variable refers to the pointer in the member
  // array, so the approximation takes over the slot and its ownership while the old curve is
  // deleted. If the approximation fails the rational curve stays, and toNLibCurve tries again.
  for (QsArray<IwBSplineCurve*>* family : {&m_uCurves, &m_vCurves})
    for (IwBSplineCurve*& c : *family) {
      if (!c->IsRational()) continue;
      IwBSplineCurve* approximation = nullptr;
      if (c->ApproximateRationalCurve(context, 0.001, approximation) != 1000 || !approximation) continue;
      approximation->FixupKnotVector(double(1e-5f));
      delete c;
      c = approximation;
    }
  // These arrays borrow the pointers; the member arrays remain the owners.
  IwTA<IwBSplineCurve*> uArray, vArray;
  for (IwBSplineCurve* c : m_uCurves) uArray.Add(c);
  for (IwBSplineCurve* c : m_vCurves) vArray.Add(c);
  IwBSplineSurface* made = nullptr;
  const int32_t status = CreateGordonSurface(context, uArray, vArray, true, made);
  // Freed whatever the status, since the surface is built from copies on the C layer's stack.
  freeKitCurves();
  if (status == 1001) {
    delete made;
    return false;
  }
  const int filled = brep.fillWithOneNURBS(made, false, false, true, nullptr);
  delete made;
  return filled == 1000;
}

bool VxNurbsGordonAlgo::buildFromRecords(VxIwBrepData& brep) {
  if (m_uData.size() < 2 || m_vData.size() < 2) return false;
  // Owns the kit curves through every return below, while uArray and vArray carry plain pointers.
  // The records are read and not changed, which is what permits a second build.
  std::vector<std::unique_ptr<IwBSplineCurve>> owned;
  IwTA<IwBSplineCurve*> uArray, vArray;
  for (int pass = 0; pass < 2; ++pass)
    for (const VxNurbsCurveData& record : pass == 0 ? m_uData : m_vData) {
      IwBSplineCurve* made = nullptr;
      if (VxSMLibDataConvertor::createIwFromVx(made, record, true, false) != 1000 || !made) return false;
      owned.emplace_back(made);
      (pass == 0 ? uArray : vArray).Add(made);
    }
  IwBSplineSurface* made = nullptr;
  const int32_t status = CreateGordonSurface(VxSolidaneGlobals::getIwContext(), uArray, vArray, true, made);
  if (status == 1001) {
    delete made;
    return false;
  }
  int continuity = 2;
  const int filled = brep.fillWithOneNURBS(made, true, false, true, &continuity);
  delete made;
  return filled == 1000;
}

// ---- Construction ----

void VxNurbsGordonAlgo::snapNearKnots(int32_t n, double* knots, double tolerance) {
  // n is the index of the last knot, not the count. Each knot is compared with the already snapped
  // one before it: with tolerance 1e-5, the knots 0.5, 0.500004, 0.500008 all become 0.5, while in
  // 0.5, 0.500004, 0.500012 the last one stays.
  for (int32_t i = 0; i < n; ++i)
    if (knots[i + 1] != knots[i] && std::fabs(knots[i + 1] - knots[i]) < tolerance) knots[i + 1] = knots[i];
}

curve* VxNurbsGordonAlgo::toNLibCurve(stacks* stack, const IwBSplineCurve& kitCurve, double tolerance) {
  const curve* record = kitCurve.GetGwNurbPointer();
  curve* copy = record ? S_getcur(record->pol->n, record->p, stack) : nullptr;
  // Starts as a failure, so a curve without a record or without room on the stack ends in the same
  // error as a failed copy.
  int status = 1;
  if (copy) {
    if (U_iscurr(record)) {
      // The arrays taken above fit a straight copy; an approximation settles its own number of
      // control points, so the curve is reset first.
      U_inicur(copy);
      status = N_appgca(record, record->p, 4, 1, tolerance, copy, stack);
    } else {
      status = U_curcop(record, copy, stack);
    }
  }
  if (status != 0) {
    iwos_ErrorMessage(1001, __FILE__, __LINE__, "curve not copied to the C layer");
    return nullptr;
  }
  return copy;
}

// Needs 2 * (last + 1) free entries in pool from used on. used comes back advanced, so that
// computeBoundDerV can go on filling the same pool.
void VxNurbsGordonAlgo::computeBoundDerU(point*** derivatives, surface* s, double* vValues, uint32_t last,
                                         point* pool, uint32_t& used, stacks* work) {
  point** table = S_getp2d(2, 1, work);
  if (!table) return;
  const double ends[2] = {s->knu->U[0], s->knu->U[s->knu->m]};
  for (uint32_t i = 0; i <= last; ++i)
    for (int side = 0; side < 2; ++side) {
      if (N_surder(s, ends[side], vValues[i], 1, table) != 0) continue;
      // Entry [1][0] is the first derivative in u. It is copied out because the next evaluation
      // writes into the same table.
      G_veccop(&table[1][0], &pool[used]);
      derivatives[side][i] = &pool[used++];
    }
}

void VxNurbsGordonAlgo::computeBoundDerV(point*** derivatives, surface* s, double* uValues, uint32_t last,
                                         point* pool, uint32_t& used, stacks* work) {
  point** table = S_getp2d(2, 1, work);
  if (!table) return;
  const double ends[2] = {s->knv->U[0], s->knv->U[s->knv->m]};
  for (uint32_t i = 0; i <= last; ++i)
    for (int side = 0; side < 2; ++side) {
      if (N_surder(s, uValues[i], ends[side], 1, table) != 0) continue;
      // Entry [0][1] is the first derivative in v. The index order differs from computeBoundDerU
      // so that both tables follow the crossing grid: first index along u, second along v.
      G_veccop(&table[0][1], &pool[used]);
      derivatives[i][side] = &pool[used++];
    }
}

short my_N_ascgor(curve** uCurves, double* vOfU, int32_t uLast, curve** vCurves, double* uOfV, int32_t vLast,
                  short degU1, short degV1, short degU2, short degV2, short method, surface* result, stacks* work,
                  stacks* output, bool uClosed, bool vClosed) {
  GordonFrame frame;
  stacks* S = &frame.frame;
  // The null tests come first because the calls after them read the arrays. U_iscurr looks at the
  // first curve alone, relying on the compatibility of the family checked just before.
  if (!uCurves || !vCurves || !vOfU || !uOfV || uLast < 1 || vLast < 1 || !result || !work || !output ||
      !U_arecco(uCurves, uLast) || U_iscurr(uCurves[0]) || !U_arecco(vCurves, vLast) || U_iscurr(vCurves[0])) {
    E_seterr(14, "my_N_ASCGOR");
    return 1;
  }
  // grid[j][i] belongs to v-curve j and u-curve i, so the first index runs in u. uLast and vLast
  // are highest indices, not counts.
  point** grid = S_getp2d(vLast, uLast, S);
  if (!grid) return 1;
  surface S1, S2, T;
  U_inisur(&S1), U_inisur(&S2), U_inisur(&T);
  if (method == 1) {
    // End derivatives across a closed direction need a degree of at least 2.
    const bool uSlopes = uClosed && degU1 >= 2 && degU2 >= 2 && vLast >= 2;
    const bool vSlopes = vClosed && degV1 >= 2 && degV2 >= 2 && uLast >= 2;
    const short degU = std::max(degU1, degU2), degV = std::max(degV1, degV2);
    // Sized for the larger degree and the slope case, since both vectors are refilled for T after
    // the skins. With vLast 3 and degree 3 the last knot index is 7 without slopes and 9 with
    // them, the size asked for here.
    knotvector* uKnots = S_getknt(degU + vLast + 3, S);
    knotvector* vKnots = S_getknt(degV + uLast + 3, S);
    if (!uKnots || !vKnots) return 1;
    // A slope at each end adds two conditions, hence two control points and two knots.
    auto knots = [](knotvector* K, const double* t, int32_t n, short p, bool slopes) {
      K->m = n + p + 1 + (slopes ? 2 : 0);
      return slopes ? N_fitknd(t, n, p, K) : N_fitkni(t, n, p, K);
    };
    for (int32_t i = 0; i <= uLast; ++i)
      for (int32_t j = 0; j <= vLast; ++j) {
        // Evaluating u-curve i at uOfV[j] presumes that the crossings lie at common parameters,
        // which CreateGordonSurface prepares with N_asccpg. A gap left between the two curves is
        // split evenly.
        point P1, P2;
        if (N_curevn(uCurves[i], uOfV[j], &P1) != 0 || N_curevn(vCurves[j], vOfU[i], &P2) != 0) return 1;
        A_compoi(0.5, &P1, 0.5, &P2, &grid[j][i]);
      }
    if (knots(uKnots, uOfV, vLast, degU1, uSlopes) != 0 ||
        N_ascgsu(vCurves, vLast, 0, uSlopes, degU1, 1, uOfV, uKnots, &S1, S, S) != 0)
      return 1;
    if (knots(vKnots, vOfU, uLast, degV1, vSlopes) != 0 ||
        N_ascgsu(uCurves, uLast, 0, vSlopes, degV1, 2, vOfU, vKnots, &S2, S, S) != 0)
      return 1;
    // The knots are made again because T may have other degrees than the skins, although
    // CreateGordonSurface passes the same ones for both.
    if (knots(uKnots, uOfV, vLast, degU2, uSlopes) != 0 || knots(vKnots, vOfU, uLast, degV2, vSlopes) != 0) return 1;
    if (!uSlopes && !vSlopes) {
      if (N_fitsiu(grid, vLast, uLast, 1, uOfV, vOfU, uKnots, vKnots, degU2, degV2, &T, S) != 0) return 1;
    } else {
      // Sized in full at once, because the derivative tables hold pointers into it that a growing
      // vector would invalidate. A surface closed in u alone with uLast 3 needs 2 * 4 = 8 entries.
      std::vector<point> pool(size_t(uSlopes ? 2 * (uLast + 1) : 0) + size_t(vSlopes ? 2 * (vLast + 1) : 0));
      uint32_t used = 0;
      point*** uDerivatives = uSlopes ? S_getp2p(1, uLast, S) : nullptr;
      point*** vDerivatives = vSlopes ? S_getp2p(vLast, 1, S) : nullptr;
      // T takes its end slopes from the skins, in u from S1 and in v from S2, so both must be
      // finished by now.
      if (uSlopes)
        VxNurbsGordonAlgo::computeBoundDerU(uDerivatives, &S1, vOfU, uint32_t(uLast), pool.data(), used, S);
      if (vSlopes)
        VxNurbsGordonAlgo::computeBoundDerV(vDerivatives, &S2, uOfV, uint32_t(vLast), pool.data(), used, S);
      if (N_fitsit(grid, vLast, uLast, uOfV, vOfU, uKnots, vKnots, degU2, degV2, uDerivatives, vDerivatives, 2, &T,
                   S) != 0)
        return 1;
    }
  } else if (method == 0) {
    for (int32_t i = 0; i <= uLast; ++i)
      for (int32_t j = 0; j <= vLast; ++j) {
        // Without common parameters the grid takes the curves' ends and middles where they meet:
        // the kit's skins pass through the curves, the grid through their control-net corners.
        point P1, P2;
        // With vLast 2 the parameters are the start, the middle and the end of the curve's
        // interval; the v-curves are divided the same way by uLast.
        const double u = uCurves[i]->knt->U[0] + (uCurves[i]->knt->U[uCurves[i]->knt->m] - uCurves[i]->knt->U[0]) *
                                                     double(j) / double(vLast);
        const double v = vCurves[j]->knt->U[0] + (vCurves[j]->knt->U[vCurves[j]->knt->m] - vCurves[j]->knt->U[0]) *
                                                     double(i) / double(uLast);
        if (N_curevn(uCurves[i], u, &P1) != 0 || N_curevn(vCurves[j], v, &P2) != 0) return 1;
        A_compoi(0.5, &P1, 0.5, &P2, &grid[j][i]);
      }
    if (N_ascgsk(vCurves, vLast, 0, 0, degU1, 1, &S1, S, S) != 0 ||
        N_ascgsk(uCurves, uLast, 0, 0, degV1, 2, &S2, S, S) != 0 ||
        N_fitgsi(grid, vLast, uLast, degU2, degV2, 2, &T, S) != 0)
      return 1;
  } else {
    E_seterr(13, "my_N_ASCGOR");
    return 1;
  }
  // The Boolean sum on compatible control nets.
  surface* three[3] = {&S1, &S2, &T};
  // Control points can be added one by one only when the three surfaces share degrees, knots and
  // net size, which this call brings about.
  if (N_toosco(three, 2, 3, S) != 0) return 1;
  int32_t n = 0, m = 0;
  short p = 0, q = 0;
  knotvector *U = nullptr, *V = nullptr;
  cpoint** P1 = nullptr;
  U_surbre(&S1, &n, &m, &p, &q, &U, &V, &P1);
  // The loops below index S2 and T with the bounds of S1, so a differing net has to end here.
  for (const surface* other : {&S2, &T})
    if (other->net->n != n || other->net->m != m || other->p != p || other->q != q) return 1;
  surface sum;
  U_inisur(&sum);
  // The sum takes its arrays from output, because what lies on S goes when the frame ends.
  if (U_surchk(&sum, n, m, p, q, U->m, V->m, "my_N_ASCGOR", output) != 0) return 1;
  cpoint** P2 = U_surpwu(&S2);
  cpoint** PT = U_surpwu(&T);
  cpoint** PR = U_surpwu(&sum);
  for (int32_t i = 0; i <= n; ++i)
    for (int32_t j = 0; j <= m; ++j) {
      // Where both skins and T pass through a crossing with x = 2, the sum gives 2 + 2 - 2 = 2, so
      // the surface keeps the point; without T it would count twice.
      A_circpt(&P1[i][j], 1.0, &P2[i][j], 1.0, &PR[i][j]);
      A_circpt(&PR[i][j], 1.0, &PT[i][j], -1.0, &PR[i][j]);
    }
  // Copied by value, as U and V lie in the frame that ends on return.
  std::copy(U->U, U->U + U->m + 1, sum.knu->U);
  std::copy(V->U, V->U + V->m + 1, sum.knv->U);
  *result = sum;
  return 0;
}

int32_t VxNurbsGordonAlgo::CreateGordonSurface(IwContext& context, const IwTA<IwBSplineCurve*>& uCurves,
                                               const IwTA<IwBSplineCurve*>& vCurves, bool useParameters,
                                               IwBSplineSurface*& surface) {
  const int32_t nu = int32_t(uCurves.GetSize()), nv = int32_t(vCurves.GetSize());
  if (nu < 2 || nv < 2) {
    iwos_ErrorMessage(1001, __FILE__, __LINE__, "a family of fewer than two curves");
    return 1001;
  }
  VxNLibStack stack;
  stacks* work = stack.getStack();
  ::surface result;
  U_inisur(&result);
  // U[j][i] is the parameter on u-curve i where v-curve j crosses it, V[j][i] the one on v-curve
  // j; both tables put the v-curve first.
  double** U = S_getr2d(nv - 1, nu - 1, work);
  double** V = S_getr2d(nv - 1, nu - 1, work);
  if (!U || !V) return 1001;
  std::vector<curve*> uCopies(size_t(nu), nullptr), vCopies(size_t(nv), nullptr);
  for (int pass = 0; pass < 2; ++pass) {
    const IwTA<IwBSplineCurve*>& family = pass == 0 ? uCurves : vCurves;
    std::vector<curve*>& copies = pass == 0 ? uCopies : vCopies;
    for (uint32_t k = 0; k < family.GetSize(); ++k) {
      // The assignment inside the condition is intended: the copy is made after the pointer and
      // validity tests have passed, and a null copy is refused like them.
      if (!family[k] || family[k]->AssertValid() != 1000 || !(copies[k] = toNLibCurve(work, *family[k], 0.001))) {
        iwos_ErrorMessage(1001, __FILE__, __LINE__, "network curve refused");
        return 1001;
      }
    }
  }
  // my_N_ascgor demands compatible families. The crossings are searched after this step, on the
  // curves as they now are; the table of the preparation refers to curves since reworked.
  if (N_toocco1(uCopies.data(), nu - 1, 1e-5, work) == 1 || N_toocco1(vCopies.data(), nv - 1, 1e-5, work) == 1)
    return 1001;
  std::vector<std::unique_ptr<IwBSplineCurve>> uK, vK;
  for (curve* c : uCopies) {
    snapNearKnots(c->knt->m, c->knt->U, 1e-5);
    uK.emplace_back(new (context) IwBSplineCurve(3, c));
  }
  for (curve* c : vCopies) {
    snapNearKnots(c->knt->m, c->knt->U, 1e-5);
    vK.emplace_back(new (context) IwBSplineCurve(3, c));
  }
  // The crossings of every pair, snapped onto the curves' knots.
  for (int32_t i = 0; i < nu; ++i)
    for (int32_t j = 0; j < nv; ++j) {
      const IwExtent1d uRange = uK[size_t(i)]->GetNaturalInterval(), vRange = vK[size_t(j)]->GetNaturalInterval();
      IwSolutionArray solutions;
      const IwStatus status = uK[size_t(i)]->GlobalCurveIntersect(uRange, *vK[size_t(j)], vRange, 0.001, solutions);
      if (status != 1000) {
        iwos_ErrorMessage(status, __FILE__, __LINE__, "network curves not intersected");
        return status;
      }
      // The lists are sorted separately, so equal positions need not name the same crossing. That
      // is enough, because each curve needs just its own first or last parameter.
      std::vector<double> along, across;
      for (const IwSolution& s : solutions)
        if (s.type == IwSolution::POINT || s.type == IwSolution::TANGENT_POINT)
          along.push_back(s.start[0]), across.push_back(s.start[1]);
      // Every pair has to meet, since each fills one entry of the tables; a single missing
      // crossing refuses the network.
      if (along.empty()) {
        iwos_ErrorMessage(1001, __FILE__, __LINE__, "network curves do not cross");
        return 1001;
      }
      std::sort(along.begin(), along.end());
      std::sort(across.begin(), across.end());
      // With four v-curves, the last being the closing copy, a closed u-curve on [0, 1] may be met
      // at both 0 and 1 by the first and the last: j = 0 then takes 0 and j = 3 takes 1.
      double u = gordonPick(along, j == nv - 1, j == 0, m_uClosed && uK[size_t(i)]->IsClosed(uRange, 1e-7), uRange);
      double v = gordonPick(across, i == nu - 1, i == 0, m_vClosed && vK[size_t(j)]->IsClosed(vRange, 1e-7), vRange);
      // -1.0 stands for no knot within reach, in which case the parameter from the intersection is
      // kept.
      double snapped = -1.0;
      uK[size_t(i)]->SnapToKnots(u, 1e-5, snapped);
      if (snapped != -1.0) u = snapped;
      snapped = -1.0;
      vK[size_t(j)]->SnapToKnots(v, 1e-5, snapped);
      if (snapped != -1.0) v = snapped;
      U[j][i] = u;
      V[j][i] = v;
    }
  // The point curves of a taper cross everywhere: their parameters follow the neighbours.
  if (m_uTaper != 0) {
    const float step = 1.0f / float(nu - 1);
    for (int bit : {0x01, 0x10}) {
      if (!(m_uTaper & bit)) continue;
      // U stays as found; V is replaced because a point curve has the same position at all its
      // parameters. With nv 4, row 0 copies row 1 and row 3 copies row 2; with nv 2 and nu 3 the
      // row becomes 0, 0.5, 1.
      const int32_t row = bit == 0x01 ? 0 : nv - 1, neighbour = bit == 0x01 ? 1 : nv - 2;
      for (int32_t i = 0; i < nu; ++i) V[row][i] = nv > 2 ? V[neighbour][i] : double(float(i) * step);
    }
  } else if (m_vTaper != 0) {
    const float step = 1.0f / float(nv - 1);
    for (int bit : {0x01, 0x10}) {
      if (!(m_vTaper & bit)) continue;
      const int32_t column = bit == 0x01 ? 0 : nu - 1, neighbour = bit == 0x01 ? 1 : nu - 2;
      for (int32_t j = 0; j < nv; ++j) U[j][column] = nu > 2 ? U[j][neighbour] : double(float(j) * step);
    }
  }
  // The tables hold one parameter per crossing, while my_N_ascgor wants one per curve: uOfV[j] for
  // v-curve j and vOfU[i] for u-curve i.
  double* uOfV = S_getr1d(nv - 1, work);
  double* vOfU = S_getr1d(nu - 1, work);
  if (!uOfV || !vOfU ||
      N_asccpg(uCopies.data(), vCopies.data(), nu - 1, nv - 1, U, V, 1, uOfV, vOfU, work, work) == 1)
    return 1001;
  // Interpolating across k curves allows at most degree k - 1: two v-curves give degree 1 in u,
  // three give 2, four or more give 3.
  const short degU = short(std::min(nv - 1, 3)), degV = short(std::min(nu - 1, 3));
  if (my_N_ascgor(uCopies.data(), vOfU, nu - 1, vCopies.data(), uOfV, nv - 1, degU, degV, degU, degV,
                  useParameters ? 1 : 0, &result, work, work, m_uClosed, m_vClosed) == 1)
    return 1001;
  auto* made = new (context) IwBSplineSurface(static_cast<const void*>(&result));
  if (!made->GetGwNurbPointer()) {
    delete made;
    return 1001;
  }
  // Assigned on success alone, so that after a failure the callers still hold their null and
  // deleting it does nothing.
  surface = made;
  return 1000;
}
