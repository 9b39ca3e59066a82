/*
 * Checks pickable elements in isolation, with no camera or picker: the state a new element starts
 * in, what its setters store, and how copies behave. Most of the work goes to the box element,
 * whose vertices, edges and faces are addressed by an index or by an X, Y, Z triple. Those tests
 * set a box first, select a part, then read back the picked triple or the picked points. Expected
 * values are written out as tables, so they pin both the numbering and the corner order.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kernel/KPickableElement.h"

namespace {

// Compares exactly, with no tolerance. That works because the expected coordinates are small
// integers or halves, which floats hold without rounding.
void expectVec(const Vector3f& v, float x, float y, float z) {
  EXPECT_EQ(v.x(), x);
  EXPECT_EQ(v.y(), y);
  EXPECT_EQ(v.z(), z);
}

// The three sides differ in length, so a mix-up of axes changes a coordinate and fails the test. A
// cube would hide it.
BoundingBox box123() { return BoundingBox(Vector3f(0, 0, 0), Vector3f(1, 2, 3)); }

}  // namespace

// An element's position in the array is also its expected type number, from 0 for the plain base
// element to 6 for the box. Reordering the entries breaks the type check and the later accesses by
// index.
TEST(KPickableElementTest, DefaultsAndTypes) {
  const std::unique_ptr<KPickableElement> elements[] = {
      std::make_unique<KPickableElement>(),
      std::unique_ptr<KPickableElement>(KPickableVertexElement::createPickableVertexElement()),
      std::unique_ptr<KPickableElement>(KPickableEdgeElement::createPickableEdgeElement()),
      std::unique_ptr<KPickableElement>(KPickableFaceElement::createPickableFaceElement()),
      std::unique_ptr<KPickableElement>(KPickableCircleElement::createPickableCircleElement()),
      std::unique_ptr<KPickableElement>(
          KPickableHalfCircleElement::createPickableHalfCircleElement()),
      std::unique_ptr<KPickableElement>(KPickableBBoxElement::createKPickableBBoxElement()),
  };
  for (uint32_t i = 0; i < 7; ++i) {
    KPickableElement& e = *elements[i];
    EXPECT_EQ(e.getType(), i);
    EXPECT_EQ(e.getPriorityRadius(), 10.0f);
    EXPECT_EQ(e.getEnableRadius(), 10.0f);
    EXPECT_EQ(e.getLayer(), 0);
    EXPECT_TRUE(e.getPickableFlag());
    EXPECT_EQ(e.getUserData(), nullptr);
    EXPECT_EQ(e.getMatrix(), nullptr);
  }
  // One call sets both radii, replacing the default of 10.
  elements[1]->setPickTolerance(4);
  EXPECT_EQ(elements[1]->getPriorityRadius(), 4.0f);
  EXPECT_EQ(elements[1]->getEnableRadius(), 4.0f);

  // The downcast is valid because slot 5 was filled by the half circle's factory.
  auto* half = static_cast<KPickableHalfCircleElement*>(elements[5].get());
  EXPECT_EQ(half->getTol(), 0.05f);
  expectVec(half->getHalfDirection(), 0, 0, 0);
}

TEST(KPickableElementTest, CopyKeepsFieldsAndDuplicatesFacePoints) {
  int tag = 0;
  KPickableFaceElement a;
  a.setUserData(&tag);
  a.setLayer(3);
  a.setPickableFlag(false);
  a.setPriorityRadius(2);
  a.setEnableRadius(5);
  Vector3f p(1, 2, 3);
  a.addPoint(p);

  KPickableFaceElement b(a);
  EXPECT_EQ(b.getUserData(), &tag);
  EXPECT_EQ(b.getLayer(), 3);
  EXPECT_FALSE(b.getPickableFlag());
  EXPECT_EQ(b.getPriorityRadius(), 2.0f);
  EXPECT_EQ(b.getEnableRadius(), 5.0f);
  // Writing through the copy must leave the source at (1, 2, 3), which shows that the points are
  // not shared. The user data above is different: both elements hold the same address.
  b.getPoint(0).setValue(9, 9, 9);
  expectVec(a.getPoint(0), 1, 2, 3);

  KPickableFaceElement c;
  c = a;
  EXPECT_EQ(c.getNumOfPoints(), 1u);
  expectVec(c.getPoint(0), 1, 2, 3);
}

TEST(KPickableElementTest, FacePointsAddAndRemove) {
  KPickableFaceElement f;
  for (int i = 0; i < 3; ++i) {
    Vector3f p(static_cast<float>(i), 0, 0);
    f.addPoint(p);
  }
  // Indices past the end are ignored. Both 5 and 3 are tried because 3 equals the count and is
  // therefore the first invalid index.
  f.removePoint(5);
  EXPECT_EQ(f.getNumOfPoints(), 3u);
  f.removePoint(3);
  EXPECT_EQ(f.getNumOfPoints(), 3u);
  // Removing the middle point closes the gap and keeps the order: x values 0, 1, 2 become 0, 2.
  f.removePoint(1);
  ASSERT_EQ(f.getNumOfPoints(), 2u);
  expectVec(f.getPoint(0), 0, 0, 0);
  expectVec(f.getPoint(1), 2, 0, 0);
  f.removeAllPoints();
  EXPECT_EQ(f.getNumOfPoints(), 0u);
}

TEST(KPickableElementTest, CircleSetters) {
  KPickableCircleElement c;
  c.setCircle(Vector3f(1, 2, 3), Vector3f(0, 0, 1), Vector3f(1, 0, 0), 4);
  expectVec(c.getCircleCenter(), 1, 2, 3);
  expectVec(c.getCircleNormal(), 0, 0, 1);
  expectVec(c.getCircleX(), 1, 0, 0);
  EXPECT_EQ(c.getCircleRadius(), 4.0f);
  EXPECT_EQ(c.getInvMatrix(), nullptr);
}

TEST(KPickableBBoxElementTest, Defaults) {
  KPickableBBoxElement b;
  EXPECT_FALSE(b.getBBox().isInitialized());
  EXPECT_FALSE(b.getPickFaceCenterMode());
  EXPECT_EQ(b.getInvMatrix(), nullptr);
  EXPECT_EQ(b.getPickedType(), -1);
  EXPECT_EQ(b.getVertexPR(), 15.0f);
  EXPECT_EQ(b.getEdgePR(), 10.0f);
  EXPECT_EQ(b.getFacePR(), 1.0f);
  EXPECT_EQ(b.getVertexER(), 15.0f);
  EXPECT_EQ(b.getEdgeER(), 10.0f);
  EXPECT_EQ(b.getFaceER(), 0.1f);
  EXPECT_EQ(b.getVertexLayer(), 0.0f);
  EXPECT_EQ(b.getEdgeLayer(), 1.0f);
  EXPECT_EQ(b.getFaceLayer(), 2.0f);
  // Starting from 7 proves that the zeros read below were written by the call.
  int x = 7, y = 7, z = 7;
  b.getPickedXYZ(x, y, z);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(z, 0);
}

TEST(KPickableBBoxElementTest, SubElementLayersTruncateTowardZero) {
  KPickableBBoxElement b;
  // The fraction is dropped, not floored: 2.9 becomes 2 and -0.5 becomes 0, where flooring would
  // give -1.
  b.setLayer(2.9f, -0.5f, 1.0f);
  EXPECT_EQ(b.getVertexLayer(), 2.0f);
  EXPECT_EQ(b.getEdgeLayer(), 0.0f);
  EXPECT_EQ(b.getFaceLayer(), 1.0f);
  EXPECT_EQ(b.getLayer(), 0);  // the element's own layer is apart
  // The overload with one argument changes only the element's own layer; the vertex layer stays at
  // 2.
  b.setLayer(4);
  EXPECT_EQ(b.getLayer(), 4);
  EXPECT_EQ(b.getVertexLayer(), 2.0f);

  b.setPriorityRadii(1, 2, 3);
  b.setEnableRadii(4, 5, 6);
  EXPECT_EQ(b.getVertexPR(), 1.0f);
  EXPECT_EQ(b.getEdgePR(), 2.0f);
  EXPECT_EQ(b.getFacePR(), 3.0f);
  EXPECT_EQ(b.getVertexER(), 4.0f);
  EXPECT_EQ(b.getEdgeER(), 5.0f);
  EXPECT_EQ(b.getFaceER(), 6.0f);
}

TEST(KPickableBBoxElementTest, VerticesFromBits) {
  KPickableBBoxElement b;
  b.setBBox(box123());
  const Vector3f* v = b.getBBoxVertices();
  // X is the highest bit of the index and Z the lowest. Index 5 is binary 101, so it takes maximum
  // X, minimum Y and maximum Z: (1, 0, 3).
  const float expected[8][3] = {{0, 0, 0}, {0, 0, 3}, {0, 2, 0}, {0, 2, 3},
                                {1, 0, 0}, {1, 0, 3}, {1, 2, 0}, {1, 2, 3}};
  for (int i = 0; i < 8; ++i) expectVec(v[i], expected[i][0], expected[i][1], expected[i][2]);

  // Vertex X, Y, Z are the bits, 0 for the minimum side.
  const int xyz[8][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1},
                         {1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}};
  for (int i = 0; i < 8; ++i) {
    b.setXYZFromVertexInd(i);
    int x, y, z;
    b.getPickedXYZ(x, y, z);
    EXPECT_EQ(x, xyz[i][0]);
    EXPECT_EQ(y, xyz[i][1]);
    EXPECT_EQ(z, xyz[i][2]);
    b.setPickedPointsFromPointInd(i);
    expectVec(b.getPickedPoints()[0], expected[i][0], expected[i][1], expected[i][2]);
  }
  // Index 8 is one past the last vertex. Vertex 7 left 1, 1, 1 behind, so reading zeros shows that
  // a bad index resets the triple instead of keeping it.
  b.setXYZFromVertexInd(8);
  int x, y, z;
  b.getPickedXYZ(x, y, z);
  EXPECT_EQ(x | y | z, 0);
}

TEST(KPickableBBoxElementTest, EdgeTable) {
  KPickableBBoxElement b;
  b.setBBox(box123());
  // Columns are start vertex, end vertex, then X, Y, Z. Here 0 marks the axis the edge runs along,
  // and -1 or 1 the minimum or maximum side of the other two, unlike the 0 and 1 used for
  // vertices. Edge 4 runs from vertex 1 to 5 along X, at minimum Y and maximum Z: 0, -1, 1.
  const int table[12][5] = {{0, 4, 0, -1, -1}, {2, 6, 0, 1, -1}, {0, 2, -1, 0, -1},
                            {4, 6, 1, 0, -1},  {1, 5, 0, -1, 1}, {3, 7, 0, 1, 1},
                            {1, 3, -1, 0, 1},  {5, 7, 1, 0, 1},  {0, 1, -1, -1, 0},
                            {4, 5, 1, -1, 0},  {2, 3, -1, 1, 0}, {6, 7, 1, 1, 0}};
  const Vector3f* v = b.getBBoxVertices();
  for (int e = 0; e < 12; ++e) {
    EXPECT_EQ(b.getBBoxEdgesA()[e], table[e][0]) << e;
    EXPECT_EQ(b.getBBoxEdgesB()[e], table[e][1]) << e;
    b.setXYZFromEdgeInd(e);
    int x, y, z;
    b.getPickedXYZ(x, y, z);
    EXPECT_EQ(x, table[e][2]) << e;
    EXPECT_EQ(y, table[e][3]) << e;
    EXPECT_EQ(z, table[e][4]) << e;
    // Each edge is the side at its X, Y, Z: its end points agree with them on both fixed axes.
    b.setPickedPointsFromEdgeInd(e);
    EXPECT_TRUE(b.getPickedPoints()[0].equals(v[table[e][0]]));
    EXPECT_TRUE(b.getPickedPoints()[1].equals(v[table[e][1]]));
  }
  // Edge 4 joins (0, 0, 3) and (1, 0, 3).
  b.setPickedPointsFromEdgeInd(4);
  expectVec(b.getPickedPoints()[0], 0, 0, 3);
  expectVec(b.getPickedPoints()[1], 1, 0, 3);

  // Twelve is the first index past the last edge and yields zeros. The OR is zero only if all
  // three are, since -1 also has bits set.
  b.setXYZFromEdgeInd(12);
  int x, y, z;
  b.getPickedXYZ(x, y, z);
  EXPECT_EQ(x | y | z, 0);
}

TEST(KPickableBBoxElementTest, FaceCorners) {
  const BoundingBox box = box123();
  // m = 0, 0, 0 and M = 1, 2, 3.
  struct Case {
    int x, y, z;
    float corners[4][3];
  };
  // The order of the corners matters, not just the set. Seen from outside the box they run
  // counter-clockwise: for minimum X, the steps (0, 0, 3) and then (0, 2, 0) have a cross product
  // pointing towards negative X.
  const Case cases[] = {
      {-1, 0, 0, {{0, 0, 0}, {0, 0, 3}, {0, 2, 3}, {0, 2, 0}}},
      {1, 0, 0, {{1, 2, 0}, {1, 2, 3}, {1, 0, 3}, {1, 0, 0}}},
      {0, -1, 0, {{1, 0, 0}, {1, 0, 3}, {0, 0, 3}, {0, 0, 0}}},
      {0, 1, 0, {{0, 2, 0}, {0, 2, 3}, {1, 2, 3}, {1, 2, 0}}},
      {0, 0, -1, {{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 0, 0}}},
      {0, 0, 1, {{1, 0, 3}, {1, 2, 3}, {0, 2, 3}, {0, 0, 3}}},
      {1, 1, 0, {{1, 2, 0}, {1, 2, 3}, {1, 0, 3}, {1, 0, 0}}},   // X decides first
      {2, 0, -1, {{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 0, 0}}},  // 2 names nothing
  };
  for (const Case& c : cases) {
    Vector3f points[4];
    KPickableBBoxElement::setPickedPointsFromFaceXYZ(points, c.x, c.y, c.z, box);
    for (int i = 0; i < 4; ++i)
      expectVec(points[i], c.corners[i][0], c.corners[i][1], c.corners[i][2]);
  }

  // A triple of zeros selects no face, so the caller's array must keep its sentinel values of 7.
  Vector3f points[4] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
  KPickableBBoxElement::setPickedPointsFromFaceXYZ(points, 0, 0, 0, box);
  for (const Vector3f& p : points) expectVec(p, 7, 7, 7);

  // The member form works on the element's own picked X, Y, Z.
  KPickableBBoxElement b;
  b.setBBox(box);
  // The triple has to be set before the call below, which takes no arguments and reads it along
  // with the stored box.
  b.setPickedXYZ(0, 0, 1);
  b.setPickedPointsFromFaceXYZ();
  expectVec(b.getPickedPoints()[0], 1, 0, 3);
  expectVec(b.getPickedPoints()[3], 0, 0, 3);
}

TEST(KPickableBBoxElementTest, FaceCentres) {
  KPickableBBoxElement b;
  b.setBBox(box123());
  struct Case {
    int x, y, z;
    float cx, cy, cz;
  };
  // The result starts as the box centre (0.5, 1, 1.5), and the selected face replaces one
  // coordinate with its minimum or maximum. With 0, 1, 1 the Y face wins and Z stays at 1.5; with
  // all zeros the box centre itself comes back.
  const Case cases[] = {
      {0, 0, 0, 0.5f, 1, 1.5f},  {-1, 0, 0, 0, 1, 1.5f},   {1, 0, 0, 1, 1, 1.5f},
      {0, -1, 0, 0.5f, 0, 1.5f}, {0, 1, 0, 0.5f, 2, 1.5f}, {0, 0, -1, 0.5f, 1, 0},
      {0, 0, 1, 0.5f, 1, 3},     {0, 1, 1, 0.5f, 2, 1.5f},
  };
  for (const Case& c : cases) {
    Vector3f out;
    b.getFaceCenterFromFaceXYZ(out, c.x, c.y, c.z);
    expectVec(out, c.cx, c.cy, c.cz);
  }
}

TEST(KPickableItemColorsTest, Constructors) {
  const KPickableItemColors d;
  EXPECT_EQ(d.color0, Color(Color::YELLOW, 1));
  EXPECT_EQ(d.color1, Color(Color::WHITE, 1));
  EXPECT_EQ(d.color2, Color(Color::WHITE, 1));

  const Color red(1, 0, 0, 0.5f);
  const KPickableItemColors c(red);
  EXPECT_EQ(c.color0, red);
  EXPECT_EQ(c.color2, red);

  // A vector carries no alpha, so the colour built from it is opaque.
  const KPickableItemColors v(Vector3f(0, 1, 0));
  EXPECT_EQ(v.color1, Color(0, 1, 0, 1));
}
