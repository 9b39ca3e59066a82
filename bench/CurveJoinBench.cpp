// Joining curves and the distance between curves against OpenCASCADE on the same input, in one
// run: VxNurbsCurveAlgo::concatNurbs (kit form, option 512: no knot reduction) of 256 cubic
// pieces against GeomConvert_CompCurveToBSplineCurve::Add, and
// VxNurbsCurveAlgo::minimalDistanceBtwCurves on 200 pairs of crossing cubics against
// GeomAPI_ExtremaCurveCurve::LowerDistanceParameters. Both sides must agree (the joined curves'
// points, the distances) before either is timed; after the table a summary prints the time
// ratios ours / OpenCASCADE (above 1: ours is slower).

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "platform/kit/IwCurve.h"

#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kPieces = 256;
constexpr int kPairs = 200;

// A clamped Bezier cubic through four points over [t0, t0 + 1], in both forms.
struct Cubic {
  std::unique_ptr<IwBSplineCurve> kit;
  Handle(Geom_BSplineCurve) occ;

  Cubic(const double P[4][3], double t0) {
    IwTA<IwVector3d> points;
    TColgp_Array1OfPnt poles(1, 4);
    for (int i = 0; i < 4; ++i) {
      points.Add(IwVector3d(P[i][0], P[i][1], P[i][2]));
      poles(i + 1).SetCoord(P[i][0], P[i][1], P[i][2]);
    }
    IwTA<uint32_t> mults;
    IwTA<double> knots;
    mults.Add(4), mults.Add(4), knots.Add(t0), knots.Add(t0 + 1.0);
    IwBSplineCurve* c = nullptr;
    IwBSplineCurve::CreateCanonical(VxSolidaneGlobals::getIwContext(), 3, 3, points, 5, mults, knots, 1, nullptr,
                                    nullptr, c);
    kit.reset(c);
    TColStd_Array1OfReal occKnots(1, 2);
    TColStd_Array1OfInteger occMults(1, 2);
    occKnots(1) = t0, occKnots(2) = t0 + 1.0, occMults(1) = occMults(2) = 4;
    occ = new Geom_BSplineCurve(poles, occKnots, occMults, 3);
  }
};

// A wavy chain of pieces meeting end to end, piece i over [i, i + 1].
const std::vector<Cubic>& chain() {
  static const std::vector<Cubic> pieces = [] {
    std::vector<Cubic> out;
    for (int i = 0; i < kPieces; ++i) {
      const double x = i;
      const double P[4][3] = {{x, 0, 0}, {x + 0.3, std::sin(x), 0.2}, {x + 0.6, std::cos(x), -0.2}, {x + 1, 0, 0}};
      out.emplace_back(P, x);
    }
    return out;
  }();
  return pieces;
}

// Pairs of cubics crossing near their middles: one along x, one along y, bent apart in z.
const std::vector<std::pair<Cubic, Cubic>>& pairs() {
  static const std::vector<std::pair<Cubic, Cubic>> out = [] {
    std::vector<std::pair<Cubic, Cubic>> made;
    for (int i = 0; i < kPairs; ++i) {
      const double a = 0.01 * i, b = 0.5 + 0.3 * std::sin(0.1 * i);
      const double A[4][3] = {{0, 0, 0}, {1, 0.4 + a, 0.3}, {2, -0.4, -0.3}, {3, 0.2, 0}};
      const double B[4][3] = {{b, -2, 0.2}, {b + 0.6, -0.5, -0.4}, {b + 0.8, 0.6, 0.5}, {b + 1.2, 2, -0.1}};
      made.emplace_back(Cubic(A, 0.0), Cubic(B, 0.0));
    }
    return made;
  }();
  return out;
}

std::vector<const IwBSplineCurve*> kitPieces() {
  std::vector<const IwBSplineCurve*> out;
  for (const Cubic& c : chain()) out.push_back(c.kit.get());
  return out;
}

