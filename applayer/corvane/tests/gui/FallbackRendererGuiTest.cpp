// The fallback renderer of a view, read back from the frame buffer.
#include "applayer/corvane/VxFallbackRenderer.h"

#include "framework/foundation/SignalManager.h"
#include "framework/testing/PixelReadBack.h"
#include "framework/testing/TestDrawPanel.h"
#include "framework/testing/TestPreferences.h"
#include "framework/views/CameraView.h"
#include "framework/views/FDraw.h"
#include "framework/views/Floor.h"
#include "gldriver/GraphicDriver.h"
#include "applayer/corvane/VxSceneGraph.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

namespace {

using Rgb = std::array<int, 3>;

// Colours that 8-bit channels hold exactly.
const Vector3f kBackground(0.2f, 0.0f, 0.4f);
const Vector3f kGrid(0.6f, 1.0f, 0.2f);
const Vector3f kAxis(1.0f, 0.0f, 0.0f);
Rgb channels(const Vector3f& c) {
  return {int(c.x() * 255.0f + 0.5f), int(c.y() * 255.0f + 0.5f), int(c.z() * 255.0f + 0.5f)};
}

class FallbackRendererGuiTest : public ::testing::Test {
protected:
  static constexpr int kSize = 200;

  void SetUp() override {
    preferences.addV3f("view3D-background-colour", kBackground);
    preferences.addV3f("floor-grid-color", kGrid);
    preferences.addV3f("floor-axis-color", kAxis);
    preferences.addV3f("floor-plane-color", Vector3f(1, 1, 1));
    boolean("renderer-antialias", false);
    boolean("screen-space-trihedral", false);
    boolean("world-space-trihedral", false);

    renderer = new VxFallbackRenderer;
    ASSERT_TRUE(panel.open(renderer, kSize, kSize, "fallback"));
    driver = panel.driver();
    renderer->setGraphicDriver(driver);

    // A floor of 4 cells each way seen from the top, ten pixels to a cell: the floor ends 40
    // pixels from the centre.
    floor = std::make_unique<Floor>();
    ASSERT_TRUE(floor->build(4, 4, 4, 1));
    CameraView::disableSmoothMoving();
    camera.setViewportSize(Vector2s(kSize, kSize));
    camera.adjustViewRatio(Vector2s(kSize, kSize));
    camera.setViewPoint(KCamera::e_top, false, false);
    camera.reset();
    camera.setTarget(Vector3f(0, 0, 0));
    camera.setOrthoViewSize(10.0f);
    renderer->setCamera(&camera);
    renderer->setFloor(floor.get());
    graph = new VxSceneGraph;
    graph->ref();
    renderer->setSceneGraph(graph);
  }

  void TearDown() override {
    if (floor && driver) floor->destroy(driver);
    renderer->setGraphicDriver(nullptr);
    panel.close();
    if (graph) graph->unref();
    CameraView::enableSmoothMoving();
  }

  void boolean(const char* key, bool value) {
    if (Param* p = preferences.add(key, Param::e_bool)) p->boolSetConfig(value, 2);
  }

  // The pixel at window position (x, y), y growing downwards, after the last frame. Mesa's
  // software rasteriser swaps by copying, so the back buffer still holds the frame shown.
  Rgb pixel(int x, int y) {
    glReadBuffer(GL_BACK);
    const std::array<uint8_t, 4> rgba = readCurrentPixel(x, kSize - 1 - y);
    return {rgba[0], rgba[1], rgba[2]};
  }
  // Whether the colour lies on one of the pixels within one of (x, y).
  bool near(const Vector3f& world, const Rgb& colour) {
    const Vector2s at = camera.world2window(world);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (pixel(at.x() + dx, at.y() + dy) == colour) return true;
    return false;
  }

  TestPreferences preferences;
  TestDrawPanel panel;
  VxFallbackRenderer* renderer = nullptr;
  GraphicDriver* driver = nullptr;
  std::unique_ptr<Floor> floor;
  CameraView camera;
  VxSceneGraph* graph = nullptr;
};

TEST_F(FallbackRendererGuiTest, AnEmptySceneShowsTheBackgroundAndExactlyTheFloorGrid) {
  ASSERT_TRUE(renderer->drawInteractive());
  const Rgb background = channels(kBackground);
  for (const auto& [x, y] : {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}})
    EXPECT_EQ(pixel(x, y), background) << x << ", " << y;
  // Grid lines (not the axes) at x = ±1, ±3 and z = ±2, seen between the lines across them.
  const Rgb grid = channels(kGrid);
  for (const Vector3f& p : {Vector3f(1, 0, 0.5f), Vector3f(-3, 0, 2.5f), Vector3f(3, 0, -1.5f),
                            Vector3f(0.5f, 0, 2), Vector3f(-2.5f, 0, -2)})
    EXPECT_TRUE(near(p, grid)) << p.x() << ", " << p.z();
  // The axes in their own colour; between the lines the background.
  EXPECT_TRUE(near(Vector3f(0, 0, 1.5f), channels(kAxis)));
  EXPECT_EQ(pixel(camera.world2window(Vector3f(1.5f, 0, 1.5f)).x(),
                  camera.world2window(Vector3f(1.5f, 0, 1.5f)).y()),
            background);
  EXPECT_EQ(renderer->getNumFramesCounted(), 1);
  // The camera's matrices are the ones OpenGL holds (its near and far fitted to the floor).
  Matrix4f projection, modelView;
  glGetFloatv(GL_PROJECTION_MATRIX, projection.getValue());
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView.getValue());
  EXPECT_TRUE(projection.equals(camera.getProjectionMatrix(), 1e-6f));
  EXPECT_TRUE(modelView.equals(camera.getViewingMatrix(), 1e-6f));
  EXPECT_GT(camera.getNear(), 0.0f);
}

TEST_F(FallbackRendererGuiTest, WithoutADriverOrInsideA3DDrawingNothingIsDrawn) {
  renderer->setGraphicDriver(nullptr);
  EXPECT_FALSE(renderer->drawInteractive());
  renderer->setGraphicDriver(driver);
  SignalManager::startDraw3D();
  EXPECT_FALSE(renderer->drawInteractive());
  SignalManager::endDraw3D();
  EXPECT_EQ(renderer->getNumFramesCounted(), 0);
}

}  // namespace
