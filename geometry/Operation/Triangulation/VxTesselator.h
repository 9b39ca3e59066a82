#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

// A tessellator that turns a polygon with holes, given as its contours, into triangles.
class VxTesselator {
public:
  VxTesselator() = default;
  VxTesselator(const VxTesselator&) = delete;
  VxTesselator& operator=(const VxTesselator&) = delete;
  virtual ~VxTesselator() = default;

  // Appends the triangles of the polygon to triangles, three points each; the array is not
  // emptied first. Each contour ends on its first point again. False, with nothing appended,
  // when the polygon cannot be tessellated.
  virtual bool tesselate(const QsArray<QsArray<Vector3f>>& contours, QsArray<Vector3f>& triangles) = 0;
};
