/*
 * Checks what the renderer leaves in the OpenGL state and in the pixels when it draws through a
 * real driver. Each test gets a window, a recording driver and a renderer attached to it, with a
 * projection that maps the window to the unit square. Tests then call the renderer and read back
 * OpenGL state, pixels or the recorded commands. The raw `recorder` pointer and the fixture's
 * `driver` name the same object, and the renderer must be destroyed before it.
 */
#include "gldriver/tests/gui/GuiFixture.h"

#include <memory>

#include "gldriver/RenderRecords.h"
#include "gldriver/tests/TestRenderer.h"
#include "gldriver/tests/gui/RecordingDriver.h"
#include "kernel/KString.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

class RendererDrawingTest : public GuiDriverTest {
protected:
  void SetUp() override {
    GuiDriverTest::SetUp();
    recorder = new RecordingDriver;
    // From here the fixture owns the recorder; the raw pointer only gives access to the recording
    // members and must not be deleted.
    driver.reset(recorder);
    ASSERT_TRUE(recorder->initDisplay(makeWindow(), nullptr, kWidth, kHeight, 0x8, 24, 24, 8, 0,
                                      8, 0));
    renderer = std::make_unique<TestRenderer>();
    renderer->setGraphicDriver(recorder);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Coordinates from 0 to 1 now span the window in x and y, so a vertex position can be passed
    // to `at` unchanged: (0.5, 0.5) is pixel (64, 48).
    glOrtho(0, 1, 0, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LINE_SMOOTH);
  }
  void TearDown() override {
    // The renderer still holds the driver and switches its light off when destroyed, so it goes
    // before the base class resets the driver.
    renderer.reset();
    GuiDriverTest::TearDown();
  }

  static Rgba at(float x, float y) { return readPixel(int(x * kWidth), int(y * kHeight)); }
  // The colour of a thin line through the point: the first lit pixel of the 3 x 3 around it.
  static Rgba lineAt(float x, float y) {
    // Rasterisation may put a thin line one pixel beside the computed place. For x = 0.25 the
    // columns 31 to 33 are searched. Alpha is not looked at, so a black line counts as not found
    // and gives all zeros.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const Rgba pixel = readPixel(int(x * kWidth) + dx, int(y * kHeight) + dy);
        if (pixel[0] || pixel[1] || pixel[2]) return pixel;
      }
    return Rgba{};
  }

  RecordingDriver* recorder = nullptr;
  std::unique_ptr<TestRenderer> renderer;
};

TEST_F(RendererDrawingTest, EraseColourBecomesTheClearColour) {
  float color[4] = {0.25f, 0.5f, 0.75f, 1};
  renderer->setEraseColor(color);
  GLfloat clear[4] = {};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_FLOAT_EQ(clear[1], 0.5f);
}

TEST_F(RendererDrawingTest, DrawingWithADriver) {
  EXPECT_TRUE(renderer->drawInteractive());
  EXPECT_EQ(renderer->renders, 1);
  EXPECT_TRUE(renderer->drawNonInteractive());
  KString file(u"out.png");
  EXPECT_TRUE(renderer->drawToImageFile(file));
  renderer->preDraw();
  // Compares everything recorded since the recorder was made, `SetUp` included: exactly one mode
  // command may have been sent. The braces make a list of one element, not a vector of that size.
  EXPECT_EQ(recorder->commands(RS_MODE), std::vector<uint32_t>{0x80000});
}

TEST_F(RendererDrawingTest, GlobalLightTakesSlotZeroAndGivesItBack) {
  float position[3] = {1, 2, 3};
  float ambient[4] = {0.1f, 0.2f, 0.3f, 1};
  float diffuse[4] = {0.4f, 0.5f, 0.6f, 1};
  float specular[4] = {0.7f, 0.8f, 0.9f, 1};
  renderer->setGlobalLightParams(position, ambient, diffuse, specular, 2.0f);
  renderer->wantGlobalLight(true);
  // Switched off by hand, so that the light found enabled below can only come from
  // `updateGlobalLight`.
  glDisable(GL_LIGHT0);
  renderer->updateGlobalLight();
  EXPECT_EQ(renderer->getGlobalLightSlot(), 0);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  GLfloat read[4] = {};
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, read);
  EXPECT_FLOAT_EQ(read[1], 0.5f);
  // `read[0]` still holds 0.4 from the diffuse colour, so the 0 expected next proves that the
  // value was really fetched.
  glGetLightfv(GL_LIGHT0, GL_SPOT_EXPONENT, read);
  EXPECT_FLOAT_EQ(read[0], 0.0f);  // not a spot: the cut-off is 180 and the exponent unused
  EXPECT_FALSE(recorder->isIn3DRendering());  // the bracket is closed again

  renderer->wantGlobalLight(false);
  renderer->updateGlobalLight();
  EXPECT_EQ(renderer->getGlobalLightSlot(), -1);
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
}

