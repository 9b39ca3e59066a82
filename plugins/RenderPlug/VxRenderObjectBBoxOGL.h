#pragma once

#include "applayer/plugrite/VxRenderObjectMarks.h"

// Draws a box with OpenGL lines in its colour, 1 pixel wide: its twelve edges, or three ticks at
// each corner along the edges, inwards, 0.15 of the box's extent along each axis long. Leaves the
// line width and colour it set.
class VxRenderObjectBBoxOGL : public VxRenderObjectBBox {
public:
  VxRenderObjectBBoxOGL();
  ~VxRenderObjectBBoxOGL() override;

  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
};
