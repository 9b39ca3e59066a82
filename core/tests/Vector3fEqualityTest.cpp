/*
 * Checks that == and != on Vector3f use no tolerance: a 1e-6 change in one component, or a NaN,
 * makes two vectors unequal.
 */
#include "core/Vector3f.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Vector3fEqualityTest, OperatorsCompareTheThreeComponentsExactly) {
  const Vector3f a(1.0f, 2.0f, 3.0f);
  EXPECT_TRUE(a == Vector3f(1.0f, 2.0f, 3.0f));
  EXPECT_FALSE(a != Vector3f(1.0f, 2.0f, 3.0f));
  for (int i = 0; i < 3; ++i) {
    Vector3f b = a;
    b[i] += 1e-6f;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(Vector3f(nan, 0, 0) == Vector3f(nan, 0, 0));
}
