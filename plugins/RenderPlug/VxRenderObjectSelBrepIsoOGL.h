#pragma once

#include "applayer/plugrite/VxRenderObject.h"

// Selected b-rep iso-curves: each element a polyline set, each of its polylines a loop when
// closed, else a strip.
class VxRenderObjectSelBrepIsoOGL : public VxRenderObjectSelBrepIso {
public:
  ~VxRenderObjectSelBrepIsoOGL() override;
  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
};
