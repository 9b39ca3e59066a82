// The ruler in a shown top view: the pointer, moved on screen, becomes the published point, and
// the horizontal ruler with its graduations is read back from the frame buffer.
#include "framework/services/FViewServer.h"
#include "framework/services/MouseManager.h"
#include "framework/testing/EventPump.h"
#include "framework/testing/TestPreferences.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/RulerFeed.h"
#include "framework/views/tests/gui/ViewPixelSupport.h"
#include "gldriver/GraphicDriver.h"
#include "gldriver/Renderer.h"
#include "kernel/KCameraServer.h"
#include "platform/wgl/Wgl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <array>
#include <cstdlib>

namespace {

class RulerFeedGuiTest : public ::testing::Test {
protected:
  static constexpr int kSize = 200;

  void SetUp() override {
    RulerFeed::resetGlobalFrame(nullptr);
    RulerFeed::setAskedPrecision(1, 0);
    preferences.addBool("snap-feed", true);
    // Looking down -Z with Y up, ten world units each side of the centre: ten pixels a unit.
    camera.setViewportSize(Vector2s(kSize, kSize));
    camera.adjustViewRatio(Vector2s(kSize, kSize));
    camera.setViewMode(KCamera::e_orthographic);
    camera.setViewing(Vector3f(0, 0, 50), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
    camera.setOrthoViewSize(10.0f);
    view->setCameraView(&camera);
    FViewServer::build();
    FViewServer::setCurrentView(view);
    KCameraServer::setCurrentCamera(&camera);
  }
  void TearDown() override {
    KCameraServer::setCurrentCamera(nullptr);
    FViewServer::setCurrentView(nullptr);
    FViewServer::destroy();
    RulerFeed::resetGlobalFrame(nullptr);
  }

  // The back buffer's colour at window position (x, y), y growing downwards.
  std::array<int, 3> colourAt(int x, int y) {
    std::array<uint8_t, 3> rgb{};
    view->getGraphicDriver()->begin3D();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    view->getGraphicDriver()->end3D();
    return {rgb[0], rgb[1], rgb[2]};
  }
  // Whether one of the pixels (x, y - 1 .. y + 1) has the colour (within 3 of each channel).
  bool colourNear(int x, int y, const Vector3f& colour) {
    for (int d = -1; d <= 1; ++d) {
      const auto c = colourAt(x, y + d);
      bool same = true;
      for (int k = 0; k < 3; ++k)
        if (std::abs(c[k] - int(colour[k] * 255.0f + 0.5f)) > 3) same = false;
      if (same) return true;
    }
    return false;
  }

  TestPreferences preferences;
  // The camera outlives the view, which lets it go first.
  CameraView camera;
  ShownView shown{kSize, kSize, 0.0f, 0.0f, 0.0f};
  ClearingRenderer* renderer = shown.renderer;
  FView* view = shown.view;
};

}  // namespace

TEST_F(RulerFeedGuiTest, ThePointerPublishesTheSnappedPointAndTheRulerIsDrawn) {
  auto* ruler = new RulerFeed;
  ruler->ref();
  ruler->openFeed();
  // The first drawing measures the view; the precision becomes 1 on a view 20 units wide.
  ruler->computeOutputs();
  ruler->computePrecision();
  ASSERT_FLOAT_EQ(ruler->getPrecision(), 1.0f);

  // The pointer over world (3.3, 2.2): pixel (133, 78).
  const Vector2s target = camera.world2window(Vector3f(3.3f, 2.2f, 0));
  wxPoint screen = view->getWxWindow()->ClientToScreen(wxPoint(target.x(), target.y()));
  wxUIActionSimulator simulator;
  simulator.MouseMove(screen);
  pumpEvents(500, [&] {
    const Vector2s at = MouseManager::getMousePosition(view->getWxWindow());
    return at.x() == target.x() && at.y() == target.y();
  });
  // The motion hook reads the pointer of the current view.
  wxMouseEvent motion(wxEVT_MOTION);
  EXPECT_FALSE(ruler->motionCB(motion));
  EXPECT_EQ(ruler->getMousePosition().x(), target.x());
  EXPECT_EQ(ruler->getMousePosition().y(), target.y());
  const Vector3f point = ruler->getWorldReturnPointParam()->getV3fValue();
  EXPECT_TRUE(point.equalsEps(Vector3f(3, 2, 0), 1e-4f))
      << point.x() << ", " << point.y() << ", " << point.z();

  renderer->after = [&] {
    camera.display(view->getGraphicDriver());
    ruler->draw(view);
  };
  view->paintImmediately();
  ASSERT_TRUE(view->isGraphicDriverEnabled()) << Wgl::lastError();
  const Vector2s origin = camera.world2window(Vector3f(0, 0, 0));
  // The horizontal ruler through the origin, on the side away from the point's projection.
  for (float x : {-8.5f, -5.5f, -2.5f}) {
    const Vector2s at = camera.world2window(Vector3f(x, 0, 0));
    EXPECT_TRUE(colourNear(at.x(), origin.y(), RulerFeed::m_red.getColor3f())) << x;
  }
  // Ticks at every unit, on the point's side (above): 0.65 of 9 pixels at -5, 0.4 at -4.
  for (float x : {-5.0f, -4.0f, -7.0f}) {
    const Vector2s at = camera.world2window(Vector3f(x, 0, 0));
    EXPECT_TRUE(colourNear(at.x(), origin.y() - 2, RulerFeed::m_graduationColor)) << x;
  }
  // Between ticks, above the ruler: nothing.
  const Vector2s between = camera.world2window(Vector3f(-4.5f, 0, 0));
  EXPECT_EQ(colourAt(between.x(), origin.y() - 3), (std::array<int, 3>{0, 0, 0}));

  // A fixed constraint line is drawn dashed (two pixels on, two off) in its colour.
  RulerFeed::ConstraintLine fixed;
  ASSERT_TRUE(fixed.setLine(Vector3f(-7.45f, -8, 0), Vector3f(-7.45f, -7, 0),
                            RulerFeed::e_lineVertical));
  fixed.computeAttributsFromType();
  ruler->addConstraintLine(fixed);
  view->paintImmediately();
  const Vector2s column = camera.world2window(Vector3f(-7.45f, 0, 0));
  int on = 0, off = 0;
  for (int y = 110; y < 190; ++y) {
    if (colourAt(column.x(), y) == std::array<int, 3>{255, 255, 0})
      ++on;
    else if (colourAt(column.x(), y) == std::array<int, 3>{0, 0, 0})
      ++off;
  }
  EXPECT_NEAR(on, 40, 4);
  EXPECT_NEAR(off, 40, 4);

  renderer->after = nullptr;
  ruler->closeFeed();
  ruler->unref();
}
