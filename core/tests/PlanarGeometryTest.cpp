#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/PlanarGeometry.h"

namespace {

struct P2 {
  float v[2];
};

}  // namespace

TEST(PlanarGeometryTest, Det2) { EXPECT_EQ(det2(1, 2, 3, 4), -2.0f); }

TEST(PlanarGeometryTest, DistancePointSegmentClampsToEnds) {
  const float a[2] = {0, 0};
  const float b[2] = {2, 0};
  struct Case {
    float p[2];
    float t, cx, cy, d2;
  };
  const Case cases[] = {
      {{1, 1}, 0.5f, 1, 0, 1},
      {{3, 0}, 1, 2, 0, 1},
      {{-1, 2}, 0, 0, 0, 5},
  };
  for (const Case& c : cases) {
    float t = -7;
    Vector2f closest(-7, -7);
    EXPECT_EQ(distance2PointSegment2D(t, closest, a, b, c.p), c.d2);
    EXPECT_EQ(t, c.t);
    EXPECT_EQ(closest.x(), c.cx);
    EXPECT_EQ(closest.y(), c.cy);
  }
}

TEST(PlanarGeometryTest, DistanceToZeroLengthSegmentIsDistanceToItsPoint) {
  // An edge seen end-on projects to a point; it must still measure, not give NaN.
  const float a[2] = {1, 1};
  const float p[2] = {4, 5};
  float t = -7;
  Vector2f closest;
  EXPECT_EQ(distance2PointSegment2D(t, closest, a, a, p), 25.0f);
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(closest.x(), 1.0f);
  EXPECT_EQ(closest.y(), 1.0f);
}

TEST(PlanarGeometryTest, LineLineCrossingAndParallel) {
  const float p1[2] = {0, 0};
  const float d1[2] = {1, 0};
  const float p2[2] = {1, -1};
  const float d2[2] = {0, 2};
  float out[2] = {7, 7};
  float t1 = 7;
  float t2 = 7;
  EXPECT_EQ(inter2dLineLine(out, t1, t2, p1, d1, p2, d2), e_intersection);
  EXPECT_EQ(t1, 1.0f);
  EXPECT_EQ(t2, 0.5f);
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_EQ(out[1], 0.0f);

  const float d3[2] = {2, 0};
  out[0] = out[1] = t1 = t2 = 7;
  EXPECT_EQ(inter2dLineLine(out, t1, t2, p1, d1, p2, d3), e_parallel);
  EXPECT_EQ(out[0], 7.0f);
  EXPECT_EQ(t1, 7.0f);
  EXPECT_EQ(t2, 7.0f);

  // The threshold is on the raw determinant: short, clearly crossing directions count as parallel.
  const float s1[2] = {0.01f, 0};
  const float s2[2] = {0, 0.01f};
  EXPECT_EQ(inter2dLineLine(out, t1, t2, p1, s1, p2, s2), e_parallel);
}

TEST(PlanarGeometryTest, SegmentSegmentByEndPoints) {
  struct Case {
    float a[2], b[2], c[2], d[2];
    e_geomInfo expected;
  };
  const Case cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, e_intersection},
      {{0, 0}, {1, 0}, {2, 0}, {3, 0}, e_intersection},  // collinear, apart
      {{0, 0}, {1, 0}, {2, 1}, {2, -1}, e_noIntersection},
      {{0, 0}, {1, 0}, {1, 0}, {1, 5}, e_intersection},  // touching end points
      {{0, 0}, {1, 1}, {0, 1}, {-1, 2}, e_noIntersection},
  };
  for (const Case& c : cases) EXPECT_EQ(inter2dSegmentSegment(c.a, c.b, c.c, c.d), c.expected);
}

TEST(PlanarGeometryTest, SegmentSegmentParametric) {
  const float p1[2] = {0, 0};
  const float d1[2] = {2, 0};
  const float p2[2] = {1, -1};
  const float d2[2] = {0, 2};
  float out[2];
  float t1 = 0;
  float t2 = 0;
  EXPECT_EQ(inter2dSegmentSegment(out, t1, t2, p1, d1, p2, d2), e_intersection);
  EXPECT_EQ(t1, 0.5f);

  // Lines cross beyond the second segment: 1, but the crossing is still written.
  const float p3[2] = {1, 1};
  EXPECT_EQ(inter2dSegmentSegment(out, t1, t2, p1, d1, p3, d2), e_noIntersection);
  EXPECT_EQ(t2, -0.5f);
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_EQ(out[1], 0.0f);

  EXPECT_EQ(inter2dSegmentSegment(out, t1, t2, p1, d1, p3, d1), e_parallel);
}

TEST(PlanarGeometryTest, SegmentAxisLines) {
  const float a[2] = {0, 0};
  const float b[2] = {2, 2};
  float y = -7;
  EXPECT_EQ(inter2dSegmentVerticalLine(a, b, 1, y), e_intersection);
  EXPECT_EQ(y, 1.0f);
  y = -7;
  EXPECT_EQ(inter2dSegmentVerticalLine(a, b, 3, y), e_noIntersection);
  EXPECT_EQ(y, -7.0f);
  // Reversed segment, bound included.
  EXPECT_EQ(inter2dSegmentVerticalLine(b, a, 2, y), e_intersection);
  EXPECT_EQ(y, 2.0f);

  const float c[2] = {1, 0};
  const float d[2] = {1, 5};
  y = -7;
  EXPECT_EQ(inter2dSegmentVerticalLine(c, d, 1, y), e_coincident);
  EXPECT_EQ(inter2dSegmentVerticalLine(c, d, 2, y), e_noIntersection);
  EXPECT_EQ(y, -7.0f);

  float x = -7;
  const float e[2] = {0, 1};
  const float f[2] = {4, 3};
  EXPECT_EQ(inter2dSegmentHorizontalLine(e, f, 2, x), e_intersection);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(inter2dSegmentHorizontalLine(c, c, 0, x), e_coincident);
}

