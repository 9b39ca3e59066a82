#pragma once

#include "core/Vector2s.h"

class wxWindow;

// Mouse services on toolkit windows. All static; positions are two 16-bit coordinates (wider
// values are truncated).
class MouseManager {
public:
  MouseManager() = delete;

  // The pointer's position on screen.
  static Vector2s getMouseScreenPosition();
  // The pointer's position in the client coordinates of window (on screen for null).
  static Vector2s getMousePosition(wxWindow* window);
};
