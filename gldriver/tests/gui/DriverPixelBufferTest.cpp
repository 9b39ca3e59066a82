/*
 * Moves pixels and state between OpenGL and memory the caller owns: lockCoreData reads into that
 * memory, drawBuffer writes a rectangle of pixels to the screen and copyBuffer copies one within
 * the framebuffer. The pixel tests paint a known picture with plain OpenGL calls, call the driver,
 * then compare the bytes, the return value, the reported size and the OpenGL state left behind.
 * PixelBufferTest opens its driver in SetUp, while the last two tests start from the plain fixture
 * because they pass their own size or display flags to initDisplay.
 */
#include "gldriver/tests/gui/GuiFixture.h"

#include <cstring>
#include <vector>

#include "gldriver/RenderRecords.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

class PixelBufferTest : public GuiDriverTest {
protected:
  void SetUp() override {
    GuiDriverTest::SetUp();
    driver = openDriver();
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use driver
    // without checking it.
    ASSERT_TRUE(driver);
  }

  // Clears the back buffer to black and fills the rectangle with a colour.
  static void fill(int x, int y, int width, int height, float r, float g, float b) {
    glClearColor(0, 0, 0, 0);
    // glClear obeys the scissor test, so it must be off for the black clear of the whole buffer
    // and on for the coloured rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
};

TEST_F(PixelBufferTest, ReadsBackBufferRgbAndRestoresTheReadBuffer) {
  fill(10, 20, 30, 40, 1, 0, 0);
  // The front buffer is selected on purpose: red pixels then show that the driver switched to the
  // back buffer itself, and the later query shows that it switched back.
  glReadBuffer(GL_FRONT);
  // The filler 7 is neither 0 nor 255, so a byte the driver leaves unwritten fails the colour
  // checks.
  std::vector<uint8_t> pixels(30 * 40 * 3, 7);
  void* p = pixels.data();
  uint32_t size = 0;
  uint32_t rect[4] = {10, 20, 30, 40};
  EXPECT_EQ(driver->lockCoreData(CORE_BACKBUFFER, 0xA, &p, &size, rect), 1);
  driver->unlockCoreData();
  // The size is not the number of bytes delivered, which is 30 * 40 * 3 = 3600 here.
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(integer(GL_READ_BUFFER), GL_FRONT);
  // Holds only for tightly packed rows: a row is 90 bytes, and a pack alignment of 4 would start
  // the next one at byte 92, leaving bytes 90 and 91 at 7.
  for (size_t i = 0; i < pixels.size(); i += 3) {
    ASSERT_EQ(pixels[i], 255) << i;
    ASSERT_EQ(pixels[i + 1], 0) << i;
  }
  // BGR order with 0x4.
  EXPECT_EQ(driver->lockCoreData(CORE_BACKBUFFER_RGBA, 0x8 | 0x4, &p, &size, rect), 1);
  // The same buffer held red in byte 0 after the first read, so the swapped values also prove that
  // the second call wrote to it.
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[2], 255);
}

TEST_F(PixelBufferTest, ReadsTheWholeAreaInRgbaWithoutARectangle) {
  fill(0, 0, kWidth, kHeight, 0, 0, 1);
  std::vector<uint8_t> pixels(kWidth * kHeight * 4);
  void* p = pixels.data();
  EXPECT_EQ(driver->lockCoreData(CORE_BACKBUFFER, 0, &p, nullptr, nullptr), 1);
  // Blue is byte 2 of each four. In the last pixel that is two before the end: 128 * 96 * 4 =
  // 49152 bytes, so index 49150.
  EXPECT_EQ(pixels[2], 255);
  EXPECT_EQ(pixels[pixels.size() - 2], 255);
}

