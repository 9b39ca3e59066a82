// Pipes around curves through OpenCASCADE's pipe surfaces.

#include "platform/kit/IwBrep.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwPrimitiveCreation.h"

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAbs_Shape.hxx>
#include <GeomConvert.hxx>
#include <GeomFill_Pipe.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <exception>

// occ_geom.cpp, occ_shape.cpp
Handle(Geom_BSplineCurve) occ_toGeomCurve(const curve& c);
IwBSplineSurface* occ_kitSurface(IwContext& context, const Handle(Geom_BSplineSurface)& g);

IwStatus IwPrimitiveCreation::CreatePipeSweep(double radius, const IwBSplineCurve& curve, double tol, int32_t,
                                              int32_t, IwTA<IwFace*>* sideFaces, IwTA<IwFace*>*, IwTA<IwFace*>*) {
  IwBrep* brep = m_region ? m_region->GetBrep() : nullptr;
  if (!brep || !(radius > 0.0) || !std::isfinite(radius) || !curve.GetGwNurbPointer()) return IW_FAILURE;
  IwBSplineSurface* surface = nullptr;
  try {
    GeomFill_Pipe pipe(occ_toGeomCurve(*curve.GetGwNurbPointer()), radius);
    pipe.Perform(std::max(tol, 1e-7), Standard_False, GeomAbs_C2, 11, 30);
    if (!pipe.IsDone()) return IW_FAILURE;
    Handle(Geom_BSplineSurface) g = Handle(Geom_BSplineSurface)::DownCast(pipe.Surface());
    if (g.IsNull()) {
      // Special cases come back exact and unbounded (a straight curve gives a cylinder): bound
      // the surface where the curve's ends project, once around, and convert it.
      const Handle(Geom_Surface) exact = pipe.Surface();
      const Handle(Geom_BSplineCurve) path = occ_toGeomCurve(*curve.GetGwNurbPointer());
      double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
      GeomAPI_ProjectPointOnSurf(path->StartPoint(), exact).LowerDistanceParameters(u0, v0);
      GeomAPI_ProjectPointOnSurf(path->EndPoint(), exact).LowerDistanceParameters(u1, v1);
      double ua = 0, ub = 0, va = 0, vb = 0;
      exact->Bounds(ua, ub, va, vb);
      if (!(std::fabs(v1 - v0) > 0.0) || Precision::IsInfinite(ub - ua)) return IW_FAILURE;
      g = GeomConvert::SurfaceToBSplineSurface(
          new Geom_RectangularTrimmedSurface(exact, ua, ub, std::min(v0, v1), std::max(v0, v1)));
      if (g.IsNull()) return IW_FAILURE;
    }
    surface = occ_kitSurface(brep->GetContext(), g);
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "IwPrimitiveCreation::CreatePipeSweep", 0, failure.GetMessageString());
    return IW_FAILURE;
  } catch (const std::exception&) {
    return IW_FAILURE;
  }
  if (!surface) return IW_FAILURE;
  // The side looks into the tube, as the kit's callers expect (they turn it): the normal at the
  // middle of the domain is compared with the way from the circle's centre there (the mean of a
  // ring of points around u) to the surface; u runs the other way round where it looks out.
  const IwExtent2d domain = surface->GetNaturalUVDomain();
  IwVector3d centre(0, 0, 0), point, normal;
  constexpr int ring = 8;
  for (int k = 0; k < ring; ++k) {
    IwVector3d p;
    surface->EvaluatePoint(domain.Evaluate((k + 0.5) / ring, 0.5), p);
    centre += p * (1.0 / ring);
  }
  const IwVector2d middle = domain.Evaluate(0.5, 0.5);
  if (surface->EvaluatePoint(middle, point) == IW_SUCCESS &&
      surface->EvaluateNormal(middle, 0, 0, normal) == IW_SUCCESS && normal.Dot(point - centre) > 0.0)
    surface->Reverse(IW_SP_U);
  IwFace* face = nullptr;
  if (brep->CreateFaceFromSurface(surface, domain, face) != IW_SUCCESS) return IW_FAILURE;
  if (sideFaces) sideFaces->Add(face);
  return IW_SUCCESS;
}
