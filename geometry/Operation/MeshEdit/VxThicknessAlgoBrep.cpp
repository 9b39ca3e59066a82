// Thickening and offsetting of b-reps through the kit.

#include "geometry/Operation/MeshEdit/VxThicknessAlgo.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Operation/MeshEdit/VxExtrudeLinearAlgo.h"
#include "geometry/Operation/Primitives/VxPrimitiveCircleBuilder.h"
#include "geometry/Operation/Primitives/VxSweepNurbsAlgo.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwMerge.h"
#include "platform/kit/IwOffsetExecutive.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwPrimitiveCreation.h"

namespace {

// The offset surfaces are approximated within this.
constexpr double c_brepOffsetTol = 0.001;
// The ideal offset's tangency tolerance: 2 degrees.
constexpr double c_brepTangency = 0.03490658503988659;
// The solid thickening's merge angle: 20 degrees.
constexpr double c_brepMergeAngle = 0.3490658503988659;
// Where the kit's error report says the b-rep offset failed.
constexpr const char* c_brepErrorSource = "..\\..\\Src\\operation\\VxThicknessAlgo";

using ThickBrepPtr = std::unique_ptr<IwBrep>;

// Null counts as not a B-spline, so a surface that passes this test can be cast to
// IwBSplineSurface without another check.
bool brepIsBSplineSurface(const IwSurface* surface) {
  return surface && surface->IsKindOf(IW_KIND_BSPLINE_SURFACE);
}

// A copy of the B-spline curve moved by shift; null for another kind of curve.
IwBSplineCurve* brepTranslatedCurve(IwContext& context, const IwCurve* curve, const IwVector3d& shift) {
  if (!curve || !curve->IsKindOf(IW_KIND_BSPLINE_CURVE)) return nullptr;
  const auto& spline = static_cast<const IwBSplineCurve&>(*curve);
  int32_t dimension = 0, form = 0, knotType = 0;
  uint32_t degree = 0;
  IwTA<IwVector3d> points;
  IwTA<uint32_t> mults;
  IwTA<double> knots, weights;
  if (spline.GetCanonical(dimension, degree, points, form, mults, knots, knotType, weights) != IW_SUCCESS)
    return nullptr;
  // Only the control points move. Degree, knots, multiplicities, weights and interval go into the
  // new curve as they were read, so it keeps the shape and parameters of the original.
  for (IwVector3d& p : points) p += shift;
  const IwExtent1d interval = spline.GetInterval();
  IwBSplineCurve* moved = nullptr;
  // A curve without weights is passed on with a null weight pointer, not with an empty array.
  if (IwBSplineCurve::CreateCanonical(context, dimension, degree, points, form, mults, knots, knotType,
                                      weights.GetSize() ? &weights : nullptr, &interval, moved) != IW_SUCCESS)
    return nullptr;
  return moved;
}

// One single-face b-rep on a copy of surface (an empty b-rep when it is not a B-spline).
std::unique_ptr<VxIwBrepData> brepOfSurface(const IwSurface* surface) {
  auto piece = std::make_unique<VxIwBrepData>();
  if (brepIsBSplineSurface(surface))
    piece->fillWithOneNURBS(static_cast<const IwBSplineSurface*>(surface), false, false, true, nullptr);
  return piece;
}

// The surfaces' single-face b-reps joined into result; 1000 or the join's status.
int brepJoinSurfaces(VxIwBrepData& result, const std::vector<const IwSurface*>& surfaces) {
  // pieces owns the b-reps and list only borrows them. Each one sits behind its own pointer, so
  // the addresses in list stay valid while pieces grows, and both last until makeManifold returns.
  // The matrix list needs one entry per piece, here null.
  std::vector<std::unique_ptr<VxIwBrepData>> pieces;
  QsArray<VxIwBrepData*> list;
  for (const IwSurface* surface : surfaces) {
    pieces.push_back(brepOfSurface(surface));
    list.push_back(pieces.back().get());
  }
  return result.makeManifold(list, QsArray<MatAff4f*>(list.size(), nullptr), false, nullptr);
}

// The middle of the straight line between the end vertices, which for a curved edge is not a point
// on the edge. A closed edge that starts and ends at one vertex gives that vertex.
IwPoint3d brepEdgeMiddle(const IwEdge& edge) {
  return (edge.GetStartVertex()->GetPoint() + edge.GetEndVertex()->GetPoint()) * 0.5;
}

}  // namespace