TEST(PlanarGeometryTest, SegmentAxisSegments) {
  const float a[2] = {0, 0};
  const float b[2] = {2, 2};
  float y = -7;
  EXPECT_EQ(inter2dSegmentVerticalSegment(a, b, 1, 2, 3, y), e_noIntersection);
  EXPECT_EQ(y, 1.0f);  // written though outside y0..y1
  EXPECT_EQ(inter2dSegmentVerticalSegment(a, b, 1, 0, 1, y), e_intersection);

  float x = -7;
  EXPECT_EQ(inter2dSegmentHorizontalSegment(a, b, 1, -1, 0.5f, x), e_noIntersection);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(inter2dSegmentHorizontalSegment(a, b, 1, 1, 1, x), e_intersection);

  // A vertical segment on the line gives 4 whatever the range.
  const float c[2] = {1, 0};
  const float d[2] = {1, 5};
  EXPECT_EQ(inter2dSegmentVerticalSegment(c, d, 1, 10, 20, y), e_coincident);
}

TEST(PlanarGeometryTest, SegmentBox) {
  const BoundingBox box(Vector3f(0, 0, 0), Vector3f(1, 1, 0));
  struct Case {
    float a[2], b[2];
    e_geomInfo expected;
    bool aIn, bIn;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, {2, 0.5f}, e_intersection, true, false},
      {{-1, 0.5f}, {2, 0.5f}, e_intersection, false, false},
      {{-1, 2}, {2, 2}, e_noIntersection, false, false},
      {{0.2f, 0.2f}, {0.8f, 0.8f}, e_noIntersection, true, true},
      {{-0.5f, 0.3f}, {0.5f, 1.3f}, e_intersection, false, false},
      {{0, 0.5f}, {0.5f, 0.5f}, e_intersection, true, true},  // an end on the left edge
      {{-1, -0.5f}, {2, -0.5f}, e_noIntersection, false, false},
      {{2, -1}, {3, 2}, e_noIntersection, false, false},  // passes beside, right of the box
  };
  for (const Case& c : cases) {
    bool aIn = !c.aIn;
    bool bIn = !c.bIn;
    EXPECT_EQ(inter2dSegmentBBox(c.a, c.b, box, aIn, bIn), c.expected)
        << c.a[0] << "," << c.a[1] << " " << c.b[0] << "," << c.b[1];
    EXPECT_EQ(aIn, c.aIn);
    EXPECT_EQ(bIn, c.bIn);
  }
}

TEST(PlanarGeometryTest, PointInPolygonAllForms) {
  const std::vector<Vector3f> square3 = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}};
  const std::vector<Vector2f> square2 = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Indexed forms: the square's corners scattered in a larger array.
  const std::vector<Vector3f> pool3 = {{9, 9, 9}, {1, 1, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  const std::vector<Vector2f> pool2 = {{9, 9}, {1, 1}, {0, 0}, {0, 1}, {1, 0}};
  const int loop[4] = {2, 4, 1, 3};

  struct Case {
    float p[2];
    bool inside;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, true},
      {{2, 0.5f}, false},
      {{0.5f, 1}, true},   // on the top edge: one crossing
      {{0.5f, 0}, false},  // on the bottom edge: two crossings
      {{0.5f, -1}, false},
      {{0.5f, 2}, false},
      // On the sides a vertex at p.x counts as left of p: the left side is inside, the right not.
      {{0, 0.5f}, true},
      {{1, 0.5f}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pointIn2DPolygon(c.p, square3.data(), square3.data() + 4), c.inside)
        << c.p[0] << "," << c.p[1];
    EXPECT_EQ(pointIn2DPolygon(c.p, square2.data(), square2.data() + 4), c.inside);
    EXPECT_EQ(pointIn2DPolygon(c.p, pool3.data(), loop, loop + 4), c.inside);
    EXPECT_EQ(pointIn2DPolygon(c.p, pool2.data(), loop, loop + 4), c.inside);
  }

  const float p[2] = {0, 0};
  EXPECT_FALSE(pointIn2DPolygon(p, square3.data(), square3.data() + 1));
  EXPECT_FALSE(pointIn2DPolygon(p, square2.data(), square2.data()));
}

TEST(PlanarGeometryTest, PointInPolygonWithVertexOnTheVerticalLine) {
  // The apex and the notch of each polygon share their x with the point, so the two edges meeting
  // there must be counted together, once or not at all.
  struct Case {
    std::vector<Vector2f> poly;
    float p[2];
    bool inside;
  };
  const Case cases[] = {
      {{{0, 0}, {2, 0}, {1, 2}}, {1, 0.5f}, true},  // apex above
      {{{0, 0}, {2, 0}, {1, 2}}, {1, 3}, false},    // apex below
      {{{0, 2}, {1, 0}, {2, 2}}, {1, 1}, true},     // notch below
      {{{0, 2}, {1, 0}, {2, 2}}, {1, -1}, false},   // notch above, twice crossed
      {{{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, {1, 0.5f}, true},
      {{{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, {1, 1.5f}, false},
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 1.5f}, false},  // corner column, outside
  };
  for (const Case& c : cases) {
    const Vector2f* b = c.poly.data();
    EXPECT_EQ(pointIn2DPolygon(c.p, b, b + c.poly.size()), c.inside) << c.p[0] << "," << c.p[1];
  }
}
