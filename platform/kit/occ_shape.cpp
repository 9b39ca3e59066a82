// Shapes back into b-reps, and the b-rep operations OpenCASCADE computes on the b-rep's shape:
// ray casting, the tight bounding box and the boolean trees of IwMerge. Every OpenCASCADE
// exception is caught here; the kit answers 1001.

#include "platform/kit/IwBrep.h"
#include "platform/kit/IwMerge.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/NLib.h"
#include "platform/kit/occ_topo.h"

#include <BOPAlgo_Builder.hxx>
#include <BRepAdaptor_Curve2d.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Line.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <NCollection_IncAllocator.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

// occ_geom.cpp and occ_topo.cpp
curve* occ_fromGeomCurve(const Handle(Geom_BSplineCurve)& g, bool rational, const IwMemPool* pool);
curve* occ_fromGeomCurve(const Handle(Geom2d_BSplineCurve)& g, bool rational, const IwMemPool* pool);
IwBSplineSurface* occ_kitSurface(IwContext& context, const Handle(Geom_BSplineSurface)& g);

namespace {

// The fit check's samples of a curve on a face against its edge: seven, inside [first, last].
constexpr int kFitSamples = 7;
using FitPoints = std::array<gp_Pnt, kFitSamples>;

double fitParameter(double first, double last, int i) { return first + (last - first) * (i + 0.37) / kFitSamples; }

// The edge's curve at the samples of [first, last], or its vertex when edgeCurve is null.
FitPoints edgeFitPoints(const Geom_Curve* edgeCurve, const TopoDS_Edge& edge, double first, double last) {
  FitPoints points;
  if (!edgeCurve) {
    points.fill(BRep_Tool::Pnt(TopExp::FirstVertex(edge)));
    return points;
  }
  // Through an adaptor, which evaluates a B-spline from the polynomial of its span, made once per
  // span the samples meet.
  const GeomAdaptor_Curve curve{Handle(Geom_Curve)(edgeCurve)};
  for (int i = 0; i < kFitSamples; ++i) points[size_t(i)] = curve.Value(fitParameter(first, last, i));
  return points;
}

double fitTolerance(const TopoDS_Edge& edge) { return std::max(BRep_Tool::Tolerance(edge), Precision::Confusion()); }

template <class Surface>
bool fitsAt(const Surface& surface, const Geom2d_Curve& uv, const FitPoints& points, double tol, double first,
            double last) {
  for (int i = 0; i < kFitSamples; ++i) {
    const gp_Pnt2d p = uv.Value(fitParameter(first, last, i));
    if (surface.Value(p.X(), p.Y()).Distance(points[size_t(i)]) > tol) return false;
  }
  return true;
}

}  // namespace

// Whether a curve on a face, on the face's surface, runs along the edge's curve (or stays on the
// vertex of a degenerate edge, edgeCurve null) within the edge's tolerance, at seven samples of
// [first, last] (also used by occ_fillet.cpp). A circle and a surface converted to B-splines over
// equal ranges share their parameters; a circle over part of a cylinder's turn, converted alone,
// keeps them only at its ends and knots and parts from the face between them, which samples
// inside every span find.
bool occ_curveOnFaceFits(const Geom_Surface& surface, const Geom2d_Curve& uv, const Geom_Curve* edgeCurve,
                         const TopoDS_Edge& edge, double first, double last) {
  return fitsAt(surface, uv, edgeFitPoints(edgeCurve, edge, first, last), fitTolerance(edge), first, last);
}

// The order of a wire's edges (occ_topo.h): from the wire's first edge on, each next edge the only
// one left that starts where the last one ended, in space (the same vertex) and on the face
// (within 1e-6, far below a period, so that a seam's two uses are told apart), the last ending
// where the first starts. OpenCASCADE's walk, taken when that fails (an edge with no next or with
// two), maps the wire's vertices and edges first and cost as much as reading the face's curves.
std::vector<TopoDS_Edge> occ_wireEdges(const TopoDS_Wire& wire, const TopoDS_Face& face) {
  struct Use {
    TopoDS_Edge edge;
    TopoDS_Vertex first, last;
    gp_Pnt2d start, end;
  };
  std::vector<Use> uses;
  for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
    if (it.Value().ShapeType() != TopAbs_EDGE ||
        (it.Value().Orientation() != TopAbs_FORWARD && it.Value().Orientation() != TopAbs_REVERSED))
      continue;
    Use use;
    use.edge = TopoDS::Edge(it.Value());
    TopExp::Vertices(use.edge, use.first, use.last, Standard_True);
    gp_Pnt2d a, b;
    BRep_Tool::UVPoints(use.edge, face, a, b);
    const bool reversed = use.edge.Orientation() == TopAbs_REVERSED;
    use.start = reversed ? b : a;
    use.end = reversed ? a : b;
    uses.push_back(use);
  }
  constexpr double kMeet = 1e-6;
  bool chained = !uses.empty() && !uses[0].first.IsNull();
  for (size_t i = 1; i < uses.size() && chained; ++i) {
    size_t next = 0, found = 0;
    for (size_t j = i; j < uses.size(); ++j)
      if (uses[j].first.IsSame(uses[i - 1].last) && uses[j].start.Distance(uses[i - 1].end) <= kMeet) next = j, ++found;
    chained = found == 1;
    if (chained) std::swap(uses[i], uses[next]);
  }
  std::vector<TopoDS_Edge> edges;
  if (chained && uses.back().last.IsSame(uses[0].first) && uses.back().end.Distance(uses[0].start) <= kMeet) {
    for (const Use& use : uses) edges.push_back(use.edge);
    return edges;
  }
  for (BRepTools_WireExplorer it(wire, face); it.More(); it.Next())
    if (it.Current().Orientation() == TopAbs_FORWARD || it.Current().Orientation() == TopAbs_REVERSED)
      edges.push_back(it.Current());
  return edges;
}

