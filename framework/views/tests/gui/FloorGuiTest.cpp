// The floor seen from above, read back from the frame buffer.
#include "framework/testing/PixelReadBack.h"
#include "framework/testing/TestDrawPanel.h"
#include "framework/testing/TestPreferences.h"
#include "framework/views/CameraView.h"
#include "framework/views/FDraw.h"
#include "framework/views/Floor.h"
#include "gldriver/Renderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

class FloorGuiTest : public ::testing::Test {
protected:
  static constexpr int kSize = 200;

  void SetUp() override {
    preferences.addV3f("floor-grid-color", Vector3f(0, 0, 1));
    preferences.addV3f("floor-axis-color", Vector3f(1, 0, 0));
    preferences.addV3f("floor-plane-color", Vector3f(1, 1, 1));
    ASSERT_TRUE(panel.open(new BasicRenderer, kSize, kSize, "Floor"));
    driver = panel.driver();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
  }

  void TearDown() override { panel.close(); }

  static std::array<uint8_t, 4> pixel(int x, int y) { return readCurrentPixel(x, y); }

  // Whether one of the pixels at (x - 1 .. x + 1, y), or (x, y - 1 .. y + 1) when vertical, has
  // the channel lit alone.
  static bool lit(int x, int y, int channel, bool vertical) {
    for (int d = -1; d <= 1; ++d) {
      const auto p = vertical ? pixel(x, y + d) : pixel(x + d, y);
      bool alone = p[channel] > 200;
      for (int c = 0; c < 3; ++c)
        if (c != channel && p[c] > 50) alone = false;
      if (alone) return true;
    }
    return false;
  }

  TestPreferences preferences;
  TestDrawPanel panel;
  GraphicDriver* driver = nullptr;
};

TEST_F(FloorGuiTest, TopViewDrawsTheAxesOnTheCentreAndTheGridEveryCell) {
  CameraView::disableSmoothMoving();
  {
    CameraView camera;
    camera.setViewportSize(Vector2s(kSize, kSize));
    camera.adjustViewRatio(Vector2s(kSize, kSize));
    camera.setViewPoint(KCamera::e_top, false, false);
    camera.reset();
    camera.setTarget(Vector3f(0, 0, 0));
    // Ten world units each side of the centre: ten pixels to a cell of width 1.
    camera.setOrthoViewSize(10.0f);
    camera.display(driver);

    Floor floor;
    ASSERT_TRUE(floor.build(20, 20, 20, 1));
    floor.draw(driver, &camera, 0);
    ASSERT_TRUE(floor.isInitialized());

    const int c = kSize / 2;
    // The axes: the centre column and the centre row in the axis colour (red).
    for (int offset : {-55, -25, 25, 55}) {
      EXPECT_TRUE(lit(c, c + offset, 0, false)) << "column at row " << c + offset;
      EXPECT_TRUE(lit(c + offset, c, 0, true)) << "row at column " << c + offset;
    }
    // The grid: every cell (ten pixels) in the grid colour (blue), in both directions.
    for (int k = 1; k <= 9; ++k) {
      for (int sign : {-1, 1}) {
        const int at = c + sign * 10 * k;
        EXPECT_TRUE(lit(at, c + 5, 2, false)) << "grid column " << at;
        EXPECT_TRUE(lit(c + 5, at, 2, true)) << "grid row " << at;
      }
    }
    // Between the lines the background stays.
    EXPECT_EQ(pixel(c + 5, c + 5)[2], 0);
    floor.destroy(driver);
  }
  CameraView::enableSmoothMoving();
}

}  // namespace
