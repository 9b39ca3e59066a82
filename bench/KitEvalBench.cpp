// Evaluation of the kit's B-spline surfaces and basis against OpenCASCADE on the same input, in
// one run: points (EvaluatePoint against Geom_BSplineSurface::D0) and unit normals
// (EvaluateNormal against D1 and a normalised cross product) of bicubic surfaces of 10×10 and
// 50×50 control points, rational and not, over a 100×100 grid of parameters; and the basis
// functions (N_kntalb against BSplCLib::EvalBsplineBasis). After the table a summary prints the
// time ratio kit / OpenCASCADE of each (above 1: the kit is slower) and the largest difference
// of the results, which must agree before any is timed.

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "platform/kit/IwSurface.h"
#include "platform/kit/NLib.h"

#include <BSplCLib.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <math_Matrix.hxx>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the same surfaces and knot vector in both libraries, then times one sweep of parameters
// through each of them. The surfaces, the basis and the verdict on the results live in
// function-local statics, so they are made once, on first use. Each benchmark asks sameResults()
// before its loop, which keeps the set-up and the comparison out of the timings, and returns at
// once if the results differ. The surface benchmarks take a configuration index as their argument,
// and main pairs kit and OpenCASCADE timings by the resulting names. The summed outputs go to
// DoNotOptimize so that the evaluations cannot be optimised away.
constexpr int kGrid = 100;

struct Config {
  int n;
  bool rational;
};
// The position here is the benchmark argument. DenseRange(0, 3), the loops to 4 and the labels in
// main all rely on this order and length, so change them together.
const Config kConfigs[] = {{10, false}, {10, true}, {50, false}, {50, true}};

// One surface in both libraries.
struct Pair {
  // Declared before kit so that it is destroyed after it: members go in reverse order, and the
  // surface is created in this context.
  IwContext context;
  std::unique_ptr<IwBSplineSurface> kit;
  Handle(Geom_BSplineSurface) occ;
  double uMax = 0, vMax = 0;

  explicit Pair(const Config& c) {
    // A cubic with n control points in one direction has n - 3 knot spans when its inner knots are
    // simple. For n = 10 that is 7 spans and 8 distinct knots, with multiplicities 4 + 6 · 1 + 4 =
    // 14 = n + 3 + 1.
    const int n = c.n, spans = n - 3;
    IwTA<IwVector3d> points;
    IwTA<double> weights, knots;
    IwTA<uint32_t> mults;
    TColgp_Array2OfPnt poles(1, n, 1, n);
    TColStd_Array2OfReal occWeights(1, n, 1, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const IwVector3d P(i, j, std::sin(0.5 * i) * std::cos(0.3 * j));
        // Rational weights stay between 0.7 and 1.2, so the denominator of the surface cannot
        // reach zero.
        const double w = c.rational ? 0.7 + 0.5 * std::fabs(std::sin(1.3 * i + 0.7 * j)) : 1.0;
        // The second index runs fastest in this flat list, matching row i + 1, column j + 1 of the
        // OpenCASCADE poles. Swapping the loops would exchange u and v in the kit's surface only.
        points.Add(P);
        weights.Add(w);
        poles(i + 1, j + 1).SetCoord(P.x(), P.y(), P.z());
        occWeights(i + 1, j + 1) = w;
      }
    TColStd_Array1OfReal occKnots(1, spans + 1);
    TColStd_Array1OfInteger occMults(1, spans + 1);
    for (int i = 0; i <= spans; ++i) {
      knots.Add(double(i) / spans);
      // Fourfold end knots clamp the cubic, so the surface reaches its border control points at
      // parameters 0 and 1.
      mults.Add(i == 0 || i == spans ? 4 : 1);
      occKnots(i + 1) = knots[i];
      occMults(i + 1) = int(mults[i]);
    }
    IwBSplineSurface* s = nullptr;
    IwBSplineSurface::CreateCanonical(context, 3, 3, points, 9, mults, mults, knots, knots, 1,
                                      c.rational ? &weights : nullptr, s);
    kit.reset(s);
    if (c.rational)
      occ = new Geom_BSplineSurface(poles, occWeights, occKnots, occKnots, occMults, occMults, 3, 3);
    else
      occ = new Geom_BSplineSurface(poles, occKnots, occKnots, occMults, occMults, 3, 3);
  }
};