namespace {

void reportFailure(const char* operation, const Standard_Failure& failure) {
  iwos_ErrorMessage(IW_FAILURE, operation, 0, failure.GetMessageString());
}

// ---- Shape to b-rep ----

// The kit's records are clamped: periodic B-splines are unrolled first.
Handle(Geom_BSplineCurve) clamped(const Handle(Geom_BSplineCurve)& g) {
  if (!g->IsPeriodic()) return g;
  Handle(Geom_BSplineCurve) copy = Handle(Geom_BSplineCurve)::DownCast(g->Copy());
  copy->SetNotPeriodic();
  return copy;
}

Handle(Geom2d_BSplineCurve) clamped(const Handle(Geom2d_BSplineCurve)& g) {
  if (!g->IsPeriodic()) return g;
  Handle(Geom2d_BSplineCurve) copy = Handle(Geom2d_BSplineCurve)::DownCast(g->Copy());
  copy->SetNotPeriodic();
  return copy;
}

// The kit curve of a B-spline in space or on a surface (in the plane z = 0).
template <class Spline>
IwBSplineCurve* kitCurve(IwContext& context, const Handle(Spline)& periodic) {
  const Handle(Spline) g = clamped(periodic);
  curve* record = occ_fromGeomCurve(g, g->IsRational(), context.GetMemPoolPointer());
  if (!record) return nullptr;
  auto* result = new (context) IwBSplineCurve(3, record);
  iwos_Free(record);
  return result;
}

// A straight segment from a to b over [first, last] as a B-spline of degree 1: what the conversion
// of a line makes, made directly.
template <class Spline, class Poles, class Point>
Handle(Spline) straightSpline(const Point& a, const Point& b, double first, double last) {
  Poles poles(1, 2);
  poles(1) = a;
  poles(2) = b;
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = first;
  knots(2) = last;
  TColStd_Array1OfInteger mults(1, 2);
  mults.Init(2);
  return new Spline(poles, knots, mults, 1);
}

// The B-spline of a curve on a face over its range: its own when it is one, else the trimmed
// curve converted (a line keeps its parameters; a circle keeps them at its ends and knots).
Handle(Geom2d_BSplineCurve) bsplineOf(const BRepAdaptor_Curve2d& adaptor) {
  if (adaptor.GetType() == GeomAbs_BSplineCurve) return adaptor.BSpline();
  const double first = adaptor.FirstParameter(), last = adaptor.LastParameter();
  if (adaptor.GetType() == GeomAbs_Line && first < last)
    return straightSpline<Geom2d_BSplineCurve, TColgp_Array1OfPnt2d>(adaptor.Value(first), adaptor.Value(last), first, last);
  return Geom2dConvert::CurveToBSplineCurve(
      new Geom2d_TrimmedCurve(adaptor.Curve(), adaptor.FirstParameter(), adaptor.LastParameter()));
}

// The B-spline of an edge's 3D curve, placed: its own, else the curve over the edge's range
// converted.
Handle(Geom_BSplineCurve) bsplineOf(const TopoDS_Edge& edge, double& first, double& last) {
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  if (curve.IsNull()) return nullptr;
  const Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(curve);
  if (!spline.IsNull()) return spline;
  if (const Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(curve); !line.IsNull() && first < last)
    return straightSpline<Geom_BSplineCurve, TColgp_Array1OfPnt>(line->Value(first), line->Value(last), first, last);
  return GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(curve, first, last));
}

// The B-spline surface of a face, placed: its own; its plane's over the face's parameter bounds
// (the plane's parameters kept, so its curves on the face fit unchanged); any other surface over
// those bounds converted (u0 … v1, the face's parameter bounds). Null when the bounds are empty.
Handle(Geom_BSplineSurface) bsplineOf(const TopoDS_Face& face, double u0, double u1, double v0, double v1) {
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return nullptr;
  const Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(surface);
  if (!spline.IsNull()) return spline;
  if (!(u0 < u1) || !(v0 < v1)) return nullptr;
  const Handle(Geom_BSplineSurface) converted =
      GeomConvert::SurfaceToBSplineSurface(new Geom_RectangularTrimmedSurface(surface, u0, u1, v0, v1));
  // Made here, it is unrolled in place (the kit's records are clamped), so that occ_kitSurface
  // need not copy it; the surface stays the same.
  if (converted->IsUPeriodic()) converted->SetUNotPeriodic();
  if (converted->IsVPeriodic()) converted->SetVNotPeriodic();
  return converted;
}

