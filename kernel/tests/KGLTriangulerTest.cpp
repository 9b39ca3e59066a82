#include "kernel/KGLTrianguler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {

// A face set given as the triangulator reads it; each face a list of loops of point indices.
struct FaceSet {
  QsArray<Vector3f> points;
  QsArray<int> corners;
  QsArray<int> loops{0};
  QsArray<int> faces{0};

  void addFace(const std::vector<std::vector<int>>& faceLoops) {
    for (const auto& loop : faceLoops) {
      for (int p : loop) corners.push_back(p);
      loops.push_back(corners.size());
    }
    faces.push_back(loops.size() - 1);
  }
  bool triangulate(KGLTrianguler& t) const { return t.triangulate(points, corners, loops, faces); }
};

typedef std::array<int, 3> Triangle;

// A triangle turned so that its smallest corner comes first: the same triangle with the same
// orientation compares equal whatever corner the tessellator started with.
Triangle canonical(int a, int b, int c) {
  if (b < a && b < c) return {b, c, a};
  if (c < a && c < b) return {c, a, b};
  return {a, b, c};
}

// Face f's triangles as a set, independent of the order the tessellator emits them in.
std::multiset<Triangle> trianglesOf(const KGLTrianguler& t, int f) {
  std::multiset<Triangle> out;
  const QsArray<int>& c = t.getTriangleCorners();
  for (int i = t.getFaceStarts()[f]; i < t.getFaceStarts()[f + 1]; i += 3)
    out.insert(canonical(c[i], c[i + 1], c[i + 2]));
  return out;
}

// Position of a triangle corner of face f: a corner of the face set, or a made vertex blended
// from its record (found by the output position of the made vertex's first use in the face).
// A record may blend earlier made vertices of the same face.
Vector3f cornerPosition(const KGLTrianguler& t, const FaceSet& fs, int f, int value) {
  if (value >= 0) return fs.points[fs.corners[value]];
  const QsArray<int>& c = t.getTriangleCorners();
  for (const KTriangulerIntersection& r : t.getIntersections()) {
    if (r.index < t.getFaceStarts()[f] || r.index >= t.getFaceStarts()[f + 1]) continue;
    if (c[r.index] != value) continue;
    float x = 0, y = 0, z = 0;
    for (int i = 0; i < 4; ++i) {
      const Vector3f p = cornerPosition(t, fs, f, r.corners[i]);
      x += r.weights[i] * p.x();
      y += r.weights[i] * p.y();
      z += r.weights[i] * p.z();
    }
    return Vector3f(x, y, z);
  }
  ADD_FAILURE() << "no record for made vertex " << value;
  return Vector3f(0, 0, 0);
}

// Signed area of face f's triangles seen from +z: negative when they turn clockwise.
float signedAreaZ(const KGLTrianguler& t, const FaceSet& fs, int f) {
  float area = 0;
  const QsArray<int>& c = t.getTriangleCorners();
  for (int i = t.getFaceStarts()[f]; i < t.getFaceStarts()[f + 1]; i += 3) {
    const Vector3f a = cornerPosition(t, fs, f, c[i]);
    const Vector3f b = cornerPosition(t, fs, f, c[i + 1]);
    const Vector3f d = cornerPosition(t, fs, f, c[i + 2]);
    area += 0.5f * ((b.x() - a.x()) * (d.y() - a.y()) - (d.x() - a.x()) * (b.y() - a.y()));
  }
  return area;
}

void addSquare(FaceSet& fs, float x0, float y0, float size) {
  fs.points.push_back(Vector3f(x0, y0, 0));
  fs.points.push_back(Vector3f(x0 + size, y0, 0));
  fs.points.push_back(Vector3f(x0 + size, y0 + size, 0));
  fs.points.push_back(Vector3f(x0, y0 + size, 0));
}

}  // namespace

TEST(KGLTriangulerTest, RefusesFaceSetsWithoutFacesOrCorners) {
  KGLTrianguler t;
  FaceSet empty;
  empty.points.push_back(Vector3f(0, 0, 0));
  EXPECT_FALSE(empty.triangulate(t));
  FaceSet twoCorners;
  twoCorners.points.assign(2, Vector3f(0, 0, 0));
  twoCorners.addFace({{0, 1}});
  EXPECT_FALSE(twoCorners.triangulate(t));
  EXPECT_TRUE(t.getFaceStarts().empty());
}

