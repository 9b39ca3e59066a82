/*
 * Skins one NURBS surface through sections gathered beforehand. The addSlice calls append curves,
 * polylines or b-rep boundaries to m_slices, with a seam parameter at the same index in
 * m_sliceParams, and can set the strips that shape the two ends. buildNurbs then makes fresh kit
 * curves, moves the seams if a section is closed, aligns neighbours if all are polylines, and
 * hands curves and strips to the kit. Order matters while adding: the first section's strip goes
 * to the start, later ones to the end.
 */
#include "geometry/Operation/Primitives/VxSkinnedSurfaceAlgo.h"

#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxSolidaneLog.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/IwTA.h"
#include "platform/kit/NLib.h"
#include "platform/kit/NLibStrip.h"

namespace {

// first + last knot - param: the same point on the reversed curve.
float reversedParam(const VxNurbsCurveData& curve, float param) {
  // With knots from 2 to 6, param 3 becomes 2 + 6 - 3 = 5.
  const QsArray<float>& knots = *curve.getKnots();
  return knots.empty() ? param : knots.front() + knots.back() - param;
}

// Replaces surface by the one changeClosure hands back (the old one is ours to delete).
void reseat(std::unique_ptr<IwBSplineSurface>& surface, float param) {
  if (!surface) return;
  IwBSplineSurface* current = surface.get();
  VxNurbsSurfaceAlgo::changeClosure(current, 1, param, nullptr);
  // Resetting to the pointer already held would delete the surface still in use, hence the
  // comparison.
  if (current != surface.get()) surface.reset(current);
}

}  // namespace

// Defined here, where IwBSplineSurface is complete: the header merely forward declares it, and
// unique_ptr needs the full type to delete it.
VxSkinnedSurfaceAlgo::VxSkinnedSurfaceAlgo() = default;
VxSkinnedSurfaceAlgo::~VxSkinnedSurfaceAlgo() = default;

void VxSkinnedSurfaceAlgo::setDegree(int degree) {
  if (degree > 0) m_degree = degree;
}

void VxSkinnedSurfaceAlgo::setTolerance(float tolerance) {
  if (tolerance > 0.0f) m_tolerance = tolerance;
}

void VxSkinnedSurfaceAlgo::setDerivatives(const Vector3f& start, const Vector3f& end) {
  m_startDerivative = start;
  m_endDerivative = end;
}

void VxSkinnedSurfaceAlgo::setDerivatives(const VxNurbsSurfaceData* start, const VxNurbsSurfaceData* end) {
  const VxNurbsSurfaceData* given[2] = {start, end};
  for (int k = 0; k < 2; ++k) {
    // A null entry keeps the strip already held at that end.
    if (!given[k]) continue;
    auto surface = std::make_unique<IwBSplineSurface>();
    VxSMLibDataConvertor::VxToIw(*surface, *given[k]);
    (k == 0 ? m_startTangentSurface : m_endTangentSurface) = std::move(surface);
  }
}

void VxSkinnedSurfaceAlgo::setTanBounds(int start, int end) {
  m_startTanBound = start;
  m_endTanBound = end;
}

void VxSkinnedSurfaceAlgo::setTanScales(float start, float end) {
  m_startTanScale = start;
  m_endTanScale = end;
}

// Takes ownership of strip and deletes the one it replaces; a null strip leaves that end without
// one.
void VxSkinnedSurfaceAlgo::setStrip(bool first, IwBSplineSurface* strip, float scale) {
  if (first) {
    m_startTangentSurface.reset(strip);
    m_startTanScale = scale;
  } else {
    m_endTangentSurface.reset(strip);
    m_endTanScale = scale;
  }
}

void VxSkinnedSurfaceAlgo::addSlice(const VxNurbsCurveData& curve, bool tangent, float tanScale, float param,
                                    bool reverse, const MatAff4f* m) {
  VxNurbsOrPolylineData slice;
  slice.m_isPolyline = false;
  slice.m_curve = curve;
  if (reverse) {
    VxNurbsCurveAlgo::reverseParametrization(slice.m_curve);
    param = reversedParam(slice.m_curve, param);
  }
  if (m) slice.transformPoints(*m);
  // The section is added before the strip is tried, so a failure below leaves the section in the
  // list without a new strip.
  m_slices.push_back(slice);
  m_sliceParams.push_back(param);
  if (!tangent) return;
  // The strip comes from the caller's curve as given, neither reversed nor transformed.
  Vector3f normal;
  getNormal(normal, curve.getCVs()->m_points, true);
  IwBSplineCurve* kitCurve = nullptr;
  if (VxSMLibDataConvertor::createIwFromVx(kitCurve, curve, false, false) != 1000 || !kitCurve) return;
  std::unique_ptr<IwBSplineCurve> owner(kitCurve);
  VxNLibStack stack;
  surface record;
  U_inisur(&record);
  if (N_ascdfv(kitCurve->GetGwNurbPointer(), normal[0], normal[1], normal[2], 3, &record, stack.getStack()) != 0) return;
  // The section is already in the list, so size 1 means it is the first. A later tangent section
  // replaces the end strip, so the last one added wins.
  setStrip(m_slices.size() == 1, new IwBSplineSurface(&record), tanScale);
}

