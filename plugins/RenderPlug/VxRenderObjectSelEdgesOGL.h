#pragma once

#include "applayer/plugrite/VxRenderObject.h"

// Selected mesh edges: each element one GL_LINES pair of position indices over the vertex array,
// then the mirror images of a symmetric selection.
class VxRenderObjectSelEdgesOGL : public VxRenderObjectSelEdges {
public:
  ~VxRenderObjectSelEdgesOGL() override;
  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
};
