// Fillets and chamfers of b-rep edges through OpenCASCADE's fillet and chamfer makers.

#include "platform/kit/IwBrep.h"
#include "platform/kit/IwFilletExecutive.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/occ_topo.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepTools_Modification.hxx>
#include <BRepTools_Modifier.hxx>
#include <BRep_Tool.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <NCollection_DataMap.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <exception>
#include <limits>
#include <vector>

// occ_shape.cpp
TopoDS_Shape occ_solidOf(const IwBrep& brep, const char* operation);

namespace {

int32_t g_lastErrorId = 0;

constexpr const char* kFilleting = "IwFilletExecutive::DoFilleting";

gp_Pnt filletPnt(const IwVector3d& p) { return gp_Pnt(p.x(), p.y(), p.z()); }

// The shape edge that runs along kit edge: the one whose middle lies nearest the kit edge's
// middle, within tol; forward tells whether it starts at the kit edge's start vertex.
bool findShapeEdge(const TopTools_IndexedMapOfShape& edges, const IwEdge& edge, double tol, TopoDS_Edge& found,
                   bool& forward) {
  const IwCurve* curve = edge.GetCurve();
  if (!curve || !edge.GetStartVertex()) return false;
  const IwExtent1d& interval = edge.GetInterval();
  IwVector3d mid;
  if (curve->EvaluatePoint((interval.GetMin() + interval.GetMax()) / 2.0, mid) != IW_SUCCESS) return false;
  double best = std::numeric_limits<double>::infinity();
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& candidate = TopoDS::Edge(edges(i));
    if (BRep_Tool::Degenerated(candidate)) continue;
    BRepAdaptor_Curve adaptor(candidate);
    const double d = adaptor.Value((adaptor.FirstParameter() + adaptor.LastParameter()) / 2.0).Distance(filletPnt(mid));
    if (d < best) {
      best = d;
      found = candidate;
    }
  }
  if (!(best <= tol)) return false;
  const gp_Pnt start = filletPnt(edge.GetStartVertex()->GetPoint());
  const gp_Pnt first = BRep_Tool::Pnt(TopExp::FirstVertex(found, true));
  const gp_Pnt last = BRep_Tool::Pnt(TopExp::LastVertex(found, true));
  forward = first.Distance(start) <= last.Distance(start);
  return true;
}

