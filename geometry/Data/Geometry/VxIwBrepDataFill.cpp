// Filling the held b-rep: faces from kit surfaces, surface records, trimmed surfaces, other
// b-reps, polygon meshes and loops of curves.

#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsCurveSetData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "platform/kit/IwBrep.h"

#include <memory>
#include <vector>

namespace {

// The caller owns the copy; null means the kit could not make one.
IwBSplineSurface* surfaceCopy(const IwBSplineSurface& surface) {
  IwSurface* copy = nullptr;
  if (surface.Copy(VxSolidaneGlobals::getIwContext(), copy) != 1000) return nullptr;
  return static_cast<IwBSplineSurface*>(copy);
}

// All faces removed through the kit, the edit switch left on.
void removeAllFaces(IwBrep& brep) {
  brep.SetEditSwitch(1);
  IwTA<IwFace*> faces;
  brep.GetFaces(faces);
  brep.RemoveFaces(faces);
}

// The edit switch is on while the kit sews and off after, as in VxIwBrepData::sewFaces.
int sewBrep(IwBrep& brep, double tolerance) {
  brep.SetEditSwitch(1);
  const int status = brep.SewFaces(tolerance);
  // Set to 0 whatever it was before, so a caller that goes on editing after sewing must turn the
  // switch on again.
  brep.SetEditSwitch(0);
  return status;
}

}  // namespace

// ---- One surface ----

int VxIwBrepData::fillWithOneNURBS(IwBrep& brep, const IwBSplineSurface* surface, bool sew, bool takeOver,
                                   int* continuity) {
  if (!surface) return 1001;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwTA<double> uKnots, vKnots;
  // Without continuity both knot lists stay empty and the surface becomes a single face.
  if (continuity) surface->FindKnotsByMaxContinuity(*continuity, 0, uKnots, vKnots);
  if (uKnots.GetSize() == 0 && vKnots.GetSize() == 0) {
    // The const is cast away only when the caller gives the surface up; otherwise the face gets a
    // copy.
    IwBSplineSurface* owned = takeOver ? const_cast<IwBSplineSurface*>(surface) : surfaceCopy(*surface);
    if (!owned) return 1001;
    IwFace* face = nullptr;
    const int status = brep.CreateFaceFromSurface(owned, owned->GetNaturalUVDomain(), face);
    if (sew && status == 1000) return sewBrep(brep, brep.GetTolerance());
    return status;
  }
  // Only one direction is split: V when it has split knots, else U.
  const bool inV = vKnots.GetSize() > 0;
  const IwTA<double>& knots = inV ? vKnots : uKnots;
  QsArray<IwBSplineSurface*> pieces;
  const IwBSplineSurface* current = surface;
  // Each split cuts what the previous one left above its knot: pieces collects the finished lower
  // parts and current is the rest. With knots 0.3 and 0.7 on 0 to 1, pieces gets 0 to 0.3 and 0.3
  // to 0.7, and 0.7 to 1 is added after the loop. This relies on the knots ascending.
  for (const double t : knots) {
    IwBSplineSurface* low = nullptr;
    IwBSplineSurface* high = nullptr;
    if (current->SplitAt(context, inV ? IW_SP_V : IW_SP_U, t, low, high) != 1000 || !low || !high ||
        !low->IsKindOf(IW_KIND_BSPLINE_SURFACE) || !high->IsKindOf(IW_KIND_BSPLINE_SURFACE)) {
      // A failed split drops whatever halves it made and keeps current uncut, so the next knot is
      // tried on the same rest.
      delete low;
      delete high;
      continue;
    }
    pieces.push_back(low);
    // An intermediate rest is ours and is replaced by its two halves. The caller's surface is
    // spared here and dealt with after the loop.
    if (current != surface) delete current;
    current = high;
  }
  if (current == surface) {
    // No split succeeded: the caller's surface stands in the list only when it may be used up.
    IwBSplineSurface* whole = takeOver ? const_cast<IwBSplineSurface*>(surface) : surfaceCopy(*surface);
    if (!whole) return 1001;
    pieces.push_back(whole);
  } else {
    pieces.push_back(const_cast<IwBSplineSurface*>(current));
    // The pieces now stand for the whole surface, so one that was handed over is no longer needed.
    if (takeOver) delete surface;
  }
  // The pieces pass to the list version, which uses them up. No continuity goes along, so they are
  // not split again.
  return fillWithSeveralNURBS(brep, pieces, sew, false, nullptr);
}

