/*
 * Checks TessBezierCurve, through its array and plain pointer outputs, against a cubic worked out
 * here in double precision.
 */
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"

#include <gtest/gtest.h>

namespace {

const Vector3f k_poles[4] = {{0.1f, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3.3f, 0.7f, 2}};

// Sums the four Bernstein weights times the poles in double and rounds to float once per
// coordinate.
Vector3f bezier(double t) {
  const double s = 1.0 - t;
  const double b[4] = {s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t};
  Vector3f p;
  for (int c = 0; c < 3; ++c)
    p[c] = static_cast<float>(b[0] * k_poles[0][c] + b[1] * k_poles[1][c] + b[2] * k_poles[2][c] + b[3] * k_poles[3][c]);
  return p;
}

TEST(TessBezierCurveTest, EndsAreTheEndPolesExactly) {
  QsArray<Vector3f> out;
  VxSMLibDataConvertor::TessBezierCurve(k_poles, 2, out);
  ASSERT_EQ(out.size(), 2);
  EXPECT_EQ(out[0], k_poles[0]);
  EXPECT_EQ(out[1], k_poles[3]);
}

TEST(TessBezierCurveTest, InnerSamplesAreEvenlySpacedParameters) {
  Vector3f out[5];
  VxSMLibDataConvertor::TessBezierCurve(k_poles, 5, out);
  EXPECT_EQ(out[0], k_poles[0]);
  EXPECT_EQ(out[4], k_poles[3]);
  for (int k = 1; k < 4; ++k)
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(out[k][c], bezier(0.25 * k)[c]) << k;
}

// The array takes the size of the count, so the three old entries do not survive: a count of 1
// leaves the first pole and 0 leaves nothing.
TEST(TessBezierCurveTest, CountsBelowTwo) {
  QsArray<Vector3f> out(3, Vector3f(9, 9, 9));
  VxSMLibDataConvertor::TessBezierCurve(k_poles, 1, out);
  ASSERT_EQ(out.size(), 1);
  EXPECT_EQ(out[0], k_poles[0]);
  VxSMLibDataConvertor::TessBezierCurve(k_poles, 0, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