// Gives the flat B-spline faces of a shape their plane and its straight unit-speed edges their
// line: OpenCASCADE rounds such edges exactly and far faster than between B-spline surfaces,
// and its rounds read back faster. The planes keep the faces' normals; the edges' curves on them
// are the projections of their 3D curves.
class FilletPlanarFaces : public BRepTools_Modification {
public:
  explicit FilletPlanarFaces(const TopoDS_Shape& shape) {
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
      const TopoDS_Face& face = TopoDS::Face(it.Current());
      TopLoc_Location location;
      const Handle(Geom_BSplineSurface) spline =
          Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(face, location));
      if (spline.IsNull()) continue;
      const GeomLib_IsPlanarSurface planar(spline, 1e-7);
      if (!planar.IsPlanar() || !edgesHaveCurves(face)) continue;
      // The plane turned like the surface at the middle of the face's domain.
      double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
      spline->Bounds(u0, u1, v0, v1);
      GeomLProp_SLProps props(spline, 0.5 * (u0 + u1), 0.5 * (v0 + v1), 1, 1e-9);
      if (!props.IsNormalDefined()) continue;
      gp_Ax3 axes = planar.Plan().Position();
      if (axes.Direction().Dot(props.Normal()) < 0.0) axes.ZReverse();
      m_planes.Bind(face, new Geom_Plane(axes));
    }
  }

  bool empty() const { return m_planes.IsEmpty(); }

  Standard_Boolean NewSurface(const TopoDS_Face& F, Handle(Geom_Surface)& S, TopLoc_Location& L, Standard_Real& Tol,
                              Standard_Boolean& RevWires, Standard_Boolean& RevFace) override {
    const Handle(Geom_Plane) plane = planeOf(F);
    if (plane.IsNull()) return Standard_False;
    BRep_Tool::Surface(F, L);
    S = plane;
    Tol = BRep_Tool::Tolerance(F);
    RevWires = Standard_False;
    RevFace = Standard_False;
    return Standard_True;
  }
  // A straight B-spline edge run at unit speed becomes the line with the same parameters, so that
  // the curves on its faces still fit it: OpenCASCADE rounds a line between planes exactly.
  Standard_Boolean NewCurve(const TopoDS_Edge& E, Handle(Geom_Curve)& C, TopLoc_Location& L,
                            Standard_Real& Tol) override {
    double first = 0, last = 0;
    const Handle(Geom_BSplineCurve) spline =
        Handle(Geom_BSplineCurve)::DownCast(BRep_Tool::Curve(E, L, first, last));
    if (spline.IsNull() || spline->Degree() != 1 || spline->NbPoles() != 2 || spline->IsRational())
      return Standard_False;
    const gp_Pnt a = spline->StartPoint(), b = spline->EndPoint();
    const double t0 = spline->FirstParameter(), t1 = spline->LastParameter();
    const double length = a.Distance(b);
    if (!(length > 0.0) || std::fabs((t1 - t0) - length) > 1e-12 * (1.0 + length)) return Standard_False;
    const gp_Dir direction(gp_Vec(a, b));
    C = new Geom_Line(gp_Pnt(a.XYZ() - t0 * direction.XYZ()), direction);
    Tol = BRep_Tool::Tolerance(E);
    return Standard_True;
  }
  Standard_Boolean NewPoint(const TopoDS_Vertex&, gp_Pnt&, Standard_Real&) override { return Standard_False; }
  Standard_Boolean NewCurve2d(const TopoDS_Edge& E, const TopoDS_Face& F, const TopoDS_Edge&, const TopoDS_Face&,
                              Handle(Geom2d_Curve)& C, Standard_Real& Tol) override {
    const Handle(Geom_Plane) plane = planeOf(F);
    if (plane.IsNull()) return Standard_False;
    double first = 0, last = 0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(E, first, last);
    if (curve.IsNull()) return Standard_False;
    // Into the plane's own frame when the face is placed.
    TopLoc_Location location;
    BRep_Tool::Surface(F, location);
    if (!location.IsIdentity())
      curve = Handle(Geom_Curve)::DownCast(curve->Transformed(location.Transformation().Inverted()));
    C = GeomProjLib::Curve2d(curve, first, last, plane);
    Tol = BRep_Tool::Tolerance(E);
    return !C.IsNull();
  }
  Standard_Boolean NewParameter(const TopoDS_Vertex&, const TopoDS_Edge&, Standard_Real&, Standard_Real&) override {
    return Standard_False;
  }
  GeomAbs_Shape Continuity(const TopoDS_Edge& E, const TopoDS_Face& F1, const TopoDS_Face& F2, const TopoDS_Edge&,
                           const TopoDS_Face&, const TopoDS_Face&) override {
    return BRep_Tool::Continuity(E, F1, F2);
  }

private:
  static bool edgesHaveCurves(const TopoDS_Face& face) {
    for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
      double first = 0, last = 0;
      if (BRep_Tool::Curve(TopoDS::Edge(it.Current()), first, last).IsNull()) return false;
    }
    return true;
  }
  Handle(Geom_Plane) planeOf(const TopoDS_Face& face) const {
    const Handle(Geom_Plane)* plane = m_planes.Seek(face);
    return plane ? *plane : Handle(Geom_Plane)();
  }

  NCollection_DataMap<TopoDS_Shape, Handle(Geom_Plane), TopTools_ShapeMapHasher> m_planes;
};

// The shape with its flat B-spline faces on planes (and straight edges on lines), or the shape
// itself when it has no flat face or the change does not give a valid shape.
TopoDS_Shape filletWithPlanes(const TopoDS_Shape& shape) {
  Handle(FilletPlanarFaces) planes = new FilletPlanarFaces(shape);
  if (planes->empty()) return shape;
  BRepTools_Modifier modifier(shape, planes);
  if (!modifier.IsDone()) return shape;
  const TopoDS_Shape modified = modifier.ModifiedShape(shape);
  return !modified.IsNull() && BRepCheck_Analyzer(modified).IsValid() ? modified : shape;
}

}  // namespace

bool IwFilletSolver::IsChamfer() const {
  return m_distance || (m_generator && m_generator->GetKind() == IwCrossSectionFSG::LINEAR);
}

IwConstantRadiusFS::IwConstantRadiusFS(IwContext&, double, double, double, IwEdgeuse* edgeuse, double radius)
    : IwFilletSolver(edgeuse, radius, radius, false) {}

IwVariableRadiusFS::IwVariableRadiusFS(IwContext&, double, double, double, IwEdgeuse* edgeuse, double,
                                       const IwLinearFilletLaw& law, int32_t)
    : IwFilletSolver(edgeuse, law.GetStart(), law.GetEnd(), false) {}

IwConstantDistanceFS::IwConstantDistanceFS(IwContext&, double, double, double, IwEdgeuse* edgeuse, double distance)
    : IwFilletSolver(edgeuse, distance, distance, true) {}