int VxIwBrepData::fillWithOneNURBS(const IwBSplineSurface* surface, bool sew, bool takeOver, bool clear,
                                   int* continuity) {
  if (clear) clearData();
  if (!m_brep) return 1001;
  return fillWithOneNURBS(*m_brep, surface, sew, takeOver, continuity);
}

int VxIwBrepData::fillWithOneNURBS(IwBrep& brep, const VxNurbsSurfaceData& data, bool sew, int* continuity) {
  auto* surface = new (VxSolidaneGlobals::getIwContext()) IwBSplineSurface;
  const int status = VxSMLibDataConvertor::VxToIw(*surface, data);
  if (status != 1000) {
    delete surface;
    return status;
  }
  // The surface was made here, so it is handed over instead of being copied once more.
  return fillWithOneNURBS(brep, surface, sew, true, continuity);
}

int VxIwBrepData::fillWithOneNURBS(const VxNurbsSurfaceData& data, bool sew, bool clear, int* continuity) {
  if (clear) clearData();
  if (!m_brep) return 1001;
  return fillWithOneNURBS(*m_brep, data, sew, continuity);
}

int VxIwBrepData::fillWithOneNURBS(IwBrep& brep, const VxTrimmedSurfaceData& data, bool sew, int* continuity) {
  // Without loops this is a plain surface. The cast picks the overload for the base class; without
  // it the call would choose this same function and recurse without end. Only this path uses
  // continuity, so a trimmed surface is not split.
  if (data.getNumLoops() == 0) return fillWithOneNURBS(brep, static_cast<const VxNurbsSurfaceData&>(data), sew, continuity);
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwTA<IwCurve*> uvCurves;
  IwTA<int32_t> orientations;
  IwTA<uint32_t> loopSizes;
  // The UV curves are held by raw pointers, so each return after the first one is made has to go
  // through this.
  const auto freeCurves = [&uvCurves] {
    for (IwCurve* c : uvCurves) delete c;
  };
  for (const VxNurbsLoopData* loop : data.m_loops) {
    if (!loop) continue;
    uint32_t count = 0;
    for (int k = 0; k < loop->getNumCurves(); ++k) {
      const VxNurbsCurveData* record = loop->m_curves[k];
      if (!record) continue;
      auto* curve = new (context) IwBSplineCurve(3);
      if (VxSMLibDataConvertor::VxToIw(*curve, *record, false) != 1000) {
        delete curve;
        freeCurves();
        return 1001;
      }
      uvCurves.Add(curve);
      // One entry per curve, added together with it so that both lists keep the same index: 1 when
      // the curve runs with its loop, 2 when it does not.
      orientations.Add(loop->m_sameOrientation[k] ? 1 : 2);
      ++count;
    }
    // The sizes cut the flat curve list into loops: an outer loop of 4 curves and a hole of 1 give
    // {4, 1}, with the hole's curve at index 4. Loops without usable curves are left out so that
    // no size is 0.
    if (count) loopSizes.Add(count);
  }
  auto* surface = new (context) IwBSplineSurface;
  int status = VxSMLibDataConvertor::VxToIw(*surface, data);
  if (status != 1000) {
    delete surface;
    freeCurves();
    return status;
  }
  IwFace* face = nullptr;
  const IwTA<IwVector3d> vectors;
  // The face takes the surface; the UV curves stay ours (the kit lifts copies of them).
  status = brep.MakeFaceWithCurves(brep.GetInfiniteRegion(), loopSizes, nullptr, &uvCurves, orientations, vectors,
                                   surface, surface->GetNaturalUVDomain(), 1, face);
  freeCurves();
  if (sew) return sewBrep(brep, brep.GetTolerance());
  return status;
}