TEST_F(PixelBufferTest, NothingIsReadWithoutMemory) {
  // 99 is a marker: a refused read must leave the caller's size as it was.
  uint32_t size = 99;
  EXPECT_EQ(driver->lockCoreData(CORE_VIEWPORT, 0, nullptr, &size, nullptr), 0);
  void* none = nullptr;
  for (COREDATATYPE type : {CORE_FRONTBUFFER, CORE_DEPTHBUFFER, CORE_PROJECTIONMATRIX,
                            CORE_VIEWPORT, CORE_VIEWVOLUME, CORE_READBUFFERCOLOR})
    EXPECT_EQ(driver->lockCoreData(type, 0, &none, &size, nullptr), 0) << type;
  EXPECT_EQ(size, 99u);
  int32_t word = 0;
  void* p = &word;
  // Memory is supplied this time, so the 0 comes from the type value and not from a missing
  // buffer.
  EXPECT_EQ(driver->lockCoreData(COREDATATYPE(16), 0, &p, &size, nullptr), 0);
}

TEST_F(PixelBufferTest, CopiesTheViewportMatricesAndViewVolume) {
  int32_t view[4] = {};
  void* p = view;
  EXPECT_EQ(driver->lockCoreData(CORE_VIEWPORT, 0, &p, nullptr, nullptr), 1);
  EXPECT_EQ(view[2], kWidth);
  EXPECT_EQ(view[3], kHeight);

  ViewRecord record{};
  const float volume[6] = {-2, 2, -1, 1, 0.5f, 50};
  // The record takes left, right, bottom, top, near and far as consecutive floats.
  std::memcpy(record.words, volume, sizeof volume);
  driver->setRenderState(RS_VIEW, 0x2, &record);
  float read[6] = {};
  p = read;
  uint32_t size = 0;
  EXPECT_EQ(driver->lockCoreData(CORE_VIEWVOLUME, 0, &p, &size, nullptr), 1);
  EXPECT_EQ(size, 24u);
  // The third and fourth values come back swapped, top before bottom: -1, 1 went in and 1, -1 is
  // read.
  const float expected[6] = {-2, 2, 1, -1, 0.5f, 50};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(read[i], expected[i]) << i;

  float matrix[16] = {};
  // p has to be pointed at each new destination by hand, since lockCoreData writes to wherever it
  // points.
  p = matrix;
  EXPECT_EQ(driver->lockCoreData(CORE_PROJECTIONMATRIX, 0, &p, &size, nullptr), 1);
  EXPECT_EQ(size, 64u);
  EXPECT_FLOAT_EQ(matrix[0], 0.5f);  // 2 / (right - left)
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(3, 4, 5);
  EXPECT_EQ(driver->lockCoreData(CORE_MODELVIEWMATRIX, 0, &p, &size, nullptr), 1);
  // OpenGL stores matrices by column, so the translation (3, 4, 5) sits in elements 12, 13 and 14.
  EXPECT_FLOAT_EQ(matrix[12], 3.0f);
  EXPECT_FLOAT_EQ(matrix[14], 5.0f);
}

TEST_F(PixelBufferTest, ReadsDepthAndStencil) {
  glClearDepth(0.25);
  glClearStencil(5);
  glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // The buffers keep what was just cleared into them; this resets the values that later clears
  // will use.
  glClearDepth(1.0);
  glClearStencil(0);
  float depth[4] = {};
  void* p = depth;
  uint32_t size = 0;
  uint32_t rect[4] = {0, 0, 2, 2};
  EXPECT_EQ(driver->lockCoreData(CORE_DEPTHBUFFER, 0, &p, &size, rect), 1);
  EXPECT_EQ(size, 32u);
  // The tolerance allows for the rounding of 0.25 to a step of the depth buffer.
  EXPECT_NEAR(depth[3], 0.25f, 1e-5);
  int32_t stencil[4] = {};
  p = stencil;
  EXPECT_EQ(driver->lockCoreData(CORE_STENCILBUFFER, 0, &p, &size, rect), 1);
  EXPECT_EQ(stencil[0], 5);
}

TEST_F(PixelBufferTest, ReadBufferColorNeedsMemory) {
  fill(0, 0, 4, 4, 0, 1, 0);
  uint8_t pixels[4 * 4 * 4] = {};
  void* p = pixels;
  uint32_t rect[4] = {0, 0, 4, 4};
  uint32_t size = 11;
  EXPECT_EQ(driver->lockCoreData(CORE_READBUFFERCOLOR, 0, &p, &size, rect), 1);
  EXPECT_EQ(pixels[1], 255);
  // This type delivers pixels without reporting a size, so the marker 11 stays.
  EXPECT_EQ(size, 11u);
}

