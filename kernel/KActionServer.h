#pragma once

#include "kernel/KActionEvent.h"
#include "kernel/KListenerArray.h"

#include <cstdint>

// Counts the nesting of user-level actions (a tool step, a command, and the nested calls that
// open actions of their own) and tells its listeners when the outermost action is about to
// start, has started, is about to end and has ended. Nested starts and ends only change the
// depth. Calls must be balanced.
class KActionServer {
public:
  static void startAction();
  static void endAction();
  static int getActionDepth() { return m_actionDepth; }
  static bool isInAction() { return m_actionDepth > 0; }
  // A null listener is ignored; one added twice is notified twice.
  static void addActionListener(KActionListener* listener) { m_actionListeners.addListener(listener); }
  static void removeActionListener(KActionListener* listener) { m_actionListeners.removeListener(listener); }

private:
  using Notification = void (KActionListener::*)(KActionEvent&);
  static void fire(Notification notification, KActionType type, int depth);

  static int32_t m_actionDepth;
  static KListenerArray<KActionListener> m_actionListeners;
};

// Brackets one action by scope, so that it ends even when the operation leaves early.
class KActionContext {
public:
  KActionContext() { KActionServer::startAction(); }
  ~KActionContext() { KActionServer::endAction(); }
  KActionContext(const KActionContext&) = delete;
  KActionContext& operator=(const KActionContext&) = delete;
};