int VxIwBrepData::fillWithOneNURBS(const VxTrimmedSurfaceData& data, bool sew, bool clear, int* continuity) {
  if (clear) clearData();
  if (!m_brep) return 1001;
  return fillWithOneNURBS(*m_brep, data, sew, continuity);
}

int VxIwBrepData::fillWithOneNURBS(const surface* nurbs, bool sew, bool, bool clear, int* continuity) {
  if (!nurbs) return 1001;
  auto* kit = new (VxSolidaneGlobals::getIwContext()) IwBSplineSurface(static_cast<const void*>(nurbs));
  // A constructor returns no status, so a missing record is the sign that the surface was not
  // built.
  if (!kit->GetGwNurbPointer()) {
    delete kit;
    return 1001;
  }
  // The unnamed flag is ignored: the kit surface was made here from the record, so it is handed
  // over in any case.
  return fillWithOneNURBS(kit, sew, true, clear, continuity);
}

// ---- Lists ----

int VxIwBrepData::fillWithSeveralNURBS(IwBrep& brep, const QsArray<IwBSplineSurface*>& surfaces, bool sew, bool,
                                       int*) {
  // sewBrep turns the switch off at the end; without sew it is still on when this returns.
  brep.SetEditSwitch(1);
  for (int k = 0; k < surfaces.size(); ++k) {
    IwBSplineSurface* surface = surfaces[k];
    // Each face is built in a b-rep of its own, with the target's tolerance, and then merged, so
    // the target is touched only by the merge.
    IwBrep temporary(brep.GetContext(), brep.GetTolerance());
    IwFace* face = nullptr;
    int status = surface ? temporary.CreateFaceFromSurface(surface, surface->GetNaturalUVDomain(), face) : 1001;
    // Only 1001 counts as failure here; other statuses let the merge go ahead. A null surface is
    // given 1001 above and ends the call.
    if (status != 1001) status = brep.MergeBrep(temporary, 0);
    if (status == 1001) {
      // The list is used up whatever happens: the surfaces not reached go too.
      for (int rest = k + 1; rest < surfaces.size(); ++rest) delete surfaces[rest];
      return 1001;
    }
  }
  if (sew) return sewBrep(brep, brep.GetTolerance());
  return 1000;
}

int VxIwBrepData::fillWithSeveralNURBS(QsArray<IwBSplineSurface*> surfaces, bool sew, bool flag, bool clear,
                                       int* unused) {
  if (clear) clearData();
  if (!m_brep) {
    // The list is used up whatever happens.
    for (IwBSplineSurface* surface : surfaces) delete surface;
    return 1001;
  }
  return fillWithSeveralNURBS(*m_brep, surfaces, sew, flag, unused);
}

int VxIwBrepData::fillWithSeveralNURBS(QsArray<VxTrimmedSurfaceData> surfaces, bool sew, bool clear, int*) {
  if (!m_brep) return 1001;
  // Empties the held b-rep but keeps the object, so its tolerance and context still serve the
  // temporaries below.
  if (clear) removeAllFaces(*m_brep);
  for (const VxTrimmedSurfaceData& data : surfaces) {
    IwBrep temporary(m_brep->GetContext(), m_brep->GetTolerance());
    if (VxSMLibDataConvertor::VxToIw(temporary, data) == 1001) return 1001;
    // A failure part way returns at once, with the surfaces merged before it still in the b-rep.
    if (m_brep->MergeBrep(temporary, 0) == 1001) return 1001;
  }
  if (sew) return sewFaces(float(m_brep->GetTolerance()));
  return 1000;
}

int VxIwBrepData::fillWithSeveralBrep(QsArray<VxIwBrepData*> breps, bool sew, bool clear) {
  if (clear) clearData();
  if (!m_brep) return 1001;
  for (VxIwBrepData* record : breps) {
    if (!record || !record->m_brep) return 1001;
    // This changes the caller's record: its b-rep keeps our tolerance after the call.
    record->m_brep->SetTolerance(m_brep->GetTolerance());
    if (m_brep->MergeBrep(*record->m_brep, 0) == 1001) return 1001;
  }
  if (sew) return sewFaces(float(m_brep->GetTolerance()));
  return 1000;
}

