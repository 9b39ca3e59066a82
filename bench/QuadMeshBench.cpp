// A 1000 x 1000 quad grid whose rows close into a tube: the quad-mesh topology cache (all parts)
// against OpenSubdiv building the same quads' topology (TopologyRefinerFactory), and the grid's
// face normals against CGAL's compute_face_normals on a Surface_mesh of the same quads, in one
// run, reported as ratios of times.
#include "bench/RatioReporter.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxQuadMeshTopologyCacheData.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/compute_normal.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <cmath>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

constexpr int k_gridSize = 1000;

struct Tube {
  VxQuadMeshData grid;
  std::vector<int> corners;
  std::vector<int> vertsPerFace;
  SurfaceMesh surface;
};

const Tube& tube() {
  static Tube t = [] {
    Tube out;
    const int n = k_gridSize;
    VxQuadMeshData& g = out.grid;
    g.m_nbRows = n;
    g.m_nbColumns = n;
    g.m_closure.clear();
    g.m_closure.closeRows();
    g.m_points.reserve(n * n);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        const float a = 6.2831853f * float(c) / float(n);
        g.m_points.push_back(Vector3f(std::cos(a), std::sin(a), 0.01f * float(r)));
      }
    VxQuadMeshTopologyCacheData cache;
    cache.buildCache(8, g);
    out.corners.assign(cache.m_vertices.m_vertices.vbegin(), cache.m_vertices.m_vertices.vend());
    out.vertsPerFace.assign(out.corners.size() / 4, 4);
    for (const Vector3f& p : g.m_points) out.surface.add_vertex(Kernel::Point_3(p.x(), p.y(), p.z()));
    std::vector<SurfaceMesh::Vertex_index> face(4);
    for (size_t f = 0; f < out.vertsPerFace.size(); ++f) {
      for (int k = 0; k < 4; ++k) face[k] = SurfaceMesh::Vertex_index(out.corners[4 * f + k]);
      out.surface.add_face(face);
    }
    return out;
  }();
  return t;
}

void ourTopology(benchmark::State& state) {
  const VxQuadMeshData& grid = tube().grid;
  for (auto _ : state) {
    VxQuadMeshTopologyCacheData cache;
    cache.buildCache(255, grid);
    benchmark::DoNotOptimize(cache.m_edge2Faces.m_faces.begin());
  }
}

void openSubdivTopology(benchmark::State& state) {
  using namespace OpenSubdiv;
  const Tube& t = tube();
  Far::TopologyDescriptor desc;
  desc.numVertices = t.grid.m_points.size();
  desc.numFaces = static_cast<int>(t.vertsPerFace.size());
  desc.numVertsPerFace = t.vertsPerFace.data();
  desc.vertIndicesPerFace = t.corners.data();
  Sdc::Options options;
  options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
  using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
  for (auto _ : state) {
    Far::TopologyRefiner* refiner = Factory::Create(desc, Factory::Options(Sdc::SCHEME_CATMARK, options));
    benchmark::DoNotOptimize(refiner);
    delete refiner;
  }
}

void ourNormals(benchmark::State& state) {
  const VxQuadMeshData& grid = tube().grid;
  QsArray<Vector3f> normals;  // kept across runs, as CGAL keeps its property map
  for (auto _ : state) {
    grid.computeNormals(normals);
    benchmark::DoNotOptimize(normals.begin());
  }
}

void cgalNormals(benchmark::State& state) {
  SurfaceMesh surface = tube().surface;
  auto faceNormals = surface.add_property_map<SurfaceMesh::Face_index, Kernel::Vector_3>("f:n").first;
  for (auto _ : state) {
    CGAL::Polygon_mesh_processing::compute_face_normals(surface, faceNormals);
    benchmark::DoNotOptimize(&faceNormals[SurfaceMesh::Face_index(0)]);
  }
}

BENCHMARK(ourTopology)->Unit(benchmark::kMillisecond);
BENCHMARK(openSubdivTopology)->Unit(benchmark::kMillisecond);
BENCHMARK(ourNormals)->Unit(benchmark::kMillisecond);
BENCHMARK(cgalNormals)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  reporter.printRatio("Topology of a 1000x1000 closed-row quad grid, Solidane / OpenSubdiv time", "ourTopology",
                      "openSubdivTopology");
  reporter.printRatio("Face normals of a 1000x1000 closed-row quad grid, Solidane / CGAL time", "ourNormals",
                      "cgalNormals");
  return 0;
}
