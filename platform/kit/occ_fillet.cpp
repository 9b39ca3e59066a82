// Fillets and chamfers of b-rep edges through OpenCASCADE's fillet and chamfer makers.

#include "platform/kit/IwBrep.h"
#include "platform/kit/IwFilletExecutive.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/occ_topo.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepCheck_Edge.hxx>
#include <BRepCheck_Face.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Vertex.hxx>
#include <BRepCheck_Wire.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <NCollection_DataMap.hxx>
#include <NCollection_IncAllocator.hxx>
#include <Precision.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeShape.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gce_MakeCirc.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <vector>

// occ_shape.cpp
TopoDS_Shape occ_solidOf(const IwBrep& brep, const char* operation);
bool occ_curveOnFaceFits(const Geom_Surface& surface, const Geom2d_Curve& uv, const Geom_Curve* edgeCurve,
                         const TopoDS_Edge& edge, double first, double last);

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

constexpr double kFilletPi = 3.14159265358979323846;

// Tolerance of the recognition of lines, circles, planes and cylinders among the b-rep's
// B-splines: the kit's own primitives are exact to rounding.
constexpr double kFitTolerance = 1e-7;

// A circle found in a curve: it runs from the frame's X direction counter-clockwise about its
// main direction, over [0, sweep], as the curve does.
struct FilletCircle {
  gp_Ax2 frame;
  double radius = 0.0;
  double sweep = 0.0;
};

// The angle of v about the frame (X towards Y), unwrapped to the turn nearest `near`.
double filletAngle(const gp_Vec& v, const gp_Dir& x, const gp_Dir& y, double near) {
  double a = std::atan2(v.Dot(gp_Vec(y)), v.Dot(gp_Vec(x)));
  while (a < near - kFilletPi) a += 2.0 * kFilletPi;
  while (a > near + kFilletPi) a -= 2.0 * kFilletPi;
  return a;
}

// Whether the curve over [t0, t1] is an arc of a circle (at most one turn) run at increasing angle.
bool filletCircleOf(const Handle(Geom_Curve)& geometry, double t0, double t1, FilletCircle& out) {
  if (!(t0 < t1)) return false;
  // The samples run span by span: the adaptor evaluates a B-spline from its span's polynomial,
  // made once per span.
  const GeomAdaptor_Curve curve(geometry);
  const gp_Pnt p0 = curve.Value(t0);
  const gce_MakeCirc make(p0, curve.Value(t0 + (t1 - t0) / 3.0), curve.Value(t0 + 2.0 * (t1 - t0) / 3.0));
  if (!make.IsDone()) return false;
  const gp_Circ circle = make.Value();
  const gp_Pnt centre = circle.Location();
  const double radius = circle.Radius();
  if (!(radius > kFitTolerance) || p0.Distance(centre) < kFitTolerance) return false;
  gp_Dir normal = circle.Axis().Direction();
  const gp_Dir x(gp_Vec(centre, p0));
  gp_Pnt p;
  gp_Vec d;
  curve.D1(t0, p, d);
  if (gp_Vec(x).Crossed(d).Dot(gp_Vec(normal)) < 0.0) normal.Reverse();
  const gp_Ax2 frame(centre, normal, x);
  constexpr int kSamples = 24;
  double angle = 0.0;
  for (int i = 1; i <= kSamples; ++i) {
    const gp_Vec v(centre, curve.Value(t0 + (t1 - t0) * i / kSamples));
    if (std::fabs(v.Dot(gp_Vec(normal))) > kFitTolerance || std::fabs(v.Magnitude() - radius) > kFitTolerance)
      return false;
    const double next = filletAngle(v, frame.XDirection(), frame.YDirection(), angle);
    if (!(next > angle)) return false;
    angle = next;
  }
  if (angle > 2.0 * kFilletPi + 1e-9) return false;
  out.frame = frame;
  out.radius = radius;
  out.sweep = std::min(angle, 2.0 * kFilletPi);
  return true;
}

// Whether the curve is a straight degree-1 B-spline (the kit's lines); sameParameters when it runs
// at unit speed, so that the line can keep its parameters.
bool filletLineOf(const Geom_Curve& curve, gp_Lin& line, bool& sameParameters) {
  const auto* spline = dynamic_cast<const Geom_BSplineCurve*>(&curve);
  if (!spline || spline->Degree() != 1 || spline->NbPoles() != 2 || spline->IsRational()) return false;
  const gp_Pnt a = spline->StartPoint(), b = spline->EndPoint();
  const double t0 = spline->FirstParameter(), t1 = spline->LastParameter();
  const double length = a.Distance(b);
  if (!(length > kFitTolerance)) return false;
  const gp_Dir direction(gp_Vec(a, b));
  sameParameters = std::fabs((t1 - t0) - length) <= 1e-12 * (1.0 + length);
  line = sameParameters ? gp_Lin(gp_Pnt(a.XYZ() - t0 * direction.XYZ()), direction) : gp_Lin(a, direction);
  return true;
}

// A cylinder found in a ruled B-spline surface (straight in v, circles in u): its frame has its
// seam (the surface's u start) on the X axis, Z along increasing v, and u turning as the
// surface's u does (an indirect frame when that is clockwise about Z), so that the normals agree.
struct FilletCylinder {
  gp_Ax3 frame;
  double radius = 0.0;
  double sweep = 0.0;    // the angle the face's u range spans
  double u0 = 0.0, u1 = 0.0;  // the surface's u range
};

