/*
 * Checks the container that keeps many polylines in one point array, with start offsets that mark
 * the split and one closed bit per polyline. Inputs put points on the x axis, so that xs() can
 * show the order of the points as plain numbers while m_starts shows the split. The tests cover
 * the numbering of edges across the set, filling from segments, vectors, edges or the set itself,
 * and the change record a set writes for the entity that owns it.
 */
#include "geometry/Data/Geometry/VxEntities.h"
#include "geometry/Data/Geometry/VxGeomDataType.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

using GeometryTests::values;

namespace {

Vector3f P(float x) { return Vector3f(x, 0, 0); }

// Gives the points of the whole set without the split, so tests that care about polyline borders
// also have to look at m_starts.
std::vector<float> xs(const VxPolylineSetData& s) {
  std::vector<float> out;
  for (const Vector3f& p : s.m_points) out.push_back(p.x());
  return out;
}

// Polylines of points on the x axis, x = their labels.
VxPolylineSetData setOfCoordinates(std::vector<std::vector<float>> polylines, std::vector<bool> closed) {
  VxPolylineSetData s;
  // closed must have an entry for every polyline, since it is indexed without a check. An empty
  // list still adds a polyline, one with no points.
  for (size_t i = 0; i < polylines.size(); ++i) {
    std::vector<Vector3f> points;
    for (float x : polylines[i]) points.push_back(P(x));
    s.addPolyline(points.data(), static_cast<int>(points.size()), closed[i]);
  }
  return s;
}

}  // namespace

TEST(VxPolylineSetDataTest, DefaultSet) {
  VxPolylineSetData s;
  EXPECT_EQ(s.getNumPolylines(), 0);
  // The offsets have one entry more than there are polylines, so even an empty set holds the 0. An
  // index of -1 asks for the total over the whole set.
  EXPECT_EQ(values(s.m_starts), (std::vector<int>{0}));
  EXPECT_EQ(s.getNumPoints(-1), 0);
  EXPECT_EQ(s.getNumEdges(-1), 0);
  EXPECT_EQ(s.getPolylineIndex(0), -1);
}

TEST(VxPolylineSetDataTest, LayoutAndGlobalEdgeNumbers) {
  VxPolylineSetData s = setOfCoordinates({{0, 1, 2}, {3, 4, 5, 6}}, {false, true});
  EXPECT_EQ(values(s.m_starts), (std::vector<int>{0, 3, 7}));
  EXPECT_FALSE(s.getClosure(0));
  EXPECT_TRUE(s.getClosure(1));
  // Three open points make 2 edges and four closed ones make 4. Edges 0 and 1 thus belong to
  // polyline 0, 2 to 5 to polyline 1, and 6 to none.
  EXPECT_EQ(s.getNumEdges(-1), 6);
  EXPECT_EQ(s.getPolylineIndex(1), 0);
  EXPECT_EQ(s.getPolylineIndex(2), 1);
  EXPECT_EQ(s.getPolylineIndex(5), 1);
  EXPECT_EQ(s.getPolylineIndex(6), -1);
  EXPECT_EQ(s.getPolylineIndex(-1), -1);
  EXPECT_EQ(s.getNumPoints(1), 4);
  EXPECT_EQ(s.getNumPoints(2), 0);
  EXPECT_EQ(s.getPoints(2), nullptr);
  EXPECT_EQ(s.getLastPt(1)->x(), 6);
  VxPolylineData p;
  EXPECT_TRUE(s.getPolylineData(1, p));
  EXPECT_EQ(p.m_points.size(), 4);
  EXPECT_TRUE(p.m_closed);
  EXPECT_FALSE(s.getPolylineData(2, p));
  EXPECT_FALSE(s.getPolylineData(-1, p));
}

TEST(VxPolylineSetDataTest, PolylinesOfFewerThanTwoPointsHaveNoEdges) {
  // An empty open polyline counted -1 edges and shifted the polyline numbers of every later edge.
  VxPolylineSetData s = setOfCoordinates({{}, {0}, {1, 2, 3}, {4}}, {false, true, false, true});
  // The edge counts are 0, 0, 2, 0: a closed flag on a single point adds no edge either. Edges 0
  // and 1 therefore both fall to polyline 2.
  EXPECT_EQ(s.getNumEdges(0), 0);
  EXPECT_EQ(s.getNumEdges(1), 0);
  EXPECT_EQ(s.getNumEdges(-1), 2);
  EXPECT_EQ(s.getPolylineIndex(0), 2);
  EXPECT_EQ(s.getPolylineIndex(1), 2);
  EXPECT_EQ(s.getPolylineIndex(2), -1);
}

