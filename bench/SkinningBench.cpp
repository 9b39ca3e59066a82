// Skinning through 12 open cubic sections of 20 control points each: VxSkinnedSurfaceAlgo's
// buildNurbs (the kit's skinning) against OpenCASCADE's BRepOffsetAPI_ThruSections (not solid,
// not ruled) on the same curves. Before timing, both skins must pass through the sections. The
// summary prints the time ratio ours / OpenCASCADE (above 1: ours is slower).

#include "bench/RatioReporter.h"

#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Primitives/VxSkinnedSurfaceAlgo.h"
#include "platform/kit/IwSurface.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kSections = 12;
constexpr int kPoles = 20;
constexpr int kDegree = 3;

// Both vectors are filled by the same loop, so index s names the same section in each. Section s
// lies in the plane z = 2s, from z = 0 for the first to z = 22 for the last, with x running from 0
// to 19.
struct Sections {
  std::vector<VxNurbsCurveData> ours;
  std::vector<TopoDS_Wire> occ;

  Sections() {
    for (int s = 0; s < kSections; ++s) {
      VxPolylineData cvs;
      for (int i = 0; i < kPoles; ++i)
        cvs.m_points.push_back(
            Vector3f(static_cast<float>(i), std::sin(0.4f * i + 0.3f * s), static_cast<float>(s) * 2.0f));
      VxNurbsCurveData curve;
      curve.setCanonical(cvs, kDegree, false, VxFillKnotsMode::e_clampedUniform);
      ours.push_back(curve);

      // The same curve: the record's distinct knots and multiplicities, as doubles.
      const QsArray<float>& knots = *curve.getKnots();
      const QsArray<int>& mults = *curve.getKnotsMult();
      // OpenCASCADE arrays start at 1, hence the i + 1 below. The multiplicities must add up to
      // poles + degree + 1 = 20 + 3 + 1 = 24, or the Geom_BSplineCurve constructor throws.
      TColStd_Array1OfReal k(1, knots.size());
      TColStd_Array1OfInteger m(1, knots.size());
      for (int i = 0; i < knots.size(); ++i) {
        k(i + 1) = knots[i];
        m(i + 1) = mults[i];
      }
      TColgp_Array1OfPnt poles(1, kPoles);
      for (int i = 0; i < kPoles; ++i) {
        // Read back from the record rather than from cvs, so both sides get the values the record
        // holds; widening a float to double is exact and adds no difference.
        const Vector3f& P = curve.getCVs()->m_points[i];
        poles(i + 1).SetCoord(P.x(), P.y(), P.z());
      }
      Handle(Geom_BSplineCurve) c = new Geom_BSplineCurve(poles, k, m, kDegree);
      occ.push_back(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c).Edge()).Wire());
    }
  }
};

// Built on the first call and kept for the whole run. Both benchmarks reach it through sameResults
// before their loops, so preparing the curves is never timed.
const Sections& sections() {
  static const Sections s;
  return s;
}

// The caller owns the surface. If buildNurbs leaves made null, the result is an empty pointer,
// which sameResults counts as a disagreement.
std::unique_ptr<IwBSplineSurface> skinOurs() {
  VxSkinnedSurfaceAlgo algo;
  for (const VxNurbsCurveData& c : sections().ours) algo.addSlice(c, false, 1.0f, 0.0f, false, nullptr);
  IwBSplineSurface* made = nullptr;
  algo.buildNurbs(made);
  return std::unique_ptr<IwBSplineSurface>(made);
}

// Wires go in by section order, as the slices do in skinOurs, so both skins run the same way. A
// failed build gives a null shape.
TopoDS_Shape skinOcc() {
  BRepOffsetAPI_ThruSections thru(Standard_False, Standard_False);
  for (const TopoDS_Wire& w : sections().occ) thru.AddWire(w);
  thru.Build();
  return thru.IsDone() ? thru.Shape() : TopoDS_Shape();
}

// Both skins start on the first section and end on the last (their corners), within 1e-6.
bool sameResults() {
  // The static runs the check once and both benchmarks share its verdict, so either may be run
  // alone or first.
  static const bool same = [] {
    const std::unique_ptr<IwBSplineSurface> ours = skinOurs();
    const TopoDS_Shape peer = skinOcc();
    if (!ours || peer.IsNull()) return false;
    TopExp_Explorer faces(peer, TopAbs_FACE);
    if (!faces.More()) return false;
    const BRepAdaptor_Surface occ(TopoDS::Face(faces.Current()));
    // Each surface is sampled at the ends of its own domain, since the two parameter ranges need
    // not be equal. Index a picks the end along a section and b the first or last section: (0, 1)
    // is the start of the last one, near (0, sin 3.3, 22) = (0, -0.158, 22).
    const IwExtent2d domain = ours->GetNaturalUVDomain();
    const double ou[2] = {domain.GetMin().x(), domain.GetMax().x()};
    const double ov[2] = {domain.GetMin().y(), domain.GetMax().y()};
    const double pu[2] = {occ.FirstUParameter(), occ.LastUParameter()};
    const double pv[2] = {occ.FirstVParameter(), occ.LastVParameter()};
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) {
        IwVector3d p;
        ours->EvaluatePoint(IwVector2d(ou[a], ov[b]), p);
        // Our sections lie along u and are stacked in v; OpenCASCADE's lie along u as well.
        const gp_Pnt q = occ.Value(pu[a], pv[b]);
        if (std::fabs(p.x() - q.X()) > 1e-6 || std::fabs(p.y() - q.Y()) > 1e-6 || std::fabs(p.z() - q.Z()) > 1e-6) {
          std::printf("corner (%d, %d) differs: (%g %g %g) and (%g %g %g)\n", a, b, p.x(), p.y(), p.z(), q.X(), q.Y(),
                      q.Z());
          return false;
        }
      }
    return true;
  }();
  return same;
}

void BM_Skin_Ours(benchmark::State& state) {
  if (!sameResults()) {
    state.SkipWithError("the skins differ");
    return;
  }
  // The returned surface is destroyed within the iteration, so its release is timed too, as is
  // that of the shape in BM_Skin_Occ.
  for (auto _ : state) benchmark::DoNotOptimize(skinOurs());
}

void BM_Skin_Occ(benchmark::State& state) {
  if (!sameResults()) {
    state.SkipWithError("the skins differ");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(skinOcc());
}

BENCHMARK(BM_Skin_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Skin_Occ)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nOurs / OpenCASCADE time ratio (above 1: ours is slower; target at most 1.0)\n");
  // The last two strings must match the registered function names, or the reporter has no times to
  // pair.
  reporter.printRatio("VxSkinnedSurfaceAlgo::buildNurbs / BRepOffsetAPI_ThruSections", "BM_Skin_Ours", "BM_Skin_Occ");
  return 0;
}
