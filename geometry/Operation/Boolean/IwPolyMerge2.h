#pragma once

#include "platform/kit/IwPolyMerge.h"

// The kit's polygon merge with its intersector in reach, so that the intersection edges of the
// two operands can be read after the boolean (with imprinting on, the merge keeps them).
class IwPolyMerge2 : public IwPolyMerge {
public:
  IwPolyMerge2(const IwContext& context, IwPolyBrep* first, IwPolyBrep* second, double tolerance, double angle)
      : IwPolyMerge(const_cast<IwContext&>(context), first, second, tolerance, angle) {}
  IwPolyIntersector& getvPI() { return GetPolyIntersector(); }
};
