/*
 * Stores the mode before notifying, so a listener that reads it back already gets the new value.
 */
#include "kernel/KDrawControlModeServer.h"

KDrawControlMode KDrawControlModeServer::m_drawControlMode = static_cast<KDrawControlMode>(1);
KListenerArray<KDrawControlModeListener> KDrawControlModeServer::m_listeners;

void KDrawControlModeServer::setDrawControlMode(KDrawControlMode mode) {
  if (mode == m_drawControlMode) return;
  m_drawControlMode = mode;
  KDrawControlModeEvent event;
  processEvent(event);
}

void KDrawControlModeServer::processEvent(KDrawControlModeEvent& event) {
  m_listeners.startReadArray();
  // The count is taken once, between the start and end of the read, and null entries are skipped.
  const int count = m_listeners.getNumListeners();
  for (int i = 0; i < count; ++i)
    if (KDrawControlModeListener* listener = m_listeners.getListener(i)) listener->onDrawControlModeChanged(event);
  m_listeners.endReadArray();
}
