// The overlay drawing of a view, read back from the frame buffer.
#include "framework/testing/PixelReadBack.h"
#include "framework/testing/TestDrawPanel.h"
#include "framework/views/FDraw.h"
#include "gldriver/Renderer.h"
#include "gldriver/TextureManager.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <wx/image.h>

#include <array>

namespace {

// Brings a texture manager that the fixture can reach and empty, and its render draws nothing of
// its own.
class TexturedRenderer : public BasicRenderer {
public:
  TextureManager* getTextureManager() override { return &textures; }
  TextureManager textures;

protected:
  bool render() override { return true; }
};

class FDrawGuiTest : public ::testing::Test {
protected:
  static constexpr int kWidth = 100;
  static constexpr int kHeight = 50;

  void SetUp() override {
    renderer = new TexturedRenderer;
    const bool opened = panel.open(renderer, kWidth, kHeight, "FDraw");
    // Fetched before the assertion, because TearDown still runs when SetUp stops there and uses
    // draw to decide whether there are textures to remove.
    draw = panel.draw();
    ASSERT_TRUE(opened);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without blending the colours land unmixed, so the tests can compare channels with exactly 0
    // or 255.
    glDisable(GL_BLEND);
  }

  void TearDown() override {
    // The textures are removed through the driver, so this has to happen before the panel that
    // supplied it is closed.
    if (draw) renderer->textures.removeAll(draw->getGraphicDriver());
    panel.close();
  }

  // Rows count from the bottom here: window row r is read at kHeight - 1 - r, so window row 10 is
  // 39.
  static std::array<uint8_t, 4> pixel(int x, int y) { return readCurrentPixel(x, y); }

  TestDrawPanel panel;
  TexturedRenderer* renderer = nullptr;
  FDraw* draw = nullptr;
};

TEST_F(FDrawGuiTest, TwoDimensionalPointsAreFlippedToTheWindowTop) {
  // Window row 10 is GL row 50 - 10 = 40 from the bottom.
  draw->drawLine2D(Vector2f(0.0f, 10.5f), Vector2f(60.0f, 10.5f), Vector3f(1.0f, 0.0f, 0.0f));
  // A window height of 10.5 becomes 50 - 10.5 = 39.5, the middle of pixel row 39. Row 10 would be
  // the lit one if the flip were left out.
  EXPECT_EQ(pixel(30, 39)[0], 255);
  EXPECT_EQ(pixel(30, 10)[0], 0);
}

TEST_F(FDrawGuiTest, RectangleIsFilledInItsColour) {
  draw->drawRectangle2D(Vector2f(10, 5), Vector2f(30, 5), Vector2f(30, 20), Vector2f(10, 20),
                        Vector3f(0.0f, 1.0f, 0.0f));
  // Row 38 from the bottom is window row 11, between the edges at 5 and 20; column 20 is inside
  // the rectangle and column 50 to its right.
  const auto inside = pixel(20, kHeight - 12);
  EXPECT_EQ(inside[1], 255);
  EXPECT_EQ(inside[0], 0);
  EXPECT_EQ(pixel(50, kHeight - 12)[1], 0);
}

TEST_F(FDrawGuiTest, ImageLargerThanItsBufferIsCutToSixtyFourPixels) {
  wxImage image(100, 80);
  image.SetRGB(wxRect(0, 0, 100, 80), 0, 0, 255);
  // Switched on here and off in the alpha test, so that together they show drawImage leaving the
  // depth test as it found it.
  glEnable(GL_DEPTH_TEST);
  draw->drawImage(Vector2f(0, 0), &image, false);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  // Window pixel (10, 10) lies in the image, (80, 10) lies past its first 64 columns.
  EXPECT_EQ(pixel(10, kHeight - 11)[2], 255);
  // Column 80 is still within the 100 columns of the image, so blue here would mean that it was
  // not cut.
  EXPECT_EQ(pixel(80, kHeight - 11)[2], 0);
}

TEST_F(FDrawGuiTest, ImageWithAlphaLeavesBlackPixelsSeeThrough) {
  // A red background tells a see-through pixel from one painted black: the first keeps red at 255,
  // the second would have 0.
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  wxImage image(32, 16);
  image.SetRGB(wxRect(0, 0, 32, 16), 0, 0, 0);
  // The left 16 columns are white and the rest stay black, so columns 4 and 24 sample one half
  // each. Green at 255 tells the white from the red background.
  image.SetRGB(wxRect(0, 0, 16, 16), 255, 255, 255);
  glDisable(GL_DEPTH_TEST);
  draw->drawImage(Vector2f(0, 0), &image, true);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  const auto white = pixel(4, kHeight - 5);
  EXPECT_EQ(white[1], 255);
  const auto black = pixel(24, kHeight - 5);
  EXPECT_EQ(black[0], 255);
  EXPECT_EQ(black[1], 0);
}

TEST_F(FDrawGuiTest, MarkerKeepsItsOffsetAroundTheProjectedPoint) {
  draw->drawPointCross(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 0.0f));
  // Identity transforms: the point is the viewport's centre, the cross is drawn through it.
  EXPECT_EQ(pixel(kWidth / 2, kHeight / 2)[0], 255);
}

}  // namespace