bool VxThicknessAlgo::buildThickness(VxIwBrepData& result) {
  // The section curve wins when both a curve and a shape are set. For a shape alone, type 33 (32 +
  // 1) has bit 2 clear and is thickened, while type 34 (32 + 2) goes to offset and from there to
  // idealOffset.
  if (m_curve || (m_brep && !(m_type & 2))) return thicken(result);
  if (m_brep) return offset(result);
  return false;
}

bool VxThicknessAlgo::thicken(VxIwBrepData& result) {
  if (m_curve) return pipeAroundCurve(result);
  if (!m_brep || !m_brep->getIwBrep()) return false;
  return shellOfShape(result);
}

bool VxThicknessAlgo::pipeAroundCurve(VxIwBrepData& result) const {
  const double radius = double(m_thickness) / 2.0;
  // A corner (an inner knot as multiple as the degree) breaks the kit's pipe: sweep instead.
  const QsArray<int>& mults = *m_curve->getKnotsMult();
  bool corner = false;
  // The first and last entries belong to the curve's ends and are skipped. With degree 3,
  // multiplicities 4, 1, 3, 4 have a corner at the third entry, and 4, 1, 2, 4 have none.
  for (int k = 1; k + 1 < int(mults.size()); ++k) corner = corner || mults[k] >= m_curve->getDegree();
  if (!corner) {
    IwBSplineCurve* made = nullptr;
    // A curve that cannot be converted ends the call here. Only a corner or a failed
    // CreatePipeSweep leads on to the swept surface below.
    if (VxSMLibDataConvertor::createIwFromVx(made, *m_curve, false, false) != 1000 || !made) return false;
    const std::unique_ptr<IwBSplineCurve> path(made);
    // The pipe is built in a local b-rep, so a sweep that fails halfway is dropped with it and
    // result is not touched.
    VxIwBrepData pipe;
    IwRegion* region = pipe.getIwBrep()->GetInfiniteRegion();
    IwTA<IwFace*> sides, starts, ends;
    if (IwPrimitiveCreation(region).CreatePipeSweep(radius, *path, radius / 1000.0, 0, 0, &sides, &starts, &ends) ==
        IW_SUCCESS) {
      pipe.reverseFace(0);
      result.swapData(pipe);
      return true;
    }
  }
  VxTrimmedSurfaceData surface;
  if (!thicken(surface)) return false;
  VxIwBrepData filled;
  if (filled.fillWithOneNURBS(surface, false, true, nullptr) != 1000) return false;
  result.swapData(filled);
  return true;
}

bool VxThicknessAlgo::thicken(VxTrimmedSurfaceData& result) const {
  // A pipe needs a diameter: a thickness of 0 or below (or not finite) makes none.
  if (!m_curve || m_curve->getCVs()->m_points.size() == 0 || !(m_thickness > 0.0f) || !std::isfinite(m_thickness))
    return false;
  const float radius = m_thickness / 2.0f;
  VxNurbsCurveData circle;
  // Equal radii make the ellipse a circle, placed at the path's first control point.
  if (!VxPrimitiveCircleBuilder::makeNurbsEllipse(circle, radius, radius, m_curve->getCVs()->m_points[0], 3))
    return false;
  const int count = int(m_curve->getCVs()->m_points.size());
  // One taper and one twist value per control point of the path. Taper 1 and twist 0 everywhere
  // keep the circle the same size and unturned along the whole sweep.
  QsArray<float> taper(count, 1.0f), twist(count, 0.0f);
  VxExtrudeLinearAlgo* extrusion = nullptr;
  bool orthogonal = false;
  VxTrimmedSurfaceData swept;
  const bool done = VxSweepNurbsAlgo::sweepNurbs(swept, circle, *m_curve, nullptr, nullptr, 22, true, false, false,
                                                 taper, twist, extrusion, orthogonal);
  // Freed whether or not the sweep succeeded. If the pointer is still null, the delete does
  // nothing.
  delete extrusion;
  if (done) result = swept;
  return done;
}

