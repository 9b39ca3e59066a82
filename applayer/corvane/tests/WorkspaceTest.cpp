/*
 * Exercises workspace documents under a VfWorkspaceManager, and the views that VxViewManager makes
 * to show them. The first fixture installs a recording message manager, so a failed load or save
 * leaves an entry that the test can count. The second installs the view manager as the view
 * server, with a factory that logs the kind of renderer asked for. Message manager, view server,
 * renderer factory, current scene and undo history are global state, so each test depends on
 * set-up and teardown running in order, and locals such as the document manager are gone before
 * TearDown runs.
 */
#include "core/BoundingBox.h"
#include "framework/testing/RecordingMessageManager.h"
#include "kernel/KMessageServer.h"
#include "kernel/KScene.h"
#include "applayer/corvane/VfWorkspaceDocument.h"
#include "applayer/corvane/VfWorkspaceManager.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxUndoManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VfWorkspaceTest : public ::testing::Test {
protected:
  void SetUp() override {
    messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(messages);
  }
  void TearDown() override {
    KMessageServer::destroy();
    // The test body's own manager has been destroyed by now, so this proves that its documents did
    // not leave a current scene behind.
    EXPECT_EQ(KScene::getCurrentScene(), nullptr);
  }

  static VfWorkspaceDocument* doc(VfWorkspaceManager& manager, int i) {
    return static_cast<VfWorkspaceDocument*>(manager.getWorkspaceDocument(i));
  }

  RecordingMessageManager* messages = nullptr;
};

class Listener : public VfWorkspaceCloseListener {
public:
  // The vector is borrowed and must outlive the listener. Listeners share one vector, so it
  // records the order in which they were asked across all of them.
  explicit Listener(bool allows, std::vector<int>* asked, int id)
      : m_allows(allows), m_asked(asked), m_id(id) {}
  bool workspaceClosing() override {
    m_asked->push_back(m_id);
    return m_allows;
  }

private:
  bool m_allows;
  std::vector<int>* m_asked;
  int m_id;
};

}  // namespace

TEST_F(VfWorkspaceTest, TheCurrentDocumentsSceneIsTheKernelsCurrentScene) {
  VfWorkspaceManager manager;
  manager.addWorkspaceDocument();
  manager.addWorkspaceDocument();
  EXPECT_EQ(VxSceneGraph::getCurrentSceneGraph(), doc(manager, 1)->getSceneGraph());
  EXPECT_NE(doc(manager, 0)->getSceneGraph(), doc(manager, 1)->getSceneGraph());
  manager.switchToWorkspaceDocument(0);
  EXPECT_EQ(VxSceneGraph::getCurrentSceneGraph(), doc(manager, 0)->getSceneGraph());
  // The remaining document moves down from index 1 to 0, so the next line compares against the
  // former second document, which must have become current.
  manager.removeWorkspaceDocument(0);
  EXPECT_EQ(VxSceneGraph::getCurrentSceneGraph(), doc(manager, 0)->getSceneGraph());
  EXPECT_TRUE(doc(manager, 0)->getSceneBBox(false, false).isInitialized() == false);
}

TEST_F(VfWorkspaceTest, ClosingTheLastDocumentEmptiesItsScene) {
  // The undo history is static and outlives a test, so steps left by another test must not be
  // mistaken for the ones made here.
  VxUndoManager::clearAll();
  VfWorkspaceManager manager;
  manager.addWorkspaceDocument();
  // Kept to show that removing the only document empties this same scene graph instead of
  // replacing it.
  VxSceneGraph* scene = doc(manager, 0)->getSceneGraph();
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(scene->addObject(VxNodeBuilder::createEmptyFaceSet(), MatAff4f::identity(), nullptr, false));
  // Ends the step holding the two additions. If the emptying joined it, one undo would revert both
  // and leave 0 children instead of 2.
  VxUndoManager::closeUndoStep();
  manager.removeWorkspaceDocument(0);
  EXPECT_EQ(scene->getRoot()->getNumChildren(), 0);
  EXPECT_EQ(doc(manager, 0)->getSceneGraph(), scene);
  // The emptying is one step of its own.
  EXPECT_TRUE(VxUndoManager::undo());
  EXPECT_EQ(scene->getRoot()->getNumChildren(), 2);
  VxUndoManager::clearAll();
}

