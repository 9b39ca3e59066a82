/*
 * Fills the workspace view's list from the view server, creating views only where the server has
 * none left to offer.
 */
#include "applayer/corvane/VfWorkspaceView.h"

#include "framework/services/FViewServer.h"
#include "framework/views/FView.h"
#include "framework/views/FWorkspaceViewWindow.h"

VxViewManager::RendererFactory VfWorkspaceView::s_factory = nullptr;

FView* VfWorkspaceView::addView(bool uv) {
  // The number of views listed here is also the next server index: with two listed, view 2 is
  // looked up.
  if (FView* existing = FViewServer::getView(getNumberOfViews())) return existing;
  FView* view = FViewServer::createView(FWorkspaceViewWindow::getWorkspaceViewWindow(), uv ? 1 : 0);
  if (view) FViewServer::addView(view);
  return view;
}

void VfWorkspaceView::createViews(int count, int second) {
  while (getNumberOfViews() < count) {
    const bool uv = second == 1 && getNumberOfViews() == 1;
    FView* view = addView(uv);
    // Without a new view the count cannot grow, so the loop must end.
    if (!view) return;
    appendView(view);
  }
  if (second == 1)
    if (FView* view = getView(1); view && !view->isUV()) FViewServer::updateView(view, 1);
}
