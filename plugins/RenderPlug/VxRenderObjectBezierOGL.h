#pragma once

#include "applayer/plugrite/VxRenderObjectMarks.h"

// Draws a Bezier control on top of the scene: the white handle line through its tangent ends and
// the control point, a type-8 point mark at each tangent end it has and a type-4 mark at the
// control point. A closing control (type 6) draws nothing.
class VxRenderObjectBezierOGL : public VxRenderObjectBezier {
public:
  VxRenderObjectBezierOGL();
  ~VxRenderObjectBezierOGL() override;

  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
  void paramChanged(VxParam* param, int32_t what) override;
};
