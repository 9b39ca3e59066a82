#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxTrianglesCacheData.h"
#include "geometry/Operation/Unwrapping/VxLSCMUnwrapAlgo.h"
#include "geometry/Operation/tests/SmoothPatchTestMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

using OperationTests::list;

// A unit cube of six quads, outward.
VxFaceSetData sixQuadCube() {
  VxFaceSetData m;
  for (int k = 0; k < 8; ++k) m.m_points.push_back(Vector3f(float(k & 1), float((k >> 1) & 1), float((k >> 2) & 1)));
  spmesh::addFace(m, {0, 2, 3, 1});
  spmesh::addFace(m, {4, 5, 7, 6});
  spmesh::addFace(m, {0, 1, 5, 4});
  spmesh::addFace(m, {2, 6, 7, 3});
  spmesh::addFace(m, {0, 4, 6, 2});
  spmesh::addFace(m, {1, 3, 7, 5});
  return m;
}

class LscmTest : public ::testing::Test {
protected:
  void bind(const VxFaceSetData& m) {
    mesh = m;
    topo.clear();
    triangleCache = VxTrianglesCacheData();
    triangles = *triangleCache.getTrianglesAsVertexIndices(&mesh.m_points, &mesh.m_faces, &mesh.m_loops,
                                                            &mesh.m_vertices);
    offsets = *triangleCache.getFace2Triangles(&mesh.m_points, &mesh.m_faces, &mesh.m_loops, &mesh.m_vertices);
    topo.buildCache(1 | 2 | 8 | 16, mesh);
    algo = VxLSCMUnwrapAlgo();
    algo.setFSData(&mesh, &topo);
    algo.setTriangles(&triangles, &offsets);
    algo.setInitProjType(0);
    algo.setInitProjAxis(Vector3f(0, 0, 1));
  }
  int edge(int a, int b) const { return spmesh::edgeOf(topo, a, b); }
  QsBoolArray seams(std::initializer_list<std::pair<int, int>> edges) const {
    QsBoolArray bits(topo.m_edges.getEdges().size(), false);
    for (auto [a, b] : edges) bits.set(edge(a, b));
    return bits;
  }
  Vector2f uv(int slot) const { return mesh.getTexCoords().m_uv[mesh.getTexCoords().m_indices[slot]]; }
  int entry(int slot) const { return mesh.getTexCoords().m_indices[slot]; }
  // The slot of point p in face f.
  int slotOf(int f, int p) const {
    for (const int* s = mesh.getPtrVertices(f, 0); s < mesh.getPtrVertices(f + 1, 0); ++s)
      if (*s == p) return int(s - mesh.m_vertices.begin());
    return -1;
  }

  VxFaceSetData mesh;
  VxFaceSetTopologyCacheData topo;
  VxTrianglesCacheData triangleCache;
  QsArray<VxTriangleData> triangles;
  QsArray<int> offsets;
  VxLSCMUnwrapAlgo algo;
};

TEST_F(LscmTest, AClosedMeshWithoutSeamsIsOneChart) {
  bind(sixQuadCube());
  algo.setInitProjAxis(Vector3f(1, 1, 0));  // no coordinate axis: the solve fails, the charts stand
  algo.unwrap(false);
  EXPECT_EQ(algo.getNumCharts(), 1);
}

TEST_F(LscmTest, SeamsEverywhereGiveOneChartPerFace) {
  bind(sixQuadCube());
  QsBoolArray all(topo.m_edges.getEdges().size(), true);
  algo.setSeams(&all);
  algo.setInitProjAxis(Vector3f(0, 1, 0));
  algo.unwrap(false);
  EXPECT_EQ(algo.getNumCharts(), 6);
  std::set<int> charts(algo.getFaceCharts().vbegin(), algo.getFaceCharts().vend());
  EXPECT_EQ(charts.size(), 6u);
}

TEST_F(LscmTest, AFlatMeshOnTheAxisPlaneKeepsItsProjection) {
  // Flat in z with axis Z: the projection (x, y) is conformal, and the two locked corners hold
  // it, so the solve gives it back.
  VxFaceSetData grid = spmesh::flatGrid(3, 2);
  for (Vector3f& p : grid.m_points) p = Vector3f(p.x() * 1.5f + 0.25f * p.y(), p.y(), 0.0f);
  bind(grid);
  EXPECT_TRUE(algo.unwrap(false));
  for (int s = 0; s < mesh.getNumVertices(); ++s) {
    const Vector3f& p = mesh.m_points[mesh.m_vertices[s]];
    EXPECT_NEAR(uv(s).x(), p.x(), 1e-4f) << s;
    EXPECT_NEAR(uv(s).y(), p.y(), 1e-4f) << s;
  }
  EXPECT_EQ(mesh.getTexCoords().getMappingType(), VxCoordsUVWData::EXPLICIT_MAPPING);
}

