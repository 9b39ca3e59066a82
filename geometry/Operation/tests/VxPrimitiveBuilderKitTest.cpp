/*
 * Tests the NURBS and brep builders of VxPrimitiveBuilder. Surfaces are sampled over their
 * parameter intervals and the points put into the shape's equation, so the tests do not depend on
 * how the control points are laid out. Breps go through the kit, which reports the face count and
 * whether the faces form a solid. Refused calls are often made on a record that is already filled,
 * to pin down what failure leaves behind: the surface of a refused ellipsoid is emptied, while a
 * brep keeps its faces.
 */
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "platform/kit/IwBrep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Samples the surface over its intervals.
template <class Check>
void sampleSurface(const VxNurbsSurfaceData& s, Check check) {
  float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  s.getUStartEnd(u0, u1);
  s.getVStartEnd(v0, v1);
  // Tests 9 x 9 = 81 points, interval ends included. The product with i comes before the division,
  // which keeps it in floats; i / 8 alone would be 0 up to i = 7.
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
  // The half axes 1, 2 and 3 give the divisors 1, 4 and 9, so (0, 2, 0) yields 4 / 4 = 1. The
  // equation is centred on the origin although (5, 5, 5) was passed.
  sampleSurface(s, [](const Vector3f& p) {
    EXPECT_NEAR(p[0] * p[0] + p[1] * p[1] / 4 + p[2] * p[2] / 9, 1.0f, 1e-4f);
  });
  // A zero half axis is refused, and the surface filled above must come back without points.
  EXPECT_FALSE(VxPrimitiveBuilder::makeNurbsEllipsoid(s, 1, 0, 3, Vector3f(0, 0, 0)));
  EXPECT_EQ(s.getCVs()->getNumPoints(), 0);
}

TEST(VxPrimitiveBuilderKitTest, ConeSideRunsBetweenItsCircles) {
  VxNurbsSurfaceData s;
  // Radius 2 at z = 0 and 1 at z = 3, so a sample at z = 1.5 must have radius 1.5.
  ASSERT_TRUE(VxPrimitiveBuilder::makeNurbsConeCylinder(s, 2, 1, 3, false, false));
  sampleSurface(s, [](const Vector3f& p) {
    const float r = std::sqrt(p[0] * p[0] + p[1] * p[1]);
    EXPECT_GE(p[2], -1e-5f);
    EXPECT_LE(p[2], 3 + 1e-5f);
    // The radius falls linearly with the height.
    EXPECT_NEAR(r, 2 - p[2] / 3, 1e-4f);
  });
  // NaN compares false with everything, so a plain test for a zero height would let it through.
  EXPECT_FALSE(VxPrimitiveBuilder::makeNurbsConeCylinder(s, 2, 1, std::nanf(""), false, false));
}

TEST(VxPrimitiveBuilderKitTest, HelixClimbsOnePitchPerTurn) {
  VxNurbsCurveData c;
  // Two turns of 0.5 each end at z = 1. The minus signs on the -2 and the -0.5 do not show in the
  // end points.
  ASSERT_TRUE(VxPrimitiveBuilder::makeHelix(c, 2, -2, 0, 2 * 6.283185308f, -0.5f, 16, 0));
  const QsArray<Vector3f>& cvs = c.getCVs()->m_points;
  // Must stop the test here, since front() and back() need points; a cubic takes at least four.
  ASSERT_GE(cvs.size(), 4);
  EXPECT_LT((cvs.front() - Vector3f(2, 0, 0)).norm(), 1e-5f);
  EXPECT_LT((cvs.back() - Vector3f(2, 0, 1)).norm(), 1e-4f);
  EXPECT_EQ(c.getDegree(), 3);
  // A zero radius is refused, and so is a range whose start and end angle are both 1.
  EXPECT_FALSE(VxPrimitiveBuilder::makeHelix(c, 0, 1, 0, 6.28f, 1, 16, 0));
  EXPECT_FALSE(VxPrimitiveBuilder::makeHelix(c, 1, 1, 1, 1, 1, 16, 0));
}

