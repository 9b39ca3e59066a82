// The N-sided surface build: sections made into kit curves, the four-sided cases through one
// Coons face, the others through the kit's N-sided patch.

#include "geometry/Operation/Curves/VxNSidedAlgo.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNSidedKit.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"

#include <memory>

IwBSplineCurve* vxNSidedCopy(const IwBSplineCurve* curve) {
  IwCurve* copy = nullptr;
  if (!curve || curve->Copy(VxSolidaneGlobals::getIwContext(), copy) != IW_SUCCESS || !copy) return nullptr;
  if (!copy->IsKindOf(IW_KIND_BSPLINE_CURVE)) {
    delete copy;
    return nullptr;
  }
  return static_cast<IwBSplineCurve*>(copy);
}

bool vxNSidedQuarters(const IwBSplineCurve& curve, double length, bool normalize, VxNSidedCurveList& out) {
  for (int k = 0; k < 4; ++k) {
    IwBSplineCurve* quarter = vxNSidedCopy(&curve);
    if (!quarter) return false;
    out.items.Add(quarter);
    if (quarter->Trim(IwExtent1d(k * length / 4, (k + 1) * length / 4)) != IW_SUCCESS) return false;
    if (normalize && !VxNurbsCurveAlgo::normalizeKnotVector(out.items[out.items.GetSize() - 1], 0.0f, 1.0f))
      return false;
  }
  return true;
}

IwBSplineCurve* vxNSidedCollapsedEnd(const IwBSplineCurve& curve) {
  const uint32_t count = curve.GetNumberControlPoints();
  IwVector3d last;
  if (count == 0 || curve.GetControlPoint(count - 1, 0, last) != IW_SUCCESS) return nullptr;
  IwBSplineCurve* point = nullptr;
  if (IwBSplineCurve::CreateDegenerateCurve(VxSolidaneGlobals::getIwContext(), 3, 3, last, point) != IW_SUCCESS)
    return nullptr;
  return point;
}

IwBSplineCurve* VxNSidedAlgo::makeSectionCurve(VxNurbsOrPolylineData section) {
  IwBSplineCurve* curve = nullptr;
  int status = 1001;
  if (section.isPolyline()) {
    VxPolylineData polyline;
    section.getPolylineData(polyline);
    status = VxSMLibDataConvertor::createIwFromVx(curve, polyline);
  } else {
    VxNurbsCurveData data;
    section.getNurbsData(data);
    status = VxSMLibDataConvertor::createIwFromVx(curve, data, true, false);
  }
  if (status != 1000) {
    delete curve;
    return nullptr;
  }
  return curve;
}

bool VxNSidedAlgo::tangentsInUse() const {
  if (tangentFlags.empty()) return false;
  for (int flag : tangentFlags)
    if (flag < 1) return false;
  return true;
}

IwBSplineCurve* VxNSidedAlgo::makeTangentCurve(int j) const {
  if (!tangentsInUse() || tangentFlags[j] <= 0) return nullptr;
  auto curve = std::unique_ptr<IwBSplineCurve>(new (VxSolidaneGlobals::getIwContext()) IwBSplineCurve(3));
  if (VxSMLibDataConvertor::VxToIw(*curve, tangentCurves[j], false) != 1000) return nullptr;
  return curve.release();
}