// Without a rectangle the off-screen area is read: with no off-screen rendering there is none,
// and the caller's memory must not pass for pixels.
TEST_F(PixelBufferTest, ReadBufferColorWithoutRectangleReadsOnlyAnOffscreenArea) {
  std::vector<uint8_t> pixels(64 * 32 * 4, 7);
  void* p = pixels.data();
  uint32_t size = 11;
  EXPECT_EQ(driver->lockCoreData(CORE_READBUFFERCOLOR, 0, &p, &size, nullptr), 0);
  EXPECT_EQ(pixels, std::vector<uint8_t>(64 * 32 * 4, 7));

  RenderModeRecord record;
  record.offscreenWidth = 64;
  record.offscreenHeight = 32;
  ASSERT_EQ(driver->setRenderState(RS_MODE, 0x100000, &record), 1);
  // The viewport is set to the off-screen size before the clear, and the buffer of 64 * 32 * 4
  // bytes matches that area.
  driver->viewport(0, 0, 64, 32);
  glClearColor(0, 0, 1, 1);
  driver->clear(-1);
  EXPECT_EQ(driver->lockCoreData(CORE_READBUFFERCOLOR, 0, &p, &size, nullptr), 1);
  EXPECT_EQ(size, 11u);
  for (size_t i = 0; i < pixels.size(); i += 4)
    ASSERT_EQ((Rgba{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]}),
              (Rgba{0, 0, 255, 255}))
        << "pixel " << i / 4;
  driver->setRenderState(RS_MODE, 0x200000, nullptr);
}

TEST_F(PixelBufferTest, DrawBufferRestoresWhatItTurnsOff) {
  // These states are switched on first so that a driver which turns them off for drawing and
  // forgets one is caught below.
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_TRUE);
  fill(0, 0, kWidth, kHeight, 0, 0, 0);
  std::vector<uint8_t> pixels(64 * 64 * 4, 0);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i + 1] = 255;
    pixels[i + 3] = 255;
  }
  EXPECT_EQ(driver->drawBuffer(CORE_BACKBUFFER_RGBA, pixels.data(), 0, 0, 64, 64, false, -1, -1),
            1);
  for (GLenum capability : {GL_LIGHTING, GL_DEPTH_TEST, GL_LINE_SMOOTH, GL_CULL_FACE, GL_BLEND})
    EXPECT_TRUE(glIsEnabled(capability)) << capability;
  EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_TRUE);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  // The rectangle lands at the bottom left of the 128 x 96 driver, 64 pixels across.
  EXPECT_EQ(readPixel(0, 0), (Rgba{0, 255, 0, 255}));
  // Columns and rows 0 to 63 are covered, so 63 is the last one inside and 64 the first one
  // outside.
  EXPECT_EQ(readPixel(63, 63), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(readPixel(64, 10)[1], 0);
  EXPECT_EQ(readPixel(10, 64)[1], 0);
}

// The counterpart of the test before: the driver must put back the saved state, not simply enable
// everything after drawing.
TEST_F(PixelBufferTest, DrawBufferKeepsOffWhatWasOff) {
  glDisable(GL_LIGHTING);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  uint8_t pixel[3] = {1, 2, 3};
  EXPECT_EQ(driver->drawBuffer(CORE_RGB, pixel, 0, 0, 1, 1, false, -1, -1), 1);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_FALSE);
  // A depth mask of false also keeps glClear from touching the depth buffer, so it is opened
  // again.
  glDepthMask(GL_TRUE);
}

TEST_F(PixelBufferTest, DrawBufferInBgraAndUnsupportedTypes) {
  fill(0, 0, kWidth, kHeight, 0, 0, 0);
  const uint8_t bgra[4] = {255, 0, 0, 255};  // blue
  EXPECT_EQ(driver->drawBuffer(CORE_RGB, const_cast<uint8_t*>(bgra), 5, 5, 1, 1, true, -1, -1),
            1);
  EXPECT_EQ(readPixel(5, 5), (Rgba{0, 0, 255, 255}));
  // Types that cannot be drawn answer -1, and here the data pointer is null as well.
  EXPECT_EQ(driver->drawBuffer(CORE_BACKBUFFER, nullptr, 0, 0, 1, 1, false, -1, -1), -1);
  EXPECT_EQ(driver->drawBuffer(CORE_VIEWPORT, nullptr, 0, 0, 1, 1, false, -1, -1), -1);
}

