// The floor of 200 x 200 cells drawn through Floor::draw against a bare glCallList of the same
// lines (the floor grid and its two axes), in one context and one run. The context is a pixel
// buffer of its own on the X display with Mesa's software rasteriser (tools/bench.sh starts
// Xvfb when there is none). The summary prints the time ratio floor / bare OpenGL (target 1.1).

#include "bench/RatioReporter.h"

#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/views/CameraView.h"
#include "framework/views/Floor.h"
#include "gldriver/DriverOpenGL.h"
#include "plugins/RenderPlug/testing/OffscreenContext.h"

namespace {

constexpr int kSize = 512;
constexpr int kCells = 200;

// Context, driver, camera over the whole floor and the two sides' drawings, made once.
struct Scene {
  Scene() : context(kSize) {
    if (!context.ready()) return;
    for (const char* name : {"floor-grid-color", "floor-axis-color", "floor-plane-color"}) {
      auto* p = new Param(name, Param::e_v3f, "", 0);
      p->setV3fValue(Vector3f(0.5f, 0.5f, 0.9f), nullptr);
      Preferences::add(p, "hidden-group");
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, kSize, kSize);
    CameraView::disableSmoothMoving();
    camera = new CameraView;
    camera->setViewportSize(Vector2s(kSize, kSize));
    camera->adjustViewRatio(Vector2s(kSize, kSize));
    camera->setViewPoint(KCamera::e_top, false, false);
    camera->reset();
    camera->setTarget(Vector3f(0, 0, 0));
    camera->setOrthoViewSize(float(kCells));
    camera->display(&driver);
    // After the colour preferences, which the floor looks up when it is made.
    floor = new Floor;
    built = floor->build(kCells, kCells, kCells, 1);

    // The same lines in a bare list: constant x, constant z, then the two axes.
    std::vector<float> lines;
    const float extent = float(kCells);
    for (int k = -kCells; k <= kCells; ++k) {
      if (k == 0) continue;
      lines.insert(lines.end(), {float(k), 0, -extent, float(k), 0, extent});
    }
    for (int k = -kCells; k <= kCells; ++k) {
      if (k == 0) continue;
      lines.insert(lines.end(), {-extent, 0, float(k), extent, 0, float(k)});
    }
    const float axes[12] = {0, 0, -extent, 0, 0, extent, -extent, 0, 0, extent, 0, 0};
    gridList = glGenLists(1);
    glNewList(gridList, GL_COMPILE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, lines.data());
    glDrawArrays(GL_LINES, 0, GLsizei(lines.size() / 3));
    glDisableClientState(GL_VERTEX_ARRAY);
    glEndList();
    axesList = glGenLists(1);
    glNewList(axesList, GL_COMPILE);
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) glVertex3fv(axes + 3 * i);
    glEnd();
    glEndList();
    // The rasteriser compiles its shaders on the first draws: neither side pays for that.
    for (int i = 0; i < 2; ++i) {
      floor->draw(&driver, camera, 0);
      bare();
    }
    glFinish();
  }
  void bare() const {
    glColor4f(0.5f, 0.5f, 0.9f, 1.0f);
    glCallList(gridList);
    glColor4f(0.5f, 0.5f, 0.9f, 1.0f);
    glCallList(axesList);
  }

  OffscreenContext context;
  DriverOpenGL driver{nullptr, false};
  CameraView* camera = nullptr;
  Floor* floor = nullptr;
  bool built = false;
  GLuint gridList = 0;
  GLuint axesList = 0;
};

Scene& scene() {
  static Scene s;
  return s;
}

bool skipWithoutContext(benchmark::State& state) {
  if (scene().context.ready() && scene().built) return false;
  state.SkipWithError("no OpenGL context (is an X display set?) or no floor");
  return true;
}

void BM_Floor_Draw(benchmark::State& state) {
  if (skipWithoutContext(state)) return;
  Scene& s = scene();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    s.floor->draw(&s.driver, s.camera, 0);
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * (4 * kCells + 2));
}

void BM_Floor_CallList(benchmark::State& state) {
  if (skipWithoutContext(state)) return;
  Scene& s = scene();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    s.bare();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * (4 * kCells + 2));
}

BENCHMARK(BM_Floor_Draw)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Floor_CallList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("LP_NUM_THREADS", "1", 0);
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nFloor::draw / bare glCallList (target 1.1)\n");
  const std::string suffix = "/min_time:2.000";
  reporter.printRatio("floor of 200 x 200 cells", "BM_Floor_Draw" + suffix,
                      "BM_Floor_CallList" + suffix);
  return 0;
}
