/*
 * Checks edits of a polyline set together with the change record they leave for the owning entity.
 * Points are letters, so charSetOf() builds a set from strings and describeChars() turns the
 * result back into one. The fixture attaches values to its owner so that a record exists, and
 * expectRecord() compares the map from new to old point indices and the flags. The last test runs
 * a long mixed sequence of edits and checks only that the storage layout still holds.
 */
#include "geometry/Data/Geometry/VxEntities.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using GeometryTests::values;

namespace {

// Points named by letters, stored as x = letter code.
Vector3f charPoint(char c) { return Vector3f(static_cast<float>(c), 0, 0); }

// closed has one character per polyline, '1' meaning closed. It may be shorter than the list; the
// remaining polylines are then open, so "" leaves them all open.
VxPolylineSetData charSetOf(std::vector<std::string> polylines, std::string closed = "") {
  VxPolylineSetData s;
  for (size_t i = 0; i < polylines.size(); ++i) {
    std::vector<Vector3f> points;
    for (char c : polylines[i]) points.push_back(charPoint(c));
    s.addPolyline(points.data(), static_cast<int>(points.size()), i < closed.size() && closed[i] == '1');
  }
  return s;
}

// Joins polylines with "|" and marks a closed one with ".", as in "XY.|ABC". An empty polyline
// shows only by its separator, so a set with one of them reads the same as an empty set and needs
// a count to tell them apart.
std::string describeChars(const VxPolylineSetData& s) {
  std::string out;
  for (int i = 0; i < s.getNumPolylines(); ++i) {
    if (i) out += "|";
    for (int k = 0; k < s.getNumPoints(i); ++k) out += static_cast<char>(s.getPoints(i)[k].x());
    if (s.getClosure(i)) out += ".";
  }
  return out;
}

VxPolylineData charPolyline(const std::string& names) {
  VxPolylineData p;
  for (char c : names) p.m_points.push_back(charPoint(c));
  return p;
}

// An owner whose points item has a change record (something is attached to it).
class VxPolylineSetEditTest : public ::testing::Test {
protected:
  // record() dereferences the result of getItemModif(), which needs the attachment made here; the
  // fatal assertion keeps the test body from running without it.
  void SetUp() override { ASSERT_TRUE(m_owner.attach(0, &m_values)); }
  const VxItemModif& record() { return *m_owner.getItemModif(0); }
  // A record with content, to see that an edit empties it.
  void dirty() {
    VxItemModif& r = *m_owner.getItemModif(0);
    r.m_newToOld = {7, 7};
    r.m_elementLists = {1, -1};
    r.m_changeFlags = 99;
  }
  // The element lists must be empty after any edit checked here. An edit that is refused gives an
  // empty map and flags of 0, which after dirty() shows that the old content was removed.
  void expectRecord(std::vector<int> map, unsigned flags) {
    EXPECT_EQ(values(record().m_newToOld), map);
    EXPECT_TRUE(record().m_elementLists.empty());
    EXPECT_EQ(record().m_changeFlags, flags);
  }

  // Declared first and so destroyed last, after the values that are attached to it.
  VxGeometryEntity m_owner;
  VxEntityBaseTypesOnPoints m_values;
};

}  // namespace

TEST_F(VxPolylineSetEditTest, ClosureAndReplacement) {
  VxPolylineSetData s = charSetOf({"ABC", "DE"});
  dirty();
  // There is no polyline 5, so the set stays as it is, but the record is still emptied.
  s.setClosure(5, true, &m_owner);
  expectRecord({}, 0);
  s.setClosure(1, true, &m_owner);
  EXPECT_EQ(describeChars(s), "ABC|DE.");

  s.replacePolyline(0, charPolyline("XY"), &m_owner);
  EXPECT_EQ(describeChars(s), "XY|DE.");
  // ABC became one point shorter, so the start of DE moves from 3 to 2 and the end from 5 to 4.
  EXPECT_EQ(values(s.m_starts), (std::vector<int>{0, 2, 4}));
  s.replacePolyline(2, charPolyline("Q"));
  EXPECT_EQ(describeChars(s), "XY|DE.");
}

