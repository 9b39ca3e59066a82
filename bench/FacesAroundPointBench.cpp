// Topology of a 1000 x 1000 quad grid as our face set's caches build it (distinct edges,
// point-to-edges, edge-to-faces, then the faces around every point in rotational order) against
// OpenSubdiv's topology factory on the same mesh, in one run, reported as a ratio of times.
// Before timing, both must give every point the same faces around it.
// Each side runs once before it is timed, so that neither pays alone for the first touch of
// fresh heap pages.
#include "bench/OsdTopologyCheck.h"
#include "bench/RatioReporter.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFacesAroundPointCacheData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int k_gridSize = 1000;

const VxFaceSetData& grid() {
  static VxFaceSetData fs = [] {
    VxFaceSetData out;
    const int n = k_gridSize;
    const int row = n + 1;
    out.m_points.reserve(row * row);
    for (int y = 0; y <= n; ++y)
      for (int x = 0; x <= n; ++x) out.m_points.push_back(Vector3f(float(x), float(y), 0.0f));
    out.m_vertices.reserve(4 * n * n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const int p = y * row + x;
        out.m_vertices.insert(out.m_vertices.vend(), {p, p + 1, p + row + 1, p + row});
      }
    out.m_loops.assignArithmeticalSuite(n * n + 1, 0, 4);
    out.m_faces.assignArithmeticalSuite(n * n + 1, 0, 1);
    return out;
  }();
  return fs;
}

bool buildOurs(const VxFaceSetData& fs, VxFacesAroundPointCacheData& fap) {
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 8 | 16, fs);
  return fap.buildCache(fs, topo.m_point2Edges, topo.m_edge2Faces, topo.m_edges.getEdges(), false);
}

std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> peerTopology() {
  const VxFaceSetData& fs = grid();
  static const std::vector<int> vertsPerFace(fs.getNumFaces(), 4);
  return osdTopology(fs.getNumPoints(), vertsPerFace, fs.m_vertices.begin(), OpenSubdiv::Sdc::SCHEME_CATMARK);
}

const Agreement& sameFans() {
  static const Agreement same = [] {
    Agreement out;
    const VxFaceSetData& fs = grid();
    VxFacesAroundPointCacheData ours;
    out.expect(buildOurs(fs, ours), "the fans of the grid were not built");
    const std::unique_ptr<OpenSubdiv::Far::TopologyRefiner> refiner = peerTopology();
    const OpenSubdiv::Far::TopologyLevel& level = refiner->GetLevel(0);
    std::vector<int> mine, peer;
    for (int p = 0; p < fs.getNumPoints() && out.agreed(); ++p) {
      const DirIndex* faces = ours.getFaces(p);
      mine.clear();
      for (int i = 0; i < ours.getNumFaces(p); ++i) mine.push_back(faces[i].getIndex());
      const OpenSubdiv::Far::ConstIndexArray theirs = level.GetVertexFaces(p);
      peer.assign(theirs.begin(), theirs.end());
      std::sort(mine.begin(), mine.end());
      std::sort(peer.begin(), peer.end());
      out.expect(mine == peer, "the faces around point " + std::to_string(p) + " differ");
    }
    return out;
  }();
  return same;
}

void BM_Solidane(benchmark::State& state) {
  if (sameFans().skipIfDiffer(state)) return;
  const VxFaceSetData& fs = grid();
  for (auto _ : state) {
    VxFacesAroundPointCacheData fap;
    benchmark::DoNotOptimize(buildOurs(fs, fap));
  }
}
BENCHMARK(BM_Solidane)->Unit(benchmark::kMillisecond);

void BM_OpenSubdiv(benchmark::State& state) {
  if (sameFans().skipIfDiffer(state)) return;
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
  const double ratio = reporter.ratio("BM_Solidane", "BM_OpenSubdiv");
  if (ratio > 0)
    std::printf("Topology and faces around points of a %dx%d quad grid, Solidane / OpenSubdiv time: %.2f\n",
                k_gridSize, k_gridSize, ratio);
  return 0;
}
