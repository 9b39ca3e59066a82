// The face under the cursor, as the base tool picks it at every mouse move: our scene pick
// (the face-set geometry's box tree, reached through the scene graph) against CGAL's AABB_tree
// first hit along the same camera rays, on a torus of 200,000 triangles seen in perspective.
// Both structures are built before timing. Before timing, both must find the same face under
// every cursor, or two faces that share a corner (the ray passes through their common edge or
// corner, where rounding decides). Prints the time ratio.
#include "bench/RatioReporter.h"
#include "bench/SameResults.h"
#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "kernel/KCamera.h"
#include "kernel/KSelectionModeServer.h"
#include "kernel/KScene.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxScenePick.h"
#include "applayer/corvane/VxShape.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using CgalKernel = CGAL::Simple_cartesian<double>;
using Triangle = CgalKernel::Triangle_3;
using TriangleIterator = std::vector<Triangle>::const_iterator;
using Primitive = CGAL::AABB_triangle_primitive<CgalKernel, TriangleIterator>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<CgalKernel, Primitive>>;

constexpr int kRing = 500;  // around the axis
constexpr int kTube = 200;  // around the tube: 2 · 500 · 200 = 200,000 triangles
constexpr int kCursors = 1000;

struct Fixture {
  Fixture() {
    VxFaceSetData data;
    if (data.m_faces.empty()) data.m_faces.push_back(0);
    if (data.m_loops.empty()) data.m_loops.push_back(0);
    for (int i = 0; i < kRing; ++i)
      for (int j = 0; j < kTube; ++j) {
        const double u = 2 * M_PI * i / kRing;
        const double v = 2 * M_PI * j / kTube;
        const double r = 3.0 + std::cos(v);
        data.m_points.push_back(Vector3f(float(r * std::cos(u)), float(r * std::sin(u)), float(std::sin(v))));
      }
    auto at = [](int i, int j) { return (i % kRing) * kTube + (j % kTube); };
    for (int i = 0; i < kRing; ++i)
      for (int j = 0; j < kTube; ++j) {
        const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
        const int tris[2][3] = {{a, b, c}, {a, c, d}};
        for (const auto& t : tris) {
          for (int k = 0; k < 3; ++k) data.m_vertices.push_back(t[k]);
          data.m_loops.push_back(data.m_vertices.size());
          data.m_faces.push_back(data.m_loops.size() - 1);
          const Vector3f& p = data.m_points[t[0]];
          const Vector3f& q = data.m_points[t[1]];
          const Vector3f& s = data.m_points[t[2]];
          triangles.emplace_back(CgalKernel::Point_3(p.x(), p.y(), p.z()), CgalKernel::Point_3(q.x(), q.y(), q.z()),
                                 CgalKernel::Point_3(s.x(), s.y(), s.z()));
        }
      }
    graph = new VxSceneGraph;
    graph->ref();
    KScene::setCurrentScene(graph);
    VxShape* shape = VxNodeBuilder::createFaceSet(data, false);
    graph->addObject(shape, MatAff4f::identity(), &path, false);
    // Both structures are built untimed.
    VxFaceSetGeom::cast(shape->getGeometry())->getPickTree();
    tree.insert(triangles.begin(), triangles.end());
    tree.build();
    tree.accelerate_distance_queries();

    camera.setViewportSize(Vector2s(800, 600));
    camera.adjustViewRatio(Vector2s(800, 600));
    // The camera wants a unit direction and an up vector square to it.
    Vector3f direction(0, 1.5f, -1);
    direction.normalize();
    Vector3f up(0, 1, 1.5f);
    up.normalize();
    camera.setViewing(Vector3f(0, -9, 6), direction, up);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, 799);
    std::uniform_int_distribution<int> y(0, 599);
    for (int i = 0; i < kCursors; ++i) cursors.push_back(Vector2s(int16_t(x(random)), int16_t(y(random))));
  }
  ~Fixture() {
    path.clear();
    KScene::setCurrentScene(nullptr);
    graph->unref();
  }

  int ours(const Vector2s& pixel) const {
    VxPickResult hit;
    return VxScenePick::pick(*graph, camera, pixel, KSelectionModeServer::e_faces, hit) ? hit.index : -1;
  }

  CgalKernel::Ray_3 ray(const Vector2s& pixel) const {
    QsLine line;
    camera.getLine3D(line, pixel);
    return CgalKernel::Ray_3(CgalKernel::Point_3(line.origin.x(), line.origin.y(), line.origin.z()),
                             CgalKernel::Vector_3(line.direction.x(), line.direction.y(), line.direction.z()));
  }

  int cgal(const Vector2s& pixel) const {
    const auto hit = tree.first_intersected_primitive(ray(pixel));
    return hit ? static_cast<int>(*hit - triangles.begin()) : -1;
  }

  // Whether triangles a and b share a corner: a ray through their common edge or corner may
  // meet either first, depending on rounding.
  bool touch(int a, int b) const {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (triangles[a].vertex(i) == triangles[b].vertex(j)) return true;
    return false;
  }

  std::vector<Triangle> triangles;
  Tree tree;
  VxSceneGraph* graph = nullptr;
  VxPath path;
  KCamera camera;
  std::vector<Vector2s> cursors;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

const Agreement& sameFaces() {
  static const Agreement same = [] {
    Agreement out;
    Fixture& f = fixture();
    int hits = 0;
    for (int i = 0; i < kCursors && out.agreed(); ++i) {
      const Vector2s& pixel = f.cursors[i];
      const int ours = f.ours(pixel), theirs = f.cgal(pixel);
      hits += ours >= 0;
      if (ours == theirs) continue;
      out.expect(ours >= 0 && theirs >= 0 && f.touch(ours, theirs),
                 "faces " + std::to_string(ours) + " and " + std::to_string(theirs) + " under cursor " +
                     std::to_string(i));
    }
    // Most cursors must see the torus, or the comparison says little.
    out.expect(hits > kCursors / 4, "only " + std::to_string(hits) + " cursors over the mesh");
    return out;
  }();
  return same;
}

void BM_OurFacePick(benchmark::State& state) {
  if (sameFaces().skipIfDiffer(state)) return;
  Fixture& f = fixture();
  for (auto _ : state)
    for (const Vector2s& pixel : f.cursors) benchmark::DoNotOptimize(f.ours(pixel));
}

void BM_CgalFirstHit(benchmark::State& state) {
  if (sameFaces().skipIfDiffer(state)) return;
  Fixture& f = fixture();
  for (auto _ : state)
    for (const Vector2s& pixel : f.cursors) benchmark::DoNotOptimize(f.cgal(pixel));
}

BENCHMARK(BM_OurFacePick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalFirstHit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  reporter.printRatio("Face under 1000 cursors on 200,000 triangles, ours / CGAL AABB_tree time", "BM_OurFacePick",
                      "BM_CgalFirstHit");
  return 0;
}
