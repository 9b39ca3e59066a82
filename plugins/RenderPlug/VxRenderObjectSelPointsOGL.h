#pragma once

#include "applayer/plugrite/VxRenderObject.h"

// Selected mesh or curve points: each group one run of GL_POINTS at the pass's point size, then
// the mirror images of a symmetric selection.
class VxRenderObjectSelPointsOGL : public VxRenderObjectSelPoints {
public:
  ~VxRenderObjectSelPointsOGL() override;
  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
};
