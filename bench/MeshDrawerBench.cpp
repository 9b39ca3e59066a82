// A face set of 1,000,000 triangles with a normal and texture coordinates at every vertex and a
// 64 x 64 diffuse texture, drawn by the mesh drawer through one triangle render object (buffer
// objects, cache mode 1, made before timing) against a bare loop binding the same four buffers
// (positions, normals, texture coordinates, indices) and the same texture and calling
// glDrawElements, both lit by one light. The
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
#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxTexture.h"
#include "applayer/plugrite/VxTextureServer.h"
#include "plugins/RenderPlug/VxRenderObjectTriangleOGL.h"
#include "plugins/RenderPlug/testing/OffscreenContext.h"

namespace {

constexpr int kSize = 1024;
constexpr int kRows = 500;
constexpr int kColumns = 1000;  // 2 triangles a cell: 1,000,000 triangles
constexpr int kFrames = 21;
constexpr int kTexture = 64;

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
    // Normals leaning with the position (a smooth dome), coordinates spanning the texture.
    QsArray<Vector3f> normals;
    QsArray<Vector2f> uvs;
    normals.reserve(vertices.size());
    uvs.reserve(vertices.size());
    for (const Vector3f& v : vertices) {
      Vector3f n(0.3f * v.x(), 0.3f * v.y(), 1.0f);
      n.normalize();
      normals.push_back(n);
      uvs.push_back(Vector2f(0.5f * (v.x() + 1.0f), 0.5f * (v.y() + 1.0f)));
    }
    sourcePoints = vertices;
    sourceNormals = normals;
    QsArray<int> po, pl, no, nl, uo, ul;
    primitive.swapArrays(indices, vertices, sourcePoints.size(), &sourcePoints, normals,
                         sourceNormals.size(), &sourceNormals, uvs, 0, nullptr, po, pl, nullptr,
                         nullptr, no, nl, nullptr, nullptr, uo, ul, nullptr, nullptr);
    primitive.getDisplayListCache().reinit(1);
    material.setDiffuseColor(Color(0.8f, 0.6f, 0.4f, 1.0f));
    // An 8 x 8 checker of 8-pixel squares.
    std::vector<uint8_t> texels(size_t(kTexture) * kTexture * 3);
    for (int y = 0; y < kTexture; ++y)
      for (int x = 0; x < kTexture; ++x)
        for (int k = 0; k < 3; ++k) texels[3 * (size_t(y) * kTexture + x) + k] = ((x / 8 + y / 8) % 2) ? 255 : 64;
    auto* image = new VxImage;
    image->ref();
    image->setBitmap(texels.data(), texels.size(), kTexture, kTexture, VxSdkImage::RGB);
    texture = new VxTexture;
    texture->setImage(image);
    image->unref();
    VxTextureServer::add(texture);
    material.setTexture(0, texture);
    object.setPrimitive(&primitive);
    object.setMaterial(&material);
    object.setIndexRange(0, count);
  }
  ~Mesh() {
    material.setTexture(0, nullptr);
    VxTextureServer::removeAll();
  }
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  VxTexture* texture = nullptr;
  // The drawer's texture name, read after its first frame.
  GLuint textureName = 0;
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
  if (mesh.textureName == 0) {
    // The drawer leaves its texture bound on unit 0 (disabled).
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    mesh.textureName = GLuint(name);
  }
}

// The same draw on the buffers the drawer made, with the same material.
void bareFrame(const Mesh& mesh) {
  const Color& d = mesh.material.getDiffuseColor();
  const float diffuse[4] = {d.color.x(), d.color.y(), d.color.z(), d.alpha};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(mesh.primitive.getVBO(VBO_NORMALS)));
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(mesh.primitive.getVBO(VBO_UVS)));
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
  glBindTexture(GL_TEXTURE_2D, mesh.textureName);
  glEnable(GL_TEXTURE_2D);
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(mesh.primitive.getVBO(VBO_POINTS)));
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(mesh.primitive.getVBO(VBO_INDICES)));
  glDrawElements(GL_TRIANGLES, mesh.object.getEndIndex(), GL_UNSIGNED_INT, nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisable(GL_TEXTURE_2D);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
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
