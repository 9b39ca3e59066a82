#pragma once

#include "applayer/plugrite/VxRenderObjectMarks.h"

// Draws a point parameter as a point mark of its type and colour.
class VxRenderObjectPointBmpOGL : public VxRenderObjectPointBmp {
public:
  VxRenderObjectPointBmpOGL();
  ~VxRenderObjectPointBmpOGL() override;

  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
  void paramChanged(VxParam* param, int32_t what) override;
};
