#pragma once

#include "applayer/plugrite/VxRenderObject.h"

// Selected b-rep edges: each element a polyline, drawn as a loop when closed, else a strip.
class VxRenderObjectSelBrepEdgesOGL : public VxRenderObjectSelBrepEdges {
public:
  ~VxRenderObjectSelBrepEdgesOGL() override;
  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
};
