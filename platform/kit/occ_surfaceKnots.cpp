// Knot and degree edits of surfaces: OpenCASCADE inserts, removes and raises on a
// Geom_BSplineSurface built from the record, and approximates for a lower degree; the result's
// record replaces the surface's own. The continuity search and the bilinear surface are ours.

#include "platform/kit/IwOs.h"
#include "platform/kit/IwSurface.h"

#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

// occ_topo.cpp, occ_shape.cpp
Handle(Geom_BSplineSurface) occ_toGeomSurface(const surface& s);
IwBSplineSurface* occ_kitSurface(IwContext& context, const Handle(Geom_BSplineSurface)& g);

// Runs edit on the OpenCASCADE form of s and, when it answers true, puts the result's record
// into s. Every OpenCASCADE failure is reported and answers 1001.
template <class Edit>
IwStatus editSurfaceThroughOcc(IwBSplineSurface& s, const char* name, Edit edit) {
  const surface* record = s.GetGwNurbPointer();
  if (!nlib_isValidSurface(record)) return IW_FAILURE;
  try {
    Handle(Geom_BSplineSurface) g = occ_toGeomSurface(*record);
    if (!edit(g)) return IW_FAILURE;
    IwContext context;
    const std::unique_ptr<IwBSplineSurface> result(occ_kitSurface(context, g));
    return result && s.takeRecordOf(*result) ? IW_SUCCESS : IW_FAILURE;
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, name, 0, failure.GetMessageString());
  } catch (const std::exception&) {
  }
  return IW_FAILURE;
}

uint32_t IwBSplineSurface::GetNumberNaturalKnots(IwSurfParamType direction) const {
  if (!m_record) return 0;
  return uint32_t((direction == IW_SP_U ? m_record->knu : m_record->knv)->m + 1);
}

IwStatus IwBSplineSurface::FindKnotsByMaxContinuity(int32_t maxCode, int32_t, IwTA<double>& uKnots,
                                                    IwTA<double>& vKnots) const {
  uKnots.RemoveAll();
  vKnots.RemoveAll();
  if (!nlib_isValidSurface(m_record)) return IW_FAILURE;
  for (int direction = 0; direction < 2; ++direction) {
    const knotvector* k = direction == 0 ? m_record->knu : m_record->knv;
    const int p = direction == 0 ? m_record->p : m_record->q;
    IwTA<double>& out = direction == 0 ? uKnots : vKnots;
    // Interior knots only: the ends of a clamped vector are no joints.
    int32_t i = p + 1;
    const int32_t last = k->m - p - 1;
    while (i <= last) {
      int32_t j = i;
      while (j + 1 <= last && k->U[j + 1] == k->U[i]) ++j;
      const int multiplicity = j - i + 1;
      const int smoothness = p - multiplicity;
      const int code = smoothness < 0 ? 0 : smoothness == 0 ? 2 : 3 + smoothness;
      if (code <= maxCode) out.Add(k->U[i]);
      i = j + 1;
    }
  }
  return IW_SUCCESS;
}

IwStatus IwBSplineSurface::InsertOneKnot(IwSurfParamType direction, double t, uint32_t count) {
  if (count == 0) return IW_SUCCESS;
  const IwExtent1d range = GetNaturalUVDomain().GetInterval(direction == IW_SP_U ? 0 : 1);
  if (!(range.GetMin() < t && t < range.GetMax())) return IW_FAILURE;
  return editSurfaceThroughOcc(*this, "IwBSplineSurface::InsertOneKnot", [&](Handle(Geom_BSplineSurface)& g) {
    if (direction == IW_SP_U)
      g->InsertUKnot(t, int(count), 0.0, true);
    else
      g->InsertVKnot(t, int(count), 0.0, true);
    return true;
  });
}

