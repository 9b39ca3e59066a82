// Corner blends: OpenCASCADE's filling surface bounded by the blend's curves, meeting the
// surfaces they lie on with tangent continuity.

#include "platform/kit/IwOs.h"
#include "platform/kit/IwSurface.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepFill_Filling.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAbs_Shape.hxx>
#include <GeomConvert.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom2d_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <exception>
#include <vector>

// occ_geom.cpp, occ_topo.cpp, occ_shape.cpp
Handle(Geom_BSplineCurve) occ_toGeomCurve(const curve& c);
Handle(Geom_BSplineSurface) occ_toGeomSurface(const surface& s);
IwBSplineSurface* occ_kitSurface(IwContext& context, const Handle(Geom_BSplineSurface)& g);

// Curve i is a side of the blend and lies on surface i; its orientation gives the direction in
// which the loop runs along it. The sides must already be in loop order, since nothing here sorts
// them. The unnamed parameters have no effect. One surface is appended to out on success, and out
// is unchanged on every failure.
IwStatus IwBSplineSurface::CreateCornerBlend(IwContext& context, const IwTA<IwBSplineCurve*>& curves,
                                             const IwTA<IwOrTy>& orientations, const IwTA<IwBSplineCurve*>&,
                                             const IwTA<IwBSplineSurface*>& surfaces, double tol, double,
                                             IwTA<IwSurface*>& out) {
  const uint32_t n = curves.GetSize();
  // Two sides can already close a loop. Orientations and surfaces may be longer than curves, the
  // surplus being ignored. The negated comparison also rejects a NaN tolerance.
  if (n < 2 || orientations.GetSize() < n || surfaces.GetSize() < n || !(tol > 0.0)) return IW_FAILURE;
  for (uint32_t i = 0; i < n; ++i)
    if (!curves[i] || !curves[i]->GetGwNurbPointer() || !surfaces[i] || !surfaces[i]->GetGwNurbPointer())
      return IW_FAILURE;
  try {
    std::vector<Handle(Geom_BSplineCurve)> sides(n);
    for (uint32_t i = 0; i < n; ++i) {
      sides[i] = occ_toGeomCurve(*curves[i]->GetGwNurbPointer());
      // Reversed before the corners are taken, so that StartPoint and EndPoint below follow the
      // loop.
      if (orientations[i] == IW_OT_OPPOSITE) sides[i]->Reverse();
    }
    // The sides chain into one loop; its corners become shared vertices.
    BRep_Builder builder;
    std::vector<TopoDS_Vertex> corners(n);
    for (uint32_t i = 0; i < n; ++i) {
      // Corner i lies where side i starts and the side before it ends; with three sides, corner 0
      // compares side 0 with side 2.
      const gp_Pnt start = sides[i]->StartPoint(), arrival = sides[(i + n - 1) % n]->EndPoint();
      const double gap = start.Distance(arrival);
      if (gap > tol) return IW_FAILURE;
      // The vertex sits on the start point, so its tolerance must also reach the arrival point: a
      // tol of 0.01 and a gap of 0.008 give 0.016.
      builder.MakeVertex(corners[i], start, std::max(tol, 2.0 * gap));
    }
    BRepFill_Filling filling;
    for (uint32_t i = 0; i < n; ++i) {
      // The last edge wraps round to corner 0, which closes the loop.
      BRepBuilderAPI_MakeEdge makeEdge(sides[i], corners[i], corners[(i + 1) % n]);
      const Handle(Geom_Surface) support = occ_toGeomSurface(*surfaces[i]->GetGwNurbPointer());
      BRepBuilderAPI_MakeFace makeFace(support, tol);
      if (!makeEdge.IsDone() || !makeFace.IsDone()) return IW_FAILURE;
      TopoDS_Edge edge = makeEdge.Edge();
      const TopoDS_Face face = makeFace.Face();
      // The side's trace on its surface, which the tangency constraint follows.
      double reached = tol;
      // The projection overwrites reached with the deviation it attained; more than tol means that
      // the side does not lie on its surface.
      const Handle(Geom2d_Curve) trace =
          GeomProjLib::Curve2d(sides[i], sides[i]->FirstParameter(), sides[i]->LastParameter(), support, reached);
      if (trace.IsNull() || reached > tol) return IW_FAILURE;
      builder.UpdateEdge(edge, trace, face, std::max(tol, reached));
      // Needs the trace attached above: it makes the edge's 3D curve and its trace agree at equal
      // parameters.
      BRepLib::SameParameter(edge, tol);
      // The final argument marks the edge as part of the boundary, not as an inner constraint.
      filling.Add(edge, face, GeomAbs_G1, Standard_True);
    }
    filling.Build();
    if (!filling.IsDone()) return IW_FAILURE;
    const Handle(Geom_Surface) blend = BRep_Tool::Surface(filling.Face());
    Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(blend);
    // The downcast gives null for any other surface type, which is then converted.
    if (spline.IsNull()) spline = GeomConvert::SurfaceToBSplineSurface(blend);
    IwBSplineSurface* made = spline.IsNull() ? nullptr : occ_kitSurface(context, spline);
    if (!made) return IW_FAILURE;
    out.Add(made);
    return IW_SUCCESS;
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "IwBSplineSurface::CreateCornerBlend", 0, failure.GetMessageString());
  } catch (const std::exception&) {
  }
  return IW_FAILURE;
}
