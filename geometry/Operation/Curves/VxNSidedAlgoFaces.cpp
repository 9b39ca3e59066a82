// The N-sided patch as point grids, as faces merged into an existing b-rep, and the kit's corner
// blend between surfaces.

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNSidedAlgo.h"
#include "geometry/Operation/Curves/VxNSidedKit.h"
#include "platform/kit/IwBrep.h"

#include <memory>

// Fills a ring of boundary curves with surfaces and delivers them as point grids or as faces of a
// caller's b-rep. Curve records are first converted to kit curves held in owning lists, so an
// early return releases what was made so far. The kit's surfaces are then either sampled here, at
// (resolution + 1) by (resolution + 1) points over their natural domain, or added as faces. Grids
// are swapped in at the very end, and appended faces are first built in a separate b-rep.
void VxNSidedAlgo::sampleSurfaceGrid(QsArray<QsArray<Vector3f>>& grid, IwSurface* surface, int resolution) {
  if (!surface || resolution < 1) return;
  const IwExtent2d domain = surface->GetNaturalUVDomain();
  grid.assign(resolution + 1, QsArray<Vector3f>(resolution + 1, Vector3f(0, 0, 0)));
  // A double divisor keeps a / r fractional: with resolution 4, a = 1 gives 0.25, where integer
  // division would give 0 for every row but the last.
  const double r = resolution;
  for (int a = 0; a <= resolution; ++a)
    for (int b = 0; b <= resolution; ++b) {
      IwVector3d point;
      surface->EvaluatePoint(domain.Evaluate(a / r, b / r), point);
      grid[a][b] = Vector3f(float(point.x()), float(point.y()), float(point.z()));
    }
}

bool VxNSidedAlgo::createNSidedPatch(QsArray<QsArray<QsArray<Vector3f>>>& grids,
                                     QsArray<VxNurbsOrPolylineData> sections, int resolution,
                                     Vector3f const* centre, Vector3f const* normal) {
  if (sections.empty() || resolution < 1) return false;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  VxNSidedCurveList boundaries, tangents;
  IwVector3d sum(0, 0, 0);
  for (const VxNurbsOrPolylineData& section : sections) {
    IwBSplineCurve* curve = nullptr;
    if (VxSMLibDataConvertor::createIwFromVx(curve, section.m_curve, false, false) != 1000 || !curve) {
      // The curve has not entered the owning list yet, so this path must delete it itself.
      delete curve;
      return false;
    }
    boundaries.items.Add(curve);
    // One null tangent per boundary keeps the two lists the same length.
    tangents.items.Add(nullptr);
    IwVector3d middle;
    curve->EvaluatePoint(curve->GetNaturalInterval().GetMid(), middle);
    sum = sum + middle;
  }
  IwPoint3d estimate = sum / double(sections.size());
  if (centre) {
    const IwPoint3d target(centre->x(), centre->y(), centre->z());
    // A given centre pulls the mean of the curve midpoints a fifth of the way: from 0 towards 10
    // it gives 2.
    estimate = estimate + (target - estimate) / 5.0;
  }
  IwVector3d up(0, 0, 0);
  if (normal) up = IwVector3d(normal->x(), normal->y(), normal->z());
  // Steering needs both hints, but a centre alone still shifts the estimate and a normal alone is
  // still passed on through up.
  const int32_t steer = centre && normal ? 1 : 0;
  VxNSidedSurfaceList patches;
  if (IwBSplineSurface::CreateNSidedPatch(context, boundaries.items, tangents.items, 0.01, patches.items, steer,
                                          &estimate, normal ? &up : nullptr) != IW_SUCCESS)
    return false;
  QsArray<QsArray<QsArray<Vector3f>>> made(int(patches.items.GetSize()));
  // A null surface leaves an empty grid, since the sampler returns before it assigns.
  for (uint32_t i = 0; i < patches.items.GetSize(); ++i) sampleSurfaceGrid(made[i], patches.items[i], resolution);
  grids.swap(made);
  return true;
}

