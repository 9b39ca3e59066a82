// Static operations on one NURBS surface: point grids, iso curves of faces, reversal, joins,
// extension, seam moves, placement and control-point distance.

#include "core/Distances.h"
#include "core/EnhancedMathFunctions.h"
#include "core/MatAff4f.h"
#include "core/MatRot4f.h"
#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxToleranceTests.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/NLibSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using KitSurfacePtr = std::unique_ptr<IwBSplineSurface>;

// A new kit surface of the record in the library's kit context, or null when the kit refuses it.
KitSurfacePtr kitSurfaceOf(const VxNurbsSurfaceData& record) {
  // Ownership is taken before the conversion runs, so a surface the kit refuses is freed on the
  // null return.
  KitSurfacePtr surface(new (VxSolidaneGlobals::getIwContext()) IwBSplineSurface);
  if (VxSMLibDataConvertor::VxToIw(*surface, record) != IW_SUCCESS) return nullptr;
  return surface;
}

// A new kit surface of a C-layer record, or null for an invalid one.
IwBSplineSurface* kitSurfaceOfRecord(const surface& record) {
  auto* made = new (VxSolidaneGlobals::getIwContext()) IwBSplineSurface(&record);
  // The constructor returns no status. A surface without a NURBS record behind it is how a refused
  // input shows, and it is deleted here. Otherwise the caller owns the result.
  if (!static_cast<const IwBSplineSurface*>(made)->GetGwNurbPointer()) {
    delete made;
    return nullptr;
  }
  return made;
}

IwVector3d surfaceWiden(const Vector3f& v) { return IwVector3d(v.x(), v.y(), v.z()); }

}  // namespace

// Writes (iEnd - iStart + 1) * (jEnd - jStart + 1) points in sequence, with u in the outer loop
// and v in the inner one; the buffer must have room for them. An end index of -1 means up to
// steps. With steps 4 and default ends that is 25 points, and i = 1 lies a quarter of the way
// along u. Each early return leaves the buffer untouched, which tesselatePatch uses to detect a
// refused record.
void VxNurbsSurfaceAlgo::tesselatePatchPoints(const VxNurbsSurfaceData& surface, Vector3f* points, int steps,
                                              int iStart, int iEnd, int jStart, int jEnd) {
  if (!points || steps < 1) return;
  if (iEnd == -1) iEnd = steps;
  if (jEnd == -1) jEnd = steps;
  if (iStart > iEnd || jStart > jEnd) return;
  const KitSurfacePtr kit = kitSurfaceOf(surface);
  if (!kit) return;
  const IwExtent2d domain = kit->GetNaturalUVDomain();
  const IwExtent1d &u = domain.GetInterval(0), &v = domain.GetInterval(1);
  Vector3f* next = points;
  for (int i = iStart; i <= iEnd; ++i) {
    // std::lerp gives the end value exactly at i == steps, so the last row lies on the domain
    // border and rounding cannot push it outside.
    const double s = std::lerp(u.GetMin(), u.GetMax(), double(i) / steps);
    for (int j = jStart; j <= jEnd; ++j) {
      IwVector3d P;
      kit->EvaluatePoint(IwVector2d(s, std::lerp(v.GetMin(), v.GetMax(), double(j) / steps)), P);
      *next++ = Vector3f(float(P.x()), float(P.y()), float(P.z()));
    }
  }
}

