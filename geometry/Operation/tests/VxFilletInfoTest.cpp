/*
 * Exercises the record kept for one filleted point, without running the surface algorithm around
 * it. Each corner test builds a record whose edge and face arcs follow the fan of faces, then lets
 * the record place its geometry. For sphere and torus corners IntersectWithSphere comes first and
 * ComputeSphereTorusArcsPoints then runs on the same record, while DieCorner fills a rounded point
 * in one call. The arc points land in a shared output mesh and the arcs refer to them by index, so
 * the closing checks compare the indices of neighbouring arcs.
 */
#include "core/LUDecomp.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Operation/Fillets/VxFilletGeometry.h"
#include "geometry/Operation/Fillets/VxFilletInfo.h"
#include "geometry/Operation/tests/FilletTestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The record of a point with the given fan: edge k lies between faces k - 1 and k.
VxFilletInfo filletRecord(float r, const std::vector<int>& edgeIndices, const std::vector<int>& faces) {
  VxFilletInfo info;
  info.m_radius = info.m_radius2 = r;
  // The arrays need their final size first, because the loops below initialise existing elements
  // by index.
  info.m_edgeArcs.resize(edgeIndices.size());
  info.m_faceArcs.resize(faces.size());
  for (size_t k = 0; k < edgeIndices.size(); ++k) info.m_edgeArcs[k].Init_FILLET_ARC(edgeIndices[k]);
  for (size_t k = 0; k < faces.size(); ++k) info.m_faceArcs[k].Init_FILLET_ARC(faces[k]);
  return info;
}

}  // namespace

TEST(VxFilletInfoTest, CubeCornerBecomesASphereCorner) {
  const VxFaceSetData cube = FilletTests::unitCube();
  // Point 6 = (1, 1, 1) with faces top (1), right (5), back (3); edges 6-7, 6-5, 6-2.
  const QsArray<VxEdgeData> edges = {VxEdgeData(6, 7), VxEdgeData(5, 6), VxEdgeData(2, 6)};
  const float r = 0.2f;
  // Range 0 gives one stored point per arc and range 2 gives four, so the output holds 3 and then
  // 12 points.
  for (int range : {0, 2}) {
    VxFilletInfo info = filletRecord(r, {0, 1, 2}, {1, 5, 3});
    VxFaceSetData out;
    info.IntersectWithSphere(out, cube, edges, 6, range);
    ASSERT_TRUE(info.m_flags & VxFilletInfo::SPHERE);
    const Vector3f m = info.m_center;
    // The centre lies r inside each of the three face planes, so every coordinate is 1 - 0.2 =
    // 0.8.
    EXPECT_TRUE(m.equalsEps(Vector3f(0.8f, 0.8f, 0.8f), 1e-5f));
    ASSERT_EQ(info.m_cornerPoints.size(), 4);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR((info.m_cornerPoints[i] - m).norm(), r, 1e-5f);
      EXPECT_TRUE(isInFaceCorner(cube, info.m_faceArcs[i].m_elementIndex, info.m_cornerPoints[i], 6));
    }
    info.ComputeSphereTorusArcsPoints(out, cube, 6, range);
    EXPECT_TRUE(info.m_flags & VxFilletInfo::PATCH);
    // An arc does not store its last sample, since that point is the first one of the next arc. At
    // range 2 this leaves 4 of 5 samples.
    const int perArc = range > 0 ? 2 * range : 1;
    ASSERT_EQ(out.m_points.size(), 3 * perArc);
    for (const Vector3f& p : out.m_points) EXPECT_NEAR((p - m).norm(), r, r * 0.0005f);
    // The three arcs close a loop through the contact points.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(info.m_edgeArcs[k].m_lastIndex, info.m_edgeArcs[(k + 1) % 3].m_firstIndex);
    // Face 2 lies between edges 2 and 0, so its single cut point is the one where edge arc 0
    // starts.
    EXPECT_EQ(info.m_faceArcs[2].m_firstIndex, info.m_edgeArcs[0].m_firstIndex);
  }
  LUDecomp::trashRESNUM();
}

TEST(VxFilletInfoTest, DegenerateCornersLeaveTheRecord) {
  // Two coplanar faces; a degenerate (collapsed) face.
  const VxFaceSetData coplanar =
      FilletTests::meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 1}}, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4, 1}});
  // Point 3 coincides with point 0, so face (0, 2, 3) has no area and gives no normal to offset
  // by.
  const VxFaceSetData collapsed =
      FilletTests::meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4, 1}});
  const QsArray<VxEdgeData> edges = {VxEdgeData(0, 1), VxEdgeData(0, 2), VxEdgeData(0, 3)};
  for (const VxFaceSetData* control : {&coplanar, &collapsed}) {
    VxFilletInfo info = filletRecord(0.1f, {0, 1, 2}, {0, 1, 2});
    VxFaceSetData out;
    info.IntersectWithSphere(out, *control, edges, 0, 1);
    // Neither corner has three independent face planes, so no single centre exists. The flags and
    // point lists stay empty and the element indices set beforehand survive.
    EXPECT_EQ(info.m_flags, 0);
    EXPECT_TRUE(info.m_cornerPoints.empty());
    EXPECT_TRUE(info.m_ringPoints.empty());
    EXPECT_EQ(info.m_edgeArcs[0].m_elementIndex, 0);
  }
  LUDecomp::trashRESNUM();
}

