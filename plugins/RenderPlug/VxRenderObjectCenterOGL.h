#pragma once

#include "applayer/plugrite/VxRenderObjectMarks.h"

// Draws a centre as a type-8 point mark in its colour.
class VxRenderObjectCenterOGL : public VxRenderObjectCenter {
public:
  VxRenderObjectCenterOGL();
  ~VxRenderObjectCenterOGL() override;

  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
};
