#pragma once

class FFrame;

// The debugging frame that the preference "debug-window" asks for. It does not exist yet:
// createDebugFrame answers null.
class VpDebugFrame {
public:
  VpDebugFrame() = delete;

  static FFrame* createDebugFrame() { return nullptr; }
};