// The B-spline surface g over [lo, hi] in u (lo at most its start, hi at least its end): its first
// and last spans' polynomials carried on to lo and hi, the surface itself unchanged. A curve on a
// face may run past its surface's end (the whole-shape conversion of a cylinder whose turn starts
// away from parameter 0 gives one), where OpenCASCADE evaluates the end span's polynomial on; the
// kit's records end at their last knot. Each end span, made a span of its own (its inner knot
// raised to the degree), is a rational Bezier piece in every column of poles, whose poles over
// the longer range de Casteljau's steps at the new end's parameter give.
Handle(Geom_BSplineSurface) extendedInU(const Handle(Geom_BSplineSurface)& g, double lo, double hi) {
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  g->Bounds(u0, u1, v0, v1);
  const bool before = lo < u0, after = hi > u1;
  if (!before && !after) return g;
  const Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(g->Copy());
  const int p = s->UDegree();
  if (s->NbUKnots() > 2) {
    if (after) s->InsertUKnot(s->UKnot(s->NbUKnots() - 1), p, 0.0, Standard_False);
    if (before) s->InsertUKnot(s->UKnot(2), p, 0.0, Standard_False);
  }
  const int nu = s->NbUPoles(), nv = s->NbVPoles(), nk = s->NbUKnots();
  TColgp_Array2OfPnt poles(1, nu, 1, nv);
  TColStd_Array2OfReal weights(1, nu, 1, nv);
  s->Poles(poles);
  s->Weights(weights);
  TColStd_Array1OfReal uKnots(1, nk), vKnots(1, s->NbVKnots());
  TColStd_Array1OfInteger uMults(1, nk), vMults(1, s->NbVKnots());
  s->UKnots(uKnots);
  s->VKnots(vKnots);
  s->UMultiplicities(uMults);
  s->VMultiplicities(vMults);
  // One end's Bezier poles (first: the p + 1 from index first on) over [a, b] carried to the
  // piece [a, b + t (b - a)] (toEnd) or [a + t (b - a), b], in homogeneous coordinates.
  auto carry = [&](int first, double t, bool toEnd) {
    std::vector<gp_XYZ> w(size_t(p) + 1);
    std::vector<double> h(size_t(p) + 1);
    std::vector<gp_XYZ> outW(size_t(p) + 1);
    std::vector<double> outH(size_t(p) + 1);
    for (int j = 1; j <= nv; ++j) {
      for (int i = 0; i <= p; ++i) {
        h[size_t(i)] = weights(first + i, j);
        w[size_t(i)] = poles(first + i, j).XYZ() * h[size_t(i)];
      }
      // Level k of de Casteljau's triangle in place: w[i] for i <= p - k.
      outW[0] = w[0], outH[0] = h[0];
      outW[size_t(p)] = w[size_t(p)], outH[size_t(p)] = h[size_t(p)];
      for (int k = 1; k <= p; ++k) {
        for (int i = 0; i <= p - k; ++i) {
          w[size_t(i)] = w[size_t(i)] * (1.0 - t) + w[size_t(i) + 1] * t;
          h[size_t(i)] = h[size_t(i)] * (1.0 - t) + h[size_t(i) + 1] * t;
        }
        // [0, t]: the first point of each level; [t, 1]: the last.
        const size_t at = toEnd ? size_t(k) : size_t(p - k);
        outW[at] = toEnd ? w[0] : w[size_t(p - k)];
        outH[at] = toEnd ? h[0] : h[size_t(p - k)];
      }
      for (int i = 0; i <= p; ++i) {
        weights(first + i, j) = outH[size_t(i)];
        poles(first + i, j) = gp_Pnt(outW[size_t(i)] / outH[size_t(i)]);
      }
    }
  };
  if (after) {
    const double a = uKnots(nk - 1), b = uKnots(nk);
    carry(nu - p, (hi - a) / (b - a), true);
    uKnots(nk) = hi;
  }
  if (before) {
    const double a = uKnots(1), b = uKnots(2);
    carry(1, (lo - a) / (b - a), false);
    uKnots(1) = lo;
  }
  return new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults, p, s->VDegree());
}

// The B-spline surface g over at least [u0, u1] x [v0, v1] (extendedInU in each direction); g
// itself when it covers them or is periodic.
Handle(Geom_BSplineSurface) covering(const Handle(Geom_BSplineSurface)& g, double u0, double u1, double v0,
                                     double v1) {
  if (g->IsUPeriodic() || g->IsVPeriodic()) return g;
  constexpr double kPast = 1e-9;
  double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
  g->Bounds(a0, a1, b0, b1);
  const bool inU = u0 < a0 - kPast || u1 > a1 + kPast, inV = v0 < b0 - kPast || v1 > b1 + kPast;
  if (!inU && !inV) return g;
  Handle(Geom_BSplineSurface) s = inU ? extendedInU(g, std::min(u0, a0), std::max(u1, a1)) : g;
  if (inV) {
    if (s == g) s = Handle(Geom_BSplineSurface)::DownCast(g->Copy());
    s->ExchangeUV();
    s = extendedInU(s, std::min(v0, b0), std::max(v1, b1));
    s->ExchangeUV();
  }
  return s;
}

