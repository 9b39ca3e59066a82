/*
 * Keeps the reference-counted list of views and moves the current and selected marks between them.
 * A change of mark runs between a before and an after call to the current tool manager, if there
 * is one, and the old view loses its mark before the new one gets it. Painting walks the list
 * inside a similar pair of calls.
 */
#include "framework/views/FViewManager.h"

#include "framework/foundation/Framework.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/views/FToolManager.h"
#include "framework/views/FView.h"
#include "framework/views/RedrawHold.h"
#include "kernel/KRenderServer.h"

FViewManager::~FViewManager() {
  // The views still listed lose the references the list took.
  for (FView* view : m_views) view->unref();
}

FView* FViewManager::createView(FWindow*, int) { return nullptr; }

void FViewManager::updateView(FView*, int) {}

void FViewManager::addView(FView* view) {
  if (!view) return;
  m_views.push_back(view);
  view->ref();
}

void FViewManager::removeView(FView* view) {
  if (!view) return;
  for (int i = 0; i < m_views.size(); ++i) {
    if (m_views[i] != view) continue;
    // The entry goes before the reference: unref may free the view, and the list must not hold its
    // pointer by then.
    m_views.erase(m_views.begin() + i);
    view->unref();
    return;
  }
}

FView* FViewManager::getView(int index) const {
  if (index < 0 || index >= m_views.size()) return nullptr;
  return m_views[index];
}

void FViewManager::setCurrentView(FView* view) {
  RedrawHold hold;
  FToolManager* tools = FWorkspaceServer::getCurrentToolManager();
  if (tools) tools->onBeforeChangeCurrentView();
  FView* old = m_currentView;
  m_prevSelectedView = old;
  m_currentView = view;
  // Old first, then new: if both are the same view, it ends up current.
  if (old) old->setCurrent(false);
  if (view) view->setCurrent(true);
  if (tools) tools->onAfterChangeCurrentView();
}

void FViewManager::setSelectedView(FView* view) {
  FToolManager* tools = FWorkspaceServer::getCurrentToolManager();
  if (tools) tools->onBeforeChangeSelectedView();
  FView* old = m_selectedView;
  m_prevSelectedView = old;
  if (old) old->setSelected(false);
  m_selectedView = view;
  if (view) view->setSelected(true);
  if (tools) tools->onAfterChangeSelectedView();
}

void FViewManager::paintImmediatelyAllViews() {
  FToolManager* tools = FWorkspaceServer::getCurrentToolManager();
  if (tools) tools->onBeforeDraw();
  const bool all = Framework::mustUpdateAll();
  // A copy: painting may add or remove views.
  const QsArray<FView*> views = m_views;
  for (FView* view : views) {
    if (view != m_currentView && !all) continue;
    // Part redraw is suspended only for a view other than the current one, and only if it was on,
    // so the mode is the same after each view, painted or hidden.
    const bool partRedraw = view != m_currentView && KRenderServer::isPartRedrawModeEnabled();
    if (partRedraw) KRenderServer::disablePartRedrawMode();
    if (view->isUsed() && view->isVisible()) view->paintImmediately();
    if (partRedraw) KRenderServer::enablePartRedrawMode();
  }
  if (tools) tools->onAfterDraw();
}