TEST_F(VfWorkspaceTest, LoadingAndSavingReportTheMissingFormatAndTouchNoFile) {
  VfWorkspaceManager manager;
  manager.addWorkspaceDocument();
  const wxString before = doc(manager, 0)->getFileName();
  EXPECT_EQ(manager.openNamedFile("/nonexistent/scene.qdl", true, false), -1);
  EXPECT_EQ(doc(manager, 0)->getFileName(), before);
  EXPECT_EQ(manager.saveWorkspaceDocument("/nonexistent/out.qdl", "", "", "", ""), -1);
  // One call comes from the failed open and one from the failed save. The assertion stops the test
  // before calls[0] is read from an empty list.
  ASSERT_EQ(messages->calls.size(), 2u);
  EXPECT_EQ(messages->calls[0].operation, "errorDialog");
  // With false as second argument the file goes into a new document, and that document stays even
  // though loading fails, hence the count of 2.
  EXPECT_EQ(manager.openNamedFile("/nonexistent/scene.qdl", false, false), -1);
  EXPECT_EQ(manager.getNumberOfWorkspaceDocuments(), 2);
}

TEST_F(VfWorkspaceTest, CloseListenersAreAskedInOrderUntilOneRefuses) {
  VfWorkspaceManager manager;
  std::vector<int> asked;
  Listener yes(true, &asked, 1);
  Listener no(false, &asked, 2);
  Listener last(true, &asked, 3);
  manager.addCloseListener(&yes);
  // Adding the same listener twice must register it once. The first canClose() then logs 1 and the
  // second logs 1, 2, giving {1, 1, 2}; a double entry would give {1, 1, 1, 1, 2}. The refusal by
  // 2 also keeps 3 from being asked.
  manager.addCloseListener(&yes);
  EXPECT_TRUE(manager.canClose());
  manager.addCloseListener(&no);
  manager.addCloseListener(&last);
  EXPECT_FALSE(manager.canClose());
  EXPECT_EQ(asked, (std::vector<int>{1, 1, 2}));
  manager.removeCloseListener(&no);
  EXPECT_TRUE(manager.canClose());
  manager.setReadView(true);
  EXPECT_TRUE(manager.getReadView());
}

#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FViewServer.h"
#include "framework/views/FView.h"
#include "framework/views/FViewWindow.h"
#include "gldriver/Renderer.h"
#include "applayer/corvane/VfWorkspaceView.h"
#include "applayer/corvane/VxFallbackRenderer.h"
#include "applayer/corvane/VxViewManager.h"

namespace {

class KindRenderer : public BasicRenderer {
public:
  explicit KindRenderer(bool uv) : m_uv(uv) {}
  bool isUV() const override { return m_uv; }

private:
  bool m_uv;
};

// The factory is a plain function without a context argument, so its log lives at namespace scope
// and SetUp has to clear it for each test.
std::vector<bool> s_made;

Renderer* makeKind(bool uv) {
  s_made.push_back(uv);
  return new KindRenderer(uv);
}

Renderer* makeNone(bool) { return nullptr; }

class VfWorkspaceViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    s_made.clear();
    VxViewManager::setCreateRendererCB(makeKind);
    FViewServer::build(new VxViewManager);
  }
  void TearDown() override {
    // The workspace lets go of its views while the view server still exists; the factory is reset
    // last because it is static and would carry over into later tests.
    workspace->unref();
    FViewServer::destroy();
    VxViewManager::setCreateRendererCB(nullptr);
  }

  static VfWorkspaceDocument* doc(VfWorkspaceManager& manager, int i) {
    return static_cast<VfWorkspaceDocument*>(manager.getWorkspaceDocument(i));
  }

  // Runs while the fixture is constructed, before SetUp has installed the view server, which is
  // why each test calls build() itself. The reference taken here is the one TearDown gives back.
  VfWorkspaceView* workspace = [] {
    auto* w = new VfWorkspaceView;
    w->ref();
    return w;
  }();
};

}  // namespace