bool VxThicknessAlgo::shellOfShape(VxIwBrepData& result) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  const IwBrep& shape = *m_brep->getIwBrep();
  if (m_type & 64) {
    // A refused shape ends the call with errorCode set. A shell that the kit merely fails to make
    // falls through to the offset below, which for type bit 64 without bit 32 is angularOffset.
    if (refusedByKitOffset()) return false;
    IwBrep* shell = nullptr;
    if (IwOffsetExecutive::ShellBrep(context, &shape, m_thickness, 1, 0, shape.IsManifoldSolid() ? 0 : 1,
                                     IwTA<IwFace*>(), shell) == IW_SUCCESS) {
      // owned frees the shell if replacing its implicit offsets fails. Once made has taken the
      // b-rep over, owned must let go of it, or it would be deleted twice.
      ThickBrepPtr owned(shell);
      if (IwOffsetExecutive::ReplaceImplicitOffsets(shell, 10.0 * shell->GetTolerance()) != IW_SUCCESS) return false;
      VxIwBrepData made(shell, Vx_SWAP);
      owned.release();
      result.swapData(made);
      return true;
    }
  }
  VxIwBrepData offsetShape;
  // This reads the type bits again: 33 leads to idealOffset. A type with none of the bits 32, 64
  // and 16 gives no offset, so the thickening fails as well.
  if (!offset(offsetShape)) return false;
  VxIwBrepData shapeCopy(*m_brep);
  const IwBrep* offsetBrep = offsetShape.getIwBrep();
  const IwBrep* copyBrep = shapeCopy.getIwBrep();
  if (!offsetBrep || offsetBrep->ValidatePointers() != IW_SUCCESS || copyBrep->ValidatePointers() != IW_SUCCESS)
    return false;

  if (copyBrep->IsManifoldSolid()) {
    // The looser of the two tolerances is used, so that the boolean does not ask for more
    // precision than either operand has.
    const double tolerance = std::max(offsetBrep->GetTolerance(), copyBrep->GetTolerance());
    auto* offsetCopy = new (context) IwBrep(*offsetBrep);
    auto* shapeCopy2 = new (context) IwBrep(*copyBrep);
    std::unique_ptr<IwMerge> merge;
    // The operand order decides which solid remains, so the larger body must come first. For a
    // cube of side 10, thickness 1 cuts the cube out of its larger offset, while thickness -1 cuts
    // the inset of side 8 out of the cube. A thickness of 0 takes the second branch.
    if (m_thickness > 0.0f) {
      merge = std::make_unique<IwMerge>(context, offsetCopy, shapeCopy2, tolerance, c_brepMergeAngle);
    } else {
      // For a negative thickness idealOffset returns single-face b-reps joined together, not the
      // kit's own solid, so the inset is made manifold before it serves as the tool of the
      // boolean.
      offsetCopy->MakeManifold(nullptr, 0);
      merge = std::make_unique<IwMerge>(context, shapeCopy2, offsetCopy, tolerance, c_brepMergeAngle);
    }
    IwBrep* solid = nullptr;
    if (merge->ManifoldBoolean(2, solid) != IW_SUCCESS) return false;
    result.copyData(solid);
    return true;
  }

  // An open shape: walls between each boundary edge and the offset's nearest one.
  QsArray<VxIwBrepData> pieces;
  pieces.push_back(shapeCopy);
  pieces.push_back(offsetShape);
  IwTA<IwEdge*> shapeEdges, offsetEdges;
  copyBrep->GetEdges(shapeEdges);
  offsetBrep->GetEdges(offsetEdges);
  // Equal edge counts are the only test that the two b-reps still correspond. When they differ no
  // walls are built, yet the shape and its offset are still joined and returned as a success.
  if (shapeEdges.GetSize() == offsetEdges.GetSize()) {
    std::vector<const IwEdge*> shapeLamina, offsetLamina;
    for (const IwEdge* edge : shapeEdges)
      if (edge->IsLamina()) shapeLamina.push_back(edge);
    for (const IwEdge* edge : offsetEdges)
      if (edge->IsLamina()) offsetLamina.push_back(edge);
    for (const IwEdge* edge : shapeLamina) {
      // Edges are paired by the distance between their middles. On a flat square sheet of side 10
      // with thickness 1, the edge with middle (5, 0, 0) finds (5, 0, 1) at distance 1, while (0,
      // 5, 1) is about 7.1 away. A chosen offset edge stays a candidate, so two shape edges may
      // pick the same one.
      const IwPoint3d middle = brepEdgeMiddle(*edge);
      const IwEdge* nearest = nullptr;
      double best = 1e10;
      for (const IwEdge* candidate : offsetLamina) {
        const double distance = middle.DistanceBetween(brepEdgeMiddle(*candidate));
        if (distance < best) {
          best = distance;
          nearest = candidate;
        }
      }
      // The casts below need B-spline curves on both sides. An edge without such a pair, or
      // without any candidate, gets no wall and that side stays open.
      if (!nearest || !edge->GetCurve() || !edge->GetCurve()->IsKindOf(IW_KIND_BSPLINE_CURVE) ||
          !nearest->GetCurve() || !nearest->GetCurve()->IsKindOf(IW_KIND_BSPLINE_CURVE))
        continue;
      IwBSplineSurface* ruled = nullptr;
      if (IwBSplineSurface::CreateRuledSurface(context, static_cast<const IwBSplineCurve&>(*edge->GetCurve()),
                                               static_cast<const IwBSplineCurve&>(*nearest->GetCurve()), IW_SP_U,
                                               ruled) == IW_FAILURE)
        continue;
      // ruled is freed at the end of this pass. The wall can outlive it because fillWithOneNURBS,
      // called with the same flags as in brepOfSurface, works on a copy.
      const std::unique_ptr<IwBSplineSurface> owned(ruled);
      VxIwBrepData wall;
      wall.fillWithOneNURBS(ruled, false, false, true, nullptr);
      pieces.push_back(wall);
    }
  }
  VxIwBrepData joined;
  if (joined.fillWithSeveralBrep(pieces, true, false, true) == 1001) return false;
  // The shape and its offset face the same way: a closed slab is turned outwards as one.
  int32_t flipped = 0;
  joined.getIwBrep()->OrientTrimmedSurfaces(1, flipped, 1);
  result.swapData(joined);
  return true;
}

