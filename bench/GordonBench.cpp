// The Gordon surface of a 6 × 6 network of cubic curves on a wavy height field:
// VxNurbsGordonAlgo's setCurves and buildSurface (analysis, cutting, snapping, ordering,
// compatible families, common parameters and the Boolean sum of two skins less the surface through
// the crossings) against the same construction in OpenCASCADE: every crossing by
// GeomAPI_ExtremaCurveCurve, the two skins by BRepOffsetAPI_ThruSections and the crossing grid by
// GeomAPI_PointsToBSplineSurface::Interpolate. Before timing, both must pass through the crossings.
// The summary prints the time ratio ours / OpenCASCADE (above 1: ours is slower).

#include "bench/RatioReporter.h"

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsGordonAlgo.h"
#include "geometry/Operation/tests/SurfaceDistance.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Builds one set of curves in both libraries' forms and times each library's construction from it.
// The network is made on first use and then shared read-only, so curve fitting stays out of the
// timings. Each benchmark first asks for a cached verdict, which runs both constructions once and
// measures our surface against the known crossings; a failed verdict skips the timing. The main
// function runs the benchmarks before it asks the reporter for their ratio.
constexpr int kCurves = 6;

// Height of the field at (x, y). It is zero all along x = 0, since both terms vanish there, so the
// first curve of the second family is a straight line.
double wave(double x, double y) { return 0.4 * std::sin(1.1 * x) * std::cos(0.8 * y) + 0.05 * x * y; }

// Curve k of u runs along x at y = k, and curve k of v runs along y at x = k, both from 0 to 5.
// The OpenCASCADE lists hold the same curves in the same order, so one index means the same curve
// on both sides.
struct Network {
  QsArray<VxNurbsOrPolylineData> u, v;
  std::vector<Handle(Geom_BSplineCurve)> occU, occV;
  std::vector<gp_Pnt> crossings;

  Network() {
    for (int pass = 0; pass < 2; ++pass)
      for (int k = 0; k < kCurves; ++k) {
        // The cubic through samples that include every crossing, at chord-length parameters.
        IwTA<IwVector3d> points;
        // Sixteen samples a third of a unit apart. Every third one falls on an integer, for
        // example s = 6 gives along = 2 exactly, so both families interpolate the same height at
        // each crossing. A step that missed the integers would leave the curves only close to each
        // other there.
        for (int s = 0; s <= 3 * (kCurves - 1); ++s) {
          const double along = s / 3.0, at = double(k);
          const double x = pass == 0 ? along : at, y = pass == 0 ? at : along;
          points.Add(IwVector3d(x, y, wave(x, y)));
        }
        IwBSplineCurve* c = nullptr;
        IwBSplineCurve::CreateInterpolatingCurve(VxSolidaneGlobals::getIwContext(), 1, 3, 3, points, nullptr, nullptr,
                                                 0, c);
        // Takes ownership of the fitted curve, which is needed only until both conversions below
        // have read it.
        std::unique_ptr<IwBSplineCurve> owned(c);
        VxNurbsCurveData record;
        VxSMLibDataConvertor::IwToVx(record, *c, -1.0f, -1.0f);
        VxNurbsOrPolylineData section;
        section.copyData(record, nullptr);
        (pass == 0 ? u : v).push_back(section);
        (pass == 0 ? occU : occV).push_back(toOcc(*c));
      }
    // Row by row: entry 6 * i + j is where u[i] meets v[j], at x = j and y = i.
    for (int i = 0; i < kCurves; ++i)
      for (int j = 0; j < kCurves; ++j) crossings.emplace_back(j, i, wave(j, i));
  }

  // Copies degree, control points, distinct knots and multiplicities. The weights are not passed
  // on, so the result is polynomial and matches the source only for a non-rational curve.
  static Handle(Geom_BSplineCurve) toOcc(const IwBSplineCurve& c) {
    int32_t dimension = 0, form = 0, knotType = 0;
    uint32_t degree = 0;
    IwTA<IwVector3d> points;
    IwTA<uint32_t> mults;
    IwTA<double> knots, weights;
    c.GetCanonical(dimension, degree, points, form, mults, knots, knotType, weights);
    TColgp_Array1OfPnt poles(1, int(points.GetSize()));
    for (uint32_t i = 0; i < points.GetSize(); ++i) poles(int(i) + 1) = gp_Pnt(points[i].x(), points[i].y(), points[i].z());
    TColStd_Array1OfReal k(1, int(knots.GetSize()));
    TColStd_Array1OfInteger m(1, int(knots.GetSize()));
    // The kit's arrays count from 0 and OpenCASCADE's from 1. Each knot pairs with the
    // multiplicity at the same index.
    for (uint32_t i = 0; i < knots.GetSize(); ++i) k(int(i) + 1) = knots[i], m(int(i) + 1) = int(mults[i]);
    return new Geom_BSplineCurve(poles, k, m, int(degree));
  }
};

