// A face set of 1,000,000 triangles drawn by the mesh drawer through one triangle render object
// (buffer objects, cache mode 1, made before timing) against a bare loop binding the same three
// buffers (positions, normals, indices) and calling glDrawElements, both lit by one light. The
// two sides alternate frame by frame inside one benchmark, so that a busy machine shifts both
// alike, and the medians of their frame times are compared. Runs in an off-screen context of
// its own with Mesa's software rasteriser (one thread) unless the environment says otherwise;
// it needs an X display (tools/bench.sh starts Xvfb when there is none).

#include "bench/InterleavedFrames.h"
#include "bench/RatioReporter.h"

#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "geometry/Data/Geometry/VxDisplayTrianglePrimitive.h"
#include "applayer/plugrite/VxMaterial.h"
#include "plugins/RenderPlug/VxRenderObjectTriangleOGL.h"
#include "plugins/RenderPlug/testing/OffscreenContext.h"

namespace {

constexpr int kSize = 1024;
constexpr int kRows = 500;
constexpr int kColumns = 1000;  // 2 triangles a cell: 1,000,000 triangles
constexpr int kFrames = 21;

struct Mesh {
  QsArray<Vector3f> sourcePoints;
  QsArray<Vector3f> sourceNormals;
  VxDisplayTrianglePrimitive primitive;
  VxMaterial material;
  VxRenderObjectTriangleOGL object;

  Mesh() {
    QsArray<int> indices;
    QsArray<Vector3f> vertices;
    const auto vertex = [](int r, int c) { return r * (kColumns + 1) + c; };
    for (int r = 0; r <= kRows; ++r)
      for (int c = 0; c <= kColumns; ++c)
        vertices.push_back(Vector3f(-1.0f + 2.0f * float(c) / kColumns,
                                    -1.0f + 2.0f * float(r) / kRows, 0.0f));
    indices.reserve(6 * kRows * kColumns);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c)
        for (int v : {vertex(r, c), vertex(r, c + 1), vertex(r + 1, c + 1), vertex(r, c),
                      vertex(r + 1, c + 1), vertex(r + 1, c)})
          indices.push_back(v);
    const int count = indices.size();
    QsArray<Vector3f> normals(vertices.size(), Vector3f(0, 0, 1));
    sourcePoints = vertices;
    sourceNormals = normals;
    QsArray<Vector2f> uvs;
    QsArray<int> po, pl, no, nl, uo, ul;
    primitive.swapArrays(indices, vertices, sourcePoints.size(), &sourcePoints, normals,
                         sourceNormals.size(), &sourceNormals, uvs, 0, nullptr, po, pl, nullptr,
                         nullptr, no, nl, nullptr, nullptr, uo, ul, nullptr, nullptr);
    primitive.getDisplayListCache().reinit(1);
    material.setDiffuseColor(Color(0.8f, 0.6f, 0.4f, 1.0f));
    object.setPrimitive(&primitive);
    object.setMaterial(&material);
    object.setIndexRange(0, count);
  }
};

struct Context {
  OffscreenContext gl{kSize};
  Context() {
    if (!gl.ready()) return;
    VxRenderObjectUtilsOGL::setVBOSupported(OffscreenContext::hasBufferObjects());
    VxDisplayPrimitive::enableVBO(true);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
  }
};

double s_drawerMedian = 0.0;
double s_bareMedian = 0.0;

void drawerFrame(Mesh& mesh) {
  mesh.object.validateCaches();
  mesh.object.draw(nullptr, nullptr);
}

// The same draw on the buffers the drawer made, with the same material.
void bareFrame(const Mesh& mesh) {
  const Color& d = mesh.material.getDiffuseColor();
  const float diffuse[4] = {d.color.x(), d.color.y(), d.color.z(), d.alpha};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(mesh.primitive.getVBO(VBO_NORMALS)));
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(mesh.primitive.getVBO(VBO_POINTS)));
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(mesh.primitive.getVBO(VBO_INDICES)));
  glDrawElements(GL_TRIANGLES, mesh.object.getEndIndex(), GL_UNSIGNED_INT, nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
}

void BM_MeshDrawer_DrawerVsBare(benchmark::State& state) {
  static Context context;
  if (!context.gl.ready()) {
    state.SkipWithError("no OpenGL context (is an X display set?)");
    return;
  }
  Mesh mesh;
  const auto drawer = [&] { drawerFrame(mesh); };
  const auto bare = [&] { bareFrame(mesh); };
  // The drawer's first frame makes the buffers that the bare side draws from.
  if (!drawSamePicture(kSize, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, drawer, bare).skipIfDiffer(state)) {
    interleaveFrames(state, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, drawer, bare, s_drawerMedian, s_bareMedian);
    state.counters["drawer_ms"] = s_drawerMedian;
    state.counters["bare_ms"] = s_bareMedian;
  }
  VxRenderObjectUtilsOGL::clearAllCaches(&mesh.primitive);
}

BENCHMARK(BM_MeshDrawer_DrawerVsBare)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace

int main(int argc, char** argv) {
  useOneSoftwareRasteriserThread();
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  if (s_drawerMedian > 0.0 && s_bareMedian > 0.0)
    std::printf("\nMesh drawer / bare glDrawElements, medians of %d interleaved frames "
                "(target 1.05): %.3f\n",
                kFrames, s_drawerMedian / s_bareMedian);
  return 0;
}
