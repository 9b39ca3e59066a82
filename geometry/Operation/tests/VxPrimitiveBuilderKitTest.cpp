#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Samples the surface over its intervals.
template <class Check>
void sampleSurface(const VxNurbsSurfaceData& s, Check check) {
  float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  s.getUStartEnd(u0, u1);
  s.getVStartEnd(v0, v1);
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 8; ++j) check(s.computePoint(u0 + (u1 - u0) * i / 8, v0 + (v1 - v0) * j / 8));
}

}  // namespace

TEST(VxPrimitiveBuilderKitTest, EllipsoidPointsLieOnTheEllipsoid) {
  VxNurbsSurfaceData s;
  ASSERT_TRUE(VxPrimitiveBuilder::makeNurbsEllipsoid(s, 1, 2, 3, Vector3f(5, 5, 5)));
  EXPECT_FALSE(s.getWeights()->empty());
  EXPECT_TRUE(s.getCVs()->m_closure.isUpFilled());
  EXPECT_TRUE(s.getCVs()->m_closure.isDownFilled());
  sampleSurface(s, [](const Vector3f& p) {
    EXPECT_NEAR(p[0] * p[0] + p[1] * p[1] / 4 + p[2] * p[2] / 9, 1.0f, 1e-4f);
  });
  EXPECT_FALSE(VxPrimitiveBuilder::makeNurbsEllipsoid(s, 1, 0, 3, Vector3f(0, 0, 0)));
  EXPECT_EQ(s.getCVs()->getNumPoints(), 0);
}

TEST(VxPrimitiveBuilderKitTest, ConeSideRunsBetweenItsCircles) {
  VxNurbsSurfaceData s;
  ASSERT_TRUE(VxPrimitiveBuilder::makeNurbsConeCylinder(s, 2, 1, 3, false, false));
  sampleSurface(s, [](const Vector3f& p) {
    const float r = std::sqrt(p[0] * p[0] + p[1] * p[1]);
    EXPECT_GE(p[2], -1e-5f);
    EXPECT_LE(p[2], 3 + 1e-5f);
    // The radius falls linearly with the height.
    EXPECT_NEAR(r, 2 - p[2] / 3, 1e-4f);
  });
  EXPECT_FALSE(VxPrimitiveBuilder::makeNurbsConeCylinder(s, 2, 1, std::nanf(""), false, false));
}

TEST(VxPrimitiveBuilderKitTest, HelixClimbsOnePitchPerTurn) {
  VxNurbsCurveData c;
  ASSERT_TRUE(VxPrimitiveBuilder::makeHelix(c, 2, -2, 0, 2 * 6.283185308f, -0.5f, 16, 0));
  const QsArray<Vector3f>& cvs = c.getCVs()->m_points;
  ASSERT_GE(cvs.size(), 4);
  EXPECT_LT((cvs.front() - Vector3f(2, 0, 0)).norm(), 1e-5f);
  EXPECT_LT((cvs.back() - Vector3f(2, 0, 1)).norm(), 1e-4f);
  EXPECT_EQ(c.getDegree(), 3);
  EXPECT_FALSE(VxPrimitiveBuilder::makeHelix(c, 0, 1, 0, 6.28f, 1, 16, 0));
  EXPECT_FALSE(VxPrimitiveBuilder::makeHelix(c, 1, 1, 1, 1, 1, 16, 0));
}
