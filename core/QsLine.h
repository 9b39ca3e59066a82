#pragma once

#include "core/Vector3f.h"

// Infinite line origin + t * direction. The direction is of unit length whenever it was set
// through setDir or a constructor with a vector longer than 0.0001; code that writes the field
// directly may store anything there, so both fields are public.
class QsLine {
 public:
  // The z axis: origin (0, 0, 0), direction (0, 0, 1).
  QsLine();
  // Origin p; direction q when isDirection, else q - p. A vector not longer than 0.0001 leaves
  // the direction (0, 0, 0).
  QsLine(const Vector3f& p, const Vector3f& q, bool isDirection);

  // Stores v normalized; a vector not longer than 0.0001 leaves the direction as it was.
  void setDir(const Vector3f& v);

  Vector3f origin;
  Vector3f direction;
};

// Segment between two end points; as a line it runs from start towards end.
class QsSegment {
 public:
  QsSegment() : start(0.0f, 0.0f, 0.0f), end(0.0f, 0.0f, 1.0f) {}
  QsSegment(const Vector3f& a, const Vector3f& b) : start(a), end(b) {}

  Vector3f start;
  Vector3f end;
};