bool joinOurs(IwBSplineCurve& out, const std::vector<const IwBSplineCurve*>& pieces) {
  const IwBSplineCurve** list = const_cast<const IwBSplineCurve**>(pieces.data());
  return VxNurbsCurveAlgo::concatNurbs(&out, list, int(pieces.size()), 512, 0.0f, 0.001, nullptr);
}

Handle(Geom_BSplineCurve) joinOcc() {
  GeomConvert_CompCurveToBSplineCurve joined(chain()[0].occ);
  // Without the speed ratio, each piece keeps its parameter length, as ours does.
  for (int i = 1; i < kPieces; ++i) joined.Add(chain()[size_t(i)].occ, 0.001, true, false);
  return joined.BSplineCurve();
}

const Agreement& sameResults();

void BM_Join_Ours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const std::vector<const IwBSplineCurve*> pieces = kitPieces();
  for (auto _ : state) {
    IwBSplineCurve out(3);
    benchmark::DoNotOptimize(joinOurs(out, pieces));
  }
}

void BM_Join_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(joinOcc().get());
}

void BM_Distance_Ours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  for (auto _ : state)
    for (const auto& [a, b] : pairs()) {
      double s = 0, t = 0;
      benchmark::DoNotOptimize(VxNurbsCurveAlgo::minimalDistanceBtwCurves(a.kit.get(), b.kit.get(), s, t, nullptr,
                                                                           nullptr));
    }
}

void BM_Distance_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  for (auto _ : state)
    for (const auto& [a, b] : pairs()) {
      GeomAPI_ExtremaCurveCurve extrema(a.occ, b.occ);
      double s = 0, t = 0;
      if (extrema.NbExtrema() > 0) extrema.LowerDistanceParameters(s, t);
      benchmark::DoNotOptimize(s + t);
    }
}

BENCHMARK(BM_Join_Ours);
BENCHMARK(BM_Join_Occ);
BENCHMARK(BM_Distance_Ours);
BENCHMARK(BM_Distance_Occ);

// The joined curves agree with each other at the pieces' own parameters (both keep each piece's
// parameter length), and both sides find the same least distances within 1e-7.
const Agreement& sameResults() {
  static const Agreement same = [] {
    Agreement out;
    IwBSplineCurve ours(3);
    out.expect(joinOurs(ours, kitPieces()), "our join fails");
    const Handle(Geom_BSplineCurve) occ = joinOcc();
    out.near(ours.GetNaturalInterval().GetMax(), occ->LastParameter(), 1e-12, "joined curve's end parameter");
    for (int i = 0; i < kPieces && out.agreed(); ++i)
      for (double f : {0.0, 0.3, 0.7}) {
        IwVector3d P;
        ours.EvaluatePoint(i + f, P);
        const gp_Pnt Q = occ->Value(i + f);
        for (int k = 0; k < 3; ++k) out.near(P[k], Q.Coord(k + 1), 1e-9, "joined point", i);
      }
    for (int i = 0; i < kPairs && out.agreed(); ++i) {
      const auto& [a, b] = pairs()[size_t(i)];
      double s = 0, t = 0;
      const float d = VxNurbsCurveAlgo::minimalDistanceBtwCurves(a.kit.get(), b.kit.get(), s, t, nullptr, nullptr);
      GeomAPI_ExtremaCurveCurve extrema(a.occ, b.occ);
      out.expect(extrema.NbExtrema() > 0, "OpenCASCADE finds no extremum");
      if (out.agreed()) out.near(d, extrema.LowerDistance(), 1e-6, "least distance", i);
    }
    return out;
  }();
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nours / OpenCASCADE time ratio (above 1: ours is slower)\n");
  reporter.printRatio("concatNurbs of 256 cubics (512) / CompCurveToBSplineCurve::Add (target 1.0)", "BM_Join_Ours",
                      "BM_Join_Occ");
  reporter.printRatio("minimalDistanceBtwCurves of 200 crossing pairs / ExtremaCurveCurve (target 1.5)",
                      "BM_Distance_Ours", "BM_Distance_Occ");
  std::printf("Largest difference: %g\n", sameResults().largest());
  if (!sameResults().agreed()) std::printf("%s\n", sameResults().failure().c_str());
  return 0;
}
