// Time of one pick on the processor as the candidate count grows: among 10,000 vertex elements
// (a 100 x 100 lattice of points) and among the 20,200 edge elements of a 100 x 100 grid of
// cells, seen by an orthographic camera that puts the whole lattice in its 800 x 800 viewport.
// Each iteration is one pick at a mouse position that moves over the window, so the time per
// iteration is the time per pick. No peer library picks this way, so no ratio is printed.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "kernel/KCamera.h"
#include "kernel/KPickableElement.h"
#include "kernel/KPickerObject.h"

namespace {

constexpr int kCells = 100;
constexpr int kViewport = 800;

// Looks down -z at the square -10..10 of the plane z = 0.
class BenchCamera : public KCamera {
 public:
  BenchCamera() {
    setViewportSize(Vector2s(kViewport, kViewport));
    adjustViewRatio(Vector2s(kViewport, kViewport));
    setViewMode(KCamera::e_orthographic);
    setOrthoViewSize(10);
    setViewing(Vector3f(0, 0, 50), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
  }
};

// Lattice coordinate of index i: -9.9 .. 9.9.
float at(int i) { return -9.9f + 19.8f * static_cast<float>(i) / (kCells - 1); }

struct Scene {
  std::vector<std::unique_ptr<KPickableElement>> elements;
  KPickerObject picker;

  void add(KPickableElement* e) {
    elements.emplace_back(e);
    picker.getPickingContainer().addPickableElement(e);
  }
};

void pickLoop(benchmark::State& state, Scene& scene) {
  BenchCamera camera;
  KPickingContainer result;
  int step = 0;
  for (auto _ : state) {
    const int x = 37 + (step * 53) % (kViewport - 74);
    const int y = 41 + (step * 71) % (kViewport - 82);
    ++step;
    result.removeAllPickablesElements();
    scene.picker.pick(result, x, y, 0.0f, &camera);
    benchmark::DoNotOptimize(result.getPickableElement(0u));
  }
  state.SetItemsProcessed(state.iterations() *
                          scene.picker.getPickingContainer().getNumOfPickableElements());
}

void BM_PickAmongVertices(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < kCells; ++i) {
    for (int j = 0; j < kCells; ++j) {
      auto* v = KPickableVertexElement::createPickableVertexElement();
      v->setVertex(Vector3f(at(i), at(j), 0));
      scene.add(v);
    }
  }
  pickLoop(state, scene);
}

void BM_PickAmongGridEdges(benchmark::State& state) {
  Scene scene;
  // Grid lines through kCells + 1 lattice points each way, kCells segments per line.
  const float step = 19.8f / kCells;
  for (int line = 0; line <= kCells; ++line) {
    const float c = -9.9f + step * static_cast<float>(line);
    for (int k = 0; k < kCells; ++k) {
      const float a = -9.9f + step * static_cast<float>(k);
      for (bool horizontal : {true, false}) {
        auto* e = KPickableEdgeElement::createPickableEdgeElement();
        e->setStartPoint(horizontal ? Vector3f(a, c, 0) : Vector3f(c, a, 0));
        e->setEndPoint(horizontal ? Vector3f(a + step, c, 0) : Vector3f(c, a + step, 0));
        scene.add(e);
      }
    }
  }
  pickLoop(state, scene);
}

}  // namespace

BENCHMARK(BM_PickAmongVertices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickAmongGridEdges)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
