/*
 * Checks the helpers that derive tangents, normals and travel directions from a run of points, and
 * those that use tangents to interpolate between points or insert new ones. Expected values come
 * from small planar outlines, so each can be recomputed by hand from the chords. Many outputs are
 * bare pointers into arrays the caller has already sized. Outputs prefilled with a marker value
 * show that a rejected call writes nothing.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxSequenceTangents.h"

#include <cmath>

using E = VxInterpolatedTypeEnum;

namespace {

// The size check leaves this helper on a mismatch, which keeps the loop inside both arrays; the
// calling test still continues.
void expectVectors(const QsArray<Vector3f>& got, const QsArray<Vector3f>& want, float eps = 1e-5f) {
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < got.size(); ++i)
    EXPECT_TRUE(got[i].equalsEps(want[i], eps))
        << i << ": " << got[i].x() << " " << got[i].y() << " " << got[i].z();
}

const QsArray<Vector3f> kCorner = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0)};

}  // namespace

TEST(VxSequenceTangentsTest, TangentsOfEachType) {
  struct Case {
    E::e_interpolateType type;
    float t;
    QsArray<Vector3f> points;
    bool closed;
    QsArray<Vector3f> tangents;
  };
  const QsArray<Vector3f> line = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)};
  // At the corner, cardinal gives t * (next - previous) = 0.5 * (1, 1, 0). Weighted chords give t
  // * incoming + (1 - t) * outgoing = (0.25, 0.75, 0). The unit bisector adds unit chords without
  // normalising, hence (2, 0, 0) on the straight line. In the closed two-point row that blend
  // would cancel to zero, so the chord itself is expected at both points.
  const Case cases[] = {
      {E::e_unitBisector, 0, kCorner, false, {Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)}},
      {E::e_cardinal, 0.5f, kCorner, false, {Vector3f(0.5f, 0, 0), Vector3f(0.5f, 0.5f, 0), Vector3f(0, 0.5f, 0)}},
      {E::e_weightedChords, 0.25f, kCorner, false,
       {Vector3f(0.75f, 0, 0), Vector3f(0.25f, 0.75f, 0), Vector3f(0, 0.25f, 0)}},
      {E::e_cardinalUnit, 0.5f, kCorner, false, {Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)}},
      {E::e_straightBisector, 0, line, false, {Vector3f(1, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0)}},
      {E::e_unitBisector, 0, line, false, {Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(1, 0, 0)}},
      {E::e_cardinal, 1, kCorner, true, {Vector3f(0, -1, 0), Vector3f(1, 1, 0), Vector3f(-1, 0, 0)}},
      {E::e_weightedChords, 0.5f, {Vector3f(0, 0, 0), Vector3f(3, 4, 0)}, true,
       {Vector3f(3, 4, 0), Vector3f(3, 4, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " closed " << c.closed);
    // An entry the call fails to write keeps its 9s and fails the comparison.
    QsArray<Vector3f> T(c.points.size(), Vector3f(9, 9, 9));
    computeAllTangents(T.begin(), c.points.begin(), c.points.size(), c.closed, c.type, c.t);
    expectVectors(T, c.tangents);
  }
  // The caller's tangents are left alone.
  QsArray<Vector3f> T(3, Vector3f(9, 9, 9));
  computeAllTangents(T.begin(), kCorner.begin(), 3, false, E::e_userTangents, 0.5f);
  EXPECT_EQ(T[1], Vector3f(9, 9, 9));
  // One point at a time; an open end takes the point itself as its missing neighbour.
  Vector3f one;
  computeTangent(one, 1, kCorner.begin(), 3, false, E::e_unitBisector, 0);
  EXPECT_TRUE(one.equalsEps(Vector3f(1, 1, 0), 1e-6f));
  computeTangent(one, 0, kCorner.begin(), 3, false, E::e_cardinal, 0.5f);
  EXPECT_TRUE(one.equalsEps(Vector3f(0.5f, 0, 0), 1e-6f));
  // Closing makes point 2 the previous neighbour: 0.5 * ((1, 0, 0) - (1, 1, 0)) = (0, -0.5, 0).
  computeTangent(one, 0, kCorner.begin(), 3, true, E::e_cardinal, 0.5f);
  EXPECT_TRUE(one.equalsEps(Vector3f(0, -0.5f, 0), 1e-6f));
  Vector3f untouched(7, 7, 7);
  // Index 3 is one past the last point, and the next call gives the unit cardinal type a weight of
  // 0.
  computeTangent(untouched, 3, kCorner.begin(), 3, false, E::e_unitBisector, 0);
  computeTangent(untouched, 1, kCorner.begin(), 3, false, E::e_cardinalUnit, 0);
  EXPECT_EQ(untouched, Vector3f(7, 7, 7));
}

TEST(VxSequenceTangentsTest, NormalsAndVectorRepairs) {
  const QsArray<Vector3f> square = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
  QsArray<Vector3f> N(4);
  computeAllNormals(N.begin(), square.begin(), 4, true);
  expectVectors(N, QsArray<Vector3f>(4, Vector3f(0, 0, 1)));
  // Without the closing chord an end point has a single chord and no plane, so its normal is zero.
  // The binormals below read this N.
  computeAllNormals(N.begin(), square.begin(), 4, false);
  expectVectors(N, {Vector3f(), Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f()});
  QsArray<Vector3f> Bn(4);
  const QsArray<Vector3f> T(4, Vector3f(1, 0, 0));
  // Tangent cross normal, in that order: (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
  computeAllBinormals(Bn.begin(), T.begin(), N.begin(), 4);
  EXPECT_TRUE(Bn[1].equalsEps(Vector3f(0, -1, 0), 1e-6f));

  QsArray<Vector3f> V = {Vector3f(0, 0, 0), Vector3f(0, 2, 0), Vector3f(0, 0, 0)};
  // Null entries take the direction of a non-null neighbour. An array of null vectors has none to
  // copy and fails, while a count of zero succeeds.
  EXPECT_TRUE(normalizeAndFillNullVectors(V.begin(), 3));
  expectVectors(V, QsArray<Vector3f>(3, Vector3f(0, 1, 0)));
  QsArray<Vector3f> zeros(3);
  EXPECT_FALSE(normalizeAndFillNullVectors(zeros.begin(), 3));
  EXPECT_FALSE(normalizeAndFillNullVectors(nullptr, 3));
  EXPECT_TRUE(normalizeAndFillNullVectors(zeros.begin(), 0));

  QsArray<Vector3f> flips = {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(1, 0, 0)};
  EXPECT_TRUE(propagateTheSameOrientation(flips.begin(), 3));
  expectVectors(flips, QsArray<Vector3f>(3, Vector3f(1, 0, 0)));
}

TEST(VxSequenceTangentsTest, DirectionsOfTravelAndOffsets) {
  const QsArray<Vector3f> back = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 1, 0)};
  QsArray<Vector3f> out;
  // The second pointer addresses the last point itself, not one past it. At point 1 the path
  // doubles back, so the unit chords (1, 0, 0) and (-1, 0, 0) cancel; the outgoing one is expected
  // instead of a null vector.
  Tangentes(out, back.begin(), back.end() - 1, false, false);
  ASSERT_EQ(out.size(), 4);
  EXPECT_TRUE(out[1].equalsEps(Vector3f(-1, 0, 0), 1e-6f));
  EXPECT_TRUE(out[0].equalsEps(Vector3f(1, 0, 0), 1e-6f));
  EXPECT_TRUE(out[3].equalsEps(Vector3f(0, 1, 0), 1e-6f));
  EXPECT_TRUE(Tangente(kCorner.begin(), 3, 0, true, false).equalsEps(Vector3f(1, 0, 0), 1e-6f));
  const float h = std::sqrt(0.5f);
  EXPECT_TRUE(Tangente(kCorner.begin(), 3, 1, true, false).equalsEps(Vector3f(h, h, 0), 1e-6f));
  // An outline that comes back to its start: both ends take the direction through the joint.
  const QsArray<Vector3f> loop = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 0, 0)};
  // Taken alone, the first chord gives (1, 0, 0) and the last one (-h, -h, 0), so the two calls
  // agree only when the joint is recognised.
  const Vector3f joint = ExtremityTangent(loop.begin(), 4, true, false);
  EXPECT_TRUE(joint.equalsEps(ExtremityTangent(loop.begin(), 4, false, false), 1e-6f));

  const QsArray<Vector3f> line = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)};
  // A straight line has no bend to choose a side, so its direction turned 90 degrees
  // counterclockwise is expected. The second flag reverses it.
  Courbures(out, line.begin(), line.end() - 1, false, false, false);
  expectVectors(out, QsArray<Vector3f>(3, Vector3f(0, 1, 0)));
  Courbures(out, line.begin(), line.end() - 1, false, true, false);
  expectVectors(out, QsArray<Vector3f>(3, Vector3f(0, -1, 0)));
  // The corner gets the sum of both turned chords, (0, 1, 0) + (-1, 0, 0), not normalised.
  Courbures(out, kCorner.begin(), kCorner.end() - 1, false, false, true);
  expectVectors(out, {Vector3f(0, 1, 0), Vector3f(-1, 1, 0), Vector3f(-1, 0, 0)});
}

TEST(VxSequenceTangentsTest, InterpolationAndInsertion) {
  const Vector3f P0(0, 0, 0), P1(2, 0, 0), T0(1, 1, 0), T1(0, 1, 0);
  Vector3f out;
  // At 0.5 the cubic Hermite weights are 0.5 for each point and 0.125 and -0.125 for the tangents,
  // giving (1.125, 0, 0).
  interpolate(out, P0, P1, &T0, &T1, 0.5f, 1);
  EXPECT_TRUE(out.equalsEps((P0 + P1) * 0.5f + (T0 - T1) * 0.125f, 1e-6f));
  interpolate(out, P0, P1, nullptr, nullptr, 0.25f, 0);
  EXPECT_TRUE(out.equalsEps(Vector3f(0.5f, 0, 0), 1e-6f));

  // The closing segment uses the last and first tangents.
  const QsArray<Vector3f> tri = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
  const QsArray<Vector3f> T = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
  // Segment 2 runs from point 2 back to point 0, which gives (-0.125, 0.5, 0.125).
  interpolate(out, tri.begin(), 3, true, 2, 0.5f, E::e_userTangents, T.begin());
  Vector3f expected;
  interpolate(expected, tri[2], tri[0], &T[2], &T[0], 0.5f, 1);
  EXPECT_TRUE(out.equalsEps(expected, 1e-6f));
  // Hermite types without tangents interpolate straight rather than read through null.
  for (int type : {1, 2}) {
    interpolate(out, tri.begin(), 3, false, 0, 0.5f, type, nullptr);
    EXPECT_TRUE(out.equalsEps(Vector3f(0.5f, 0, 0), 1e-6f));
  }
  Vector3f untouched(7, 7, 7);
  // An open run of three points has segments 0 and 1 only; a negative index is refused even when
  // closed.
  interpolate(untouched, tri.begin(), 3, false, 2, 0.5f, 0, nullptr);
  interpolate(untouched, tri.begin(), 3, true, -1, 0.5f, 0, nullptr);
  EXPECT_EQ(untouched, Vector3f(7, 7, 7));

  const QsArray<Vector3f> P = {Vector3f(0, 0, 0), Vector3f(3, 0, 0), Vector3f(4, 0, 0)};
  QsArray<int> counts;
  QsArray<Vector3f> points(5);
  addPointsToPolyline(points.begin(), &counts, P.begin(), 3, false, 2, E::e_unitBisector, nullptr);
  EXPECT_EQ(counts, (QsArray<int>{2, 0}));
  expectVectors(points, {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0),
                         Vector3f(4, 0, 0)});
  // Lengths 2 and 1.5 with two points: the first segment is chosen twice.
  const QsArray<Vector3f> Q = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(3.5f, 0, 0)};
  int two[2];
  // The result fits a ranking by length over points already added: after one point the first
  // segment still counts 2 / 1 = 2, ahead of 1.5. Ranking by the resulting pieces, 2 / 2 = 1,
  // would pick the second.
  dispatchPoints(two, Q.begin(), 3, false, 2);
  EXPECT_EQ(two[0], 2);
  EXPECT_EQ(two[1], 0);

  // Two parts spread apart.
  QsArray<Vector3f> parts(6);
  // Two points land at the thirds of the first segment and one halfway along the second, hence six
  // slots.
  addPointsToPolyline(parts.begin(), P.begin(), 3, false, 2, 1, 1, E::e_unitBisector, nullptr);
  expectVectors(parts, {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0),
                        Vector3f(3.5f, 0, 0), Vector3f(4, 0, 0)});

  // The polyline form. A segment is chosen twice before an equal one is considered.
  VxPolylineData src;
  src.m_points = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 2, 0), Vector3f(0, 2, 0)};
  src.m_closed = true;
  VxPolylineData dense;
  addPointsToPolyline(dense, &counts, VxPolylineDataPtr(src), 4, E::e_unitBisector, nullptr);
  EXPECT_TRUE(dense.m_closed);
  ASSERT_EQ(dense.m_points.size(), 8);
  EXPECT_EQ(counts, (QsArray<int>{2, 2, 0, 0}));
  // Point 1 sits at index 3, after two added points, so index 4 is a third of the way up the next
  // side.
  EXPECT_TRUE(dense.m_points[4].equalsEps(Vector3f(2, 2.0f / 3, 0), 1e-6f));
  EXPECT_TRUE(dense.m_points[7].equalsEps(Vector3f(0, 2, 0), 1e-6f));
  // The closing segment receives its own points.
  addPointsToPolyline(dense, &counts, VxPolylineDataPtr(src), 8, E::e_unitBisector, nullptr);
  EXPECT_EQ(counts, (QsArray<int>{2, 2, 2, 2}));
  // Index 9 holds the last given point, so 11 is two thirds down the closing side: 2 - 4 / 3 = 2 /
  // 3.
  EXPECT_TRUE(dense.m_points[11].equalsEps(Vector3f(0, 2.0f / 3, 0), 1e-5f));
  // Caller's tangents of the wrong length leave out unchanged.
  const QsArray<Vector3f> wrong(2);
  VxPolylineData kept = dense;
  addPointsToPolyline(kept, nullptr, VxPolylineDataPtr(src), 4, E::e_userTangents, &wrong);
  EXPECT_EQ(kept.m_points, dense.m_points);
  // A negative total copies the points; a source viewing out's own points is read safely.
  addPointsToPolyline(kept, nullptr, VxPolylineDataPtr(kept), -3, E::e_unitBisector, nullptr);
  EXPECT_EQ(kept.m_points, dense.m_points);
}
