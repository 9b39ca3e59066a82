#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/MatRot4f.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"
#include "geometry/Operation/tests/BooleanTestHelpers.h"

using BooleanTests::RecordingResult;
using Op = VxBooleanOpsAlgo::BooleanOpType;

namespace {

using Outline = std::vector<Vector3f>;

VxPolylineSetData curvesOf(std::initializer_list<std::pair<Outline, bool>> polylines) {
  VxPolylineSetData set;
  for (const auto& [points, closed] : polylines) set.addPolyline(points.data(), int(points.size()), closed);
  return set;
}

// The square [x, x + size] x [y, y + size] in z = 0, counter-clockwise seen from +z.
Outline squareAt(float x, float y, float size) {
  return {{x, y, 0}, {x + size, y, 0}, {x + size, y + size, 0}, {x, y + size, 0}};
}

Outline reversed(Outline p) {
  std::reverse(p.begin(), p.end());
  return p;
}

// The signed area of a closed polyline in x and y (positive counter-clockwise).
double outlineArea(const VxPolylineSetData& set, int i) {
  const Vector3f* p = set.getPoints(i);
  const int n = set.getNumPoints(i);
  double twice = 0.0;
  for (int k = 0; k < n; ++k) twice += double(p[k].x()) * p[(k + 1) % n].y() - double(p[(k + 1) % n].x()) * p[k].y();
  return twice / 2.0;
}

double outlineArea(const VxPolylineSetData& set) {
  double area = 0.0;
  for (int i = 0; i < set.getNumPolylines(); ++i) area += outlineArea(set, i);
  return area;
}

// An engine on two polyline sets that live with it, the projection made.
struct Planar {
  Planar(const VxPolylineSetData& a, const VxPolylineSetData& b) : setA(a), setB(b) {
    EXPECT_TRUE(algo.setObject(VxTypedDataPtr(&setA), nullptr, nullptr, 0));
    EXPECT_TRUE(algo.setObject(VxTypedDataPtr(&setB), nullptr, nullptr, 1));
    EXPECT_TRUE(algo.computeBasicParts(Op::PLANAR_AND));
  }
  VxPolylineSetData setA, setB;
  VxBooleanOpsAlgo algo;
};

// The delivered polyline sets, in order; every delivery must be one, with the first flag false
// and the second true.
std::vector<const VxPolylineSetData*> curveSets(const RecordingResult& result) {
  std::vector<const VxPolylineSetData*> sets;
  for (int i = 0; i < result.size(); ++i) {
    const VxPolylineSetData* set = result.as<VxPolylineSetData>(i);
    EXPECT_NE(set, nullptr) << "delivery " << i;
    EXPECT_FALSE(result.m_deliveries[size_t(i)].firstFlag);
    EXPECT_TRUE(result.m_deliveries[size_t(i)].secondFlag);
    if (set) sets.push_back(set);
  }
  return sets;
}

std::vector<double> areasOf(const RecordingResult& result) {
  std::vector<double> areas;
  for (const VxPolylineSetData* set : curveSets(result)) areas.push_back(outlineArea(*set));
  return areas;
}

void expectAreas(const std::vector<double>& got, const std::vector<double>& expected, const char* what) {
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected[k], 1e-4) << what << ", delivery " << k;
}

// Every delivery is a set of one open polyline; their points in order.
std::vector<Outline> openPieces(const RecordingResult& result) {
  std::vector<Outline> pieces;
  for (const VxPolylineSetData* set : curveSets(result)) {
    EXPECT_EQ(set->getNumPolylines(), 1);
    if (set->getNumPolylines() != 1) continue;
    EXPECT_FALSE(set->getClosure(0));
    pieces.emplace_back(set->getPoints(0), set->getPoints(0) + set->getNumPoints(0));
  }
  return pieces;
}

void expectPieces(const std::vector<Outline>& got, const std::vector<Outline>& expected, const char* what) {
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t k = 0; k < got.size(); ++k) {
    ASSERT_EQ(got[k].size(), expected[k].size()) << what << ", piece " << k;
    for (size_t j = 0; j < got[k].size(); ++j)
      EXPECT_TRUE(got[k][j].equalsEps(expected[k][j], 1e-5f))
          << what << ", piece " << k << " point " << j << ": " << got[k][j].x() << " " << got[k][j].y() << " "
          << got[k][j].z();
  }
}

