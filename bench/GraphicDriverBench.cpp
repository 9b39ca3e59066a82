// One million small triangles drawn through the OpenGL driver against bare OpenGL on the same
// arrays, in one run: the array path (set data, then indexed triangles) against a
// glVertexPointer + glDrawElements loop, and the immediate path against a glBegin/glEnd loop.
// Everything runs in a context of its own on a 512 x 512 pixel buffer, with Mesa's software
// rasteriser (llvmpipe, one thread) unless the environment says otherwise; it needs an X
// display (tools/bench.sh starts Xvfb when there is none). Each path's two sides must draw the
// same picture, then alternate frame by frame; a summary prints the ratios of their median
// frame times, driver / bare OpenGL (above 1: the driver is slower).

#include "bench/InterleavedFrames.h"
#include "bench/RatioReporter.h"

#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gldriver/DriverOpenGL.h"
#include "plugins/RenderPlug/testing/OffscreenContext.h"

namespace {

constexpr int kSize = 512;
// A grid of 1000 x 500 cells over the whole buffer, two triangles a cell.
constexpr int kColumns = 1000;
constexpr int kRows = 500;
constexpr int kFrames = 21;
// The driver's render modes that select its array path and its immediate path.
constexpr uint32_t kArrayMode = 0x1000000;
constexpr uint32_t kImmediateMode = 0x800000;

struct Mesh {
  std::vector<float> positions;
  std::vector<uint32_t> indices;

  Mesh() {
    for (int r = 0; r <= kRows; ++r)
      for (int c = 0; c <= kColumns; ++c)
        positions.insert(positions.end(), {-1.0f + 2.0f * float(c) / kColumns,
                                           -1.0f + 2.0f * float(r) / kRows, 0.0f});
    const auto vertex = [](int r, int c) { return uint32_t(r * (kColumns + 1) + c); };
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c)
        indices.insert(indices.end(), {vertex(r, c), vertex(r, c + 1), vertex(r + 1, c + 1),
                                       vertex(r, c), vertex(r + 1, c + 1), vertex(r + 1, c)});
  }
  uint32_t vertexCount() const { return uint32_t(positions.size() / 3); }
  uint32_t indexCount() const { return uint32_t(indices.size()); }
};

const Mesh& mesh() {
  static const Mesh m;
  return m;
}

// The bench's own context: a pixel buffer on the display, made current once.
class BenchContext {
public:
  BenchContext() : m_context(kSize) {
    if (!m_context.ready()) return;
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  }
  bool ready() const { return m_context.ready(); }

private:
  OffscreenContext m_context;
};

BenchContext& context() {
  static BenchContext c;
  return c;
}

// A driver drawing into the bench's current context.
DriverOpenGL& driver() {
  static DriverOpenGL d(nullptr, false);
  return d;
}

bool skipWithoutContext(benchmark::State& state) {
  if (context().ready()) return false;
  state.SkipWithError("no OpenGL context (is an X display set?)");
  return true;
}

// One frame through the driver, in whichever path its mode selects.
void driverFrame() {
  const Mesh& m = mesh();
  DriverOpenGL& d = driver();
  d.drawIndexedPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, m.vertexCount(),
                         const_cast<float*>(m.positions.data()), 0, nullptr, 0);
  d.drawIndexedPrimitive(PRIM_TRIANGLES, VERTEXTYPE(0), m.vertexCount(), nullptr, m.indexCount(),
                         const_cast<uint32_t*>(m.indices.data()), 0);
}

void bareArrayFrame() {
  const Mesh& m = mesh();
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, m.positions.data());
  glDrawElements(GL_TRIANGLES, GLsizei(m.indexCount()), GL_UNSIGNED_INT, m.indices.data());
  glDisableClientState(GL_VERTEX_ARRAY);
}

void bareImmediateFrame() {
  const Mesh& m = mesh();
  const float* positions = m.positions.data();
  glBegin(GL_TRIANGLES);
  for (uint32_t index : m.indices) glVertex3fv(positions + 3 * size_t(index));
  glEnd();
}

// Median frame times of the driver and of bare OpenGL, per path.
struct Medians {
  double driver = 0.0, bare = 0.0;
};
Medians s_array, s_immediate;

// The driver in the path of mode against bare, frame by frame, once both drew the same picture.
template <class Bare>
void driverVsBare(benchmark::State& state, uint32_t mode, Bare bare, Medians& medians) {
  if (skipWithoutContext(state)) return;
  DriverOpenGL& d = driver();
  d.setRenderState(RS_MODE, mode, nullptr);
  if (!drawSamePicture(kSize, GL_COLOR_BUFFER_BIT, driverFrame, bare).skipIfDiffer(state)) {
    interleaveFrames(state, GL_COLOR_BUFFER_BIT, driverFrame, bare, medians.driver, medians.bare);
    state.counters["driver_ms"] = medians.driver;
    state.counters["bare_ms"] = medians.bare;
  }
  d.drawIndexedPrimitive(PRIM_DISABLEDATA, VERTEX_POSITION, 0, nullptr, 0, nullptr, 0);
  d.setRenderState(RS_MODE, kArrayMode, nullptr);
}

void BM_ArrayPath_DriverVsBare(benchmark::State& state) {
  driverVsBare(state, kArrayMode, bareArrayFrame, s_array);
}

void BM_ImmediatePath_DriverVsBare(benchmark::State& state) {
  driverVsBare(state, kImmediateMode, bareImmediateFrame, s_immediate);
}

BENCHMARK(BM_ArrayPath_DriverVsBare)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK(BM_ImmediatePath_DriverVsBare)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace

void printRatio(const char* label, const Medians& m) {
  if (m.driver > 0.0 && m.bare > 0.0) std::printf("%s: %.3f\n", label, m.driver / m.bare);
}

int main(int argc, char** argv) {
  useOneSoftwareRasteriserThread();
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nDriver / bare OpenGL, medians of %d interleaved frames (targets: array path 1.05, "
              "immediate path 1.2)\n",
              kFrames);
  printRatio("indexed triangles, array path", s_array);
  printRatio("indexed triangles, immediate path", s_immediate);
  return 0;
}
