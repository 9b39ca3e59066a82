#include "framework/foundation/SignalManager.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/testing/TestWorkspaceServer.h"
#include "framework/views/FToolManager.h"
#include "framework/views/ToolManager.h"
#include "kernel/KMessageServer.h"
#include "kernel/KSelectionModeServer.h"
#include "applayer/corvane/VpCommandServer.h"
#include "applayer/corvane/VxBaseTool.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxObject.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxToolDatabase.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"

#include <wx/event.h>

namespace {

// A master tool that adds a 1 × 1 face set at the click, in one undo step, and selects it.
// undo() counts the calls the user's undo makes.
class AddFaceSetTool : public Tool {
public:
  wxString getId() const override { return "add-face-set-tool"; }
  bool buttonCB(wxMouseEvent& event) override {
    if (!event.LeftDown()) return false;
    VxUndoManager::nextUndo();
    VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph();
    VxFaceSetData data = gridFaceSet(1, 2.0f);
    VxObject object;
    graph->addObject(VxNodeBuilder::createFaceSet(data, false), MatAff4f::identity(), &object.getPath(), true);
    auto* sel = new VxSelection;
    sel->addObject(object.getPath(), nullptr, nullptr, nullptr);
    graph->setSelection(sel, true);
    return true;
  }
  bool undo() override {
    ++undos;
    return true;
  }
  int undos = 0;
};

// The signal manager has no hooks of interest here.
class QuietSignalManager : public SignalManager {};

wxMouseEvent mouse(wxEventType type, const Vector2s& at, bool shift = false) {
  wxMouseEvent event(type);
  event.m_x = at.x();
  event.m_y = at.y();
  event.SetShiftDown(shift);
  return event;
}

// The installed tool manager is an FToolManager; these tests hand it input as the base class
// takes it, without the click timing of the views' event manager.
class RawInputToolManager : public FToolManager {
public:
  void motionCB(wxMouseEvent& event) override { ToolManager::motionCB(event); }
  void buttonCB(wxMouseEvent& event) override { ToolManager::buttonCB(event); }
};

class BaseToolTest : public PickTest {
protected:
  void SetUp() override {
    PickTest::SetUp();
    messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(messages);
    TestWorkspaceServer::setCurrentSignalManager(&signals);
    TestWorkspaceServer::setCurrentToolDB(&database);
    ASSERT_TRUE(manager.init(&database));
    TestWorkspaceServer::setCurrentToolManager(ToolManager::asInstalled(&manager));
    ToolManager::unlockMouseCB();
    VxFaceSetData data = gridFaceSet(2);
    graph->addObject(VxNodeBuilder::createFaceSet(data, false), MatAff4f::identity(), &grid, true);
    VxUndoManager::clearAll();
  }
  void TearDown() override {
    manager.popAllTools();
    TestWorkspaceServer::setCurrentToolManager(nullptr);
    TestWorkspaceServer::setCurrentToolDB(nullptr);
    TestWorkspaceServer::setCurrentSignalManager(nullptr);
    KMessageServer::destroy();
    grid.clear();
    PickTest::TearDown();
  }
  AddFaceSetTool* startTool() {
    auto* tool = new AddFaceSetTool;
    tool->ref();
    EXPECT_TRUE(manager.pushMasterTool(tool));
    tool->unref();
    return tool;
  }
  int objects() const { return graph->getRoot()->getNumChildren(); }

  RecordingMessageManager* messages = nullptr;
  QuietSignalManager signals;
  VxToolDatabase database;
  RawInputToolManager manager;
  VxPath grid;
};

}  // namespace

