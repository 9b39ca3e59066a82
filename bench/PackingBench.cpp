// Packing per-corner point and texture indices into one index per corner: KPackingCache against
// meshoptimizer's vertex remap over the same two streams, on about a million corners of a
// triangulated grid whose texture coordinates are cut along seams (meshoptimizer reads the
// corners as a triangle list). Before timing, both must find the same unique corners: as many,
// and two corners share an index in one exactly when they share one in the other.
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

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

void initOurs(KPackingCache& cache) {
  const Grid& g = grid();
  cache.init(static_cast<int>(g.points.size()));
  cache.addArray(g.numPoints, g.points.data());
  cache.addArray(g.numTex, g.tex.data());
}

// meshoptimizer's remap of the corners; its number of unique corners.
size_t peerRemap(std::vector<unsigned int>& remap) {
  const Grid& g = grid();
  const size_t n = g.points.size();
  const meshopt_Stream streams[] = {{g.points.data(), sizeof(int), sizeof(int)},
                                    {g.tex.data(), sizeof(int), sizeof(int)}};
  remap.resize(n);
  return meshopt_generateVertexRemapMulti(remap.data(), static_cast<const unsigned int*>(nullptr), n, n, streams, 2);
}

const Agreement& samePacking() {
  static const Agreement same = [] {
    Agreement out;
    KPackingCache cache;
    initOurs(cache);
    out.expect(cache.packIndices(), "our packing failed");
    std::vector<unsigned int> remap;
    const size_t unique = peerRemap(remap);
    if (!out.agreed()) return out;
    const int n = static_cast<int>(grid().points.size());
    out.equal(cache.getNumPackedElements(), (long long)unique, "unique corners");
    // Each of our indices stands for one of theirs and the reverse.
    std::vector<int> theirsOfOurs(n, -1), oursOfTheirs(n, -1);
    const int* ours = cache.getIndices();
    for (int c = 0; c < n && out.agreed(); ++c) {
      int& a = theirsOfOurs[ours[c]];
      int& b = oursOfTheirs[remap[c]];
      if (a < 0) a = int(remap[c]);
      if (b < 0) b = ours[c];
      out.expect(a == int(remap[c]) && b == ours[c], "corner " + std::to_string(c) + " is grouped differently");
    }
    return out;
  }();
  return same;
}

void BM_KPackingCache(benchmark::State& state) {
  if (samePacking().skipIfDiffer(state)) return;
  KPackingCache cache;
  initOurs(cache);
  for (auto _ : state) {
    cache.packIndices();
    benchmark::DoNotOptimize(cache.getIndices());
  }
  state.counters["unique"] = cache.getNumPackedElements();
}

void BM_MeshoptRemapMulti(benchmark::State& state) {
  if (samePacking().skipIfDiffer(state)) return;
  std::vector<unsigned int> remap;
  size_t unique = 0;
  for (auto _ : state) {
    unique = peerRemap(remap);
    benchmark::DoNotOptimize(remap.data());
  }
  state.counters["unique"] = static_cast<double>(unique);
}

BENCHMARK(BM_KPackingCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshoptRemapMulti)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  const double ratio = reporter.ratio("BM_KPackingCache", "BM_MeshoptRemapMulti");
  if (ratio > 0)
    std::printf("%d corners: KPackingCache / meshopt_generateVertexRemapMulti time ratio %.2f\n",
                static_cast<int>(grid().points.size()), ratio);
  return 0;
}