TEST_F(LscmTest, AFlatQuadKeepsItsShapeUpToASimilarity) {
  // A tilted trapezoid, away from the axis plane: distances scale by one factor.
  VxFaceSetData quad;
  const Vector3f e1(0.6f, 0, 0.8f), e2(0, 1, 0), origin(1, 2, 3);
  for (const Vector2f& q : {Vector2f(0, 0), Vector2f(3, 0), Vector2f(2.5f, 2), Vector2f(0.5f, 2)})
    quad.m_points.push_back(origin + e1 * q.x() + e2 * q.y());
  spmesh::addFace(quad, {0, 1, 2, 3});
  bind(quad);
  algo.setInitProjAxis(Vector3f(0, 0, 1));
  EXPECT_TRUE(algo.unwrap(false));
  float ratio = 0.0f;
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) {
      const float r = (uv(a) - uv(b)).norm() / (quad.m_points[a] - quad.m_points[b]).norm();
      if (ratio == 0.0f) ratio = r;
      EXPECT_NEAR(r, ratio, 1e-4f * ratio) << a << " " << b;
    }
  EXPECT_GT(ratio, 0.0f);
}

TEST_F(LscmTest, SeamsSplitCornersAndInteriorCornersShareOneEntry) {
  // 2 x 2 quads, points 0 ... 8 row by row, faces 0 1 / 2 3. A slit along edge 1-4 keeps one
  // chart: around point 4 the corners still join the other way round, at boundary point 1 they
  // do not. A full cut 1-4-7 makes two charts.
  // Points 4 and 5 lifted: the slit opens, so its two sides get different coordinates.
  VxFaceSetData grid = spmesh::flatGrid(2, 2);
  grid.m_points[4].z() = 1.0f;
  grid.m_points[5].z() = 0.3f;
  bind(grid);
  QsBoolArray slit = seams({{1, 4}});
  algo.setSeams(&slit);
  EXPECT_TRUE(algo.unwrap(false));
  EXPECT_EQ(algo.getNumCharts(), 1);
  EXPECT_NE(entry(slotOf(0, 1)), entry(slotOf(1, 1)));
  for (int f = 1; f < 4; ++f) EXPECT_EQ(entry(slotOf(f, 4)), entry(slotOf(0, 4))) << f;

  bind(grid);
  QsBoolArray cut = seams({{1, 4}, {4, 7}});
  algo.setSeams(&cut);
  EXPECT_TRUE(algo.unwrap(false));
  EXPECT_EQ(algo.getNumCharts(), 2);
  EXPECT_EQ(entry(slotOf(0, 4)), entry(slotOf(2, 4)));
  EXPECT_EQ(entry(slotOf(1, 4)), entry(slotOf(3, 4)));
  EXPECT_NE(entry(slotOf(0, 4)), entry(slotOf(1, 4)));
}

TEST_F(LscmTest, TwoPinsStayAtTheirUVsOnePinFailsTheChart) {
  // Existing coordinates twice the point turned a quarter: pinned at two corners, the solve
  // gives the same similarity everywhere.
  VxFaceSetData grid = spmesh::flatGrid(2, 2);
  VxCoordsUVWData& tex = grid.getTexCoords();
  for (const Vector3f& p : grid.m_points) tex.m_uv.push_back(Vector2f(-2 * p.y(), 2 * p.x()));
  for (int v : grid.m_vertices) tex.m_indices.push_back(v);
  tex.m_hasUV = true;
  bind(grid);
  QsBoolArray pins(9, false);
  pins.set(0);
  pins.set(8);
  algo.setPinnedPoints(&pins);
  algo.setPinPositionMode(1);
  EXPECT_TRUE(algo.unwrap(false));
  for (int s = 0; s < mesh.getNumVertices(); ++s) {
    const Vector3f& p = mesh.m_points[mesh.m_vertices[s]];
    EXPECT_NEAR(uv(s).x(), -2 * p.y(), 1e-4f) << s;
    EXPECT_NEAR(uv(s).y(), 2 * p.x(), 1e-4f) << s;
  }
  // One pin: the chart fails and keeps the coordinates prepared for it (its old ones).
  bind(grid);
  QsBoolArray one(1, true);  // shorter than the points: the rest are not pinned
  algo.setPinnedPoints(&one);
  algo.setPinPositionMode(1);
  EXPECT_FALSE(algo.unwrap(false));
  for (int s = 0; s < mesh.getNumVertices(); ++s) {
    const Vector3f& p = mesh.m_points[mesh.m_vertices[s]];
    EXPECT_EQ(uv(s).x(), -2 * p.y());
    EXPECT_EQ(uv(s).y(), 2 * p.x());
  }
}

