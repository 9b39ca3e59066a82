#pragma once

#include "kernel/KEvent.h"
#include "kernel/KEventListener.h"

// Moments of the outermost action that the action server reports (the event id).
enum KActionType : int32_t {
  e_actionBeforeStart = 0,
  e_actionAfterStart = 1,
  e_actionBeforeEnd = 2,
  e_actionAfterEnd = 3
};

// An action starting or ending, with the action depth; it has no source.
class KActionEvent : public KEvent {
public:
  KActionEvent(KActionType type, int depth) : KEvent(nullptr, type), m_actionDepth(depth) {}

  KActionType getActionType() const { return static_cast<KActionType>(getEventId()); }
  void setActionType(KActionType type) { setEventId(type); }
  int getActionDepth() const { return m_actionDepth; }
  void setActionDepth(int depth) { m_actionDepth = depth; }

private:
  int32_t m_actionDepth;
};

// Told when the outermost action starts and ends; every operation does nothing by default.
class KActionListener : public virtual KEventListener {
public:
  virtual void onBeforeStartAction(KActionEvent&) {}
  virtual void onAfterStartAction(KActionEvent&) {}
  virtual void onBeforeEndAction(KActionEvent&) {}
  virtual void onAfterEndAction(KActionEvent&) {}
};
