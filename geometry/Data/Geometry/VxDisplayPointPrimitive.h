#pragma once

#include "geometry/Data/Geometry/VxDisplayPrimitive.h"

// A cloud of points drawn as points, with optional normals. It designates no source points, so
// point edits reach it only by building it again.
class VxDisplayPointPrimitive : public VxDisplayPrimitive {
public:
  VxDisplayPointPrimitive() = default;
  ~VxDisplayPointPrimitive() override = default;

  VxDisplayPrimitiveType getType() const override { return POINT_PRIMITIVE; }
  static VxDisplayPrimitiveType getClassType() { return POINT_PRIMITIVE; }

  // The vertices become a copy of points (unless points is the primitive's own array); normals
  // are copied, kept when they are the primitive's own, dropped when null.
  void buildArrays(const QsArray<Vector3f>& points, const QsArray<Vector3f>* normals);
};