std::vector<Outline> piecesOf(const VxPolylineSetData& set) {
  std::vector<Outline> pieces;
  for (int i = 0; i < set.getNumPolylines(); ++i) {
    EXPECT_FALSE(set.getClosure(i));
    pieces.emplace_back(set.getPoints(i), set.getPoints(i) + set.getNumPoints(i));
  }
  return pieces;
}

}  // namespace

// Two overlapping squares: every code's regions, as closed outlines. Codes 20 and 21 run the
// union and the intersection (their names say the other way round).
TEST(VxBooleanOpsAlgoPlanarTest, OverlappingSquares) {
  Planar run(curvesOf({{squareAt(0, 0, 2), true}}), curvesOf({{squareAt(1, 1, 2), true}}));
  struct Case {
    Op op;
    std::vector<double> areas;
  };
  // Code 24: A outside B, A inside B, B outside A, B inside A, one region each.
  const Case cases[] = {{Op::PLANAR_AND, {7}},      {Op::PLANAR_OR, {1}},      {Op::PLANAR_1_SUB_2, {3}},
                        {Op::PLANAR_2_SUB_1, {3}},  {Op::PLANAR_ALL, {3, 1, 3, 1}}};
  for (const Case& c : cases) {
    RecordingResult result;
    ASSERT_TRUE(run.algo.computeResult(result, c.op)) << c.op;
    expectAreas(areasOf(result), c.areas, "code");
    for (const VxPolylineSetData* set : curveSets(result)) {
      EXPECT_EQ(set->getNumPolylines(), 1) << c.op;
      for (int i = 0; i < set->getNumPolylines(); ++i) EXPECT_TRUE(set->getClosure(i));
      for (const Vector3f& p : set->m_points) EXPECT_EQ(p.z(), 0.0f);
    }
  }
  // The face-set union of the two regions: one outline of 8 corners.
  RecordingResult united;
  ASSERT_TRUE(run.algo.computeResult(united, Op::PLANAR_AND));
  ASSERT_EQ(curveSets(united).size(), 1u);
  EXPECT_EQ(curveSets(united)[0]->getNumPoints(0), 8);
  // The b-reps of a run are its own: none is left with the engine.
  EXPECT_EQ(run.algo.getNumPolylinesPLSPLS(), 0);
}

// Outlines drawn clockwise, or one set against the other: every outline is turned the way the
// first one runs, so the regions are the same, and the results run the way A's first outline
// does.
TEST(VxBooleanOpsAlgoPlanarTest, WindingOfTheOutlines) {
  struct Case {
    bool clockwiseA, clockwiseB;
    double sign;
  };
  for (const Case& c : {Case{false, true, 1.0}, Case{true, true, -1.0}, Case{true, false, -1.0}}) {
    const Outline a = c.clockwiseA ? reversed(squareAt(0, 0, 2)) : squareAt(0, 0, 2);
    const Outline b = c.clockwiseB ? reversed(squareAt(1, 1, 2)) : squareAt(1, 1, 2);
    Planar run(curvesOf({{a, true}}), curvesOf({{b, true}}));
    RecordingResult united, common, difference;
    ASSERT_TRUE(run.algo.computeResult(united, Op::PLANAR_AND));
    ASSERT_TRUE(run.algo.computeResult(common, Op::PLANAR_OR));
    ASSERT_TRUE(run.algo.computeResult(difference, Op::PLANAR_1_SUB_2));
    expectAreas(areasOf(united), {7 * c.sign}, "union");
    expectAreas(areasOf(common), {1 * c.sign}, "intersection");
    expectAreas(areasOf(difference), {3 * c.sign}, "difference");
  }
  // Within one set too: the second outline of A, clockwise, still adds its region.
  Planar run(curvesOf({{squareAt(0, 0, 1), true}, {reversed(squareAt(3, 0, 1)), true}}),
             curvesOf({{squareAt(0.5f, 0, 3), true}}));
  RecordingResult common;
  ASSERT_TRUE(run.algo.computeResult(common, Op::PLANAR_OR));
  expectAreas(areasOf(common), {0.5 + 0.5}, "intersection with both outlines of A");
}

