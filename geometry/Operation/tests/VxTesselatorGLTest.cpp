/*
 * Feeds contours to VxTesselatorGL::tesselate and measures the flat list of triangle corners it
 * appends, three points per triangle. Signed areas are the main tool: their sum shows that the
 * region is covered, and their sign shows which way a triangle turns. One list can collect the
 * results of several calls, and one tessellator can be used again even after it has refused a
 * polygon.
 */
#include "geometry/Operation/Triangulation/VxTesselatorGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A closed contour: the corners, then the first again.
QsArray<Vector3f> tessClosedContour(std::initializer_list<Vector3f> corners) {
  QsArray<Vector3f> contour(corners);
  contour.push_back(contour.front());
  return contour;
}

QsArray<Vector3f> tessSquare(float x0, float y0, float x1, float y1, bool counterClockwise) {
  if (counterClockwise)
    return tessClosedContour({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
  return tessClosedContour({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
}

// Signed area of triangle k of the list in the xy plane.
double tessSignedArea(const QsArray<Vector3f>& t, int k) {
  const Vector3f& a = t[3 * k];
  const Vector3f& b = t[3 * k + 1];
  const Vector3f& c = t[3 * k + 2];
  // Half the cross product of b - a and c - a, positive when the triangle turns counter-clockwise
  // seen from +z: (0, 0), (1, 0), (1, 1) gives +0.5.
  return 0.5 * ((double(b.x()) - a.x()) * (double(c.y()) - a.y()) - (double(c.x()) - a.x()) * (double(b.y()) - a.y()));
}

bool tessIsCorner(const Vector3f& p, const QsArray<QsArray<Vector3f>>& contours) {
  for (const QsArray<Vector3f>& c : contours)
    for (const Vector3f& q : c)
      if (p.equals(q)) return true;
  return false;
}

TEST(VxTesselatorGLTest, SquareGivesTwoTrianglesOfItsCorners) {
  VxTesselatorGL tess;
  const QsArray<QsArray<Vector3f>> contours{tessSquare(0, 0, 1, 1, true)};
  QsArray<Vector3f> triangles;
  ASSERT_TRUE(tess.tesselate(contours, triangles));
  ASSERT_EQ(triangles.size(), 6);
  double area = 0;
  // Absolute areas are summed because the turning direction is tested separately below.
  for (int k = 0; k < 2; ++k) area += std::abs(tessSignedArea(triangles, k));
  EXPECT_NEAR(area, 1.0, 1e-6);
  for (const Vector3f& p : triangles) EXPECT_TRUE(tessIsCorner(p, contours));
}

TEST(VxTesselatorGLTest, HoleIsLeftOutWhicheverWayItTurns) {
  for (bool holeCounterClockwise : {false, true}) {
    VxTesselatorGL tess;
    const QsArray<QsArray<Vector3f>> contours{tessSquare(0, 0, 3, 3, true), tessSquare(1, 1, 2, 2, holeCounterClockwise)};
    QsArray<Vector3f> triangles;
    ASSERT_TRUE(tess.tesselate(contours, triangles));
    // Eight corners and one hole need 8 + 2 - 2 = 8 triangles, hence 24 points; the area is 9 - 1
    // = 8.
    ASSERT_EQ(triangles.size(), 24) << holeCounterClockwise;
    double area = 0;
    for (int k = 0; k < 8; ++k) area += std::abs(tessSignedArea(triangles, k));
    EXPECT_NEAR(area, 8.0, 1e-5);
    for (const Vector3f& p : triangles) EXPECT_TRUE(tessIsCorner(p, contours));
  }
}

TEST(VxTesselatorGLTest, AllTrianglesTurnLikeTheOutline) {
  // GLU hands long regions over in strips, whose every other triangle must be turned back, and
  // others in fans: a comb of many teeth and a long band with a dented rim.
  QsArray<Vector3f> comb{{0, 0, 0}, {20, 0, 0}};
  // The teeth run from right to left above the base, so the outline is counter-clockwise. Its top
  // swings between heights 5 and 1, which makes the area 20 * 3 = 60.
  for (int i = 10; i >= 0; --i) {
    comb.push_back(Vector3f(2.0f * i, 5, 0));
    if (i > 0) comb.push_back(Vector3f(2.0f * i - 1, 1, 0));
  }
  comb.push_back(comb.front());
  QsArray<Vector3f> band;
  for (int i = 0; i <= 20; ++i) band.push_back(Vector3f(float(i), i % 2 ? 0.2f : 0.0f, 0));
  for (int i = 20; i >= 0; --i) band.push_back(Vector3f(i + 0.5f, i % 2 ? 0.8f : 1.0f, 0));
  band.push_back(band.front());
  for (const QsArray<Vector3f>& outline : {comb, band}) {
    VxTesselatorGL tess;
    QsArray<Vector3f> triangles;
    ASSERT_TRUE(tess.tesselate({outline}, triangles));
    ASSERT_GT(triangles.size(), 0);
    double area = 0;
    for (int k = 0; k < triangles.size() / 3; ++k) {
      // Both outlines turn counter-clockwise, so a strip triangle that was not turned back would
      // show as a negative area here.
      EXPECT_GT(tessSignedArea(triangles, k), 0.0) << k;
      area += tessSignedArea(triangles, k);
    }
    // The contour ends with its first point, so the pairs i and i + 1 include the closing side.
    // The sum is twice the area.
    double shoelace = 0;
    for (int i = 0; i + 1 < outline.size(); ++i)
      shoelace += double(outline[i].x()) * outline[i + 1].y() - double(outline[i + 1].x()) * outline[i].y();
    EXPECT_NEAR(area, 0.5 * shoelace, 1e-4);
  }
}

TEST(VxTesselatorGLTest, CallsAppendAndEmptyContoursFeedNothing) {
  VxTesselatorGL tess;
  QsArray<Vector3f> triangles;
  // Having no contours counts as success with nothing appended, not as a refusal.
  EXPECT_TRUE(tess.tesselate(QsArray<QsArray<Vector3f>>(), triangles));
  EXPECT_TRUE(triangles.empty());
  ASSERT_TRUE(tess.tesselate({tessSquare(0, 0, 1, 1, true)}, triangles));
  ASSERT_EQ(triangles.size(), 6);
  const QsArray<Vector3f> first = triangles;
  // Empty contours and a contour of one point beside the square change nothing.
  ASSERT_TRUE(tess.tesselate({QsArray<Vector3f>(), tessSquare(5, 0, 6, 1, true), QsArray<Vector3f>{{9, 9, 0}}}, triangles));
  ASSERT_EQ(triangles.size(), 12);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(triangles[i].equals(first[i]));
  // The second square spans x = 5 to 6, which tells its triangles from those of the first call.
  for (int i = 6; i < 12; ++i) EXPECT_GE(triangles[i].x(), 5.0f);
}

TEST(VxTesselatorGLTest, RefusedPolygonsAppendNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    QsArray<QsArray<Vector3f>> contours;
  };
  // The two squares cross at (2, 1) and (1, 2), the bow tie at (1, 1); none of these is an input
  // corner.
  const Case cases[] = {
      {"NaN", {tessClosedContour({{0, 0, 0}, {1, 0, 0}, {nan, 1, 0}})}},
      {"infinite", {tessClosedContour({{0, 0, 0}, {inf, 0, 0}, {1, 1, 0}})}},
      // Overlapping parts need points where their edges cross, which no callback makes.
      {"crossing", {tessSquare(0, 0, 2, 2, true), tessSquare(1, 1, 3, 3, true)}},
      {"bow tie", {tessClosedContour({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}})}},
  };
  for (const Case& c : cases) {
    VxTesselatorGL tess;
    // The entry put in beforehand shows that a refusal neither clears the list nor leaves part of
    // a result. The good square then makes 1 + 6 = 7.
    QsArray<Vector3f> triangles{{7, 7, 7}};
    EXPECT_FALSE(tess.tesselate(c.contours, triangles)) << c.what;
    ASSERT_EQ(triangles.size(), 1) << c.what;
    EXPECT_TRUE(triangles[0].equals(Vector3f(7, 7, 7))) << c.what;
    // The tessellator is still fit for a good polygon.
    EXPECT_TRUE(tess.tesselate({tessSquare(0, 0, 1, 1, true)}, triangles)) << c.what;
    EXPECT_EQ(triangles.size(), 7) << c.what;
  }
}

}  // namespace
