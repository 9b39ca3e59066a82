/*
 * Checks how a network of crossing polylines becomes a quad mesh. A test fills two arrays with
 * heap polylines, hands them to setCurves, which takes them over and puts them in order, and then
 * calls buildSurface. Some tests fill curvesU and curvesV directly and call the older steps
 * through a derived probe; the analysis has to run first there, because snapping and ordering work
 * from its records. The last test covers orientation and comparison helpers of the NURBS variant
 * on hand-made records.
 */
#include "geometry/Operation/Curves/VxGordonAlgo.h"
#include "geometry/Operation/Curves/VxNurbsGordonAlgo.h"

#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"

#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using OperationTests::expectNear;

// The protected steps, for the tests.
struct GordonProbe : VxGordonAlgo {
  using VxGordonAlgo::newOrientAndOrderGordonCurves;
  using VxGordonAlgo::oldAnalyseGordonNetwork;
  using VxGordonAlgo::oldAutoSnapGordonNetwork;
  using VxGordonAlgo::oldOrientAndOrderGordonCurves;
};

// n points evenly from a to b (a new polyline, for the algorithm to own).
VxPolylineData* line(const Vector3f& a, const Vector3f& b, int n, bool closed = false) {
  auto* polyline = new VxPolylineData;
  // n must be at least 2, because n - 1 divides. From 0 to 2 with n = 9 the step is 0.25 and the
  // last factor is 8 / 8, which lands on b.
  for (int k = 0; k < n; ++k) polyline->m_points.push_back(a + (b - a) * (float(k) / float(n - 1)));
  polyline->m_closed = closed;
  return polyline;
}

// A circle of n points about the z axis at height z.
VxPolylineData* ring(float radius, float z, int n) {
  auto* polyline = new VxPolylineData;
  for (int k = 0; k < n; ++k) {
    // Dividing by n, not n - 1, stops the last point one step before the first, so m_closed alone
    // stands for the joining edge.
    const float angle = 6.2831853f * float(k) / float(n);
    polyline->m_points.emplace_back(radius * std::cos(angle), radius * std::sin(angle), z);
  }
  polyline->m_closed = true;
  return polyline;
}

// Three u-lines y = 0, 1, 2 and three v-lines x = 0, 1, 2 over [0, 2], 9 points each: they share
// vertices, every piece between two crossings has 5 points.
void grid3x3(QsArray<VxPolylineData*>& u, QsArray<VxPolylineData*>& v) {
  for (int k = 0; k < 3; ++k) {
    // Nine points over a length of 2 put the crossings exactly on vertices 0, 4 and 8.
    u.push_back(line({0, float(k), 0}, {2, float(k), 0}, 9));
    v.push_back(line({float(k), 0, 0}, {float(k), 2, 0}, 9));
  }
}

// Each direction has two pieces of 5 points that share the middle one, so the mesh has 5 + 5 - 1 =
// 9 rows and columns.
TEST(VxGordonAlgoTest, SharedVerticesGiveTwoByTwoCellsOfFivePoints) {
  QsArray<VxPolylineData*> u, v;
  grid3x3(u, v);
  // Given scrambled and partly reversed: the preparation puts them in order.
  std::swap(v[0], v[2]);
  std::reverse(u[1]->m_points.vbegin(), u[1]->m_points.vend());
  VxGordonAlgo algo;
  ASSERT_TRUE(algo.setCurves(u, v));
  EXPECT_TRUE(u.empty());
  EXPECT_TRUE(v.empty());
  EXPECT_TRUE(algo.useNewAlgorithm);
  VxQuadMeshData mesh;
  ASSERT_TRUE(algo.buildSurface(mesh));
  ASSERT_EQ(mesh.m_nbRows, 9);
  ASSERT_EQ(mesh.m_nbColumns, 9);
  // Flat network: the grid is the plane's regular grid, row r at y = r / 4.
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) expectNear(*mesh.getPoint(c, r), Vector3f(0.25f * c, 0.25f * r, 0), 1e-5f);
  // Records are indexed by u-curve, then v-curve. On a shared vertex the parameter is just the
  // vertex number as a float.
  EXPECT_EQ(algo.interconnections[1][2].status, 2);
  EXPECT_EQ(algo.interconnections[1][2].distance, 0.0);
  EXPECT_EQ(algo.interconnections[1][2].uParam, float(algo.interconnections[1][2].uVertex));
}

