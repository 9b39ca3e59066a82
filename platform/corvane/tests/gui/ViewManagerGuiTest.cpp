// The application's views on screen: made by the view manager in the workspace's split window,
// drawn by the fallback renderer, read back with glReadPixels.
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FViewServer.h"
#include "framework/testing/EventPump.h"
#include "framework/testing/TestWorkspaceServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/FWorkspaceViewWindow.h"
#include "framework/widgets/FFrame.h"
#include "gldriver/GraphicDriver.h"
#include "platform/corvane/VfWorkspaceDocument.h"
#include "platform/corvane/VfWorkspaceManager.h"
#include "platform/corvane/VxFallbackRenderer.h"
#include "platform/corvane/VxSceneGraph.h"
#include "platform/corvane/VxViewManager.h"

#include <GL/gl.h>
#include <wx/window.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

class RootFrame : public FFrame {
public:
  explicit RootFrame(FWindow* parent) : FFrame(parent, wxString()) {}
};

// Sets up what a view needs from the outside in: the background preference, the view server, a
// current document and finally the frame with the split window.
class ViewManagerGuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto* background = new Param("view3D-background-colour", Param::e_v3f, "", 0);
    // As bytes this colour is 0.2 * 255 = 51, 0 and 0.4 * 255 = 102, the values the pixel checks
    // expect.
    background->setV3fValue(Vector3f(0.2f, 0.0f, 0.4f), nullptr);
    Preferences::add(background, "hidden-group");
    added.push_back(background);
    // With no callback to create a renderer, the views get the fallback renderer that the first
    // test looks for.
    VxViewManager::setCreateRendererCB(nullptr);
    FViewServer::build(new VxViewManager);
    documents = new VfWorkspaceManager;
    documents->addWorkspaceDocument();
    // The document has to be current before the windows are built, because the first view shows
    // it.
    TestWorkspaceServer::setCurrentWorkspaceManager(documents);
    root = new RootFrame(nullptr);
    // The fixture holds its own reference to the frame and to the window, and TearDown gives both
    // back.
    root->ref();
    root->setPosition(20, 20);
    root->setSize(324, 244);
    root->build();
    root->setVisible(true);
    window = new FWorkspaceViewWindow(root);
    window->ref();
    window->setSize(320, 240);
    window->build();
    window->setVisible(true);
    // Lets the window system handle the pending events, so that the windows are up before a test
    // paints.
    pumpEvents(150);
  }
  // The windows and the view server go before the documents, because the views refer to a
  // document's scene and camera.
  void TearDown() override {
    window->unref();
    FViewServer::destroy();
    root->unref();
    TestWorkspaceServer::setCurrentWorkspaceManager(nullptr);
    delete documents;
    for (Param* p : added) {
      // The parameter is taken out first: its name is needed for that, and the preferences must
      // not keep a pointer to a deleted object.
      Preferences::remove(p->getName());
      delete p;
    }
  }

  // The colour at window position (x, y), y growing downwards, of the view's last frame.
  static std::array<int, 3> pixel(FView* view, int x, int y) {
    std::array<uint8_t, 4> rgba{};
    view->getGraphicDriver()->begin3D();
    glFinish();
    // The frame is read from the back buffer, so a view has to be painted before its pixels are
    // checked.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom, so y is turned over: in a view 240 pixels high, y = 2
    // reads row 237.
    glReadPixels(x, view->getHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    view->getGraphicDriver()->end3D();
    return {rgba[0], rgba[1], rgba[2]};
  }

  std::vector<Param*> added;
  VfWorkspaceManager* documents = nullptr;
  RootFrame* root = nullptr;
  FWorkspaceViewWindow* window = nullptr;
};

}  // namespace

TEST_F(ViewManagerGuiTest, TheFirstViewShowsTheDocumentThroughTheFallbackRenderer) {
  ASSERT_EQ(FViewServer::getNumberOfViews(), 1);
  FView* view = FViewServer::getView(0);
  auto* renderer = dynamic_cast<VxFallbackRenderer*>(view->getRenderer());
  // Stops the test here when the view has some other renderer, since the checks below use the
  // pointer.
  ASSERT_NE(renderer, nullptr);
  VfWorkspaceDocument* document = documents->getCurrentDocument();
  EXPECT_TRUE(document->isDocumentCameraView(view->getCameraView()));
  EXPECT_EQ(renderer->getFloor(), document->getFloor());
  EXPECT_EQ(renderer->getSceneGraph(), document->getSceneGraph());
  EXPECT_EQ(view->getCameraView()->getViewpoint(), KCamera::e_perspectiveView);
  // Painting comes before the check of the graphic driver and before any pixel is read.
  view->paintImmediately();
  ASSERT_TRUE(view->isGraphicDriverEnabled());
  EXPECT_EQ(view->getWidth(), 320);
  // The top corner shows the sky above the floor: the background colour.
  EXPECT_EQ(pixel(view, 2, 2), (std::array<int, 3>{51, 0, 102}));
}

TEST_F(ViewManagerGuiTest, SplitFourMakesThreeMoreViewsEachDrawing) {
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_FOUR);
  pumpEvents(150);
  // The first view stays and three are added, each with a camera of its own in the document.
  ASSERT_EQ(FViewServer::getNumberOfViews(), 4);
  EXPECT_EQ(documents->getCurrentDocument()->getNumOfCameras(), 4);
  for (int i = 0; i < 4; ++i) {
    FView* view = FViewServer::getView(i);
    view->paintImmediately();
    EXPECT_TRUE(view->isGraphicDriverEnabled()) << i;
    // Half of 320 is 160, less a share for the divider. The tolerance of 2 allows for its width.
    EXPECT_NEAR(view->getWidth(), 159, 2) << i;
  }
  EXPECT_EQ(pixel(FViewServer::getView(3), 1, 1), (std::array<int, 3>{51, 0, 102}));
  // Moving the views between the split windows makes their canvases anew: they still draw.
  for (auto mode : {FWorkspaceViewWindow::SPLIT_ONE, FWorkspaceViewWindow::SPLIT_THREE_LEFT,
                    FWorkspaceViewWindow::SPLIT_FOUR}) {
    // SPLIT_ONE and SPLIT_THREE_LEFT show fewer than four views, so only those on screen are
    // painted in these rounds.
    window->setSplitMode(mode);
    pumpEvents(100);
    for (int i = 0; i < 4; ++i)
      if (FView* view = FViewServer::getView(i); view->getWxWindow()->IsShownOnScreen())
        view->paintImmediately();
  }
  // The last view has been off screen and back, so its pixel shows that the new canvas really
  // draws.
  FView* last = FViewServer::getView(3);
  last->paintImmediately();
  EXPECT_EQ(pixel(last, 1, 1), (std::array<int, 3>{51, 0, 102}));
}
