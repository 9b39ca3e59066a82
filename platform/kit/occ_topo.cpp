// The b-rep's way to OpenCASCADE: the shape of the b-rep, for the mass properties, sections and
// file output that OpenCASCADE computes. Every OpenCASCADE
// exception is caught here; the kit answers 1001.

#include "platform/kit/IwBrep.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/NLib.h"
#include "platform/kit/occ_topo.h"

#include <BRepAlgoAPI_Section.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <map>
#include <exception>
#include <vector>

// occ_geom.cpp
curve* occ_fromGeomCurve(const Handle(Geom_BSplineCurve)& g, bool rational, const IwMemPool* pool);
Handle(Geom_BSplineCurve) occ_toGeomCurve(const curve& c);
void occ_knotsOf(const knotvector& k, TColStd_Array1OfReal& values, TColStd_Array1OfInteger& mults);

namespace {

// Distinct values and multiplicities of a full knot vector (occ_knotsOf).
struct DistinctKnots {
  // The arrays start empty and occ_knotsOf gives them their size. A full vector 0, 0, 0, 0, 1, 1,
  // 1, 1 becomes values 0, 1 with multiplicities 4, 4.
  explicit DistinctKnots(const knotvector& k) { occ_knotsOf(k, values, mults); }
  TColStd_Array1OfReal values;
  TColStd_Array1OfInteger mults;
};

}  // namespace

// Index i runs with knu and degree p, j with knv and degree q, so u stays the first direction in
// OpenCASCADE. An exception from the constructor passes to the caller.
Handle(Geom_BSplineSurface) occ_toGeomSurface(const surface& s) {
  const cnet& net = *s.net;
  TColgp_Array2OfPnt poles(1, net.n + 1, 1, net.m + 1);
  TColStd_Array2OfReal weights(1, net.n + 1, 1, net.m + 1);
  for (int32_t i = 0; i <= net.n; ++i)
    for (int32_t j = 0; j <= net.m; ++j) {
      const cpoint& P = net.Pw[i][j];
      // A nonrational point carries the marker NLIB_NONRATIONAL instead of a weight, and dividing
      // by it would give wrong poles. Otherwise the coordinates are stored multiplied by w: (2, 4,
      // 6) with w = 2 becomes the pole (1, 2, 3) of weight 2.
      const double w = P.w == NLIB_NONRATIONAL ? 1.0 : P.w;
      poles(i + 1, j + 1).SetCoord(P.x / w, P.y / w, P.z / w);
      weights(i + 1, j + 1) = w;
    }
  const DistinctKnots u(*s.knu), v(*s.knv);
  if (nlib_isSurfaceRational(&s))
    return new Geom_BSplineSurface(poles, weights, u.values, v.values, u.mults, v.mults, s.p, s.q);
  return new Geom_BSplineSurface(poles, u.values, v.values, u.mults, v.mults, s.p, s.q);
}

namespace {

// The curve on a face of a UV record (x, y the parameters), made directly in 2D.
Handle(Geom2d_BSplineCurve) toGeom2dCurve(const curve& c) {
  const DistinctKnots knots(*c.knt);
  const int32_t n = c.pol->n;
  TColgp_Array1OfPnt2d poles(1, n + 1);
  TColStd_Array1OfReal weights(1, n + 1);
  for (int32_t i = 0; i <= n; ++i) {
    const cpoint& P = c.pol->Pw[i];
    const double w = P.w == NLIB_NONRATIONAL ? 1.0 : P.w;
    poles(i + 1).SetCoord(P.x / w, P.y / w);
    weights(i + 1) = w;
  }
  if (nlib_isRational(&c)) return new Geom2d_BSplineCurve(poles, weights, knots.values, knots.mults, c.p);
  return new Geom2d_BSplineCurve(poles, knots.values, knots.mults, c.p);
}

// Builds the shape of a b-rep: one vertex per kit vertex and one edge per kit edge, so that faces
// sharing a kit edge share its OpenCASCADE edge (its pcurve on each face from that face's use, a
// seam carrying both of its pcurves, a degenerate edge flagged so); one face per kit face, its
// wires from the loops of face use 0 (counter-clockwise in UV), in one shell, a solid when the
// b-rep is a closed solid.
class ShapeBuilder {
public:
  explicit ShapeBuilder(const IwBrep& brep) : m_brep(brep) {}

