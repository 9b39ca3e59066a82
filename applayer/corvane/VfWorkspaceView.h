#pragma once

#include "framework/views/FWorkspaceView.h"
#include "applayer/corvane/VxViewManager.h"

// The application's workspace view: its views are the view server's, made through the view
// manager (VxViewManager) in the workspace view window when missing, so the workspace view and
// the window show the same views.
class VfWorkspaceView : public FWorkspaceView {
public:
  VfWorkspaceView() = default;

  // Kept for the views this workspace makes; the view manager holds the one it uses.
  static void setCreateRendererCB(VxViewManager::RendererFactory factory) { s_factory = factory; }
  static VxViewManager::RendererFactory getCreateRendererCB() { return s_factory; }

  // The view server's view after those listed here, made (uv: a UV view) when missing.
  FView* addView(bool uv) override;

protected:
  ~VfWorkspaceView() override = default;
  // Leaves at least count views; with second 1 the second view is a UV view.
  void createViews(int count, int second) override;

private:
  static VxViewManager::RendererFactory s_factory;
};