IwStatus IwBSplineSurface::DegreeElevate(IwSurfParamType direction, uint32_t degree) {
  if (!m_record) return IW_FAILURE;
  const uint32_t current = GetDegree(direction);
  if (degree < current || degree > 25) return IW_FAILURE;
  if (degree == current) return IW_SUCCESS;
  return editSurfaceThroughOcc(*this, "IwBSplineSurface::DegreeElevate", [&](Handle(Geom_BSplineSurface)& g) {
    if (direction == IW_SP_U)
      g->IncreaseDegree(int(degree), g->VDegree());
    else
      g->IncreaseDegree(g->UDegree(), int(degree));
    return true;
  });
}

IwStatus IwBSplineSurface::DegreeReduction(double tol, int32_t, IwSurfParamType direction) {
  if (!m_record || !(tol > 0.0)) return IW_FAILURE;
  const uint32_t current = GetDegree(direction);
  if (current <= 1) return IW_FAILURE;
  const IwExtent2d domain = GetNaturalUVDomain();
  return editSurfaceThroughOcc(*this, "IwBSplineSurface::DegreeReduction", [&](Handle(Geom_BSplineSurface)& g) {
    const int maxU = direction == IW_SP_U ? int(current) - 1 : g->UDegree();
    const int maxV = direction == IW_SP_V ? int(current) - 1 : g->VDegree();
    // OpenCASCADE's approximation needs degree 3 for C1 joints (2k + 1 for Ck): lower degrees
    // are asked for C0 joints.
    const GeomAbs_Shape uCont = maxU >= 3 ? GeomAbs_C1 : GeomAbs_C0;
    const GeomAbs_Shape vCont = maxV >= 3 ? GeomAbs_C1 : GeomAbs_C0;
    GeomConvert_ApproxSurface approx(g, tol, uCont, vCont, maxU, maxV, 64, 0);
    if (!approx.IsDone() || !approx.HasResult()) return false;
    Handle(Geom_BSplineSurface) result = approx.Surface();

    if (result->UDegree() > maxU || result->VDegree() > maxV) return false;
    // The approximation is checked on a grid, not trusted.
    constexpr int kGrid = 12;
    for (int i = 0; i <= kGrid; ++i)
      for (int j = 0; j <= kGrid; ++j) {
        const double u = domain.GetInterval(0).Evaluate(double(i) / kGrid);
        const double v = domain.GetInterval(1).Evaluate(double(j) / kGrid);
        if (g->Value(u, v).Distance(result->Value(u, v)) > tol) return false;
      }
    g = result;
    return true;
  });
}

IwStatus IwBSplineSurface::RemoveKnots(double tol, bool inU, bool inV) {
  if (!m_record || !(tol >= 0.0)) return IW_FAILURE;
  return editSurfaceThroughOcc(*this, "IwBSplineSurface::RemoveKnots", [&](Handle(Geom_BSplineSurface)& g) {
    // From the last interior knot down, so that indices stay valid; each knot as far as it goes.
    if (inU)
      for (int i = g->NbUKnots() - 1; i >= 2; --i)
        for (int m = g->UMultiplicity(i) - 1; m >= 0; --m)
          if (!g->RemoveUKnot(i, m, tol)) break;
    if (inV)
      for (int i = g->NbVKnots() - 1; i >= 2; --i)
        for (int m = g->VMultiplicity(i) - 1; m >= 0; --m)
          if (!g->RemoveVKnot(i, m, tol)) break;
    return true;
  });
}

IwStatus IwBSplineSurface::CreateBilinearSurface(IwContext& context, const IwPoint3d& p00, const IwPoint3d& p10,
                                                 const IwPoint3d& p01, const IwPoint3d& p11,
                                                 IwBSplineSurface*& out) {
  // v runs fastest: (0, 0), (0, 1), (1, 0), (1, 1).
  IwTA<IwVector3d> points;
  points.Add(p00);
  points.Add(p01);
  points.Add(p10);
  points.Add(p11);
  IwTA<uint32_t> multiplicities;
  multiplicities.Add(2);
  multiplicities.Add(2);
  IwTA<double> knots;
  knots.Add(0.0);
  knots.Add(1.0);
  return CreateCanonical(context, 1, 1, points, 9, multiplicities, multiplicities, knots, knots, 1, nullptr, out);
}
