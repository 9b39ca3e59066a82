// Corner normals of a cone of 100,000 segments, whose apex and base centre each carry 100,000
// faces: the kernel's creased corner normals (KNormalsCache, the point-to-faces table built
// once) against the geometry library's creased normals (VxNormalsCacheData, its topology built
// once) on the same cone, in one run, reported as a ratio of times. A point shared by that many
// faces is where a per-corner scan of the faces around the point would cost the square of their
// number. (CGAL's vertex normals take minutes on this cone, so they are no peer here.)
#include "bench/RatioReporter.h"
#include "kernel/KFSData.h"
#include "kernel/KFSTopoCache.h"
#include "kernel/KNormalsCache.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxNormalsCacheData.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int k_segments = 100000;
// The crease of the kernel's geometry: the cosine of 50.5 degrees.
constexpr float k_minCos = 0.63607824f;

struct Cone {
  KFSData faceSet;
  KFSTopoCache topology;
  VxFaceSetData geometryFaceSet;
  VxFaceSetTopologyCacheData geometryTopology;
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
    VxFaceSetData& fs = out->geometryFaceSet;
    fs.m_points = points;
    fs.m_faces = faces;
    fs.m_loops = loops;
    fs.m_vertices = corners;
    out->geometryTopology.buildCache(31, fs);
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

void geometryNormals(benchmark::State& state) {
  const Cone& c = cone();
  const VxFaceSetData& fs = c.geometryFaceSet;
  const VxFaceSetTopologyCacheData& topology = c.geometryTopology;
  for (auto _ : state) {
    VxNormalsCacheData cache;
    for (int pass = 0; pass < 2; ++pass)
      cache.buildCache(3, &fs.m_points, &fs.m_faces, &fs.m_loops, &fs.m_vertices, &topology.m_point2Faces,
                       &topology.m_point2Edges, &topology.m_edge2Faces, k_minCos);
    benchmark::DoNotOptimize(cache.m_smoothNormals.m_vertexNormals.begin());
  }
}

BENCHMARK(ourCornerNormals)->Unit(benchmark::kMillisecond);
BENCHMARK(geometryNormals)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  reporter.printRatio("Corner normals of a cone of 100,000 segments, Scenekeep / Solidane time",
                      "ourCornerNormals", "geometryNormals");
  return 0;
}
