#include "framework/services/FWorkspaceServer.h"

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
