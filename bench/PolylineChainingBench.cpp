// Chaining the contour segments of a sliced torus into polylines: our concatSegments (tolerant
// end matching and path search) against CGAL's split_graph_into_polylines on a graph built
// through an exact point map, on about a million shuffled segments, in one run, reported as a
// ratio of times. Before timing, both must give as many polylines of the same lengths (in
// segments; a closed one counts its closing segment).
// Boost's graph edges trip a false maybe-uninitialized warning when optimised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/boost/graph/split_graph_into_polylines.h>
#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, Point>;

constexpr int k_around = 2000;  // quads around the torus axis
constexpr int k_tube = 200;     // quads around the tube
constexpr int k_slices = 125;   // cutting planes z = constant

struct Contours {
  QsArray<Vector3f> segments;  // two points per segment
  int numLoops = 0;
};

// The torus (radii 3 and 1, axis z) as triangles, cut by planes; each crossing edge gives the
// same point in both of its triangles, so segment ends meet exactly.
const Contours& contours() {
  static Contours c = [] {
    Contours out;
    const double pi = 3.14159265358979323846;
    std::vector<Vector3f> points(k_around * k_tube);
    for (int i = 0; i < k_around; ++i)
      for (int j = 0; j < k_tube; ++j) {
        const double u = 2 * pi * i / k_around, v = 2 * pi * j / k_tube;
        const double r = 3 + std::cos(v);
        points[i * k_tube + j] = Vector3f(float(r * std::cos(u)), float(r * std::sin(u)), float(std::sin(v)));
      }
    std::vector<float> levels;
    for (int s = 0; s < k_slices; ++s) levels.push_back(float(-0.99 + 1.98 * (s + 0.37) / k_slices));
    auto crossing = [&](int a, int b, float z) {
      if (a > b) std::swap(a, b);
      const Vector3f& p = points[a];
      const Vector3f& q = points[b];
      const float t = (z - p.z()) / (q.z() - p.z());
      return p + (q - p) * t;
    };
    auto cut = [&](int a, int b, int c) {
      const int tri[3] = {a, b, c};
      float lo = points[a].z(), hi = lo;
      for (int k : tri) {
        lo = std::min(lo, points[k].z());
        hi = std::max(hi, points[k].z());
      }
      for (float z : levels) {
        if (z <= lo || z >= hi) continue;
        for (int e = 0; e < 3; ++e) {
          const int p = tri[e], q = tri[(e + 1) % 3];
          if ((points[p].z() < z) != (points[q].z() < z)) out.segments.push_back(crossing(p, q, z));
        }
      }
    };
    for (int i = 0; i < k_around; ++i)
      for (int j = 0; j < k_tube; ++j) {
        const int p00 = i * k_tube + j, p01 = i * k_tube + (j + 1) % k_tube;
        const int p10 = ((i + 1) % k_around) * k_tube + j, p11 = ((i + 1) % k_around) * k_tube + (j + 1) % k_tube;
        cut(p00, p10, p11);
        cut(p00, p11, p01);
      }
    // Shuffle the segments and turn half of them round.
    const int n = out.segments.size() / 2;
    std::vector<int> order(n);
    for (int k = 0; k < n; ++k) order[k] = k;
    std::mt19937 random(17);
    std::shuffle(order.begin(), order.end(), random);
    QsArray<Vector3f> shuffled;
    shuffled.reserve(2 * n);
    for (int k : order) {
      const bool flip = random() & 1;
      shuffled.push_back(out.segments[2 * k + (flip ? 1 : 0)]);
      shuffled.push_back(out.segments[2 * k + (flip ? 0 : 1)]);
    }
    out.segments.swap(shuffled);
    return out;
  }();
  return c;
}

// Whether both sides chain the segments alike (below).
const Agreement& sameChains();

void BM_Solidane(benchmark::State& state) {
  if (sameChains().skipIfDiffer(state)) return;
  const QsArray<Vector3f>& segments = contours().segments;
  int polylines = 0;
  for (auto _ : state) {
    VxPolylineSetData set;
    set.concatSegments(segments);
    polylines = set.getNumPolylines();
    benchmark::DoNotOptimize(set.m_points.begin());
  }
  state.counters["segments"] = segments.size() / 2;
  state.counters["polylines"] = polylines;
}
BENCHMARK(BM_Solidane)->Unit(benchmark::kMillisecond);

struct Collector {
  std::vector<std::vector<Point>>* polylines;
  const Graph* graph;
  void start_new_polyline() { polylines->emplace_back(); }
  void add_node(Graph::vertex_descriptor v) { polylines->back().push_back((*graph)[v]); }
  void end_polyline() {}
};

std::vector<std::vector<Point>> cgalPolylines() {
  const QsArray<Vector3f>& segments = contours().segments;
  Graph graph;
  std::map<Point, Graph::vertex_descriptor> vertices;
  auto vertexOf = [&](const Vector3f& p) {
    const Point point(p.x(), p.y(), p.z());
    const auto found = vertices.find(point);
    if (found != vertices.end()) return found->second;
    const Graph::vertex_descriptor v = boost::add_vertex(point, graph);
    vertices.emplace(point, v);
    return v;
  };
  for (int k = 0; k + 1 < segments.size(); k += 2)
    boost::add_edge(vertexOf(segments[k]), vertexOf(segments[k + 1]), graph);
  std::vector<std::vector<Point>> polylines;
  Collector collector{&polylines, &graph};
  CGAL::split_graph_into_polylines(graph, collector);
  return polylines;
}

const Agreement& sameChains() {
  static const Agreement same = [] {
    Agreement out;
    VxPolylineSetData ours;
    ours.concatSegments(contours().segments);
    const std::vector<std::vector<Point>> peer = cgalPolylines();
    std::vector<int> mine, theirs;
    for (int i = 0; i < ours.getNumPolylines(); ++i)
      mine.push_back(ours.getNumPoints(i) - 1 + (ours.getClosure(i) ? 1 : 0));
    // CGAL closes a cycle by repeating its first point.
    for (const std::vector<Point>& polyline : peer) theirs.push_back(int(polyline.size()) - 1);
    out.equal(mine.size(), (long long)theirs.size(), "polylines");
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    out.expect(mine == theirs, "the polylines' lengths");
    return out;
  }();
  return same;
}

void BM_CGAL(benchmark::State& state) {
  if (sameChains().skipIfDiffer(state)) return;
  int count = 0;
  for (auto _ : state) {
    const std::vector<std::vector<Point>> polylines = cgalPolylines();
    count = static_cast<int>(polylines.size());
    benchmark::DoNotOptimize(polylines.data());
  }
  state.counters["polylines"] = count;
}
BENCHMARK(BM_CGAL)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  reporter.printRatio("Chaining the contours of a sliced torus, Solidane / CGAL time", "BM_Solidane", "BM_CGAL");
  return 0;
}