// Disjoint, identical and nested squares, and a square that only touches along a side.
TEST(VxBooleanOpsAlgoPlanarTest, SquaresApartTheSameAndInside) {
  struct Case {
    const char* what;
    Outline b;
    Op op;
    std::vector<double> areas;
    std::vector<int> loops;
  };
  const Case cases[] = {
      {"apart, union", squareAt(5, 5, 1), Op::PLANAR_AND, {5}, {2}},
      {"apart, intersection", squareAt(5, 5, 1), Op::PLANAR_OR, {0}, {0}},
      {"apart, difference", squareAt(5, 5, 1), Op::PLANAR_1_SUB_2, {4}, {1}},
      {"same, union", squareAt(0, 0, 2), Op::PLANAR_AND, {4}, {1}},
      {"same, intersection", squareAt(0, 0, 2), Op::PLANAR_OR, {4}, {1}},
      {"same, difference", squareAt(0, 0, 2), Op::PLANAR_1_SUB_2, {0}, {0}},
      {"same, other difference", squareAt(0, 0, 2), Op::PLANAR_2_SUB_1, {0}, {0}},
      // A square inside: the difference is the large one with the small one as its hole (running
      // the other way); the union bounds the large square once.
      {"inside, union", squareAt(0.5f, 0.5f, 1), Op::PLANAR_AND, {4}, {1}},
      {"inside, difference", squareAt(0.5f, 0.5f, 1), Op::PLANAR_1_SUB_2, {3}, {2}},
      {"inside, intersection", squareAt(0.5f, 0.5f, 1), Op::PLANAR_OR, {1}, {1}},
      {"inside, other difference", squareAt(0.5f, 0.5f, 1), Op::PLANAR_2_SUB_1, {0}, {0}},
      {"side by side, union", squareAt(2, 0, 2), Op::PLANAR_AND, {8}, {1}},
      {"side by side, intersection", squareAt(2, 0, 2), Op::PLANAR_OR, {0}, {0}},
  };
  for (const Case& c : cases) {
    Planar run(curvesOf({{squareAt(0, 0, 2), true}}), curvesOf({{c.b, true}}));
    RecordingResult result;
    ASSERT_TRUE(run.algo.computeResult(result, c.op)) << c.what;
    expectAreas(areasOf(result), c.areas, c.what);
    const auto sets = curveSets(result);
    ASSERT_EQ(sets.size(), c.loops.size()) << c.what;
    for (size_t k = 0; k < sets.size(); ++k) EXPECT_EQ(sets[k]->getNumPolylines(), c.loops[k]) << c.what;
  }
  // The hole of the difference runs clockwise inside the counter-clockwise square.
  Planar run(curvesOf({{squareAt(0, 0, 2), true}}), curvesOf({{squareAt(0.5f, 0.5f, 1), true}}));
  RecordingResult difference;
  ASSERT_TRUE(run.algo.computeResult(difference, Op::PLANAR_1_SUB_2));
  ASSERT_EQ(curveSets(difference).size(), 1u);
  const VxPolylineSetData& holed = *curveSets(difference)[0];
  ASSERT_EQ(holed.getNumPolylines(), 2);
  EXPECT_NEAR(outlineArea(holed, 0), 4.0, 1e-5);
  EXPECT_NEAR(outlineArea(holed, 1), -1.0, 1e-5);
}