class ShapeReader {
public:
  explicit ShapeReader(IwBrep& brep) : m_brep(brep), m_context(brep.GetContext()) {}

  // Reads the shape's curves and surfaces as B-splines converted one by one. With checkFit, false
  // when a converted curve on a face no longer runs along its converted edge (the caller then
  // reads the shape of the whole-shape conversion, which refits those curves).
  bool read(const TopoDS_Shape& shape, bool checkFit) {
    m_checkFit = checkFit;
    TopExp::MapShapes(shape, TopAbs_VERTEX, m_vertexMap);
    TopExp::MapShapes(shape, TopAbs_EDGE, m_edgeMap);
    TopTools_IndexedMapOfShape faceMap(1, m_pool);
    TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
    for (int i = 1; i <= m_vertexMap.Extent(); ++i) {
      const TopoDS_Vertex& vertex = TopoDS::Vertex(m_vertexMap(i));
      const gp_Pnt p = BRep_Tool::Pnt(vertex);
      m_vertices.push_back(m_staging.AddVertex(IwPoint3d(p.X(), p.Y(), p.Z()), BRep_Tool::Tolerance(vertex)));
    }
    for (int i = 1; i <= m_edgeMap.Extent(); ++i)
      if (!readEdge(TopoDS::Edge(m_edgeMap(i).Oriented(TopAbs_FORWARD)))) return false;
    for (int i = 1; i <= faceMap.Extent(); ++i)
      if (!readFace(TopoDS::Face(faceMap(i)))) return false;
    m_staging.LinkRadials();
    return true;
  }