  // Null shape when a face cannot be built. faces receives the built faces in kit order.
  TopoDS_Shape build(std::vector<TopoDS_Face>* faces = nullptr) {
    // Faces come first: makeFace creates edges and vertices on demand through edgeOf and vertexOf
    // and hangs the pcurves on the edges. The edge ranges follow in a second pass over m_edges,
    // and the shell becomes a solid last.
    IwTA<IwFace*> kitFaces;
    m_brep.GetFaces(kitFaces);
    TopoDS_Shell shell;
    m_builder.MakeShell(shell);
    for (const IwFace* face : kitFaces) {
      TopoDS_Face built;
      // One face that fails gives up the whole shape; faces then still holds those built before
      // it.
      if (!makeFace(*face, built)) return TopoDS_Shape();
      if (faces) faces->push_back(built);
      // The shell holds face use 0; it lies along Su × Sv when its code is 1.
      const bool forward = face->GetFaceuse(0)->GetOrientation() == 1;
      m_builder.Add(shell, built.Oriented(forward ? TopAbs_FORWARD : TopAbs_REVERSED));
    }
    // Range writes the interval into the curves the edge holds at that moment, so it waits until
    // the faces have attached their pcurves. The map's edge shares its TShape with the copies in
    // the wires, so they change too. The two flags compute nothing: the kit's 3-D curve and
    // pcurves must already agree in parameter.
    for (auto& [kitEdge, edge] : m_edges) {
      m_builder.Range(edge, kitEdge->GetInterval().GetMin(), kitEdge->GetInterval().GetMax());
      m_builder.SameRange(edge, Standard_True);
      m_builder.SameParameter(edge, Standard_True);
    }
    if (m_brep.IsManifoldSolid() != 1) return shell;
    shell.Closed(true);
    TopoDS_Solid solid;
    m_builder.MakeSolid(solid);
    m_builder.Add(solid, shell);
    return solid;
  }

private:
  // Raises smaller tolerances to OpenCASCADE's usual confusion distance: 0 becomes 1e-7, while
  // 1e-5 stays.
  double tolerance(double value) const { return std::max(value, 1e-7); }

  // Later requests return the TShape made by the first. That identity, not equal coordinates, is
  // what joins edges, so two kit vertices at one point remain two.
  TopoDS_Vertex vertexOf(const IwVertex* vertex) {
    auto found = m_vertices.find(vertex);
    if (found != m_vertices.end()) return found->second;
    TopoDS_Vertex made;
    const IwPoint3d& p = vertex->GetPoint();
    m_builder.MakeVertex(made, gp_Pnt(p.x(), p.y(), p.z()), tolerance(vertex->GetTolerance()));
    m_vertices.emplace(vertex, made);
    return made;
  }

  // Finds or makes the edge with its 3-D curve and end vertices; makeFace adds the pcurves and
  // build the range. False means that the kit edge has no usable B-spline curve, and nothing is
  // cached then.
  bool edgeOf(const IwEdge* kitEdge, TopoDS_Edge& out) {
    auto found = m_edges.find(kitEdge);
    if (found != m_edges.end()) {
      out = found->second;
      return true;
    }
    TopoDS_Edge edge;
    const double tol = tolerance(kitEdge->GetTolerance());
    const IwCurve* kitCurve = kitEdge->GetCurve();
    // A degenerate edge, such as one at a sphere's pole, has no 3-D curve and lives through its
    // pcurve alone.
    if (kitEdge->IsDegenerate()) {
      m_builder.MakeEdge(edge);
      m_builder.Degenerated(edge, Standard_True);
    } else {
      if (!kitCurve || !kitCurve->IsKindOf(IW_KIND_BSPLINE_CURVE)) return false;
      const curve* record = static_cast<const IwBSplineCurve*>(kitCurve)->GetGwNurbPointer();
      if (!record) return false;
      m_builder.MakeEdge(edge, occ_toGeomCurve(*record), tol);
    }
    // OpenCASCADE reads the forward vertex as the edge's start and the reversed one as its end. A
    // closed edge gets one vertex in both roles.
    m_builder.Add(edge, vertexOf(kitEdge->GetStartVertex()).Oriented(TopAbs_FORWARD));
    m_builder.Add(edge, vertexOf(kitEdge->GetEndVertex()).Oriented(TopAbs_REVERSED));
    m_edges.emplace(kitEdge, edge);
    out = edge;
    return true;
  }

