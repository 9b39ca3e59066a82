// Surface edits OpenCASCADE computes: splitting at a parameter and extending beyond one side.

#include "platform/kit/IwOs.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/NLibSurface.h"

#include <GeomLib.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>

// occ_topo.cpp, occ_shape.cpp
Handle(Geom_BSplineSurface) occ_toGeomSurface(const surface& s);
IwBSplineSurface* occ_kitSurface(IwContext& context, const Handle(Geom_BSplineSurface)& g);

// Makes the two halves as new surfaces and leaves this one unchanged. low and high are written
// together, only once both halves exist, and then belong to the caller.
IwStatus IwBSplineSurface::SplitAt(IwContext& context, IwSurfParamType direction, double t, IwBSplineSurface*& low,
                                   IwBSplineSurface*& high) const {
  if (!nlib_isValidSurface(m_record)) return IW_FAILURE;
  const IwExtent2d domain = GetNaturalUVDomain();
  const IwExtent1d& range = domain.GetInterval(direction == IW_SP_U ? 0 : 1);
  const IwExtent1d& vRange = domain.GetInterval(1);
  const IwExtent1d& uRange = domain.GetInterval(0);
  // t must lie strictly inside the range, since a split at an end would leave a piece of no width.
  // NaN fails this test too.
  if (!(range.GetMin() < t && t < range.GetMax())) return IW_FAILURE;
  try {
    // Owning pointers free the first piece if making the second fails or throws.
    std::unique_ptr<IwBSplineSurface> pieces[2];
    for (int k = 0; k < 2; ++k) {
      // Segment trims the surface in place, so each half starts from a fresh conversion.
      const Handle(Geom_BSplineSurface) g = occ_toGeomSurface(*m_record);
      // For a range of 0..4 and t = 1 the pieces cover 0..1 and 1..4; the other direction keeps
      // its full range.
      const double a = k == 0 ? range.GetMin() : t, b = k == 0 ? t : range.GetMax();
      if (direction == IW_SP_U)
        g->Segment(a, b, vRange.GetMin(), vRange.GetMax());
      else
        g->Segment(uRange.GetMin(), uRange.GetMax(), a, b);
      pieces[k].reset(occ_kitSurface(context, g));
      if (!pieces[k]) return IW_FAILURE;
    }
    low = pieces[0].release();
    high = pieces[1].release();
    return IW_SUCCESS;
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "IwBSplineSurface::SplitAt", 0, failure.GetMessageString());
  } catch (const std::exception&) {
  }
  return IW_FAILURE;
}

// Answers 0 on success and 1 on failure. direction 1 extends along U and 2 along V; end 1 extends
// before the start of the range and 2 after its end.
int N_surxsd(const surface* S, double length, int end, int direction, int continuity, surface* out,
             stacks* S1, stacks*) {
  if (!out || !S1 || !nlib_isValidSurface(S) || !(length > 0.0) || !std::isfinite(length)) return 1;
  if ((end != 1 && end != 2) || (direction != 1 && direction != 2)) return 1;
  try {
    Handle(Geom_BoundedSurface) grown = occ_toGeomSurface(*S);
    GeomLib::ExtendSurfByLength(grown, length, std::clamp(continuity, 1, 3), direction == 1, end == 2);
    const Handle(Geom_BSplineSurface) result = Handle(Geom_BSplineSurface)::DownCast(grown);
    if (result.IsNull()) return 1;
    // Declared before made so that it is destroyed after it.
    IwContext context;
    const std::unique_ptr<IwBSplineSurface> made(occ_kitSurface(context, result));
    if (!made) return 1;
    const surface& r = *static_cast<const IwBSplineSurface&>(*made).GetGwNurbPointer();
    // The record r belongs to made and goes away with it on return, so its data is copied into
    // arrays set up through S1. out is assigned only when the copy is complete.
    surface copy;
    if (U_surchk(&copy, r.net->n, r.net->m, r.p, r.q, r.knu->m, r.knv->m, "N_surxsd", S1)) return 1;
    // The counts in the record are highest indices, hence the + 1: m = 7 means 8 knots.
    std::memcpy(copy.knu->U, r.knu->U, (size_t(r.knu->m) + 1) * sizeof(double));
    std::memcpy(copy.knv->U, r.knv->U, (size_t(r.knv->m) + 1) * sizeof(double));
    // The control points are reached through one pointer per row, so they are copied row by row.
    for (int32_t i = 0; i <= r.net->n; ++i)
      std::memcpy(copy.net->Pw[i], r.net->Pw[i], (size_t(r.net->m) + 1) * sizeof(cpoint));
    *out = copy;
    return 0;
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "N_surxsd", 0, failure.GetMessageString());
  } catch (const std::exception&) {
  }
  return 1;
}