// B drawn in a tilted plane is projected onto A's plane along B's own normal; A and B drawn in an
// oblique plane are combined there and the results come back into it.
TEST(VxBooleanOpsAlgoPlanarTest, PlanesOfTheOperands) {
  // B: the square [1, 3]^2 lifted to z = 0.5 x + 1; along its normal (-0.5, 0, 1) it lands on
  // z = 0 as [1.75, 4.25] x [1, 3].
  Outline tilted = squareAt(1, 1, 2);
  for (Vector3f& p : tilted) p.z() = 0.5f * p.x() + 1.0f;
  Planar lifted(curvesOf({{squareAt(0, 0, 2), true}}), curvesOf({{tilted, true}}));
  RecordingResult common;
  ASSERT_TRUE(lifted.algo.computeResult(common, Op::PLANAR_OR));
  expectAreas(areasOf(common), {0.25}, "intersection with the tilted square");
  ASSERT_EQ(curveSets(common).size(), 1u);
  for (const Vector3f& p : curveSets(common)[0]->m_points) {
    EXPECT_NEAR(p.z(), 0.0f, 1e-5f);
    EXPECT_NEAR(p.x(), p.x() < 1.9f ? 1.75f : 2.0f, 1e-5f);
  }

  // Both squares turned into an oblique plane and moved: the same regions, in that plane.
  MatRot4f place;
  place.setValue(Vector3f(1, 2, 0.5f), 0.7f, Vector3f(3, -2, 5));
  MatRot4f back = place;
  back.inverse();
  auto placed = [&](Outline p) {
    for (Vector3f& q : p) q = place * q;
    return p;
  };
  Planar oblique(curvesOf({{placed(squareAt(0, 0, 2)), true}}), curvesOf({{placed(squareAt(1, 1, 2)), true}}));
  for (const auto& [op, area] : {std::pair{Op::PLANAR_AND, 7.0}, std::pair{Op::PLANAR_2_SUB_1, 3.0}}) {
    RecordingResult result;
    ASSERT_TRUE(oblique.algo.computeResult(result, op));
    ASSERT_EQ(curveSets(result).size(), 1u);
    VxPolylineSetData inPlane = *curveSets(result)[0];
    inPlane.transformPoints(back, -1);
    for (const Vector3f& p : inPlane.m_points) EXPECT_NEAR(p.z(), 0.0f, 1e-5f);
    EXPECT_NEAR(outlineArea(inPlane), area, 1e-4) << op;
  }
}

// Crossing open lines: A cut in two at the crossing, B likewise, by code; the pieces come back
// where the lines were drawn (here in z = 5).
TEST(VxBooleanOpsAlgoPlanarTest, CrossingOpenLines) {
  Planar run(curvesOf({{{{0, 0, 5}, {2, 2, 5}}, false}}), curvesOf({{{{0, 2, 5}, {2, 0, 5}}, false}}));
  const Outline a0 = {{0, 0, 5}, {1, 1, 5}}, a1 = {{1, 1, 5}, {2, 2, 5}};
  const Outline b0 = {{0, 2, 5}, {1, 1, 5}}, b1 = {{1, 1, 5}, {2, 0, 5}};
  struct Case {
    Op op;
    std::vector<Outline> pieces;
  };
  const Case cases[] = {{Op::PLANAR_AND, {a0, a1}},
                        {Op::PLANAR_OR, {b0, b1}},
                        {Op::PLANAR_1_SUB_2, {a0, a1}},
                        {Op::PLANAR_2_SUB_1, {b0, b1}},
                        {Op::PLANAR_ALL, {a0, a1, b0, b1}}};
  for (const Case& c : cases) {
    RecordingResult result;
    ASSERT_TRUE(run.algo.computeResult(result, c.op));
    expectPieces(openPieces(result), c.pieces, "crossing lines");
    EXPECT_EQ(run.algo.getNumPolylinesPLSPLS(), int(c.pieces.size()));
  }
}

// Curves that do not cross: code 20 gives A unchanged, 21 B unchanged, 24 both. They bend opposite
// ways (A's normal is -z, B's +z), and still run the way they were drawn.
TEST(VxBooleanOpsAlgoPlanarTest, OpenCurvesThatDoNotCross) {
  const Outline a = {{0, 0, 0}, {1, 0.5f, 0}, {2, 0, 0}};
  const Outline b = {{0, 2, 0}, {1, 1.5f, 0}, {2, 2, 0}};
  Planar run(curvesOf({{a, false}}), curvesOf({{b, false}}));
  for (const auto& [op, pieces] : {std::pair{Op::PLANAR_AND, std::vector<Outline>{a}},
                                   std::pair{Op::PLANAR_OR, std::vector<Outline>{b}},
                                   std::pair{Op::PLANAR_ALL, std::vector<Outline>{a, b}}}) {
    RecordingResult result;
    ASSERT_TRUE(run.algo.computeResult(result, op));
    expectPieces(openPieces(result), pieces, "apart");
  }
}

