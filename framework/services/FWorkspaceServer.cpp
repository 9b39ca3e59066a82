/*
 * Holds static pointers to the application's shared objects and derives the current renderer,
 * camera, driver, floor and tool from them. Lookups run in steps: view details start at the
 * current view of FViewServer, the floor at the workspace manager's document. A step that finds
 * nothing ends the lookup with null.
 */
#include "framework/services/FWorkspaceServer.h"

#include "framework/services/FViewServer.h"
#include "framework/views/FToolManager.h"
#include "framework/views/FView.h"
#include "framework/views/FWorkspaceDocument.h"
#include "framework/views/FWorkspaceManager.h"

// The slots take no reference, so each must be cleared or replaced before its object is destroyed.
FWorkspaceManager* FWorkspaceServer::s_workSpaceManager = nullptr;
FWorkspaceView* FWorkspaceServer::s_workSpaceView = nullptr;
FToolManager* FWorkspaceServer::s_toolManager = nullptr;
ToolDatabase* FWorkspaceServer::s_toolDB = nullptr;
Preferences* FWorkspaceServer::s_prefManager = nullptr;
FCommandManager* FWorkspaceServer::s_commandManager = nullptr;
SignalManager* FWorkspaceServer::s_signalManager = nullptr;
ComponentManager* FWorkspaceServer::s_componentManager = nullptr;
ToolTipManager* FWorkspaceServer::s_tooltipManager = nullptr;
FFrame* FWorkspaceServer::s_mainFrame = nullptr;

// No view is stored here, so a change made in FViewServer shows at the next call.
FView* FWorkspaceServer::getCurrentView() { return FViewServer::getCurrentView(); }

Renderer* FWorkspaceServer::getCurrentRenderer() {
  FView* view = getCurrentView();
  return view ? view->getRenderer() : nullptr;
}

CameraView* FWorkspaceServer::getCurrentCameraView() {
  FView* view = getCurrentView();
  return view ? view->getCameraView() : nullptr;
}

GraphicDriver* FWorkspaceServer::getCurrentGraphicDriver() {
  FView* view = getCurrentView();
  return view ? view->getGraphicDriver() : nullptr;
}

FWorkspaceDocument* FWorkspaceServer::getCurrentWorkspaceDocument() {
  return s_workSpaceManager ? s_workSpaceManager->getCurrentWorkspaceDocument() : nullptr;
}

Floor* FWorkspaceServer::getCurrentFloor() {
  // Null covers both a missing workspace manager and a manager without a current document.
  FWorkspaceDocument* document = getCurrentWorkspaceDocument();
  return document ? document->getFloor() : nullptr;
}

Tool* FWorkspaceServer::getCurrentTool(bool master) {
  if (!s_toolManager) return nullptr;
  return master ? s_toolManager->getCurrentMasterTool() : s_toolManager->getCurrentTool();
}
