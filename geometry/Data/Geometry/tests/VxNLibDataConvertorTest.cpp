#include "geometry/Data/Geometry/VxNLibDataConvertor.h"

#include <gtest/gtest.h>

#include <limits>

TEST(VxNLibDataConvertorTest, BasisOfAFullKnotVector) {
  const QsArray<float> knots{0, 0, 0, 1, 1, 1};
  double N[3] = {};
  int32_t span = -1;
  ASSERT_TRUE(VxNLibDataConvertor::basisFuns(0.5f, 2, knots, N, span));
  EXPECT_EQ(span, 2);
  EXPECT_DOUBLE_EQ(N[0], 0.25);
  EXPECT_DOUBLE_EQ(N[1], 0.5);
  EXPECT_DOUBLE_EQ(N[2], 0.25);

  // Inner knot 0.5: the span to its right, first value for control point span - degree.
  const QsArray<float> twoSpans{0, 0, 0, 0.5f, 1, 1, 1};
  ASSERT_TRUE(VxNLibDataConvertor::basisFuns(0.75f, 2, twoSpans, N, span));
  EXPECT_EQ(span, 3);
  EXPECT_NEAR(N[0] + N[1] + N[2], 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(N[2], 0.25);
  // The end of a clamped vector falls in the last span and gives the last value 1.
  ASSERT_TRUE(VxNLibDataConvertor::basisFuns(1.0f, 2, twoSpans, N, span));
  EXPECT_EQ(span, 3);
  EXPECT_DOUBLE_EQ(N[2], 1.0);
}

TEST(VxNLibDataConvertorTest, BasisAndFirstDerivatives) {
  const QsArray<float> knots{0, 0, 0, 1, 1, 1};
  double values[2][3] = {};
  double* ders[2] = {values[0], values[1]};
  int32_t span = -1;
  ASSERT_TRUE(VxNLibDataConvertor::dersBasisFuns(0.5f, 2, knots, ders, span));
  EXPECT_EQ(span, 2);
  EXPECT_DOUBLE_EQ(values[0][1], 0.5);
  // Bernstein derivatives at 1/2: -2 (1 - t), 2 - 4 t, 2 t.
  EXPECT_DOUBLE_EQ(values[1][0], -1.0);
  EXPECT_NEAR(values[1][1], 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(values[1][2], 1.0);
}

TEST(VxNLibDataConvertorTest, RefusedInputWritesNothing) {
  struct Case {
    const char* what;
    float t;
    int degree;
    QsArray<float> knots;
  };
  const Case cases[] = {
      {"before the knots", -0.1f, 2, {0, 0, 0, 1, 1, 1}},
      {"after the knots", 1.5f, 2, {0, 0, 0, 1, 1, 1}},
      {"NaN", std::numeric_limits<float>::quiet_NaN(), 2, {0, 0, 0, 1, 1, 1}},
      {"too few knots", 0.5f, 2, {0, 0, 1, 1}},
      {"no knots", 0.0f, 1, QsArray<float>()},
      {"decreasing knots", 0.5f, 2, {0, 0, 0, 1, 0.2f, 1}},
      {"negative degree", 0.5f, -1, {0, 0, 0, 1, 1, 1}},
      {"degree above the kit's", 0.5f, 40, {0, 0, 0, 1, 1, 1}},
      // Would wrap to degree 1 through a 16-bit short.
      {"degree out of short range", 0.5f, 65537, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    double N[4] = {7, 7, 7, 7};
    double values[2][4] = {{7, 7, 7, 7}, {7, 7, 7, 7}};
    double* ders[2] = {values[0], values[1]};
    int32_t span = -5;
    EXPECT_FALSE(VxNLibDataConvertor::basisFuns(c.t, c.degree, c.knots, N, span)) << c.what;
    EXPECT_FALSE(VxNLibDataConvertor::dersBasisFuns(c.t, c.degree, c.knots, ders, span)) << c.what;
    EXPECT_EQ(span, -5) << c.what;
    EXPECT_EQ(N[0], 7) << c.what;
    EXPECT_EQ(values[1][0], 7) << c.what;
  }
}

TEST(VxNLibDataConvertorTest, LongKnotVectors) {
  // More knots than the converter keeps on the stack.
  QsArray<float> knots{0, 0, 0, 0};
  for (int i = 1; i < 100; ++i) knots.push_back(static_cast<float>(i) / 100);
  knots.insert(knots.vend(), 4, 1.0f);
  double N[4] = {};
  int32_t span = -1;
  ASSERT_TRUE(VxNLibDataConvertor::basisFuns(0.505f, 3, knots, N, span));
  EXPECT_EQ(span, 3 + 50);
  EXPECT_NEAR(N[0] + N[1] + N[2] + N[3], 1.0, 1e-12);
}