bool filletCylinderOf(const Handle(Geom_BSplineSurface)& surface, FilletCylinder& out) {
  if (surface->VDegree() != 1 || surface->NbVPoles() != 2) return false;
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  surface->Bounds(u0, u1, v0, v1);
  FilletCircle bottom, top;
  if (!filletCircleOf(surface->VIso(v0), u0, u1, bottom) || !filletCircleOf(surface->VIso(v1), u0, u1, top))
    return false;
  const gp_Vec rise(bottom.frame.Location(), top.frame.Location());
  if (std::fabs(bottom.radius - top.radius) > kFitTolerance || rise.Magnitude() < kFitTolerance ||
      rise.Crossed(gp_Vec(bottom.frame.Direction())).Magnitude() > kFitTolerance * rise.Magnitude() ||
      std::fabs(bottom.sweep - top.sweep) > 1e-9 ||
      !bottom.frame.XDirection().IsParallel(top.frame.XDirection(), 1e-9))
    return false;
  const gp_Dir z(rise);
  gp_Ax3 frame(bottom.frame.Location(), z, bottom.frame.XDirection());
  if (bottom.frame.Direction().Dot(z) < 0.0) frame.YReverse();
  // Between the two circles, every point at the radius from the axis.
  const gp_Lin axis(frame.Location(), z);
  for (int i = 0; i < 8; ++i) {
    const gp_Pnt p = surface->Value(u0 + (u1 - u0) * (i + 0.5) / 8.0, 0.5 * (v0 + v1));
    if (std::fabs(axis.Distance(p) - bottom.radius) > kFitTolerance) return false;
  }
  out.frame = frame;
  out.radius = bottom.radius;
  out.sweep = bottom.sweep;
  out.u0 = u0;
  out.u1 = u1;
  return true;
}

// Whether f holds for every edge of the face's wires as the face uses them (what an explorer of
// its edges finds, without the explorer's own stack, which cost more than the loops it served).
template <class F>
bool filletEveryEdge(const TopoDS_Shape& face, F&& f) {
  for (TopoDS_Iterator wires(face); wires.More(); wires.Next()) {
    if (wires.Value().ShapeType() != TopAbs_WIRE) continue;
    for (TopoDS_Iterator it(wires.Value()); it.More(); it.Next())
      if (it.Value().ShapeType() == TopAbs_EDGE && !f(TopoDS::Edge(it.Value()))) return false;
  }
  return true;
}

// Whether every pole of the surface lies on the plane through origin across normal (within
// kFitTolerance) and every weight is positive, so that the surface lies on the plane too.
bool filletPolesOnPlane(const Geom_BSplineSurface& surface, const gp_Pnt& origin, const gp_Dir& normal) {
  for (int i = 1; i <= surface.NbUPoles(); ++i)
    for (int j = 1; j <= surface.NbVPoles(); ++j)
      if (!(surface.Weight(i, j) > 0.0) ||
          std::fabs(gp_Vec(origin, surface.Pole(i, j)).Dot(gp_Vec(normal))) > kFitTolerance)
        return false;
  return true;
}

