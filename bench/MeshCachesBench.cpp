// Topology and normals of a 1000 x 1000 quad grid and of a torus of a million triangles: our
// face-set topology cache against OpenSubdiv building the same mesh's topology
// (TopologyRefinerFactory), and our face and vertex normals against CGAL's compute_normals on a
// Surface_mesh, in one run, reported as ratios of times.
#include "bench/RatioReporter.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxNormalsCacheData.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/compute_normal.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

constexpr int k_gridSize = 1000;
// 500 x 1000 quads, each split into two triangles.
constexpr int k_torusRings = 500;
constexpr int k_torusSegments = 1000;

struct Mesh {
  VxFaceSetData faceSet;
  std::vector<int> vertsPerFace;
  SurfaceMesh surface;
  VxFaceSetTopologyCacheData topology;  // built once, for the normals
};

void finish(Mesh& mesh, int cornersPerFace) {
  VxFaceSetData& fs = mesh.faceSet;
  const int numFaces = fs.m_vertices.size() / cornersPerFace;
  fs.m_faces.resize(numFaces + 1);
  fs.m_loops.resize(numFaces + 1);
  for (int f = 0; f <= numFaces; ++f) {
    fs.m_faces[f] = f;
    fs.m_loops[f] = f * cornersPerFace;
  }
  mesh.vertsPerFace.assign(numFaces, cornersPerFace);
  for (const Vector3f& p : fs.m_points) mesh.surface.add_vertex(Kernel::Point_3(p.x(), p.y(), p.z()));
  std::vector<SurfaceMesh::Vertex_index> face(cornersPerFace);
  for (int f = 0; f < numFaces; ++f) {
    for (int k = 0; k < cornersPerFace; ++k)
      face[k] = SurfaceMesh::Vertex_index(fs.m_vertices[f * cornersPerFace + k]);
    mesh.surface.add_face(face);
  }
  mesh.topology.buildCache(31, fs);
}

const Mesh& grid() {
  static Mesh mesh = [] {
    Mesh out;
    const int n = k_gridSize;
    const int row = n + 1;
    QsArray<Vector3f>& points = out.faceSet.m_points;
    points.reserve(row * row);
    for (int y = 0; y <= n; ++y)
      for (int x = 0; x <= n; ++x) points.push_back(Vector3f(float(x), float(y), 0.05f * float((x * y) % 7)));
    QsArray<int>& corners = out.faceSet.m_vertices;
    corners.reserve(4 * n * n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const int p = y * row + x;
        corners.insert(corners.vend(), {p, p + 1, p + row + 1, p + row});
      }
    finish(out, 4);
    return out;
  }();
  return mesh;
}

const Mesh& torus() {
  static Mesh mesh = [] {
    Mesh out;
    const int rings = k_torusRings;
    const int segments = k_torusSegments;
    QsArray<Vector3f>& points = out.faceSet.m_points;
    points.reserve(rings * segments);
    for (int r = 0; r < rings; ++r) {
      const double u = 2 * M_PI * r / rings;
      for (int s = 0; s < segments; ++s) {
        const double v = 2 * M_PI * s / segments;
        points.push_back(Vector3f(float((3 + std::cos(u)) * std::cos(v)), float((3 + std::cos(u)) * std::sin(v)),
                                  float(std::sin(u))));
      }
    }
    QsArray<int>& corners = out.faceSet.m_vertices;
    corners.reserve(6 * rings * segments);
    auto at = [&](int r, int s) { return (r % rings) * segments + s % segments; };
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s < segments; ++s) {
        const int a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
        corners.insert(corners.vend(), {a, b, c, a, c, d});
      }
    finish(out, 3);
    return out;
  }();
  return mesh;
}

void ourTopology(benchmark::State& state, const Mesh& mesh) {
  for (auto _ : state) {
    VxFaceSetTopologyCacheData cache;
    cache.buildCache(31, mesh.faceSet);
    benchmark::DoNotOptimize(cache.m_point2Edges.m_list.begin());
  }
}

void openSubdivTopology(benchmark::State& state, const Mesh& mesh, OpenSubdiv::Sdc::SchemeType scheme) {
  using namespace OpenSubdiv;
  Far::TopologyDescriptor desc;
  desc.numVertices = mesh.faceSet.m_points.size();
  desc.numFaces = static_cast<int>(mesh.vertsPerFace.size());
  desc.numVertsPerFace = mesh.vertsPerFace.data();
  desc.vertIndicesPerFace = mesh.faceSet.m_vertices.begin();
  Sdc::Options options;
  options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
  using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
  for (auto _ : state) {
    Far::TopologyRefiner* refiner = Factory::Create(desc, Factory::Options(scheme, options));
    benchmark::DoNotOptimize(refiner);
    delete refiner;
  }
}

// Face normals and one smooth normal per point (nothing creased), the topology given.
void ourNormals(benchmark::State& state, const Mesh& mesh) {
  const VxFaceSetData& fs = mesh.faceSet;
  for (auto _ : state) {
    VxNormalsCacheData cache;
    for (int pass = 0; pass < 2; ++pass)
      cache.buildCache(3, &fs.m_points, &fs.m_faces, &fs.m_loops, &fs.m_vertices, &mesh.topology.m_point2Faces,
                       &mesh.topology.m_point2Edges, &mesh.topology.m_edge2Faces, -1.5f);
    benchmark::DoNotOptimize(cache.m_smoothNormals.m_vertexNormals.begin());
  }
}

void cgalNormals(benchmark::State& state, const Mesh& mesh) {
  SurfaceMesh surface = mesh.surface;
  auto vertexNormals = surface.add_property_map<SurfaceMesh::Vertex_index, Kernel::Vector_3>("v:n").first;
  auto faceNormals = surface.add_property_map<SurfaceMesh::Face_index, Kernel::Vector_3>("f:n").first;
  for (auto _ : state) {
    CGAL::Polygon_mesh_processing::compute_normals(surface, vertexNormals, faceNormals);
    benchmark::DoNotOptimize(&vertexNormals[SurfaceMesh::Vertex_index(0)]);
  }
}

BENCHMARK_CAPTURE(ourTopology, grid, grid())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openSubdivTopology, grid, grid(), OpenSubdiv::Sdc::SCHEME_CATMARK)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ourTopology, torus, torus())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openSubdivTopology, torus, torus(), OpenSubdiv::Sdc::SCHEME_LOOP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ourNormals, grid, grid())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cgalNormals, grid, grid())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ourNormals, torus, torus())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cgalNormals, torus, torus())->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  reporter.printRatio("Topology of a 1000x1000 quad grid, Solidane / OpenSubdiv time", "ourTopology/grid",
                      "openSubdivTopology/grid");
  reporter.printRatio("Topology of a torus of 1M triangles, Solidane / OpenSubdiv time", "ourTopology/torus",
                      "openSubdivTopology/torus");
  reporter.printRatio("Normals of a 1000x1000 quad grid, Solidane / CGAL time", "ourNormals/grid",
                      "cgalNormals/grid");
  reporter.printRatio("Normals of a torus of 1M triangles, Solidane / CGAL time", "ourNormals/torus",
                      "cgalNormals/torus");
  return 0;
}