// All rows of the mesh need the same number of points, so the densest piece decides for its column
// of cells: 8 + 5 - 1 = 12 columns, while the rows stay at 9.
TEST(VxGordonAlgoTest, ADenserPieceDensifiesItsWholeColumn) {
  QsArray<VxPolylineData*> u, v;
  grid3x3(u, v);
  // u-curve 1 gets 8 points between x = 0 and x = 1 instead of 5.
  delete u[1];
  u[1] = line({0, 1, 0}, {1, 1, 0}, 8);
  VxPolylineData* rest = line({1, 1, 0}, {2, 1, 0}, 5);
  // Starting at the second point of rest keeps (1, 1, 0) from appearing twice, which gives 8 + 4 =
  // 12 points.
  u[1]->m_points.insert(u[1]->m_points.vend(), rest->m_points.vbegin() + 1, rest->m_points.vend());
  delete rest;
  VxGordonAlgo algo;
  ASSERT_TRUE(algo.setCurves(u, v));
  VxQuadMeshData mesh;
  ASSERT_TRUE(algo.buildSurface(mesh));
  EXPECT_EQ(mesh.m_nbColumns, 12);
  EXPECT_EQ(mesh.m_nbRows, 9);
  // The curves are as the preparation left them.
  EXPECT_EQ(algo.curvesU[1]->m_points.size(), 12);
}

TEST(VxGordonAlgoTest, NearMissesAreFoundOrSnappedByTheirDistance) {
  // The gaps lie on either side of the meeting tolerance: 0.0005 counts as met, 0.002 is only
  // recorded as a near miss with status 1.
  for (float gap : {0.0005f, 0.002f}) {
    GordonProbe algo;
    algo.curvesU.push_back(line({0, 0, 0}, {2, 0, 0}, 3));
    algo.curvesV.push_back(line({1, -1, gap}, {1, 1, gap}, 3));
    const bool met = algo.oldAnalyseGordonNetwork();
    const GA_GORDON_INTER& record = algo.interconnections[0][0];
    EXPECT_EQ(record.uVertex, 1);
    EXPECT_EQ(record.vVertex, 1);
    EXPECT_NEAR(record.distance, gap, 1e-7);
    if (gap < 0.001f) {
      EXPECT_TRUE(met);
      EXPECT_EQ(record.status, 2);
    } else {
      EXPECT_FALSE(met);
      EXPECT_EQ(record.status, 1);
      algo.oldAutoSnapGordonNetwork();
      // Snapping moves both vertices to their midpoint, so a gap of 0.002 puts both at z = 0.001.
      expectNear(algo.curvesU[0]->m_points[1], Vector3f(1, 0, gap / 2), 1e-7f);
      expectNear(algo.curvesV[0]->m_points[1], Vector3f(1, 0, gap / 2), 1e-7f);
    }
  }
  EXPECT_EQ(GordonProbe().interconnections.size(), 0);
}

// Vertex k of u-curve 1 lies at x = 11 - k, so it meets v-curve 1 (x = 8) at vertex 3, before
// v-curve 0 (x = 3) at vertex 8. Reversing the curve must also renumber its records: vertex i
// becomes 11 - i.
TEST(VxGordonAlgoTest, OldOrderingReversesACurveWhoseFirstCrossingIsElsewhere) {
  GordonProbe algo;
  algo.curvesU.push_back(line({0, 0, 0}, {11, 0, 0}, 12));
  algo.curvesU.push_back(line({11, 1, 0}, {0, 1, 0}, 12));  // drawn against u-curve 0
  algo.curvesV.push_back(line({3, -1, 0}, {3, 2, 0}, 4));
  algo.curvesV.push_back(line({8, -1, 0}, {8, 2, 0}, 4));
  ASSERT_TRUE(algo.oldAnalyseGordonNetwork());
  EXPECT_EQ(algo.interconnections[1][1].uVertex, 3);
  algo.oldOrientAndOrderGordonCurves();
  expectNear(algo.curvesU[1]->m_points[0], Vector3f(0, 1, 0));
  EXPECT_EQ(algo.interconnections[1][0].uVertex, 3);
  EXPECT_EQ(algo.interconnections[1][1].uVertex, 8);
  EXPECT_EQ(algo.interconnections[1][1].uCurve, -1);
  VxQuadMeshData mesh;
  ASSERT_TRUE(algo.buildSurface(mesh));
  // Only the part between the outer crossings is meshed: vertices 3 to 8 give 6 columns, y = 0 to
  // y = 1 gives 2 rows.
  EXPECT_EQ(mesh.m_nbColumns, 6);
  EXPECT_EQ(mesh.m_nbRows, 2);
}

