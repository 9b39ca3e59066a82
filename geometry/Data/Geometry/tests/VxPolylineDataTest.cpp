#include "geometry/Data/Geometry/VxGeomDataType.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const Vector3f A(0, 0, 0), B(1, 0, 0), C(1, 1, 0), D(0, 1, 0), E(0, 0, 1);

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

#define EXPECT_POINTS(polyline, ...) EXPECT_TRUE(same(pointsOf(polyline), std::vector<Vector3f>{__VA_ARGS__}))

}  // namespace

TEST(VxPolylineDataTest, CleaningReportsDroppedPlusOne) {
  VxPolylineData p = line({A, A, B, B, B, C});
  int removed = -1;
  p.cleanPoints(removed, false);
  EXPECT_POINTS(p, A, B, C);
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
  VxPolylineData p = line({A, B, C, nearA});
  int removed = 0;
  p.cleanPoints(removed, true);
  EXPECT_POINTS(p, A, B, C);
  EXPECT_TRUE(p.m_closed);

  VxPolylineData q = line({A, B, C, nearA});
  q.cleanPoints(removed, false);
  EXPECT_EQ(q.m_points.size(), 4);
  EXPECT_FALSE(q.m_closed);

  VxPolylineData all = line({A, A, A});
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
  const Case cases[] = {
      {{A, B}, {C, B}, {A, B, C}, false},           // last-last, coinciding: the other's last dropped
      {{A, B}, {A, C}, {B, A, C}, false},           // first-first: this reversed
      {{A, B}, {C, D}, {A, B, C, D}, false},        // last-first, apart: all appended
      {{A, B}, {far1, A}, {far1, A, B}, false},     // first-last
      {{A, B, C}, {C, D, A}, {A, B, C, D}, true},   // the ends meet: closed, duplicate removed
      {{far1, far2}, {}, {far1, far2}, false},      // nothing to append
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
  VxPolylineData p = line({A, B});
  p.appendData(line({B, A}));
  EXPECT_TRUE(p.m_closed);
  EXPECT_POINTS(p, A, B);
  // Last-first and first-last tie: last-first wins.
  VxPolylineData q = line({A, B});
  q.appendData(line({B, A + Vector3f(0, 0, 3)}));
  EXPECT_POINTS(q, A, B, A + Vector3f(0, 0, 3));
}

TEST(VxPolylineDataTest, AppendToEmptyOrClosed) {
  VxPolylineData empty;
  empty.m_closed = false;
  empty.appendData(line({A, B}));
  EXPECT_POINTS(empty, A, B);

  VxPolylineData closed = line({A, B, C}, true);
  closed.appendData(line({D, E}));
  EXPECT_EQ(closed.m_points.size(), 3);
  VxPolylineData open = line({A, B});
  open.appendData(line({D, E}, true));
  EXPECT_POINTS(open, A, B);
}

TEST(VxPolylineDataTest, RotationAndBlocks) {
  const Vector3f P[5] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  VxPolylineData p = line({P[0], P[1], P[2], P[3], P[4]});
  p.changeClosure(2);
  EXPECT_POINTS(p, P[2], P[3], P[4], P[0], P[1]);
  p.changeClosure(0);
  p.changeClosure(5);
  EXPECT_POINTS(p, P[2], P[3], P[4], P[0], P[1]);

  const Vector3f X(9, 0, 0), Y(8, 0, 0), Z(7, 0, 0);
  VxPolylineData q = line({P[0], P[1], P[2], P[3]});
  const int positions[] = {3, 1};
  const int counts[] = {1, 2};
  const Vector3f points[] = {X, Y, Z};  // two for position 1 first, then one for position 3
  q.insertPoints(2, positions, counts, points);
  EXPECT_POINTS(q, P[0], X, Y, P[1], P[2], Z, P[3]);
  EXPECT_EQ(q.m_numAddedPoints, 7);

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
  VxPolylineData a = line({A, B});
  VxPolylineData b = line({A, B});
  b.m_normals.push_back(Vector3f(0, 0, 1));
  EXPECT_TRUE(a == b);
  VxPolylineData c = line({A, B + Vector3f(1e-7f, 0, 0)});
  c.m_points[1] = Vector3f(1.0000001f, 0, 0);
  EXPECT_FALSE(a == c);
  b.m_closed = true;
  EXPECT_TRUE(a != b);
}

TEST(VxPolylineDataTest, ClearKeepsFlagAndGeometryFunctions) {
  VxPolylineData p = line({A, B, C}, true);
  p.m_numAddedPoints = 3;
  p.clearData();
  EXPECT_TRUE(p.m_closed);
  EXPECT_EQ(p.m_numAddedPoints, 0);

  const auto* type = static_cast<const VxGeomDataType*>(VxPolylineData::getDataClassType());
  EXPECT_STREQ(type->getName(), "PolylineData");
  VxPolylineData x = line({A, B}, true);
  VxPolylineData y = line({C, D, E}, false);
  type->swapTopology(&x, &y);
  EXPECT_POINTS(x, A, B);
  EXPECT_FALSE(x.m_closed);
  EXPECT_TRUE(y.m_closed);
}

TEST(VxPolylineDataTest, ViewsCopiesAndReversal) {
  VxPolylineData p = line({A, B, C}, true);
  const VxPolylineDataPtr view(p);
  EXPECT_EQ(view.size(), 3);
  EXPECT_TRUE(view.m_closed);
  VxPolylineData r;
  r.reversedCopy(view);
  EXPECT_POINTS(r, C, B, A);
  EXPECT_TRUE(r.m_closed);
  EXPECT_EQ(r.m_numAddedPoints, 3);
  // Copying from a view of its own points.
  p.copyData(VxPolylineDataPtr(p.m_points.begin() + 1, p.m_points.end(), false));
  EXPECT_POINTS(p, B, C);

  const VxPolylineDataPtr none{VxPolylineData()};
  EXPECT_EQ(none.m_begin, nullptr);
  EXPECT_EQ(none.size(), 0);
}

TEST(VxPolylineDataTest, ViewOfSetPolylines) {
  VxPolylineSetData set;
  const Vector3f first[] = {A, B, C};
  const Vector3f second[] = {D, E};
  set.addPolyline(first, 3, false);
  set.addPolyline(second, 2, true);
  const VxPolylineDataPtr v1(set, 1);
  EXPECT_EQ(v1.size(), 2);
  EXPECT_TRUE(v1.m_closed);
  EXPECT_TRUE(v1.m_begin->equals(D));
  const VxPolylineDataPtr past(set, 2);
  EXPECT_EQ(past.size(), 0);
  EXPECT_FALSE(past.m_closed);
  const VxPolylineDataPtr bad(set, 7);
  EXPECT_EQ(bad.size(), 0);
}

TEST(VxPolylineDataTest, CircularPermutationRewritesTheView) {
  VxPolylineData p = line({A, B, C});
  VxPolylineDataPtr view(p);
  EXPECT_TRUE(view.circularPermutation(1));
  EXPECT_POINTS(p, B, C, A);
  EXPECT_TRUE(view.m_closed);
  EXPECT_FALSE(p.m_closed);
  EXPECT_TRUE(view.circularPermutation(0));
  EXPECT_FALSE(view.circularPermutation(3));
  EXPECT_FALSE(view.circularPermutation(-1));
}

TEST(VxPolylineDataTest, Tangents) {
  VxPolylineData open = line({A, B, C});
  const VxPolylineDataPtr view(open);
  Vector3f t(7, 7, 7);
  view.tangent(t, 0, 5);
  EXPECT_TRUE(t.equals(B - A));
  view.tangent(t, 2, 1);
  EXPECT_TRUE(t.equals(C - B));
  view.tangent(t, 1, 1);
  EXPECT_TRUE(t.equals(C - A));

  VxPolylineData one = line({A});
  view.tangent(t, 0, 0);
  VxPolylineDataPtr(one).tangent(t, 0, 0);
  EXPECT_TRUE(t.equals(Vector3f()));

  // A closed square: at A the arriving edge comes from D (direction -y), the leaving one goes to B.
  VxPolylineData square = line({A, B, C, D}, true);
  const VxPolylineDataPtr sq(square);
  sq.tangentBegin(t, 0);
  EXPECT_TRUE(t.equalsEps(Vector3f(1, -1, 0), 1e-6f));
  sq.tangentBegin(t, 1);
  EXPECT_TRUE(t.equals(B - D));
  sq.tangentEnd(t, 1);
  EXPECT_TRUE(t.equals(A - C));
  t = Vector3f(5, 5, 5);
  sq.tangentBegin(t, 9);
  EXPECT_TRUE(t.equals(Vector3f(5, 5, 5)));

  // A cusp: the polyline doubles back at B; mode 2 gives the arriving direction.
  VxPolylineData cusp = line({A, B, A + Vector3f(0.5f, 0, 0)}, false);
  VxPolylineDataPtr(cusp).tangentInside(t, 1, 2);
  EXPECT_TRUE(t.equalsEps(Vector3f(1, 0, 0), 1e-6f));
  VxPolylineDataPtr(cusp).tangentInside(t, 1, 0);
  EXPECT_TRUE(t.equalsEps(Vector3f(0, 0, 0), 1e-6f));
}