TEST_F(VfWorkspaceViewTest, ViewsComeFromTheViewManagerEachInItsWindowWithTheFactorysRenderer) {
  ASSERT_TRUE(workspace->build());
  workspace->setMode(FWorkspaceView::SPLIT_FOUR);
  ASSERT_EQ(workspace->getNumberOfViews(), 4);
  ASSERT_EQ(FViewServer::getNumberOfViews(), 4);
  for (int i = 0; i < 4; ++i) {
    FView* view = workspace->getView(i);
    EXPECT_EQ(view, FViewServer::getView(i));
    ASSERT_NE(view->getViewWindow(), nullptr);
    EXPECT_EQ(view->getViewWindow()->getView(), view);
    ASSERT_NE(view->getRenderer(), nullptr);
  }
  // Exactly four requests, all for the non-UV kind: a view that asked twice for its renderer would
  // make the list longer.
  EXPECT_EQ(s_made, std::vector<bool>(4, false));
}

TEST_F(VfWorkspaceViewTest, TheVerticalModeGivesTheSecondViewAUVRenderer) {
  ASSERT_TRUE(workspace->build());
  // Creates the second view with an ordinary renderer first, so that the vertical mode has to
  // exchange the renderer of an existing view rather than make a new view.
  workspace->setMode(FWorkspaceView::SPLIT_BOTTOM);
  FView* second = workspace->getView(1);
  workspace->setMode(FWorkspaceView::SPLIT_VERTICAL);
  EXPECT_EQ(workspace->getView(1), second);
  EXPECT_TRUE(second->isUV());
  EXPECT_TRUE(second->getRenderer()->isUV());
  EXPECT_EQ(second->getRenderer()->getGraphicDriver(), second->getGraphicDriver());
  // Asked again, it keeps the renderer it has.
  Renderer* uvRenderer = second->getRenderer();
  FViewServer::updateView(second, 1);
  EXPECT_EQ(second->getRenderer(), uvRenderer);
}

TEST_F(VfWorkspaceViewTest, WithoutThePluginsRendererAViewGetsTheFallbackRenderer) {
  // Must come before build(), which creates the first view and would otherwise use the factory
  // from SetUp.
  VxViewManager::setCreateRendererCB(makeNone);
  ASSERT_TRUE(workspace->build());
  FView* view = workspace->getView(0);
  EXPECT_NE(dynamic_cast<VxFallbackRenderer*>(view->getRenderer()), nullptr);
  // A view asked to become a UV view keeps the renderer it has when no other kind exists.
  Renderer* renderer = view->getRenderer();
  FViewServer::updateView(view, 1);
  EXPECT_EQ(view->getRenderer(), renderer);
  // No factory at all is a different case from a factory that returns null; both must end in the
  // fallback renderer.
  VxViewManager::setCreateRendererCB(nullptr);
  Renderer* made = VxViewManager::createRenderer(false);
  made->ref();
  EXPECT_NE(dynamic_cast<VxFallbackRenderer*>(made), nullptr);
  made->unref();
}

#include "framework/testing/TestWorkspaceServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/Floor.h"

TEST_F(VfWorkspaceViewTest, EachViewShowsACameraOfTheCurrentDocumentAndItsFloor) {
  {
    VfWorkspaceManager documents;
    documents.addWorkspaceDocument();
    // Has to precede createView(), since the view takes its camera and floor from the current
    // manager's document.
    TestWorkspaceServer::setCurrentWorkspaceManager(&documents);
    FView* view = FViewServer::createView(nullptr, 0);
    FViewServer::addView(view);
    VfWorkspaceDocument* document = doc(documents, 0);
    ASSERT_NE(view->getCameraView(), nullptr);
    EXPECT_TRUE(document->isDocumentCameraView(view->getCameraView()));
    ASSERT_NE(document->getFloor(), nullptr);
    EXPECT_EQ(view->getRenderer()->getFloor(), document->getFloor());
    view->configureView(KCamera::e_top);
    EXPECT_EQ(view->getCameraView()->getViewpoint(), KCamera::e_top);
    // The manager is a local about to be destroyed, so the server must not keep pointing to it.
    TestWorkspaceServer::setCurrentWorkspaceManager(nullptr);
  }
  // The document went: its views let go of its camera and floor.
  EXPECT_EQ(FViewServer::getView(0)->getCameraView(), nullptr);
  EXPECT_EQ(FViewServer::getView(0)->getRenderer()->getFloor(), nullptr);
  // Without a document a view still gets a camera, kept by the view manager.
  FView* alone = FViewServer::createView(nullptr, 0);
  FViewServer::addView(alone);
  EXPECT_NE(alone->getCameraView(), nullptr);
}
