// The floor of 200 x 200 cells drawn through Floor::draw against a bare glCallList of the same
// lines (the floor grid and its two axes), in one context and one run. The context is a pixel
// buffer of its own on the X display with Mesa's software rasteriser (tools/bench.sh starts
// Xvfb when there is none). The two sides alternate frame by frame and must draw the same picture; the summary
// prints the ratio of their median frame times, floor / bare OpenGL (target 1.1).

#include "bench/InterleavedFrames.h"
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
constexpr int kFrames = 41;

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

double s_floorMedian = 0.0;
double s_bareMedian = 0.0;

void BM_Floor_FloorVsBare(benchmark::State& state) {
  if (skipWithoutContext(state)) return;
  Scene& s = scene();
  const auto floor = [&] { s.floor->draw(&s.driver, s.camera, 0); };
  const auto bare = [&] { s.bare(); };
  if (drawSamePicture(kSize, GL_COLOR_BUFFER_BIT, floor, bare).skipIfDiffer(state)) return;
  interleaveFrames(state, GL_COLOR_BUFFER_BIT, floor, bare, s_floorMedian, s_bareMedian);
  state.counters["floor_ms"] = s_floorMedian;
  state.counters["bare_ms"] = s_bareMedian;
}

BENCHMARK(BM_Floor_FloorVsBare)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace

int main(int argc, char** argv) {
  useOneSoftwareRasteriserThread();
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  if (s_floorMedian > 0.0 && s_bareMedian > 0.0)
    std::printf("\nFloor::draw of 200 x 200 cells / bare glCallList, medians of %d interleaved "
                "frames (target 1.1): %.3f\n",
                kFrames, s_floorMedian / s_bareMedian);
  return 0;
}
