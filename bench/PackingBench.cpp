// Packing per-corner point and texture indices into one index per corner: KPackingCache against
// meshoptimizer's vertex remap over the same two streams, on about a million corners of a
// triangulated grid whose texture coordinates are cut along seams (meshoptimizer reads the
// corners as a triangle list). Both must find the same number of unique corners.
#include "bench/RatioReporter.h"

#include "kernel/KPackingCache.h"

#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// 408 x 408 quads split into two triangles each (998 784 corners); a texture seam every 25
// columns and every 40 rows duplicates the texture coordinates along it.
struct Grid {
  static constexpr int s_cells = 408;
  std::vector<int> points;
  std::vector<int> tex;
  int numPoints = 0;
  int numTex = 0;

  Grid() {
    const int side = s_cells + 1;
    numPoints = side * side;
    // Texture vertices: one per grid vertex and chart; charts are the seam-bounded blocks.
    std::map<long long, int> texIds;
    auto texOf = [&](int i, int j, int chartI, int chartJ) {
      const long long key = ((static_cast<long long>(i) * side + j) * 64 + chartI) * 64 + chartJ;
      auto [it, inserted] = texIds.emplace(key, static_cast<int>(texIds.size()));
      return it->second;
    };
    for (int i = 0; i < s_cells; ++i) {
      for (int j = 0; j < s_cells; ++j) {
        const int chartI = i / 40;
        const int chartJ = j / 25;
        const int corners[6][2] = {{i, j}, {i, j + 1}, {i + 1, j + 1}, {i, j}, {i + 1, j + 1}, {i + 1, j}};
        for (const auto& c : corners) {
          points.push_back(c[0] * side + c[1]);
          tex.push_back(texOf(c[0], c[1], chartI, chartJ));
        }
      }
    }
    numTex = static_cast<int>(texIds.size());
  }
};

const Grid& grid() {
  static const Grid g;
  return g;
}

int g_ours = -1;
int g_peer = -1;

void BM_KPackingCache(benchmark::State& state) {
  const Grid& g = grid();
  KPackingCache cache;
  cache.init(static_cast<int>(g.points.size()));
  cache.addArray(g.numPoints, g.points.data());
  cache.addArray(g.numTex, g.tex.data());
  for (auto _ : state) {
    cache.packIndices();
    benchmark::DoNotOptimize(cache.getIndices());
  }
  g_ours = cache.getNumPackedElements();
  state.counters["unique"] = g_ours;
}

void BM_MeshoptRemapMulti(benchmark::State& state) {
  const Grid& g = grid();
  const size_t n = g.points.size();
  const meshopt_Stream streams[] = {{g.points.data(), sizeof(int), sizeof(int)},
                                    {g.tex.data(), sizeof(int), sizeof(int)}};
  std::vector<unsigned int> remap(n);
  size_t unique = 0;
  for (auto _ : state) {
    unique = meshopt_generateVertexRemapMulti(remap.data(), static_cast<const unsigned int*>(nullptr), n, n,
                                              streams, 2);
    benchmark::DoNotOptimize(remap.data());
  }
  g_peer = static_cast<int>(unique);
  state.counters["unique"] = static_cast<double>(unique);
}

BENCHMARK(BM_KPackingCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshoptRemapMulti)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  const double ratio = reporter.ratio("BM_KPackingCache", "BM_MeshoptRemapMulti");
  if (ratio <= 0) return 0;
  if (g_ours != g_peer) {
    std::fprintf(stderr, "unique corners differ: KPackingCache %d, meshoptimizer %d\n", g_ours, g_peer);
    return 1;
  }
  std::printf("%d corners, %d unique: KPackingCache / meshopt_generateVertexRemapMulti time ratio %.2f\n",
              static_cast<int>(grid().points.size()), g_ours, ratio);
  return 0;
}