  // The read b-rep's pieces, moved into the target once everything converted.
  void commit() {
    m_brep.TakeOver(m_staging);
    m_brep.LinkRadials();
  }

private:
  bool readEdge(const TopoDS_Edge& edge) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(edge, first, last);
    if (first.IsNull() || last.IsNull()) return false;
    IwVertex* start = m_vertices[size_t(m_vertexMap.FindIndex(first) - 1)];
    IwVertex* end = m_vertices[size_t(m_vertexMap.FindIndex(last) - 1)];
    const double tol = BRep_Tool::Tolerance(edge);
    if (BRep_Tool::Degenerated(edge)) {
      double t0 = 0.0, t1 = 1.0;
      BRep_Tool::Range(edge, t0, t1);
      IwTA<IwVector3d> points;
      points.Add(start->GetPoint());
      points.Add(start->GetPoint());
      IwTA<uint32_t> mults;
      mults.Add(2), mults.Add(2);
      IwTA<double> knots;
      knots.Add(t0), knots.Add(t1);
      IwBSplineCurve* point = nullptr;
      if (!(t0 < t1) ||
          IwBSplineCurve::CreateCanonical(m_context, 3, 1, points, 5, mults, knots, 1, nullptr, nullptr, point) !=
              IW_SUCCESS)
        return false;
      m_edges.push_back(m_staging.AddEdge(point, IwExtent1d(t0, t1), start, start, tol, true));
      m_curves.emplace_back();
      return true;
    }
    double t0 = 0.0, t1 = 0.0;
    const Handle(Geom_BSplineCurve) g = bsplineOf(edge, t0, t1);
    IwBSplineCurve* c = g.IsNull() ? nullptr : kitCurve(m_context, g);
    if (!c) return false;
    const IwExtent1d natural = c->GetNaturalInterval();
    const IwExtent1d interval(std::max(t0, natural.GetMin()), std::min(t1, natural.GetMax()));
    m_edges.push_back(m_staging.AddEdge(c, interval, start, end, tol, false));
    m_curves.push_back(g);
    return true;
  }

  bool readFace(const TopoDS_Face& face) {
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    BRepTools::UVBounds(forward, u0, u1, v0, v1);
    Handle(Geom_BSplineSurface) g = bsplineOf(forward, u0, u1, v0, v1);
    if (!g.IsNull()) g = covering(g, u0, u1, v0, v1);
    IwBSplineSurface* s = g.IsNull() ? nullptr : occ_kitSurface(m_context, g);
    if (!s) return false;
    const GeomAdaptor_Surface surfaceAdaptor(g);
    IwFace* kitFace = m_staging.AddFace(s, IwExtent2d(IwVector2d(u0, v0), IwVector2d(u1, v1)),
                                        BRep_Tool::Tolerance(forward), face.Orientation() == TopAbs_REVERSED);
    // The outer wire first, then the others in the face's order.
    const TopoDS_Wire outer = BRepTools::OuterWire(forward);
    std::vector<TopoDS_Wire> wires;
    if (!outer.IsNull()) wires.push_back(outer);
    for (TopoDS_Iterator it(forward); it.More(); it.Next())
      if (it.Value().ShapeType() == TopAbs_WIRE && !it.Value().IsSame(outer)) wires.push_back(TopoDS::Wire(it.Value()));
    for (const TopoDS_Wire& wire : wires) {
      IwTA<IwEdge*> edges;
      IwTA<int32_t> orientations;
      IwTA<IwBSplineCurve*> uvCurves;
      bool ok = true;
      for (const TopoDS_Edge& edge : occ_wireEdges(wire, forward)) {
        const TopAbs_Orientation o = edge.Orientation();
        const int index = m_edgeMap.FindIndex(edge);
        BRepAdaptor_Curve2d adaptor2d(edge, forward);
        const Handle(Geom2d_BSplineCurve) uvSpline = bsplineOf(adaptor2d);
        ok = index > 0 && !uvSpline.IsNull() && (!m_checkFit || fits(surfaceAdaptor, adaptor2d, *uvSpline, size_t(index - 1), edge));
        IwBSplineCurve* uv = ok ? kitCurve(m_context, uvSpline) : nullptr;
        ok = uv != nullptr;
        if (!ok) break;
        edges.Add(m_edges[size_t(index - 1)]);
        orientations.Add(o == TopAbs_FORWARD ? 1 : 2);
        uvCurves.Add(uv);
      }
      if (!ok || m_staging.AddLoop(kitFace, edges, orientations, uvCurves) != IW_SUCCESS) {
        if (!ok)
          for (IwBSplineCurve* uv : uvCurves) delete uv;
        return false;
      }
    }
    return true;
  }

  // occ_curveOnFaceFits for a curve on a face of edge i, with the edge's points at the samples
  // computed once for its uses over the same range, a straight curve on the face evaluated as the
  // line it converts to exactly, and the surface through the face's adaptor, which evaluates a
  // B-spline from the polynomial of the span last met (made once per span: the samples of a curve
  // on the face run span by span, those along a seam within one).
  bool fits(const GeomAdaptor_Surface& surface, const BRepAdaptor_Curve2d& adaptor2d, const Geom2d_BSplineCurve& uvSpline,
            size_t i, const TopoDS_Edge& edge) {
    const double first = adaptor2d.FirstParameter(), last = adaptor2d.LastParameter();
    if (m_fitPoints.size() < m_curves.size()) m_fitPoints.resize(m_curves.size());
    std::optional<EdgeFitPoints>& cached = m_fitPoints[i];
    if (!cached || cached->first != first || cached->last != last)
      cached = EdgeFitPoints{first, last, edgeFitPoints(m_curves[i].get(), edge, first, last)};
    if (adaptor2d.GetType() == GeomAbs_Line)
      return fitsAt(surface, Geom2d_Line(adaptor2d.Line()), cached->points, fitTolerance(edge), first, last);
    return fitsAt(surface, uvSpline, cached->points, fitTolerance(edge), first, last);
  }

  struct EdgeFitPoints {
    double first = 0.0, last = 0.0;
    FitPoints points;
  };

  IwBrep& m_brep;
  IwContext& m_context;
  IwBrep m_staging{m_context, m_brep.GetTolerance()};
  std::vector<std::optional<EdgeFitPoints>> m_fitPoints;  // by edge index, once sampled
  // The maps' nodes come from one pool, freed at once with it.
  const Handle(NCollection_IncAllocator) m_pool = new NCollection_IncAllocator;
  TopTools_IndexedMapOfShape m_vertexMap{1, m_pool}, m_edgeMap{1, m_pool};
  std::vector<IwVertex*> m_vertices;
  std::vector<IwEdge*> m_edges;
  std::vector<Handle(Geom_BSplineCurve)> m_curves;  // the converted 3D curve of each edge, null when degenerate
  bool m_checkFit = false;
};

}  // namespace

// The shape a boolean can take: a b-rep whose faces share no edges is sewn first, and a closed
// shell becomes a solid with its faces turned outwards (also used by occ_offset.cpp).
TopoDS_Shape occ_solidOf(const IwBrep& brep, const char* operation) {
  TopoDS_Shape shape = occ_toShape(brep, operation, nullptr);
  if (shape.IsNull() || shape.ShapeType() == TopAbs_SOLID) return shape;
  BRepBuilderAPI_Sewing sewing(std::max(brep.GetTolerance(), 1e-6));
  sewing.Add(shape);
  sewing.Perform();
  const TopoDS_Shape sewn = sewing.SewedShape();
  if (sewn.IsNull()) return shape;
  TopExp_Explorer shells(sewn, TopAbs_SHELL);
  if (!shells.More()) return sewn;
  const TopoDS_Shell shell = TopoDS::Shell(shells.Current());
  if (!BRep_Tool::IsClosed(shell)) return sewn;
  BRepBuilderAPI_MakeSolid maker(shell);
  if (!maker.IsDone()) return sewn;
  TopoDS_Solid solid = maker.Solid();
  BRepLib::OrientClosedSolid(solid);
  return solid;
}

namespace {

}  // namespace