TEST(KGLTriangulerTest, SmallFacesKeepTheirCorners) {
  FaceSet fs;
  addSquare(fs, 0, 0, 1);
  fs.addFace({{0, 1, 2, 3}});  // corners 0..3
  fs.addFace({{0}});           // corner 4: no triangle
  fs.addFace({{0, 1, 2}});     // corners 5, 6, 7
  KGLTrianguler t;
  ASSERT_TRUE(fs.triangulate(t));
  EXPECT_EQ(t.getFaceStarts(), (QsArray<int>{0, 6, 6, 9}));
  EXPECT_EQ(t.getTriangleCorners()[6], 5);
  EXPECT_EQ(t.getTriangleCorners()[7], 6);
  EXPECT_EQ(t.getTriangleCorners()[8], 7);
}

TEST(KGLTriangulerTest, QuadSplitsAlongTheMoreEqualDiagonal) {
  struct Case {
    std::vector<Vector3f> points;
    int t1[3], t2[3];
  };
  const Case cases[] = {
      // A square: both splits are even, the tie goes to P1-P3.
      {{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)},
       {0, 1, 3},
       {1, 2, 3}},
      // A kite symmetric about P0-P2: even halves along P0-P2 only.
      {{Vector3f(0, 0, 0), Vector3f(1, -1, 0), Vector3f(3, 0, 0), Vector3f(1, 1, 0)},
       {0, 1, 2},
       {0, 2, 3}},
      // Degenerate both ways (all on a line): P0-P2.
      {{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0)},
       {0, 1, 2},
       {0, 2, 3}},
  };
  KGLTrianguler t;
  for (const Case& c : cases) {
    QsArray<Vector3f> points(c.points.data(), c.points.data() + 4);
    const QsArray<int> corners{0, 1, 2, 3};
    int t1[3], t2[3];
    t.splitQuad(points, corners, 0, t1, t2);
    EXPECT_TRUE(std::equal(t1, t1 + 3, c.t1));
    EXPECT_TRUE(std::equal(t2, t2 + 3, c.t2));
  }
}

TEST(KGLTriangulerTest, TessellatedTrianglesTurnAgainstTheFace) {
  // A convex pentagon, counter-clockwise seen from +z: the tessellator's triangles turn the
  // same way and the output reverses them.
  FaceSet fs;
  for (int i = 0; i < 5; ++i)
    fs.points.push_back(Vector3f(std::cos(i * 1.2566371f), std::sin(i * 1.2566371f), 0));
  fs.addFace({{0, 1, 2, 3, 4}});
  KGLTrianguler t;
  ASSERT_TRUE(fs.triangulate(t));
  const std::multiset<Triangle> expected{canonical(2, 1, 0), canonical(3, 2, 0),
                                         canonical(4, 3, 0)};
  EXPECT_EQ(trianglesOf(t, 0), expected);
  EXPECT_TRUE(t.getIntersections().empty());
}

TEST(KGLTriangulerTest, RepeatedPointIsDropped) {
  // A pentagon whose corner 2 repeats the point of corner 1: a quadrilateral outline.
  FaceSet fs;
  addSquare(fs, 0, 0, 2);
  fs.addFace({{0, 1, 1, 2, 3}});
  KGLTrianguler t;
  ASSERT_TRUE(fs.triangulate(t));
  const std::multiset<Triangle> tris = trianglesOf(t, 0);
  ASSERT_EQ(tris.size(), 2u);
  for (const Triangle& tri : tris)
    for (int c : tri) EXPECT_NE(c, 2);
  EXPECT_FLOAT_EQ(signedAreaZ(t, fs, 0), -4.0f);
}

TEST(KGLTriangulerTest, HolesFollowTheNonZeroWindingRule) {
  // Outline counter-clockwise. A clockwise inner loop cuts a hole; a counter-clockwise one
  // only winds the inside twice, which the non-zero rule still fills.
  FaceSet fs;
  addSquare(fs, 0, 0, 4);  // points 0..3
  addSquare(fs, 1, 1, 2);  // points 4..7
  fs.addFace({{0, 1, 2, 3}, {4, 7, 6, 5}});
  fs.addFace({{0, 1, 2, 3}, {4, 5, 6, 7}});
  KGLTrianguler t;
  ASSERT_TRUE(fs.triangulate(t));
  EXPECT_EQ(trianglesOf(t, 0).size(), 8u);
  EXPECT_FLOAT_EQ(signedAreaZ(t, fs, 0), -12.0f);
  EXPECT_FLOAT_EQ(signedAreaZ(t, fs, 1), -16.0f);
  EXPECT_FALSE(t.intersectionsAllowed());
}

