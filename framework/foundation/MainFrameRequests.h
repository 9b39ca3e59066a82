#pragma once

// The one place where the framework's commands and preference call-backs reach the main frame
// ("framework 'iconize", the "fullscreen" preference). Each request does nothing while no main
// frame is set (FWorkspaceServer::setMainFrame).
void iconizeMainFrame();
void setMainFrameFullScreen(bool fullScreen);
