#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Named points of the cases; '*' is a point within 0.000005 of A.
Vector3f at(char name) {
  switch (name) {
    case 'A': return Vector3f(0, 0, 0);
    case 'B': return Vector3f(1, 0, 0);
    case 'C': return Vector3f(1, 1, 0);
    case 'D': return Vector3f(0, 1, 0);
    case 'E': return Vector3f(5, 5, 5);
    case 'F': return Vector3f(6, 5, 5);
    case 'G': return Vector3f(6, 6, 5);
    case '*': return Vector3f(0.000005f, 0, 0);
    case 'a': return Vector3f(0.001f, 0, 0);
    default: return Vector3f(9, 9, 9);
  }
}

std::string nameOf(const Vector3f& p) {
  for (char c : std::string("ABCDEFGa"))
    if (p.equalsEps(at(c), 0.00001f)) return std::string(1, c);
  return "?";
}

VxPolylineSetData setOf(std::vector<std::string> polylines, std::string closed = "") {
  VxPolylineSetData s;
  for (size_t i = 0; i < polylines.size(); ++i) {
    std::vector<Vector3f> points;
    for (char c : polylines[i]) points.push_back(at(c));
    s.addPolyline(points.data(), static_cast<int>(points.size()), i < closed.size() && closed[i] == '1');
  }
  return s;
}

// "ABC|CD." : the polylines by their point names, '.' after a closed one.
std::string describe(const VxPolylineSetData& s) {
  std::string out;
  for (int i = 0; i < s.getNumPolylines(); ++i) {
    if (i) out += "|";
    for (int k = 0; k < s.getNumPoints(i); ++k) out += nameOf(s.getPoints(i)[k]);
    if (s.getClosure(i)) out += ".";
  }
  return out;
}

std::string rotations(std::string loop) {
  // The closed loop in every start and direction, for comparisons.
  std::string all;
  const size_t n = loop.size();
  for (int dir = 0; dir < 2; ++dir) {
    for (size_t s = 0; s < n; ++s) {
      std::string r;
      for (size_t k = 0; k < n; ++k) r += loop[(s + (dir ? n - k : k)) % n];
      all += r + ".,";
    }
  }
  return all;
}

std::string lineOf(const VxPolylineData& p) {
  std::string out;
  for (const Vector3f& v : p.m_points) out += nameOf(v);
  return out;
}

VxPolylineData polyline(const std::string& names) {
  VxPolylineData p;
  for (char c : names) p.m_points.push_back(at(c));
  return p;
}

}  // namespace

TEST(VxPolylineChainingTest, ReduceJoinsOpenPolylines) {
  VxPolylineSetData s = setOf({"AB", "BC"});
  QsArray<int> blocks;
  QsArray<DirIndex> chains;
  s.reduce(blocks, chains);
  const std::string d = describe(s);
  EXPECT_TRUE(d == "ABC" || d == "CBA") << d;
  EXPECT_EQ(blocks.size(), 2);
  EXPECT_EQ(chains.size(), 2);

  VxPolylineSetData t = setOf({"AB", "CB"});
  t.reduce(blocks, chains);
  const std::string e = describe(t);
  EXPECT_TRUE(e == "ABC" || e == "CBA") << e;
  ASSERT_EQ(chains.size(), 2);
  EXPECT_EQ(chains[0].getDir() + chains[1].getDir(), 1);
}

TEST(VxPolylineChainingTest, ResultsStartAtTheLowestEndInPointOrder) {
  // The ends are numbered along the tolerant point order (x, then y, then z), so a chain starts
  // at its lowest end whatever the order and direction of the polylines it joins.
  struct Case {
    std::vector<std::string> polylines;
    std::string joined;
    int firstDir;
  };
  // A = (0, 0) < B = (1, 0) < C = (1, 1); D = (0, 1) comes before B and C.
  for (const Case& c : {Case{{"CB", "BA"}, "ABC", 1}, Case{{"AB", "BC"}, "ABC", 0}, Case{{"BC", "DC"}, "DCB", 0},
                        Case{{"CD", "BC"}, "DCB", 1}}) {
    VxPolylineSetData s = setOf(c.polylines);
    QsArray<int> blocks;
    QsArray<DirIndex> chains;
    s.reduce(blocks, chains);
    EXPECT_EQ(describe(s), c.joined) << c.polylines[0];
    ASSERT_EQ(chains.size(), 2);
    EXPECT_EQ(chains[0].getDir(), c.firstDir) << c.polylines[0];
  }
}

