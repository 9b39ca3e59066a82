// Topology of a 1000 x 1000 quad grid as our face set's caches build it (distinct edges,
// point-to-edges, edge-to-faces, then the faces around every point in rotational order) against
// OpenSubdiv's topology factory on the same mesh, in one run, reported as a ratio of times.
// Each side runs once before it is timed, so that neither pays alone for the first touch of
// fresh heap pages.
#include "bench/RatioReporter.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFacesAroundPointCacheData.h"

#include <benchmark/benchmark.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <cstdio>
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

bool buildOurs(const VxFaceSetData& fs) {
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 8 | 16, fs);
  VxFacesAroundPointCacheData fap;
  return fap.buildCache(fs, topo.m_point2Edges, topo.m_edge2Faces, topo.m_edges.getEdges(), false);
}

void BM_Solidane(benchmark::State& state) {
  const VxFaceSetData& fs = grid();
  if (!buildOurs(fs)) state.SkipWithError("the fans of the grid were not built");
  for (auto _ : state) benchmark::DoNotOptimize(buildOurs(fs));
}
BENCHMARK(BM_Solidane)->Unit(benchmark::kMillisecond);

void BM_OpenSubdiv(benchmark::State& state) {
  using namespace OpenSubdiv;
  const VxFaceSetData& fs = grid();
  const std::vector<int> vertsPerFace(fs.getNumFaces(), 4);
  Far::TopologyDescriptor desc;
  desc.numVertices = fs.getNumPoints();
  desc.numFaces = fs.getNumFaces();
  desc.numVertsPerFace = vertsPerFace.data();
  desc.vertIndicesPerFace = fs.m_vertices.begin();
  Sdc::Options options;
  options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
  using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
  delete Factory::Create(desc, Factory::Options(Sdc::SCHEME_CATMARK, options));
  for (auto _ : state) {
    Far::TopologyRefiner* refiner = Factory::Create(desc, Factory::Options(Sdc::SCHEME_CATMARK, options));
    benchmark::DoNotOptimize(refiner);
    delete refiner;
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