bool VxNSidedAlgo::buildFourSidedFace(VxIwBrepData& brep, QsArray<int> codes, float tolerance,
                                      IwTA<IwBSplineCurve*>& curves, IwTA<IwBSplineCurve*>& tangents) {
  (void)codes;
  if (curves.GetSize() != 4 || (tangents.GetSize() != 0 && tangents.GetSize() != 4)) return false;
  for (IwBSplineCurve* curve : curves)
    if (!curve) return false;
  // Sides 2 and 3 run backwards, so that the opposite sides run the same way: the kit wants
  // A→D, B→C, then A→B, D→C.
  for (uint32_t k = 2; k < 4; ++k) {
    const IwExtent1d natural = curves[k]->GetNaturalInterval();
    if (curves[k]->ReverseParameterization(natural, natural) != IW_SUCCESS) return false;
    if (tangents.GetSize() && tangents[k]) {
      const IwExtent1d range = tangents[k]->GetNaturalInterval();
      tangents[k]->ReverseParameterization(range, range);
    }
  }
  const uint32_t order[4] = {3, 1, 0, 2};
  IwTA<IwBSplineCurve*> sides, across;
  for (uint32_t k : order) {
    sides.Add(curves[k]);
    if (tangents.GetSize()) across.Add(tangents[k]);
  }
  curves = sides;
  tangents = across;
  // The reversed sides' tangents now point the other way round the patch.
  for (uint32_t k : {0u, 2u})
    if (tangents.GetSize() && tangents[k]) tangents[k]->Scale(-1.0);
  IwBSplineSurface* made = nullptr;
  if (IwBSplineSurface::CreateCoonsPatch(VxSolidaneGlobals::getIwContext(), double(tolerance), 0, curves, tangents,
                                         made) != IW_SUCCESS ||
      !made)
    return false;
  const std::unique_ptr<IwBSplineSurface> surface(made);
  return brep.fillWithOneNURBS(surface.get(), false, false, true, nullptr) == 1000;
}

bool VxNSidedAlgo::buildSurface(VxIwBrepData& brep, bool& allPolylines) const {
  const int n = sections.size();
  if (n < 1) return false;
  const bool withTangents = tangentsInUse();
  if (withTangents && (tangentFlags.size() < n || tangentCurves.size() < n || sideCodes.size() < n)) return false;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  VxNSidedCurveList boundaries, tangents;

  if (n == 1) {
    const std::unique_ptr<IwBSplineCurve> curve(makeSectionCurve(sections[0]));
    if (!curve) return false;
    const std::unique_ptr<IwBSplineCurve> across(makeTangentCurve(0));
    // The quarters are taken from parameter 0: the curve's interval is taken to start there.
    const double length = curve->GetNaturalInterval().GetMax();
    if (!vxNSidedQuarters(*curve, length, true, boundaries)) return false;
    // A tangent curve whose range does not hold the quarters is dropped like one the kit
    // refuses: the patch then takes its slopes from the boundaries.
    if (!vxNSidedQuarters(across ? *across : *curve, length, true, tangents)) {
      for (IwBSplineCurve* quarter : tangents.items) delete quarter;
      tangents.items.RemoveAll();
    }
    const QsArray<int> codes(4, withTangents ? sideCodes[0] : 0);
    return buildFourSidedFace(brep, codes, tolerance, boundaries.items, tangents.items);
  }

  if (n == 2) {
    for (int j = 0; j < 2; ++j) {
      IwBSplineCurve* curve = makeSectionCurve(sections[j]);
      if (!curve) return false;
      boundaries.items.Add(curve);
      IwBSplineCurve* across = makeTangentCurve(j);
      tangents.items.Add(across ? across : vxNSidedCopy(curve));
      // Each section ends where the other begins: that point closes the side after it.
      IwBSplineCurve* collapsed = vxNSidedCollapsedEnd(*curve);
      boundaries.items.Add(collapsed);
      tangents.items.Add(vxNSidedCopy(collapsed));
      if (!collapsed) return false;
    }
    allPolylines = sections[0].isPolyline() && sections[1].isPolyline();
    QsArray<int> codes(4, 0);
    if (withTangents) codes = {sideCodes[0], -1, sideCodes[1], -1};
    return buildFourSidedFace(brep, codes, tolerance, boundaries.items, tangents.items);
  }

  bool polylines = true;
  for (int j = 0; j < n; ++j) {
    IwBSplineCurve* curve = makeSectionCurve(sections[j]);
    if (!curve) return false;
    boundaries.items.Add(curve);
    polylines = polylines && sections[j].isPolyline();
    IwBSplineCurve* across = makeTangentCurve(j);
    if (!across && n == 4)
      IwBSplineCurve::CreatePointCurve(context, curve->GetDegree(), curve->GetNumberControlPoints(),
                                       IwPoint3d(0, 0, 0), across);
    tangents.items.Add(across);
  }
  QsArray<int> order;
  for (int j = 0; j < n; ++j) order.push_back(j);
  if (orientCurvesToMakeALoop &&
      VxNurbsCurveAlgo::orientCurvesToMakeLoop(boundaries.items, tangents.items, order) != IW_SUCCESS)
    return false;
  allPolylines = polylines;
  QsArray<int> codes(n, 0);
  if (withTangents)
    for (int j = 0; j < n; ++j) codes[j] = sideCodes[order[j]];
  if (n == 4) return buildFourSidedFace(brep, codes, tolerance, boundaries.items, tangents.items);

  if (withTangents)
    for (int j = 0; j < n; ++j)
      if (tangents.items[j] && (codes[j] == 0 || codes[j] == 1)) tangents.items[j]->Scale(-1.0);
  VxNSidedSurfaceList patches;
  if (IwBSplineSurface::CreateNSidedPatch(context, boundaries.items, tangents.items, double(tolerance), patches.items, 0,
                                          nullptr, nullptr) != IW_SUCCESS)
    return false;
  const QsArray<IwBSplineSurface*> faces = patches.takeBSplines();
  if (faces.empty()) return false;
  return brep.fillWithSeveralNURBS(faces, true, true, false, nullptr) == 1000;
}

