/*
 * Pins down scalar helpers by values that can be worked out by hand: comparisons with a tolerance,
 * Hermite and linear blending weights, and B-spline basis functions with their derivatives. The
 * general basis function and its quadratic form are held to the same results.
 */
#include "geometry/Data/Geometry/VxBSplineBasis.h"
#include "geometry/Data/Geometry/VxBlendingWeights.h"
#include "geometry/Data/Geometry/VxToleranceTests.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(VxToleranceTestsTest, OrderingWithATolerance) {
  EXPECT_TRUE(isLower(1.0f, 2.0f, 0.5f));
  // The strict forms need a gap larger than the tolerance: 1.0 is below 1.2, but not below 1.2 -
  // 0.5. The forms with equality are loosened instead, so 1.2 passes as at most 1.0 + 0.5.
  EXPECT_FALSE(isLower(1.0f, 1.2f, 0.5f));
  EXPECT_TRUE(isLowerEqual(1.2f, 1.0f, 0.5f));
  EXPECT_FALSE(isLowerEqual(2.0f, 1.0f, 0.5f));
  EXPECT_FALSE(isGreaterEqual(0.9f, 1.0f, 0.05f));
  EXPECT_TRUE(isGreaterEqual(0.98f, 1.0f, 0.05f));
  EXPECT_TRUE(isGreater(3.0f, 1.0f, 0.5f));
  EXPECT_FALSE(isGreater(1.2f, 1.0f, 0.5f));
  const float nan = std::nanf("");
  // NaN makes all four answer false, so none may be written as the negation of another:
  // !isLower(nan, nan) would be true.
  EXPECT_FALSE(isLower(nan, 2.0f, 0.5f));
  EXPECT_FALSE(isLowerEqual(1.0f, nan, 0.5f));
  EXPECT_FALSE(isGreaterEqual(nan, nan, 0.5f));
  EXPECT_FALSE(isGreater(nan, 1.0f, 0.5f));
}

TEST(VxBlendingWeightsTest, HermiteWeights) {
  for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) EXPECT_FLOAT_EQ(hermite30(t) + hermite31(t), 1.0f);
  // By the cubic 2t^3 - 3t^2 + 1: 0.25 - 0.75 + 1 = 0.5.
  EXPECT_FLOAT_EQ(hermite30(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(hermite31(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(hermite32(0.5f), 0.125f);
  EXPECT_FLOAT_EQ(hermite33(0.5f), -0.125f);
  EXPECT_FLOAT_EQ(hermite10(0.25f), 0.75f);
  EXPECT_FLOAT_EQ(hermite11(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(linear(0.3f), 0.3f);
  EXPECT_FLOAT_EQ(antilinear(0.3f), 0.7f);
  EXPECT_FLOAT_EQ(hermite30(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(hermite31(1.0f), 1.0f);
}

TEST(VxBSplineBasisTest, QuadraticBasisOnABezierKnotVector) {
  const float knots[] = {0, 0, 0, 1, 1, 1};
  // On these knots the basis is (1-t)^2, 2t(1-t), t^2, with derivatives -2(1-t), 2-4t, 2t, all
  // taken at t = 0.5.
  const double expected[] = {0.25, 0.5, 0.25};
  const double derivatives[] = {-1.0, 0.0, 1.0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(Nip(0.5, i, 2, knots), expected[i]);
    EXPECT_FLOAT_EQ(Ni2(0.5f, i, knots), static_cast<float>(expected[i]));
    EXPECT_DOUBLE_EQ(dNip(0.5, i, 2, knots), derivatives[i]);
    // Half-open spans: nothing at the last knot.
    EXPECT_EQ(Nip(1.0, i, 2, knots), 0.0);
    EXPECT_EQ(Ni2(1.0f, i, knots), 0.0f);
  }
}

TEST(VxBSplineBasisTest, UniformCubicSumsToOne) {
  const float knots[] = {0, 1, 2, 3, 4, 5, 6, 7};
  double sum = 0.0;
  // Four cubic functions overlap fully only between knots 3 and 4, so 3.5 is a place where the sum
  // must be 1.
  for (int i = 0; i < 4; ++i) sum += Nip(3.5, i, 3, knots);
  EXPECT_NEAR(sum, 1.0, 1e-12);
  EXPECT_NEAR(Nip(2.0, 0, 2, knots) , 0.5, 1e-12);
  EXPECT_FLOAT_EQ(Ni2(1.5f, 0, knots), 0.75f);
}
