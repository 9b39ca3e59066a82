#pragma once

#include <vector>

class FMouseWheelEvent;
class FWindow;

// Routes every wheel event to the registered window under the pointer, whichever window the
// toolkit delivered it to. All static; the list does not own its windows.
class FMouseWheelEventServer {
public:
  FMouseWheelEventServer() = delete;

  static bool isEnabled() { return m_enabled; }
  static void setEnabled(bool enabled) { m_enabled = enabled; }
  // Null is ignored; duplicates are allowed.
  static void addWindow(FWindow* window);
  // Removes the first occurrence.
  static void removeWindow(FWindow* window);
  static int getNumberOfWindows() { return static_cast<int>(m_windows.size()); }
  // The event's position is on screen; the target gets it in its own coordinates.
  static void processMouseWheelEvent(FMouseWheelEvent& event);

private:
  static bool m_enabled;
  static std::vector<FWindow*> m_windows;
};
