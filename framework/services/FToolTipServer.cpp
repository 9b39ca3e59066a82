#include "framework/services/FToolTipServer.h"

FToolTipManager* FToolTipServer::m_toolTipManager = nullptr;

void FToolTipServer::setToolTipManager(FToolTipManager* manager) {
  if (manager) manager->ref();
  FToolTipManager* old = m_toolTipManager;
  m_toolTipManager = manager;
  if (old) old->unref();
}

void FToolTipServer::setEnabled(bool enabled) {
  if (m_toolTipManager) m_toolTipManager->setEnabled(enabled);
}

bool FToolTipServer::isEnabled() { return m_toolTipManager && m_toolTipManager->isEnabled(); }

void FToolTipServer::onContainerHiddenSimulated(FContainerEvent& event) {
  if (m_toolTipManager) m_toolTipManager->onContainerHiddenSimulated(event);
}

void FToolTipServer::onMouseEnteredSimulated(FMouseEvent& event) {
  if (m_toolTipManager) m_toolTipManager->onMouseEnteredSimulated(event);
}

void FToolTipServer::onMouseExitedSimulated(FMouseEvent& event) {
  if (m_toolTipManager) m_toolTipManager->onMouseExitedSimulated(event);
}

void FToolTipServer::onMousePressedSimulated(FMouseEvent& event) {
  if (m_toolTipManager) m_toolTipManager->onMousePressedSimulated(event);
}

void FToolTipServer::onWindowClosedSimulated(FWindowEvent& event) {
  if (m_toolTipManager) m_toolTipManager->onWindowClosedSimulated(event);
}

void FToolTipServer::mustBeRaised() {
  if (m_toolTipManager) m_toolTipManager->mustBeRaised();
}