// A kit surface in context from an OpenCASCADE one (also used by occ_surfaceOps.cpp); null when
// the record cannot be made.
IwBSplineSurface* occ_kitSurface(IwContext& context, const Handle(Geom_BSplineSurface)& periodic) {
  // The kit's records are clamped: periodic directions are unrolled first.
  Handle(Geom_BSplineSurface) g = periodic;
  if (g->IsUPeriodic() || g->IsVPeriodic()) {
    g = Handle(Geom_BSplineSurface)::DownCast(periodic->Copy());
    if (g->IsUPeriodic()) g->SetUNotPeriodic();
    if (g->IsVPeriodic()) g->SetVNotPeriodic();
  }
  const int nu = g->NbUPoles(), nv = g->NbVPoles(), p = g->UDegree(), q = g->VDegree();
  TColStd_Array1OfReal us(1, nu + p + 1), vs(1, nv + q + 1);
  g->UKnotSequence(us);
  g->VKnotSequence(vs);
  surface* s = nlib_newSurface(nu - 1, nv - 1, short(p), short(q), nu + p, nv + q, context.GetMemPoolPointer());
  if (!s) return nullptr;
  for (int i = 0; i <= nu + p; ++i) s->knu->U[i] = us(i + 1);
  for (int j = 0; j <= nv + q; ++j) s->knv->U[j] = vs(j + 1);
  const bool rational = g->IsURational() || g->IsVRational();
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      const gp_Pnt& P = g->Pole(i + 1, j + 1);
      if (rational) {
        const double w = g->Weight(i + 1, j + 1);
        s->net->Pw[i][j] = {P.X() * w, P.Y() * w, P.Z() * w, w};
      } else {
        s->net->Pw[i][j] = {P.X(), P.Y(), P.Z(), NLIB_NONRATIONAL};
      }
    }
  IwBSplineSurface* result = nullptr;
  if (nlib_isValidSurface(s)) result = new (context) IwBSplineSurface(static_cast<const void*>(s));
  iwos_Free(s);
  return result;
}

bool occ_fromShape(const TopoDS_Shape& shape, IwBrep& brep, const char* operation) {
  try {
    {
      ShapeReader reader(brep);
      if (reader.read(shape, true)) {
        reader.commit();
        return true;
      }
    }
    // Some curve on a face did not fit its converted edge: the whole-shape conversion (far
    // slower) refits every curve on a face to its edge.
    ShapeReader reader(brep);
    if (!reader.read(BRepBuilderAPI_NurbsConvert(shape, Standard_True).Shape(), false)) return false;
    reader.commit();
    return true;
  } catch (const Standard_Failure& failure) {
    reportFailure(operation, failure);
  } catch (const std::exception&) {
  }
  return false;
}

// ---- The cached shape ----

struct OccShapeCache {
  uint64_t fingerprint = 0;
  TopoDS_Shape shape;
  TopTools_IndexedMapOfShape faceIndex;
  double intersectorTolerance = -1.0;
  std::unique_ptr<IntCurvesFace_ShapeIntersector> intersector;

  // The b-rep's shape, rebuilt when its fingerprint changed; null when it cannot be built.
  static OccShapeCache* of(const IwBrep& brep, const char* operation);
  static uint64_t fingerprintOf(const IwBrep& brep);
};

void occ_freeShapeCache(OccShapeCache* cache) { delete cache; }

