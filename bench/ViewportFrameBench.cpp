// A frame of 10,000 cubes, each its own shape, transform and triangle render object, one
// material, buffer objects (cache mode 1), no floor: drawn by the viewport renderer's
// drawInteractive (rebuild check, clear, lights, the scene pass, swap) against a bare loop that
// clears, and per cube pushes its matrix, binds its buffers and draws, then swaps. The two sides
// alternate frame by frame; the medians of their frame times are compared (target 1.5). With
// shadows (render mode 1) the frame draws the cubes three times (scene, depth image from the
// light, shadowed geometry) and is compared with the bare loop run three times (target 1.5). The
// time of one ambient-occlusion frame (render mode 2, 256 samples) is reported alone. Runs in
// an off-screen context with Mesa's software rasteriser (one thread) unless the environment says
// otherwise; it needs an X display (tools/bench.sh starts Xvfb when there is none).

#include "bench/InterleavedFrames.h"
#include "bench/RatioReporter.h"

#include <GL/glew.h>

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <cstdio>

#include "core/MatAff4f.h"
#include "framework/views/CameraView.h"
#include "geometry/Data/Geometry/VxDisplayPrimitive.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "gldriver/DriverOpenGL.h"
#include "kernel/KScene.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxRenderObject.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "plugins/RenderPlug/VxRenderOGL15.h"
#include "plugins/RenderPlug/VxRenderObjectUtilsOGL.h"
#include "plugins/RenderPlug/testing/OffscreenContext.h"

namespace {

constexpr int kSize = 512;
constexpr int kSide = 100;  // 100 x 100 cubes
constexpr int kFrames = 15;

// A unit cube's six quads.
VxFaceSetData cube() {
  VxFaceSetData data;
  for (int k = 0; k < 8; ++k)
    data.m_points.push_back(Vector3f(float(k & 1), float((k >> 1) & 1), float((k >> 2) & 1)) -
                            Vector3f(0.5f, 0.5f, 0.5f));
  if (data.m_faces.empty()) data.m_faces.push_back(0);
  if (data.m_loops.empty()) data.m_loops.push_back(0);
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    for (int v : f) data.m_vertices.push_back(v);
    data.m_loops.push_back(data.m_vertices.size());
    data.m_faces.push_back(data.m_loops.size() - 1);
  }
  return data;
}

struct Scene {
  // With an accumulation buffer for the ambient-occlusion frame.
  OffscreenContext gl{kSize, 16};
  DriverOpenGL driver{nullptr, false};
  CameraView camera;
  VxSceneGraph* graph = nullptr;
  VxRenderOGL15* renderer = nullptr;

  Scene() {
    if (!gl.ready()) return;
    glViewport(0, 0, kSize, kSize);
    VxRenderObjectUtilsOGL::setVBOSupported(OffscreenContext::hasBufferObjects());
    VxDisplayPrimitive::enableVBO(true);
    graph = new VxSceneGraph;
    graph->ref();
    graph->setRenderMode(0);
    KScene::setCurrentScene(graph);
    const VxFaceSetData unit = cube();
    for (int i = 0; i < kSide; ++i)
      for (int j = 0; j < kSide; ++j) {
        VxFaceSetData copy = unit;
        VxShape* shape = VxNodeBuilder::createFaceSet(copy, true);
        MatAff4f place;
        place.setTranslate(Vector3f(2.0f * float(i - kSide / 2), 2.0f * float(j - kSide / 2), 0.0f));
        VxPath path;
        graph->addObject(shape, place, &path, false);
      }
    camera.setViewportSize(Vector2s(kSize, kSize));
    camera.adjustViewRatio(Vector2s(kSize, kSize));
    camera.setTargetAndPosition(Vector3f(0, 0, 0), Vector3f(0, -60, 200));
    renderer = new VxRenderOGL15;
    renderer->ref();
    renderer->setCamera(&camera);
    renderer->setGraphicDriver(&driver);
    renderer->setSceneGraph(graph);
    // The first frame builds the render objects and their buffers.
    renderer->drawInteractive();
  }
  ~Scene() {
    if (renderer) renderer->unref();
    KScene::setCurrentScene(nullptr);
    if (graph) graph->unref();
  }
};

Scene& theScene() {
  static Scene scene;
  return scene;
}

// Why the scene cannot be measured, or null.
const char* sceneProblem(Scene& scene) {
  if (!scene.gl.ready()) return "no OpenGL context (is an X display set?)";
  if (scene.graph->getRenderer()->getTriangleObjects().size() != kSide * kSide)
    return "the scene did not give one triangle object per cube";
  return nullptr;
}

double s_rendererMedian = 0.0;
double s_bareMedian = 0.0;
double s_shadowMedian = 0.0;
double s_bareThriceMedian = 0.0;
double s_occlusionMs = 0.0;

