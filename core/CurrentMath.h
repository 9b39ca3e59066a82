#pragma once

#include "core/EnhancedMathFunctions.h"

// The kernel set the matrix, quaternion and vector operations of this library call: always the
// current one, so that a set installed later takes effect at once.
namespace CurrentMath {
inline EnhancedMathFunctions* emf() { return EnhancedMathFunctions::getCurrent(); }
}  // namespace CurrentMath