TEST(VxGordonAlgoTest, ClosedFamilyFacingTwoCurvesTakesTheOldPreparation) {
  for (int vCount : {2, 3}) {
    QsArray<VxPolylineData*> u, v;
    for (int k = 0; k < 3; ++k) u.push_back(ring(1, float(k), 12));
    for (int k = 0; k < vCount; ++k) {
      const float angle = 6.2831853f * float(k) / float(vCount);
      const Vector3f foot(std::cos(angle), std::sin(angle), 0);
      v.push_back(line(foot, foot + Vector3f(0, 0, 2), 3));
    }
    // The meridians must run through ring vertices: 12 ring points hold the angles of 2 and 3.
    VxGordonAlgo algo;
    algo.setCurves(u, v);
    EXPECT_EQ(algo.useNewAlgorithm, vCount == 3) << vCount;
    EXPECT_EQ(algo.fallBackToOld, vCount == 2) << vCount;
    EXPECT_TRUE(u.empty());
    // vCount cell columns round the ring, the rows closed without a repeated column.
    VxQuadMeshData mesh;
    ASSERT_TRUE(algo.buildSurface(mesh)) << vCount;
    EXPECT_EQ(mesh.m_nbRows, 3);
    // Two meridians cut a ring into 2 pieces of 6 steps, three into 3 pieces of 4 steps; either
    // way 12 steps give 12 columns.
    EXPECT_EQ(mesh.m_nbColumns, 12);
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(mesh.getPoint(5, r)->z(), float(r), 1e-5f);
    for (VxPolylineData* ringCurve : algo.curvesU) EXPECT_EQ(ringCurve->m_points.size(), 12);
  }
}

// A single u-curve bounds no cell, so setCurves adds a second one where the v-curves meet. The
// v-curves end at vertices 0, 2 and 4 of the u-line, hence 3 + 3 - 1 = 5 columns.
TEST(VxGordonAlgoTest, TaperedFamilyGetsAPointCurveAtItsPole) {
  QsArray<VxPolylineData*> u, v;
  // Three v-curves from the pole (0, 0, 1) down to the u-line z = 0.
  for (int k = 0; k < 3; ++k) v.push_back(line({0, 0, 1}, {float(k), 1, 0}, 3));
  u.push_back(line({0, 1, 0}, {2, 1, 0}, 5));
  VxGordonAlgo algo;
  ASSERT_TRUE(algo.setCurves(u, v));
  EXPECT_EQ(algo.taperV, 1);
  ASSERT_EQ(algo.curvesU.size(), 2);
  VxQuadMeshData mesh;
  ASSERT_TRUE(algo.buildSurface(mesh));
  EXPECT_EQ(mesh.m_nbColumns, 5);
}

// One mesh passes through all four refused buildSurface calls, so its point count at the end
// covers every refusal.
TEST(VxGordonAlgoTest, BadNetworksGiveFalseAndLeaveTheMesh) {
  VxQuadMeshData mesh;
  mesh.makeGrid({0, 0, 0}, {1, 1, 0}, 2, 2);
  const int before = mesh.m_points.size();
  {
    VxGordonAlgo empty;
    QsArray<VxPolylineData*> u, v;
    EXPECT_FALSE(empty.buildSurface(mesh));
    u.push_back(line({0, 0, 0}, {1, 0, 0}, 3));
    empty.setCurves(u, v);
    EXPECT_FALSE(empty.buildSurface(mesh));
  }
  {
    // One u-curve, one v-curve: no cell.
    VxGordonAlgo single;
    QsArray<VxPolylineData*> u = {line({0, 0, 0}, {2, 0, 0}, 3)}, v = {line({1, -1, 0}, {1, 1, 0}, 3)};
    single.setCurves(u, v);
    EXPECT_FALSE(single.buildSurface(mesh));
  }
  {
    QsArray<VxPolylineData*> u, v;
    grid3x3(u, v);
    u[1]->m_points.clear();
    VxGordonAlgo withEmpty;
    withEmpty.setCurves(u, v);
    EXPECT_FALSE(withEmpty.buildSurface(mesh));
  }
  EXPECT_EQ(mesh.m_points.size(), before);
}

