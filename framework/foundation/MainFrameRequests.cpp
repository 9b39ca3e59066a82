#include "framework/foundation/MainFrameRequests.h"

#include "framework/services/FWorkspaceServer.h"

// The frame class of the widgets folder answers these once it exists: iconizing is its
// setExtendedState with 1, the full-screen state its setFullScreen.
void iconizeMainFrame() {
  if (!FWorkspaceServer::getMainFrame()) return;
}

void setMainFrameFullScreen(bool) {
  if (!FWorkspaceServer::getMainFrame()) return;
}
