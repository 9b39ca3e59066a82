// The knife across a 500 x 500 quad grid: a stroke from the bottom border to the top border at
// x = 250.5, seen from above, so that the cutting plane crosses every row. Our VxCutAlgo::cut
// (in place) against CGAL's Polygon_mesh_processing::split(mesh, plane) on the grid's triangles,
// one run each, reported as a ratio of times. Ours triangulates the whole mesh, imprints the
// faces that reach the plane through the kit and merges the triangles back into polygons; CGAL
// cuts a triangle mesh as it is. Before timing, both must put the cut's points at the same
// heights on the grid lines and leave the same area on each side of the plane.
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "core/BoundingBox.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Operation/MeshEdit/VxCutAlgo.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

namespace {

constexpr int k_gridSize = 500;
constexpr float k_cutX = 250.5f;

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Mesh = CGAL::Surface_mesh<Point>;

// Point (i, j) of the grid.
int gridPoint(int i, int j) { return j * (k_gridSize + 1) + i; }

const VxFaceSetData& quadGrid() {
  static const VxFaceSetData grid = [] {
    VxFaceSetData out;
    const int n = k_gridSize;
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) out.m_points.push_back(Vector3f(float(i), float(j), 0.0f));
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        for (int p : {gridPoint(c, r), gridPoint(c + 1, r), gridPoint(c + 1, r + 1), gridPoint(c, r + 1)})
          out.m_vertices.push_back(p);
    out.m_loops.assignArithmeticalSuite(n * n + 1, 0, 4);
    out.m_faces.assignArithmeticalSuite(n * n + 1, 0, 1);
    return out;
  }();
  return grid;
}

// The same grid as triangles, each quad split along its (c, r)-(c + 1, r + 1) diagonal.
Mesh triangleGrid() {
  Mesh mesh;
  std::vector<Mesh::Vertex_index> v;
  for (const Vector3f& p : quadGrid().m_points) v.push_back(mesh.add_vertex(Point(p.x(), p.y(), p.z())));
  for (int r = 0; r < k_gridSize; ++r)
    for (int c = 0; c < k_gridSize; ++c) {
      mesh.add_face(v[gridPoint(c, r)], v[gridPoint(c + 1, r)], v[gridPoint(c + 1, r + 1)]);
      mesh.add_face(v[gridPoint(c, r)], v[gridPoint(c + 1, r + 1)], v[gridPoint(c, r + 1)]);
    }
  return mesh;
}

bool cutOurs(VxFaceSetData& grid) {
  BoundingBox box;
  for (const Vector3f& p : grid.m_points) box.add(p);
  const QsArray<int> faces = {0};
  const QsArray<Vector3f> starts = {{k_cutX, 0, 0}};
  const QsArray<Vector3f> ends = {{k_cutX, float(k_gridSize), 0}};
  const QsArray<Vector3f> eyes = {{k_cutX, float(k_gridSize) / 2, 100}};
  return VxCutAlgo().cut(grid, nullptr, box, faces, starts, ends, eyes);
}

void cutCGAL(Mesh& mesh) {
  CGAL::Polygon_mesh_processing::split(mesh, Kernel::Plane_3(1, 0, 0, -double(k_cutX)));
}

// The heights of the points on the plane that lie on a grid line, and the area left of it.
struct Cut {
  std::set<long long> heights;
  double leftArea = 0.0;
};

void addPoint(Cut& cut, double x, double y) {
  if (std::fabs(x - k_cutX) < 1e-6 && std::fabs(y - std::round(y)) < 1e-6) cut.heights.insert(std::llround(y));
}

void addFace(Cut& cut, const std::vector<Vector3f>& loop) {
  double twice = 0.0, sumX = 0.0;
  for (size_t k = 0; k < loop.size(); ++k) {
    const Vector3f& a = loop[k];
    const Vector3f& b = loop[(k + 1) % loop.size()];
    twice += double(a.x()) * b.y() - double(b.x()) * a.y();
    sumX += a.x();
  }
  if (sumX / double(loop.size()) < k_cutX) cut.leftArea += twice / 2.0;
}

Cut readOurs(const VxFaceSetData& mesh) {
  Cut cut;
  for (const Vector3f& p : mesh.m_points) addPoint(cut, p.x(), p.y());
  for (int f = 0; f < mesh.getNumFaces(); ++f) {
    std::vector<Vector3f> loop;
    const int* s = mesh.getPtrVertices(f, 0);
    for (int k = 0; k < mesh.getNumVertices(f, 0); ++k) loop.push_back(mesh.m_points[s[k]]);
    addFace(cut, loop);
  }
  return cut;
}

Cut readCGAL(const Mesh& mesh) {
  Cut cut;
  for (Mesh::Vertex_index v : mesh.vertices()) addPoint(cut, mesh.point(v).x(), mesh.point(v).y());
  for (Mesh::Face_index f : mesh.faces()) {
    std::vector<Vector3f> loop;
    for (Mesh::Vertex_index v : vertices_around_face(mesh.halfedge(f), mesh)) {
      const Point& p = mesh.point(v);
      loop.push_back(Vector3f(float(p.x()), float(p.y()), float(p.z())));
    }
    addFace(cut, loop);
  }
  return cut;
}

const Agreement& sameCut() {
  static const Agreement same = [] {
    Agreement out;
    VxFaceSetData ours = quadGrid();
    out.expect(cutOurs(ours), "our cut succeeds");
    out.equal(ours.getNumFaces(), (long long)k_gridSize * k_gridSize + k_gridSize, "faces (expected)");
    Mesh theirs = triangleGrid();
    cutCGAL(theirs);
    const Cut a = readOurs(ours), b = readCGAL(theirs);
    out.equal((long long)a.heights.size(), k_gridSize + 1, "cut points on grid lines (expected)");
    out.expect(a.heights == b.heights, "the cut points on the grid lines");
    out.near(a.leftArea, double(k_cutX) * k_gridSize, 1e-9, "area left of the plane (expected)");
    out.near(a.leftArea, b.leftArea, 1e-9, "area left of the plane");
    return out;
  }();
  return same;
}

void BM_Solidane(benchmark::State& state) {
  if (sameCut().skipIfDiffer(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    VxFaceSetData grid = quadGrid();
    state.ResumeTiming();
    benchmark::DoNotOptimize(cutOurs(grid));
  }
}
BENCHMARK(BM_Solidane)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CGAL(benchmark::State& state) {
  if (sameCut().skipIfDiffer(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    Mesh mesh = triangleGrid();
    state.ResumeTiming();
    cutCGAL(mesh);
    benchmark::DoNotOptimize(mesh.number_of_faces());
  }
}
BENCHMARK(BM_CGAL)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  const double ratio = reporter.ratio("BM_Solidane/iterations:1", "BM_CGAL/iterations:1");
  if (ratio > 0)
    std::printf("Knife cut across a %dx%d quad grid, Solidane / CGAL time: %.2f\n", k_gridSize, k_gridSize, ratio);
  return 0;
}
