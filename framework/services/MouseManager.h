#pragma once

#include "core/Vector2s.h"

class wxWindow;

// Mouse services on toolkit windows: the pointer's position on screen and in a window,
// conversions between the two, moving the pointer, and a few flags that the application
// library reads and writes. All static; positions are two 16-bit coordinates (wider values are
// truncated).
class MouseManager {
public:
  MouseManager() = delete;

  // The pointer's position on screen.
  static Vector2s getMouseScreenPosition();
  // The pointer's position in the client coordinates of window (on screen for null).
  static Vector2s getMousePosition(wxWindow* window);
  // Screen to client coordinates of window in place; a null window leaves the point.
  static void screenToWindow(wxWindow* window, Vector2s& point);
  // Client coordinates of window to screen in place; a null window leaves the point.
  static void windowToScreen(wxWindow* window, Vector2s& point);
  // Whether the screen point lies in the window's full rectangle (its frame too, not only its
  // client area); false for null.
  static bool screenPointIsInside(wxWindow* window, Vector2s point);
  // Moves the pointer to point in window's client coordinates and records where it went; the
  // delta starts again from (0, 0). Null window: nothing.
  static void setMousePosition(wxWindow* window, Vector2s& point);

  static Vector2s getDelta() { return m_delta; }
  static void setDelta(const Vector2s& delta) { m_delta = delta; }
  // Strict tests of the last movement against a threshold in pixels (y grows downwards).
  static bool wasToUp(int threshold) { return m_delta.y() < -threshold; }
  static bool wasToLeft(int threshold) { return m_delta.x() < -threshold; }
  static bool wasToDown(int threshold) { return m_delta.y() > threshold; }
  static bool wasToRight(int threshold) { return m_delta.x() > threshold; }

  static bool isEnteringMainframe() { return m_isEntering; }
  static bool isLeavingMainframe() { return m_isLeaving; }
  static bool isButtonDraggingForMovingFrames() { return m_isButtonDragginForMovingFrames; }
  static void setButtonDraggingForMovingFramesState(bool state) {
    m_isButtonDragginForMovingFrames = state;
  }
  // A plain flag; nothing in the framework consults it.
  static void lock() { m_locked = true; }
  static void unlock() { m_locked = false; }
  static bool isLocked() { return m_locked; }

  // Exported state for the application library; the framework itself only resets m_delta and
  // records m_mousePositionScreen.
  static Vector2s m_mousePosition;
  static Vector2s m_mousePositionScreen;
  static Vector2s m_delta;
  static bool m_isEntering;
  static bool m_isLeaving;
  static bool m_isInMainframe;
  static bool m_isButtonDragginForMovingFrames;
  static bool m_locked;
};