// A shape with its flat B-spline faces on planes and its cylindrical ones on cylinders, its
// straight edges on lines and its circular ones on circles, which OpenCASCADE rounds exactly and
// far faster (between a plane and a cylinder along a circle, in closed form). An edge changes
// its parameters only when every face it bounds is analytic (whose curves on faces are made anew);
// a line at unit speed keeps them. A disk's degenerate centre and the radius it is cut along
// leave its plane. A cylinder whose edges are not its circles and lines stays a B-spline; the
// shape itself is kept unless every new curve on a face runs along its edge.
class FilletAnalyticShape {
public:
  // The analytic shape, or the shape itself when nothing changes or a step fails (OpenCASCADE
  // exceptions included: the rounding then runs on the B-splines).
  TopoDS_Shape build(const TopoDS_Shape& shape) {
    try {
      return analytic(shape);
    } catch (const Standard_Failure&) {
      return shape;
    }
  }

private:
  TopoDS_Shape analytic(const TopoDS_Shape& shape) {
    TopExp::MapShapes(shape, TopAbs_FACE, m_faces);
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, m_edgeFaces);
    m_faceKinds.assign(size_t(m_faces.Extent()), Face());
    m_edges.assign(size_t(m_edgeFaces.Extent()), Edge());
    bool any = false;
    for (int i = 1; i <= m_faces.Extent(); ++i) any = classifyFace(i) || any;
    if (!any) return shape;
    for (int i = 1; i <= m_edgeFaces.Extent(); ++i) classifyEdge(i);
    // A cylinder with an edge that is neither a circle about its axis nor a line along it stays a
    // B-spline, which may keep its neighbours' edges as they were: until nothing changes.
    for (bool changed = true; changed;) {
      changed = false;
      for (int i = 1; i <= m_edgeFaces.Extent(); ++i) chooseCurve(i);
      for (int i = 1; i <= m_faces.Extent(); ++i)
        if (m_faceKinds[size_t(i - 1)].kind == Face::Cylinder && !cylinderEdgesFit(i)) {
          m_faceKinds[size_t(i - 1)].kind = Face::Kept;
          changed = true;
        }
    }
    const TopoDS_Shape built = assemble(shape);
    return !built.IsNull() && curvesOnFacesFit(built) ? built : shape;
  }

  struct Face {
    enum Kind { Kept, Plane, Cylinder } kind = Kept;
    Handle(Geom_Plane) plane;
    FilletCylinder cylinder;
  };
  struct Edge {
    enum Kind { Other, Line, Circle } kind = Other;
    bool degenerate = false;
    gp_Lin line;
    bool lineKeepsParameters = false;
    FilletCircle circle;
    // The curve the new edge takes and its range (the old ones when it stays).
    Handle(Geom_Curve) curve;
    double first = 0.0, last = 0.0;
  };

  // The new shape keeps the old one's faces, loops and edges in order (but for what leaves the
  // planes) and its vertices: it is sound when every new curve on a face runs along its edge.
  static bool curvesOnFacesFit(const TopoDS_Shape& shape) {
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
      const TopoDS_Face face = TopoDS::Face(faces.Current().Oriented(TopAbs_FORWARD));
      const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
      const bool fit = filletEveryEdge(face, [&](const TopoDS_Edge& edge) {
        double first = 0, last = 0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
        const Handle(Geom2d_Curve) uv = BRep_Tool::CurveOnSurface(edge, face, first, last);
        return !surface.IsNull() && !uv.IsNull() && (!curve.IsNull() || BRep_Tool::Degenerated(edge)) &&
               occ_curveOnFaceFits(*surface, *uv, curve.get(), edge, first, last);
      });
      if (!fit) return false;
    }
    return true;
  }

  const TopoDS_Face& oldFace(int i) const { return TopoDS::Face(m_faces(i)); }
  const TopoDS_Edge& oldEdge(int i) const { return TopoDS::Edge(m_edgeFaces.FindKey(i)); }

  bool classifyFace(int i) {
    TopLoc_Location location;
    const Handle(Geom_BSplineSurface) spline =
        Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(oldFace(i), location));
    if (spline.IsNull() || !location.IsIdentity()) return false;
    Face& face = m_faceKinds[size_t(i - 1)];
    // The plane through the middle of the surface's domain, across its normal there: the surface's,
    // when every pole lies on it (a B-spline with positive weights lies within the hull of its
    // poles). Its normal (X × Y of a direct frame) is the surface's; its origin the foot of the
    // model origin, its X along the model's X (or Y).
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    spline->Bounds(u0, u1, v0, v1);
    GeomLProp_SLProps props(spline, 0.5 * (u0 + u1), 0.5 * (v0 + v1), 1, 1e-9);
    if (!props.IsNormalDefined()) return false;
    if (filletPolesOnPlane(*spline, props.Value(), props.Normal())) {
      const gp_Dir normal = props.Normal();
      const gp_XYZ n = normal.XYZ();
      const gp_XYZ foot = props.Value().XYZ().Dot(n) * n;
      gp_XYZ x = gp_XYZ(1, 0, 0) - n.X() * n;
      if (x.Modulus() < 0.5) x = gp_XYZ(0, 1, 0) - n.Y() * n;
      face.kind = Face::Plane;
      face.plane = new Geom_Plane(gp_Ax3(gp_Pnt(foot), normal, gp_Dir(x)));
      return true;
    }
    if (!filletCylinderOf(spline, face.cylinder)) return false;
    face.kind = Face::Cylinder;
    return true;
  }

  void classifyEdge(int i) {
    Edge& edge = m_edges[size_t(i - 1)];
    const TopoDS_Edge& e = oldEdge(i);
    edge.degenerate = BRep_Tool::Degenerated(e);
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(e, edge.first, edge.last);
    edge.curve = curve;
    if (edge.degenerate || curve.IsNull()) return;
    if (filletLineOf(*curve, edge.line, edge.lineKeepsParameters))
      edge.kind = Edge::Line;
    else if (filletCircleOf(curve, edge.first, edge.last, edge.circle))
      edge.kind = Edge::Circle;
  }

  bool allFacesAnalytic(int i) const {
    for (const TopoDS_Shape& face : m_edgeFaces(i))
      if (m_faceKinds[size_t(m_faces.FindIndex(face) - 1)].kind == Face::Kept) return false;
    return true;
  }

  void chooseCurve(int i) {
    Edge& edge = m_edges[size_t(i - 1)];
    edge.curve = BRep_Tool::Curve(oldEdge(i), edge.first, edge.last);
    if (edge.kind == Edge::Line && (edge.lineKeepsParameters || allFacesAnalytic(i))) {
      const gp_Pnt a = edge.curve->Value(edge.first), b = edge.curve->Value(edge.last);
      if (!edge.lineKeepsParameters) edge.first = 0.0, edge.last = a.Distance(b);
      edge.curve = new Geom_Line(edge.line);
    } else if (edge.kind == Edge::Circle && allFacesAnalytic(i)) {
      edge.curve = new Geom_Circle(edge.circle.frame, edge.circle.radius);
      edge.first = 0.0;
      edge.last = edge.circle.sweep;
    }
  }

  // The new curve of edge i on cylinder face f (oriented as it is used there), null when the edge
  // is neither a circle about the axis nor a line along it. The u of a point on the seam is the
  // start or end of the face's turn, as its old curve on the face says.
  Handle(Geom2d_Curve) cylinderCurve(int f, int i, TopAbs_Orientation orientation) const {
    const FilletCylinder& cylinder = m_faceKinds[size_t(f - 1)].cylinder;
    const Edge& edge = m_edges[size_t(i - 1)];
    const gp_Ax3& frame = cylinder.frame;
    const gp_Dir x = frame.XDirection(), y = frame.YDirection(), z = frame.Direction();
    const gp_Pnt origin = frame.Location();
    const gp_Lin axis(origin, z);
    auto angle = [&](const gp_Pnt& p) {
      double a = filletAngle(gp_Vec(origin, p), x, y, kFilletPi);
      if (a < 1e-9 || a > 2.0 * kFilletPi - 1e-9) {
        double t0 = 0, t1 = 0;
        const Handle(Geom2d_Curve) old =
            BRep_Tool::CurveOnSurface(TopoDS::Edge(oldEdge(i).Oriented(orientation)), oldFace(f), t0, t1);
        if (old.IsNull()) return -1.0;
        const double u = old->Value(0.5 * (t0 + t1)).X();
        a = u - cylinder.u0 < cylinder.u1 - u ? 0.0 : cylinder.sweep;
      }
      return a;
    };
    if (edge.curve.IsNull()) return nullptr;
    if (auto circle = Handle(Geom_Circle)::DownCast(edge.curve)) {
      const gp_Ax2& c = circle->Position();
      if (!c.Direction().IsParallel(z, 1e-9) || axis.Distance(c.Location()) > kFitTolerance ||
          std::fabs(circle->Radius() - cylinder.radius) > kFitTolerance)
        return nullptr;
      const double s = gp_Vec(c.Direction()).Dot(gp_Vec(x).Crossed(gp_Vec(y))) > 0.0 ? 1.0 : -1.0;
      const double middle = 0.5 * (edge.first + edge.last);
      const double u = angle(circle->Value(middle));
      if (u < 0.0) return nullptr;
      const double v = gp_Vec(origin, c.Location()).Dot(gp_Vec(z));
      return new Geom2d_Line(gp_Pnt2d(u - s * middle, v), gp_Dir2d(s, 0.0));
    }
    if (auto line = Handle(Geom_Line)::DownCast(edge.curve)) {
      const gp_Lin& l = line->Lin();
      if (!l.Direction().IsParallel(z, 1e-9) ||
          std::fabs(axis.Distance(l.Location()) - cylinder.radius) > kFitTolerance)
        return nullptr;
      const double u = angle(l.Location());
      if (u < 0.0) return nullptr;
      const double d = l.Direction().Dot(z) > 0.0 ? 1.0 : -1.0;
      const double v = gp_Vec(origin, l.Location()).Dot(gp_Vec(z));
      return new Geom2d_Line(gp_Pnt2d(u, v), gp_Dir2d(0.0, d));
    }
    return nullptr;
  }

  bool cylinderEdgesFit(int f) const {
    return filletEveryEdge(oldFace(f), [&](const TopoDS_Edge& edge) {
      const int i = m_edgeFaces.FindIndex(edge);
      return i >= 1 && !m_edges[size_t(i - 1)].degenerate && !cylinderCurve(f, i, edge.Orientation()).IsNull();
    });
  }

  TopoDS_Vertex newVertex(const TopoDS_Vertex& old) {
    if (const TopoDS_Shape* made = m_vertices.Seek(old)) return TopoDS::Vertex(*made);
    TopoDS_Vertex made;
    m_builder.MakeVertex(made, BRep_Tool::Pnt(old), BRep_Tool::Tolerance(old));
    m_vertices.Bind(old, made);
    return made;
  }

  TopoDS_Edge newEdge(int i) {
    if (const TopoDS_Shape* made = m_newEdges.Seek(oldEdge(i))) return TopoDS::Edge(*made);
    const Edge& edge = m_edges[size_t(i - 1)];
    const TopoDS_Edge old = TopoDS::Edge(oldEdge(i).Oriented(TopAbs_FORWARD));
    TopoDS_Edge made;
    const double tol = BRep_Tool::Tolerance(old);
    if (edge.degenerate) {
      m_builder.MakeEdge(made);
      m_builder.Degenerated(made, Standard_True);
    } else {
      m_builder.MakeEdge(made, edge.curve, tol);
    }
    TopoDS_Vertex first, last;
    TopExp::Vertices(old, first, last);
    m_builder.Add(made, newVertex(first).Oriented(TopAbs_FORWARD));
    m_builder.Add(made, newVertex(last).Oriented(TopAbs_REVERSED));
    m_newEdges.Bind(oldEdge(i), made);
    return made;
  }

  TopoDS_Shape assemble(const TopoDS_Shape& shape) {
    TopoDS_Shell shell;
    m_builder.MakeShell(shell);
    for (int f = 1; f <= m_faces.Extent(); ++f) {
      const Face& kind = m_faceKinds[size_t(f - 1)];
      const TopoDS_Face old = TopoDS::Face(oldFace(f).Oriented(TopAbs_FORWARD));
      Handle(Geom_Surface) surface = BRep_Tool::Surface(old);
      if (kind.kind == Face::Plane) surface = kind.plane;
      if (kind.kind == Face::Cylinder)
        surface = new Geom_CylindricalSurface(kind.cylinder.frame, kind.cylinder.radius);
      TopoDS_Face made;
      m_builder.MakeFace(made, surface, BRep_Tool::Tolerance(old));
      for (TopoDS_Iterator wires(old); wires.More(); wires.Next()) {
        if (wires.Value().ShapeType() != TopAbs_WIRE) continue;
        TopoDS_Wire wire;
        m_builder.MakeWire(wire);
        for (TopoDS_Iterator it(wires.Value()); it.More(); it.Next()) {
          const TopoDS_Edge& e = TopoDS::Edge(it.Value());
          const int i = m_edgeFaces.FindIndex(e);
          if (i < 1) return TopoDS_Shape();
          // A disk's centre and the radius it is cut along leave its plane.
          if (kind.kind == Face::Plane && (m_edges[size_t(i - 1)].degenerate || BRep_Tool::IsClosed(e, old)))
            continue;
          const TopoDS_Edge built = newEdge(i);
          if (!addCurvesOnFace(f, i, made, built, e.Orientation())) return TopoDS_Shape();
          m_builder.Add(wire, built.Oriented(e.Orientation()));
        }
        wire.Orientation(wires.Value().Orientation());
        m_builder.Add(made, wire);
      }
      m_builder.Add(shell, made.Oriented(oldFace(f).Orientation()));
    }
    for (int i = 1; i <= m_edgeFaces.Extent(); ++i) {
      const TopoDS_Shape* built = m_newEdges.Seek(oldEdge(i));
      if (!built) continue;
      m_builder.Range(TopoDS::Edge(*built), m_edges[size_t(i - 1)].first, m_edges[size_t(i - 1)].last);
      m_builder.SameRange(TopoDS::Edge(*built), Standard_True);
      m_builder.SameParameter(TopoDS::Edge(*built), Standard_True);
    }
    shell.Closed(BRep_Tool::IsClosed(shell));
    if (shape.ShapeType() != TopAbs_SOLID) return shell;
    TopoDS_Solid solid;
    m_builder.MakeSolid(solid);
    m_builder.Add(solid, shell);
    return solid;
  }

  // Gives the new edge its curve (both, on a seam) on the new face, once per face.
  bool addCurvesOnFace(int f, int i, const TopoDS_Face& face, const TopoDS_Edge& built,
                       TopAbs_Orientation orientation) {
    const Face& kind = m_faceKinds[size_t(f - 1)];
    const Edge& edge = m_edges[size_t(i - 1)];
    const TopoDS_Face old = TopoDS::Face(oldFace(f).Oriented(TopAbs_FORWARD));
    const TopoDS_Edge& e = oldEdge(i);
    const double tol = BRep_Tool::Tolerance(e);
    const bool seam = BRep_Tool::IsClosed(e, old);
    // A seam gets both of its curves at its forward use.
    if (seam && orientation != TopAbs_FORWARD) return true;
    if (kind.kind == Face::Kept) {
      double t0 = 0, t1 = 0;
      const Handle(Geom2d_Curve) forward =
          BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Oriented(TopAbs_FORWARD)), old, t0, t1);
      if (forward.IsNull()) return false;
      if (seam) {
        const Handle(Geom2d_Curve) reversed =
            BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Oriented(TopAbs_REVERSED)), old, t0, t1);
        if (reversed.IsNull()) return false;
        m_builder.UpdateEdge(built, forward, reversed, face, tol);
      } else {
        m_builder.UpdateEdge(built, forward, face, tol);
      }
      return true;
    }
    if (kind.kind == Face::Plane) {
      if (edge.curve.IsNull()) return false;
      const Handle(Geom2d_Curve) projected = GeomProjLib::Curve2d(edge.curve, edge.first, edge.last, kind.plane);
      if (projected.IsNull()) return false;
      m_builder.UpdateEdge(built, projected, face, tol);
      return true;
    }
    const Handle(Geom2d_Curve) forward = cylinderCurve(f, i, TopAbs_FORWARD);
    if (forward.IsNull()) return false;
    if (seam) {
      const Handle(Geom2d_Curve) reversed = cylinderCurve(f, i, TopAbs_REVERSED);
      if (reversed.IsNull()) return false;
      m_builder.UpdateEdge(built, forward, reversed, face, tol);
      // The cylinder is smooth across its seam: said so, OpenCASCADE's rounding need not sample
      // the seam for tangency at each rounded edge that ends on it.
      m_builder.Continuity(built, face, face, GeomAbs_CN);
    } else {
      m_builder.UpdateEdge(built, forward, face, tol);
    }
    return true;
  }

  BRep_Builder m_builder;
  // The maps' nodes come from one pool, freed at once with it.
  const Handle(NCollection_IncAllocator) m_pool = new NCollection_IncAllocator;
  TopTools_IndexedMapOfShape m_faces{1, m_pool};
  TopTools_IndexedDataMapOfShapeListOfShape m_edgeFaces{1, m_pool};
  std::vector<Face> m_faceKinds;
  std::vector<Edge> m_edges;
  TopTools_DataMapOfShapeShape m_vertices{1, m_pool}, m_newEdges{1, m_pool};
};

