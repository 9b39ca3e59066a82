/*
 * Compares two vectors coordinate by coordinate, so that a failure shows which axis is off.
 */
#pragma once

#include <gtest/gtest.h>

#include "core/Vector3f.h"

namespace KernelTests {

// Each coordinate within tol.
inline void expectNear(const Vector3f& actual, const Vector3f& expected, float tol = 1e-6f) {
  EXPECT_NEAR(actual.x(), expected.x(), tol);
  EXPECT_NEAR(actual.y(), expected.y(), tol);
  EXPECT_NEAR(actual.z(), expected.z(), tol);
}

}  // namespace KernelTests
