#pragma once

#include "core/MultiRefObject.h"

class FContainerEvent;
class FMouseEvent;
class FWindowEvent;

// What the windows tell the tooltip service. This base ignores everything; the manager that
// shows the framework's tooltip frame derives from it.
class FToolTipManager : public virtual MultiRefObject {
public:
  virtual void setEnabled(bool enabled) { m_enabled = enabled; }
  virtual bool isEnabled() const { return m_enabled; }
  virtual void onContainerHiddenSimulated(FContainerEvent&) {}
  virtual void onMouseEnteredSimulated(FMouseEvent&) {}
  virtual void onMouseExitedSimulated(FMouseEvent&) {}
  virtual void onMousePressedSimulated(FMouseEvent&) {}
  virtual void onWindowClosedSimulated(FWindowEvent&) {}
  virtual void mustBeRaised() {}

private:
  bool m_enabled = false;
};

// Static access point through which every window feeds the installed tooltip manager, on which
// it holds one reference. Without a manager every call does nothing.
class FToolTipServer {
public:
  FToolTipServer() = delete;

  // Takes a reference on the new manager before releasing the old one.
  static void setToolTipManager(FToolTipManager* manager);
  static FToolTipManager* getToolTipManager() { return m_toolTipManager; }
  static void destroy() { setToolTipManager(nullptr); }

  static void setEnabled(bool enabled);
  static bool isEnabled();
  static void onContainerHiddenSimulated(FContainerEvent& event);
  static void onMouseEnteredSimulated(FMouseEvent& event);
  static void onMouseExitedSimulated(FMouseEvent& event);
  static void onMousePressedSimulated(FMouseEvent& event);
  static void onWindowClosedSimulated(FWindowEvent& event);
  static void mustBeRaised();

private:
  static FToolTipManager* m_toolTipManager;
};