// Whether a check's statuses say nothing is wrong.
bool filletStatusClear(const BRepCheck_ListOfStatus& statuses) {
  for (const BRepCheck_Status status : statuses)
    if (status != BRepCheck_NoError) return false;
  return true;
}

// Whether a curve on a face is a line (trimmed or not).
bool filletStraight(Handle(Geom2d_Curve) curve) {
  while (const auto trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve)) curve = trimmed->BasisCurve();
  return !Handle(Geom2d_Line)::DownCast(curve).IsNull();
}

// Twice the signed area a wire encloses on its face's parameter plane, ∮ (u − u0) dv − (v − v0) du
// along its curves on the face as the wire runs them (Gauss-Legendre, five points on each quarter
// of a curve's range: exact for lines, within 1e-9 of a turn for circles): positive when the wire
// runs counter-clockwise, the face on its left. box grows by the points sampled; null when a
// curve on the face is missing.
std::optional<double> filletWireArea(const TopoDS_Wire& wire, const TopoDS_Face& face, Bnd_Box2d& box) {
  static constexpr double kNodes[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                       0.9061798459386640};
  static constexpr double kWeights[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                                         0.4786286704993665, 0.2369268850561891};
  double area = 0.0;
  bool first = true;
  gp_Pnt2d origin;
  for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
    if (it.Value().ShapeType() != TopAbs_EDGE) continue;
    const TopoDS_Edge& edge = TopoDS::Edge(it.Value());
    if (edge.Orientation() != TopAbs_FORWARD && edge.Orientation() != TopAbs_REVERSED) continue;
    double t0 = 0, t1 = 0;
    const Handle(Geom2d_Curve) uv = BRep_Tool::CurveOnSurface(edge, face, t0, t1);
    if (uv.IsNull() || !(t0 < t1) || !std::isfinite(t0) || !std::isfinite(t1)) return std::nullopt;
    if (first) origin = uv->Value(t0), first = false;
    double sum = 0.0;
    if (filletStraight(uv)) {
      // Along a line the integrand is constant: its value at the middle, the ends for the box.
      gp_Pnt2d p;
      gp_Vec2d d;
      uv->D1(0.5 * (t0 + t1), p, d);
      box.Add(uv->Value(t0));
      box.Add(uv->Value(t1));
      sum = (t1 - t0) * ((p.X() - origin.X()) * d.Y() - (p.Y() - origin.Y()) * d.X());
    } else {
      constexpr int kPieces = 4;
      const double half = 0.5 * (t1 - t0) / kPieces;
      for (int piece = 0; piece < kPieces; ++piece) {
        const double middle = t0 + (2 * piece + 1) * half;
        for (int k = 0; k < 5; ++k) {
          gp_Pnt2d p;
          gp_Vec2d d;
          uv->D1(middle + kNodes[k] * half, p, d);
          box.Add(p);
          sum += kWeights[k] * half * ((p.X() - origin.X()) * d.Y() - (p.Y() - origin.Y()) * d.X());
        }
      }
    }
    area += edge.Orientation() == TopAbs_REVERSED ? -sum : sum;
  }
  return area;
}

