// The application's views on screen: made by the view manager in the workspace's split window,
// drawn by the fallback renderer, read back with glReadPixels.
#include "framework/services/FViewServer.h"
#include "framework/testing/EventPump.h"
#include "framework/testing/TestPreferences.h"
#include "framework/testing/PixelReadBack.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/FWorkspaceViewWindow.h"
#include "applayer/corvane/VfWorkspaceDocument.h"
#include "applayer/corvane/VfWorkspaceManager.h"
#include "applayer/corvane/VxFallbackRenderer.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/testing/TestWorkspaceWindow.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/window.h>
#include <gtest/gtest.h>

#include <array>

namespace {

// Opens a real workspace window for each test. The documents and window pointers are borrowed from
// it and are valid only between open() and close().
class ViewManagerGuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Set before the window opens, so the views find it from the start. Scaled to 8 bits, 0.2, 0
    // and 0.4 become exactly 51, 0 and 102, which lets the pixel checks compare without a
    // tolerance.
    preferences.addV3f("view3D-background-colour", Vector3f(0.2f, 0.0f, 0.4f));
    workspace.open(nullptr);
    documents = workspace.documents();
    window = workspace.window();
  }
  void TearDown() override { workspace.close(); }

  TestPreferences preferences;
  TestWorkspaceWindow workspace;
  VfWorkspaceManager* documents = nullptr;
  FWorkspaceViewWindow* window = nullptr;
};

}  // namespace

TEST_F(ViewManagerGuiTest, TheFirstViewShowsTheDocumentThroughTheFallbackRenderer) {
  ASSERT_EQ(FViewServer::getNumberOfViews(), 1);
  FView* view = FViewServer::getView(0);
  auto* renderer = dynamic_cast<VxFallbackRenderer*>(view->getRenderer());
  ASSERT_NE(renderer, nullptr);
  VfWorkspaceDocument* document = documents->getCurrentDocument();
  EXPECT_TRUE(document->isDocumentCameraView(view->getCameraView()));
  EXPECT_EQ(renderer->getFloor(), document->getFloor());
  EXPECT_EQ(renderer->getSceneGraph(), document->getSceneGraph());
  EXPECT_EQ(view->getCameraView()->getViewpoint(), KCamera::e_perspectiveView);
  // The driver check and the pixel read below depend on this paint having happened.
  view->paintImmediately();
  ASSERT_TRUE(view->isGraphicDriverEnabled());
  EXPECT_EQ(view->getWidth(), 320);
  // The top corner shows the sky above the floor: the background colour.
  EXPECT_EQ(readViewPixel(view, 2, 2), (std::array<int, 3>{51, 0, 102}));
}

TEST_F(ViewManagerGuiTest, SplitFourMakesThreeMoreViewsEachDrawing) {
  window->setSplitMode(FWorkspaceViewWindow::SPLIT_FOUR);
  // The split takes effect through window events, so they must be processed before sizes and
  // canvases are looked at.
  pumpEvents(150);
  ASSERT_EQ(FViewServer::getNumberOfViews(), 4);
  EXPECT_EQ(documents->getCurrentDocument()->getNumOfCameras(), 4);
  for (int i = 0; i < 4; ++i) {
    FView* view = FViewServer::getView(i);
    view->paintImmediately();
    EXPECT_TRUE(view->isGraphicDriverEnabled()) << i;
    // Two views share the 320 pixels: 160 each, less what the divider takes. The tolerance accepts
    // widths from 157 to 161.
    EXPECT_NEAR(view->getWidth(), 159, 2) << i;
  }
  EXPECT_EQ(readViewPixel(FViewServer::getView(3), 1, 1), (std::array<int, 3>{51, 0, 102}));
  // Moving the views between the split windows makes their canvases anew: they still draw.
  for (auto mode : {FWorkspaceViewWindow::SPLIT_ONE, FWorkspaceViewWindow::SPLIT_THREE_LEFT,
                    FWorkspaceViewWindow::SPLIT_FOUR}) {
    window->setSplitMode(mode);
    pumpEvents(100);
    // A mode may hide some of the four views, so only those on screen are painted; the null test
    // covers an index without a view.
    for (int i = 0; i < 4; ++i)
      if (FView* view = FViewServer::getView(i); view->getWxWindow()->IsShownOnScreen())
        view->paintImmediately();
  }
  FView* last = FViewServer::getView(3);
  last->paintImmediately();
  EXPECT_EQ(readViewPixel(last, 1, 1), (std::array<int, 3>{51, 0, 102}));
}

// The views follow the current document: an opened document's scene and floor are shown, read
// views take its stored cameras, and when it closes the views take the remaining document's
// cameras again (none is left without one).
TEST_F(ViewManagerGuiTest, ViewsFollowTheOpenedDocumentAndReadItsCameras) {
  VfWorkspaceDocument* first = documents->getCurrentDocument();
  CameraView* firstCamera = FViewServer::getView(0)->getCameraView();
  ASSERT_TRUE(first->isDocumentCameraView(firstCamera));
  firstCamera->setTargetAndPosition(Vector3f(1, 2, 3), Vector3f(9, 8, 7));
  // CreateTempFileName() already creates a file under the bare name, and the save makes a second
  // one with the suffix. Both are removed at the end of the test.
  const wxString file = wxFileName::CreateTempFileName("views") + ".qdl";
  ASSERT_TRUE(first->save(file, true));
  // Moves the live camera away after saving, so that a position of (9, 8, 7) found later can only
  // have come from the file.
  firstCamera->setTargetAndPosition(Vector3f(0, 0, 0), Vector3f(0, 5, 20));

  // Set before opening, because it decides whether the views take the cameras stored in the
  // document.
  documents->setReadView(true);
  const int32_t opened = documents->openNamedFile(file, false, false);
  // Index 1 shows that the file went into a second document and left the first one open for the
  // views to return to.
  ASSERT_EQ(opened, 1);
  auto* second = static_cast<VfWorkspaceDocument*>(documents->getWorkspaceDocument(opened));
  FView* view = FViewServer::getView(0);
  auto* renderer = dynamic_cast<VxFallbackRenderer*>(view->getRenderer());
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->getSceneGraph(), second->getSceneGraph());
  EXPECT_EQ(renderer->getFloor(), second->getFloor());
  ASSERT_TRUE(second->isDocumentCameraView(view->getCameraView()));
  EXPECT_TRUE(view->getCameraView()->getPosition().equals(Vector3f(9, 8, 7)));
  view->paintImmediately();

  // The renderer pointer fetched earlier is used again below, so the test also expects the view to
  // keep its renderer and only have its scene exchanged.
  documents->removeWorkspaceDocument(opened);
  EXPECT_EQ(renderer->getSceneGraph(), first->getSceneGraph());
  ASSERT_NE(view->getCameraView(), nullptr);
  EXPECT_TRUE(first->isDocumentCameraView(view->getCameraView()));
  // Painting once more shows that the view can still draw after the closed document's scene, floor
  // and cameras have been replaced.
  view->paintImmediately();
  wxRemoveFile(file);
  wxRemoveFile(file.BeforeLast('.'));
}
