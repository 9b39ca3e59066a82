#pragma once

#include "applayer/plugrite/VxRenderObjectMarks.h"

// Draws an angle parameter: an arc of a sixth of the start leg's length from the start towards the
// end, the two legs a quarter longer than they are (the end leg as long as the start leg when it is
// shorter), on top of the scene in the parameter colour, and a small white rectangle of fixed
// screen size at the end point, hidden by what lies in front of it. Lighting and texturing stay off
// afterwards.
class VxRenderObjectAngleOGL : public VxRenderObjectAngle {
public:
  VxRenderObjectAngleOGL();
  ~VxRenderObjectAngleOGL() override;

  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
  void paramChanged(VxParam* param, int32_t what) override;
};