bool VxNSidedAlgo::buildBrepForGrids(VxIwBrepData& brep, VxTessDriver& driver) const {
  bool allPolylines = true;
  if (!buildSurface(brep, allPolylines)) return false;
  // The b-rep build leaves the flag alone for a single section; a closed curve cut into
  // quarters needs the extra samples as much as four curves do.
  if (sections.size() == 1) allPolylines = sections[0].isPolyline();
  // A polyline loop's patch has its knots at the polyline points: its grid is exact there.
  const int extra = allPolylines ? 0 : 4;
  driver.m_fixedCountU = extra;
  driver.m_fixedCountV = extra;
  return true;
}

bool VxNSidedAlgo::buildSurface(VxQuadMeshData& mesh) const {
  VxIwBrepData brep;
  VxTessDriver driver;
  if (!buildBrepForGrids(brep, driver)) return false;
  VxNurbsSurfaceAlgo tessellator;
  if (!tessellator.setBrepData(&brep)) return false;
  return tessellator.tesselateFromIwBrep(mesh, driver, nullptr);
}

bool VxNSidedAlgo::buildSurface(VxFaceSetData& faceSet, bool buildUVs) const {
  VxIwBrepData brep;
  VxTessDriver driver;
  if (!buildBrepForGrids(brep, driver)) return false;
  bool replaced = false;
  for (int i = 0; i < brep.getNumFaces(); ++i) {
    VxNurbsSurfaceData nurbs;
    VxIwBrepData single;
    if (!brep.getSurface(i, nurbs) || single.fillWithOneNURBS(nurbs, false, true, nullptr) != 1000) continue;
    VxNurbsSurfaceAlgo tessellator;
    VxQuadMeshData mesh;
    // A fresh grid per face: a face the tessellation refuses leaves it empty, never holding
    // the face before.
    if (!tessellator.setBrepData(&single) || !tessellator.tesselateFromIwBrep(mesh, driver, nullptr) ||
        mesh.m_points.empty())
      continue;
    if (buildUVs) mesh.buildUVs(0, 1, 0, 1);
    // The first face that gives a grid replaces the old contents, even when it is not face 0.
    if (!replaced)
      replaced = faceSet.replaceData(mesh, false);
    else
      faceSet.addData(mesh);
  }
  return true;
}