// What the renderer's frame does at the least: per cube its matrix, its buffers, its draw; passes
// times over.
void bareFrame(Scene& scene, int passes = 1) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  // Back faces culled, as the scene pass draws a one-sided display: drawn, a cube's hidden back
  // face wins the depth test along its shared edge with the top face in one-pixel bands.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glMatrixMode(GL_MODELVIEW);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  // The cubes' one material, as the mesh drawer gives a lit mesh its colours (colour material
  // off), once for all.
  const QsArray<VxRenderObject*>& cubes = scene.graph->getRenderer()->getTriangleObjects();
  const VxMaterial* material =
      cubes.empty() ? nullptr : static_cast<VxRenderObjectTriangle*>(cubes[0])->getMaterial();
  const GLboolean colourMaterial = glIsEnabled(GL_COLOR_MATERIAL);
  if (material) {
    glDisable(GL_COLOR_MATERIAL);
    const Color& a = material->getAmbientColor();
    const Color& d = material->getDiffuseColor();
    const Color& sp = material->getSpecularColor();
    const float ambient[4] = {a.color.x(), a.color.y(), a.color.z(), a.alpha};
    const float diffuse[4] = {d.color.x(), d.color.y(), d.color.z(), d.alpha};
    const float specular[4] = {sp.color.x(), sp.color.y(), sp.color.z(), sp.alpha};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    if (!VxRenderSettings::getGlobalSpecular()) {
      glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
      glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material->getShininess());
    } else {
      // One highlight for every material, as the scene pass sets it.
      const Vector4f g = VxRenderSettings::getGlobalSpecularColor().getColor4f();
      const float global[4] = {g[0], g[1], g[2], g[3]};
      glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, global);
      glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, VxRenderSettings::getGlobalSpecularStrength());
    }
  }
  for (int pass = 0; pass < passes; ++pass) {
    for (VxRenderObject* object : cubes) {
      auto* triangle = static_cast<VxRenderObjectTriangle*>(object);
      const VxDisplayPrimitive* p = triangle->getPrimitive();
      glPushMatrix();
      glMultMatrixf(triangle->getTransform().getValue());
      glBindBuffer(GL_ARRAY_BUFFER, GLuint(p->getVBO(VBO_NORMALS)));
      glNormalPointer(GL_FLOAT, 0, nullptr);
      glBindBuffer(GL_ARRAY_BUFFER, GLuint(p->getVBO(VBO_POINTS)));
      glVertexPointer(3, GL_FLOAT, 0, nullptr);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(p->getVBO(VBO_INDICES)));
      glDrawElements(GL_TRIANGLES, triangle->getEndIndex() - triangle->getFirstIndex(), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(uintptr_t(triangle->getFirstIndex()) * 4));
      glPopMatrix();
    }
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  if (colourMaterial) glEnable(GL_COLOR_MATERIAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  scene.driver.display(true);
}

void BM_ViewportFrame_RendererVsBare(benchmark::State& state) {
  Scene& scene = theScene();
  if (const char* problem = sceneProblem(scene)) {
    state.SkipWithError(problem);
    return;
  }
  scene.renderer->setRenderMode(RenderMode(0));
  // Each side clears for itself (the renderer's frame includes its clear).
  const auto renderer = [&] { scene.renderer->drawInteractive(); };
  const auto bare = [&] { bareFrame(scene); };
  if (drawSamePicture(kSize, 0, renderer, bare).skipIfDiffer(state)) return;
  interleaveFrames(state, 0, renderer, bare, s_rendererMedian, s_bareMedian);
  state.counters["renderer_ms"] = s_rendererMedian;
  state.counters["bare_ms"] = s_bareMedian;
}

BENCHMARK(BM_ViewportFrame_RendererVsBare)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

// Shadows: the pictures differ by the shadows, so only the times are compared.
void BM_ViewportFrame_ShadowsVsBareThrice(benchmark::State& state) {
  Scene& scene = theScene();
  if (const char* problem = sceneProblem(scene)) {
    state.SkipWithError(problem);
    return;
  }
  scene.renderer->setRenderMode(RenderMode(1));
  const auto renderer = [&] { scene.renderer->drawInteractive(); };
  const auto bare = [&] { bareFrame(scene, 3); };
  interleaveFrames(state, 0, renderer, bare, s_shadowMedian, s_bareThriceMedian);
  scene.renderer->setRenderMode(RenderMode(0));
  state.counters["shadow_ms"] = s_shadowMedian;
  state.counters["bare3_ms"] = s_bareThriceMedian;
}

BENCHMARK(BM_ViewportFrame_ShadowsVsBareThrice)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

// One ambient-occlusion frame: 256 depth images and shadowed renderings of the cubes.
void BM_ViewportFrame_AmbientOcclusion(benchmark::State& state) {
  Scene& scene = theScene();
  if (const char* problem = sceneProblem(scene)) {
    state.SkipWithError(problem);
    return;
  }
  GLint bits = 0;
  glGetIntegerv(GL_ACCUM_RED_BITS, &bits);
  if (bits < 8) {
    state.SkipWithError("no accumulation buffer");
    return;
  }
  // Nobody presses Escape here.
  VxRenderOGL15::setEscapeTest([] { return false; });
  scene.renderer->setRenderMode(RenderMode(2));
  for (auto _ : state) s_occlusionMs = timeFrame(0, [&] { scene.renderer->drawInteractive(); });
  scene.renderer->setRenderMode(RenderMode(0));
  VxRenderOGL15::setEscapeTest(nullptr);
  state.counters["occlusion_ms"] = s_occlusionMs;
}

BENCHMARK(BM_ViewportFrame_AmbientOcclusion)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  useOneSoftwareRasteriserThread();
  // The occlusion frame shows the busy cursor: the toolkit must be up.
  wxInitializer toolkit;
  RatioReporter reporter;
  if (!runBenchmarks(argc, argv, reporter)) return 1;
  if (s_rendererMedian > 0.0 && s_bareMedian > 0.0)
    std::printf("\nViewport frame of %d cubes / bare loop, medians of %d interleaved frames "
                "(target 1.5): %.3f\n",
                kSide * kSide, kFrames, s_rendererMedian / s_bareMedian);
  if (s_shadowMedian > 0.0 && s_bareThriceMedian > 0.0)
    std::printf("Viewport frame with shadows / bare loop three times (target 1.5): %.3f\n",
                s_shadowMedian / s_bareThriceMedian);
  if (s_occlusionMs > 0.0) std::printf("Ambient-occlusion frame: %.0f ms\n", s_occlusionMs);
  return 0;
}
