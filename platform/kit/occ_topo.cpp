// The b-rep's way to OpenCASCADE: the shape of the b-rep, for the mass properties, sections and
// file output that OpenCASCADE computes. Every OpenCASCADE
// exception is caught here; the kit answers 1001.

#include "platform/kit/IwBrep.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/NLib.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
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
#include <exception>
#include <memory>
#include <vector>

// occ_geom.cpp
curve* occ_fromGeomCurve(const Handle(Geom_BSplineCurve)& g, bool rational, const IwMemPool* pool);

namespace {

// Distinct values and multiplicities of a full knot vector.
void distinctKnots(const knotvector& k, TColStd_Array1OfReal*& values, TColStd_Array1OfInteger*& mults) {
  std::vector<double> v;
  std::vector<int> m;
  for (int32_t i = 0; i <= k.m; ++i) {
    if (!v.empty() && k.U[i] == v.back())
      ++m.back();
    else
      v.push_back(k.U[i]), m.push_back(1);
  }
  values = new TColStd_Array1OfReal(1, int(v.size()));
  mults = new TColStd_Array1OfInteger(1, int(v.size()));
  for (size_t i = 0; i < v.size(); ++i) {
    (*values)(int(i) + 1) = v[i];
    (*mults)(int(i) + 1) = m[i];
  }
}

Handle(Geom_BSplineSurface) toGeomSurface(const surface& s) {
  const cnet& net = *s.net;
  TColgp_Array2OfPnt poles(1, net.n + 1, 1, net.m + 1);
  TColStd_Array2OfReal weights(1, net.n + 1, 1, net.m + 1);
  for (int32_t i = 0; i <= net.n; ++i)
    for (int32_t j = 0; j <= net.m; ++j) {
      const cpoint& P = net.Pw[i][j];
      const double w = P.w == NLIB_NONRATIONAL ? 1.0 : P.w;
      poles(i + 1, j + 1).SetCoord(P.x / w, P.y / w, P.z / w);
      weights(i + 1, j + 1) = w;
    }
  TColStd_Array1OfReal *uKnots = nullptr, *vKnots = nullptr;
  TColStd_Array1OfInteger *uMults = nullptr, *vMults = nullptr;
  distinctKnots(*s.knu, uKnots, uMults);
  distinctKnots(*s.knv, vKnots, vMults);
  const std::unique_ptr<TColStd_Array1OfReal> a(uKnots), b(vKnots);
  const std::unique_ptr<TColStd_Array1OfInteger> c(uMults), d(vMults);
  if (nlib_isSurfaceRational(&s))
    return new Geom_BSplineSurface(poles, weights, *uKnots, *vKnots, *uMults, *vMults, s.p, s.q);
  return new Geom_BSplineSurface(poles, *uKnots, *vKnots, *uMults, *vMults, s.p, s.q);
}

// Builds the shape of a b-rep whose faces are natural faces of B-spline surfaces. Each face is
// made from its surface over its domain, OpenCASCADE finding the same seams and poles as the
// kit; faces are joined in one shell, a solid when the b-rep is a closed solid. (Faces share no
// edges until the kit sews, so no edge is shared in the shape either.)
class ShapeBuilder {
public:
  explicit ShapeBuilder(const IwBrep& brep) : m_brep(brep) {}

  // Null shape when a face cannot be built.
  TopoDS_Shape build() {
    IwTA<IwFace*> faces;
    m_brep.GetFaces(faces);
    TopoDS_Shell shell;
    m_builder.MakeShell(shell);
    for (const IwFace* face : faces) {
      TopoDS_Face built;
      if (!makeFace(*face, built)) return TopoDS_Shape();
      // The shell holds face use 0; it lies along Su × Sv when its code is 1.
      const bool forward = face->GetFaceuse(0)->GetOrientation() == 1;
      m_builder.Add(shell, built.Oriented(forward ? TopAbs_FORWARD : TopAbs_REVERSED));
    }
    if (m_brep.IsManifoldSolid() != 1) return shell;
    shell.Closed(true);
    TopoDS_Solid solid;
    m_builder.MakeSolid(solid);
    m_builder.Add(solid, shell);
    return solid;
  }

private:
  bool makeFace(const IwFace& face, TopoDS_Face& out) {
    const IwSurface* kitSurface = face.GetSurface();
    if (!kitSurface || !kitSurface->IsKindOf(IW_KIND_BSPLINE_SURFACE)) return false;
    const surface* record = static_cast<const IwBSplineSurface*>(kitSurface)->GetGwNurbPointer();
    if (!record) return false;
    const IwExtent2d& domain = face.GetDomain();
    BRepBuilderAPI_MakeFace maker(toGeomSurface(*record), domain.GetMin().x(), domain.GetMax().x(),
                                  domain.GetMin().y(), domain.GetMax().y(),
                                  std::max(face.GetTolerance(), 1e-7));
    if (!maker.IsDone()) return false;
    out = maker.Face();
    return true;
  }

  const IwBrep& m_brep;
  BRep_Builder m_builder;
};

// The shape of brep, or a null shape (reported) when OpenCASCADE refuses it.
TopoDS_Shape toShape(const IwBrep& brep, const char* operation) {
  try {
    return ShapeBuilder(brep).build();
  } catch (const Standard_Failure& failure) {
    iwos_ErrorMessage(IW_FAILURE, operation, 0, failure.GetMessageString());
  } catch (const std::exception&) {
  }
  return TopoDS_Shape();
}

}  // namespace

IwStatus IwBrep::ComputePreciseProperties(double, const IwPoint3d&, const IwMassPropertyBehaviour&,
                                          double results[2], IwTA<IwVector3d>& moments) const {
  results[0] = results[1] = 0.0;
  moments.SetSize(8);
  for (uint32_t i = 0; i < 8; ++i) moments[i] = IwVector3d();
  if (m_faces.GetSize() == 0) return IW_SUCCESS;
  const TopoDS_Shape shape = toShape(*this, "IwBrep::ComputePreciseProperties");
  if (shape.IsNull()) return IW_FAILURE;
  try {
    GProp_GProps surfaceProps;
    BRepGProp::SurfaceProperties(shape, surfaceProps, 1e-9);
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

IwStatus IwBrep::BrepIntersect(IwContext& context, const IwBrep& other, double, double, IwTA<IwCurve*>& curves,
                               IwTA<IwPoint3d>*) const {
  const TopoDS_Shape a = toShape(*this, "IwBrep::BrepIntersect");
  const TopoDS_Shape b = toShape(other, "IwBrep::BrepIntersect");
  if (a.IsNull() || b.IsNull()) return IW_FAILURE;
  try {
    BRepAlgoAPI_Section section(a, b, Standard_False);
    section.Approximation(Standard_True);
    section.Build();
    if (!section.IsDone()) return IW_FAILURE;
    for (TopExp_Explorer it(section.Shape(), TopAbs_EDGE); it.More(); it.Next()) {
      double first = 0.0, last = 0.0;
      // The edge's 3-D curve with its location applied.
      const Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(it.Current()), first, last);
      if (c.IsNull() || !(first < last)) continue;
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
