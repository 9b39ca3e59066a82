// Topology tables of a 1000 x 1000 quad grid: our edges, edge-to-faces and point-to-edges
// against OpenSubdiv building the same mesh's topology (TopologyRefinerFactory), in one run,
// reported as a ratio of times. Before timing, both must give the same edges and the same edges
// around every point.
#include "bench/OsdTopologyCheck.h"
#include "bench/RatioReporter.h"

#include "kernel/KFSData.h"
#include "kernel/KFSTopoCache.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The grid has (n + 1)² points and n² quads, so at 1000 that is 1,002,001 points and 4,000,000
// corners, all held in int indices.
constexpr int k_gridSize = 1000;

// The same quads serve both sides: ours reads the offset arrays inside data, while OpenSubdiv
// wants a plain corner count per face and shares the corner array.
struct Grid {
  KFSData data;
  std::vector<int> vertsPerFace;
};

// Built on the first call and kept. Both benchmarks reach it through sameTopology() first, so
// building it never falls into a timed loop.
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
        // p is the corner with the lowest x and y. For x = 2, y = 1 it is 1003, and the quad runs
        // 1003, 1004, 2005, 2004, counter-clockwise seen from +z.
        const int p = y * row + x;
        // A face stores the index of its first loop and a loop the index of its first corner, so
        // both are taken before anything is appended. With one loop per quad, face f gets f and
        // its loop 4f.
        faces.push_back(loops.size());
        loops.push_back(corners.size());
        corners.insert(corners.vend(), {p, p + 1, p + row + 1, p + row});
      }
    // Closing entries, so that the end of the last face and loop can be read like any other:
    // 1,000,000 and 4,000,000. The face entry goes first, because pushing the loop entry would
    // raise loops.size() by one.
    faces.push_back(loops.size());
    loops.push_back(corners.size());
    out.vertsPerFace.assign(n * n, 4);
    return out;
  }();
  return g;
}

// Passes only counts and corner indices, no positions. The caller owns the refiner.
std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> peerTopology() {
  const Grid& g = grid();
  return osdTopology(g.data.getNumPoints(), g.vertsPerFace, g.data.getIndices().begin(),
                     OpenSubdiv::Sdc::SCHEME_CATMARK);
}

const Agreement& sameTopology() {
  static const Agreement same = [] {
    Agreement out;
    const KFSData& data = grid().data;
    KFSTopoCache ours;
    // Edges come first, since the point table refers to them by index.
    ours.buildEdges(data);
    ours.buildPointToEdges(data);
    const std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> refiner = peerTopology();
    // Level 0 is the unrefined input mesh. The level belongs to the refiner, which must stay alive
    // through the comparisons.
    const OpenSubdiv::Far::TopologyLevel& level = refiner->GetLevel(0);
    const QsArray<KEdge>& edges = ours.getEdges();
    compareEdges(out, level, edges.begin(), edges.size());
    compareAroundPoints(
        out, ours.getPointToEdgesGroups().begin(), ours.getPointToEdgesIndices().begin(), data.getNumPoints(),
        [&](const DirIndex& e) {
          // The two sides may number edges differently, so our edge is looked up in OpenSubdiv's
          // level by its two end points before the indices are compared.
          const KEdge& edge = edges[e.getIndex()];
          return level.FindEdge(edge.getFirst(), edge.getSecond());
        },
        [&](int p) { return level.GetVertexEdges(p); }, "edges");
    return out;
  }();
  return same;
}

void BM_Scenekeep(benchmark::State& state) {
  if (sameTopology().skipIfDiffer(state)) return;
  const KFSData& data = grid().data;
  for (auto _ : state) {
    // A new cache each pass makes every pass build the tables from nothing. Its destruction is
    // timed too, as the refiner's is on the other side.
    KFSTopoCache topo;
    topo.buildEdges(data);
    topo.buildPointToEdges(data);
    benchmark::DoNotOptimize(topo.getPointToEdgesIndices().begin());
  }
}
BENCHMARK(BM_Scenekeep)->Unit(benchmark::kMillisecond);

void BM_OpenSubdiv(benchmark::State& state) {
  if (sameTopology().skipIfDiffer(state)) return;
  for (auto _ : state) {
    std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> refiner = peerTopology();
    benchmark::DoNotOptimize(refiner.get());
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
