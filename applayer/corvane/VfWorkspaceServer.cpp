#include "applayer/corvane/VfWorkspaceServer.h"

#include "framework/foundation/FFile.h"
#include "framework/foundation/SignalManager.h"
#include "framework/foundation/TDynLoader.h"
#include "applayer/corvane/VxComponentManager.h"
#include "framework/services/DiskServer.h"
#include "framework/services/FCommandManager.h"
#include "framework/services/FViewServer.h"
#include "framework/views/FToolManager.h"
#include "framework/views/ScriptTool.h"
#include "applayer/corvane/VfWorkspaceManager.h"
#include "applayer/corvane/VfWorkspaceView.h"
#include "applayer/corvane/VpPreferences.h"
#include "applayer/corvane/VxViewManager.h"
#include "applayer/corvane/VxToolDatabase.h"

bool VfWorkspaceServer::s_built = false;

namespace {

// The application's signal manager: the framework's defaults.
class VpSignalManager : public SignalManager {};

}  // namespace

wxString VfWorkspaceServer::getPluginFolder() {
  return DiskServer::getExecutableDirectory() + FFile::PATH_SEPARATOR + "Plugins";
}

bool VfWorkspaceServer::build() {
  if (s_built) return true;
  s_built = true;

  auto* preferences = new VpPreferences;
  setCurrentPreferenceManager(preferences);
  preferences->build();
  FCommandServer::build();
  setCurrentCommandManager(FCommandServer::getCommandManager());
  setCurrentSignalManager(new VpSignalManager);

  auto* database = new VxToolDatabase;
  setCurrentToolDB(database);
  auto* toolManager = new FToolManager;
  setCurrentToolManager(toolManager);
  toolManager->init(database);
  // The framework's own tool registers first, as a plug-in would.
  ScriptTool::init();

  auto* components = new VxComponentManager;
  setCurrentComponentManager(components);
  // One document, whose scene graph the manager makes the kernel's current scene.
  auto* workspace = new VfWorkspaceManager;
  setCurrentWorkspaceManager(workspace);
  workspace->addWorkspaceDocument();
  auto* workspaceView = new VfWorkspaceView;
  workspaceView->ref();
  setCurrentWorkspaceView(workspaceView);
  FViewServer::build(new VxViewManager);

  // The plug-ins register into the tool database and the command manager, and the renderer's
  // plug-in installs its factory before any view is made.
  TDynLoader::openAllLibs(getPluginFolder() + FFile::PATH_SEPARATOR + "*.pgx", "dllInit");

  components->build();
  return true;
}

void VfWorkspaceServer::clean() {
  if (!s_built) return;
  s_built = false;

  FViewServer::destroy();
  FWorkspaceView* workspaceView = s_workSpaceView;
  setCurrentWorkspaceView(nullptr);
  if (workspaceView) workspaceView->unref();
  FWorkspaceManager* workspace = s_workSpaceManager;
  setCurrentWorkspaceManager(nullptr);
  delete workspace;

  ComponentManager* components = s_componentManager;
  setCurrentComponentManager(nullptr);
  delete components;

  // The tools end while the database that made them still exists.
  FToolManager* toolManager = s_toolManager;
  setCurrentToolManager(nullptr);
  delete toolManager;
  ToolDatabase* database = s_toolDB;
  setCurrentToolDB(nullptr);
  delete database;

  SignalManager* signals = s_signalManager;
  setCurrentSignalManager(nullptr);
  delete signals;
  setCurrentCommandManager(nullptr);
  FCommandServer::destroy();
  Preferences* preferences = s_prefManager;
  setCurrentPreferenceManager(nullptr);
  delete preferences;
}