bool VxThicknessAlgo::offset(VxIwBrepData& result) {
  if (!m_brep || !m_brep->getIwBrep()) return false;
  if (m_type & 32) return idealOffset(result);
  if (m_type & 64) return angularOffset(result);
  if (m_type & 16) return explodeOffset(result);
  return false;
}

bool VxThicknessAlgo::refusedByKitOffset() {
  if (!m_brep || !m_brep->getIwBrep()) return true;
  // Only a degenerate face sets errorCode. A missing shape is refused without touching it, so
  // callers can tell the two apart only if they cleared errorCode beforehand.
  if (!m_brep->hasDegenerateBoundaryFace()) return false;
  errorCode = 1;
  return true;
}

bool VxThicknessAlgo::idealOffset(VxIwBrepData& result) {
  if (refusedByKitOffset()) return false;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  const IwBrep& shape = *m_brep->getIwBrep();
  // OrientTrimmedSurfaces and the offset work on the b-rep they are given, so they get a copy and
  // the borrowed shape stays as it is.
  ThickBrepPtr copy(new (context) IwBrep(shape));
  int32_t flipped = 0;
  copy->OrientTrimmedSurfaces(1, flipped, 1);
  IwOffsetGeometryCreation geometry;
  // The kit takes the size and the direction separately: thickness -2 becomes distance 2 with the
  // inset flag set.
  geometry.SetOffsetDistance(std::fabs(m_thickness));
  geometry.SetMakeAnalytics(1);
  geometry.SetApproximationTolerance(shape.GetTolerance());
  geometry.SetTangencyTolerance(c_brepTangency);
  IwOffsetExecutive executive(context, copy.get(), 0, geometry);
  executive.SetInset(m_thickness < 0.0f);
  executive.SetExtendConvexEdges(false);
  executive.SetMergeResult(true);
  IwBrep* made = nullptr;
  if (executive.DoSolidOffset(made) != IW_SUCCESS || !made) return false;
  ThickBrepPtr offsetBrep(made);
  if (offsetBrep->ValidatePointers() != IW_SUCCESS ||
      IwOffsetExecutive::ReplaceImplicitOffsets(offsetBrep.get(), shape.GetTolerance()) != IW_SUCCESS)
    return false;
  // A thickness of 0 or more hands over the kit's b-rep itself. release comes first so that
  // ownership passes to out and then, through the swap, to result.
  if (m_thickness >= 0.0f) {
    IwBrep* handed = offsetBrep.release();
    VxIwBrepData out(handed, Vx_SWAP);
    result.swapData(out);
    return true;
  }
  IwTA<IwFace*> faces;
  offsetBrep->GetFaces(faces);
  std::vector<const IwSurface*> surfaces;
  // Only the surfaces are passed on, so the trim curves of the offset's faces are not carried
  // over. The pointers are borrowed from offsetBrep, which must live until the join has finished.
  for (const IwFace* face : faces) surfaces.push_back(face->GetSurface());
  VxIwBrepData joined;
  if (brepJoinSurfaces(joined, surfaces) != 1000) return false;
  result.swapData(joined);
  return true;
}

