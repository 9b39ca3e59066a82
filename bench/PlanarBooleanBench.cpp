// The planar polygon boolean on polyline sets: our booleanCurves against Clipper's
// Clipper::Execute, union, intersection and difference of two star polygons of 1,000 and
// 10,000 vertices that cross each other at every spike, in one run, reported as ratios of
// times. Clipper works on integers: the coordinates are scaled inside its timed call. Before
// timing, both sides must enclose the same area.

#include "bench/RatioReporter.h"
#include "bench/SameResults.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Operation/Boolean/BOOLEEN_2D.h"

#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kScale = 1e6;  // Clipper's integer units per unit

// A star of n vertices, alternately at radius 1 and 0.6, turned by phase spikes.
std::vector<Vector3f> star(int n, double phase) {
  std::vector<Vector3f> points;
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < n; ++i) {
    const double angle = 2.0 * pi * (i + phase) / n;
    const double r = (i % 2) ? 0.6 : 1.0;
    points.push_back(Vector3f(float(r * std::cos(angle)), float(r * std::sin(angle)), 0.0f));
  }
  return points;
}

struct Input {
  VxPolylineSetData a, b;
  std::vector<Vector3f> starA, starB;
};

const Input& input(int n) {
  static std::map<int, Input> inputs;
  auto found = inputs.find(n);
  if (found != inputs.end()) return found->second;
  Input& in = inputs[n];
  // The second star is turned by one vertex: each of its spikes crosses two of the first's.
  in.starA = star(n, 0.0);
  in.starB = star(n, 1.0);
  in.a.addPolyline(in.starA.data(), int(in.starA.size()), true);
  in.b.addPolyline(in.starB.data(), int(in.starB.size()), true);
  return in;
}

double areaOf(const VxPolylineSetData& set) {
  double total = 0.0;
  VxPolylineData polyline;
  for (int i = 0; i < set.getNumPolylines(); ++i) {
    set.getPolylineData(i, polyline);
    const Vector3f* p = polyline.getPoints();
    const int n = polyline.getNumPoints();
    for (int k = 0; k < n; ++k)
      total += 0.5 * (double(p[k][0]) * p[(k + 1) % n][1] - double(p[(k + 1) % n][0]) * p[k][1]);
  }
  return total;
}

ClipperLib::Path pathOf(const std::vector<Vector3f>& points) {
  ClipperLib::Path path;
  path.reserve(points.size());
  for (const Vector3f& p : points)
    path.emplace_back(ClipperLib::cInt(std::llround(p[0] * kScale)),
                      ClipperLib::cInt(std::llround(p[1] * kScale)));
  return path;
}

ClipperLib::ClipType clipTypeOf(int op) {
  switch (op) {
    case 0: return ClipperLib::ctUnion;
    case 1: return ClipperLib::ctIntersection;
    default: return ClipperLib::ctDifference;
  }
}

ClipperLib::Paths clip(const Input& in, int op) {
  ClipperLib::Clipper clipper;
  clipper.AddPath(pathOf(in.starA), ClipperLib::ptSubject, true);
  clipper.AddPath(pathOf(in.starB), ClipperLib::ptClip, true);
  ClipperLib::Paths solution;
  clipper.Execute(clipTypeOf(op), solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return solution;
}

double areaOf(const ClipperLib::Paths& paths) {
  double total = 0.0;
  for (const ClipperLib::Path& path : paths) total += ClipperLib::Area(path);
  return total / (kScale * kScale);
}

const Agreement& sameArea(int n, int op) {
  static std::map<std::pair<int, int>, Agreement> checked;
  const auto key = std::make_pair(n, op);
  auto found = checked.find(key);
  if (found != checked.end()) return found->second;
  Agreement& same = checked[key];
  VxPolylineSetData ours;
  BOOLEEN_2D::booleanCurves(ours, input(n).a, input(n).b, op);
  same.expect(ours.getNumPolylines() > 0, "our result is empty");
  // Our points are floats, Clipper's are rounded to its integer grid.
  same.near(areaOf(ours), areaOf(clip(input(n), op)), 1e-5, "enclosed area");
  return same;
}

void BM_Solidane(benchmark::State& state) {
  const int n = int(state.range(0)), op = int(state.range(1));
  if (sameArea(n, op).skipIfDiffer(state)) return;
  const Input& in = input(n);
  for (auto _ : state) {
    VxPolylineSetData result;
    BOOLEEN_2D::booleanCurves(result, in.a, in.b, op);
    benchmark::DoNotOptimize(result.getNumPolylines());
  }
}

void BM_Clipper(benchmark::State& state) {
  const int n = int(state.range(0)), op = int(state.range(1));
  if (sameArea(n, op).skipIfDiffer(state)) return;
  const Input& in = input(n);
  for (auto _ : state) {
    const ClipperLib::Paths solution = clip(in, op);
    benchmark::DoNotOptimize(solution.data());
  }
}

void arguments(benchmark::internal::Benchmark* b) {
  for (int n : {1000, 10000})
    for (int op : {0, 1, 2}) b->Args({n, op});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Solidane)->Apply(arguments);
BENCHMARK(BM_Clipper)->Apply(arguments);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  const char* names[] = {"union", "intersection", "difference"};
  for (int n : {1000, 10000})
    for (int op : {0, 1, 2}) {
      const std::string args = std::string("/").append(std::to_string(n)).append("/").append(std::to_string(op));
      const std::string label = std::string("Planar boolean, ") + names[op] + " of two stars of " +
                                std::to_string(n) + " vertices, Solidane / Clipper time";
      reporter.printRatio(label.c_str(), "BM_Solidane" + args, "BM_Clipper" + args);
    }
  return 0;
}
