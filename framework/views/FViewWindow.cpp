#include "framework/views/FViewWindow.h"

#include "framework/views/FView.h"
#include "platform/wgl/Wgl.h"

FViewWindow::FViewWindow(FWindow* parent) : FWindow(parent) {}

// The view is placed here rather than through a layout: a layout item would hold the view,
// which holds this window, and neither would ever be freed.
void FViewWindow::layout() {
  if (isLayoutValid()) return;
  if (m_view) {
    int w = 0;
    int h = 0;
    getClientSize(w, h);
    m_view->setPosition(0, 0);
    m_view->setSize(w, h);
  }
  setLayoutValid(true);
}

void FViewWindow::setView(FView* view) {
  m_view = view;
  if (!view) return;
  view->setViewWindow(this);
  m_uv = view->isUV();
  invalidateLayout();
  layout();
}

void FViewWindow::setParent(FWindow* parent) {
  if (parent != getParent() && getWxWindow()) Wgl::makeCurrent(nullptr, nullptr);
  FWindow::setParent(parent);
}