IwFilletExecutive::~IwFilletExecutive() {
  for (IwFilletSolver* solver : m_solvers) delete solver;
}

IwStatus IwFilletExecutive::LoadFilletSolver(IwFilletSolver* solver) {
  if (!solver) return IW_FAILURE;
  const IwEdgeuse* use = solver->GetEdgeuse();
  const bool sizes = std::isfinite(solver->GetStartSize()) && std::isfinite(solver->GetEndSize()) &&
                     solver->GetStartSize() >= 0.0 && solver->GetEndSize() >= 0.0;
  if (!m_brep || !use || use->GetEdge()->GetBrep() != m_brep || !sizes) {
    delete solver;
    return IW_FAILURE;
  }
  m_solvers.Add(solver);
  return IW_SUCCESS;
}

IwStatus IwFilletExecutive::CreateFilletCorners(IwFilletErrorInfo& error) {
  error.m_status = m_brep ? 0 : IW_FAILURE;
  return m_brep ? IW_SUCCESS : IW_FAILURE;
}

IwStatus IwFilletExecutive::DoFilleting(IwFilletErrorInfo& error) {
  error.m_status = 0;
  if (!m_brep) return IW_FAILURE;
  if (m_solvers.GetSize() == 0) return IW_SUCCESS;
  auto fail = [&error](const char* why) {
    iwos_ErrorMessage(IW_FAILURE, kFilleting, 0, why);
    error.m_status = IW_FAILURE;
    g_lastErrorId = IW_FAILURE;
    return IW_FAILURE;
  };
  try {
    TopoDS_Shape shape = occ_solidOf(*m_brep, kFilleting);
    if (shape.IsNull()) return fail("the b-rep has no shape");
    shape = filletWithPlanes(shape);
    const double tol = 1e-3 + 10.0 * m_brep->GetTolerance();
    // Fillets first, then chamfers on the rounded shape (edges found again by position).
    for (int pass = 0; pass < 2; ++pass) {
      const bool chamfers = pass == 1;
      TopTools_IndexedMapOfShape edges;
      TopExp::MapShapes(shape, TopAbs_EDGE, edges);
      BRepFilletAPI_MakeFillet fillet(shape);
      BRepFilletAPI_MakeChamfer chamfer(shape);
      int added = 0;
      for (const IwFilletSolver* solver : m_solvers) {
        if (solver->IsChamfer() != chamfers) continue;
        TopoDS_Edge edge;
        bool forward = true;
        if (!findShapeEdge(edges, *solver->GetEdgeuse()->GetEdge(), tol, edge, forward))
          return fail("an edge to round is not in the shape");
        const double r0 = forward ? solver->GetStartSize() : solver->GetEndSize();
        const double r1 = forward ? solver->GetEndSize() : solver->GetStartSize();
        if (chamfers) {
          chamfer.Add((r0 + r1) / 2.0, edge);
        } else if (r0 == r1) {
          fillet.Add(r0, edge);
        } else {
          fillet.Add(r0, r1, edge);
        }
        ++added;
      }
      if (added == 0) continue;
      if (chamfers) {
        chamfer.Build();
        if (!chamfer.IsDone()) return fail("OpenCASCADE could not chamfer the edges");
        shape = chamfer.Shape();
      } else {
        fillet.Build();
        if (!fillet.IsDone()) return fail("OpenCASCADE could not fillet the edges");
        shape = fillet.Shape();
      }
    }
    if (shape.IsNull() || !BRepCheck_Analyzer(shape).IsValid()) return fail("the rounded solid is not valid");
    // A face closed on itself (the round of a circular edge) is read back as two faces, so that
    // every edge of the b-rep bounds two different face sides.
    ShapeUpgrade_ShapeDivideClosed divide(shape);
    divide.SetNbSplitPoints(1);
    if (divide.Perform()) shape = divide.Result();
    IwBrep rounded(m_context, m_brep->GetTolerance());
    if (!occ_fromShape(shape, rounded, kFilleting)) return fail("the rounded solid could not be read back");
    IwTA<IwFace*> faces;
    m_brep->GetFaces(faces);
    if (m_brep->RemoveFaces(faces) != IW_SUCCESS) return fail("the former faces could not be removed");
    m_brep->TakeOver(rounded);
    m_brep->LinkRadials();
    return IW_SUCCESS;
  } catch (const Standard_Failure& failure) {
    return fail(failure.GetMessageString());
  } catch (const std::exception& failure) {
    return fail(failure.what());
  }
}

int32_t getSMLibErrorID() { return g_lastErrorId; }
