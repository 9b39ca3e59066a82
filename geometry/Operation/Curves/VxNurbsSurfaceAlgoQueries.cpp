// The trimmed surface of the surface worker and the questions asked of its kit surface: points,
// normals, line and curve intersections, the mesh type of a tessellation and the nearest
// trimming curve.

#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineGeometry.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwSurface.h"

#include <limits>
#include <memory>

namespace {

Vector3f queryVector(const IwVector3d& v) { return Vector3f(float(v.x()), float(v.y()), float(v.z())); }

// The kit B-spline surface the intersections work on, or null.
const IwBSplineSurface* bsplineOf(const IwSurface* surface) {
  return surface && surface->IsKindOf(IW_KIND_BSPLINE_SURFACE) ? static_cast<const IwBSplineSurface*>(surface)
                                                                : nullptr;
}

// The first solution's parameters and the surface point there into uv and point; false, both
// untouched, without a solution or when the surface cannot be evaluated there.
bool takeFirstSolution(const IwSurface& surface, const IwSolutionArray& solutions, Vector3f& point, Vector3f& uv) {
  if (solutions.GetSize() == 0) return false;
  const IwVector2d at(solutions[0].start[0], solutions[0].start[1]);
  IwVector3d p;
  if (surface.EvaluatePoint(at, p) != IW_SUCCESS) return false;
  point = queryVector(p);
  uv = Vector3f(float(at.x()), float(at.y()), 0.0f);
  return true;
}

}  // namespace

int VxNurbsSurfaceAlgo::setTrimmedSurfData(VxTrimmedSurfaceData* data) {
  if (!data) return IW_FAILURE;
  m_trimmedSurface = data;
  return updateIwCache();
}

int VxNurbsSurfaceAlgo::updateIwCache() {
  if (!m_trimmedSurface) return IW_FAILURE;
  // The converter adds a face to what the b-rep holds, so a refill goes into a new b-rep: the
  // first face is then the new surface's, and a borrowed b-rep is never written.
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwBrep* fresh = new (context) IwBrep(context);
  if (m_ownsBrep) delete m_brep;
  delete m_retiredBrep;
  m_retiredBrep = nullptr;
  m_surface = nullptr;
  m_brep = fresh;
  m_ownsBrep = true;
  const int status = VxSMLibDataConvertor::VxToIw(*m_brep, *m_trimmedSurface);
  setIwBSplineSurfaceInBrep();
  return status;
}

void VxNurbsSurfaceAlgo::setIwBSplineSurfaceInBrep() {
  if (!m_brep) return;
  const IwFace* face = firstFace();
  m_surface = face ? face->GetSurface() : nullptr;
}

bool VxNurbsSurfaceAlgo::createGoodParams(const QsArray<float>* uParams, const QsArray<float>* vParams,
                                          const QsArray<float>*& uOut, const QsArray<float>*& vOut) const {
  const bool uGiven = uParams && uParams->size() >= 2, vGiven = vParams && vParams->size() >= 2;
  if (!m_trimmedSurface && !(uGiven && vGiven)) return false;
  uOut = uGiven ? uParams : m_trimmedSurface->getUKnots();
  vOut = vGiven ? vParams : m_trimmedSurface->getVKnots();
  return true;
}

bool VxNurbsSurfaceAlgo::computePoint(Vector3f& point, const Vector3f& uv) const {
  if (!m_surface || !m_trimmedSurface) return false;
  float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  m_trimmedSurface->getUStartEnd(u0, u1);
  m_trimmedSurface->getVStartEnd(v0, v1);
  // Written so that a parameter that is not a number lies outside.
  if (!(u0 <= uv.x() && uv.x() <= u1 && v0 <= uv.y() && uv.y() <= v1)) return false;
  IwVector3d p;
  if (m_surface->EvaluatePoint(IwVector2d(uv.x(), uv.y()), p) != IW_SUCCESS) return false;
  point = queryVector(p);
  return true;
}