// Appends (n + 1)² points and n² quads of four indices each, keeping what both arrays already
// hold. A count of 0 or less gives a single point and no quad.
void VxNurbsSurfaceAlgo::tesselatePatch(const VxNurbsSurfaceData& surface, QsArray<int>& quads,
                                        QsArray<Vector3f>& points, int n) {
  if (n < 0) n = 0;
  // The square is taken in 64 bits, where it cannot overflow for an int n. The limit of 2^24
  // points allows n up to 4095, since 4096 * 4096 is exactly 2^24; n = 4096 returns with both
  // arrays unchanged.
  const int64_t side = int64_t(n) + 1;
  if (side * side > (int64_t(1) << 24)) return;
  const int base = points.size();
  // A point the kit does not overwrite stays NaN: the record was refused.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  points.resize(base + int(side * side), Vector3f(nan, nan, nan));
  // With n = 0 the step count is raised to 1, because 0 would be refused, while the range 0..0
  // still yields just the corner at the domain's minimum.
  tesselatePatchPoints(surface, points.begin() + base, n < 1 ? 1 : n, 0, n, 0, n);
  // Testing the first point is enough, as the call above either walks the whole range or writes
  // nothing. Shrinking back to base removes the placeholders.
  if (std::isnan(points[base].x())) {
    points.resize(base);
    return;
  }
  quads.reserve(quads.size() + 4 * n * n);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      // Indices count from base, so they address the shared array and not this patch alone. Row r
      // follows u and c follows v: with n = 2 and base 0 the first quad is 0, 3, 4, 1.
      const int at = base + r * (n + 1) + c;
      for (int q : {at, at + n + 1, at + n + 2, at + 1}) quads.push_back(q);
    }
}

// On success the caller owns the curve. Only IW_FAILURE gives false, so a true result alone does
// not promise a curve, and the overload below tests the pointer as well.
bool VxNurbsSurfaceAlgo::createIsoParamCurve(IwBSplineCurve*& curve, const IwFace* face, float value,
                                             Vx_PARAM_TYPE type) {
  curve = nullptr;
  const IwSurface* surface = face ? face->GetSurface() : nullptr;
  if (!surface) return false;
  const IwStatus status =
      surface->CreateIsoParametricCurve(VxSolidaneGlobals::getIwContext(), type == Vx_PARAM_U ? IW_SP_U : IW_SP_V,
                                        double(value), 0.001, nullptr, curve);
  return status != IW_FAILURE;
}

bool VxNurbsSurfaceAlgo::createIsoParamCurve(VxNurbsCurveData& curve, const IwFace* face, float value,
                                             Vx_PARAM_TYPE type) {
  IwBSplineCurve* made = nullptr;
  const bool ok = createIsoParamCurve(made, face, value, type);
  // The owner takes the curve before the status is looked at, so it is freed on each way out.
  const std::unique_ptr<IwBSplineCurve> owner(made);
  if (!ok || !made) return false;
  return VxSMLibDataConvertor::IwToVx(curve, *made, -1.0f, -1.0f) == IW_SUCCESS;
}

// Edits the surface in place and never replaces the pointer. The reversals come before the swap,
// so bits 1 and 2 name the directions as they were on entry: flags 5 reverses u and then exchanges
// the directions, leaving the reversed one as v.
void VxNurbsSurfaceAlgo::reverseParametrization(IwBSplineSurface*& surface, int flags) {
  if (!surface) return;
  if (flags & 1) surface->Reverse(IW_SP_U);
  if (flags & 2) surface->Reverse(IW_SP_V);
  if (flags & 4) surface->SwapUV();
}

void VxNurbsSurfaceAlgo::reverseParametrization(VxNurbsSurfaceData& surface, int flags) {
  const KitSurfacePtr kit = kitSurfaceOf(surface);
  if (!kit) return;
  // The kit overload takes a reference to a raw pointer, hence this local copy. It does not reseat
  // or delete it, so ownership stays with the smart pointer.
  IwBSplineSurface* edited = kit.get();
  reverseParametrization(edited, flags);
  VxSMLibDataConvertor::IwToVx(surface, *kit);
}