// A closed outline as A and an open line as B take the open path: A is cut along its closing
// segment too, and its pieces meet at the crossings.
TEST(VxBooleanOpsAlgoPlanarTest, ClosedOutlineCutByAnOpenLine) {
  Planar run(curvesOf({{squareAt(0, 0, 2), true}, {squareAt(5, 5, 1), true}}),
             curvesOf({{{{-1, 1, 0}, {3, 1, 0}}, false}, {squareAt(0, 0, 2), true}}));
  RecordingResult result;
  ASSERT_TRUE(run.algo.computeResult(result, Op::PLANAR_AND));
  expectPieces(openPieces(result),
               {{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}, {{2, 1, 0}, {2, 2, 0}, {0, 2, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 0}}},
               "square cut by a line");
}

// The cut on its own: a zigzag crossing a line three times, and crossings that lie behind the
// last one along the second curve (two segments back and more), which are passed over.
TEST(VxBooleanOpsAlgoPlanarTest, CutPolylines) {
  const Outline zigzag = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 0}};
  const Outline line = {{-1, 1, 0}, {4, 1, 0}};
  VxPolylineSetData first, second;
  ASSERT_TRUE(VxBooleanOpsAlgo::cutPolylines(first, second, VxPolylineDataPtr(zigzag.data(), zigzag.data() + 4, false),
                                             VxPolylineDataPtr(line.data(), line.data() + 2, false)));
  expectPieces(piecesOf(first),
               {{{0, 0, 0}, {0.5f, 1, 0}},
                {{0.5f, 1, 0}, {1, 2, 0}, {1.5f, 1, 0}},
                {{1.5f, 1, 0}, {2, 0, 0}, {2.5f, 1, 0}},
                {{2.5f, 1, 0}, {3, 2, 0}}},
               "zigzag");
  expectPieces(piecesOf(second),
               {{{-1, 1, 0}, {0.5f, 1, 0}}, {{0.5f, 1, 0}, {1.5f, 1, 0}}, {{1.5f, 1, 0}, {2.5f, 1, 0}}, {{2.5f, 1, 0}, {4, 1, 0}}},
               "line");

  // The crossing's height is the mean of both curves' heights there.
  const Outline low = {{0, 0, 0}, {2, 0, 2}};
  const Outline high = {{1, -1, 4}, {1, 1, 4}};
  ASSERT_TRUE(VxBooleanOpsAlgo::cutPolylines(first, second, VxPolylineDataPtr(low.data(), low.data() + 2, false),
                                             VxPolylineDataPtr(high.data(), high.data() + 2, false)));
  expectPieces(piecesOf(first), {{{0, 0, 0}, {1, 0, 2.5f}}, {{1, 0, 2.5f}, {2, 0, 2}}}, "heights");

  // B: a step path whose last segment A crosses first (at (5, 0)); A then crosses B's first
  // segment (four segments back) and its middle one (one back, so its piece would be empty):
  // both are passed over.
  const Outline steps = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {4, 2, 0}, {4, 0, 0}, {6, 0, 0}};
  const Outline path = {{5, -1, 0}, {5, 3, 0}, {1, 3, 0}, {1, -1, 0}, {3, -1, 0}, {3, 3, 0}};
  ASSERT_TRUE(VxBooleanOpsAlgo::cutPolylines(first, second, VxPolylineDataPtr(path.data(), path.data() + 6, false),
                                             VxPolylineDataPtr(steps.data(), steps.data() + 6, false)));
  expectPieces(piecesOf(first),
               {{{5, -1, 0}, {5, 0, 0}}, {{5, 0, 0}, {5, 3, 0}, {1, 3, 0}, {1, -1, 0}, {3, -1, 0}, {3, 3, 0}}},
               "path");
  expectPieces(piecesOf(second),
               {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {4, 2, 0}, {4, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {6, 0, 0}}}, "steps");

  // A closed curve that nothing crosses: one piece with its first point again at the end.
  const Outline square = squareAt(0, 0, 1);
  const Outline far = {{5, 5, 0}, {6, 6, 0}};
  ASSERT_TRUE(VxBooleanOpsAlgo::cutPolylines(first, second, VxPolylineDataPtr(square.data(), square.data() + 4, true),
                                             VxPolylineDataPtr(far.data(), far.data() + 2, false)));
  expectPieces(piecesOf(first), {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}}, "closed, not crossed");
  expectPieces(piecesOf(second), {far}, "line, not crossed");

  // Fewer than two points: refused, both outputs emptied.
  const Vector3f lone(0, 0, 0);
  EXPECT_FALSE(VxBooleanOpsAlgo::cutPolylines(first, second, VxPolylineDataPtr(&lone, &lone + 1, false),
                                              VxPolylineDataPtr(far.data(), far.data() + 2, false)));
  EXPECT_EQ(first.getNumPolylines(), 0);
  EXPECT_EQ(second.getNumPolylines(), 0);
}