const Network& network() {
  static const Network n;
  return n;
}

// Returns null when the surface cannot be built. The algorithm object is new on each call, so no
// state carries over from one iteration to the next.
std::unique_ptr<VxIwBrepData> gordonOurs() {
  auto brep = std::make_unique<VxIwBrepData>();
  VxNurbsGordonAlgo algo;
  algo.setCurves(network().u, network().v);
  if (!algo.buildSurface(*brep)) return nullptr;
  return brep;
}

// The three surfaces of the Boolean sum in OpenCASCADE, and the grid surface to check with.
struct OccGordon {
  // A handle or shape left null marks a step that did not succeed.
  TopoDS_Shape skinU, skinV;
  Handle(Geom_BSplineSurface) grid;
};

// Returns early with the remaining members null when a pair of curves yields no extremum or a skin
// fails, so callers must test all three.
OccGordon gordonOcc() {
  const Network& n = network();
  OccGordon out;
  TColgp_Array2OfPnt points(1, kCurves, 1, kCurves);
  for (int i = 0; i < kCurves; ++i)
    for (int j = 0; j < kCurves; ++j) {
      GeomAPI_ExtremaCurveCurve extrema(n.occU[size_t(i)], n.occV[size_t(j)]);
      if (extrema.NbExtrema() == 0) return out;
      gp_Pnt a, b;
      extrema.NearestPoints(a, b);
      // The midpoint of the two nearest points stands for the crossing. The first index follows x
      // and the second y: i = 2, j = 3 fills points(4, 3), near x = 3, y = 2.
      points(j + 1, i + 1) = gp_Pnt((a.XYZ() + b.XYZ()) * 0.5);
    }
  for (int pass = 0; pass < 2; ++pass) {
    // The two flags ask for a shell rather than a solid, and for a smooth surface through the
    // sections rather than ruled strips between them.
    BRepOffsetAPI_ThruSections thru(Standard_False, Standard_False);
    for (const Handle(Geom_BSplineCurve)& c : pass == 0 ? n.occU : n.occV)
      thru.AddWire(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c).Edge()).Wire());
    thru.Build();
    if (!thru.IsDone()) return out;
    (pass == 0 ? out.skinU : out.skinV) = thru.Shape();
  }
  GeomAPI_PointsToBSplineSurface interpolation;
  interpolation.Interpolate(points);
  if (interpolation.IsDone()) out.grid = interpolation.Surface();
  return out;
}

// Ours passes through every crossing within 1e-5; OpenCASCADE's grid surface too, and its skins
// were made.
bool sameResults() {
  // Computed once, on the first call from either benchmark, and reused afterwards.
  static const bool same = [] {
    const std::unique_ptr<VxIwBrepData> ours = gordonOurs();
    const OccGordon peer = gordonOcc();
    if (!ours || peer.grid.IsNull() || peer.skinU.IsNull() || peer.skinV.IsNull()) return false;
    IwTA<IwFace*> faces;
    ours->getIwBrep()->GetFaces(faces);
    if (faces.GetSize() != 1) return false;
    // Points into the brep held by ours, which must therefore outlive the loop below.
    const auto* s = static_cast<const IwBSplineSurface*>(faces[0]->GetSurface());
    for (const gp_Pnt& P : network().crossings) {
      const double d = surfaceDistance(*s, IwVector3d(P.X(), P.Y(), P.Z()), 50);
      if (d > 1e-5) {
        std::printf("our surface misses (%g %g %g) by %g\n", P.X(), P.Y(), P.Z(), d);
        return false;
      }
    }
    return true;
  }();
  return same;
}

void BM_Gordon_Ours(benchmark::State& state) {
  if (!sameResults()) {
    state.SkipWithError("the surfaces differ");
    return;
  }
  // The result is a temporary, so each iteration also pays for destroying the brep.
  for (auto _ : state) benchmark::DoNotOptimize(gordonOurs());
}

void BM_Gordon_Occ(benchmark::State& state) {
  if (!sameResults()) {
    state.SkipWithError("the surfaces differ");
    return;
  }
  // Finding the crossings, both skins and the grid surface are all inside the timed call, as is
  // releasing them.
  for (auto _ : state) benchmark::DoNotOptimize(gordonOcc());
}

BENCHMARK(BM_Gordon_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gordon_Occ)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nOurs / OpenCASCADE time ratio (above 1: ours is slower; target at most 1.5)\n");
  // The two names must match the registered benchmark functions, ours first, because the ratio is
  // ours over OpenCASCADE's.
  reporter.printRatio("VxNurbsGordonAlgo setCurves + buildSurface / ExtremaCurveCurve + 2 ThruSections + Interpolate",
                      "BM_Gordon_Ours", "BM_Gordon_Occ");
  return 0;
}
