#pragma once

class FFrame;

// The frame of the video tutorials. It does not exist yet: createVideoFrame answers null.
class VpVideoFrame {
public:
  VpVideoFrame() = delete;

  static FFrame* createVideoFrame() { return nullptr; }
};