  bool makeFace(const IwFace& face, TopoDS_Face& out) {
    const IwSurface* kitSurface = face.GetSurface();
    if (!kitSurface || !kitSurface->IsKindOf(IW_KIND_BSPLINE_SURFACE)) return false;
    const surface* record = static_cast<const IwBSplineSurface*>(kitSurface)->GetGwNurbPointer();
    if (!record) return false;
    const double tol = tolerance(face.GetTolerance());
    TopoDS_Face built;
    m_builder.MakeFace(built, occ_toGeomSurface(*record), tol);
    IwTA<IwLoopuse*> loopuses;
    face.GetFaceuse(0)->GetLoopuses(loopuses);
    for (const IwLoopuse* loopuse : loopuses) {
      IwTA<IwEdgeuse*> uses;
      loopuse->GetEdgeuses(uses);
      TopoDS_Wire wire;
      m_builder.MakeWire(wire);
      for (const IwEdgeuse* use : uses) {
        TopoDS_Edge edge;
        if (!edgeOf(use->GetEdge(), edge)) return false;
        const IwBSplineCurve* uv = use->GetUVTrimCurve();
        if (!uv || !uv->GetGwNurbPointer()) return false;
        const Handle(Geom2d_BSplineCurve) pcurve = toGeom2dCurve(*uv->GetGwNurbPointer());
        const bool reversed = use->GetOrientation() == 2;
        // A seam: the same edge used the other way in this loop use gives the second pcurve.
        const IwEdgeuse* other = nullptr;
        // The search stays within this loop use. An edge between two faces finds no partner here
        // and takes the single-pcurve branch, once for each of the faces.
        for (const IwEdgeuse* candidate : uses)
          if (candidate != use && candidate->GetEdge() == use->GetEdge()) other = candidate;
        if (other && other->GetUVTrimCurve() && other->GetUVTrimCurve()->GetGwNurbPointer()) {
          // The forward use stores both pcurves in one call, its own first, since OpenCASCADE
          // gives the first to the forward edge and the second to the reversed one. The reversed
          // use adds nothing: a single-pcurve call for this face would replace the pair.
          if (!reversed) {
            const Handle(Geom2d_BSplineCurve) second = toGeom2dCurve(*other->GetUVTrimCurve()->GetGwNurbPointer());
            m_builder.UpdateEdge(edge, pcurve, second, built, tol);
          }
        } else {
          m_builder.UpdateEdge(edge, pcurve, built, tol);
        }
        m_builder.Add(wire, edge.Oriented(reversed ? TopAbs_REVERSED : TopAbs_FORWARD));
      }
      // Closed sets a flag without testing the geometry; it relies on the kit's loop returning to
      // its start.
      wire.Closed(true);
      m_builder.Add(built, wire);
    }
    out = built;
    return true;
  }

  const IwBrep& m_brep;
  BRep_Builder m_builder;
  std::map<const IwVertex*, TopoDS_Vertex> m_vertices;
  std::map<const IwEdge*, TopoDS_Edge> m_edges;
};

}  // namespace

// An OpenCASCADE failure is reported under operation, a standard one such as a failed allocation
// is not. Both end in a null shape, the same answer as for a face that cannot be built.
TopoDS_Shape occ_toShape(const IwBrep& brep, const char* operation, std::vector<TopoDS_Face>* faces) {
  try {
    return ShapeBuilder(brep).build(faces);
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, operation, 0, failure.GetMessageString());
  } catch (const std::exception&) {
  }
  return TopoDS_Shape();
}

namespace {

TopoDS_Shape toShape(const IwBrep& brep, const char* operation) { return occ_toShape(brep, operation, nullptr); }

}  // namespace

