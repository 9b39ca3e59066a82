/*
 * Checks the operations on a single polyline, which is a point array with a closed flag: cleaning,
 * joining, rotating, block edits, comparison and tangents. Inputs mostly come from line(), and
 * EXPECT_POINTS reads the result back with pointsOf() and compares it with same(). Later tests go
 * through VxPolylineDataPtr, a view with its own closed flag over points that a polyline or a set
 * owns, so a change made through it reaches the owner's points but not the owner's flag.
 */
#include "geometry/Data/Geometry/VxGeomDataType.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

using GeometryTests::kA;
using GeometryTests::kB;
using GeometryTests::kC;
using GeometryTests::kD;
using GeometryTests::kE;

namespace {

VxPolylineData line(std::vector<Vector3f> points, bool closed = false) {
  VxPolylineData p;
  p.m_points.assign(points.data(), points.data() + points.size());
  p.m_closed = closed;
  return p;
}

std::vector<Vector3f> pointsOf(const VxPolylineData& p) { return {p.m_points.vbegin(), p.m_points.vend()}; }

bool same(const std::vector<Vector3f>& a, const std::vector<Vector3f>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!a[i].equals(b[i])) return false;
  return true;
}

// A macro, so that a failure names the line of the calling test, and variadic because the commas
// between the expected points split them into separate arguments.
#define EXPECT_POINTS(polyline, ...) EXPECT_TRUE(same(pointsOf(polyline), std::vector<Vector3f>{__VA_ARGS__}))

}  // namespace

TEST(VxPolylineDataTest, CleaningReportsDroppedPlusOne) {
  VxPolylineData p = line({kA, kA, kB, kB, kB, kC});
  int removed = -1;
  p.cleanPoints(removed, false);
  EXPECT_POINTS(p, kA, kB, kC);
  // Six points lose three, yet the count reads 4, one more than were dropped. The second pass
  // drops nothing and gives a plain 0, not 1.
  EXPECT_EQ(removed, 4);
  p.cleanPoints(removed, false);
  EXPECT_EQ(removed, 0);

  VxPolylineData empty;
  empty.cleanPoints(removed, true);
  EXPECT_EQ(removed, 0);
  EXPECT_TRUE(empty.m_points.empty());
}

TEST(VxPolylineDataTest, CleaningDetectsClosure) {
  const Vector3f nearA(0.000005f, 0, 0);
  VxPolylineData p = line({kA, kB, kC, nearA});
  int removed = 0;
  p.cleanPoints(removed, true);
  EXPECT_POINTS(p, kA, kB, kC);
  EXPECT_TRUE(p.m_closed);

  VxPolylineData q = line({kA, kB, kC, nearA});
  q.cleanPoints(removed, false);
  EXPECT_EQ(q.m_points.size(), 4);
  EXPECT_FALSE(q.m_closed);

  // Three equal points with closure detection leave no point at all, yet the closed flag is set,
  // so a closed polyline can be empty.
  VxPolylineData all = line({kA, kA, kA});
  all.cleanPoints(removed, true);
  EXPECT_TRUE(all.m_points.empty());
  EXPECT_TRUE(all.m_closed);
}

TEST(VxPolylineDataTest, AppendJoinsAtNearestEnds) {
  const Vector3f far1(5, 0, 0), far2(6, 0, 0);
  struct Case {
    std::vector<Vector3f> self, other, expected;
    bool closed;
  };
  // In the closing case C meets C and one copy goes, then the trailing A meets the leading A and
  // goes too: six points in, four out.
  const Case cases[] = {
      {{kA, kB}, {kC, kB}, {kA, kB, kC}, false},             // last-last, coinciding: the other's last dropped
      {{kA, kB}, {kA, kC}, {kB, kA, kC}, false},             // first-first: this reversed
      {{kA, kB}, {kC, kD}, {kA, kB, kC, kD}, false},         // last-first, apart: all appended
      {{kA, kB}, {far1, kA}, {far1, kA, kB}, false},         // first-last
      {{kA, kB, kC}, {kC, kD, kA}, {kA, kB, kC, kD}, true},  // the ends meet: closed, duplicate removed
      {{far1, far2}, {}, {far1, far2}, false},               // nothing to append
  };
  for (const Case& c : cases) {
    VxPolylineData p = line(c.self);
    p.appendData(line(c.other));
    EXPECT_TRUE(same(pointsOf(p), c.expected));
    EXPECT_EQ(p.m_closed, c.closed);
  }
}

TEST(VxPolylineDataTest, AppendTiesPreferLastLast) {
  // [A, B] and [B, A]: last-first and first-last tie at 0; last-first wins and the ends meet.
  VxPolylineData p = line({kA, kB});
  p.appendData(line({kB, kA}));
  EXPECT_TRUE(p.m_closed);
  EXPECT_POINTS(p, kA, kB);
  // Last-first and first-last tie: last-first wins.
  VxPolylineData q = line({kA, kB});
  // B meets B at distance 0, while the other end lies 3 above A, so it stays as a third point
  // instead of being merged into A as above.
  q.appendData(line({kB, kA + Vector3f(0, 0, 3)}));
  EXPECT_POINTS(q, kA, kB, kA + Vector3f(0, 0, 3));
}