Pair& pair(int index) {
  static std::vector<std::unique_ptr<Pair>> pairs;
  // The first call builds all four pairs, whichever index it asks for. The index is not
  // range-checked.
  if (pairs.empty())
    for (const Config& c : kConfigs) pairs.push_back(std::make_unique<Pair>(c));
  return *pairs[index];
}

// Spreads the grid over [0, 1] with both ends included: 0 gives 0, 99 gives 1.
double at(int i) { return double(i) / (kGrid - 1); }

// Whether both libraries give the same results (below the benchmarks).
const Agreement& sameResults();

void BM_Point_Kit(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  Pair& p = pair(int(state.range(0)));
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        IwVector3d P;
        p.kit->EvaluatePoint(IwVector2d(at(i), at(j)), P);
        sum += P.z();
      }
    benchmark::DoNotOptimize(sum);
  }
  // Makes the reported rate one of single evaluations, 10 000 to an iteration.
  state.SetItemsProcessed(state.iterations() * kGrid * kGrid);
}

void BM_Point_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  Pair& p = pair(int(state.range(0)));
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        gp_Pnt P;
        p.occ->D0(at(i), at(j), P);
        sum += P.Z();
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kGrid * kGrid);
}

void BM_Normal_Kit(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  Pair& p = pair(int(state.range(0)));
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        IwVector3d N;
        p.kit->EvaluateNormal(IwVector2d(at(i), at(j)), 1, 1, N);
        sum += N.z();
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kGrid * kGrid);
}

// The order Du × Dv fixes the normal's sign. Where the derivatives are parallel or vanish, the
// zero vector comes back undivided, which avoids NaN.
gp_Vec occNormal(const Geom_BSplineSurface& s, double u, double v) {
  gp_Pnt P;
  gp_Vec Du, Dv;
  s.D1(u, v, P, Du, Dv);
  gp_Vec N = Du.Crossed(Dv);
  const double length = N.Magnitude();
  return length > 0 ? N / length : N;
}

void BM_Normal_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  Pair& p = pair(int(state.range(0)));
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) sum += occNormal(*p.occ, at(i), at(j)).Z();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kGrid * kGrid);
}

// The basis of a cubic with 50 control points at 10 000 parameters.
struct Basis {
  std::vector<double> U;
  TColStd_Array1OfReal flat;
  // 54 flat knots are 50 control points + degree 3 + 1. The kit reads them from index 0,
  // OpenCASCADE from index 1.
  Basis() : flat(1, 54) {
    for (int i = 0; i < 54; ++i) {
      U.push_back(std::clamp(double(i - 3) / 46.0, 0.0, 1.0));
      flat(i + 1) = U.back();
    }
  }
};

const Basis& basis() {
  static const Basis b;
  return b;
}

constexpr int kBasisCount = kGrid * kGrid;

// Parameters from 0 up to, not at, the end: OpenCASCADE's basis at the last knot of a clamped
// knot vector divides by the length of an empty span and gives NaN.
double basisParameter(int k) { return double(k) / kBasisCount; }

