#pragma once

#include "applayer/plugrite/VxRenderObject.h"

// Draws a vector parameter on top of the scene: a green segment and/or 5-pixel dots at its ends,
// as the parameter's display type says.
class VxRenderObjectVectorOGL : public VxRenderObjectVector {
public:
  VxRenderObjectVectorOGL();
  ~VxRenderObjectVectorOGL() override;

  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
  void paramChanged(VxParam* param, int32_t what) override;
};