TEST(VxPolylineDataTest, AppendToEmptyOrClosed) {
  VxPolylineData empty;
  empty.m_closed = false;
  empty.appendData(line({kA, kB}));
  EXPECT_POINTS(empty, kA, kB);

  VxPolylineData closed = line({kA, kB, kC}, true);
  closed.appendData(line({kD, kE}));
  EXPECT_EQ(closed.m_points.size(), 3);
  VxPolylineData open = line({kA, kB});
  // A closed polyline has no free end to join, so the append changes nothing when either side is
  // closed.
  open.appendData(line({kD, kE}, true));
  EXPECT_POINTS(open, kA, kB);
}

TEST(VxPolylineDataTest, RotationAndBlocks) {
  const Vector3f P[5] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  VxPolylineData p = line({P[0], P[1], P[2], P[3], P[4]});
  p.changeClosure(2);
  EXPECT_POINTS(p, P[2], P[3], P[4], P[0], P[1]);
  p.changeClosure(0);
  // Index 0 is already the start and 5 equals the point count, so neither call moves a point.
  p.changeClosure(5);
  EXPECT_POINTS(p, P[2], P[3], P[4], P[0], P[1]);

  const Vector3f X(9, 0, 0), Y(8, 0, 0), Z(7, 0, 0);
  VxPolylineData q = line({P[0], P[1], P[2], P[3]});
  // Positions may come in any order and refer to the array before the edit. Counts pair with them
  // by index, but new points are taken in ascending position order: X and Y go before P[1], Z
  // before P[3].
  const int positions[] = {3, 1};
  const int counts[] = {1, 2};
  const Vector3f points[] = {X, Y, Z};  // two for position 1 first, then one for position 3
  q.insertPoints(2, positions, counts, points);
  EXPECT_POINTS(q, P[0], X, Y, P[1], P[2], Z, P[3]);
  // The field holds the whole size after the edit, 4 + 3 = 7, not just the three new points.
  EXPECT_EQ(q.m_numAddedPoints, 7);

  // Z now sits at 5 and X, Y at 1 and 2. Removing one block must not shift the position given for
  // the other.
  const int erasePositions[] = {5, 1};
  const int eraseCounts[] = {1, 2};
  q.erasePoints(2, erasePositions, eraseCounts);
  EXPECT_POINTS(q, P[0], P[1], P[2], P[3]);
  EXPECT_EQ(q.m_numAddedPoints, 4);

  // Blocks outside the array are ignored.
  const int bad[] = {-3, 40};
  const int badCounts[] = {1, 5};
  q.insertPoints(2, bad, badCounts, points);
  q.erasePoints(2, bad, badCounts);
  EXPECT_EQ(q.m_points.size(), 4);
}

TEST(VxPolylineDataTest, EqualityIgnoresNormalsNotCoordinates) {
  VxPolylineData a = line({kA, kB});
  VxPolylineData b = line({kA, kB});
  b.m_normals.push_back(Vector3f(0, 0, 1));
  EXPECT_TRUE(a == b);
  VxPolylineData c = line({kA, kB + Vector3f(1e-7f, 0, 0)});
  // 1.0000001f is the next float above 1, so equality allows no tolerance on coordinates.
  c.m_points[1] = Vector3f(1.0000001f, 0, 0);
  EXPECT_FALSE(a == c);
  b.m_closed = true;
  EXPECT_TRUE(a != b);
}

TEST(VxPolylineDataTest, ClearKeepsFlagAndGeometryFunctions) {
  VxPolylineData p = line({kA, kB, kC}, true);
  p.m_numAddedPoints = 3;
  p.clearData();
  EXPECT_TRUE(p.m_closed);
  EXPECT_EQ(p.m_numAddedPoints, 0);

  const auto* type = static_cast<const VxGeomDataType*>(VxPolylineData::getDataClassType());
  EXPECT_STREQ(type->getName(), "PolylineData");
  VxPolylineData x = line({kA, kB}, true);
  VxPolylineData y = line({kC, kD, kE}, false);
  // Only the closed flags change hands here; the points stay with their objects.
  type->swapTopology(&x, &y);
  EXPECT_POINTS(x, kA, kB);
  EXPECT_FALSE(x.m_closed);
  EXPECT_TRUE(y.m_closed);
}