// Whether the only wire of a finite face (forward) bounds it: it runs counter-clockwise about a
// part of the parameter plane that is not empty (against the wire's own box). OpenCASCADE's check
// of a face's wires asks the same of a single wire (that it is no hole) through a classifier
// sampled along the wire, which cost as much as the rest of the face's checks together.
bool filletSingleWireBounds(const TopoDS_Face& face) {
  TopoDS_Iterator wires(face);
  while (wires.More() && wires.Value().ShapeType() != TopAbs_WIRE) wires.Next();
  if (!wires.More()) return false;
  Bnd_Box2d box;
  const std::optional<double> area = filletWireArea(TopoDS::Wire(wires.Value()), face, box);
  if (!area || box.IsVoid()) return false;
  double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  box.Get(u0, v0, u1, v1);
  return *area > 1e-9 * (u1 - u0) * (v1 - v0);
}

// Whether a wire (of a forward face) is closed, in space and on the face: every oriented edge's
// first vertex as the wire runs it is as often some edge's last, an edge is used at most twice and
// then both ways (a seam); the walk along the curves on the face finds every oriented edge, and
// its start and end meet in space within the vertices' tolerance and on the face within 1 % of the
// surface's range or the tolerance's reach on the face. These are the closures OpenCASCADE's check
// of a wire in its face asks for (there in three passes over maps of the wire: the topology, the
// chain of orientations and the walk); orientation is the signed area's or the face check's.
bool filletWireClosed(const TopoDS_Wire& wire, const TopoDS_Face& face) {
  std::vector<std::pair<TopoDS_Vertex, int>> balance;  // a vertex, its starts less its ends
  auto count = [&balance](const TopoDS_Vertex& vertex, int step) {
    for (auto& [v, n] : balance)
      if (v.IsSame(vertex)) {
        n += step;
        return;
      }
    balance.emplace_back(vertex, step);
  };
  std::vector<TopoDS_Edge> used;
  for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
    if (it.Value().ShapeType() != TopAbs_EDGE) continue;
    const TopoDS_Edge& edge = TopoDS::Edge(it.Value());
    if (edge.Orientation() != TopAbs_FORWARD && edge.Orientation() != TopAbs_REVERSED) continue;
    int uses = 0;
    for (const TopoDS_Edge& other : used)
      if (other.IsSame(edge)) {
        if (other.Orientation() == edge.Orientation()) return false;
        ++uses;
      }
    if (uses >= 2) return false;
    used.push_back(edge);
    TopoDS_Vertex first, last;
    TopExp::Vertices(edge, first, last, Standard_True);
    if (first.IsNull() || last.IsNull()) return false;
    count(first, 1);
    count(last, -1);
  }
  if (used.empty()) return false;
  for (const auto& [vertex, n] : balance)
    if (n != 0) return false;
  const std::vector<TopoDS_Edge> walk = occ_wireEdges(wire, face);
  if (walk.size() != used.size()) return false;
  const TopoDS_Edge& start = walk.front();
  const TopoDS_Edge& end = walk.back();
  // Where the walk starts and ends, in space and on the face (as the edges run).
  const TopoDS_Vertex v0 = TopExp::FirstVertex(start, Standard_True), v1 = TopExp::LastVertex(end, Standard_True);
  if (v0.IsNull() || v1.IsNull()) return false;
  const double tol = std::max(BRep_Tool::Tolerance(v0), BRep_Tool::Tolerance(v1));
  if (!v0.IsSame(v1) && BRep_Tool::Pnt(v0).Distance(BRep_Tool::Pnt(v1)) >= tol) return false;
  gp_Pnt2d a, b, p0, p1;
  BRep_Tool::UVPoints(start, face, a, b);
  p0 = start.Orientation() == TopAbs_REVERSED ? b : a;
  BRep_Tool::UVPoints(end, face, a, b);
  p1 = end.Orientation() == TopAbs_REVERSED ? a : b;
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  double u0 = 0, u1 = 0, s0 = 0, s1 = 0;
  surface->Bounds(u0, u1, s0, s1);
  const double du = std::fabs(p0.X() - p1.X()), dv = std::fabs(p0.Y() - p1.Y());
  if (du < 0.01 * (u1 - u0) && dv < 0.01 * (s1 - s0)) return true;
  gp_Pnt p;
  gp_Vec su, sv;
  surface->D1(0.5 * (p0.X() + p1.X()), 0.5 * (p0.Y() + p1.Y()), p, su, sv);
  const GeomAdaptor_Surface adaptor(surface);
  double reach = std::max(adaptor.UResolution(tol), adaptor.VResolution(tol));
  if (su.Magnitude() > Precision::Confusion()) reach = std::max(reach, tol / su.Magnitude());
  if (sv.Magnitude() > Precision::Confusion()) reach = std::max(reach, tol / sv.Magnitude());
  return std::max(du, dv) < 2.0 * reach;
}

