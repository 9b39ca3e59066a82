/*
 * Keeps one nesting depth and one listener array, both static, and sends the four notifications
 * through a single loop when the outermost action starts or ends.
 */
#include "kernel/KActionServer.h"

int32_t KActionServer::m_actionDepth = 0;
KListenerArray<KActionListener> KActionServer::m_actionListeners;

void KActionServer::startAction() {
  if (m_actionDepth == 0) fire(&KActionListener::onBeforeStartAction, e_actionBeforeStart, 0);
  ++m_actionDepth;
  // A listener that opened an action in onBeforeStartAction leaves the depth above 1 here.
  if (m_actionDepth == 1) fire(&KActionListener::onAfterStartAction, e_actionAfterStart, 1);
}

void KActionServer::endAction() {
  if (m_actionDepth == 1) {
    fire(&KActionListener::onBeforeEndAction, e_actionBeforeEnd, 1);
    if (m_actionDepth == 1) fire(&KActionListener::onAfterEndAction, e_actionAfterEnd, 1);
  }
  // Lowered only after both end notifications, so an action that a listener opens during them
  // nests at depth 2 and notifies nobody.
  --m_actionDepth;
}

void KActionServer::fire(Notification notification, KActionType type, int depth) {
  KActionEvent event(type, depth);
  m_actionListeners.startReadArray();
  const int count = m_actionListeners.getNumListeners();
  for (int i = 0; i < count; ++i)
    if (KActionListener* listener = m_actionListeners.getListener(i)) (listener->*notification)(event);
  m_actionListeners.endReadArray();
}