// Joins two surfaces into a new one that the caller owns. Neither input is changed or freed, and
// result is null after each early return, so a caller can test the pointer alone.
void VxNurbsSurfaceAlgo::concatSurfaces(IwBSplineSurface*& result, IwBSplineSurface* first,
                                        IwBSplineSurface* second, int joinMode, float tolerance) {
  result = nullptr;
  if (!first || !second) return;
  VxNLibStack stack;
  surface* pair = S_getsua(1, stack.getStack());
  if (!pair) return;
  const surface* after = static_cast<const IwBSplineSurface*>(second)->GetGwNurbPointer();
  const surface* before = static_cast<const IwBSplineSurface*>(first)->GetGwNurbPointer();
  if (!after || !before) return;
  pair[0] = *after;
  pair[1] = *before;
  surface joined;
  U_inisur(&joined);
  // A return of 1 counts as failure. The joined record is built with the local stack, so the kit
  // surface has to be made from it before that stack goes out of scope.
  if (N_toojts(&pair[0], &pair[1], joinMode, double(tolerance), &joined, stack.getStack()) == 1) return;
  result = kitSurfaceOfRecord(joined);
}

void VxNurbsSurfaceAlgo::extendSurface(IwBSplineSurface*& result, IwBSplineSurface* surface, int side,
                                       float length) {
  result = nullptr;
  // Per side: which end (1 start, 2 end), which direction (1 u, 2 v), the continuity of the join.
  static const int options[4][3] = {{1, 1, 2}, {2, 1, 2}, {1, 2, 2}, {2, 2, 2}};
  // The side picks a row of the table: 0 extends at the start of u, 1 at its end, 2 at the start
  // of v, 3 at its end. Other values leave result null.
  if (!surface || side < 0 || side > 3) return;
  // The parameter named surface hides the C type of the same name, so the struct keyword is needed
  // here and below.
  const struct surface* record = static_cast<const IwBSplineSurface*>(surface)->GetGwNurbPointer();
  if (!record) return;
  VxNLibStack first, second;
  struct surface grown;
  U_inisur(&grown);
  if (N_surxsd(record, double(length), options[side][0], options[side][1], options[side][2], &grown,
               first.getStack(), second.getStack()) == 1)
    return;
  result = kitSurfaceOfRecord(grown);
}

// Moves the seam of a closed surface to param by splitting there and joining the two parts the
// other way round. Direction 1 means u, anything else v. On success the pointer is replaced by a
// new surface; the former one is not deleted here, so the caller must keep hold of it.
void VxNurbsSurfaceAlgo::changeClosure(IwBSplineSurface*& surface, int direction, float param, QsArray<float>*) {
  if (!surface) return;
  const bool inU = direction == 1;
  const IwExtent2d domain = surface->GetNaturalUVDomain();
  const IwExtent1d &u = domain.GetInterval(0), &v = domain.GetInterval(1);
  const IwExtent1d& along = inU ? u : v;
  // Closure is tested by six probes at 1/7 to 6/7 across the other direction, each comparing the
  // point at the start of the split direction with the one at its end. One gap above 0.0001 ends
  // the call.
  for (int k = 1; k <= 6; ++k) {
    const double f = k / 7.0;
    IwVector2d low(u.GetMin() + f * (u.GetMax() - u.GetMin()), v.GetMin() + f * (v.GetMax() - v.GetMin()));
    IwVector2d high = low;
    if (inU)
      low = IwVector2d(u.GetMin(), low.y()), high = IwVector2d(u.GetMax(), high.y());
    else
      low = IwVector2d(low.x(), v.GetMin()), high = IwVector2d(high.x(), v.GetMax());
    IwVector3d a, b;
    surface->EvaluatePoint(low, a);
    surface->EvaluatePoint(high, b);
    // Negated so that a distance that is not a number also counts as open.
    if (!(a.DistanceBetween(b) <= 0.0001)) return;
  }
  // A param at or beyond either end, within 0.0001, leaves no two parts to exchange.
  if (isLowerEqual(param, float(along.GetMin()), 0.0001f) || isGreaterEqual(param, float(along.GetMax()), 0.0001f))
    return;
  IwBSplineSurface *before = nullptr, *after = nullptr;
  if (surface->SplitAt(VxSolidaneGlobals::getIwContext(), inU ? IW_SP_U : IW_SP_V, double(param), before, after) !=
      IW_SUCCESS)
    return;
  // Both parts are owned from here on, so they are freed whether or not the join below succeeds.
  const KitSurfacePtr ownBefore(before), ownAfter(after);
  if (!before || !after || !before->IsKindOf(IW_KIND_BSPLINE_SURFACE) || !after->IsKindOf(IW_KIND_BSPLINE_SURFACE))
    return;
  IwBSplineSurface* joined = nullptr;
  concatSurfaces(joined, before, after, inU ? 1 : 2, 0.001f);
  // A failed join keeps the closed surface as it was.
  if (joined) surface = joined;
}