bool VxThicknessAlgo::angularOffset(VxIwBrepData& result) {
  if (refusedByKitOffset()) return false;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  const IwBrep& shape = *m_brep->getIwBrep();
  {
    const ThickBrepPtr copy(new (context) IwBrep(shape));
    IwBrep* made = nullptr;
    // Only a failed OffsetBrep reaches the face-by-face way below. If the offset succeeds but its
    // implicit offsets cannot be replaced, the whole call fails.
    if (IwOffsetExecutive::OffsetBrep(context, copy.get(), m_thickness, 1, 1, made) == IW_SUCCESS && made) {
      ThickBrepPtr offsetBrep(made);
      if (IwOffsetExecutive::ReplaceImplicitOffsets(made, made->GetTolerance()) != IW_SUCCESS) return false;
      IwBrep* handed = offsetBrep.release();
      VxIwBrepData out(handed, Vx_SWAP);
      result.swapData(out);
      return true;
    }
  }
  // Face by face: each B-spline face's offset surface, grown outwards.
  const ThickBrepPtr copy(new (context) IwBrep(shape));
  int32_t flipped = 0;
  // Each face is offset on its own with the same signed thickness, so the faces are oriented
  // first. Otherwise neighbours could move to opposite sides.
  copy->OrientTrimmedSurfaces(1, flipped, 1);
  IwTA<IwFace*> faces;
  copy->GetFaces(faces);
  std::vector<std::unique_ptr<IwBSplineSurface>> kept;
  // Starting from failure makes a shape without any B-spline face return false after the loop.
  IwStatus last = IW_FAILURE;
  for (const IwFace* face : faces) {
    if (!brepIsBSplineSurface(face->GetSurface())) continue;
    const auto& surface = static_cast<const IwBSplineSurface&>(*face->GetSurface());
    IwBSplineSurface* moved = nullptr;
    last = surface.ApproximateOffsetSurface(context, m_thickness, c_brepOffsetTol, moved);
    if (last != IW_SUCCESS) continue;
    std::unique_ptr<IwBSplineSurface> offsetSurface(moved);
    // Faces pushed outwards separate at convex edges. For a cube of side 10 and thickness 1 the
    // moved faces are still 10 wide, but the outer cube is 12, so each face lacks 1 on every side.
    // The extension of 2.5 lets neighbours cross before the join. An inset needs no such growth.
    if (m_thickness > 0.0f) {
      IwBSplineSurface* extended = nullptr;
      last = moved->CreateExtendedSurface(context, 2.5 * double(m_thickness), 9, extended);
      // reset frees the plain offset surface, so it may only happen once the extended one exists.
      // If the extension fails, the plain surface is kept.
      if (last == IW_SUCCESS) offsetSurface.reset(extended);
    }
    kept.push_back(std::move(offsetSurface));
  }
  if (last != IW_SUCCESS) return false;
  std::vector<const IwSurface*> surfaces;
  for (const auto& surface : kept) surfaces.push_back(surface.get());
  VxIwBrepData joined;
  if (brepJoinSurfaces(joined, surfaces) != 1000 || joined.ShrinkGeometry() != 1000) return false;
  result.swapData(joined);
  return true;
}