TEST_F(VxPolylineSetEditTest, InsertAndErasePolylines) {
  VxPolylineSetData s = charSetOf({"ABC", "DEFG"});
  s.erasePolyline(0, &m_owner);
  EXPECT_EQ(values(s.m_starts), (std::vector<int>{0, 4}));
  EXPECT_EQ(describeChars(s), "DEFG");
  // The map is indexed by new point and gives the old one: D, now first, was point 3.
  expectRecord({3, 4, 5, 6}, 16);

  VxPolylineSetData t = charSetOf({"ABC"});
  VxPolylineData p = charPolyline("XY");
  p.m_closed = true;
  t.insertPolyline(0, p, &m_owner);
  EXPECT_EQ(values(t.m_starts), (std::vector<int>{0, 2, 5}));
  EXPECT_EQ(describeChars(t), "XY.|ABC");
  expectRecord({-1, -1, 0, 1, 2}, 16);

  dirty();
  // Index 2 equals the number of polylines, so nothing is inserted: insertPolyline() does not
  // append.
  t.insertPolyline(2, p, &m_owner);
  t.erasePolyline(2, &m_owner);
  t.erasePolyline(-1, &m_owner);
  EXPECT_EQ(describeChars(t), "XY.|ABC");
  expectRecord({}, 0);
}

TEST_F(VxPolylineSetEditTest, InsertPoints) {
  VxPolylineSetData s = charSetOf({"ABC", "DE"});
  const int positions[] = {1};
  const int counts[] = {2};
  const Vector3f points[] = {charPoint('X'), charPoint('Y')};
  s.insertPoints(0, 1, positions, counts, points, &m_owner);
  EXPECT_EQ(describeChars(s), "AXYBC|DE");
  EXPECT_EQ(values(s.m_starts), (std::vector<int>{0, 5, 7}));
  // X and Y have no old index and get -1, while B, now at 3, was point 1. The points of DE also
  // shift by two, so the map has to cover the whole set, not just the edited polyline.
  expectRecord({0, -1, -1, 1, 2, 3, 4}, 8);

  // A position at the polyline's end offset, or in another polyline, inserts nothing.
  dirty();
  const int end[] = {5};
  s.insertPoints(0, 1, end, counts, points, &m_owner);
  EXPECT_EQ(describeChars(s), "AXYBC|DE");
  expectRecord({}, 0);
  s.insertPoints(3, 1, positions, counts, points, &m_owner);
  EXPECT_EQ(describeChars(s), "AXYBC|DE");
}

TEST_F(VxPolylineSetEditTest, ErasePointsDescribesTheRemoval) {
  VxPolylineSetData s = charSetOf({"ABCDE", "FG"});
  const int positions[] = {1, 3};
  const int counts[] = {1, 1};
  // Positions refer to the points before the edit: 3 is D, even though removing B moves it to 2.
  // The surviving points were 0, 2, 4 and, in the other polyline, 5 and 6.
  s.erasePoints(0, 2, positions, counts, &m_owner);
  EXPECT_EQ(describeChars(s), "ACE|FG");
  expectRecord({0, 2, 4, 5, 6}, 16);

  // A polyline left with one point is left with none and still counted.
  const int two[] = {0};
  const int twoCounts[] = {2};
  // Erasing A and C leaves only E, which cannot form an edge and goes as well. The map is relative
  // to the set just before this call, where F and G were points 3 and 4.
  s.erasePoints(0, 1, two, twoCounts, &m_owner);
  EXPECT_EQ(describeChars(s), "|FG");
  EXPECT_EQ(s.getNumPolylines(), 2);
  expectRecord({3, 4}, 16);
  EXPECT_EQ(s.getNumEdges(-1), 1);
  EXPECT_EQ(s.getPolylineIndex(0), 1);

  // Blocks reaching past the polyline or over each other remove only points of polyline i.
  VxPolylineSetData t = charSetOf({"ABC", "DEF"});
  const int wide[] = {1, 1};
  const int wideCounts[] = {9, 9};
  // Two blocks of 9 from B cover B and C twice and run past the end. A is left alone and goes too,
  // but DEF must stay whole.
  t.erasePoints(0, 2, wide, wideCounts, &m_owner);
  EXPECT_EQ(describeChars(t), "|DEF");
}