int VxNurbsSurfaceAlgo::transform(IwBSplineSurface& surface, const Vector3f& origin, const Vector3f& xAxis,
                                  const Vector3f& yAxis, const Vector3f* scale) {
  // The axes are brought to unit length, so their lengths never scale the surface; scaling comes
  // from the scale argument alone. A zero or parallel pair returns the failing status before the
  // surface is touched.
  IwVector3d x = surfaceWiden(xAxis), y = surfaceWiden(yAxis);
  IwStatus status = x.Unitize();
  if (status == IW_SUCCESS) status = y.Unitize();
  IwAxis2Placement placement;
  if (status == IW_SUCCESS) status = placement.SetCanonical(surfaceWiden(origin), x, y);
  if (status != IW_SUCCESS) {
    iwos_ErrorMessage(status, __FILE__, __LINE__, "the frame's axes are zero or parallel");
    return status;
  }
  if (!scale) return surface.Transform(placement, nullptr);
  const IwVector3d s = surfaceWiden(*scale);
  return surface.Transform(placement, &s);
}

int VxNurbsSurfaceAlgo::transform(IwBSplineSurface& surface, const MatAff4f& matrix) {
  const float* values = matrix.getValue();
  for (int i = 0; i < 16; ++i)
    if (!std::isfinite(values[i])) return IW_FAILURE;
  // The scale starts at zero so that a decomposition which does not write it can be recognised
  // below.
  Vector3f t, s(0, 0, 0);
  MatRot4f r, so;
  matrix.getTransform(t, r, s, so, nullptr);
  // A singular block leaves the scale unwritten: nothing sensible can be applied.
  if (s.x() == 0.0f || s.y() == 0.0f || s.z() == 0.0f) return IW_FAILURE;
  EnhancedMathFunctions& math = *EnhancedMathFunctions::getCurrent();
  // A placement scales along its own axes only, so two passes are needed. The first turns the
  // surface by so. The matrix p undoes that turn and adds the rotation r, and the second pass
  // applies it with scale and translation.
  MatRot4f p;
  math.inverseRotateAndTr(p.getValue(), so.getValue());
  p.multLeftBy(r);
  auto turned = [&math](const MatRot4f& m, const Vector3f& d) {
    Vector3f out;
    math.multAffineMatrixVec3fAsDir(out.getValue(), m.getValue(), d.getValue());
    return out;
  };
  const Vector3f ex(1, 0, 0), ey(0, 1, 0);
  // Into the frame of the scale axes, then rotated, scaled and moved.
  const int status = transform(surface, Vector3f(0, 0, 0), turned(so, ex), turned(so, ey), nullptr);
  if (status != IW_SUCCESS) return status;
  return transform(surface, t, turned(p, ex), turned(p, ey), &s);
}

float VxNurbsSurfaceAlgo::minDistBwCtrlPts(const VxNurbsSurfaceData& a, const VxNurbsSurfaceData& b) {
  // Compares each control point of one net with each of the other, so the cost is the product of
  // their sizes. Control points need not lie on the surfaces, so this is not the surface distance.
  // An empty net gives 1e30.
  float best = 1e30f;
  for (const Vector3f& p : a.getCVs()->m_points)
    for (const Vector3f& q : b.getCVs()->m_points) best = std::min(best, distancePointPoint(p, q));
  return best;
}
