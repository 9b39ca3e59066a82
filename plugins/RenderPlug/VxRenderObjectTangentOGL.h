#pragma once

#include "applayer/plugrite/VxRenderObjectMarks.h"

// Draws a tangent parameter on top of the scene: a white segment from its start to its end point
// and 5-pixel dots by its mode (0 both ends, 1 the end, 2 the start, other none).
class VxRenderObjectTangentOGL : public VxRenderObjectTangent {
public:
  VxRenderObjectTangentOGL();
  ~VxRenderObjectTangentOGL() override;

  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
  void paramChanged(VxParam* param, int32_t what) override;
};