TEST(VxPolylineSetDataTest, Segments) {
  VxPolylineSetData s;
  QsArray<Vector3f> points{P(0), P(1), P(2), P(3)};
  s.addSegments(points);
  EXPECT_EQ(values(s.m_starts), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(s.m_closed.size(), 2);

  // An odd count: the unpaired point is not added, so every point lies in a polyline.
  QsArray<Vector3f> odd{P(5), P(6), P(7)};
  s.addSegments(odd);
  EXPECT_EQ(values(s.m_starts), (std::vector<int>{0, 2, 4, 6}));
  EXPECT_EQ(s.getNumPoints(-1), 6);
  EXPECT_EQ(s.m_closed.size(), 3);
}

TEST(VxPolylineSetDataTest, RepresentVectors) {
  VxPolylineSetData s = setOfCoordinates({{0, 1}}, {true});
  // Null arrays are accepted with a count of 0, and the earlier contents, closed bit included, are
  // removed.
  s.representVectors(nullptr, nullptr, 0);
  EXPECT_EQ(s.getNumPoints(-1), 0);
  EXPECT_EQ(values(s.m_starts), (std::vector<int>{0}));
  EXPECT_EQ(s.m_closed.size(), 0);
  const Vector3f origins[] = {P(1), P(2)};
  const Vector3f vectors[] = {Vector3f(0, 1, 0), Vector3f(0, 0, 2)};
  s.representVectors(origins, vectors, 2);
  EXPECT_EQ(values(s.m_starts), (std::vector<int>{0, 2, 4}));
  // Each vector becomes a two-point polyline from its origin to origin plus vector: (2, 0, 0) +
  // (0, 0, 2).
  EXPECT_TRUE(s.m_points[3].equals(Vector3f(2, 0, 2)));
}

TEST(VxPolylineSetDataTest, SinglePolylineCopyAndSwap) {
  VxPolylineSetData s = setOfCoordinates({{0, 1, 2}, {3, 4}}, {true, false});
  VxPolylineData open;
  open.m_points = {P(7), P(8)};
  // Bit 0 was set for the old first polyline, so the copy has to overwrite it and not just shrink
  // the bit array.
  s.copyData(open);
  EXPECT_EQ(s.getNumPolylines(), 1);
  EXPECT_FALSE(s.getClosure(0));

  VxPolylineSetData t = setOfCoordinates({{0, 1, 2}}, {true});
  VxPolylineData p;
  p.m_points = {P(5), P(6)};
  // With true the closed flags are exchanged along with the points. With false, further down, the
  // set's closed flag does not reach q.
  t.swapData(p, true);
  EXPECT_FALSE(t.getClosure(0));
  EXPECT_TRUE(p.m_closed);
  EXPECT_EQ(p.m_points.size(), 3);
  EXPECT_EQ(values(t.m_starts), (std::vector<int>{0, 2}));

  VxPolylineSetData u = setOfCoordinates({{0, 1, 2}}, {true});
  VxPolylineData q;
  u.swapData(q, false);
  EXPECT_FALSE(q.m_closed);
}

TEST(VxPolylineSetDataTest, WholeSetRecords) {
  VxGeometryEntity owner;
  VxEntityBaseTypesOnPoints values;
  ASSERT_TRUE(owner.attach(0, &values));
  // Taken once and read after each edit, so this relies on the edits updating the record in place.
  const VxItemModif& record = *owner.getItemModif(0);

  VxPolylineSetData s = setOfCoordinates({{0, 1, 2}}, {false});
  VxPolylineSetData other = setOfCoordinates({{5, 6}}, {true});
  s.copyData(other, &owner);
  // The local variable hides the helper of the same name, hence the leading colons. Both points
  // came from another set, so neither has an old index and both entries are -1, although s held
  // three points before.
  EXPECT_EQ(::values(record.m_newToOld), (std::vector<int>{-1, -1}));
  EXPECT_EQ(record.m_changeFlags, 24u);
  EXPECT_TRUE(s == other);

  s.clearData(&owner);
  EXPECT_TRUE(record.m_newToOld.empty());
  EXPECT_EQ(record.m_changeFlags, 16u);
  // Clearing the data leaves the values attached to their owner.
  EXPECT_EQ(values.getItemAttach().m_entity, &owner);
  EXPECT_EQ(s.getNumPolylines(), 0);
}

TEST(VxPolylineSetDataTest, CleaningAndReversal) {
  VxPolylineSetData s = setOfCoordinates({{0, 0, 1}, {4, 4, 4}, {2, 3}}, {false, false, false});
  // {0, 0, 1} becomes {0, 1}, while {4, 4, 4} has no two distinct points left and disappears as a
  // polyline, leaving two.
  s.cleanPoints(true);
  EXPECT_EQ(s.getNumPolylines(), 2);
  EXPECT_EQ(xs(s), (std::vector<float>{0, 1, 2, 3}));

  VxPolylineSetData r = setOfCoordinates({{1, 2, 3}, {4, 5}}, {false, false});
  // Points are reversed within each polyline, so the offsets and the order of the polylines stay
  // the same.
  r.reversePoints();
  EXPECT_EQ(xs(r), (std::vector<float>{3, 2, 1, 5, 4}));
  EXPECT_EQ(values(r.m_starts), (std::vector<int>{0, 3, 5}));
}

TEST(VxPolylineSetDataTest, EqualityNeedsTheSameSplit) {
  VxPolylineSetData a = setOfCoordinates({{0, 1}, {2, 3}}, {false, false});
  VxPolylineSetData b = setOfCoordinates({{0, 1, 2}, {3}}, {false, false});
  // Both sets hold 0, 1, 2, 3 in the same order; only the offsets, {0, 2, 4} against {0, 3, 4},
  // tell them apart.
  EXPECT_EQ(a.m_points.size(), b.m_points.size());
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a == setOfCoordinates({{0, 1}, {2, 3}}, {false, false}));
}