TEST(VxFilletInfoTest, RoundedPointRingClosesOnItself) {
  const VxFaceSetData cube = FilletTests::unitCube();
  const QsArray<VxEdgeData> edges = {VxEdgeData(6, 7), VxEdgeData(5, 6), VxEdgeData(2, 6)};
  VxFilletInfo info = filletRecord(0.3f, {0, 1, 2}, {1, 5, 3});
  VxFaceSetData out;
  info.DieCorner(out, cube, edges, 6, 1);
  EXPECT_EQ(info.m_flags, VxFilletInfo::PATCH | VxFilletInfo::ROUNDED_POINT);
  // The edge arcs are mere points here, so the ring consists of the three face arcs with 2 * range
  // = 2 points each.
  ASSERT_EQ(out.m_points.size(), 3 * 2);
  for (const Vector3f& p : out.m_points) EXPECT_TRUE(std::isfinite(p.norm()));
  EXPECT_EQ(info.m_faceArcs[0].m_lastIndex, info.m_faceArcs[2].m_firstIndex);
  for (const VxFilletArc& arc : info.m_edgeArcs) EXPECT_EQ(arc.m_type, VxFilletArc::FILLET_POINT);
}

TEST(VxFilletInfoTest, ShortArcsAndChords) {
  QsArray<Vector3f> points;
  VxFilletArc arc;
  arc.Add_FILLET_ARC(points, {Vector3f(1, 2, 3), Vector3f(4, 5, 6)}, 0);
  EXPECT_EQ(arc.m_firstIndex, 0);
  EXPECT_EQ(arc.m_lastIndex, 0);
  QsArray<Vector3f> samples;
  // One sample is requested but two come back, because an arc needs both of its ends.
  circleArcPoints(Vector3f(), Vector3f(1, 0, 0), Vector3f(0, 1, 0), 1.0f, 1, samples);
  EXPECT_EQ(samples.size(), 2);
  circleArcPoints(Vector3f(), Vector3f(1, 0, 0), Vector3f(0, 1, 0), 1.0f, 9, samples);
  // The array still held two samples from the previous call, so a size of 9 shows that old
  // contents are replaced.
  ASSERT_EQ(samples.size(), 9);
  for (const Vector3f& p : samples) EXPECT_NEAR(p.norm(), 1.0f, 0.0005f);
}

TEST(VxFilletInfoTest, CornerWithAConcaveEdgeBecomesATorusCorner) {
  // P = (1, 1, 1) where an L-shaped top meets two walls along a concave vertical edge.
  const VxFaceSetData step = FilletTests::meshOf({{1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {1, 1, 0}, {0, 0, 1}, {2, 0, 1},
                                            {0, 2, 1}, {1, 2, 0}, {2, 1, 0}},
                                           {{4, 5, 1, 0, 2, 6}, {3, 7, 2, 0}, {3, 8, 1, 0}});
  const QsArray<VxEdgeData> edges = {VxEdgeData(0, 1), VxEdgeData(0, 2), VxEdgeData(0, 3)};
  VxFilletInfo info = filletRecord(0.2f, {0, 1, 2}, {0, 1, 2});
  VxFaceSetData out;
  info.IntersectWithSphere(out, step, edges, 0, 2);
  ASSERT_TRUE(info.m_flags & VxFilletInfo::TORUS_MASK);
  EXPECT_FALSE(info.m_flags & VxFilletInfo::SPHERE_MASK);
  // The corner points reuse entries of this ring: the first is ring point 2 and the last is ring
  // point 4.
  ASSERT_EQ(info.m_ringPoints.size(), 8);
  ASSERT_EQ(info.m_cornerPoints.size(), 4);
  EXPECT_EQ(info.m_cornerPoints[0], info.m_ringPoints[2]);
  EXPECT_EQ(info.m_cornerPoints[3], info.m_ringPoints[4]);
  info.ComputeSphereTorusArcsPoints(out, step, 0, 2);
  // A torus corner has a fourth arc, lying on face 1, besides the three edge arcs. Each stores 2 *
  // range = 4 points.
  ASSERT_EQ(out.m_points.size(), 4 * 4);
  for (const Vector3f& p : out.m_points) EXPECT_TRUE(std::isfinite(p.norm()));
  // The loop face arc 1 -> edge arcs 2, 0, 1 closes on itself.
  EXPECT_EQ(info.m_faceArcs[1].m_lastIndex, info.m_edgeArcs[2].m_firstIndex);
  EXPECT_EQ(info.m_edgeArcs[2].m_lastIndex, info.m_edgeArcs[0].m_firstIndex);
  EXPECT_EQ(info.m_edgeArcs[0].m_lastIndex, info.m_edgeArcs[1].m_firstIndex);
  EXPECT_EQ(info.m_edgeArcs[1].m_lastIndex, info.m_faceArcs[1].m_firstIndex);
  EXPECT_TRUE(out.m_points[info.m_faceArcs[1].m_firstIndex] == info.m_ringPoints[2]);
  LUDecomp::trashRESNUM();
}
