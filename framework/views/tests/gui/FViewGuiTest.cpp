// The 3-D view on screen: its OpenGL canvas, its driver and its toolkit events.
#include "framework/foundation/FInputEvent.h"
#include "framework/testing/EventPump.h"
#include "framework/views/FView.h"
#include "framework/views/FViewWindow.h"
#include "framework/views/tests/gui/ViewPixelSupport.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/tests/WidgetTestSupport.h"
#include "gldriver/Renderer.h"
#include "platform/wgl/Wgl.h"

#include <gtest/gtest.h>

#include <wx/dnd.h>
#include <wx/window.h>

#include <string>
#include <vector>

namespace {

class ConfiguredRenderer : public BasicRenderer {
public:
  void setDefaultConfig() override { ++configured; }
  int configured = 0;
};

class FViewGuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    root->setPosition(40, 40);
    root->setSize(240, 180);
    root->build();
    root->setVisible(true);
    pumpEvents(100);
    renderer = new ConfiguredRenderer;
    renderer->ref();
  }
  void TearDown() override { renderer->unref(); }

  HeldWindow<ViewTestFrame> root;
  ConfiguredRenderer* renderer = nullptr;
};

}  // namespace

TEST_F(FViewGuiTest, TheDisplayOpensOnceTheCanvasIsOnScreen) {
  HeldWindow<FViewWindow> window(root.get());
  window->build();
  auto* view = new FView(window.get(), renderer, nullptr);
  view->ref();
  window->setView(view);
  view->build();
  ASSERT_NE(view->getWxWindow(), nullptr);
  EXPECT_EQ(view->getWxWindow()->GetClassInfo()->GetClassName(), wxString("wxGLCanvas"));
  EXPECT_NE(view->getWxWindow()->GetDropTarget(), nullptr);
  // Hidden, the canvas cannot take a context yet.
  EXPECT_FALSE(view->isGraphicDriverEnabled());
  EXPECT_EQ(renderer->configured, 0);
  window->setSize(200, 100);
  EXPECT_EQ(view->getWidth(), 200);
  EXPECT_EQ(view->getHeight(), 100);
  window->setVisible(true);
  view->setVisible(true);
  pumpEvents(100);
  view->paintImmediately();
  EXPECT_TRUE(view->isGraphicDriverEnabled()) << Wgl::lastError();
  EXPECT_EQ(renderer->getGraphicDriver(), view->getGraphicDriver());
  EXPECT_EQ(renderer->getView(), view);
  EXPECT_EQ(renderer->configured, 1);
  // The accumulation buffer the preference asks for by default is not always there.
  EXPECT_GT(view->getGraphicDriver()->getDriverInfo().colorBits, 0u);
  view->unref();
}

TEST_F(FViewGuiTest, TheCanvasEventsReachTheView) {
  HeldWindow<FViewWindow> window(root.get());
  window->build();
  auto* view = new FView(window.get(), renderer, nullptr);
  view->ref();
  window->setView(view);
  view->build();
  window->setSize(100, 100);
  window->setVisible(true);
  view->setVisible(true);
  pumpEvents(50);
  RecordingWindowListener listener;
  listener.ref();
  view->addMouseListener(&listener);
  wxMouseEvent press(wxEVT_LEFT_DOWN);
  press.SetPosition(wxPoint(10, 20));
  press.SetEventObject(view->getWxWindow());
  view->getWxWindow()->GetEventHandler()->ProcessEvent(press);
  ASSERT_FALSE(listener.events.empty());
  EXPECT_EQ(listener.events.front(), "pressed");
  view->removeMouseListener(&listener);
  view->unref();
}

TEST_F(FViewGuiTest, AViewWhoseCanvasTheToolkitDeletedKeepsItsState) {
  HeldWindow<FViewWindow> window(root.get());
  window->build();
  auto* view = new FView(window.get(), renderer, nullptr);
  view->ref();
  window->setView(view);
  view->build();
  ASSERT_NE(view->getWxWindow(), nullptr);
  delete window->getWxWindow();
  EXPECT_EQ(view->getWxWindow(), nullptr);
  view->setSize(50, 40);
  EXPECT_EQ(view->getWidth(), 50);
  view->unref();
}

#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FViewServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/Feedback.h"
#include "framework/views/LineExtFeed.h"
#include "framework/views/tests/WorkspaceTestSupport.h"
#include "gldriver/GraphicDriver.h"

#include <GL/gl.h>

#include <array>
#include <functional>