TEST(VxPolylineDataTest, ViewsCopiesAndReversal) {
  VxPolylineData p = line({kA, kB, kC}, true);
  const VxPolylineDataPtr view(p);
  EXPECT_EQ(view.size(), 3);
  EXPECT_TRUE(view.m_closed);
  VxPolylineData r;
  r.reversedCopy(view);
  EXPECT_POINTS(r, kC, kB, kA);
  EXPECT_TRUE(r.m_closed);
  EXPECT_EQ(r.m_numAddedPoints, 3);
  // Copying from a view of its own points.
  p.copyData(VxPolylineDataPtr(p.m_points.begin() + 1, p.m_points.end(), false));
  // The source lay inside p's own array, from index 1 to its end, so the copy has to cope with
  // overlapping source and destination.
  EXPECT_POINTS(p, kB, kC);

  // The braces keep this from parsing as a function declaration.
  const VxPolylineDataPtr none{VxPolylineData()};
  EXPECT_EQ(none.m_begin, nullptr);
  EXPECT_EQ(none.size(), 0);
}

TEST(VxPolylineDataTest, ViewOfSetPolylines) {
  VxPolylineSetData set;
  const Vector3f first[] = {kA, kB, kC};
  const Vector3f second[] = {kD, kE};
  set.addPolyline(first, 3, false);
  set.addPolyline(second, 2, true);
  const VxPolylineDataPtr v1(set, 1);
  EXPECT_EQ(v1.size(), 2);
  EXPECT_TRUE(v1.m_closed);
  EXPECT_TRUE(v1.m_begin->equals(kD));
  // Index 2 equals the polyline count; it gives an empty open view instead of reading past the
  // start offsets.
  const VxPolylineDataPtr past(set, 2);
  EXPECT_EQ(past.size(), 0);
  EXPECT_FALSE(past.m_closed);
  const VxPolylineDataPtr bad(set, 7);
  EXPECT_EQ(bad.size(), 0);
}

TEST(VxPolylineDataTest, CircularPermutationRewritesTheView) {
  VxPolylineData p = line({kA, kB, kC});
  VxPolylineDataPtr view(p);
  EXPECT_TRUE(view.circularPermutation(1));
  EXPECT_POINTS(p, kB, kC, kA);
  EXPECT_TRUE(view.m_closed);
  // The rotation happened inside p, but the closed flag was set on the view alone.
  EXPECT_FALSE(p.m_closed);
  EXPECT_TRUE(view.circularPermutation(0));
  EXPECT_FALSE(view.circularPermutation(3));
  EXPECT_FALSE(view.circularPermutation(-1));
}

TEST(VxPolylineDataTest, Tangents) {
  VxPolylineData open = line({kA, kB, kC});
  const VxPolylineDataPtr view(open);
  Vector3f t(7, 7, 7);
  // An open end has a single edge, so even mode 5 gives B - A. At an inner point mode 1 spans both
  // neighbours, C - A.
  view.tangent(t, 0, 5);
  EXPECT_TRUE(t.equals(kB - kA));
  view.tangent(t, 2, 1);
  EXPECT_TRUE(t.equals(kC - kB));
  view.tangent(t, 1, 1);
  EXPECT_TRUE(t.equals(kC - kA));

  VxPolylineData one = line({kA});
  // Fills t with a non-zero vector, so the zero expected below must have been written by the
  // one-point view.
  view.tangent(t, 0, 0);
  VxPolylineDataPtr(one).tangent(t, 0, 0);
  EXPECT_TRUE(t.equals(Vector3f()));

  // A closed square: at A the arriving edge comes from D (direction -y), the leaving one goes to B.
  VxPolylineData square = line({kA, kB, kC, kD}, true);
  const VxPolylineDataPtr sq(square);
  sq.tangentBegin(t, 0);
  EXPECT_TRUE(t.equalsEps(Vector3f(1, -1, 0), 1e-6f));
  // The second argument is the mode, not an index. Mode 1 takes next minus previous across the
  // closure: B - D at the first point, A - C at the last.
  sq.tangentBegin(t, 1);
  EXPECT_TRUE(t.equals(kB - kD));
  sq.tangentEnd(t, 1);
  EXPECT_TRUE(t.equals(kA - kC));
  t = Vector3f(5, 5, 5);
  sq.tangentBegin(t, 9);
  EXPECT_TRUE(t.equals(Vector3f(5, 5, 5)));

  // A cusp: the polyline doubles back at B; mode 2 gives the arriving direction.
  VxPolylineData cusp = line({kA, kB, kA + Vector3f(0.5f, 0, 0)}, false);
  VxPolylineDataPtr(cusp).tangentInside(t, 1, 2);
  EXPECT_TRUE(t.equalsEps(Vector3f(1, 0, 0), 1e-6f));
  // Mode 0 adds unit directions: arriving (1, 0, 0) and leaving (-1, 0, 0) cancel, although the
  // edges are 1 and 0.5 long.
  VxPolylineDataPtr(cusp).tangentInside(t, 1, 0);
  EXPECT_TRUE(t.equalsEps(Vector3f(0, 0, 0), 1e-6f));
}

#undef EXPECT_POINTS
