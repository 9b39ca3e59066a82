#pragma once

#include "applayer/plugrite/VxRenderObjectMarks.h"

// Draws a sweep-scale parameter as a distance laid out across both the viewing direction and the
// sweep direction (across the view's up direction when the view looks along the sweep). A parameter
// that is not a sweep scale is drawn as a plain distance.
class VxRenderObjectSweepScaleOGL : public VxRenderObjectSweepScale {
public:
  VxRenderObjectSweepScaleOGL();
  ~VxRenderObjectSweepScaleOGL() override;

  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
  void paramChanged(VxParam* param, int32_t what) override;
};