TEST_F(LscmTest, ModeOneWithoutCoordinatesIsModeZero) {
  VxFaceSetData grid = spmesh::flatGrid(2, 1);
  grid.m_points[1].z() = 0.5f;
  bind(grid);
  algo.setPinPositionMode(0);
  EXPECT_TRUE(algo.unwrap(false));
  const VxCoordsUVWData zero = mesh.getTexCoords();
  bind(grid);
  algo.setPinPositionMode(1);
  EXPECT_TRUE(algo.unwrap(false));
  EXPECT_EQ(list(mesh.getTexCoords().m_indices), list(zero.m_indices));
  for (int e = 0; e < zero.m_uv.size(); ++e) EXPECT_EQ(mesh.getTexCoords().m_uv[e], zero.m_uv[e]);
}

TEST_F(LscmTest, ModeTwoWithoutAPlaneUsesTheModeZeroValues) {
  // Pinned corners 0 and 5: from the axis-plane coordinates (projection type 1, axis Z) they
  // are apart and the chart solves; with an unknown projection type the mode-0 values are all
  // (0, 0) and the pins collapse.
  bind(spmesh::flatGrid(2, 1));
  QsBoolArray pins(6, false);
  pins.set(0);
  pins.set(5);
  algo.setPinnedPoints(&pins);
  algo.setPinPositionMode(2);
  algo.setInitProjType(1);
  EXPECT_TRUE(algo.unwrap(false));
  bind(spmesh::flatGrid(2, 1));
  algo.setPinnedPoints(&pins);
  algo.setPinPositionMode(2);
  algo.setInitProjType(7);
  EXPECT_FALSE(algo.unwrap(false));
}

TEST_F(LscmTest, AChartWithoutAUniqueSolutionFailsWithoutNaN) {
  bind(spmesh::flatGrid(2, 2));
  algo.setInitProjType(1);  // no projection axes: both locks would fall on one vertex
  EXPECT_FALSE(algo.unwrap(true));
  for (const Vector2f& t : mesh.getTexCoords().m_uv) {
    EXPECT_TRUE(std::isfinite(t.x()) && std::isfinite(t.y()));
  }
}

TEST_F(LscmTest, PackingLaysTheChartsInARowLargestFirst) {
  // Three unit squares, each its own chart, every point pinned at its texture coordinates: the
  // square's (x, y) scaled by 1, 1/4 and 1/2. Scaled to its 3-D area a chart's diagonal becomes
  // sqrt(A3 / A2): 1, 4 and 2.
  VxFaceSetData m;
  const float scales[] = {1.0f, 0.25f, 0.5f};
  VxCoordsUVWData& tex = m.getTexCoords();
  for (int f = 0; f < 3; ++f) {
    const int base = m.m_points.size();
    for (const Vector3f& p : {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)}) {
      m.m_points.push_back(p + Vector3f(10.0f * f, 0, 0));
      tex.m_uv.push_back(Vector2f(p.x(), p.y()) * scales[f]);
    }
    spmesh::addFace(m, {base, base + 1, base + 2, base + 3});
  }
  for (int v : m.m_vertices) tex.m_indices.push_back(v);
  tex.m_hasUV = true;
  bind(m);
  QsBoolArray pins(12, true);
  algo.setPinnedPoints(&pins);
  algo.setPinPositionMode(1);
  EXPECT_TRUE(algo.unwrap(true));
  ASSERT_EQ(algo.getNumCharts(), 3);
  std::vector<Vector2f> mins(3, Vector2f(1e9f, 1e9f)), maxs(3, Vector2f(-1e9f, -1e9f));
  for (int f = 0; f < 3; ++f)
    for (int s = 4 * f; s < 4 * f + 4; ++s)
      for (int k = 0; k < 2; ++k) {
        mins[f][k] = std::min(mins[f][k], uv(s)[k]);
        maxs[f][k] = std::max(maxs[f][k], uv(s)[k]);
      }
  const float diagonals[] = {1.0f, 4.0f, 2.0f};
  for (int f = 0; f < 3; ++f) {
    EXPECT_NEAR((maxs[f] - mins[f]).norm(), diagonals[f], 1e-5f) << f;
    EXPECT_NEAR(mins[f].y(), 0.0f, 1e-6f) << f;
  }
  // The largest (face 1) from 0, then face 2, then face 0, 0.002 apart; no rescale to the unit
  // square.
  EXPECT_NEAR(mins[1].x(), 0.0f, 1e-6f);
  EXPECT_NEAR(mins[2].x(), maxs[1].x() + 0.002f, 1e-5f);
  EXPECT_NEAR(mins[0].x(), maxs[2].x() + 0.002f, 1e-5f);
}

