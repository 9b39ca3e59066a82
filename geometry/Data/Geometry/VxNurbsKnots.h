#pragma once

#include "core/QsArray.h"

// Knot vectors in full form (every value repeated by its multiplicity), as the surface and
// volume evaluations read them.
class VxNurbsKnots {
public:
  VxNurbsKnots() = delete;

  // The clamped, evenly spaced vector for n control points and degree d: d + 1 zeros, the values
  // i / (n - d) for i = 1 ... n - d - 1, d + 1 ones. Empty for a negative degree.
  static void fullClamped(QsArray<float>& knots, int n, int degree);
};
