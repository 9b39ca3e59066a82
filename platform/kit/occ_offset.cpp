// Offsets and shells of b-reps through OpenCASCADE's offset algorithms.

#include "platform/kit/IwBrep.h"
#include "platform/kit/IwOffsetExecutive.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/occ_topo.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

// occ_shape.cpp
TopoDS_Shape occ_solidOf(const IwBrep& brep, const char* operation);

namespace {

// Reads an OpenCASCADE result into a new b-rep that takes over the source's tolerance. out is
// assigned only on success, when the caller receives the b-rep; on failure the partly filled one
// is deleted and out keeps its old value.
IwStatus offsetRead(IwContext& context, const IwBrep& brep, const TopoDS_Shape& shape, IwBrep*& out,
                    const char* operation) {
  if (shape.IsNull()) return IW_FAILURE;
  auto* result = new (context) IwBrep(context, brep.GetTolerance());
  if (!occ_fromShape(shape, *result, operation)) {
    delete result;
    return IW_FAILURE;
  }
  out = result;
  return IW_SUCCESS;
}

// The b-rep's tolerance with a floor of 1e-6: a b-rep at 1e-8 is offset with 1e-6, one at 1e-3
// with its own 1e-3.
double offsetTolerance(const IwBrep& brep) { return std::max(brep.GetTolerance(), 1e-6); }

// The offset of brep's shape by signed distance along its outward normals, convex edges rounded
// or (intersect) met by extending the faces.
IwStatus offsetByJoin(IwContext& context, const IwBrep* brep, double distance, bool intersect, IwBrep*& offset,
                      const char* operation) {
  // A zero offset is refused, not answered with a copy, and so are NaN and infinite distances.
  if (!brep || !std::isfinite(distance) || distance == 0.0) return IW_FAILURE;
  try {
    const TopoDS_Shape shape = occ_solidOf(*brep, operation);
    if (shape.IsNull()) return IW_FAILURE;
    BRepOffsetAPI_MakeOffsetShape maker;
    maker.PerformByJoin(shape, distance, offsetTolerance(*brep), BRepOffset_Skin, Standard_False, Standard_False,
                        intersect ? GeomAbs_Intersection : GeomAbs_Arc);
    if (!maker.IsDone()) return IW_FAILURE;
    return offsetRead(context, *brep, maker.Shape(), offset, operation);
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, operation, 0, failure.GetMessageString());
  } catch (const std::exception&) {
  }
  return IW_FAILURE;
}

}  // namespace

IwStatus IwOffsetExecutive::OffsetBrep(IwContext& context, const IwBrep* brep, double distance, int32_t side,
                                       int32_t, IwBrep*& offset) {
  // Side 1 keeps the sign of distance and any other side flips it: a distance of 2 gives +2,
  // outward, for side 1 and -2, inward, otherwise. The unnamed argument has no effect.
  return offsetByJoin(context, brep, side == 1 ? distance : -distance, false, offset, "IwOffsetExecutive::OffsetBrep");
}

IwStatus IwOffsetExecutive::DoSolidOffset(IwBrep*& offset) const {
  // The stored sign is dropped so that m_inset alone picks the direction: a stored -3 moves the
  // faces inward by 3 when inset and outward by 3 when not.
  const double distance = std::fabs(m_geometry.GetOffsetDistance());
  return offsetByJoin(*m_context, m_brep, m_inset ? -distance : distance, m_extendConvex, offset,
                      "IwOffsetExecutive::DoSolidOffset");
}

IwStatus IwOffsetExecutive::ShellBrep(IwContext& context, const IwBrep* brep, double distance, int32_t side, int32_t,
                                      int32_t, const IwTA<IwFace*>& openFaces, IwBrep*& shell) {
  if (!brep || !std::isfinite(distance) || distance == 0.0) return IW_FAILURE;
  try {
    std::vector<TopoDS_Face> faces;
    // The faces to open are named in the b-rep's own shape; a sewn copy would rename them.
    const TopoDS_Shape shape = occ_toShape(*brep, "IwOffsetExecutive::ShellBrep", &faces);
    // A wall needs an inside and an outside, so a shape that is not a single solid is refused.
    if (shape.IsNull() || shape.ShapeType() != TopAbs_SOLID) return IW_FAILURE;
    IwTA<IwFace*> all;
    brep->GetFaces(all);
    TopTools_ListOfShape removed;
    for (IwFace* face : openFaces) {
      uint32_t at = 0;
      // The position in GetFaces is used as the index into faces, so the two lists must run in the
      // same order. A face that is not in this b-rep fails the whole call before any geometry is
      // built.
      if (!all.FindElement(face, at)) return IW_FAILURE;
      removed.Append(faces[at]);
    }
    const double signedDistance = side == 1 ? distance : -distance;
    if (removed.IsEmpty()) {
      // Nothing to open: the wall between the solid and its offset, one solid with a cavity.
      BRepOffsetAPI_MakeOffsetShape offset;
      offset.PerformByJoin(shape, signedDistance, offsetTolerance(*brep));
      if (!offset.IsDone()) return IW_FAILURE;
      // The smaller solid must be cut from the larger, as the reverse would leave nothing. At +1
      // the offset is larger and the original becomes the cavity; at -1 the original is larger and
      // the offset becomes the cavity.
      const TopoDS_Shape& outer = signedDistance > 0.0 ? offset.Shape() : shape;
      const TopoDS_Shape& inner = signedDistance > 0.0 ? shape : offset.Shape();
      BRepAlgoAPI_Cut wall(outer, inner);
      if (!wall.IsDone() || wall.HasErrors()) return IW_FAILURE;
      return offsetRead(context, *brep, wall.Shape(), shell, "IwOffsetExecutive::ShellBrep");
    }
    BRepOffsetAPI_MakeThickSolid maker;
    // The faces in removed become the openings, and the others get a wall on the side given by the
    // sign: outside the original for a positive distance, inside it for a negative one.
    maker.MakeThickSolidByJoin(shape, removed, signedDistance, offsetTolerance(*brep));
    if (!maker.IsDone()) return IW_FAILURE;
    return offsetRead(context, *brep, maker.Shape(), shell, "IwOffsetExecutive::ShellBrep");
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "IwOffsetExecutive::ShellBrep", 0, failure.GetMessageString());
  } catch (const std::exception&) {
  }
  return IW_FAILURE;
}

// Converts the whole b-rep in place through TurnToNURBS, whose status is passed on. The second
// argument has no influence, and a null b-rep is a failure.
IwStatus IwOffsetExecutive::ReplaceImplicitOffsets(IwBrep* brep, double) {
  return brep ? brep->TurnToNURBS() : IW_FAILURE;
}