bool VxThicknessAlgo::explodeOffset(VxIwBrepData& result) {
  if (!m_brep || !m_brep->getIwBrep()) return false;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  const ThickBrepPtr copy(new (context) IwBrep(*m_brep->getIwBrep()));
  int32_t flipped = 0;
  copy->OrientTrimmedSurfaces(1, flipped, 1);
  IwTA<IwFace*> faces;
  // The list is taken before any face is added, so it names just the original faces. The loop adds
  // the moved faces to the same b-rep, and RemoveFaces then deletes the originals by this list,
  // including those the loop skipped.
  copy->GetFaces(faces);
  for (const IwFace* face : faces) {
    if (!brepIsBSplineSurface(face->GetSurface())) continue;
    IwBSplineSurface* moved = nullptr;
    if (static_cast<const IwBSplineSurface*>(face->GetSurface())
            ->ApproximateOffsetSurface(context, m_thickness, c_brepOffsetTol, moved) != IW_SUCCESS)
      continue;
    std::unique_ptr<IwBSplineSurface> surface(moved);
    IwExtent2d box;
    IwVector3d normal;
    // The box comes from the original face but is evaluated on the offset surface, which relies on
    // both having the same parameters.
    if (face->CalculateUVDomainFromTrimCurves(box) != IW_SUCCESS ||
        surface->EvaluateNormal((box.GetMin() + box.GetMax()) * 0.5, 1, 1, normal) != IW_SUCCESS)
      continue;
    // One translation serves the whole boundary: thickness 2 and normal (0, 0, 1) shift every edge
    // by (0, 0, 2). This matches the offset exactly on a flat face. On a curved face it holds only
    // where the normal equals the one at the middle.
    const IwVector3d shift = normal * double(m_thickness);
    IwTA<IwLoopuse*> loops;
    face->GetFaceuse(0)->GetLoopuses(loops);
    // All loops share flat lists: sizes holds the edge count per loop, while curves and
    // orientations run in parallel, one entry per edge use. An outer loop of four edges and a hole
    // of one give sizes 4, 1 and five entries in each of the others.
    IwTA<uint32_t> sizes;
    IwTA<IwCurve*> curves;
    IwTA<int32_t> orientations;
    std::vector<std::unique_ptr<IwBSplineCurve>> owned;
    for (const IwLoopuse* loop : loops) {
      IwTA<IwEdgeuse*> uses;
      loop->GetEdgeuses(uses);
      for (const IwEdgeuse* use : uses) {
        orientations.Add(use->GetOrientation());
        owned.emplace_back(brepTranslatedCurve(context, use->GetEdge()->GetCurve(), shift));
        curves.Add(owned.back().get());
      }
      sizes.Add(uses.GetSize());
    }
    // The domain must be read before the call, because release leaves surface null while handing
    // it to the new face.
    const IwExtent2d domain = surface->GetNaturalUVDomain();
    IwFace* made = nullptr;
    copy->MakeFaceWithCurves(copy->GetInfiniteRegion(), sizes, &curves, nullptr, orientations, IwTA<IwVector3d>(),
                             surface.release(), domain, 1, made);
  }
  copy->SetEditSwitch(1);
  const IwStatus removed = copy->RemoveFaces(faces);
  // The switch is set back before the status is tested, so that it is cleared on failure too.
  copy->SetEditSwitch(0);
  if (removed != IW_SUCCESS) return false;
  result.copyData(copy.get());
  return true;
}