void BM_Basis_Kit(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const Basis& b = basis();
  // 53 is the index of the last knot, not the number of knots.
  knotvector U{53, const_cast<double*>(b.U.data())};
  for (auto _ : state) {
    double sum = 0, N[4];
    int32_t span = 0;
    for (int k = 0; k < kBasisCount; ++k) {
      N_kntalb(&U, 3, basisParameter(k), 1, N, &span);
      // Uses both outputs, a basis value and the span.
      sum += N[1] + span;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBasisCount);
}

void BM_Basis_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const Basis& b = basis();
  math_Matrix N(1, 1, 1, 4);
  for (auto _ : state) {
    double sum = 0;
    int first = 0;
    for (int k = 0; k < kBasisCount; ++k) {
      // OpenCASCADE takes the order, 4, where the kit takes the degree, 3. Derivative order 0
      // fills just one row of N.
      BSplCLib::EvalBsplineBasis(0, 4, b.flat, basisParameter(k), first, N);
      sum += N(1, 2) + first;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBasisCount);
}

// The libraries' points, normals and basis values, so that the timings compare equal work.
const Agreement& sameResults() {
  static const Agreement same = [] {
    Agreement out;
    for (int c = 0; c < 4; ++c) {
      Pair& p = pair(c);
      for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
          IwVector3d P, N;
          gp_Pnt Q;
          p.kit->EvaluatePoint(IwVector2d(at(i), at(j)), P);
          p.occ->D0(at(i), at(j), Q);
          // Numbers the samples across all configurations: c = 1, i = 2, j = 3 gives (100 + 2) ·
          // 100 + 3 = 10203.
          const long long index = (long long)(c * kGrid + i) * kGrid + j;
          out.near(P.x(), Q.X(), 1e-9, "point", index);
          out.near(P.y(), Q.Y(), 1e-9, "point", index);
          out.near(P.z(), Q.Z(), 1e-9, "point", index);
          p.kit->EvaluateNormal(IwVector2d(at(i), at(j)), 1, 1, N);
          const gp_Vec M = occNormal(*p.occ, at(i), at(j));
          out.near(N.x(), M.X(), 1e-7, "unit normal", index);
          out.near(N.y(), M.Y(), 1e-7, "unit normal", index);
          out.near(N.z(), M.Z(), 1e-7, "unit normal", index);
        }
    }
    const Basis& b = basis();
    knotvector U{53, const_cast<double*>(b.U.data())};
    math_Matrix M(1, 1, 1, 4);
    for (int k = 0; k < kBasisCount; ++k) {
      double N[4];
      int32_t span = 0;
      int first = 0;
      const double u = basisParameter(k);
      N_kntalb(&U, 3, u, 1, N, &span);
      BSplCLib::EvalBsplineBasis(0, 4, b.flat, u, first, M);
      // Compares the four values in order, but not span with first, which the two libraries report
      // separately.
      for (int j = 0; j < 4; ++j) out.near(N[j], M(1, j + 1), 1e-12, "basis value at parameter", k);
    }
    return out;
  }();
  return same;
}

BENCHMARK(BM_Point_Kit)->DenseRange(0, 3);
BENCHMARK(BM_Point_Occ)->DenseRange(0, 3);
BENCHMARK(BM_Normal_Kit)->DenseRange(0, 3);
BENCHMARK(BM_Normal_Occ)->DenseRange(0, 3);
BENCHMARK(BM_Basis_Kit);
BENCHMARK(BM_Basis_Occ);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nKit / OpenCASCADE time ratio (above 1: the kit is slower)\n");
  const char* labels[] = {"10x10", "10x10 rational", "50x50", "50x50 rational"};
  // Names are put together with snprintf: GCC 12 warns falsely about string concatenation at -O3.
  for (int c = 0; c < 4; ++c) {
    char label[64], ours[64], peer[64];
    std::snprintf(label, sizeof label, "EvaluatePoint %s", labels[c]);
    // Must match the registered name plus its argument, such as BM_Point_Kit/2 for 50x50. The
    // compiler cannot catch a mismatch after a renaming.
    std::snprintf(ours, sizeof ours, "BM_Point_Kit/%d", c);
    std::snprintf(peer, sizeof peer, "BM_Point_Occ/%d", c);
    reporter.printRatio(label, ours, peer);
    std::snprintf(label, sizeof label, "EvaluateNormal %s", labels[c]);
    std::snprintf(ours, sizeof ours, "BM_Normal_Kit/%d", c);
    std::snprintf(peer, sizeof peer, "BM_Normal_Occ/%d", c);
    reporter.printRatio(label, ours, peer);
  }
  reporter.printRatio("N_kntalb", "BM_Basis_Kit", "BM_Basis_Occ");
  // One Agreement collects points, normals and basis values, so this is a single figure for all of
  // them.
  std::printf("Largest difference of the results: %g\n", sameResults().largest());
  return 0;
}
