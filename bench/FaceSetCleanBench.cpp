// Merging coincident points of a 1000 x 1000 quad grid exploded to four points per quad: our
// face set's cleanPoints against CGAL's merge_duplicate_points_in_polygon_soup on the same
// soup, in one run, reported as a ratio of times. Before timing, both must keep as many points
// and give every corner of every face the same position.
// Each side runs once before it is timed, so that neither pays alone for the first touch of
// fresh heap pages.
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/repair_polygon_soup.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr int k_gridSize = 1000;

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Polygon = std::array<std::size_t, 4>;

// Every quad with its own four corners.
const VxFaceSetData& soup() {
  static VxFaceSetData fs = [] {
    VxFaceSetData out;
    const int n = k_gridSize;
    out.m_points.reserve(4 * n * n);
    out.m_vertices.reserve(4 * n * n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners) {
          out.m_vertices.push_back(out.m_points.size());
          out.m_points.push_back(Vector3f(float(x) + c[0], float(y) + c[1], 0.0f));
        }
      }
    out.m_loops.assignArithmeticalSuite(n * n + 1, 0, 4);
    out.m_faces.assignArithmeticalSuite(n * n + 1, 0, 1);
    return out;
  }();
  return fs;
}

// Whether both sides merge the soup alike (below).
const Agreement& sameMerge();

void BM_Solidane(benchmark::State& state) {
  if (sameMerge().skipIfDiffer(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    VxFaceSetData fs = soup();
    state.ResumeTiming();
    fs.cleanPoints(nullptr, nullptr);
    benchmark::DoNotOptimize(fs.m_points.begin());
  }
}
BENCHMARK(BM_Solidane)->Unit(benchmark::kMillisecond);

void makeCGALSoup(std::vector<Point>& points, std::vector<Polygon>& polygons) {
  const VxFaceSetData& fs = soup();
  points.clear();
  points.reserve(fs.m_points.size());
  for (const Vector3f& p : fs.m_points) points.emplace_back(p.x(), p.y(), p.z());
  polygons.assign(fs.getNumFaces(), Polygon());
  for (int f = 0; f < fs.getNumFaces(); ++f)
    for (int k = 0; k < 4; ++k) polygons[f][k] = std::size_t(fs.m_vertices[4 * f + k]);
}

const Agreement& sameMerge() {
  static const Agreement same = [] {
    Agreement out;
    VxFaceSetData ours = soup();
    ours.cleanPoints(nullptr, nullptr);
    std::vector<Point> points;
    std::vector<Polygon> polygons;
    makeCGALSoup(points, polygons);
    CGAL::Polygon_mesh_processing::merge_duplicate_points_in_polygon_soup(points, polygons);
    out.equal(ours.m_points.size(), (k_gridSize + 1) * (k_gridSize + 1), "points kept (expected)");
    out.equal(ours.m_points.size(), (long long)points.size(), "points kept");
    out.equal(ours.getNumFaces(), (long long)polygons.size(), "faces");
    for (int f = 0; f < ours.getNumFaces() && out.agreed(); ++f)
      for (int k = 0; k < 4; ++k) {
        const Vector3f& mine = ours.m_points[ours.m_vertices[4 * f + k]];
        const Point& theirs = points[polygons[f][k]];
        for (int c = 0; c < 3; ++c) out.near(mine[c], theirs[c], 0.0, "corner of face", f);
      }
    return out;
  }();
  return same;
}

void BM_CGAL(benchmark::State& state) {
  std::vector<Point> points;
  std::vector<Polygon> polygons;
  if (sameMerge().skipIfDiffer(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    makeCGALSoup(points, polygons);
    state.ResumeTiming();
    CGAL::Polygon_mesh_processing::merge_duplicate_points_in_polygon_soup(points, polygons);
    benchmark::DoNotOptimize(points.data());
  }
}
BENCHMARK(BM_CGAL)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  const double ratio = reporter.ratio("BM_Solidane", "BM_CGAL");
  if (ratio > 0)
    std::printf("Merging the points of a %dx%d exploded quad grid, Solidane / CGAL time: %.2f\n", k_gridSize,
                k_gridSize, ratio);
  return 0;
}