bool VxThicknessAlgo::offset(VxTrimmedSurfaceData& result) const {
  if (!m_brep || !m_brep->getIwBrep()) return false;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwTA<IwFace*> faces;
  m_brep->getIwBrep()->GetFaces(faces);
  for (const IwFace* face : faces) {
    if (!brepIsBSplineSurface(face->GetSurface())) continue;
    IwTA<IwSurface*> made;
    if (static_cast<const IwBSplineSurface*>(face->GetSurface())->CreateOffsetSurface(context, m_thickness, 0.0,
                                                                                        made) != IW_SUCCESS)
      continue;
    // The kit may return several surfaces. Only the first is used, but all of them are owned here
    // and freed at the end of the pass.
    std::vector<std::unique_ptr<IwSurface>> owned(made.begin(), made.end());
    if (made.GetSize() == 0 || !brepIsBSplineSurface(made[0])) continue;
    VxNurbsSurfaceData surface;
    // A failed conversion ends the search, whereas a face that cannot be offset only moves it on
    // to the next face.
    if (VxSMLibDataConvertor::IwToVx(surface, static_cast<const IwBSplineSurface&>(*made[0])) != 1000) return false;
    // The assignment goes through the base type, so whatever VxTrimmedSurfaceData adds to the
    // surface keeps its old values in result.
    static_cast<VxNurbsSurfaceData&>(result) = surface;
    return true;
  }
  return false;
}

int32_t OffsetOrShellBrep(IwContext& context, IwBrep* brep, int shell, int side, int, double distance,
                          const IwTA<IwFace*>& openFaces, int& partial, IwBrep*& offset) {
  partial = 0;
  if (!brep) return IW_FAILURE;
  const bool solid = brep->IsManifoldSolid() != 0;
  IwStatus status = IW_FAILURE;
  IwBrep* made = nullptr;
  // A closed solid with no open faces is offset even when shell is set. The kit gets side and its
  // opposite as two flags: side 1 passes 1, 0 and side 0 passes 0, 1.
  if (solid && openFaces.GetSize() == 0) {
    status = IwOffsetExecutive::OffsetBrep(context, brep, distance, side, !side, made);
  } else {
    if (!solid) {
      int32_t flipped = 0;
      // This turns the faces of the caller's own b-rep, not of a copy.
      brep->OrientTrimmedSurfaces(1, flipped, 0);
    }
    status = shell ? IwOffsetExecutive::ShellBrep(context, brep, distance, side, !side, solid ? 0 : 1, openFaces, made)
                   : IwOffsetExecutive::OffsetBrep(context, brep, distance, side, !side, made);
  }
  // The b-rep is looked at before the status, since a failed call may still leave one. It is then
  // returned with IW_SUCCESS and partial 1, so callers have to read partial as well.
  if (made) {
    const IwStatus cleaned = IwOffsetExecutive::ReplaceImplicitOffsets(made, 10.0 * made->GetTolerance());
    if (cleaned != IW_SUCCESS) {
      iwos_ErrorMessage(cleaned, c_brepErrorSource, 392, "ReplaceImplicitOffsets");
      delete made;
      return cleaned;
    }
    if (status != IW_SUCCESS) partial = 1;
    offset = made;
    return IW_SUCCESS;
  }
  if (status != IW_SUCCESS) {
    iwos_ErrorMessage(status, c_brepErrorSource, 399, shell ? "ShellBrep" : "OffsetBrep");
    return status;
  }
  // The kit reported success without a b-rep, so offset still holds what the caller passed in.
  return IW_SUCCESS;
}