bool VxSkinnedSurfaceAlgo::addSlice(const VxIwBrepData& brep, const QsArray<int>& listA, const QsArray<int>& listB,
                                    bool tangent, float tanScale, float param, bool reverse, const MatAff4f* m) {
  // Taken before the section is appended, as it selects the end that receives the strip.
  const bool first = m_slices.empty();
  VxSolidaneLog::out("%s", "SkinnedAlgo : ");
  VxNurbsCurveData boundary;
  IwBSplineSurface* strip = nullptr;
  if (!const_cast<VxIwBrepData&>(brep).getBoundaryAndStrip(boundary, tangent ? &strip : nullptr, listB, listA,
                                                            reverse, m, first ? 3 : 1))
    return false;
  if (tangent) setStrip(first, strip, tanScale);
  // Needs the knots of boundary, so it must come before swapData hands the curve to the slice.
  if (reverse) param = reversedParam(boundary, param);
  VxNurbsOrPolylineData slice;
  slice.m_isPolyline = false;
  slice.m_curve.swapData(boundary);
  m_slices.push_back(slice);
  m_sliceParams.push_back(param);
  return true;
}

void VxSkinnedSurfaceAlgo::addSlice(const VxPolylineSetData& set, float param, bool reverse, const MatAff4f* m) {
  VxNurbsOrPolylineData slice;
  slice.copyData(set, nullptr);
  if (reverse) slice.reversePoints();
  if (m) slice.transformPoints(*m);
  m_slices.push_back(slice);
  m_sliceParams.push_back(param);
}

void VxSkinnedSurfaceAlgo::getSlice(VxNurbsOrPolylineData& out, int index) const {
  if (index < 0 || index >= m_slices.size()) return;
  out = m_slices[index];
}

// The next section added counts as the first again, so its strip goes to the start.
void VxSkinnedSurfaceAlgo::resetSlices() {
  m_slices.clear();
  m_sliceParams.clear();
}

bool VxSkinnedSurfaceAlgo::buildNurbs(IwBSplineSurface*& surface) {
  const int count = m_slices.size();
  // This return, and the one for a section that cannot be converted, come before surface is
  // written.
  if (count < 2) return false;
  // Owned copies of the kit curves, released on every path.
  std::vector<std::unique_ptr<IwBSplineCurve>> curves;
  bool allPolylines = true;
  bool allOpen = true;
  for (const VxNurbsOrPolylineData& slice : m_slices) {
    IwBSplineCurve* made = nullptr;
    if (slice.m_isPolyline)
      VxSMLibDataConvertor::createIwFromVx(made, *slice.m_curve.getCVs());
    else
      VxSMLibDataConvertor::createIwFromVx(made, slice.m_curve, false, false);
    if (!made) return false;
    curves.emplace_back(made);
    allPolylines = allPolylines && slice.m_isPolyline;
    // One closed section is enough to send the whole list through changeClosure, open sections
    // included.
    if (made->IsClosed(made->GetNaturalInterval(), 1e-5)) allOpen = false;
  }
  if (!allOpen) {
    for (int i = 0; i < count; ++i) {
      IwBSplineCurve* current = curves[i].get();
      VxNurbsCurveAlgo::changeClosure(current, m_sliceParams[i], nullptr);
      if (current != curves[i].get()) curves[i].reset(current);
    }
    // The strips follow the seams of the sections they belong to: the first parameter for the
    // start, the last for the end.
    reseat(m_startTangentSurface, m_sliceParams[0]);
    reseat(m_endTangentSurface, m_sliceParams[count - 1]);
  }
  if (allPolylines) {
    bool lastAdjusted = false;
    // Runs in list order, so that a curve is paired with a predecessor that has already been
    // handled. The result for the last curve is the one kept, because the end strip belongs to
    // that curve.
    for (int i = 1; i < count; ++i) lastAdjusted = VxNurbsCurveAlgo::adjustCurves(curves[i - 1].get(), curves[i].get());
    if (lastAdjusted && m_endTangentSurface) {
      IwBSplineSurface* end = m_endTangentSurface.get();
      // Bounds 0 and 2 reverse direction 2, bounds 1 and 3 direction 1; the default -1 reverses
      // neither.
      if (m_endTanBound == 0 || m_endTanBound == 2) VxNurbsSurfaceAlgo::reverseParametrization(end, 2);
      if (m_endTanBound == 1 || m_endTanBound == 3) VxNurbsSurfaceAlgo::reverseParametrization(end, 1);
      if (end != m_endTangentSurface.get()) m_endTangentSurface.reset(end);
    }
  }
  // The list borrows raw pointers, so curves must outlive the kit call.
  IwTA<IwBSplineCurve*> list;
  for (auto& c : curves) list.Add(c.get());
  // Sections A, B, C are passed as A, B, C, A. With two sections the skin would run straight back
  // from B to A, so the closure is ignored.
  if (m_closed && count > 2) list.Add(curves[0].get());
  IwBSplineSurface* const strips[2] = {m_startTangentSurface.get(), m_endTangentSurface.get()};
  const double scales[2] = {m_startTanScale, m_endTanScale};
  // No parameters: the kit spaces the sections evenly.
  surface = nullptr;
  const IwStatus status = IwBSplineSurface::CreateSkinnedSurface(
      VxSolidaneGlobals::getIwContext(), list, 0, IW_SP_U, static_cast<double>(m_tolerance), nullptr, nullptr, 0,
      nullptr, strips, surface, static_cast<uint32_t>(m_degree), scales);
  return status == 1000;
}

bool VxSkinnedSurfaceAlgo::buildNurbs(VxIwBrepData& brep) {
  if (!brep.getIwBrep()) return false;
  IwBSplineSurface* made = nullptr;
  const bool built = buildNurbs(made);
  // Takes over whatever was made even if the build reports failure, so that it is freed on the way
  // out.
  const std::unique_ptr<IwBSplineSurface> surface(made);
  if (!built || !surface) return false;
  // Filled beside the record and exchanged only on success, so that a failure leaves it whole.
  VxIwBrepData work(brep.getIwBrep()->GetTolerance());
  int continuity = 2;
  if (work.fillWithOneNURBS(surface.get(), true, false, true, &continuity) != 1000) return false;
  brep.swapData(work);
  return true;
}