TEST_F(RendererDrawingTest, DestroyingABasicRendererSwitchesItsLightOff) {
  renderer->wantGlobalLight(true);
  renderer->updateGlobalLight();
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  // `TearDown` resets the pointer again, which does nothing on an empty one.
  renderer.reset();
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
}

TEST_F(RendererDrawingTest, ZShiftingSizeDoesNotMatter) {
  // Two shifts far apart must give the same factor and units of 1. The offset is cleared in each
  // round so that the second cannot pass on the first one's state.
  for (float shift : {0.001f, 100.0f}) {
    glPolygonOffset(0, 0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    renderer->setZShifting(nullptr, shift);
    EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL)) << shift;
    EXPECT_FLOAT_EQ(real(GL_POLYGON_OFFSET_FACTOR), 1.0f) << shift;
    EXPECT_FLOAT_EQ(real(GL_POLYGON_OFFSET_UNITS), 1.0f) << shift;
  }
  // A shift of zero is the case that turns the offset off.
  renderer->setZShifting(recorder, 0);
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
}

TEST_F(RendererDrawingTest, LineInItsColour) {
  glDisable(GL_LIGHTING);
  float from[3] = {0, 0.5f, 0};
  float to[3] = {1, 0.5f, 0};
  float green[3] = {0, 1, 0};
  renderer->drawLine3D(nullptr, from, to, green);
  EXPECT_EQ(lineAt(0.5f, 0.5f), (Rgba{0, 255, 0, 255}));
}

TEST_F(RendererDrawingTest, BoxEdgesAndStatesPutBack) {
  glEnable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  float min[3] = {0.25f, 0.25f, -0.5f};
  float max[3] = {0.75f, 0.75f, 0.5f};
  float red[4] = {1, 0, 0, 1};
  renderer->drawBox3D(nullptr, min, max, red);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_EQ(lineAt(0.25f, 0.5f), (Rgba{255, 0, 0, 255}));  // the left edge
  // The centre keeps the clear colour, whose alpha is 0 as well.
  EXPECT_EQ(at(0.5f, 0.5f), (Rgba{0, 0, 0, 0}));       // only the edges
}

TEST_F(RendererDrawingTest, FlatBoxFillsAndLeavesLightingOff) {
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  float min[3] = {0.25f, 0.25f, -0.5f};
  float max[3] = {0.75f, 0.75f, 0.5f};
  float blue[4] = {0, 0, 1, 1};
  // Compared after the drawing to show that every transform pushed for the box has been popped.
  const int32_t depth = recorder->getTransformDepth();
  renderer->drawFlatBox3D(nullptr, blue, min, max);
  EXPECT_EQ(recorder->getTransformDepth(), depth);
  EXPECT_EQ(at(0.5f, 0.5f), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(at(0.1f, 0.1f), (Rgba{0, 0, 0, 0}));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(RendererDrawingTest, BoxesThroughTheImmediatePath) {
  // Sent directly to the driver, so the mode is already in force when the box is drawn.
  recorder->setRenderState(RS_MODE, 0x800000, nullptr);
  glDisable(GL_LIGHTING);
  float min[3] = {0.25f, 0.25f, -0.5f};
  float max[3] = {0.75f, 0.75f, 0.5f};
  float white[4] = {1, 1, 1, 1};
  renderer->drawFlatBox3D(nullptr, white, min, max);
  EXPECT_EQ(at(0.5f, 0.5f), (Rgba{255, 255, 255, 255}));
}

}  // namespace