TEST_F(PixelBufferTest, DrawBufferMapsOntoTheGivenView) {
  fill(0, 0, kWidth, kHeight, 0, 0, 0);
  const uint8_t red[4] = {255, 0, 0, 255};
  // A 64 x 48 view doubles the raster position: (10, 10) lands at (20, 20).
  driver->drawBuffer(CORE_BACKBUFFER_RGBA, const_cast<uint8_t*>(red), 10, 10, 1, 1, false, 64,
                     48);
  EXPECT_EQ(readPixel(20, 20), (Rgba{255, 0, 0, 255}));
}

TEST_F(PixelBufferTest, CopyBufferCopiesAndCountsItsTransforms) {
  fill(0, 0, 8, 8, 1, 1, 0);
  const int32_t depth = driver->getTransformDepth();
  EXPECT_EQ(driver->copyBuffer(CORE_BACKBUFFER_RGBA, 0, 0, 50, 40, 8.9f, 8.9f, false), 1);
  EXPECT_EQ(driver->getTransformDepth(), depth);
  EXPECT_EQ(readPixel(50, 40), (Rgba{255, 255, 0, 255}));
  // The far corner of an 8 x 8 copy: 50 + 8 - 1 = 57 and 40 + 8 - 1 = 47.
  EXPECT_EQ(readPixel(57, 47), (Rgba{255, 255, 0, 255}));
  EXPECT_EQ(readPixel(58, 48)[0], 0);  // 8.9 is cut to 8
  EXPECT_EQ(driver->copyBuffer(COREDATATYPE(16), 0, 0, 0, 0, 1, 1, false), -1);
  EXPECT_EQ(driver->copyBuffer(CORE_BACKBUFFER, 0, 0, 0, 0, 1, 1, false), -1);
  driver->viewport(0, 0, 0, 0);
  EXPECT_EQ(driver->copyBuffer(CORE_DEPTHBUFFER, 0, 0, 0, 0, 1, 1, false), -1);
}

// A 640 x 480 driver (on a smaller window): the rectangle is projected onto 640 x 480, so its
// raster position is in window pixels.
TEST_F(GuiDriverTest, DrawBufferProjectsOntoTheRenderingSize) {
  wxWindow* target = makeWindow();
  // The fixture's own driver member is filled by hand, because initDisplay must get 640 x 480
  // here.
  driver = std::make_unique<DriverOpenGL>(nullptr, true);
  ASSERT_TRUE(driver->initDisplay(target, nullptr, 640, 480, 0x8, 24, 24, 8, 0, 8, 0));
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  std::vector<uint8_t> pixels(64 * 64 * 4, 255);
  EXPECT_EQ(driver->drawBuffer(CORE_BACKBUFFER_RGBA, pixels.data(), 0, 0, 64, 64, false, -1, -1),
            1);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(readPixel(63, 63), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(readPixel(64, 64), (Rgba{0, 0, 0, 0}));
}

TEST_F(GuiDriverTest, BackBufferOfASingleBufferedDriverIsNotRead) {
  wxWindow* target = makeWindow();
  driver = std::make_unique<DriverOpenGL>(nullptr, true);
  // The flags are 0 where the test above passes 0x8; the other values after the size are the same.
  ASSERT_TRUE(driver->initDisplay(target, nullptr, kWidth, kHeight, 0, 24, 24, 8, 0, 8, 0));
  std::vector<uint8_t> pixels(30 * 40 * 3, 7);
  void* p = pixels.data();
  uint32_t size = 3;
  uint32_t rect[4] = {10, 20, 30, 40};
  EXPECT_EQ(driver->lockCoreData(CORE_BACKBUFFER, 0x8, &p, &size, rect), 0);
  EXPECT_EQ(size, 3u);
  for (uint8_t byte : pixels) ASSERT_EQ(byte, 7);
}

}  // namespace