// Whether a wire (of a forward face) whose curves on the face are all straight crosses itself:
// two of its segments meet other than at an end of both (within 1e-6 on the face), or overlap.
// Null when a curve is not a line: OpenCASCADE's sampled intersector answers then. The round
// faces of circular and straight edges between planes, cylinders and cones are bounded by iso
// lines of their surfaces, where the intersector cost more than the rest of the wire's checks.
std::optional<bool> filletStraightWireCrosses(const TopoDS_Wire& wire, const TopoDS_Face& face) {
  std::vector<std::pair<gp_Pnt2d, gp_Pnt2d>> segments;
  for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
    if (it.Value().ShapeType() != TopAbs_EDGE) continue;
    double t0 = 0, t1 = 0;
    const Handle(Geom2d_Curve) uv = BRep_Tool::CurveOnSurface(TopoDS::Edge(it.Value()), face, t0, t1);
    if (!filletStraight(uv) || !std::isfinite(t0) || !std::isfinite(t1)) return std::nullopt;
    const gp_Pnt2d a = uv->Value(t0), b = uv->Value(t1);
    if (a.Distance(b) > 1e-12) segments.emplace_back(a, b);
  }
  constexpr double kMeet = 1e-6;
  auto atEnd = [](const gp_Pnt2d& p, const std::pair<gp_Pnt2d, gp_Pnt2d>& segment) {
    return p.Distance(segment.first) <= kMeet || p.Distance(segment.second) <= kMeet;
  };
  for (size_t i = 0; i < segments.size(); ++i)
    for (size_t j = i + 1; j < segments.size(); ++j) {
      const auto& [p0, p1] = segments[i];
      const auto& [q0, q1] = segments[j];
      const gp_Vec2d r(p0, p1), s(q0, q1), pq(p0, q0);
      const double denominator = r.Crossed(s);
      if (std::fabs(denominator) > 1e-12 * r.Magnitude() * s.Magnitude()) {
        const double t = pq.Crossed(s) / denominator, u = pq.Crossed(r) / denominator;
        if (t < -1e-12 || t > 1.0 + 1e-12 || u < -1e-12 || u > 1.0 + 1e-12) continue;
        const gp_Pnt2d meet(p0.XY() + t * r.XY());
        if (!atEnd(meet, segments[i]) || !atEnd(meet, segments[j])) return true;
        continue;
      }
      // Parallel: crossing when on one line and overlapping over more than a point.
      if (std::fabs(pq.Crossed(r)) / r.Magnitude() > kMeet) continue;
      const double length = r.Magnitude();
      const gp_Vec2d along = r / length;
      const double a = pq.Dot(along), b = gp_Vec2d(p0, q1).Dot(along);
      if (std::min(length, std::max(a, b)) - std::max(0.0, std::min(a, b)) > kMeet) return true;
    }
  return false;
}