TEST(KGLTriangulerTest, SelfIntersectingFaceIsRetriedInItsPlane) {
  // A pentagram in a tilted plane crosses itself five times: more made vertices than the
  // three that a fixed store would hold. The first face is a plain pentagon, tessellated before
  // crossings are allowed; the third shows that later faces accept crossings from the start.
  FaceSet fs;
  const Vector3f ex(1, 0, 0), ey(0, 0.6f, 0.8f);
  for (int i = 0; i < 5; ++i) {
    const float a = i * 1.2566371f;
    fs.points.push_back(Vector3f(std::cos(a) * ex.x() + std::sin(a) * ey.x(),
                                 std::cos(a) * ex.y() + std::sin(a) * ey.y(),
                                 std::cos(a) * ex.z() + std::sin(a) * ey.z()));
  }
  fs.addFace({{0, 1, 2, 3, 4}});
  fs.addFace({{0, 2, 4, 1, 3}});
  fs.addFace({{0, 2, 4, 1, 3}});
  KGLTrianguler t;
  ASSERT_TRUE(fs.triangulate(t));
  EXPECT_TRUE(t.intersectionsAllowed());
  EXPECT_EQ(trianglesOf(t, 0).size(), 3u);

  const QsArray<int>& c = t.getTriangleCorners();
  for (int f = 1; f <= 2; ++f) {
    std::set<int> made;
    for (int i = t.getFaceStarts()[f]; i < t.getFaceStarts()[f + 1]; ++i) {
      if (c[i] < 0) made.insert(c[i]);
      else EXPECT_TRUE(c[i] >= 5 * f && c[i] < 5 * f + 5);
    }
    EXPECT_EQ(made.size(), 5u) << "face " << f;
  }
  // One record per made vertex, placed at its first use, blending corners of its own face.
  ASSERT_EQ(t.getIntersections().size(), 10);
  std::set<int> recordedIndices;
  for (const KTriangulerIntersection& r : t.getIntersections()) {
    ASSERT_GE(r.index, 0);
    EXPECT_LT(c[r.index], 0);
    for (int i = t.getFaceStarts()[r.index < t.getFaceStarts()[2] ? 1 : 2]; i < r.index; ++i)
      EXPECT_NE(c[i], c[r.index]);
    recordedIndices.insert(r.index);
    float sum = 0;
    for (int i = 0; i < 4; ++i) sum += r.weights[i];
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
  }
  EXPECT_EQ(recordedIndices.size(), 10u);
  // The made vertices lie in the pentagram's plane, on its crossings (radius cos 72 / cos 36).
  for (const KTriangulerIntersection& r : t.getIntersections()) {
    const Vector3f p = cornerPosition(t, fs, r.index < t.getFaceStarts()[2] ? 1 : 2, c[r.index]);
    EXPECT_NEAR(p.norm(), 0.381966f, 1e-4f);
  }
}

TEST(KGLTriangulerTest, TouchingOutlineMergesOntoItsOwnCorners) {
  // A keyhole face: a square ring whose cut runs both ways along one segment, so the outline
  // passes twice through the points (0, 2) and (1, 2). The tessellator merges those vertices;
  // the merged vertex must be one of the face's corners, never corner 0 of the face set.
  FaceSet fs;
  fs.points.push_back(Vector3f(9, 9, 9));  // corner 0 belongs to another face
  const float ring[][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}, {1, 2},
                           {1, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 2}, {0, 2}};
  for (const auto& xy : ring) fs.points.push_back(Vector3f(xy[0], xy[1], 0));
  fs.points.push_back(Vector3f(10, 9, 9));
  fs.points.push_back(Vector3f(9, 10, 9));
  fs.addFace({{0, 13, 14}});
  fs.addFace({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}});
  KGLTrianguler t;
  ASSERT_TRUE(fs.triangulate(t));
  const QsArray<int>& c = t.getTriangleCorners();
  ASSERT_GT(t.getFaceStarts()[2], t.getFaceStarts()[1]);
  for (int i = t.getFaceStarts()[1]; i < t.getFaceStarts()[2]; ++i) {
    EXPECT_GE(c[i], 3);
    EXPECT_LT(c[i], 15);
  }
  EXPECT_TRUE(t.getIntersections().empty());
  EXPECT_NEAR(signedAreaZ(t, fs, 1), -12.0f, 1e-4f);
}

