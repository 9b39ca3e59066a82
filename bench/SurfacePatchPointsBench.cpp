// The point grid of a NURBS surface record (VxNurbsSurfaceAlgo::tesselatePatchPoints, the
// conversion of the record into a kit surface included) against OpenCASCADE on the same bicubic
// surface of 16 × 16 control points: a Geom_BSplineSurface built from the same arrays and its D0
// at the same 65 × 65 parameters (steps 64). After the table a summary prints the time ratio
// ours / OpenCASCADE (above 1: ours is slower) and the largest difference of the points, which
// must agree before either is timed.

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPoles = 16;
constexpr int kDegree = 3;
constexpr int kSteps = 64;
constexpr int kCount = (kSteps + 1) * (kSteps + 1);

// The same surface as a record and as OpenCASCADE's arrays.
struct PatchInput {
  VxNurbsSurfaceData record;
  TColgp_Array2OfPnt poles{1, kPoles, 1, kPoles};
  TColStd_Array1OfReal knots{1, kPoles - kDegree + 1};
  TColStd_Array1OfInteger mults{1, kPoles - kDegree + 1};

  PatchInput() {
    VxQuadMeshData grid;
    grid.m_nbRows = kPoles;
    grid.m_nbColumns = kPoles;
    for (int r = 0; r < kPoles; ++r)
      for (int c = 0; c < kPoles; ++c) {
        const Vector3f P(static_cast<float>(c), static_cast<float>(r), std::sin(0.5f * c) * std::cos(0.3f * r));
        grid.m_points.push_back(P);
        // OpenCASCADE's first index is u: the column, as in the record.
        poles(c + 1, r + 1).SetCoord(P.x(), P.y(), P.z());
      }
    // Distinct knots with multiplicities, the form the kit conversion reads.
    record.setCanonical(grid, kDegree, kDegree, false);
    for (int i = 0; i <= kPoles - kDegree; ++i) {
      knots(i + 1) = (*record.getUKnots())[i];
      mults(i + 1) = (*record.getUKnotsMult())[i];
    }
  }
};

const PatchInput& input() {
  static const PatchInput in;
  return in;
}

// OpenCASCADE's grid at the fractions i / steps, j / steps of the surface's domain, i outer.
void occGrid(const PatchInput& in, std::vector<gp_Pnt>& out) {
  const Handle(Geom_BSplineSurface) s =
      new Geom_BSplineSurface(in.poles, in.knots, in.knots, in.mults, in.mults, kDegree, kDegree);
  double u0, u1, v0, v1;
  s->Bounds(u0, u1, v0, v1);
  int k = 0;
  for (int i = 0; i <= kSteps; ++i) {
    const double u = std::lerp(u0, u1, double(i) / kSteps);
    for (int j = 0; j <= kSteps; ++j) s->D0(u, std::lerp(v0, v1, double(j) / kSteps), out[k++]);
  }
}

const Agreement& sameResults();

void BM_PatchPoints_Ours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const PatchInput& in = input();
  std::vector<Vector3f> points(kCount);
  for (auto _ : state) {
    VxNurbsSurfaceAlgo::tesselatePatchPoints(in.record, points.data(), kSteps, 0, -1, 0, -1);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_PatchPoints_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const PatchInput& in = input();
  std::vector<gp_Pnt> points(kCount);
  for (auto _ : state) {
    occGrid(in, points);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// The record is single precision, OpenCASCADE double, on a surface about 15 units wide.
const Agreement& sameResults() {
  static const Agreement same = [] {
    Agreement out;
    const PatchInput& in = input();
    std::vector<Vector3f> ours(kCount, Vector3f(NAN, NAN, NAN));
    VxNurbsSurfaceAlgo::tesselatePatchPoints(in.record, ours.data(), kSteps, 0, -1, 0, -1);
    std::vector<gp_Pnt> peer(kCount);
    occGrid(in, peer);
    for (int k = 0; k < kCount; ++k)
      for (int c = 0; c < 3; ++c) out.near(ours[k][c], peer[k].Coord(c + 1), 1e-4, "point", k);
    return out;
  }();
  return same;
}

BENCHMARK(BM_PatchPoints_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatchPoints_Occ)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nOurs / OpenCASCADE time ratio (above 1: ours is slower; target at most 1.0)\n");
  reporter.printRatio("tesselatePatchPoints / Geom_BSplineSurface + D0", "BM_PatchPoints_Ours", "BM_PatchPoints_Occ");
  std::printf("Largest difference of the results: %g\n", sameResults().largest());
  return 0;
}