// Whether a shell is shown closed and consistently oriented in one pass: every face in it once
// and oriented; every edge but degenerate ones used twice, once each way as the faces run it (a
// seam twice by its face); the faces connected through their edges. Anything else (a free edge, an
// edge of three faces, a face twice, an edge neither forward nor reversed) is left to
// OpenCASCADE's check of the shell, which tells those cases apart: it maps the shell's edges to
// their faces twice over (for connection, then for closure), which cost as much as the checks of
// the faces the rounding made.
bool filletShellShownClosed(const TopoDS_Shell& shell) {
  struct Use {
    const TopoDS_TShape* edge;
    TopLoc_Location location;
    TopAbs_Orientation orientation;
    int face;
  };
  std::vector<Use> uses;
  std::vector<const TopoDS_TShape*> faces;
  for (TopoDS_Iterator it(shell); it.More(); it.Next()) {
    const TopoDS_Shape& face = it.Value();
    if (face.ShapeType() != TopAbs_FACE ||
        (face.Orientation() != TopAbs_FORWARD && face.Orientation() != TopAbs_REVERSED))
      return false;
    faces.push_back(face.TShape().get());
    for (TopoDS_Iterator wires(face); wires.More(); wires.Next()) {
      if (wires.Value().ShapeType() != TopAbs_WIRE) return false;
      for (TopoDS_Iterator edges(wires.Value()); edges.More(); edges.Next()) {
        const TopoDS_Shape& edge = edges.Value();
        if (edge.ShapeType() != TopAbs_EDGE ||
            (edge.Orientation() != TopAbs_FORWARD && edge.Orientation() != TopAbs_REVERSED))
          return false;
        if (BRep_Tool::Degenerated(TopoDS::Edge(edge))) continue;
        uses.push_back({edge.TShape().get(), edge.Location(), edge.Orientation(), int(faces.size() - 1)});
      }
    }
  }
  if (faces.empty()) return false;
  std::vector<const TopoDS_TShape*> sorted = faces;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
  std::vector<int> parent(faces.size());
  for (size_t i = 0; i < parent.size(); ++i) parent[i] = int(i);
  auto root = [&parent](int i) {
    while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
  };
  std::sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) { return a.edge < b.edge; });
  for (size_t i = 0; i < uses.size(); i += 2) {
    if (i + 1 >= uses.size()) return false;
    const Use& a = uses[i];
    const Use& b = uses[i + 1];
    if (a.edge != b.edge || (i + 2 < uses.size() && uses[i + 2].edge == a.edge) || !a.location.IsEqual(b.location) ||
        a.orientation == b.orientation)
      return false;
    parent[size_t(root(a.face))] = root(b.face);
  }
  for (size_t i = 0; i < faces.size(); ++i)
    if (root(int(i)) != root(0)) return false;
  return true;
}

}  // namespace