TEST(KGLTriangulerTest, NewTriangulationDropsEarlierRecords) {
  FaceSet star;
  for (int i = 0; i < 5; ++i)
    star.points.push_back(Vector3f(std::cos(i * 1.2566371f), std::sin(i * 1.2566371f), 0));
  star.addFace({{0, 2, 4, 1, 3}});
  FaceSet pentagon;
  pentagon.points = star.points;
  pentagon.addFace({{0, 1, 2, 3, 4}});
  KGLTrianguler t;
  ASSERT_TRUE(star.triangulate(t));
  EXPECT_EQ(t.getIntersections().size(), 5);
  ASSERT_TRUE(pentagon.triangulate(t));
  EXPECT_TRUE(t.getIntersections().empty());
  EXPECT_TRUE(t.intersectionsAllowed());  // stays for the triangulator's life
}

namespace {

// The outline (0,0,0) (4,0,0) (0,4,0) with a triangular hole, its coordinates scaled by `scale`
// and moved by `offset`; the hole's first corner can be replaced.
FaceSet triangleWithHole(float scale, const Vector3f& offset, const Vector3f* firstHoleCorner = nullptr) {
  FaceSet fs;
  const Vector3f shape[] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0.5f, 1, 0}, {1, 1, 0}, {1, 2, 0}};
  for (const Vector3f& p : shape) fs.points.push_back(p * scale + offset);
  if (firstHoleCorner) fs.points[3] = *firstHoleCorner;
  fs.addFace({{0, 1, 2}, {3, 5, 4}});
  return fs;
}

}  // namespace

// Far from the origin, huge or tiny, a face tessellates as it does near the origin: the
// tessellator works in the face's own box.
TEST(KGLTriangulerTest, FacesTessellateAlikeAtAnyScaleAndPlace) {
  KGLTrianguler reference;
  ASSERT_TRUE(triangleWithHole(1.0f, Vector3f(0, 0, 0)).triangulate(reference));
  const std::multiset<Triangle> expected = trianglesOf(reference, 0);
  ASSERT_EQ(expected.size(), 6u);
  struct Case {
    float scale;
    Vector3f offset;
  };
  const Case cases[] = {{1e22f, {0, 0, 0}}, {1e17f, {0, 0, 0}},   {1e-20f, {0, 0, 0}},
                        {1e30f, {0, 0, 0}}, {1.0f, {1e5f, -2e5f, 3e5f}}, {1e17f, {5e17f, 5e17f, 5e17f}}};
  for (const Case& c : cases) {
    KGLTrianguler t;
    ASSERT_TRUE(triangleWithHole(c.scale, c.offset).triangulate(t));
    EXPECT_EQ(trianglesOf(t, 0), expected) << c.scale;
  }
}

// A NaN or infinite coordinate never reaches GLU: that face gets no triangles, the others go on.
TEST(KGLTriangulerTest, FaceWithNonFiniteCoordinateIsRefused) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  for (const Vector3f& bad : {Vector3f(nan, 1, 0), Vector3f(0.5f, inf, 0), Vector3f(0.5f, 1, -inf)}) {
    FaceSet fs = triangleWithHole(1.0f, Vector3f(0, 0, 0), &bad);
    fs.points.push_back(Vector3f(10, 0, 0));
    fs.points.push_back(Vector3f(12, 0, 0));
    fs.points.push_back(Vector3f(11, 1, 0));
    fs.points.push_back(Vector3f(11, 3, 0));
    fs.points.push_back(Vector3f(10.5f, 1.5f, 0));
    fs.addFace({{6, 7, 8, 9, 10}});  // concave: through the tessellator as well
    KGLTrianguler t;
    ASSERT_TRUE(fs.triangulate(t));
    EXPECT_TRUE(trianglesOf(t, 0).empty());
    EXPECT_EQ(trianglesOf(t, 1).size(), 3u);
    EXPECT_FALSE(t.intersectionsAllowed());  // refused outright, not tried again in its plane
  }
}
