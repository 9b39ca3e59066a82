// Corner normals of a cone of 100,000 segments, whose apex and base centre each carry 100,000
// faces: the kernel's creased corner normals (KNormalsCache, the point-to-faces table built
// once) against CGAL's vertex normals on a Surface_mesh of the same cone, in one run, reported
// as a ratio of times. A point shared by that many faces is where a per-corner scan of the
// faces around the point would cost the square of their number.
#include "bench/RatioReporter.h"
#include "kernel/KFSData.h"
#include "kernel/KFSTopoCache.h"
#include "kernel/KNormalsCache.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/compute_normal.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

constexpr int k_segments = 100000;
// The crease of the kernel's geometry: the cosine of 50.5 degrees.
constexpr float k_minCos = 0.63607824f;

struct Cone {
  KFSData faceSet;
  KFSTopoCache topology;
  SurfaceMesh surface;
};

const Cone& cone() {
  static Cone* c = [] {
    auto* out = new Cone;
    QsArray<Vector3f>& points = out->faceSet.getPoints();
    points.push_back(Vector3f(0.0f, 0.0f, 1.0f));  // apex
    points.push_back(Vector3f(0.0f, 0.0f, 0.0f));  // base centre
    for (int s = 0; s < k_segments; ++s) {
      const double a = 2.0 * M_PI * s / k_segments;
      points.push_back(Vector3f(float(std::cos(a)), float(std::sin(a)), 0.0f));
    }
    QsArray<int>& faces = out->faceSet.getFaces();
    QsArray<int>& loops = out->faceSet.getLoops();
    QsArray<int>& corners = out->faceSet.getIndices();
    faces.push_back(0);
    loops.push_back(0);
    auto addTriangle = [&](int a, int b, int c) {
      corners.insert(corners.vend(), {a, b, c});
      loops.push_back(corners.size());
      faces.push_back(loops.size() - 1);
    };
    for (int s = 0; s < k_segments; ++s) {
      const int here = 2 + s, next = 2 + (s + 1) % k_segments;
      addTriangle(0, here, next);
      addTriangle(1, next, here);
    }
    out->topology.buildPointToFaces(out->faceSet);
    for (const Vector3f& p : points) out->surface.add_vertex(Kernel::Point_3(p.x(), p.y(), p.z()));
    for (int t = 0; t + 2 < corners.size(); t += 3)
      out->surface.add_face(SurfaceMesh::Vertex_index(corners[t]), SurfaceMesh::Vertex_index(corners[t + 1]),
                            SurfaceMesh::Vertex_index(corners[t + 2]));
    return out;
  }();
  return *c;
}

void ourCornerNormals(benchmark::State& state) {
  const Cone& c = cone();
  for (auto _ : state) {
    KNormalsCache normals;
    normals.buildVertexNormals(c.faceSet, c.topology.getPointToFacesGroups(), c.topology.getPointToFacesIndices(),
                               k_minCos);
    benchmark::DoNotOptimize(normals.getVertexNormals().begin());
  }
}

void cgalVertexNormals(benchmark::State& state) {
  SurfaceMesh surface = cone().surface;
  auto vertexNormals = surface.add_property_map<SurfaceMesh::Vertex_index, Kernel::Vector_3>("v:n").first;
  auto faceNormals = surface.add_property_map<SurfaceMesh::Face_index, Kernel::Vector_3>("f:n").first;
  for (auto _ : state) {
    CGAL::Polygon_mesh_processing::compute_normals(surface, vertexNormals, faceNormals);
    benchmark::DoNotOptimize(&vertexNormals[SurfaceMesh::Vertex_index(0)]);
  }
}

BENCHMARK(ourCornerNormals)->Unit(benchmark::kMillisecond);
BENCHMARK(cgalVertexNormals)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  reporter.printRatio("Corner normals of a cone of 100,000 segments, Scenekeep / CGAL time", "ourCornerNormals",
                      "cgalVertexNormals");
  return 0;
}
