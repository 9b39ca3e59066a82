#pragma once

#include "kernel/KDrawControlModeEvent.h"
#include "kernel/KListenerArray.h"

#include <cstdint>

// A draw-control mode; its values are opaque to the kernel, which only stores and compares them.
enum KDrawControlMode : int32_t {};

// Holds the current draw-control mode (1 at load) and tells its listeners when it changes.
class KDrawControlModeServer {
public:
  static KDrawControlMode getDrawControlMode() { return m_drawControlMode; }
  // Notifies only when the mode changes.
  static void setDrawControlMode(KDrawControlMode mode);
  static void processEvent(KDrawControlModeEvent& event);
  static void addListener(KDrawControlModeListener* listener) { m_listeners.addListener(listener); }
  static void removeListener(KDrawControlModeListener* listener) { m_listeners.removeListener(listener); }

private:
  static KDrawControlMode m_drawControlMode;
  static KListenerArray<KDrawControlModeListener> m_listeners;
};