TEST_F(VxPolylineSetEditTest, OpenPolyline) {
  VxPolylineSetData s = charSetOf({"ABCD"});
  const int atC[] = {2};
  // The cut point ends one piece and begins the next, so it is stored twice. The first copy keeps
  // old index 2 and the second gets -1.
  s.openPolyline(0, atC, 1, &m_owner);
  EXPECT_EQ(describeChars(s), "ABC|CD");
  expectRecord({0, 1, 2, -1, 3}, 8);

  dirty();
  VxPolylineSetData ends = charSetOf({"ABCD"});
  const int atEnds[] = {0, 3};
  // Cutting an open polyline at its own ends would split nothing off, so no point is duplicated.
  ends.openPolyline(0, atEnds, 2, &m_owner);
  EXPECT_EQ(describeChars(ends), "ABCD");
  expectRecord({}, 0);

  VxPolylineSetData closed = charSetOf({"ABCD"}, "1");
  // One cut of a closed polyline gives one open polyline, which starts and ends at the cut. Here
  // the copy with -1 is the last point, and the old indices rotate to 2, 3, 0, 1.
  closed.openPolyline(0, atC, 1, &m_owner);
  EXPECT_EQ(describeChars(closed), "CDABC");
  expectRecord({2, 3, 0, 1, -1}, 8);

  VxPolylineSetData twice = charSetOf({"ABCDE", "FG"});
  const int cuts[] = {1, 3};
  twice.openPolyline(0, cuts, 2, &m_owner);
  EXPECT_EQ(describeChars(twice), "AB|BCD|DE|FG");
  expectRecord({0, 1, -1, 2, 3, -1, 4, 5, 6}, 8);
}

TEST_F(VxPolylineSetEditTest, EraseEdge) {
  const QsArray<VxEdgeData> unused;
  struct Case {
    std::vector<std::string> polylines;
    std::string closed;
    int polyline;
    // Edge numbers count through the whole set. After a closed XY, which has edges 0 and 1, edge 3
    // is B-C of ABCD; after an open XY, with one edge, B-C is number 2.
    std::vector<int> edges;
    std::string expected;
    // Empty when the points keep their places, as in a plain split, and also when no point is
    // left; the flags tell the two apart.
    std::vector<int> map;
    unsigned flags;
  };
  // A point survives only if one of its edges does. Taking edges 0 and 2 from ABCDE strands A,
  // while B-C and D-E remain as two pieces. A closed polyline that loses an inner edge is rotated
  // to start just after the gap, so ABCD without B-C becomes CDAB.
  const Case cases[] = {
      {{"ABCD"}, "", 0, {1}, "AB|CD", {}, 0},                        // inner edge: a split, no point moves
      {{"ABCD"}, "", 0, {0}, "BCD", {1, 2, 3}, 16},                  // first edge
      {{"ABCD"}, "", 0, {2}, "ABC", {0, 1, 2}, 16},                  // last edge
      {{"ABCD"}, "1", 0, {3}, "ABCD", {}, 0},                        // closing edge: opens in place
      // Erasing B-C of the closed ABCD removed A-B when the edge list was read by global number.
      {{"ABCD"}, "1", 0, {1}, "CDAB", {2, 3, 0, 1}, 16},
      {{"XY", "ABCD"}, "11", 1, {3}, "XY.|CDAB", {0, 1, 4, 5, 2, 3}, 16},
      {{"XY", "ABCD"}, "01", 1, {2}, "XY|CDAB", {0, 1, 4, 5, 2, 3}, 16},
      {{"ABCD"}, "", 0, {1, 2}, "AB", {0, 1}, 16},                   // a chain of edges
      {{"ABCDE"}, "", 0, {0, 2}, "BC|DE", {1, 2, 3, 4}, 16},         // two apart
      {{"ABC"}, "1", 0, {0, 2}, "BC", {1, 2}, 16},
      {{"AB"}, "", 0, {0}, "", {}, 16},                              // nothing left: an empty polyline
      {{"ABCD"}, "", 0, {7}, "ABCD", {}, 0},                         // not an edge of the polyline
      {{"ABCD"}, "", 3, {1}, "ABCD", {}, 0},                         // no such polyline
  };
  for (const Case& c : cases) {
    VxPolylineSetData s = charSetOf(c.polylines, c.closed);
    // The record is shared by all cases, so it is filled again each time; otherwise a case could
    // pass on what the previous one left.
    dirty();
    s.eraseEdge(c.polyline, c.edges.data(), static_cast<int>(c.edges.size()), unused, &m_owner);
    EXPECT_EQ(describeChars(s), c.expected) << c.polylines.back() << " " << c.edges[0];
    EXPECT_EQ(values(record().m_newToOld), c.map) << c.expected;
    EXPECT_EQ(record().m_changeFlags, c.flags) << c.expected;
  }
}