TEST_F(BaseToolTest, TheDatabaseGivesAVxBaseToolThatHighlightsOnMotionAndSelectsOnAClick) {
  ASSERT_EQ(manager.getBaseTool()->getId(), "base-tool");
  auto* base = static_cast<VxBaseTool*>(manager.getBaseTool());
  const Vector2s onGrid = pixelOf(Vector3f(0.5f, 0.5f, 0));
  wxMouseEvent move = mouse(wxEVT_MOTION, onGrid);
  base->motionCB(move);
  ASSERT_NE(graph->getLastHilight(), nullptr);
  EXPECT_EQ(graph->getLastHilight()->getNumItems(), 1);
  EXPECT_EQ(graph->getVxSelection()->getNumItems(), 0);
  wxMouseEvent click = mouse(wxEVT_LEFT_DOWN, onGrid);
  EXPECT_TRUE(base->buttonCB(click));
  EXPECT_EQ(graph->getVxSelection()->getNumItems(), 1);
  wxMouseEvent offGrid = mouse(wxEVT_LEFT_DOWN, pixelOf(Vector3f(9, 9, 0)));
  base->buttonCB(offGrid);
  EXPECT_EQ(graph->getVxSelection()->getNumItems(), 0);
  // Each click is a step of its own: the user's undo brings the selection back.
  VxUndoManager::closeUndoStep();
  EXPECT_TRUE(VxGlobals::undo());
  EXPECT_EQ(graph->getVxSelection()->getNumItems(), 1);
}

TEST_F(BaseToolTest, OneUndoAfterTheToolRemovesItsObjectAndItsSelection) {
  startTool();
  wxMouseEvent click = mouse(wxEVT_LEFT_DOWN, Vector2s(10, 10));
  manager.buttonCB(click);
  EXPECT_EQ(objects(), 2);
  EXPECT_EQ(graph->getVxSelection()->getNumItems(), 1);
  ASSERT_TRUE(manager.popTool(true));
  EXPECT_TRUE(VxGlobals::undo());
  EXPECT_EQ(objects(), 1);
  EXPECT_EQ(graph->getVxSelection()->getNumItems(), 0);
}

TEST_F(BaseToolTest, AStepFromBeforeTheToolIsNotRevertedByTheUsersUndoWhileItRuns) {
  VxUndoManager::nextUndo();
  graph->addObject(VxNodeBuilder::createEmptyFaceSet(), MatAff4f::identity(), nullptr, true);
  VxUndoManager::closeUndoStep();
  AddFaceSetTool* tool = startTool();
  wxMouseEvent click = mouse(wxEVT_LEFT_DOWN, Vector2s(10, 10));
  manager.buttonCB(click);
  EXPECT_EQ(objects(), 3);
  EXPECT_TRUE(VxGlobals::undo());  // the tool's own step
  EXPECT_EQ(objects(), 2);
  EXPECT_FALSE(VxGlobals::undo());  // the step from before stays
  EXPECT_EQ(objects(), 2);
  EXPECT_EQ(tool->undos, 2);  // the tool is told each time
  // The tool switched undo off: the switch ends with the tool.
  VxUndoManager::nextUndo();
  VxUndoManager::setUndoable(false);
  manager.popTool(true);
  VxUndoManager::nextUndo();
  EXPECT_TRUE(VxUndoManager::isUndoable());
  EXPECT_TRUE(VxGlobals::undo());
  EXPECT_EQ(objects(), 1);
}

// A tool that leaves its pick mode or its command scope behind does not leave them to the next
// one: the mode follows the selection mode again once the tool has ended, every scope is
// authorised again, and the hover pick uses the mode meanwhile.
TEST_F(BaseToolTest, APickModeSetByAToolEndsWithTheTool) {
  startTool();
  VpCommandServer::setAutorizedScope(7);
  VxGlobals::setCurrentPickMode(VxPickMode(18));
  EXPECT_EQ(graph->getPickMode().getPrimitive(), KSelectionModeServer::e_edges);
  // Mode 18 picks among the selected objects only: nothing is selected, nothing is highlighted.
  auto* base = static_cast<VxBaseTool*>(manager.getBaseTool());
  wxMouseEvent move = mouse(wxEVT_MOTION, pixelOf(Vector3f(0.5f, 0, 0)));
  base->motionCB(move);
  ASSERT_NE(graph->getLastHilight(), nullptr);
  EXPECT_EQ(graph->getLastHilight()->getNumItems(), 0);
  ASSERT_TRUE(manager.popTool(true));
  EXPECT_EQ(VpCommandServer::getAutorizedScope(), -1);
  EXPECT_EQ(graph->getPickMode(), VxPickMode());
  EXPECT_EQ(graph->getPickMode().getPrimitive(), KSelectionModeServer::e_objects);
  base->motionCB(move);
  EXPECT_EQ(graph->getLastHilight()->getNumItems(), 1);
}