// When a closed curve of n points restarts at vertex s, vertex i becomes (i - s + n) mod n: with n
// = 10 and s = 7, 2 becomes 5 and 8 becomes 1. An open curve keeps its numbering.
TEST(VxGordonAlgoTest, RestartedIndicesAndTaperBits) {
  VxPolylineData closed, open;
  for (int k = 0; k < 10; ++k) closed.m_points.emplace_back(float(k), 0, 0);
  open = closed;
  closed.m_closed = true;
  EXPECT_EQ(VxGordonAlgo::toNewAfterChangeClosure(closed, 7, 2), 5);
  EXPECT_EQ(VxGordonAlgo::toNewAfterChangeClosure(closed, 7, 8), 1);
  EXPECT_EQ(VxGordonAlgo::toNewAfterChangeClosure(open, 7, 2), 2);

  // The second line ends at the common origin while the others start there, so comparing start
  // points alone would not find this taper.
  QsArray<VxPolylineData*> fan = {line({0, 0, 0}, {1, 0, 0}, 2), line({0, 1, 0}, {0, 0, 0}, 2),
                                  line({0, 0, 0}, {1, 1, 0}, 2)};
  EXPECT_EQ(VxGordonAlgo::areTapered(fan), 1);
  EXPECT_EQ(VxGordonAlgo::areTapered({fan[0]}), 0);
  for (VxPolylineData* p : fan) delete p;
}

// One record per entry, own parameters as given.
struct Rows {
  std::vector<std::vector<GA_GORDON_INTER>> records;
  QsArray<QsArray<GA_GORDON_INTER*>> rows;
  Rows(const std::vector<std::vector<float>>& params) {
    for (const auto& row : params) {
      records.emplace_back();
      for (float p : row) records.back().push_back(GA_GORDON_INTER{}), records.back().back().uParam = p;
    }
    // Pointers are taken only once the records are filled, since a growing vector moves its
    // elements and would leave earlier pointers dangling.
    for (auto& row : records) {
      rows.emplace_back();
      for (GA_GORDON_INTER& r : row) rows.back().push_back(&r);
    }
  }
};

TEST(VxNurbsGordonAlgoTest, OrientationFollowsTheCrossingParameters) {
  struct Case {
    std::vector<float> params;
    bool closed;
    bool ok;
    bool reverse;
  };
  // Equal neighbours are allowed if the row otherwise rises or falls; a single crossing, or equal
  // ones throughout, give no direction and fail. On a closed curve the fall may start after the
  // seam: 0, 0.8, 0.6, 0.4 runs backwards and is reversed.
  const std::vector<Case> cases = {
      {{0.1f, 0.4f, 0.4f, 0.9f}, false, true, false}, {{0.9f, 0.5f, 0.2f}, false, true, true},
      {{0.1f, 0.6f, 0.3f}, false, false, false},      {{0, 0.8f, 0.6f, 0.4f}, true, true, true},
      {{0, 0.2f, 0.4f, 0.6f}, true, true, false},     {{0.5f}, false, false, false},
      {{0.3f, 0.3f, 0.3f}, false, false, false},
  };
  for (const Case& c : cases) {
    std::vector<float> reference;
    for (size_t k = 0; k < c.params.size(); ++k) reference.push_back(float(k));
    Rows rows({reference, c.params});
    QsArray<int> order;
    for (int k = 0; k < int(c.params.size()); ++k) order.push_back(k);
    QsArray<bool> reverse;
    EXPECT_EQ(VxNurbsGordonAlgo::newOrientCurves(reverse, order, rows.rows, {false, false}, c.closed, true), c.ok)
        << c.params[0] << " " << c.params.size();
    if (c.ok) {
      EXPECT_EQ(reverse[1], c.reverse);
    }
  }
  GA_GORDON_INTER a, b;
  // Parameters 0.00009 apart compare as equal, so the comparison has a tolerance; 0.1 apart they
  // are ordered.
  a.uParam = 0.5f;
  b.uParam = 0.50009f;
  GA_GORDON_INTER* pa = &a;
  GA_GORDON_INTER* pb = &b;
  EXPECT_EQ(VxNurbsGordonAlgo::newCmpParamU(pa, pb), 0);
  b.uParam = 0.6f;
  EXPECT_EQ(VxNurbsGordonAlgo::newCmpParamU(pa, pb), -1);
  EXPECT_EQ(VxNurbsGordonAlgo::newCmpParamU(pb, pa), 1);
}

}  // namespace
