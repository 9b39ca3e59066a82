#pragma once

#include "applayer/plugrite/VxRenderObjectMarks.h"

// Draws a distance parameter on top of the scene: a red segment between its display points and
// 5-pixel dots at the ends its flags name (bit 0 the second only, else bit 1 the first only, else
// both).
class VxRenderObjectDistanceOGL : public VxRenderObjectDistance {
public:
  VxRenderObjectDistanceOGL();
  ~VxRenderObjectDistanceOGL() override;

  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
  void paramChanged(VxParam* param, int32_t what) override;
};
