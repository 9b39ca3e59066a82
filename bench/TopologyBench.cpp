// Topology tables of a 1000 x 1000 quad grid: our edges, edge-to-faces and point-to-edges
// against OpenSubdiv building the same mesh's topology (TopologyRefinerFactory), in one run,
// reported as a ratio of times.
#include "bench/RatioReporter.h"

#include "kernel/KFSData.h"
#include "kernel/KFSTopoCache.h"

#include <benchmark/benchmark.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int k_gridSize = 1000;

struct Grid {
  KFSData data;
  std::vector<int> vertsPerFace;
};

const Grid& grid() {
  static Grid g = [] {
    Grid out;
    const int n = k_gridSize;
    const int row = n + 1;
    QsArray<Vector3f>& points = out.data.getPoints();
    points.reserve(row * row);
    for (int y = 0; y <= n; ++y)
      for (int x = 0; x <= n; ++x) points.push_back(Vector3f(float(x), float(y), 0.0f));
    QsArray<int>& faces = out.data.getFaces();
    QsArray<int>& loops = out.data.getLoops();
    QsArray<int>& corners = out.data.getIndices();
    faces.reserve(n * n + 1);
    loops.reserve(n * n + 1);
    corners.reserve(4 * n * n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const int p = y * row + x;
        faces.push_back(loops.size());
        loops.push_back(corners.size());
        corners.insert(corners.vend(), {p, p + 1, p + row + 1, p + row});
      }
    faces.push_back(loops.size());
    loops.push_back(corners.size());
    out.vertsPerFace.assign(n * n, 4);
    return out;
  }();
  return g;
}

void BM_Scenekeep(benchmark::State& state) {
  const KFSData& data = grid().data;
  for (auto _ : state) {
    KFSTopoCache topo;
    topo.buildEdges(data);
    topo.buildPointToEdges(data);
    benchmark::DoNotOptimize(topo.getPointToEdgesIndices().begin());
  }
}
BENCHMARK(BM_Scenekeep)->Unit(benchmark::kMillisecond);

void BM_OpenSubdiv(benchmark::State& state) {
  using namespace OpenSubdiv;
  const Grid& g = grid();
  Far::TopologyDescriptor desc;
  desc.numVertices = g.data.getNumPoints();
  desc.numFaces = g.data.getNumFaces();
  desc.numVertsPerFace = g.vertsPerFace.data();
  desc.vertIndicesPerFace = g.data.getIndices().begin();
  Sdc::Options options;
  options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
  using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
  for (auto _ : state) {
    Far::TopologyRefiner* refiner =
        Factory::Create(desc, Factory::Options(Sdc::SCHEME_CATMARK, options));
    benchmark::DoNotOptimize(refiner);
    delete refiner;
  }
}
BENCHMARK(BM_OpenSubdiv)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  const double ratio = reporter.ratio("BM_Scenekeep", "BM_OpenSubdiv");
  if (ratio > 0)
    std::printf("Topology of a %dx%d quad grid, Scenekeep / OpenSubdiv time: %.2f\n", k_gridSize,
                k_gridSize, ratio);
  return 0;
}
