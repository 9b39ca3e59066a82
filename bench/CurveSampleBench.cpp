// Sampling of a NURBS curve record into a polyline against OpenCASCADE on the same input, in one
// run: VxNurbsCurveAlgo::buildCurve of a cubic record of 200 spans at 8 points per span (the
// record's conversion into the kit included) against a loop of Geom_BSplineCurve::D0 over the
// same parameters, polynomial and rational. After the table a summary prints the time ratio
// ours / OpenCASCADE (above 1: ours is slower) and the largest difference of the points, which
// must agree before either side is timed.

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"

#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSpans = 200;
constexpr int kPerSpan = 8;

// One cubic in both forms.
struct Pair {
  VxNurbsCurveData record;
  Handle(Geom_BSplineCurve) occ;

  explicit Pair(bool rational) {
    const int n = kSpans + 3;
    VxPolylineData cvs;
    QsArray<float> weights;
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal occWeights(1, n);
    for (int i = 0; i < n; ++i) {
      const Vector3f P(float(i), std::sin(0.7f * float(i)), std::cos(0.3f * float(i)));
      cvs.m_points.push_back(P);
      poles(i + 1).SetCoord(P.x(), P.y(), P.z());
      const float w = rational ? 0.7f + 0.5f * std::fabs(std::sin(1.3f * float(i))) : 1.0f;
      weights.push_back(w);
      occWeights(i + 1) = w;
    }
    cvs.m_numAddedPoints = n;
    QsArray<float> knots;
    QsArray<int> mults;
    TColStd_Array1OfReal occKnots(1, kSpans + 1);
    TColStd_Array1OfInteger occMults(1, kSpans + 1);
    for (int i = 0; i <= kSpans; ++i) {
      knots.push_back(float(i) / float(kSpans));
      mults.push_back(i == 0 || i == kSpans ? 4 : 1);
      occKnots(i + 1) = knots[i];
      occMults(i + 1) = mults[i];
    }
    record.setCVs(cvs, false);
    record.setDegree(3);
    record.setKnots(knots, mults, false);
    if (rational) {
      record.setWeights(weights, false);
      occ = new Geom_BSplineCurve(poles, occWeights, occKnots, occMults, 3);
    } else {
      occ = new Geom_BSplineCurve(poles, occKnots, occMults, 3);
    }
  }
};

const Pair& pair(int i) {
  static const Pair pairs[] = {Pair(false), Pair(true)};
  return pairs[i];
}

// The parameters buildCurve evaluates at: each span's start and its single-precision steps, and
// the end.
std::vector<double> sampleParameters(const QsArray<float>& p) {
  std::vector<double> ts;
  for (unsigned i = 0; i + 1 < p.usize(); ++i) {
    const float step = (p[i + 1] - p[i]) / float(kPerSpan);
    float t = p[i];
    for (int k = 0; k < kPerSpan; ++k, t += step) ts.push_back(t);
  }
  ts.push_back(p.back());
  return ts;
}

// Whether both sides give the same points (below the benchmarks).
const Agreement& sameResults();

void BM_Sample_Ours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const Pair& c = pair(int(state.range(0)));
  VxNurbsCurveAlgo algo;
  algo.setNurbsData(const_cast<VxNurbsCurveData*>(&c.record));
  VxPolylineData out;
  for (auto _ : state) {
    algo.buildCurve(out, kPerSpan, nullptr);
    benchmark::DoNotOptimize(out.m_points.data());
  }
}

void BM_Sample_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const Pair& c = pair(int(state.range(0)));
  const std::vector<double> ts = sampleParameters(*c.record.getKnots());
  std::vector<gp_Pnt> out(ts.size());
  for (auto _ : state) {
    for (size_t i = 0; i < ts.size(); ++i) c.occ->D0(ts[i], out[i]);
    benchmark::DoNotOptimize(out.data());
  }
}

BENCHMARK(BM_Sample_Ours)->DenseRange(0, 1);
BENCHMARK(BM_Sample_Occ)->DenseRange(0, 1);

// Our polyline against OpenCASCADE's points at the same parameters: as many, and the same
// within single precision on a curve about 200 units long.
const Agreement& sameResults() {
  static const Agreement same = [] {
    Agreement out;
    for (int r = 0; r < 2 && out.agreed(); ++r) {
      const Pair& c = pair(r);
      VxNurbsCurveAlgo algo;
      algo.setNurbsData(const_cast<VxNurbsCurveData*>(&c.record));
      VxPolylineData ours;
      algo.buildCurve(ours, kPerSpan, nullptr);
      const std::vector<double> ts = sampleParameters(*c.record.getKnots());
      out.equal(ours.m_points.size(), (long long)ts.size(), r ? "points (rational)" : "points");
      for (size_t i = 0; i < ts.size() && out.agreed(); ++i) {
        const gp_Pnt P = c.occ->Value(ts[i]);
        const Vector3f& Q = ours.m_points[int(i)];
        for (int k = 0; k < 3; ++k) out.near(Q[k], P.Coord(k + 1), 1e-4, r ? "rational point" : "point", (long long)i);
      }
    }
    return out;
  }();
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nbuildCurve / Geom_BSplineCurve::D0 time ratio (above 1: ours is slower)\n");
  reporter.printRatio("cubic, 200 spans, 8 per span", "BM_Sample_Ours/0", "BM_Sample_Occ/0");
  reporter.printRatio("rational cubic, 200 spans, 8 per span", "BM_Sample_Ours/1", "BM_Sample_Occ/1");
  std::printf("Largest difference of the points: %g\n", sameResults().largest());
  return 0;
}
