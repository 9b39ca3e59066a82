/*
 * Tests planar contours (PLINE) and the areas made of them (POLYAREA): preparing, copying, point
 * containment, self-crossing checks, validity and the placing of holes. contourOf turns x, y pairs
 * into a ring of vertices with z = 0 and prepares it, so a test starts with the count, box and
 * orientation flag set. The fixture frees what contour() and area() hand out; a contour made
 * directly with contourOf has to be given to an area or deleted by the test itself. Orientation
 * carries meaning throughout: outer contours run counter-clockwise, holes clockwise.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "geometry/Operation/Boolean/POLYAREA.h"

namespace PolyAreaTests {

using Points = std::vector<std::pair<float, float>>;

// A contour through the points, prepared (count, box, orientation) without optimising.
PLINE* contourOf(const Points& points, bool optimize = false) {
  // The first point becomes the contour's head vertex, so the list must not be empty and the loop
  // below starts at index 1.
  const float first[3] = {points[0].first, points[0].second, 0.0f};
  PLINE* c = PLINE::poly_NewContour(first);
  for (size_t i = 1; i < points.size(); ++i) {
    const float P[3] = {points[i].first, points[i].second, 0.0f};
    // The vertices form a ring, so m_head.prev is the last one so far; inserting after it keeps
    // the order of the points.
    PLINE::poly_InclVertex(c->m_head.prev, newVertex(P));
  }
  PLINE::poly_PreContour(c, optimize);
  return c;
}

// An area owning its contours, freed with the fixture.
class PolyAreaTest : public ::testing::Test {
protected:
  ~PolyAreaTest() override {
    // The loop variable is a copy: poly_DelContour sets that copy to null, and the vector keeps
    // its old pointers, which nothing reads afterwards.
    for (PLINE* c : m_contours) PLINE::poly_DelContour(&c);
    for (POLYAREA* a : m_areas) POLYAREA::poly_Free(&a);
  }
  PLINE* contour(const Points& points, bool optimize = false) {
    m_contours.push_back(contourOf(points, optimize));
    return m_contours.back();
  }
  // An area of an outer contour and holes (the contours become the area's).
  POLYAREA* area(const Points& outer, std::initializer_list<Points> holes = {}) {
    POLYAREA* a = POLYAREA::poly_Create();
    // The contours are linked by hand, outer first and the holes after it through next, so that no
    // check on insertion stops a test from building an invalid area.
    a->m_contours = contourOf(outer);
    PLINE* last = a->m_contours;
    for (const Points& hole : holes) last = last->next = contourOf(hole);
    m_areas.push_back(a);
    return a;
  }

  // A contour listed here must not also belong to an area in m_areas, or it would be freed twice.
  std::vector<PLINE*> m_contours;
  std::vector<POLYAREA*> m_areas;
};

const Points kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Points kBig = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST_F(PolyAreaTest, OrientationFollowsTheSignedArea) {
  PLINE* c = contour(kSquare);
  EXPECT_EQ(c->m_count, 4u);
  EXPECT_EQ(c->m_flags, uint32_t(kOrientation));
  EXPECT_FLOAT_EQ(c->xmax, 1.0f);
  PLINE::poly_InvContour(c);
  EXPECT_EQ(c->m_flags & kOrientation, 0u);
  // Computing the orientation afresh from the vertices still gives a clear flag, so the inversion
  // reversed the ring itself and not just the flag.
  PLINE::poly_PreContour(c, false);
  EXPECT_EQ(c->m_flags, 0u) << "a clockwise contour";
  // Two vertices keep the flags they had.
  PLINE* segment = contour({{0, 0}, {1, 0}});
  segment->m_flags = 0x1003;
  PLINE::poly_PreContour(segment, false);
  EXPECT_EQ(segment->m_flags, 0x1003u);
}

TEST_F(PolyAreaTest, OptimisingMergesNeighboursButNotTheLastWithTheHead) {
  // The second and third points differ by only 0.0000005 in y, so they merge and four points
  // become three.
  PLINE* doubled = contour({{0, 0}, {1, 0}, {1, 0.0000005f}, {0, 1}}, true);
  EXPECT_EQ(doubled->m_count, 3u);
  // Here the last point equals the head exactly, yet both stay and the count remains 4.
  PLINE* closedCopy = contour({{0, 0}, {1, 0}, {0, 1}, {0, 0}}, true);
  EXPECT_EQ(closedCopy->m_count, 4u);
}

TEST_F(PolyAreaTest, CopyKeepsPositionsCountAndFlagsAndDropsLinks) {
  PLINE* c = contour(kSquare);
  c->m_head.next->m_flags = 2;
  // The link points into the source contour; carried over, it would tie the copy to vertices it
  // does not own.
  c->m_head.next->m_crossLink = &c->m_head;
  PLINE* copy = nullptr;
  ASSERT_TRUE(PLINE::poly_CopyContour(&copy, c));
  EXPECT_EQ(copy->m_count, 4u);
  EXPECT_EQ(copy->m_flags, c->m_flags);
  EXPECT_EQ(copy->m_head.next->m_flags, 2u);
  EXPECT_EQ(copy->m_head.next->m_crossLink, nullptr);
  // The vertex before the head is the last one, (0, 1), which shows that the copied ring is closed
  // backwards too.
  EXPECT_EQ(copy->m_head.prev->m_point[1], 1.0f);
  PLINE::poly_DelContour(&copy);
  EXPECT_EQ(copy, nullptr);
  PLINE::poly_DelContour(nullptr);
  POLYAREA::poly_Free(nullptr);
}

TEST_F(PolyAreaTest, PointInContour) {
  PLINE* c = contour(kSquare);
  // The point at y = 1.00005 lies just above the top edge and must already count as outside.
  const struct {
    float x, y;
    int inside;
  } cases[] = {
      {0.5f, 0.5f, 1}, {1.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 1.00005f, 0},
      {0.99f, 0.01f, 1}, {0.5f, -0.2f, 0},
  };
  for (const auto& k : cases) {
    const float P[3] = {k.x, k.y, 0.0f};
    EXPECT_EQ(PLINE::poly_InsideContour(c, P), k.inside) << k.x << ", " << k.y;
  }
  // Only the inner contour's first vertex is tested, after the boxes.
  EXPECT_EQ(PLINE::poly_ContourInContour(contour(kBig), contour({{2, 2}, {3, 2}, {3, 3}})), 1);
  // The big square starts at (0, 0), a corner of the unit square, so it is the 10 x 10 box not
  // fitting into the 1 x 1 box that settles this case.
  EXPECT_EQ(PLINE::poly_ContourInContour(c, contour(kBig)), 0);
}

TEST_F(PolyAreaTest, SelfCrossingContoursAreBadTouchingOnesAreNot) {
  // poly_ChkContour returns true for a bad contour, so EXPECT_FALSE means the contour is accepted.
  EXPECT_FALSE(PLINE::poly_ChkContour(contour(kSquare)));
  EXPECT_TRUE(PLINE::poly_ChkContour(contour({{0, 0}, {1, 1}, {1, 0}, {0, 1}})))
      << "a figure-eight";
  // A clockwise loop hanging from the top edge at (2, 4): the contour touches itself there from
  // outside its inside.
  EXPECT_FALSE(PLINE::poly_ChkContour(
      contour({{0, 0}, {4, 0}, {4, 4}, {2, 4}, {3, 3}, {1, 3}, {2, 4}, {0, 4}})));
  // A vertex on the middle of another edge.
  EXPECT_TRUE(PLINE::poly_ChkContour(contour({{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}})));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A coordinate that is not a number makes the contour bad instead of slipping through the
  // comparisons.
  EXPECT_TRUE(PLINE::poly_ChkContour(contour({{0, 0}, {1, 0}, {nan, 1}})));
}

TEST_F(PolyAreaTest, ValidAreas) {
  const Points hole = {{2, 2}, {2, 3}, {3, 3}, {3, 2}};  // clockwise
  EXPECT_TRUE(POLYAREA::poly_Valid(area(kBig, {hole})));
  EXPECT_FALSE(POLYAREA::poly_Valid(area(kBig, {{{2, 2}, {3, 2}, {3, 3}, {2, 3}}})))
      << "a counter-clockwise hole";
  // The edges (2, 3)-(3, 2) and (3, 3)-(2, 2) cross at (2.5, 2.5).
  EXPECT_FALSE(POLYAREA::poly_Valid(area(kBig, {{{2, 2}, {2, 3}, {3, 2}, {3, 3}}})))
      << "a hole crossing itself";
  EXPECT_FALSE(POLYAREA::poly_Valid(area(kBig, {{{12, 2}, {12, 3}, {13, 3}, {13, 2}}})))
      << "a hole outside";
  EXPECT_FALSE(POLYAREA::poly_Valid(area({{0, 0}, {0, 1}, {1, 1}, {1, 0}})))
      << "a clockwise outer contour";
  EXPECT_FALSE(POLYAREA::poly_Valid(nullptr));
  // P is the middle of the hole and Q lies in the material between hole and outer contour, so only
  // Q is inside the area.
  const float P[3] = {2.5f, 2.5f, 0.0f};
  const float Q[3] = {5.0f, 5.0f, 0.0f};
  POLYAREA* holed = area(kBig, {hole});
  EXPECT_FALSE(POLYAREA::poly_CheckInside(holed, P));
  EXPECT_TRUE(POLYAREA::poly_CheckInside(holed, Q));
}

TEST_F(PolyAreaTest, HolesGoToTheInnermostContainingArea) {
  POLYAREA* ring = nullptr;
  // Both contours run counter-clockwise, so each opens an area of its own, while ring stays on the
  // first, the big square.
  for (const Points& outer : {kBig, Points{{1, 1}, {9, 1}, {9, 9}, {1, 9}}}) {
    ASSERT_TRUE(POLYAREA::poly_M_InclContour(&ring, contourOf(outer)));
  }
  // Only the first area is handed to the fixture; the second hangs on it through next.
  m_areas.push_back(ring);
  PLINE* hole = contourOf({{2, 2}, {2, 3}, {3, 3}, {3, 2}});
  ASSERT_TRUE(POLYAREA::poly_M_InclContour(&ring, hole));
  // The hole lies inside both squares, but the big one must not receive it: the smaller square
  // from 1 to 9 is the innermost.
  EXPECT_EQ(ring->m_contours->next, nullptr);
  EXPECT_EQ(ring->next->m_contours->next, hole);
  PLINE* outside = contourOf({{20, 2}, {20, 3}, {23, 3}, {23, 2}});
  EXPECT_FALSE(POLYAREA::poly_M_InclContour(&ring, outside));
  // A refused contour still belongs to the caller.
  PLINE::poly_DelContour(&outside);
  // Removing the hole again.
  POLYAREA::poly_M_ExclContour(ring, hole);
  EXPECT_EQ(ring->next->m_contours->next, nullptr);
  // Excluding only unlinks the hole, so it has to be deleted here.
  PLINE::poly_DelContour(&hole);
}

TEST(PolyAreaWedgeTest, WedgeAndSegmentCrossings) {
  // The wedge at the corner (1, 0) of a counter-clockwise square holds the square's inside.
  PLINE* c = contourOf(kSquare);
  // The head is (0, 0), so the vertex after it is the corner (1, 0).
  VNODE* corner = c->m_head.next;
  const float inside[3] = {0.5f, 0.5f, 0}, outside[3] = {1.5f, -0.5f, 0};
  EXPECT_TRUE(wedgeContains(inside, corner));
  EXPECT_FALSE(wedgeContains(outside, corner));
  // There is no fixture in this test, so the contour is freed by hand.
  PLINE::poly_DelContour(&c);

  const float X1[3] = {0, 0, 0}, X2[3] = {2, 0, 0};
  float S1[3] = {}, S2[3] = {};
  const float Y1[3] = {1, -1, 0}, Y2[3] = {1, 1, 0};
  // The return value is the number of crossing points: X runs along y = 0 and Y along x = 1, so
  // they meet once, at (1, 0).
  ASSERT_EQ(segmentCrossings(X1, X2, Y1, Y2, S1, S2), 1);
  EXPECT_FLOAT_EQ(S1[0], 1.0f);
  const float Z1[3] = {0.5f, 0, 0}, Z2[3] = {1.5f, 0, 0};
  ASSERT_EQ(segmentCrossings(X1, X2, Z1, Z2, S1, S2), 2) << "overlapping: Y's ends on X";
  EXPECT_FLOAT_EQ(S1[0], 0.5f);
  EXPECT_FLOAT_EQ(S2[0], 1.5f);
  const float W1[3] = {3, 1, 0}, W2[3] = {4, 1, 0};
  EXPECT_EQ(segmentCrossings(X1, X2, W1, W2, S1, S2), 0);
}

}  // namespace PolyAreaTests
