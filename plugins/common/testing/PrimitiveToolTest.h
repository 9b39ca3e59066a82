#pragma once

#include "core/BoundingBox.h"
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/SignalManager.h"
#include "framework/services/FCommandManager.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/testing/TestWorkspaceServer.h"
#include "framework/views/FToolManager.h"
#include "framework/views/Scheduler.h"
#include "framework/views/ToolManager.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "kernel/KMessageServer.h"
#include "kernel/KScene.h"
#include "applayer/corvane/VxCursorManager.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxGetPointTool.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxRulerFeed.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxToolContextMgr.h"
#include "applayer/corvane/VxToolDatabase.h"
#include "applayer/corvane/VxUndoManager.h"
#include "plugins/common/ToolRegistration.h"

#include <gtest/gtest.h>
#include <wx/event.h>

// The signal manager has no hooks of interest here.
class PrimitiveToolSignals : public SignalManager {};

// A current scene graph, tool database and tool manager with one primitive tool registered;
// the tool is driven headless by setting its ruler's "ruler-world-point" and calling its
// call-backs as the tool manager would.
class PrimitiveToolTest : public ::testing::Test {
protected:
  explicit PrimitiveToolTest(ToolPluginInfo& info) : m_info(info) {}

  void SetUp() override {
    VxUndoManager::clearAll();
    VxCursorManager::reset();
    VxToolContextMgr::resetAll();
    graph = new VxSceneGraph;
    graph->ref();
    KScene::setCurrentScene(graph);
    messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(messages);
    TestWorkspaceServer::setCurrentSignalManager(&signals);
    TestWorkspaceServer::setCurrentToolDB(&database);
    ASSERT_TRUE(manager.init(&database));
    TestWorkspaceServer::setCurrentToolManager(&manager);
    FCommandServer::build();
    ASSERT_TRUE(registerTool(m_info));
  }
  void TearDown() override {
    manager.popAllTools();
    TestWorkspaceServer::setCurrentToolManager(nullptr);
    TestWorkspaceServer::setCurrentToolDB(nullptr);
    TestWorkspaceServer::setCurrentSignalManager(nullptr);
    FCommandServer::destroy();
    CommandManager::destroy();
    KMessageServer::destroy();
    VxUndoManager::clearAll();
    KScene::setCurrentScene(nullptr);
    graph->unref();
  }

  // A new tool object of the registered class pushed as master tool (null when refused).
  template <class T>
  T* start(const wxString& callMode = wxString()) {
    auto* tool = static_cast<T*>(m_info.createToolInstance());
    tool->ref();
    // The manager hands its call mode to the tool it pushes.
    manager.setCallMode(callMode);
    const bool pushed = manager.pushMasterTool(tool);
    tool->unref();
    return pushed ? tool : nullptr;
  }
  Param* param(const char* name) const { return m_info.scheduler->getParam(name); }
  Param* option(const char* name) const { return m_info.scheduler->getOption(name); }

  // The pointer at p: the ruler's world point, then the tool's motion call-back.
  static void moveTo(Tool* tool, VxGetPointTool* points, const Vector3f& p) {
    points->getRulers()->getWorldReturnPointParam()->setV3fValue(p, nullptr);
    wxMouseEvent move(wxEVT_MOTION);
    tool->motionCB(move);
  }
  static void click(Tool* tool) {
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    tool->buttonCB(press);
  }
  static bool key(Tool* tool, int code, bool up = false) {
    wxKeyEvent event(up ? wxEVT_KEY_UP : wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    return up ? tool->keyboardUpCB(event) : tool->keyboardCB(event);
  }

  int objects() const { return graph->getRoot()->getNumChildren(); }
  // The path of the scene's first object.
  static VxPath firstObject() {
    VxPath path;
    path.push(0);
    return path;
  }
  // The first object's face set and its world box.
  const VxFaceSetData* faces(const VxPath& path) const { return VxSDK::getFaceSetData(path); }
  static BoundingBox worldBox(const VxPath& path) {
    BoundingBox box;
    MatAff4f m;
    path.getTransform(m);
    int count = 0;
    const Vector3f* points = VxSDK::getPoints(path, count);
    for (int i = 0; i < count; ++i) {
      Vector3f w;
      m.multRightVec3f(w, points[i]);
      box.add(w);
    }
    return box;
  }

  ToolPluginInfo& m_info;
  VxSceneGraph* graph = nullptr;
  RecordingMessageManager* messages = nullptr;
  PrimitiveToolSignals signals;
  VxToolDatabase database;
  FToolManager manager;
};
