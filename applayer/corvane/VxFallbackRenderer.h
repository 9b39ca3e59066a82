#pragma once

#include "applayer/corvane/VxRealtimeRenderer.h"

// The renderer of a view when no renderer plug-in gives one: it clears the view to the 3-D view
// background colour and draws the floor (pass 0, then pass 1 when the second floor pass is on,
// then the still parts). It needs no render object and no plug-in, so a view shows its floor
// from its first frame.
class VxFallbackRenderer : public VxRealtimeRenderer {
public:
  VxFallbackRenderer() = default;
  ~VxFallbackRenderer() override;

  // One frame: false, with only the scene graph's render caches marked, without a driver or
  // while a 3-D drawing is open; true otherwise.
  bool drawInteractive() override;
  // 0 before the scene, 1 after it (only with the second-floor-pass switch on), -1 the still
  // parts; nothing without a floor, a camera or a driver.
  void updateFloorRendering(int pass) override;
};
