/*
 * Checks how points are added to the segments of a set of polylines, either evenly spaced or taken
 * from a list. Segments are numbered across the whole set, and a closed polyline counts its
 * closing segment right after its first one. Added points go behind the start point of their
 * segment, so later points and the polyline starts shift. Requests with nothing to do leave the
 * output as it was, and input and output may be the same object.
 */
#include "geometry/Operation/Tessellation/VxTessCurveAlgo.h"

#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

namespace {

using OperationTests::nearly;

// Triangle k has its corners at (3k, 0), (3k + 1, 0) and (3k, 1), so a point's x tells which
// triangle it came from.
VxPolylineSetData triangles(int count) {
  VxPolylineSetData set;
  for (int k = 0; k < count; ++k) {
    const float x = float(3 * k);
    const Vector3f pts[3] = {Vector3f(x, 0, 0), Vector3f(x + 1, 0, 0), Vector3f(x, 1, 0)};
    set.addPolyline(pts, 3, true);
  }
  return set;
}

// Grows the array as needed to hold each index, so callers give no size.
QsBoolArray bits(std::initializer_list<int> on) {
  QsBoolArray b;
  for (int i : on) b.setAutoResize(i);
  return b;
}

TEST(VxTessCurveAlgoTest, RegularAddsHalfwayPointOnOpenSegment) {
  VxPolylineSetData in, out;
  const Vector3f pts[2] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0)};
  in.addPolyline(pts, 2, false);
  const QsBoolArray b = bits({0});
  VxTessCurveAlgo().regularTesselate(out, in, 1, &b);
  ASSERT_EQ(out.getNumPoints(), 3);
  EXPECT_TRUE(nearly(out.getPoint(1), Vector3f(1, 0, 0)));
  // The starts have one entry more than there are polylines; the last one is the total point
  // count.
  EXPECT_EQ(out.m_starts[1], 3);
}

struct NumberingCase {
  int segment;     // the only bit set
  int afterPoint;  // output position of the first added point
  Vector3f added;  // the added point (n = 1)
};

TEST(VxTessCurveAlgoTest, ClosedPolylinesNumberTheirClosingSegmentSecond) {
  const NumberingCase cases[] = {
      {0, 1, Vector3f(0.5f, 0, 0)},     // first triangle, first segment
      {1, 3, Vector3f(0, 0.5f, 0)},     // its closing segment, after the last point
      {2, 2, Vector3f(0.5f, 0.5f, 0)},  // its second segment
      {3, 4, Vector3f(3.5f, 0, 0)},     // second triangle starts at 3
      {4, 6, Vector3f(3, 0.5f, 0)},
  };
  const VxPolylineSetData in = triangles(2);
  // Six input points plus one added make seven. For segment 4, the closing edge from (3, 1) to (3,
  // 0), the new point follows all six and lands at index 6.
  for (const NumberingCase& c : cases) {
    VxPolylineSetData out;
    const QsBoolArray b = bits({c.segment});
    VxTessCurveAlgo().regularTesselate(out, in, 1, &b);
    ASSERT_EQ(out.getNumPoints(), 7) << c.segment;
    EXPECT_TRUE(nearly(out.getPoint(c.afterPoint), c.added)) << c.segment;
    EXPECT_TRUE(out.getClosure(0) && out.getClosure(1));
  }
}

TEST(VxTessCurveAlgoTest, NothingHappensWithoutSegmentsOrCount) {
  const VxPolylineSetData in = triangles(1);
  // The output starts with two triangles while the input has one, so both a cleared output and a
  // copied input would be noticed.
  VxPolylineSetData out = triangles(2);
  const QsBoolArray b = bits({0});
  VxTessCurveAlgo algo;
  algo.regularTesselate(out, in, 0, &b);
  algo.regularTesselate(out, in, 3, nullptr);
  algo.preciseTesselate(out, in, QsArray<Vector3f>(), QsArray<int>());
  algo.preciseTesselate(out, in, QsArray<Vector3f>{Vector3f(9, 9, 9)}, QsArray<int>{-1});
  EXPECT_EQ(out.getNumPolylines(), 2);
  EXPECT_EQ(out.getNumPoints(), 6);
}

TEST(VxTessCurveAlgoTest, PreciseListsInsertInListOrderAndSkipUnknownSegments) {
  const VxPolylineSetData in = triangles(1);
  VxPolylineSetData out;
  const QsArray<Vector3f> pts = {Vector3f(7, 0, 0), Vector3f(8, 0, 0), Vector3f(9, 0, 0), Vector3f(5, 5, 5)};
  // Segment 0 takes 8; segment 1, the closing one, takes 7 and then 9. The order becomes corner,
  // 8, corner, corner, 7, 9. Segment 42 does not exist, so (5, 5, 5) is dropped.
  VxTessCurveAlgo().preciseTesselate(out, in, pts, QsArray<int>{1, 0, 1, 42});
  ASSERT_EQ(out.getNumPoints(), 6);
  EXPECT_TRUE(nearly(out.getPoint(1), Vector3f(8, 0, 0)));
  EXPECT_TRUE(nearly(out.getPoint(4), Vector3f(7, 0, 0)));
  EXPECT_TRUE(nearly(out.getPoint(5), Vector3f(9, 0, 0)));
}

TEST(VxTessCurveAlgoTest, SinglePointPolylineIsCopiedAndNumbersNoSegment) {
  VxPolylineSetData in, out;
  const Vector3f one(4, 4, 4);
  in.addPolyline(&one, 1, false);
  // An empty polyline takes no points, so the next one starts at the same index: both starts are
  // 1.
  in.addPolyline(nullptr, 0, false);
  const Vector3f pts[2] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0)};
  in.addPolyline(pts, 2, false);
  // Bit 0 means the segment of the third polyline, because the two before it have none to number.
  const QsBoolArray b = bits({0});
  VxTessCurveAlgo().regularTesselate(out, in, 1, &b);
  ASSERT_EQ(out.getNumPolylines(), 3);
  EXPECT_EQ(out.m_starts[1], 1);
  EXPECT_EQ(out.m_starts[2], 1);
  EXPECT_EQ(out.getNumPoints(), 4);
  EXPECT_TRUE(nearly(out.getPoint(2), Vector3f(1, 0, 0)));
}

TEST(VxTessCurveAlgoTest, RefiningInPlaceReadsTheOriginal) {
  VxPolylineSetData set = triangles(1);
  const QsBoolArray b = bits({0, 1, 2});
  // Three segments with two new points each: 3 + 3 * 2 = 9. Writing the output while still reading
  // the input would break this.
  VxTessCurveAlgo().regularTesselate(set, set, 2, &b);
  EXPECT_EQ(set.getNumPoints(), 9);
}

TEST(VxTessCurveAlgoTest, PointInsertedAfterIndex) {
  VxPolylineSetData set = triangles(2);
  VxTessCurveAlgo algo;
  // Point 3 is the first of the second triangle. The new point goes to index 4, inside that
  // triangle, so its start stays at 3.
  algo.preciseTesselate(set, Vector3f(9, 9, 9), 3);
  ASSERT_EQ(set.getNumPoints(), 7);
  EXPECT_TRUE(nearly(set.getPoint(4), Vector3f(9, 9, 9)));
  EXPECT_EQ(set.m_starts[1], 3);
  // The set now has seven points, so 7 is the first index past the end.
  for (int bad : {-1, 7, 100}) {
    algo.preciseTesselate(set, Vector3f(1, 1, 1), bad);
    EXPECT_EQ(set.getNumPoints(), 7) << bad;
  }
}

}  // namespace