TEST(VxPolylineChainingTest, ReduceClosesALoop) {
  VxPolylineSetData s = setOf({"AB", "BC", "CA"});
  s.reduce(static_cast<VxEntity*>(nullptr));
  ASSERT_EQ(s.getNumPolylines(), 1);
  EXPECT_NE(rotations("ABC").find(describe(s) + ","), std::string::npos) << describe(s);
}

TEST(VxPolylineChainingTest, ReduceLeavesBranchesAndJoinsOtherGroups) {
  VxPolylineSetData star = setOf({"AB", "BC", "BD"});
  const VxPolylineSetData before = star;
  star.reduce(static_cast<VxEntity*>(nullptr));
  EXPECT_TRUE(star == before);

  VxPolylineSetData s = setOf({"AB", "BC", "BD", "EF", "FG"});
  QsArray<int> blocks;
  QsArray<int> polylines;
  s.reduce(blocks, polylines);
  EXPECT_EQ(s.getNumPolylines(), 4);
  EXPECT_EQ(describe(s).substr(0, 8), "AB|BC|BD");
  const std::string joined = describe(s).substr(9);
  EXPECT_TRUE(joined == "EFG" || joined == "GFE") << joined;
  EXPECT_EQ(blocks.back(), 5);
  EXPECT_EQ(polylines[0], 0);
}

TEST(VxPolylineChainingTest, EndToleranceAndChainsOfNearPoints) {
  VxPolylineSetData near = setOf({"AB", "*C"});
  near.reduce(static_cast<VxEntity*>(nullptr));
  EXPECT_EQ(near.getNumPolylines(), 1);
  VxPolylineSetData apart = setOf({"AB", "aC"});
  apart.reduce(static_cast<VxEntity*>(nullptr));
  EXPECT_EQ(apart.getNumPolylines(), 2);

  // Three ends near-equal link by link (each within the tolerance of the next, the outer two
  // not): they form one node, whatever the order of the polylines.
  for (int order = 0; order < 2; ++order) {
    VxPolylineSetData s;
    const Vector3f e0(0, 0, 0), e1(0.000008f, 0, 0), e2(0.000016f, 0, 0);
    const Vector3f far1(5, 0, 0), far2(0, 5, 0), far3(0, 0, 5);
    const Vector3f l0[] = {far1, order ? e2 : e0};
    const Vector3f l1[] = {e1, far2};
    const Vector3f l2[] = {order ? e0 : e2, far3};
    s.addPolyline(l0, 2, false);
    s.addPolyline(l1, 2, false);
    s.addPolyline(l2, 2, false);
    const VxPolylineSetData before = s;
    s.reduce(static_cast<VxEntity*>(nullptr));
    EXPECT_TRUE(s == before);  // three ends at one node: a branch, nothing joined
  }
}

TEST(VxPolylineChainingTest, DenseEndsStayApart) {
  // Ends a few millionths apart along x but on two lines y = 0 and y = 1: neighbours along x are
  // within the tolerance only across the lines. Each pair of segments meets at its own point;
  // nothing else may join.
  VxPolylineSetData s;
  const int n = 60;
  for (int k = 0; k < n; ++k) {
    const float x = static_cast<float>(k) * 6e-6f, y = static_cast<float>(k % 2);
    const Vector3f lower[] = {Vector3f(x, y, 0), Vector3f(x, y, 1)};
    const Vector3f upper[] = {Vector3f(x, y, 1), Vector3f(x, y, 2)};
    s.addPolyline(lower, 2, false);
    s.addPolyline(upper, 2, false);
  }
  s.reduce(static_cast<VxEntity*>(nullptr));
  ASSERT_EQ(s.getNumPolylines(), n);
  for (int i = 0; i < n; ++i) EXPECT_EQ(s.getNumPoints(i), 3);
}

TEST(VxPolylineChainingTest, SingleAndEmptyPolylines) {
  VxPolylineSetData one = setOf({"ABC"});
  QsArray<int> blocks;
  QsArray<DirIndex> chains;
  one.reduce(blocks, chains);
  EXPECT_EQ(describe(one), "ABC");
  EXPECT_EQ(std::vector<int>(blocks.vbegin(), blocks.vend()), (std::vector<int>{0, 1}));
  EXPECT_EQ(chains[0], DirIndex(0, 0));

  // Erasing points can leave empty polylines: they have no ends, take no part, and stay.
  VxPolylineSetData s = setOf({"AB", "", "BC"});
  s.reduce(blocks, chains);
  ASSERT_EQ(s.getNumPolylines(), 2);
  EXPECT_EQ(s.getNumPoints(1), 0);
  EXPECT_EQ(blocks.size(), 3);
  EXPECT_EQ(chains[2], DirIndex(1, 0));
}

