/*
 * Forwards view operations to one installed view manager, kept in a static pointer. Installing,
 * replacing and destroying go through setViewManager, which keeps the reference counting in one
 * place. Until a manager is installed, views added or selected here are dropped, not stored for
 * later.
 */
#include "framework/services/FViewServer.h"

#include "framework/views/FViewManager.h"

FViewManager* FViewServer::m_viewManager = nullptr;

// Null makes a new manager instead of emptying the slot; destroy is the call that empties it.
void FViewServer::build(FViewManager* manager) {
  setViewManager(manager ? manager : new FViewManager);
}

// The new manager is referenced first, so installing the current one again raises its count by one
// and lowers it again without reaching zero.
void FViewServer::setViewManager(FViewManager* manager) {
  if (manager) manager->ref();
  FViewManager* old = m_viewManager;
  m_viewManager = manager;
  // Released last: code that calls this class while the old manager is destroyed finds the new
  // one, or none after destroy.
  if (old) old->unref();
}

void FViewServer::destroy() { setViewManager(nullptr); }

FView* FViewServer::createView(FWindow* parent, int kind) {
  return m_viewManager ? m_viewManager->createView(parent, kind) : nullptr;
}

void FViewServer::updateView(FView* view, int kind) {
  if (m_viewManager) m_viewManager->updateView(view, kind);
}

void FViewServer::addView(FView* view) {
  if (m_viewManager) m_viewManager->addView(view);
}

void FViewServer::removeView(FView* view) {
  if (m_viewManager) m_viewManager->removeView(view);
}

int FViewServer::getNumberOfViews() { return m_viewManager ? m_viewManager->getNumberOfViews() : 0; }

FView* FViewServer::getView(int index) {
  return m_viewManager ? m_viewManager->getView(index) : nullptr;
}

void FViewServer::setCurrentView(FView* view) {
  if (m_viewManager) m_viewManager->setCurrentView(view);
}

FView* FViewServer::getCurrentView() {
  return m_viewManager ? m_viewManager->getCurrentView() : nullptr;
}

void FViewServer::setPrevSelectedView(FView* view) {
  if (m_viewManager) m_viewManager->setPrevSelectedView(view);
}

FView* FViewServer::getPrevSelectedView() {
  return m_viewManager ? m_viewManager->getPrevSelectedView() : nullptr;
}

void FViewServer::setSelectedView(FView* view) {
  if (m_viewManager) m_viewManager->setSelectedView(view);
}

FView* FViewServer::getSelectedView() {
  return m_viewManager ? m_viewManager->getSelectedView() : nullptr;
}

void FViewServer::paintImmediatelyAllViews() {
  if (m_viewManager) m_viewManager->paintImmediatelyAllViews();
}

bool FViewServer::patchDragContextIsInDrag() {
  return m_viewManager && m_viewManager->patchDragContextIsInDrag();
}