TEST_F(VxPolylineSetEditTest, EditsWithoutRecordOrEntity) {
  VxPolylineSetData s = charSetOf({"ABCD"}, "1");
  VxGeometryEntity lonely;  // nothing attached: no record
  const int atB[] = {1};
  s.openPolyline(0, atB, 1, &lonely);
  EXPECT_EQ(describeChars(s), "BCDAB");
  // A null entity is accepted: the edit goes ahead without a record. Removing the last polyline
  // still leaves the leading 0 in the offsets.
  s.erasePolyline(0, nullptr);
  EXPECT_EQ(s.getNumPolylines(), 0);
  EXPECT_EQ(values(s.m_starts), (std::vector<int>{0}));
}

namespace {

// The layout every edit keeps: offsets from 0 to the point count, never decreasing, one bit per
// polyline; a record, when written, has one entry per point.
void expectLayout(const VxPolylineSetData& s, const VxItemModif& record) {
  // Fatal, because the lines below read the first and last offset. It returns only from this
  // helper, so the caller has to check for failure itself.
  ASSERT_GE(s.m_starts.size(), 1);
  EXPECT_EQ(s.m_starts[0], 0);
  EXPECT_EQ(s.m_starts.back(), s.m_points.size());
  // Equal neighbours are allowed, since an empty polyline has the same start and end.
  for (int i = 0; i + 1 < s.m_starts.size(); ++i) EXPECT_LE(s.m_starts[i], s.m_starts[i + 1]);
  EXPECT_EQ(s.m_closed.size(), s.getNumPolylines());
  // Flags of 0 go with an empty map even when the set has points, as after a refused edit, so the
  // size is compared only when flags are set.
  if (record.m_changeFlags != 0) {
    EXPECT_EQ(record.m_newToOld.size(), s.m_points.size());
  }
}

}  // namespace

TEST_F(VxPolylineSetEditTest, ArbitraryArgumentsKeepTheLayout) {
  // Edits driven with numbers from a fixed pseudo-random sequence, in and out of range.
  uint32_t state = 12345;
  // Unsigned arithmetic wraps by definition, so the sequence is the same on every run. The shift
  // discards the lowest bits, which repeat quickly in such a generator. Results run from -2 to
  // range - 3.
  auto next = [&](int range) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % static_cast<uint32_t>(range)) - 2;
  };
  VxPolylineSetData s = charSetOf({"ABCD", "EFG", "HI", "JKLMN"}, "0101");
  const QsArray<VxEdgeData> unused;
  const Vector3f extra[4] = {charPoint('w'), charPoint('x'), charPoint('y'), charPoint('z')};
  for (int step = 0; step < 400; ++step) {
    const int total = s.getNumPoints(-1) + 4;
    // Ranges from -2 to the polyline count, which is one past the last valid index. Positions
    // likewise go from -2 to one past the point count.
    const int i = next(s.getNumPolylines() + 3);
    int a[3] = {next(total), next(total), next(total)};
    std::sort(a, a + 3);
    // next(4) gives -2 to 1, so negative and zero counts occur, and three blocks ask for at most
    // three points of the four in extra.
    const int counts[3] = {next(4), next(4), next(4)};
    switch (step % 7) {
      case 0: s.insertPoints(i, 3, a, counts, extra, &m_owner); break;
      case 1: s.erasePoints(i, 3, a, counts, &m_owner); break;
      case 2: s.openPolyline(i, a, 3, &m_owner); break;
      case 3: s.eraseEdge(i, a, 3, unused, &m_owner); break;
      case 4: s.setClosure(i, step % 2 == 0, &m_owner); break;
      case 5: s.insertPolyline(i, charPolyline("PQR"), &m_owner); break;
      default:
        // Erasing only above six polylines keeps the set from running empty, so later steps still
        // have something to edit.
        if (s.getNumPolylines() > 6) s.erasePolyline(i, &m_owner);
        break;
    }
    expectLayout(s, record());
    // Stops at the first step that breaks the layout, since later edits would start from a damaged
    // set and bury the cause.
    if (HasFailure()) return;
  }
}