TEST(VxPolylineChainingTest, ClosedPolylinesStayAlone) {
  VxPolylineSetData s = setOf({"ABC", "EF", "FG"}, "100");
  s.reduce(static_cast<VxEntity*>(nullptr));
  ASSERT_EQ(s.getNumPolylines(), 2);
  const std::string d = describe(s);
  EXPECT_NE(d.find("ABC."), std::string::npos) << d;
}

TEST(VxPolylineChainingTest, ConcatAndSplitIntoSets) {
  VxPolylineSetData s;
  QsArray<Vector3f> segments{at('A'), at('B'), at('C'), at('B'), at('C'), at('D')};
  s.concatSegments(segments);
  const std::string d = describe(s);
  EXPECT_TRUE(d == "ABCD" || d == "DCBA") << d;

  VxPolylineSetData pieces = setOf({"AB", "BC", "EF"});
  QsArray<VxPolylineSetData> out;
  pieces.reduce(out);
  EXPECT_EQ(pieces.getNumPolylines(), 3);
  ASSERT_EQ(out.size(), 2);
  EXPECT_EQ(out[0].getNumPolylines(), 1);

  VxPolylineSetData views;
  VxPolylineData ab = polyline("AB"), bc = polyline("BC");
  views.concatPolylines(QsArray<VxPolylineDataPtr>{VxPolylineDataPtr(ab), VxPolylineDataPtr(bc)});
  EXPECT_EQ(views.getNumPolylines(), 1);
}

TEST(VxPolylineChainingTest, SortIntoGroups) {
  struct Case {
    std::vector<std::string> input;
    std::vector<std::string> sorted;
    std::vector<int> sizes;
  };
  const Case cases[] = {
      {{"AB", "CD", "BC"}, {"AB", "BC", "CD"}, {3}},
      {{"AB", "CB"}, {"AB", "BC"}, {2}},
      {{"AB", "CD"}, {"AB", "CD"}, {1, 1}},
      // The chain AB, BC grows at its start with DA: the whole chain turns round, keeping its
      // joints (reversing BC alone broke the joint at B).
      {{"AB", "BC", "DA"}, {"CB", "BA", "AD"}, {3}},
  };
  for (const Case& c : cases) {
    std::vector<VxPolylineData> lines;
    for (const std::string& s : c.input) lines.push_back(polyline(s));
    QsArray<VxPolylineData*> pointers;
    for (VxPolylineData& p : lines) pointers.push_back(&p);
    QsArray<int> sizes;
    sortPolylines(pointers, sizes);
    std::vector<std::string> got;
    for (VxPolylineData* p : pointers) got.push_back(lineOf(*p));
    EXPECT_EQ(got, c.sorted);
    EXPECT_EQ(std::vector<int>(sizes.vbegin(), sizes.vend()), c.sizes);
  }
  QsArray<VxPolylineData*> none;
  QsArray<int> sizes;
  sortPolylines(none, sizes);
  EXPECT_TRUE(sizes.empty());
}

TEST(VxPolylineChainingTest, SortIntoChainRecords) {
  std::vector<VxPolylineData> lines{polyline("AB"), polyline("BC"), polyline("DA")};
  QsArray<VxPolylineData*> pointers;
  for (VxPolylineData& p : lines) pointers.push_back(&p);
  QsArray<_SEGMENT> chains;
  sortPolylines(pointers, chains);
  ASSERT_EQ(chains.size(), 3);
  // Chain 0 takes BC at its end, then grows at its start with DA: the whole chain turns round.
  std::string walk;
  for (int i : chains[0].indices) walk += lineOf(*pointers[i]) + " ";
  EXPECT_EQ(walk, "CB BA AD ");
  EXPECT_TRUE(chains[1].indices.empty());
  EXPECT_TRUE(chains[2].indices.empty());
  EXPECT_EQ(nameOf(chains[0].start), "C");
  EXPECT_EQ(nameOf(chains[0].end), "D");
}
