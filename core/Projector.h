#pragma once

#include "core/QsLine.h"
#include "core/Vector3f.h"

// Maps a line (a pick ray, typically) to one point of some target. Declared here rather than with
// the interface code that implements most projectors, so that the plane projector of this library
// depends on nothing above it.
class Projector {
 public:
  virtual ~Projector() = default;
  // Writes the point of the target that the line designates; false when there is none.
  virtual bool project(Vector3f& out, const QsLine& line) = 0;

 protected:
  Projector() = default;
  Projector(const Projector&) = default;
  Projector& operator=(const Projector&) = default;
};