// The number of curves picks the construction: one is cut into quarters, two get collapsed sides
// between them, four are used directly, and three or more than four go to the kit's N-sided patch.
// All of it happens in work, so a failure before the merge leaves brep as it was.
bool VxNSidedAlgo::createAppendBrepFace(VxIwBrepData& brep, QsArray<VxNurbsCurveData> const& curves) {
  const int w = curves.size();
  if (w < 1 || !brep.getIwBrep()) return false;
  const float kept = float(brep.getIwBrep()->GetTolerance());
  VxIwBrepData work(kept);
  VxNSidedCurveList converted, boundaries, tangents;
  for (const VxNurbsCurveData& record : curves) {
    IwBSplineCurve* curve = nullptr;
    if (VxSMLibDataConvertor::createIwFromVx(curve, record, true, false) != 1000 || !curve) {
      delete curve;
      return false;
    }
    converted.items.Add(curve);
  }
  const QsArray<int> codes(4, 0);
  bool built = false;
  if (w == 1) {
    const IwBSplineCurve& curve = *converted.items[0];
    const double length = curve.GetNaturalInterval().GetMax();
    // Both lists delete their curves, so the quarters are made twice instead of shared. A length
    // of 8 gives [0, 2], [2, 4], [4, 6] and [6, 8].
    built = vxNSidedQuarters(curve, length, false, boundaries) && vxNSidedQuarters(curve, length, false, tangents) &&
            buildFourSidedFace(work, codes, 0.001f, boundaries.items, tangents.items);
  } else if (w == 2) {
    for (int j = 0; j < 2; ++j) {
      IwBSplineCurve* curve = converted.items[j];
      // Ownership passes to boundaries; without the null, both lists would delete the same curve.
      converted.items[j] = nullptr;
      boundaries.items.Add(curve);
      // Sides 1 and 3 collapse onto the last control point of the curve before them, turning two
      // sides into four. Either may come back null, hence the test before the build.
      boundaries.items.Add(vxNSidedCollapsedEnd(*curve));
    }
    for (IwBSplineCurve* curve : boundaries.items) tangents.items.Add(vxNSidedCopy(curve));
    built = boundaries.items[1] && boundaries.items[3] &&
            buildFourSidedFace(work, codes, 0.001f, boundaries.items, tangents.items);
  } else {
    for (uint32_t j = 0; j < converted.items.GetSize(); ++j) {
      // Copied while the entry still holds the curve, because it is nulled two steps further on.
      tangents.items.Add(w == 4 ? vxNSidedCopy(converted.items[j]) : nullptr);
      boundaries.items.Add(converted.items[j]);
      converted.items[j] = nullptr;
    }
    if (w == 4) {
      built = buildFourSidedFace(work, codes, 0.001f, boundaries.items, tangents.items);
    } else {
      VxNSidedSurfaceList patches;
      if (IwBSplineSurface::CreateNSidedPatch(VxSolidaneGlobals::getIwContext(), boundaries.items, tangents.items,
                                              double(0.001f), patches.items, 0, nullptr, nullptr) != IW_SUCCESS)
        return false;
      const QsArray<IwBSplineSurface*> faces = patches.takeBSplines();
      built = !faces.empty() && work.fillWithSeveralNURBS(faces, true, false, false, nullptr) != 1001;
    }
  }
  if (!built) return false;
  work.setToleranceForAll(kept);
  return brep.getIwBrep()->MergeBrep(*work.getIwBrep(), 0) == IW_SUCCESS;
}

bool VxNSidedAlgo::createCornerBlend(VxIwBrepData& brep, QsArray<VxNurbsCurveData> const& curves,
                                     QsArray<VxNurbsSurfaceData> const& surfaces) {
  if (curves.empty() || surfaces.size() < curves.size() || !brep.getIwBrep()) return false;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  VxNSidedCurveList kitCurves, chords;
  IwTA<IwOrTy> orientations;
  struct Owned {
    ~Owned() {
      for (IwBSplineSurface* surface : items) delete surface;
    }
    IwTA<IwBSplineSurface*> items;
  } kitSurfaces;
  for (int i = 0; i < curves.size(); ++i) {
    auto* curve = new (context) IwBSplineCurve(3);
    // Listed before the conversion, so that a refused record still gets its curve released.
    kitCurves.items.Add(curve);
    if (VxSMLibDataConvertor::VxToIw(*curve, curves[i], false) != 1000) return false;
    orientations.Add(IW_OT_SAME);
    IwPoint3d start, end;
    IwBSplineCurve* chord = nullptr;
    if (curve->GetEnds(start, end) != IW_SUCCESS ||
        IwBSplineCurve::CreateLineSegment(context, 2, start, end, chord) != IW_SUCCESS || !chord)
      return false;
    chords.items.Add(chord);
    auto* surface = new (context) IwBSplineSurface;
    kitSurfaces.items.Add(surface);
    if (VxSMLibDataConvertor::VxToIw(*surface, surfaces[i]) != 1000) return false;
  }
  VxNSidedSurfaceList blends;
  if (IwBSplineSurface::CreateCornerBlend(context, kitCurves.items, orientations, chords.items, kitSurfaces.items, 0.001,
                                          0.001, blends.items) != IW_SUCCESS)
    return false;
  // Surfaces of other kinds stay in blends and are deleted with it, so faces can be empty even
  // after a successful blend.
  const QsArray<IwBSplineSurface*> faces = blends.takeBSplines();
  if (faces.empty()) return false;
  // The faces go in one by one: a failure part way would leave some, so the b-rep is put back.
  const VxIwBrepData before(brep);
  if (brep.fillWithSeveralNURBS(faces, false, false, false, nullptr) == 1000) return true;
  brep.copyData(before.getIwBrep());
  return false;
}
