// The edges of a 200 x 200 quad grid drawn by the poly-edge drawer (buffer objects, cache mode 1)
// against a bare loop of the same glDrawElements(GL_POLYGON) calls on the same buffers. The two
// sides alternate frame by frame inside one benchmark, so that a busy machine shifts both alike,
// and the medians of their frame times are compared. Runs in an off-screen context of its own
// with Mesa's software rasteriser (one thread) unless the environment says otherwise; it needs
// an X display (tools/bench.sh starts Xvfb when there is none).

#include "bench/InterleavedFrames.h"
#include "bench/RatioReporter.h"

#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "geometry/Data/Geometry/VxDisplayPolygonPrimitive.h"
#include "plugins/RenderPlug/VxRenderObjectPolyEdgesOGL.h"
#include "plugins/RenderPlug/testing/OffscreenContext.h"

namespace {

constexpr int kSize = 512;
constexpr int kCells = 200;

struct Grid {
  VxDisplayPolygonPrimitive primitive;
  VxRenderObjectPolyEdgesOGL object;

  Grid() {
    QsArray<int> indices, starts, counts;
    QsArray<Vector3f> vertices, normals;
    const auto vertex = [](int r, int c) { return r * (kCells + 1) + c; };
    for (int r = 0; r <= kCells; ++r)
      for (int c = 0; c <= kCells; ++c)
        vertices.push_back(Vector3f(-1.0f + 2.0f * float(c) / kCells,
                                    -1.0f + 2.0f * float(r) / kCells, 0.0f));
    for (int r = 0; r < kCells; ++r)
      for (int c = 0; c < kCells; ++c) {
        starts.push_back(indices.size());
        counts.push_back(4);
        for (int v : {vertex(r, c), vertex(r, c + 1), vertex(r + 1, c + 1), vertex(r + 1, c)})
          indices.push_back(v);
      }
    QsArray<int> pointOffsets, pointList, normalOffsets, normalList;
    primitive.swapArrays(indices, starts, counts, vertices, 0, nullptr, normals, 0, nullptr,
                         pointOffsets, pointList, nullptr, nullptr, normalOffsets, normalList,
                         nullptr, nullptr);
    object.setPrimitive(&primitive);
    object.setPolygonRange(0, kCells * kCells);
    object.setLineColor(Color(1, 1, 1, 1));
  }
};

struct Context {
  OffscreenContext gl{kSize};
  Context() {
    if (!gl.ready()) return;
    VxRenderObjectUtilsOGL::setVBOSupported(OffscreenContext::hasBufferObjects());
    VxDisplayPrimitive::enableVBO(true);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
  }
};

double s_drawerMedian = 0.0;
double s_bareMedian = 0.0;

void drawerFrame(Grid& grid) {
  grid.object.validateCaches();
  grid.object.draw(nullptr, nullptr);
}

// The same calls on the buffers the drawer made.
void bareFrame(const Grid& grid) {
  const QsArray<int>& starts = grid.primitive.getPolygonStarts();
  const QsArray<int>& counts = grid.primitive.getPolygonCounts();
  glColor4f(1, 1, 1, 1);
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(grid.primitive.getVBO(VBO_POINTS)));
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(grid.primitive.getVBO(VBO_INDICES)));
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  for (int p = 0; p < starts.size(); ++p)
    glDrawElements(GL_POLYGON, counts[p], GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(sizeof(int) * uintptr_t(starts[p])));
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void BM_PolyEdges_DrawerVsBare(benchmark::State& state) {
  static Context context;
  if (!context.gl.ready()) {
    state.SkipWithError("no OpenGL context (is an X display set?)");
    return;
  }
  Grid grid;
  const auto drawer = [&] { drawerFrame(grid); };
  const auto bare = [&] { bareFrame(grid); };
  // The drawer's first frame makes the buffers that the bare side draws from.
  if (!drawSamePicture(kSize, GL_COLOR_BUFFER_BIT, drawer, bare).skipIfDiffer(state)) {
    interleaveFrames(state, GL_COLOR_BUFFER_BIT, drawer, bare, s_drawerMedian, s_bareMedian);
    state.counters["drawer_ms"] = s_drawerMedian;
    state.counters["bare_ms"] = s_bareMedian;
  }
  VxRenderObjectUtilsOGL::clearAllCaches(&grid.primitive);
}

BENCHMARK(BM_PolyEdges_DrawerVsBare)->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace

int main(int argc, char** argv) {
  useOneSoftwareRasteriserThread();
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  if (s_drawerMedian > 0.0 && s_bareMedian > 0.0)
    std::printf("\nPoly-edge drawer / bare glDrawElements loop, medians of %d interleaved frames "
                "(target 1.05): %.3f\n",
                21, s_drawerMedian / s_bareMedian);
  return 0;
}
