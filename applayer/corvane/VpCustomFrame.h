#pragma once

class FFrame;

// The frame of the user's own commands. It does not exist yet: createCustomFrame answers null.
class VpCustomFrame {
public:
  VpCustomFrame() = delete;

  static FFrame* createCustomFrame() { return nullptr; }
};
