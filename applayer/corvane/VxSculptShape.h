#pragma once

#include "applayer/corvane/VxShape.h"

// A sculpt primitive: a face-set shape of fixed resolution whose points form a square grid, with
// texture coordinates laid out on that grid (the sculpt sphere's 64 × 64).
class VxSculptShape : public VxShape {
  K_DECLARE_CLASS(VxSculptShape)

  VxSculptShape() = default;

protected:
  ~VxSculptShape() override = default;
};