IwStatus IwBrep::ComputePreciseProperties(double, const IwPoint3d&, const IwMassPropertyBehaviour&,
                                          double results[2], IwTA<IwVector3d>& moments) const {
  // The outputs are reset before anything can fail, so on an early return the caller reads zeros.
  // A b-rep without faces is a success with zero area and volume.
  results[0] = results[1] = 0.0;
  moments.SetSize(8);
  for (uint32_t i = 0; i < 8; ++i) moments[i] = IwVector3d();
  if (m_faces.GetSize() == 0) return IW_SUCCESS;
  const TopoDS_Shape shape = toShape(*this, "IwBrep::ComputePreciseProperties");
  if (shape.IsNull()) return IW_FAILURE;
  try {
    GProp_GProps surfaceProps;
    BRepGProp::SurfaceProperties(shape, surfaceProps, 1e-9);
    // The shape's type decides what is measured: an open 2 × 3 sheet answers area 12 and volume 0,
    // a solid its area once and its volume.
    const bool closed = shape.ShapeType() == TopAbs_SOLID;
    // An open face counts on both of its sides.
    results[0] = closed ? surfaceProps.Mass() : 2.0 * surfaceProps.Mass();
    if (closed) {
      GProp_GProps volumeProps;
      BRepGProp::VolumeProperties(shape, volumeProps, 1e-9);
      results[1] = volumeProps.Mass();
    }
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "IwBrep::ComputePreciseProperties", 0, failure.GetMessageString());
    return IW_FAILURE;
  }
  return IW_SUCCESS;
}

// Appends one curve per section edge that has a usable 3-D curve. Existing entries stay, and so do
// those added before a failure. Shapes that do not meet are a success.
IwStatus IwBrep::BrepIntersect(IwContext& context, const IwBrep& other, double, double, IwTA<IwCurve*>& curves,
                               IwTA<IwPoint3d>*) const {
  const TopoDS_Shape a = toShape(*this, "IwBrep::BrepIntersect");
  const TopoDS_Shape b = toShape(other, "IwBrep::BrepIntersect");
  if (a.IsNull() || b.IsNull()) return IW_FAILURE;
  try {
    // Standard_False postpones the computation, so that the request for approximated section
    // curves is in place before Build runs.
    BRepAlgoAPI_Section section(a, b, Standard_False);
    section.Approximation(Standard_True);
    section.Build();
    if (!section.IsDone()) return IW_FAILURE;
    for (TopExp_Explorer it(section.Shape(), TopAbs_EDGE); it.More(); it.Next()) {
      double first = 0.0, last = 0.0;
      // The edge's 3-D curve with its location applied.
      const Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(it.Current()), first, last);
      if (c.IsNull() || !(first < last)) continue;
      // The curve under an edge may run past its ends or be an infinite line, so it is cut to the
      // edge's range before the conversion.
      const Handle(Geom_BSplineCurve) bspline = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, first, last));
      curve* record = occ_fromGeomCurve(bspline, bspline->IsRational(), context.GetMemPoolPointer());
      if (!record) continue;
      auto* result = new (context) IwBSplineCurve(3, record);
      iwos_Free(record);
      curves.Add(result);
    }
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "IwBrep::BrepIntersect", 0, failure.GetMessageString());
    return IW_FAILURE;
  }
  return IW_SUCCESS;
}

IwStatus IwBrep::WriteToFile(const char* fileName, int32_t, int32_t) const {
  if (!fileName) return IW_FAILURE;
  TopoDS_Shape shape = toShape(*this, "IwBrep::WriteToFile");
  // A null shape is a failure while the b-rep has faces. Without faces an empty compound takes its
  // place, so that a file is still written.
  if (shape.IsNull()) {
    if (m_faces.GetSize() > 0) return IW_FAILURE;
    TopoDS_Compound empty;
    BRep_Builder().MakeCompound(empty);
    shape = empty;
  }
  try {
    return BRepTools::Write(shape, fileName) ? IW_SUCCESS : IW_FAILURE;
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, "IwBrep::WriteToFile", 0, failure.GetMessageString());
    return IW_FAILURE;
  }
}
