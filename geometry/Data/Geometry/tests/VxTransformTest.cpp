/*
 * Checks moving points by a matrix at three levels: chosen faces of a face set, a whole face set
 * with its normals, and bare point ranges. Expected values are small enough to follow by hand, and
 * each test also looks at data that must stay as it was.
 */
#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPointTransforms.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

using GeometryTests::A;

namespace {

// Two triangles sharing points 1 and 2, and a third face on its own points.
VxFaceSetData makeStripAndTriangle() {
  VxFaceSetData fs;
  fs.m_points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {5, 5, 5}, {6, 5, 5}, {5, 6, 5}};
  fs.m_vertices = A({0, 1, 2, 1, 3, 2, 4, 5, 6});
  // Each offset list ends with a closing entry: face 1 is loop 1, whose slots 3 to 5 hold points
  // 1, 3 and 2.
  fs.m_loops = A({0, 3, 6, 9});
  fs.m_faces = A({0, 1, 2, 3});
  return fs;
}

}  // namespace

TEST(VxTransformTest, FacesMoveTheirSharedPointsOnce) {
  VxFaceSetData fs = makeStripAndTriangle();
  // Length 2 on purpose: the normal must come back untouched, neither moved nor normalised.
  fs.m_normals = {{0, 0, 2}};
  fs.transformFaces(MatAff4f::translate(Vector3f(0, 0, 1)), A({0, 1}));
  // Points 1 and 2 are used by both faces and would reach z = 2 if moved once per use.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fs.m_points[i].z(), 1.0f) << i;
  for (int i = 4; i < 7; ++i) EXPECT_EQ(fs.m_points[i].z(), 5.0f) << i;
  EXPECT_EQ(fs.m_normals[0].z(), 2.0f);
}

TEST(VxTransformTest, WholeRecordNormalisesNormals) {
  VxFaceSetData fs = makeStripAndTriangle();
  fs.m_normals = {{0, 0, 1}};
  fs.m_normalIndices = A({0});
  // Scaling z by 3 changes the length of a z normal, so the 1 expected below needs a normalising
  // step.
  fs.transformData(MatAff4f::scale(Vector3f(2, 2, 3)), false);
  EXPECT_EQ(fs.m_points[3].x(), 2.0f);
  EXPECT_EQ(fs.m_points[4].z(), 15.0f);
  EXPECT_FLOAT_EQ(fs.m_normals[0].z(), 1.0f);
  EXPECT_EQ(fs.m_normalIndices, A({0}));
}

TEST(VxTransformTest, PointRanges) {
  QsArray<Vector3f> points{{1, 2, 3}, {-1, 0, 0}};
  const MatAff4f shift = MatAff4f::translate(Vector3f(1, 1, 1));
  QsArray<Vector3f> copy;
  makeTransformedCopy(copy, points.begin(), points.end(), shift);
  ASSERT_EQ(copy.size(), 2);
  EXPECT_EQ(copy[0].z(), 4.0f);
  EXPECT_EQ(points[0].z(), 3.0f);
  // The base class reference selects the call taking a general matrix. The copy must then shrink
  // from 2 points to 1, which shows that the target is replaced and not appended to.
  const Mat4fBase& general = shift;
  makeTransformedCopy(copy, points.begin(), points.begin() + 1, general);
  ASSERT_EQ(copy.size(), 1);
  EXPECT_EQ(copy[0].x(), 2.0f);
  transformPoints(points, shift);
  EXPECT_EQ(points[1].x(), 0.0f);
  QsArray<Vector3f> none;
  transformPoints(none, shift);
  EXPECT_TRUE(none.empty());
}
