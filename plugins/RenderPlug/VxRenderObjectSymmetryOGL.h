#pragma once

#include "applayer/plugrite/VxRenderObjectMarks.h"

// Draws the symmetry plane of an object, when its symmetry is on, as a rectangle in that plane
// covering the object's local box grown by 5 % of its diagonal on each side, in the object's
// transform: red and 2 pixels wide, or a paler green 1 pixel wide while tools use the symmetry of
// both points and faces. Leaves the line width and colour it set.
class VxRenderObjectSymmetryOGL : public VxRenderObjectSymmetry {
public:
  VxRenderObjectSymmetryOGL();
  ~VxRenderObjectSymmetryOGL() override;

  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
};