int VxIwBrepData::fillWithSeveralBrep(QsArray<VxIwBrepData> breps, bool sew, bool, bool clear) {
  if (!m_brep) return 1001;
  if (clear) removeAllFaces(*m_brep);
  for (VxIwBrepData& record : breps) {
    if (!record.m_brep) return 1001;
    record.m_brep->SetTolerance(m_brep->GetTolerance());
    if (m_brep->MergeBrep(*record.m_brep, 0) == 1001) return 1001;
  }
  // Sews at a fixed 0.01, while the version taking pointers uses the b-rep's own tolerance.
  if (sew) return sewFaces(0.01f);
  return 1000;
}

// ---- Meshes and curve loops ----

void VxIwBrepData::faceSetData2IwBrepData(const VxFaceSetData& mesh, float tolerance) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  // The held b-rep is replaced, not extended, so pointers to its faces or surfaces must not be
  // used after this call.
  delete m_brep;
  m_brep = new (context) IwBrep(context, double(tolerance));
  m_brep->SetEditSwitch(1);
  for (int f = 0; f < mesh.getNumFaces(); ++f) {
    // Only faces with a single loop of at least three vertices are converted; those with holes are
    // skipped.
    if (mesh.getNumLoops(f) > 1) continue;
    const int n = mesh.getNumVertices(f, 0);
    if (n < 3) continue;
    const int* slots = mesh.getPtrVertices(f, 0);
    const int kind = mesh.faceProperty(f, 0.001f);
    // Segment k runs from vertex k - 1 to vertex k.
    std::vector<std::unique_ptr<IwBSplineCurve>> segments;
    for (int k = 0; k < n; ++k) {
      // Adding n before the remainder keeps the index from going negative: for n = 4, k = 0 takes
      // vertex 3 and k = 1 takes vertex 0, which closes the loop.
      const Vector3f& a = mesh.getPoint(slots[(k + n - 1) % n]);
      const Vector3f& b = mesh.getPoint(slots[k]);
      IwBSplineCurve* segment = nullptr;
      if (IwBSplineCurve::CreateLineSegment(context, 3, IwPoint3d(a.x(), a.y(), a.z()), IwPoint3d(b.x(), b.y(), b.z()),
                                            segment) == 1000 &&
          segment)
        segments.emplace_back(segment);
    }
    // Three ways to make the face: planar for kinds 1 and 3, a bilinear patch for four vertices
    // with all four segments built, and an N-sided patch for the rest.
    if (kind == 1 || kind == 3) {
      IwTA<IwCurve*> curves;
      for (const auto& s : segments) curves.Add(s.get());
      IwFace* face = nullptr;
      // The kit's planar face keeps copies of its bounding curves; ours are freed here.
      m_brep->CreatePlanarFaceWith3DCurves(m_brep->GetInfiniteRegion(), curves, double(tolerance), face);
    } else if (n == 4 && segments.size() == 4) {
      IwPoint3d start[4], end;
      for (int k = 0; k < 4; ++k) segments[size_t(k)]->GetEnds(start[k], end);
      // Corners (0, 0), (1, 0), (0, 1), (1, 1): the starts of segments 0, 1, 3, 2, that is the
      // loop's vertices 3, 0, 2, 1.
      IwBSplineSurface* bilinear = nullptr;
      // The corners go in grid order, not loop order: with start[2] before start[3] two opposite
      // edges would cross.
      if (IwBSplineSurface::CreateBilinearSurface(context, start[0], start[1], start[3], start[2], bilinear) == 1000 &&
          bilinear) {
        IwFace* face = nullptr;
        m_brep->CreateFaceFromSurface(bilinear, bilinear->GetNaturalUVDomain(), face);
      }
    } else {
      // The tangents stay empty, so only the boundary curves are given to shape the patch.
      IwTA<IwBSplineCurve*> boundaries, tangents;
      for (const auto& s : segments) boundaries.Add(s.get());
      IwTA<IwSurface*> patches;
      if (IwBSplineSurface::CreateNSidedPatch(context, boundaries, tangents, 0.01, patches, 0, nullptr, nullptr) ==
          1000)
        for (IwSurface* patch : patches) {
          // A loop may yield several patches, and each becomes its own face.
          IwFace* face = nullptr;
          m_brep->CreateFaceFromSurface(patch, patch->GetNaturalUVDomain(), face);
        }
    }
  }
  m_brep->SetEditSwitch(0);
  m_brep->ShrinkGeometry();
  // Up to here neighbouring faces were built separately, each from its own segments; sewing is
  // what joins them.
  sewFaces(tolerance);
}