namespace {

// FNV-1a over 8-byte words of the values (a byte at a time made the hash cost more than the
// ray it guards).
struct Fingerprint {
  uint64_t h = 1469598103934665603ull;
  template <class T>
  void add(const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    size_t i = 0;
    for (; i + 8 <= sizeof(T); i += 8) {
      uint64_t word = 0;
      std::memcpy(&word, bytes + i, 8);
      h = (h ^ word) * 1099511628211ull;
    }
    for (; i < sizeof(T); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  }
  void add(const curve* c) {
    add(c ? c->pol->n : -1);
    if (!c) return;
    for (int32_t i = 0; i <= c->knt->m; ++i) add(c->knt->U[i]);
    for (int32_t i = 0; i <= c->pol->n; ++i) add(c->pol->Pw[i]);
  }
};

void addSurface(Fingerprint& f, const IwSurface* s) {
  const surface* record =
      s && s->IsKindOf(IW_KIND_BSPLINE_SURFACE) ? static_cast<const IwBSplineSurface*>(s)->GetGwNurbPointer() : nullptr;
  f.add(record);
  if (!record) return;
  for (int32_t i = 0; i <= record->knu->m; ++i) f.add(record->knu->U[i]);
  for (int32_t i = 0; i <= record->knv->m; ++i) f.add(record->knv->U[i]);
  for (int32_t i = 0; i <= record->net->n; ++i)
    for (int32_t j = 0; j <= record->net->m; ++j) f.add(record->net->Pw[i][j]);
}

}  // namespace

// Everything the shape is built from: the lists (read in place, without copies: the hash runs
// before every query), tolerances, the geometry records and the uses.
uint64_t OccShapeCache::fingerprintOf(const IwBrep& brep) {
  Fingerprint f;
  f.add(brep.m_tolerance);
  for (const IwVertex* v : brep.m_vertices) {
    f.add(v);
    f.add(v->GetPoint());
    f.add(v->GetTolerance());
  }
  for (const IwEdge* e : brep.m_edges) {
    f.add(e);
    f.add(e->GetInterval());
    f.add(e->GetTolerance());
    f.add(e->GetStartVertex());
    f.add(e->GetEndVertex());
    const IwCurve* c = e->GetCurve();
    f.add(c && c->IsKindOf(IW_KIND_BSPLINE_CURVE) ? static_cast<const IwBSplineCurve*>(c)->GetGwNurbPointer()
                                                  : nullptr);
    for (const IwEdgeuse* use : e->GetEdgeuses()) {
      f.add(use->GetOwningLoopuse());
      f.add(use->GetOrientation());
      const IwBSplineCurve* uv = use->GetOwnUVTrimCurve();
      f.add(uv ? uv->GetGwNurbPointer() : nullptr);
    }
  }
  for (const IwFace* face : brep.m_faces) {
    f.add(face);
    f.add(face->GetFaceuse(0)->GetOrientation());
    f.add(face->GetTolerance());
    addSurface(f, face->GetSurface());
  }
  return f.h;
}

OccShapeCache* OccShapeCache::of(const IwBrep& brep, const char* operation) {
  const uint64_t fingerprint = fingerprintOf(brep);
  OccShapeCache*& cache = brep.m_shapeCache;
  if (cache && cache->fingerprint == fingerprint && !cache->shape.IsNull()) return cache;
  delete cache;
  cache = new OccShapeCache;
  std::vector<TopoDS_Face> faces;
  cache->shape = occ_toShape(brep, operation, &faces);
  cache->fingerprint = fingerprint;
  for (const TopoDS_Face& face : faces) cache->faceIndex.Add(face);
  return cache->shape.IsNull() ? nullptr : cache;
}

// ---- Operations on the b-rep's shape ----

IwStatus IwBrep::CalculateBoundingBox(IwExtent3d& box, int32_t) const {
  for (const IwVertex* vertex : m_vertices) box.AddPoint(vertex->GetPoint());
  if (m_faces.GetSize() == 0) return IW_SUCCESS;
  // The control hulls contain the faces; so does OpenCASCADE's optimal box, which is tight to
  // within its numerical tolerance. Their intersection is the tighter of the two on each side.
  IwExtent3d hull;
  for (const IwFace* face : m_faces) {
    const IwSurface* kitSurface = face->GetSurface();
    if (!kitSurface || !kitSurface->IsKindOf(IW_KIND_BSPLINE_SURFACE)) continue;
    const surface* record = static_cast<const IwBSplineSurface*>(kitSurface)->GetGwNurbPointer();
    if (!record) continue;
    for (int32_t i = 0; i <= record->net->n; ++i)
      for (int32_t j = 0; j <= record->net->m; ++j) {
        const cpoint& P = record->net->Pw[i][j];
        const double w = P.w == NLIB_NONRATIONAL ? 1.0 : P.w;
        hull.AddPoint(IwVector3d(P.x / w, P.y / w, P.z / w));
      }
  }
  if (hull.IsEmpty()) return IW_SUCCESS;
  double lo[3] = {hull.GetMin().x(), hull.GetMin().y(), hull.GetMin().z()};
  double hi[3] = {hull.GetMax().x(), hull.GetMax().y(), hull.GetMax().z()};
  try {
    const TopoDS_Shape shape = occ_toShape(*this, "IwBrep::CalculateBoundingBox", nullptr);
    if (!shape.IsNull()) {
      Bnd_Box tight;
      BRepBndLib::AddOptimal(shape, tight, Standard_False, Standard_False);
      tight.SetGap(0.0);
      if (!tight.IsVoid()) {
        double o[6];
        tight.Get(o[0], o[1], o[2], o[3], o[4], o[5]);
        for (int k = 0; k < 3; ++k) {
          lo[k] = std::min(std::max(lo[k], o[k]), hi[k]);
          hi[k] = std::max(std::min(hi[k], o[k + 3]), lo[k]);
        }
      }
    }
  } catch (const Standard_Failure& failure) {
    reportFailure("IwBrep::CalculateBoundingBox", failure);
  } catch (const std::exception&) {
    // The control hulls stand.
  }
  box.AddPoint(IwVector3d(lo[0], lo[1], lo[2]));
  box.AddPoint(IwVector3d(hi[0], hi[1], hi[2]));
  return IW_SUCCESS;
}

IwStatus IwBrep::RayIntersection(const IwPoint3d& origin, const IwVector3d* direction, double limit1, double limit2,
                                 IwSolutionArray& solutions) const {
  solutions.RemoveAll();
  if (!direction) return IW_FAILURE;
  const double length = direction->Length();
  if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(origin.x()) || !std::isfinite(origin.y()) ||
      !std::isfinite(origin.z()) || std::isnan(limit1) || std::isnan(limit2))
    return IW_FAILURE;
  if (m_faces.GetSize() == 0) return IW_SUCCESS;
  try {
    OccShapeCache* cache = OccShapeCache::of(*this, "IwBrep::RayIntersection");
    if (!cache) return IW_FAILURE;
    const double tolerance = std::max(m_tolerance, Precision::Confusion());
    if (!cache->intersector || cache->intersectorTolerance != tolerance) {
      cache->intersector = std::make_unique<IntCurvesFace_ShapeIntersector>();
      cache->intersector->Load(cache->shape, tolerance);
      cache->intersectorTolerance = tolerance;
    }
    IntCurvesFace_ShapeIntersector& intersector = *cache->intersector;
    const TopTools_IndexedMapOfShape& faceIndex = cache->faceIndex;
    // OpenCASCADE's line runs along the unit direction: its parameters are lengths.
    const auto bound = [length](double t, double infinite) { return std::isfinite(t) ? t * length : infinite; };
    const gp_Lin line(gp_Pnt(origin.x(), origin.y(), origin.z()),
                      gp_Dir(direction->x(), direction->y(), direction->z()));
    intersector.Perform(line, bound(limit1, -Precision::Infinite()), bound(limit2, Precision::Infinite()));
    if (!intersector.IsDone()) return IW_FAILURE;
    std::vector<IwSolution> hits;
    for (int i = 1; i <= intersector.NbPnt(); ++i) {
      const int at = faceIndex.FindIndex(intersector.Face(i));
      if (at < 1) continue;
      IwFace* face = m_faces[uint32_t(at - 1)];
      IwSolution hit;
      hit.start[0] = intersector.UParameter(i);
      hit.start[1] = intersector.VParameter(i);
      hit.distance = intersector.WParameter(i) / length;
      const gp_Pnt& p = intersector.Pnt(i);
      hit.point = IwVector3d(p.X(), p.Y(), p.Z());
      face->GetSurface()->EvaluateNormal(IwVector2d(hit.start[0], hit.start[1]), 1, 1, hit.normal);
      hit.face = face;
      hits.push_back(hit);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const IwSolution& a, const IwSolution& b) { return a.distance < b.distance; });
    for (const IwSolution& hit : hits) solutions.Add(hit);
  } catch (const Standard_Failure& failure) {
    reportFailure("IwBrep::RayIntersection", failure);
    solutions.RemoveAll();
    return IW_FAILURE;
  } catch (const std::exception&) {
    solutions.RemoveAll();
    return IW_FAILURE;
  }
  return IW_SUCCESS;
}