// Whether the rounded shape is sound: the checks of OpenCASCADE's whole-shape analysis, on what the
// rounding made. Every shell of a solid closed, every shell consistently oriented (a radius too
// large leaves gaps and overlaps: OpenCASCADE's shell check decides whenever the one pass over
// the edge uses cannot show it); on every face that is not a face of the shape before rounding
// (the round faces and the faces they cut), its wires closed in space and on the face, oriented,
// not crossing each other, its edges whole (a curve, a range) and their vertices on them. The
// faces the rounding kept are the shape's before rounding, and checking them again cost as much
// as the rounding of a few edges. Whether a wire crosses itself is asked of the faces the rounding
// made only (on a surface the shape before did not have): a face it cut keeps its surface and
// wire but where a round face meets it, along the round face's own edge, and that check was the
// dearest of a wire's (straight curves on faces are tested exactly, others by OpenCASCADE's
// intersector). A face with one wire is checked for bounding its side by the wire's signed area,
// one with several by OpenCASCADE's classification of its wires. Whether the curves on faces run
// along their edges is not sampled again: the rounding's last step makes every edge
// same-parameter within its tolerance (widening it where needed), and the read-back samples them
// against the converted edges anyway.
bool occ_roundedShapeSound(const TopoDS_Shape& before, const TopoDS_Shape& rounded) {
  // A solid's shells closed; every shell's faces agreeing in orientation.
  // The maps' nodes come from one pool, freed at once with it.
  const Handle(NCollection_IncAllocator) pool = new NCollection_IncAllocator;
  TopTools_MapOfShape inSolids(1, pool);
  for (TopExp_Explorer solids(rounded, TopAbs_SOLID); solids.More(); solids.Next())
    for (TopExp_Explorer shells(solids.Current(), TopAbs_SHELL); shells.More(); shells.Next())
      inSolids.Add(shells.Current());
  for (TopExp_Explorer shells(rounded, TopAbs_SHELL); shells.More(); shells.Next()) {
    if (inSolids.Contains(shells.Current()) && filletShellShownClosed(TopoDS::Shell(shells.Current()))) continue;
    const Handle(BRepCheck_Shell) shell = new BRepCheck_Shell(TopoDS::Shell(shells.Current()));
    if (!filletStatusClear(shell->Status()) ||
        (inSolids.Contains(shells.Current()) && shell->Closed() != BRepCheck_NoError) ||
        shell->Orientation() != BRepCheck_NoError)
      return false;
  }
  TopTools_IndexedMapOfShape kept(1, pool);
  TopExp::MapShapes(before, TopAbs_FACE, kept);
  std::vector<const Geom_Surface*> surfaces;
  for (int f = 1; f <= kept.Extent(); ++f) {
    TopLoc_Location location;
    surfaces.push_back(BRep_Tool::Surface(TopoDS::Face(kept(f)), location).get());
  }
  TopTools_MapOfShape edges(1, pool);
  NCollection_DataMap<TopoDS_Shape, Handle(BRepCheck_Vertex), TopTools_ShapeMapHasher> vertices(1, pool);
  TopTools_IndexedMapOfShape faces(1, pool);
  TopExp::MapShapes(rounded, TopAbs_FACE, faces);
  for (int f = 1; f <= faces.Extent(); ++f) {
    if (kept.Contains(faces(f))) continue;
    const TopoDS_Face& face = TopoDS::Face(faces(f));
    const Handle(BRepCheck_Face) faceCheck = new BRepCheck_Face(face);
    if (!filletStatusClear(faceCheck->Status())) return false;
    TopLoc_Location location;
    const Geom_Surface* surface = BRep_Tool::Surface(face, location).get();
    const bool made = std::find(surfaces.begin(), surfaces.end(), surface) == surfaces.end();
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    int wires = 0;
    for (TopoDS_Iterator it(forward); it.More(); it.Next()) {
      if (it.Value().ShapeType() != TopAbs_WIRE) continue;
      ++wires;
      const TopoDS_Wire& wire = TopoDS::Wire(it.Value());
      if (!filletWireClosed(wire, forward)) return false;
      if (made) {
        if (const std::optional<bool> crosses = filletStraightWireCrosses(wire, forward)) {
          if (*crosses) return false;
          continue;
        }
        const Handle(BRepCheck_Wire) check = new BRepCheck_Wire(wire);
        TopoDS_Edge crossing1, crossing2;
        if (!filletStatusClear(check->Status()) ||
            check->SelfIntersect(forward, crossing1, crossing2) != BRepCheck_NoError)
          return false;
      }
    }
    const bool whole = filletEveryEdge(face, [&](const TopoDS_Edge& edge) {
      if (!edges.Add(edge)) return true;
      const Handle(BRepCheck_Edge) edgeCheck = new BRepCheck_Edge(edge);
      if (!filletStatusClear(edgeCheck->Status())) return false;
      for (TopoDS_Iterator ends(edge); ends.More(); ends.Next()) {
        if (ends.Value().ShapeType() != TopAbs_VERTEX) continue;
        Handle(BRepCheck_Vertex) vertex;
        if (!vertices.Find(ends.Value(), vertex)) {
          vertex = new BRepCheck_Vertex(TopoDS::Vertex(ends.Value()));
          if (!filletStatusClear(vertex->Status())) return false;
          vertices.Bind(ends.Value(), vertex);
        }
        vertex->InContext(edge);
        if (!filletStatusClear(vertex->StatusOnShape(edge))) return false;
      }
      return true;
    });
    if (!whole) return false;
    if (wires == 1 && !face.Infinite()) {
      if (!filletSingleWireBounds(forward)) return false;
    } else if (faceCheck->IntersectWires() != BRepCheck_NoError || faceCheck->ClassifyWires() != BRepCheck_NoError ||
               faceCheck->OrientationOfWires() != BRepCheck_NoError) {
      return false;
    }
  }
  return true;
}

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
    shape = FilletAnalyticShape().build(shape);
    const TopoDS_Shape before = shape;
    const double tol = 1e-3 + 10.0 * m_brep->GetTolerance();
    // Fillets first, then chamfers on the rounded shape (edges found again by position).
    for (int pass = 0; pass < 2; ++pass) {
      const bool chamfers = pass == 1;
      TopTools_IndexedMapOfShape edges;
      // Each maker maps the whole shape: made only for a pass that has edges.
      std::optional<BRepFilletAPI_MakeFillet> fillet;
      std::optional<BRepFilletAPI_MakeChamfer> chamfer;
      for (const IwFilletSolver* solver : m_solvers) {
        if (solver->IsChamfer() != chamfers) continue;
        if (edges.IsEmpty()) TopExp::MapShapes(shape, TopAbs_EDGE, edges);
        TopoDS_Edge edge;
        bool forward = true;
        if (!findShapeEdge(edges, *solver->GetEdgeuse()->GetEdge(), tol, edge, forward))
          return fail("an edge to round is not in the shape");
        const double r0 = forward ? solver->GetStartSize() : solver->GetEndSize();
        const double r1 = forward ? solver->GetEndSize() : solver->GetStartSize();
        if (chamfers) {
          if (!chamfer) chamfer.emplace(shape);
          chamfer->Add((r0 + r1) / 2.0, edge);
        } else {
          if (!fillet) fillet.emplace(shape);
          if (r0 == r1)
            fillet->Add(r0, edge);
          else
            fillet->Add(r0, r1, edge);
        }
      }
      if (chamfer) {
        chamfer->Build();
        if (!chamfer->IsDone()) return fail("OpenCASCADE could not chamfer the edges");
        shape = chamfer->Shape();
      } else if (fillet) {
        fillet->Build();
        if (!fillet->IsDone()) return fail("OpenCASCADE could not fillet the edges");
        shape = fillet->Shape();
      }
    }
    if (shape.IsNull() || !occ_roundedShapeSound(before, shape)) return fail("the rounded solid is not valid");
    IwBrep rounded(m_context, m_brep->GetTolerance());
    if (!occ_fromShape(shape, rounded, kFilleting)) return fail("the rounded solid could not be read back");
    if (TopExp_Explorer(shape, TopAbs_SOLID).More() && rounded.IsManifoldSolid() != 1) {
      // A face closed on itself (the round of a circular edge) whose seam uses were not paired is
      // read back as two faces, so that every edge of the b-rep bounds two different face sides.
      ShapeUpgrade_ShapeDivideClosed divide(shape);
      divide.SetNbSplitPoints(1);
      IwBrep halves(m_context, m_brep->GetTolerance());
      if (divide.Perform() && occ_fromShape(divide.Result(), halves, kFilleting) && halves.IsManifoldSolid() == 1) {
        IwTA<IwFace*> first;
        rounded.GetFaces(first);
        rounded.RemoveFaces(first);
        rounded.TakeOver(halves);
      }
    }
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
