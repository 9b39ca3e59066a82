#include "platform/kit/IwAxis2Placement.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwContext.h"
#include "platform/kit/IwPrimitiveCreation.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/NLibPrimitives.h"

#include <cmath>
#include <numbers>
#include <memory>
#include <vector>

namespace {

bool positiveFinite(double v) { return std::isfinite(v) && v > 0.0; }

bool wholeTurn(double startDeg, double endDeg) { return startDeg == 0.0 && endDeg == 360.0; }

// The C-layer work stacks of one construction.
struct PrimitiveStacks {
  stacks S{};
  PrimitiveStacks() { N_inurbs(&S); }
  ~PrimitiveStacks() { N_enurbs(&S); }
  PrimitiveStacks(const PrimitiveStacks&) = delete;
  PrimitiveStacks& operator=(const PrimitiveStacks&) = delete;
};

using SurfaceList = std::vector<std::unique_ptr<IwBSplineSurface>>;

// Every surface placed, made a face of the b-rep, then the faces sewn and turned outwards.
// Nothing is added unless every surface is ready.
IwStatus addSolid(IwBrep& brep, SurfaceList& surfaces, const IwAxis2Placement& placement) {
  for (auto& s : surfaces)
    if (!s || s->Transform(placement, nullptr) != IW_SUCCESS) return IW_FAILURE;
  for (auto& s : surfaces) {
    IwFace* face = nullptr;
    IwBSplineSurface* owned = s.release();
    if (brep.CreateFaceFromSurface(owned, owned->GetNaturalUVDomain(), face) != IW_SUCCESS) return IW_FAILURE;
  }
  if (surfaces.size() > 1 && brep.SewFaces(brep.GetTolerance()) != IW_SUCCESS) return IW_FAILURE;
  return brep.MakeManifold(nullptr, 0);
}

std::unique_ptr<IwBSplineSurface> kitSurface(IwContext& context, const surface& record) {
  return std::unique_ptr<IwBSplineSurface>(new (context) IwBSplineSurface(&record));
}

}  // namespace

IwStatus IwPrimitiveCreation::CreateSphere(double radius, double startDeg, double endDeg,
                                           const IwAxis2Placement& placement) {
  IwBrep* brep = m_region ? m_region->GetBrep() : nullptr;
  if (!brep || !positiveFinite(radius) || !wholeTurn(startDeg, endDeg)) return IW_FAILURE;
  PrimitiveStacks work;
  surface record;
  U_inisur(&record);
  if (N_cmsell(radius, radius, radius, 0.0, 180.0, 360.0, 2, 2, &record, &work.S) != 0) return IW_FAILURE;
  SurfaceList surfaces;
  surfaces.push_back(kitSurface(brep->GetContext(), record));
  return addSolid(*brep, surfaces, placement);
}

IwStatus IwPrimitiveCreation::CreateCone(double height, double r1, double r2, double startDeg, double endDeg,
                                         const IwAxis2Placement& placement) {
  IwBrep* brep = m_region ? m_region->GetBrep() : nullptr;
  const double sweep = endDeg - startDeg;
  if (!brep || !std::isfinite(height) || height == 0.0 || !std::isfinite(r1) || !std::isfinite(r2) ||
      !std::isfinite(startDeg) || !std::isfinite(sweep) || !(sweep > 0.0) || sweep > 360.0)
    return IW_FAILURE;
  const bool whole = sweep == 360.0;
  r1 = std::fabs(r1);
  r2 = std::fabs(r2);
  if (!(r1 > 0.0) && !(r2 > 0.0)) return IW_FAILURE;
  // Below the base plane: the same solid built upwards from z = height with the radii exchanged.
  double base = 0.0;
  if (height < 0.0) {
    std::swap(r1, r2);
    base = height;
    height = -height;
  }
  const point x = {1.0, 0.0, 0.0};
  const point y = {0.0, 1.0, 0.0};
  const point bottom = {0.0, 0.0, base};
  const point top = {0.0, 0.0, base + height};
  PrimitiveStacks work;
  SurfaceList surfaces;
  surface record;
  U_inisur(&record);
  if (N_cmsccp(&bottom, &x, &y, r1, r2, startDeg, endDeg, height, 2, 1, &record, &work.S) != 0) return IW_FAILURE;
  surfaces.push_back(kitSurface(brep->GetContext(), record));
  // The discs (sectors of a partial turn) run from the centre out at the bottom and from the rim
  // in at the top, so that both face out of the solid.
  if (r1 > 0.0) {
    U_inisur(&record);
    if (N_cmsccp(&bottom, &x, &y, 0.0, r1, startDeg, endDeg, 0.0, 2, 1, &record, &work.S) != 0) return IW_FAILURE;
    surfaces.push_back(kitSurface(brep->GetContext(), record));
  }
  if (r2 > 0.0) {
    U_inisur(&record);
    if (N_cmsccp(&top, &x, &y, r2, 0.0, startDeg, endDeg, 0.0, 2, 1, &record, &work.S) != 0) return IW_FAILURE;
    surfaces.push_back(kitSurface(brep->GetContext(), record));
  }
  // A partial turn is closed by a planar face at each end angle, from the axis out to the side
  // (a triangle where a radius is 0). Radial × axis points back against the turn at the start,
  // so the end face takes its parameters the other way round.
  if (!whole)
    for (const double angle : {startDeg, endDeg}) {
      const double a = angle * std::numbers::pi / 180.0;
      const IwPoint3d axisLow(0.0, 0.0, base), axisHigh(0.0, 0.0, base + height);
      const IwPoint3d rimLow(r1 * std::cos(a), r1 * std::sin(a), base);
      const IwPoint3d rimHigh(r2 * std::cos(a), r2 * std::sin(a), base + height);
      IwBSplineSurface* made = nullptr;
      const IwStatus status =
          angle == startDeg
              ? IwBSplineSurface::CreateBilinearSurface(brep->GetContext(), axisLow, rimLow, axisHigh, rimHigh, made)
              : IwBSplineSurface::CreateBilinearSurface(brep->GetContext(), axisLow, axisHigh, rimLow, rimHigh, made);
      if (status != IW_SUCCESS) return IW_FAILURE;
      surfaces.emplace_back(made);
    }
  return addSolid(*brep, surfaces, placement);
}

IwStatus IwPrimitiveCreation::CreateBox(double x, double y, double z, const IwAxis2Placement& placement) {
  IwBrep* brep = m_region ? m_region->GetBrep() : nullptr;
  if (!brep || !positiveFinite(x) || !positiveFinite(y) || !positiveFinite(z)) return IW_FAILURE;
  const IwPoint3d c[8] = {{0, 0, 0}, {x, 0, 0}, {0, y, 0}, {x, y, 0}, {0, 0, z}, {x, 0, z}, {0, y, z}, {x, y, z}};
  // Corners (p00, p10, p01, p11) of each side with Su × Sv pointing out of the box.
  const int sides[6][4] = {{0, 2, 1, 3}, {4, 5, 6, 7}, {0, 1, 4, 5}, {2, 6, 3, 7}, {0, 4, 2, 6}, {1, 3, 5, 7}};
  SurfaceList surfaces;
  for (const auto& s : sides) {
    IwBSplineSurface* made = nullptr;
    if (IwBSplineSurface::CreateBilinearSurface(brep->GetContext(), c[s[0]], c[s[1]], c[s[2]], c[s[3]], made) !=
        IW_SUCCESS)
      return IW_FAILURE;
    surfaces.emplace_back(made);
  }
  return addSolid(*brep, surfaces, placement);
}