// ---- Boolean trees ----

namespace {

// The result of operation code (−1 union, −2 common, −3 cut, −4 general fuse) on a and b.
TopoDS_Shape combine(const TopoDS_Shape& a, const TopoDS_Shape& b, int32_t code) {
  if (code == -4) {
    BOPAlgo_Builder builder;
    builder.AddArgument(a);
    builder.AddArgument(b);
    builder.Perform();
    if (builder.HasErrors()) return TopoDS_Shape();
    return builder.Shape();
  }
  std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
  if (code == -1) op = std::make_unique<BRepAlgoAPI_Fuse>(a, b);
  else if (code == -2) op = std::make_unique<BRepAlgoAPI_Common>(a, b);
  else if (code == -3) op = std::make_unique<BRepAlgoAPI_Cut>(a, b);
  else return TopoDS_Shape();
  if (!op->IsDone() || op->HasErrors()) return TopoDS_Shape();
  return op->Shape();
}

}  // namespace

IwStatus IwMerge::BooleanTrees(IwTA<IwBrep*>& breps, const IwTA<int32_t>& operations) {
  const uint32_t count = breps.GetSize();
  if (count == 0) return IW_FAILURE;
  for (IwBrep* brep : breps)
    if (!brep) return IW_FAILURE;
  IwContext& context = breps[0]->GetContext();
  const double tolerance = breps[0]->GetTolerance();
  std::vector<TopoDS_Shape> stack;
  bool ok = true;
  try {
    std::vector<TopoDS_Shape> operands(count);
    for (uint32_t i = 0; i < count && ok; ++i) {
      operands[i] = occ_solidOf(*breps[i], "IwMerge::BooleanTrees");
      ok = !operands[i].IsNull();
    }
    for (uint32_t k = 0; k < operations.GetSize() && ok; ++k) {
      const int32_t code = operations[k];
      if (code >= 0) {
        ok = uint32_t(code) < count;
        if (ok) stack.push_back(operands[uint32_t(code)]);
        continue;
      }
      ok = stack.size() >= 2;
      if (!ok) break;
      const TopoDS_Shape b = stack.back();
      stack.pop_back();
      const TopoDS_Shape a = stack.back();
      stack.pop_back();
      const TopoDS_Shape result = combine(a, b, code);
      ok = !result.IsNull();
      stack.push_back(result);
    }
  } catch (const Standard_Failure& failure) {
    reportFailure("IwMerge::BooleanTrees", failure);
    ok = false;
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok || stack.empty()) return IW_FAILURE;
  // The inputs are used up; the list holds the results.
  std::vector<IwBrep*> results;
  for (const TopoDS_Shape& shape : stack) {
    auto* result = new (context) IwBrep(context, tolerance);
    if (!occ_fromShape(shape, *result, "IwMerge::BooleanTrees")) {
      delete result;
      for (IwBrep* made : results) delete made;
      return IW_FAILURE;
    }
    results.push_back(result);
  }
  for (IwBrep* brep : breps) delete brep;
  breps.RemoveAll();
  for (IwBrep* result : results) breps.Add(result);
  return IW_SUCCESS;
}