bool VxNurbsSurfaceAlgo::getNormal(Vector3f& normal, const Vector3f& uv) const {
  if (!m_surface) return false;
  IwVector3d n;
  if (m_surface->EvaluateNormal(IwVector2d(uv.x(), uv.y()), 1, 1, n) != IW_SUCCESS) return false;
  normal = queryVector(n);
  return true;
}

namespace {

// The kit's line intersection of the held surface: its status, solutions filled; 1001 without a
// B-spline surface.
IwStatus lineSolutions(const IwSurface* surface, const QsLine& line, float tolerance, IwSolutionArray& solutions) {
  const IwBSplineSurface* bspline = bsplineOf(surface);
  if (!bspline) return IW_FAILURE;
  const IwPoint3d origin(line.origin.x(), line.origin.y(), line.origin.z());
  const IwVector3d direction(line.direction.x(), line.direction.y(), line.direction.z());
  return bspline->GlobalLineIntersect(bspline->GetNaturalUVDomain(), origin, direction, nullptr, 1, double(tolerance),
                                      solutions);
}

}  // namespace

bool VxNurbsSurfaceAlgo::getLineIntersection(Vector3f& point, Vector3f& uv, const QsLine& line,
                                             float tolerance) const {
  if (!m_surface) return false;
  IwSolutionArray solutions;
  lineSolutions(m_surface, line, tolerance, solutions);
  return takeFirstSolution(*m_surface, solutions, point, uv);
}

bool VxNurbsSurfaceAlgo::getLineIntersectionFast(Vector3f& point, Vector3f& uv, const QsLine& line,
                                                 float tolerance) const {
  if (!m_surface) return false;
  IwSolutionArray solutions;
  if (lineSolutions(m_surface, line, tolerance, solutions) != IW_SUCCESS) return false;
  return takeFirstSolution(*m_surface, solutions, point, uv);
}

bool VxNurbsSurfaceAlgo::getCurveIntersection(Vector3f& point, Vector3f& uv, const VxNurbsCurveData& curve,
                                              float tolerance) const {
  const IwBSplineSurface* bspline = bsplineOf(m_surface);
  if (!bspline) return false;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  const std::unique_ptr<IwBSplineCurve> kitCurve(new (context) IwBSplineCurve(3));
  if (VxSMLibDataConvertor::VxToIw(*kitCurve, curve, false) != IW_SUCCESS) return false;
  IwSolutionArray solutions;
  if (bspline->GlobalCurveIntersect(bspline->GetNaturalUVDomain(), *kitCurve, kitCurve->GetNaturalInterval(),
                                    double(tolerance), solutions) != IW_SUCCESS)
    return false;
  return takeFirstSolution(*bspline, solutions, point, uv);
}

const VxDataType* VxNurbsSurfaceAlgo::getResultSurfaceDataType() const {
  if (!m_trimmedSurface) return nullptr;
  if (m_trimmedSurface->getNumLoops() > 0) return VxFaceSetData::getDataClassType();
  return VxQuadMeshData::getDataClassType();
}

int VxNurbsSurfaceAlgo::getClosestTrimmingCurve(int& loopIndex, int& curveIndex, float& distance,
                                                const Vector3f& point) const {
  if (!m_trimmedSurface) return 0;
  float best = std::numeric_limits<float>::max();
  for (int l = 0; l < m_trimmedSurface->getNumLoops(); ++l) {
    const VxNurbsLoopData* loop = m_trimmedSurface->m_loops[l];
    if (!loop) continue;
    for (int c = 0; c < loop->getNumCurves(); ++c) {
      const VxNurbsCurveData* curve = loop->m_curves[c];
      // An empty polygon measures 0 and would win over every real curve.
      if (!curve || curve->getCVs()->m_points.empty()) continue;
      Vector3f closest;
      const float d = distancePointPolyline(point, *curve->getCVs(), closest);
      if (d < best) {
        best = d;
        loopIndex = l;
        curveIndex = c;
      }
    }
  }
  distance = best;
  return 0;
}