TEST_F(LscmTest, AChartWithoutTrianglesIsSkippedNotFailed) {
  // Face 1 of two, cut off by a seam, left out of the triangulation.
  bind(spmesh::flatGrid(2, 1));
  QsArray<VxTriangleData> kept;
  QsArray<int> keptOffsets = {0};
  for (int t = offsets[0]; t < offsets[1]; ++t) kept.push_back(triangles[t]);
  keptOffsets.push_back(kept.size());
  keptOffsets.push_back(kept.size());
  QsBoolArray cut = seams({{1, 4}});
  algo.setSeams(&cut);
  algo.setTriangles(&kept, &keptOffsets);
  EXPECT_TRUE(algo.unwrap(true));
  EXPECT_EQ(algo.getNumCharts(), 2);
  EXPECT_FALSE(algo.unwrapGroup(1));
}

TEST(LscmAreaTest, SignedAreaOfAUVPolygon) {
  const Vector2f uvs[] = {Vector2f(0, 0), Vector2f(2, 0), Vector2f(2, 1), Vector2f(0, 1)};
  struct Case {
    std::vector<int> corners;
    float area;
  };
  const Case cases[] = {{{0, 1, 2, 3}, 2.0f}, {{3, 2, 1, 0}, -2.0f}, {{0, 1, 2}, 1.0f}, {{0, 1}, 0.0f}, {{}, 0.0f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(VxLSCMUnwrapAlgo::_computeSurfaceFacet(uvs, c.corners.data(), c.corners.data() + c.corners.size()),
                    c.area);
}

TEST_F(LscmTest, InputsThatDoNotFitChangeNothing) {
  bind(spmesh::flatGrid(2, 1));
  const VxFaceSetData before = mesh;
  auto unchanged = [&] {
    EXPECT_EQ(list(mesh.getTexCoords().m_indices), list(before.getTexCoords().m_indices));
    EXPECT_FALSE(mesh.getTexCoords().m_hasUV);
  };
  // Offsets not one per face plus one.
  QsArray<int> shortOffsets = offsets;
  shortOffsets.pop_back();
  algo.setTriangles(&triangles, &shortOffsets);
  EXPECT_FALSE(algo.unwrap(true));
  unchanged();
  // A triangle naming a slot outside the face set.
  QsArray<VxTriangleData> outside = triangles;
  outside[0] = VxTriangleData(0, 1, 99);
  algo.setTriangles(&outside, &offsets);
  EXPECT_FALSE(algo.unwrap(true));
  unchanged();
  // Seams shorter than the edge list.
  algo.setTriangles(&triangles, &offsets);
  QsBoolArray shortSeams(2, false);
  algo.setSeams(&shortSeams);
  EXPECT_FALSE(algo.unwrap(true));
  unchanged();
  // Missing inputs, a NaN point.
  algo.setSeams(nullptr);
  algo.setTriangles(nullptr, &offsets);
  EXPECT_FALSE(algo.unwrap(true));
  algo.setTriangles(&triangles, &offsets);
  mesh.m_points[2].x() = std::nanf("");
  EXPECT_FALSE(algo.unwrap(true));
  unchanged();
  EXPECT_FALSE(algo.unwrapGroup(5));
  QsBoolArray seamsOut;
  EXPECT_TRUE(algo.autoComputeSeams(seamsOut));
}

}  // namespace