void VxIwBrepData::addFacesFromCurves(const QsArray<VxNurbsCurveSetData>& loops, float tolerance, bool sew,
                                      bool orient) {
  if (!m_brep) return;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  m_brep->SetEditSwitch(1);
  for (const VxNurbsCurveSetData& set : loops) {
    std::vector<std::unique_ptr<IwBSplineCurve>> curves;
    bool converted = true;
    for (const VxNurbsCurveData& record : set.m_curves) {
      auto* curve = new (context) IwBSplineCurve(3);
      // The owner takes the curve before the conversion, so a failed one is freed as well.
      curves.emplace_back(curve);
      if (VxSMLibDataConvertor::VxToIw(*curve, record, false) != 1000) converted = false;
    }
    // One curve that cannot be converted drops its whole loop, since the rest would leave a gap;
    // the other loops go on.
    if (!converted || curves.empty()) continue;
    IwTA<IwCurve*> list;
    for (const auto& c : curves) list.Add(c.get());
    IwTA<IwFace*> faces;
    // The coefficient is static, so it is shared by all surfaces and not tied to this b-rep. It is
    // lowered for this one call and set to 1000.0 right after, before the status is looked at, so
    // that both ways out of the planar attempt leave the same value.
    IwSurface::set3DTolArgCoefForIsOnPlane(5.0);
    const int status =
        m_brep->CreatePlanarFacesWith3DCurves(m_brep->GetInfiniteRegion(), list, double(tolerance), faces);
    IwSurface::set3DTolArgCoefForIsOnPlane(1000.0);
    if (status == 1000) continue;
    // Not planar: the loop's N-sided patch, one face per patch.
    IwTA<IwBSplineCurve*> boundaries, tangents;
    // The patch call wants B-spline curves where the planar one took general curves, hence a
    // second list of the same borrowed pointers.
    for (const auto& c : curves) boundaries.Add(c.get());
    IwTA<IwSurface*> patches;
    if (IwBSplineSurface::CreateNSidedPatch(context, boundaries, tangents, double(tolerance), patches, 0, nullptr,
                                            nullptr) != 1000)
      continue;
    for (IwSurface* patch : patches) {
      IwFace* face = nullptr;
      m_brep->CreateFaceFromSurface(patch, patch->GetNaturalUVDomain(), face);
    }
  }
  m_brep->SetEditSwitch(0);
  if (sew) sewFaces(tolerance);
  // Orienting comes after sewing so that it works on the joined faces.
  if (orient) orientFaces(true, 0);
}

void VxIwBrepData::createFacesFromCurves(const QsArray<VxNurbsCurveSetData>& loops, float tolerance) {
  clearData();
  // Sews but does not orient; call addFacesFromCurves directly to keep the present faces or to
  // have them oriented.
  addFacesFromCurves(loops, tolerance, true, false);
}

// ---- Kit clean-ups ----

int VxIwBrepData::FixAllFaceDiscontinuties() { return m_brep ? m_brep->FixAllFaceDiscontinuties() : 1001; }

// Like its neighbour above, answers 1001 when no b-rep is held, the value the fills use for
// failure.
int VxIwBrepData::ShrinkGeometry() { return m_brep ? m_brep->ShrinkGeometry() : 1001; }
