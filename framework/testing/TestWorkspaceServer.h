#pragma once

#include "framework/services/FWorkspaceServer.h"

// Opens the workspace server's slots to tests, as the application's server does at start-up.
class TestWorkspaceServer : public FWorkspaceServer {
public:
  using FWorkspaceServer::setCurrentCommandManager;
  using FWorkspaceServer::setCurrentComponentManager;
  using FWorkspaceServer::setCurrentPreferenceManager;
  using FWorkspaceServer::setCurrentSignalManager;
  using FWorkspaceServer::setCurrentToolDB;
  using FWorkspaceServer::setCurrentToolManager;
  using FWorkspaceServer::setCurrentTooltipManager;
  using FWorkspaceServer::setCurrentWorkspaceManager;
  using FWorkspaceServer::setCurrentWorkspaceView;
};
