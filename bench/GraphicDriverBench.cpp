// One million small triangles drawn through the OpenGL driver against bare OpenGL on the same
// arrays, in one run: the array path (set data, then indexed triangles) against a
// glVertexPointer + glDrawElements loop, and the immediate path against a glBegin/glEnd loop.
// Everything runs in a context of its own on a 512 x 512 pixel buffer, with Mesa's software
// rasteriser (llvmpipe, one thread) unless the environment says otherwise; it needs an X
// display (tools/bench.sh starts Xvfb when there is none). After the usual table, a summary
// prints the time ratios driver / bare OpenGL (above 1: the driver is slower).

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
    // The rasteriser compiles its shaders on the first draws: neither side pays for that.
    const Mesh& m = mesh();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m.positions.data());
    for (int i = 0; i < 2; ++i)
      glDrawElements(GL_TRIANGLES, GLsizei(m.indexCount()), GL_UNSIGNED_INT, m.indices.data());
    glDisableClientState(GL_VERTEX_ARRAY);
    glFinish();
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

void BM_ArrayPath_Driver(benchmark::State& state) {
  if (skipWithoutContext(state)) return;
  const Mesh& m = mesh();
  DriverOpenGL& d = driver();
  d.setRenderState(RS_MODE, 0x1000000, nullptr);  // the array path
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    d.drawIndexedPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, m.vertexCount(),
                           const_cast<float*>(m.positions.data()), 0, nullptr, 0);
    d.drawIndexedPrimitive(PRIM_TRIANGLES, VERTEXTYPE(0), m.vertexCount(), nullptr,
                           m.indexCount(), const_cast<uint32_t*>(m.indices.data()), 0);
    glFinish();
  }
  d.drawIndexedPrimitive(PRIM_DISABLEDATA, VERTEX_POSITION, 0, nullptr, 0, nullptr, 0);
  state.SetItemsProcessed(state.iterations() * (m.indexCount() / 3));
}

void BM_ArrayPath_OpenGL(benchmark::State& state) {
  if (skipWithoutContext(state)) return;
  const Mesh& m = mesh();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m.positions.data());
    glDrawElements(GL_TRIANGLES, GLsizei(m.indexCount()), GL_UNSIGNED_INT, m.indices.data());
    glFinish();
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  state.SetItemsProcessed(state.iterations() * (m.indexCount() / 3));
}

void BM_ImmediatePath_Driver(benchmark::State& state) {
  if (skipWithoutContext(state)) return;
  const Mesh& m = mesh();
  DriverOpenGL& d = driver();
  d.setRenderState(RS_MODE, 0x800000, nullptr);  // the immediate path
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    d.drawIndexedPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, m.vertexCount(),
                           const_cast<float*>(m.positions.data()), 0, nullptr, 0);
    d.drawIndexedPrimitive(PRIM_TRIANGLES, VERTEXTYPE(0), m.vertexCount(), nullptr,
                           m.indexCount(), const_cast<uint32_t*>(m.indices.data()), 0);
    glFinish();
  }
  d.setRenderState(RS_MODE, 0x1000000, nullptr);
  state.SetItemsProcessed(state.iterations() * (m.indexCount() / 3));
}

void BM_ImmediatePath_OpenGL(benchmark::State& state) {
  if (skipWithoutContext(state)) return;
  const Mesh& m = mesh();
  const float* positions = m.positions.data();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    for (uint32_t index : m.indices) glVertex3fv(positions + 3 * size_t(index));
    glEnd();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * (m.indexCount() / 3));
}

BENCHMARK(BM_ArrayPath_Driver)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ArrayPath_OpenGL)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ImmediatePath_Driver)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ImmediatePath_OpenGL)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  useOneSoftwareRasteriserThread();
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  std::printf("\nDriver / bare OpenGL (targets: array path 1.05, immediate path 1.2)\n");
  const std::string suffix = "/min_time:3.000";
  reporter.printRatio("indexed triangles, array path", "BM_ArrayPath_Driver" + suffix,
                      "BM_ArrayPath_OpenGL" + suffix);
  reporter.printRatio("indexed triangles, immediate path", "BM_ImmediatePath_Driver" + suffix,
                      "BM_ImmediatePath_OpenGL" + suffix);
  return 0;
}