// Inputs that make no sense as regions or curves: refused or passed over, never a crash.
TEST(VxBooleanOpsAlgoPlanarTest, BadInput) {
  const VxPolylineSetData square = curvesOf({{squareAt(0, 0, 2), true}});
  // Outlines that bound no region (collinear corners, one point thrice, two points, a figure-eight)
  // take no part; the other outlines of their set still do.
  for (const Outline& bad : {Outline{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, Outline{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}},
                            Outline{{1, 1, 0}, {3, 1, 0}}, Outline{{0, 0, 0}, {3, 3, 0}, {3, 0, 0}, {0, 3, 0}}}) {
    Planar alone(square, curvesOf({{bad, true}}));
    RecordingResult united, all;
    ASSERT_TRUE(alone.algo.computeResult(united, Op::PLANAR_AND));
    expectAreas(areasOf(united), {4}, "union with a bad outline");
    ASSERT_TRUE(alone.algo.computeResult(all, Op::PLANAR_ALL));
    expectAreas(areasOf(all), {4}, "pieces with a bad outline");
    Planar beside(square, curvesOf({{bad, true}, {squareAt(1, 1, 2), true}}));
    RecordingResult common;
    ASSERT_TRUE(beside.algo.computeResult(common, Op::PLANAR_OR));
    expectAreas(areasOf(common), {1}, "intersection with a bad outline and a square");
  }
  // Codes that name no planar operation: false and nothing, on closed outlines and open curves
  // alike; the last open result stays as it was.
  {
    Planar closed(square, curvesOf({{squareAt(1, 1, 2), true}}));
    Planar open(curvesOf({{{{0, 0, 0}, {2, 2, 0}}, false}}), curvesOf({{{{0, 2, 0}, {2, 0, 0}}, false}}));
    RecordingResult first;
    ASSERT_TRUE(open.algo.computeResult(first, Op::PLANAR_AND));
    for (Op op : {Op::NO_OP, Op::V1_OR_V2, Op::S1_AND_S2, Op::SC_ALL, Op(19), Op(25), Op::SEP_S1}) {
      RecordingResult none;
      EXPECT_FALSE(closed.algo.computeResult(none, op)) << op;
      EXPECT_FALSE(open.algo.computeResult(none, op)) << op;
      EXPECT_EQ(none.size(), 0) << op;
      EXPECT_EQ(open.algo.getNumPolylinesPLSPLS(), 2) << op;
    }
  }
  // A point that is not a number: false, nothing delivered.
  {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Planar closed(square, curvesOf({{{{1, 1, 0}, {3, 1, 0}, {3, nan, 0}, {1, 3, 0}}, true}}));
    Planar open(curvesOf({{{{0, 0, 0}, {2, 2, 0}}, false}}), curvesOf({{{{0, 2, 0}, {nan, 0, 0}}, false}}));
    RecordingResult none;
    EXPECT_FALSE(closed.algo.computeResult(none, Op::PLANAR_AND));
    EXPECT_FALSE(open.algo.computeResult(none, Op::PLANAR_ALL));
    EXPECT_EQ(none.size(), 0);
  }
  // Empty sets and curves of one point: the cut refuses them and A's polylines come back as
  // they were, one per delivery; with A empty nothing comes.
  {
    const VxPolylineSetData twoLines = curvesOf({{{{0, 0, 0}, {1, 1, 0}}, false}, {{{3, 0, 0}, {4, 1, 0}}, false}});
    for (const VxPolylineSetData& b : {VxPolylineSetData(), curvesOf({{{{1, 0, 0}}, false}})}) {
      Planar run(twoLines, b);
      RecordingResult result;
      ASSERT_TRUE(run.algo.computeResult(result, Op::PLANAR_OR));
      expectPieces(openPieces(result), {{{0, 0, 0}, {1, 1, 0}}, {{3, 0, 0}, {4, 1, 0}}}, "refused cut");
    }
    Planar empty{VxPolylineSetData(), VxPolylineSetData()};
    RecordingResult result;
    EXPECT_TRUE(empty.algo.computeResult(result, Op::PLANAR_ALL));
    EXPECT_EQ(result.size(), 0);
  }
}

