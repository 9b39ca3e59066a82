// The Coons quad grid of four 257-point boundaries (VxCoonsAlgo::buildSurface into a quad mesh:
// closing the loop, checking the sizes and the linear fill) against OpenCASCADE's
// GeomFill_Coons on the same point arrays (construction and Poles). GeomFill_Coons blends with
// cubic weights: before either is timed, our bicubic grid (bicubicCoons4Sided on the same loop)
// must agree with it inside (within 5e-4 on this wave of height 0.1; the parameters are spaced
// a little differently) and the linear grid timed here must carry the same border exactly.
// After the table a summary prints the time ratio ours / OpenCASCADE (above 1: ours is slower;
// target at most 1.0).
// The N-sided patch comparisons of the same family come with the N-sided surface builder.

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Curves/VxCoonsAlgo.h"

#include <GeomFill_Coons.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kPoints = 257;

// A wavy square loop: B0 along row 0, B1 down the last column, B2 back along the last row, B3 up
// column 0; and the same points as OpenCASCADE's four arrays: P1 row 0 and P3 the last row running
// with the columns, P2 column 0 and P4 the last column running with the rows (OpenCASCADE writes
// P2 at its first u index and P4 at its last).
struct CoonsInput {
  VxPolylineData sides[4];
  TColgp_Array1OfPnt p1{1, kPoints}, p2{1, kPoints}, p3{1, kPoints}, p4{1, kPoints};

  CoonsInput() {
    auto at = [](float x, float y) { return Vector3f(x, y, 0.1f * std::sin(6.0f * x) * std::cos(4.0f * y)); };
    const float step = 1.0f / static_cast<float>(kPoints - 1);
    for (int k = 0; k < kPoints; ++k) {
      const float t = step * static_cast<float>(k);
      sides[0].m_points.push_back(at(t, 0));
      sides[1].m_points.push_back(at(1, t));
      sides[2].m_points.push_back(at(1 - t, 1));
      sides[3].m_points.push_back(at(0, 1 - t));
    }
    // The loop closes exactly: each side starts on the previous one's last point.
    for (int s = 0; s < 4; ++s) sides[(s + 1) % 4].m_points[0] = sides[s].m_points.back();
    for (int k = 0; k < kPoints; ++k) {
      const Vector3f& a = sides[0].m_points[k];
      const Vector3f& b = sides[1].m_points[k];
      const Vector3f& c = sides[2].m_points[kPoints - 1 - k];
      const Vector3f& d = sides[3].m_points[kPoints - 1 - k];
      p1(k + 1).SetCoord(a.x(), a.y(), a.z());
      p2(k + 1).SetCoord(d.x(), d.y(), d.z());
      p3(k + 1).SetCoord(c.x(), c.y(), c.z());
      p4(k + 1).SetCoord(b.x(), b.y(), b.z());
    }
  }
};

const CoonsInput& input() {
  static const CoonsInput in;
  return in;
}

bool ourGrid(const CoonsInput& in, VxQuadMeshData& mesh) {
  VxCoonsAlgo algo;
  for (const VxPolylineData& side : in.sides) algo.boundaries.push_back(VxPolylineDataPtr(side));
  return algo.buildSurface(mesh);
}

void occGrid(const CoonsInput& in, TColgp_Array2OfPnt& poles) {
  GeomFill_Coons coons(in.p1, in.p2, in.p3, in.p4);
  coons.Poles(poles);
}

const Agreement& sameResults();

void BM_CoonsGrid_Ours(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const CoonsInput& in = input();
  VxQuadMeshData mesh;
  for (auto _ : state) {
    ourGrid(in, mesh);
    benchmark::DoNotOptimize(mesh.m_points.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints * kPoints);
}

void BM_CoonsGrid_Occ(benchmark::State& state) {
  if (sameResults().skipIfDiffer(state)) return;
  const CoonsInput& in = input();
  TColgp_Array2OfPnt poles(1, kPoints, 1, kPoints);
  for (auto _ : state) {
    occGrid(in, poles);
    benchmark::DoNotOptimize(&poles(1, 1));
  }
  state.SetItemsProcessed(state.iterations() * kPoints * kPoints);
}

// Ours in single precision, OpenCASCADE in double: grid (row r, column c) against pole (c, r).
const Agreement& sameResults() {
  static const Agreement same = [] {
    Agreement out;
    const CoonsInput& in = input();
    VxQuadMeshData linear, bicubic;
    VxCoonsAlgo algo, loop;
    for (const VxPolylineData& side : in.sides) algo.boundaries.push_back(VxPolylineDataPtr(side));
    out.expect(ourGrid(in, linear) && algo.makeGoodCoons(loop), "our grid is built");
    loop.bicubicCoons4Sided(bicubic, QsArray<Vector3f>());
    TColgp_Array2OfPnt poles(1, kPoints, 1, kPoints);
    occGrid(in, poles);
    out.equal(linear.m_points.size(), kPoints * kPoints, "point count");
    out.equal(bicubic.m_points.size(), kPoints * kPoints, "point count");
    if (!out.agreed()) return out;
    for (int r = 0; r < kPoints; ++r)
      for (int c = 0; c < kPoints; ++c) {
        const bool border = r == 0 || c == 0 || r == kPoints - 1 || c == kPoints - 1;
        for (int k = 0; k < 3; ++k) {
          const double peer = poles(c + 1, r + 1).Coord(k + 1);
          out.near((*bicubic.getPoint(c, r))[k], peer, 5e-4, "bicubic point", r * kPoints + c);
          if (border) out.near((*linear.getPoint(c, r))[k], peer, 1e-6, "border point", r * kPoints + c);
        }
      }
    return out;
  }();
  return same;
}

BENCHMARK(BM_CoonsGrid_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoonsGrid_Occ)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nOurs / OpenCASCADE time ratio (above 1: ours is slower; target at most 1.0)\n");
  reporter.printRatio("buildSurface(VxQuadMeshData&) of 4 x 257 points / GeomFill_Coons + Poles", "BM_CoonsGrid_Ours",
                      "BM_CoonsGrid_Occ");
  std::printf("Largest difference of the results: %g\n", sameResults().largest());
  return 0;
}
