// The 3-D view on screen: its OpenGL canvas, its driver and its toolkit events.
#include "framework/foundation/FInputEvent.h"
#include "framework/testing/EventPump.h"
#include "framework/views/FView.h"
#include "framework/views/FViewWindow.h"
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

class RootFrame : public FFrame {
public:
  explicit RootFrame(FWindow* parent) : FFrame(parent, wxString()) {}
};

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

  HeldWindow<RootFrame> root;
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