// Setting or changing an operand makes the next result project again; results follow one
// another on the same operands, closed and open.
TEST(VxBooleanOpsAlgoPlanarTest, OperandsChangeBetweenResults) {
  Planar run(curvesOf({{squareAt(0, 0, 2), true}}), curvesOf({{squareAt(1, 1, 2), true}}));
  RecordingResult before;
  ASSERT_TRUE(run.algo.computeResult(before, Op::PLANAR_OR));
  expectAreas(areasOf(before), {1}, "before");
  // B moved in place and notified.
  for (Vector3f& p : run.setB.m_points) p += Vector3f(0.5f, 0.5f, 0);
  ASSERT_TRUE(run.algo.notifyObjectsChanged(1, true));
  RecordingResult after;
  ASSERT_TRUE(run.algo.computeResult(after, Op::PLANAR_OR));
  expectAreas(areasOf(after), {0.25}, "after the move");
  // A new A starts from scratch (B has to be set again).
  VxPolylineSetData lineA = curvesOf({{{{0, 0, 0}, {2, 2, 0}}, false}});
  VxPolylineSetData lineB = curvesOf({{{{0, 2, 0}, {2, 0, 0}}, false}});
  ASSERT_TRUE(run.algo.setObject(VxTypedDataPtr(&lineA), nullptr, nullptr, 0));
  ASSERT_TRUE(run.algo.setObject(VxTypedDataPtr(&lineB), nullptr, nullptr, 1));
  RecordingResult pieces;
  ASSERT_TRUE(run.algo.computeResult(pieces, Op::PLANAR_ALL));
  EXPECT_EQ(pieces.size(), 4);
  RecordingResult again;
  ASSERT_TRUE(run.algo.computeResult(again, Op::PLANAR_AND));
  expectPieces(openPieces(again), {{{0, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {2, 2, 0}}}, "again");
}

TEST(VxBooleanOpsAlgoPlanarTest, AddFace) {
  const Vector3f square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const Vector3f next[] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
  VxFaceSetData mesh;
  addFace(mesh, square, square + 4, false);
  addFace(mesh, next, next + 4, false);
  ASSERT_EQ(mesh.getNumFaces(), 2);
  EXPECT_EQ(mesh.m_points.size(), 8);
  EXPECT_EQ(mesh.getNumVertices(1, 0), 4);
  EXPECT_EQ(mesh.m_points[mesh.getPtrVertices(1, 0)[2]], next[2]);
  // With the points cleaned, the shared side's two corners are merged.
  addFace(mesh, next, next + 4, true);
  EXPECT_EQ(mesh.getNumFaces(), 3);
  EXPECT_EQ(mesh.m_points.size(), 6);
  EXPECT_EQ(mesh.m_points[mesh.getPtrVertices(2, 0)[1]], next[1]);
}