namespace {

// The colour of a pixel of the view's back buffer (red, green, blue).
std::array<uint8_t, 3> pixel(FView* view, int x, int y) {
  std::array<uint8_t, 3> rgb{};
  view->getGraphicDriver()->begin3D();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  view->getGraphicDriver()->end3D();
  return rgb;
}

class FViewPixelTest : public ::testing::Test {
protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  void SetUp() override {
    camera.setViewing(Vector3f(0, 0, 10), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
  }

  // The camera outlives the view, which lets it go first.
  CameraView camera;
  ShownView shown{kWidth, kHeight, 0.0f, 0.0f, 0.25f};
  ClearingRenderer* renderer = shown.renderer;
  FView* view = shown.view;
};

}  // namespace

TEST_F(FViewPixelTest, PaintDrawsThroughTheRendererOnlyWithACamera) {
  view->paintImmediately();
  EXPECT_EQ(renderer->draws, 0);
  view->setCameraView(&camera);
  view->paintImmediately();
  ASSERT_EQ(renderer->draws, 1);
  ASSERT_TRUE(view->isGraphicDriverEnabled()) << Wgl::lastError();
  EXPECT_EQ(pixel(view, kWidth / 2, kHeight / 2), (std::array<uint8_t, 3>{0, 0, 64}));
}

// The grey outline lies on the outermost pixels of all four edges, the white one just inside it
// on the current view only: each edge is checked along its whole length except the corners. The
// driver starts with line smoothing on, which must not widen the outlines.
TEST_F(FViewPixelTest, StateBordersAreGreyOutsideAndWhiteInsideOnTheCurrentView) {
  ScopedPreference mode("split-mode", "split-four");
  FViewServer::build();
  view->setCameraView(&camera);
  renderer->after = [this] { view->drawStateBorders(); };
  const std::array<uint8_t, 3> grey{128, 128, 128};
  const std::array<uint8_t, 3> white{255, 255, 255};
  const std::array<uint8_t, 3> blue{0, 0, 64};
  // The pixels at distance inset from each edge (left, right, bottom, top), corners left out,
  // that do not have the colour.
  auto offEdges = [this](int inset, const std::array<uint8_t, 3>& colour) {
    std::vector<std::string> off;
    auto check = [&](const char* edge, int x, int y) {
      if (pixel(view, x, y) != colour)
        off.push_back(std::string(edge) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    for (int y = 3; y < kHeight - 3; ++y) {
      check("left", inset, y);
      check("right", kWidth - 1 - inset, y);
    }
    for (int x = 3; x < kWidth - 3; ++x) {
      check("bottom", x, inset);
      check("top", x, kHeight - 1 - inset);
    }
    return off;
  };
  view->paintImmediately();
  ASSERT_TRUE(view->isGraphicDriverEnabled()) << Wgl::lastError();
  EXPECT_EQ(offEdges(0, grey), std::vector<std::string>());
  EXPECT_EQ(offEdges(1, blue), std::vector<std::string>());  // not the current view: no white
  FViewServer::setCurrentView(view);
  view->paintImmediately();
  EXPECT_EQ(offEdges(0, grey), std::vector<std::string>());
  EXPECT_EQ(offEdges(1, white), std::vector<std::string>());
  EXPECT_EQ(offEdges(2, blue), std::vector<std::string>());
  EXPECT_EQ(pixel(view, kWidth / 2, kHeight / 2), blue);
  FViewServer::setCurrentView(nullptr);
  FViewServer::destroy();
}

namespace {

// A feedback that draws a small green square about the origin in the view, camera and driver that
// updateFrameworkObjects found, and only when it found all three.
class CurrentViewFeed : public Feedback {
public:
  bool update() { return updateFrameworkObjects(); }
  FView* view() const { return m_view; }
  KCamera* camera() const { return m_camera; }
  GraphicDriver* driver() const { return m_driver; }
  void draw(FView*) override {
    drawn = updateFrameworkObjects();
    if (!drawn) return;
    beginDrawing(*m_driver, 64);
    setDrawColor(*m_driver, 0, 1, 0, 1);
    float square[12] = {-0.1f, -0.1f, 0, 0.1f, -0.1f, 0, 0.1f, 0.1f, 0, -0.1f, 0.1f, 0};
    m_driver->drawPrimitive(PRIM_QUADS, VERTEX_POSITION, 4, square);
    endDrawing(*m_driver);
  }
  bool drawn = false;
};

}  // namespace

// A feedback finds the current view with its camera and driver, and draws in that view; without
// a current view it finds none and answers false.
TEST_F(FViewPixelTest, AFeedbackDrawsInTheCurrentView) {
  FViewServer::build();
  view->setCameraView(&camera);
  CurrentViewFeed feed;
  renderer->after = [&] { feed.draw(nullptr); };
  view->paintImmediately();
  ASSERT_TRUE(view->isGraphicDriverEnabled()) << Wgl::lastError();
  EXPECT_FALSE(feed.drawn);
  EXPECT_EQ(feed.view(), nullptr);
  EXPECT_EQ(pixel(view, kWidth / 2, kHeight / 2), (std::array<uint8_t, 3>{0, 0, 64}));

  FViewServer::setCurrentView(view);
  EXPECT_TRUE(feed.update());
  EXPECT_EQ(feed.view(), view);
  EXPECT_EQ(feed.camera(), static_cast<KCamera*>(&camera));
  EXPECT_EQ(feed.driver(), view->getGraphicDriver());
  view->paintImmediately();
  EXPECT_TRUE(feed.drawn);
  EXPECT_EQ(pixel(view, kWidth / 2, kHeight / 2), (std::array<uint8_t, 3>{0, 255, 0}));
  EXPECT_EQ(pixel(view, 2, 2), (std::array<uint8_t, 3>{0, 0, 64}));

  FViewServer::setCurrentView(nullptr);
  EXPECT_FALSE(feed.update());
  EXPECT_EQ(feed.view(), nullptr);
  EXPECT_EQ(feed.camera(), nullptr);
  EXPECT_EQ(feed.driver(), nullptr);
  FViewServer::destroy();
}

TEST_F(FViewPixelTest, ADimensionLineIsSolidOrStippledWithFactorTwo) {
  view->setCameraView(&camera);
  camera.setViewMode(KCamera::e_orthographic);
  int pattern = 65535;
  renderer->after = [&] {
    Vector3f a(-100, 0, 0);
    Vector3f b(100, 0, 0);
    Color line(1, 1, 1, 1);
    Color dots(0, 1, 0, 1);
    LineExtFeed::DotMode dotsMode = LineExtFeed::DotMode(0);
    int pen = 1;
    QsArray<wxString> labels;
    Color labelColour(0, 1, 1, 1);
    LineExtFeed::LabelMode labelMode = LineExtFeed::LABEL_START;
    LineExtFeed::immediateDraw(view->getGraphicDriver(), a, b, line, dots, dotsMode, pattern, pen,
                               labels, labelColour, labelMode, &camera);
  };
  auto row = [&] {
    const Vector2s at = camera.world2window(Vector3f(0, 0, 0));
    std::vector<bool> lit;
    const int y = kHeight - 1 - at.y();
    int found = -1;
    for (int dy = -1; dy <= 1 && found < 0; ++dy)
      if (pixel(view, 40, y + dy)[0] == 255 || pixel(view, 41, y + dy)[0] == 255) found = y + dy;
    if (found < 0) return lit;
    for (int x = 40; x < 72; ++x) lit.push_back(pixel(view, x, found)[0] == 255);
    return lit;
  };
  view->paintImmediately();
  const std::vector<bool> solid = row();
  ASSERT_EQ(solid.size(), 32u);
  EXPECT_EQ(std::count(solid.begin(), solid.end(), true), 32);
  pattern = 0x00ff;
  view->paintImmediately();
  const std::vector<bool> stippled = row();
  ASSERT_EQ(stippled.size(), 32u);
  // Eight bits on, eight off, each bit two pixels wide: about half of 32 pixels lit, in runs
  // of about 16.
  const auto lit = std::count(stippled.begin(), stippled.end(), true);
  EXPECT_GE(lit, 14);
  EXPECT_LE(lit, 18);
  int changes = 0;
  for (size_t i = 1; i < stippled.size(); ++i) changes += stippled[i] != stippled[i - 1];
  EXPECT_GE(changes, 1);
  EXPECT_LE(changes, 2);
}

TEST_F(FViewPixelTest, AFocusedViewOfASplitLayoutGetsTheRectangleBorder) {
  ScopedPreference mode("split-mode", "split-four");
  // The program runs on a display of its own without a window manager, where raising the
  // frame hands it the keyboard focus; the view then takes it from the frame.
  shown.root->getWxWindow()->Raise();
  view->requestFocus();
  pumpEvents(2000, [this] { return view->isFocused(); });
  ASSERT_TRUE(view->isFocused()) << "the view did not get the keyboard focus";
  view->checkBorder();
  EXPECT_TRUE(view->isBorderPainted(FWindow::BORDER_RECT));
  view->setFree(true);
  view->checkBorder();
  EXPECT_TRUE(view->isBorderPainted(FWindow::BORDER_NONE));
  view->setFree(false);
  mode.set("split-one");
  view->checkBorder();
  EXPECT_TRUE(view->isBorderPainted(FWindow::BORDER_NONE));
}