TEST(VxPrimitiveBuilderKitTest, BrepSolidsAreClosed) {
  struct Case {
    const char* name;
    std::function<bool(VxIwBrepData&)> make;
    int faces;
  };
  // A radius of 0 removes one end disc, so the cone has 2 faces where the cylinder has 3. The case
  // "below" has a negative height and must still give a closed solid.
  const Case cases[] = {
      {"cube", [](VxIwBrepData& b) { return VxPrimitiveBuilder::makeBrepCube(b, Vector3f(1, 2, 3)); }, 6},
      {"sphere", [](VxIwBrepData& b) { return VxPrimitiveBuilder::makeBrepSphere(b, 1.0, Vector3f(0, 0, 0)); }, 1},
      {"cylinder", [](VxIwBrepData& b) { return VxPrimitiveBuilder::makeNurbsConeCylinder(b, 1, 1, 2, false, false); },
       3},
      {"cone", [](VxIwBrepData& b) { return VxPrimitiveBuilder::makeNurbsConeCylinder(b, 1, 0, 2, false, false); }, 2},
      {"below", [](VxIwBrepData& b) { return VxPrimitiveBuilder::makeNurbsConeCylinder(b, 2, 1, -2, false, false); },
       3},
  };
  for (const Case& c : cases) {
    VxIwBrepData brep;
    ASSERT_TRUE(c.make(brep)) << c.name;
    EXPECT_EQ(brep.getNumFaces(), c.faces) << c.name;
    // The face count would also hold for loose faces; this asks for faces joined into a solid.
    EXPECT_EQ(brep.getIwBrep()->IsManifoldSolid(), 1) << c.name;
  }
}

TEST(VxPrimitiveBuilderKitTest, BrepSolidsRefuseBadSizesAndKeepTheRecord) {
  VxIwBrepData brep;
  ASSERT_TRUE(VxPrimitiveBuilder::makeBrepCube(brep, Vector3f(1, 1, 1)));
  // These refusals all hit the same cube, so the six faces counted at the end show that none of
  // them cleared or replaced it.
  EXPECT_FALSE(VxPrimitiveBuilder::makeBrepCube(brep, Vector3f(1, 0, 1)));
  EXPECT_FALSE(VxPrimitiveBuilder::makeBrepSphere(brep, -1.0, Vector3f(0, 0, 0)));
  EXPECT_FALSE(VxPrimitiveBuilder::makeNurbsConeCylinder(brep, 0, 0, 1, false, false));
  EXPECT_FALSE(VxPrimitiveBuilder::makeNurbsConeCylinder(brep, 1, 1, std::nanf(""), false, false));
  EXPECT_EQ(brep.getNumFaces(), 6);
}

// The kit writes every knot value once per unit of multiplicity; capping both ends must still give
// a surface the kit takes, closed onto the centres of the end circles.
TEST(VxPrimitiveBuilderKitTest, CylinderSideCappedAtBothEndsIsTakenByTheKit) {
  VxNurbsSurfaceData s;
  ASSERT_TRUE(VxPrimitiveBuilder::makeNurbsConeCylinder(s, 1, 1, 2, false, false));
  // Read before the caps are added, because the closures change the row count in place.
  const int rows = s.getCVs()->m_nbRows;
  s.addUpClosure();
  s.addDownClosure();
  // A cap adds as many rows as the V degree, so at degree 1 a side of 2 rows grows to 4.
  ASSERT_EQ(s.getCVs()->m_nbRows, rows + 2 * (s.getVDegree() == 1 ? 1 : s.getVDegree()));
  for (int m : *s.getVKnotsMult()) EXPECT_GE(m, 1);
  VxIwBrepData brep;
  EXPECT_EQ(brep.fillWithOneNURBS(s, false, false, nullptr), 1000);
  // The first and last rows collapse onto the axis, at the two ends of the side.
  const VxQuadMeshData& g = *s.getCVs();
  const int columns = g.m_nbColumns, last = g.m_nbRows - 1;
  for (int i = 0; i < columns; ++i) {
    // Points are stored row by row, so point i of the last row sits at last * columns + i.
    const Vector3f& up = g.m_points[i];
    const Vector3f& down = g.m_points[last * columns + i];
    EXPECT_NEAR(std::hypot(up.x(), up.y()), 0, 1e-4f);
    EXPECT_NEAR(std::hypot(down.x(), down.y()), 0, 1e-4f);
    EXPECT_NEAR(std::fabs(up.z() - down.z()), 2, 1e-4f);
  }
}