TEST(VxPolylineSetDataTest, AddingViewsOfItself) {
  VxPolylineSetData s = setOfCoordinates({{0, 1, 2}}, {false});
  s.addPolyline(VxPolylineDataPtr(s, 0));
  // Source and destination are the same set, so the source has to survive growth of the array, and
  // its size has to be fixed before adding: 2 polylines become 4, not an endless run.
  s.addPolylines(s);
  EXPECT_EQ(s.getNumPolylines(), 4);
  EXPECT_EQ(xs(s), (std::vector<float>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
}

TEST(VxPolylineSetDataTest, ReplaceBySelectedEdges) {
  QsArray<Vector3f> points{P(0), P(1), P(2), P(3), P(4)};
  QsArray<VxEdgeData> edges{VxEdgeData(0, 1), VxEdgeData(1, 2), VxEdgeData(3, 4), VxEdgeData(2, 3)};
  // Edges 0-1 and 1-2 chain into three points and 3-4 gives two more, so five in all. Edge 2-3
  // would join them but is not selected; 9 and -1 name no edge and are skipped.
  QsArray<int> selected{0, 1, 2, 9, -1};
  VxPolylineSetData s;
  s.replaceBySelectedEdges(&points, &edges, nullptr);
  // Without a selection the result is an empty set, not all edges.
  EXPECT_EQ(s.getNumPolylines(), 0);
  s.replaceBySelectedEdges(&points, &edges, &selected);
  EXPECT_EQ(s.getNumPolylines(), 2);
  EXPECT_EQ(s.getNumPoints(-1), 5);
  EXPECT_EQ(s.m_closed.getNumberOfBitSet(), 0);
}

TEST(VxPolylineSetDataTest, GeometryFunctionsOfTheType) {
  const auto* type = static_cast<const VxGeomDataType*>(VxPolylineSetData::getDataClassType());
  EXPECT_STREQ(type->getName(), "PolylineSetData");
  EXPECT_STREQ(type->getParent()->getName(), "PolyhedricData");
  VxPolylineSetData a = setOfCoordinates({{0, 1}, {2, 3, 4}}, {false, true});
  VxPolylineSetData b = setOfCoordinates({{7, 8, 9}}, {false});
  type->swapTopology(&a, &b);
  EXPECT_EQ(xs(a), (std::vector<float>{0, 1, 2, 3, 4}));
  EXPECT_EQ(values(a.m_starts), (std::vector<int>{0, 3}));
  // Offsets and flags moved but the points did not: b has three points under offsets that reach 5.
  // The set must not be read by polyline until its points match again.
  EXPECT_EQ(values(b.m_starts), (std::vector<int>{0, 2, 5}));
  type->clearTopology(&b);
  EXPECT_EQ(b.getNumPolylines(), 0);
  EXPECT_EQ(b.getNumPoints(-1), 3);
}
