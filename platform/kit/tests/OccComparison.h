#pragma once

// Comparing the kit's results with OpenCASCADE's, for the kit's tests.

#include "platform/kit/IwVector.h"

#include <gp_XYZ.hxx>

// The distance from a to b relative to b's size.
inline double relative(const IwVector3d& a, const gp_XYZ& b) {
  const IwVector3d d(a.x() - b.X(), a.y() - b.Y(), a.z() - b.Z());
  return d.Length() / (1.0 + b.Modulus());
}
