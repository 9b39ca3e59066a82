// Surface operations OpenCASCADE computes: extension beyond the sides and offsets.

#include "platform/kit/IwOs.h"
#include "platform/kit/IwSurface.h"

#include <GeomAbs_Shape.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <GeomLib.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <exception>

// occ_topo.cpp, occ_shape.cpp
Handle(Geom_BSplineSurface) occ_toGeomSurface(const surface& s);
IwBSplineSurface* occ_kitSurface(IwContext& context, const Handle(Geom_BSplineSurface)& g);

// Grows all four sides by the same distance. out is written only on success, and the new surface
// then belongs to the caller.
IwStatus IwBSplineSurface::CreateExtendedSurface(IwContext& context, double distance, int32_t continuity,
                                                 IwBSplineSurface*& out) const {
  if (!m_record || !(distance > 0.0) || !std::isfinite(distance)) return IW_FAILURE;
  try {
    // The handle has the base type because ExtendSurfByLength takes it by reference and replaces
    // the surface in it.
    Handle(Geom_BoundedSurface) grown = occ_toGeomSurface(*m_record);
    // Continuity is forced into 1..3: 0 becomes 1 and 5 becomes 3.
    const int cont = std::clamp(int(continuity), 1, 3);
    // Each call extends the result of the one before: U start, U end, V start, V end. The V steps
    // therefore run along the already widened U range, which fills the corners.
    for (const bool inU : {true, false})
      for (const bool after : {false, true}) GeomLib::ExtendSurfByLength(grown, distance, cont, inU, after);
    // DownCast gives a null handle if the grown surface is not a B-spline, and that ends as
    // IW_FAILURE.
    const Handle(Geom_BSplineSurface) result = Handle(Geom_BSplineSurface)::DownCast(grown);
    IwBSplineSurface* made = result.IsNull() ? nullptr : occ_kitSurface(context, result);
    if (!made) return IW_FAILURE;
    out = made;
    return IW_SUCCESS;
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "IwBSplineSurface::CreateExtendedSurface", 0, failure.GetMessageString());
  } catch (const std::exception&) {
  }
  return IW_FAILURE;
}

// The sign of distance picks the side of the surface, so negative values are accepted.
IwStatus IwBSplineSurface::ApproximateOffsetSurface(IwContext& context, double distance, double tol,
                                                    IwBSplineSurface*& out) const {
  if (!m_record || !std::isfinite(distance) || !(tol > 0.0)) return IW_FAILURE;
  try {
    const Handle(Geom_OffsetSurface) offset = new Geom_OffsetSurface(occ_toGeomSurface(*m_record), distance);
    // Asks for C2 joints, at most degree 9 in both directions and at most 64 segments.
    GeomConvert_ApproxSurface approximation(offset, tol, GeomAbs_C2, GeomAbs_C2, 9, 9, 64, 0);
    // A result can exist without meeting the tolerance, so the reported error is checked as well.
    // The negated comparison also rejects NaN.
    if (!approximation.HasResult() || !(approximation.MaxError() <= tol)) return IW_FAILURE;
    IwBSplineSurface* made = occ_kitSurface(context, approximation.Surface());
    if (!made) return IW_FAILURE;
    out = made;
    return IW_SUCCESS;
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "IwBSplineSurface::ApproximateOffsetSurface", 0, failure.GetMessageString());
  } catch (const std::exception&) {
  }
  return IW_FAILURE;
}

IwStatus IwBSplineSurface::CreateOffsetSurface(IwContext& context, double distance, double tol,
                                               IwTA<IwSurface*>& out) const {
  // The kit's exact offsets are not kept: 0 asks for its own accuracy.
  IwBSplineSurface* made = nullptr;
  // A tolerance of 0 or below becomes 1e-4, while 0.01 is passed on unchanged.
  if (ApproximateOffsetSurface(context, distance, tol > 0.0 ? tol : 1e-4, made) != IW_SUCCESS) return IW_FAILURE;
  // The surface is appended; entries already in out stay.
  out.Add(made);
  return IW_SUCCESS;
}
