// Patches and face-set output of the smooth patch surface.
#include "geometry/Operation/SmoothPatch/VxQuorlenSurfaceAlgo.h"

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"

#include "geometry/Operation/tests/CatmullClarkMeshes.h"
#include "geometry/Operation/tests/SmoothPatchTestMeshes.h"
#include "geometry/Operation/tests/SubdivisionTestMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using OperationTests::nearly;

namespace {

using spmesh::addFace;
using spmesh::edgeOf;
using spmesh::flatGrid;

class QuorlenSurfaceOutputTest : public ::testing::Test {
protected:
  // Installs the control with the listed faces flagged (all when none is listed) and builds.
  bool build(const VxFaceSetData& m, int range, std::initializer_list<int> flagged = {}) {
    mesh = m;
    algo.m_range = range;
    algo.m_faceFlags.clearArray();
    if (flagged.size() == 0)
      algo.m_faceFlags.assign(mesh.getNumFaces(), true);
    else
      for (int f : flagged) algo.m_faceFlags.setAutoResize(f);
    VxFaceSetDesc desc(mesh);
    algo.setControl(desc);
    return algo.buildSmoothing(out);
  }
  // The slots of output faces [first, first + count).
  std::vector<int> slotsOf(int first, int count) const {
    return std::vector<int>(out.m_vertices.begin() + out.m_loops[out.m_faces[first]],
                            out.m_vertices.begin() + out.m_loops[out.m_faces[first + count]]);
  }
  int edge(int a, int b) const { return edgeOf(algo.getTopology(), a, b); }

  VxFaceSetData mesh;
  VxQuorlenSurfaceAlgo algo;
  VxFaceSetData out;
};

TEST_F(QuorlenSurfaceOutputTest, QuadPatchIsBoundedByItsEdgeCurves) {
  ASSERT_TRUE(build(flatGrid(3, 3), 2));
  // Face 4, the middle quad 5-6-10-9: its edges are straight at thirds, so its net samples the
  // square at thirds.
  const VxPaireInt range = algo.getFacePatches()[4];
  ASSERT_EQ(range.first, range.last);
  const QsArray<Vector3f>& net = algo.getPatches()[range.first].getCVs()->m_points;
  ASSERT_EQ(net.size(), 16);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_TRUE(nearly(net[i * 4 + j], Vector3f(1 + j / 3.0f, 1 + i / 3.0f, 0))) << i << " " << j;

  // Face 0 (0-1-5-4), a corner quad: row 0 is the curve from 0 to 1, column 0 the curve from 0
  // to 4, the corners are the quad's points.
  const QsArray<Vector3f>& corner = algo.getPatches()[algo.getFacePatches()[0].first].getCVs()->m_points;
  const QsArray<Vector3f>& e01 = algo.getEdgeCurves()[edge(0, 1)].getCVs()->m_points;
  const QsArray<Vector3f>& e04 = algo.getEdgeCurves()[edge(0, 4)].getCVs()->m_points;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(corner[k], e01[k]);
    EXPECT_EQ(corner[4 * k], e04[k]);
  }
  EXPECT_EQ(corner[15], mesh.m_points[5]);
  EXPECT_EQ(corner[3], mesh.m_points[1]);
  EXPECT_EQ(corner[12], mesh.m_points[4]);
}

TEST_F(QuorlenSurfaceOutputTest, NeighbouringPatchesShareTheirEdgeCurve) {
  VxFaceSetData m = flatGrid(2, 1);
  m.m_points[1].z() = 0.4f;
  ASSERT_TRUE(build(m, 2));
  const QsArray<Vector3f>& left = algo.getPatches()[algo.getFacePatches()[0].first].getCVs()->m_points;
  const QsArray<Vector3f>& right = algo.getPatches()[algo.getFacePatches()[1].first].getCVs()->m_points;
  // The shared edge 1-4 is the last column of the left patch and the first of the right one.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(left[4 * i + 3], right[4 * i]) << i;
}

TEST_F(QuorlenSurfaceOutputTest, RangeOneTurnsAQuadIntoFourQuads) {
  ASSERT_TRUE(build(flatGrid(1, 1), 1));
  EXPECT_EQ(out.getNumPoints(), 4 + 4 + 1);
  EXPECT_EQ(out.getNumFaces(), 4);
  EXPECT_TRUE(submesh::consistentlyOriented(out, false));
}

TEST_F(QuorlenSurfaceOutputTest, SingleQuadAtRangeFiveBulgesOutwards) {
  ASSERT_TRUE(build(flatGrid(1, 1), 5));
  EXPECT_EQ(out.getNumPoints(), 4 + 4 * 9 + 81);
  EXPECT_EQ(out.getNumFaces(), 100);
  // The samples of the edge 0-1 (y = 0) lie outside the quad.
  const int first = algo.getEdgeFirstPoint()[edge(0, 1)];
  for (int s = 0; s < 9; ++s) EXPECT_LT(out.m_points[first + s].y(), 0.0f);
}

TEST_F(QuorlenSurfaceOutputTest, FlatGridQuadsOffTheBorderBecomeEvenSquares) {
  ASSERT_TRUE(build(flatGrid(4, 4), 5));
  // Every face becomes 100 quads, written face after face.
  ASSERT_EQ(out.getNumFaces(), 16 * 100);
  for (int f : {5, 6, 9, 10}) {
    const int i = f % 4, j = f / 4;
    const std::vector<int> slots = slotsOf(100 * f, 100);
    ASSERT_EQ(slots.size(), 400u);
    for (size_t q = 0; q < 100; ++q) {
      const Vector3f* p[4];
      for (int k = 0; k < 4; ++k) p[k] = &out.m_points[slots[4 * q + k]];
      EXPECT_TRUE(nearly(*p[1] - *p[0], Vector3f(0.1f, 0, 0))) << f << " " << q;
      EXPECT_TRUE(nearly(*p[3] - *p[0], Vector3f(0, 0.1f, 0))) << f << " " << q;
      EXPECT_TRUE(nearly(*p[2] - *p[0], Vector3f(0.1f, 0.1f, 0))) << f << " " << q;
      const float x = (p[0]->x() - i) * 10.0f, y = (p[0]->y() - j) * 10.0f;
      EXPECT_NEAR(x, std::round(x), 1e-4f);
      EXPECT_NEAR(y, std::round(y), 1e-4f);
    }
  }
  EXPECT_TRUE(submesh::consistentlyOriented(out, false));
}

TEST_F(QuorlenSurfaceOutputTest, UnflaggedQuadBesideAFlaggedOneIsAPolygonWithTheSharedSamples) {
  ASSERT_TRUE(build(flatGrid(2, 1), 3, {0}));
  const int c = 6;
  ASSERT_EQ(out.getNumFaces(), c * c + 1);
  const std::vector<int> polygon = slotsOf(c * c, 1);
  // Quad 1-2-5-4: vertex 1, 2, 5, vertex 4, then the samples of 4-1 running from 4 to 1.
  ASSERT_EQ(polygon.size(), 4u + (c - 1));
  EXPECT_EQ(std::vector<int>(polygon.begin(), polygon.begin() + 4), (std::vector<int>{1, 2, 5, 4}));
  const int first = algo.getEdgeFirstPoint()[edge(1, 4)];
  for (int s = 0; s < c - 1; ++s) EXPECT_EQ(polygon[4 + s], first + (c - 2 - s));
  // The flagged quad uses the same samples: no crack between them.
  EXPECT_TRUE(submesh::consistentlyOriented(out, false));
}

// Mended: a triangle kept whole reached the four-sided patch and read a fourth curve.
TEST_F(QuorlenSurfaceOutputTest, KeptTriangleBecomesATriangularGrid) {
  VxFaceSetData tri;
  tri.m_points = {{0, 0, 0}, {2, 0, 0}, {0.5f, 1.5f, 0.3f}};
  addFace(tri, {0, 1, 2});
  algo.m_trianglesAsQuads = false;
  ASSERT_TRUE(build(tri, 2));
  EXPECT_EQ(algo.getFacePatches()[0].last, 0);
  EXPECT_EQ(algo.getNumPatchFailures(), 0);
  EXPECT_EQ(out.getNumFaces(), 16);
  EXPECT_EQ(out.getNumPoints(), 3 + 3 * 3 + 3);
  for (int f = 0; f < 16; ++f) EXPECT_EQ(out.getNumVertices(f, 0), 3);
  EXPECT_TRUE(submesh::consistentlyOriented(out, false));
  // The patch of the triangle is the quad whose fourth side collapsed onto the third vertex.
  const QsArray<Vector3f>& net = algo.getPatches()[0].getCVs()->m_points;
  for (int j = 0; j < 4; ++j) EXPECT_EQ(net[12 + j], tri.m_points[2]);
}

TEST_F(QuorlenSurfaceOutputTest, SplitTriangleBecomesThreeGridsAroundItsCentre) {
  VxFaceSetData tri;
  tri.m_points = {{0, 0, 0}, {2, 0, 0}, {0.5f, 1.5f, 0.3f}};
  addFace(tri, {0, 1, 2});
  ASSERT_TRUE(build(tri, 2));
  EXPECT_EQ(algo.getNumPatchFailures(), 0);
  EXPECT_EQ(algo.getFacePatches()[0].first, 0);
  EXPECT_EQ(algo.getFacePatches()[0].last, 2);
  // Three grids of 2 x 2 quads; the points: corners, three samples per side, the centre and
  // two inner points per patch.
  EXPECT_EQ(out.getNumFaces(), 3 * 4);
  EXPECT_EQ(out.getNumPoints(), 3 + 3 * 3 + 1 + 3 * 2);
  EXPECT_TRUE(submesh::consistentlyOriented(out, false));
}

TEST_F(QuorlenSurfaceOutputTest, ClosedMixedMeshStaysClosed) {
  for (bool trianglesAsQuads : {false, true}) {
    algo = VxQuorlenSurfaceAlgo();
    algo.m_trianglesAsQuads = trianglesAsQuads;
    ASSERT_TRUE(build(ccmesh::mixedClosed(), 2));
    EXPECT_TRUE(submesh::consistentlyOriented(out, true)) << trianglesAsQuads;
    EXPECT_EQ(algo.getNumPatchFailures(), 0);
    // Four quads of 4 x 4, two pentagons of five 2 x 2 grids, two triangles of 16 triangles or
    // of three 2 x 2 grids.
    EXPECT_EQ(out.getNumFaces(), 4 * 16 + 2 * 5 * 4 + (trianglesAsQuads ? 2 * 3 * 4 : 2 * 16)) << trianglesAsQuads;
  }
  algo = VxQuorlenSurfaceAlgo();
  ASSERT_TRUE(build(ccmesh::cube(), 3));
  EXPECT_EQ(out.getNumFaces(), 6 * 36);
  EXPECT_TRUE(submesh::consistentlyOriented(out, true));
}

TEST_F(QuorlenSurfaceOutputTest, PentagonBesideUnflaggedQuadsIsARingOfGrids) {
  // A pentagon with a quad on each side; only the pentagon is flagged.
  VxFaceSetData m;
  for (int k = 0; k < 5; ++k) {
    const float a = 6.2831853f * float(k) / 5.0f;
    m.m_points.push_back(Vector3f(std::cos(a), std::sin(a), 0.0f));
  }
  for (int k = 0; k < 5; ++k) {
    const float a = 6.2831853f * float(k) / 5.0f;
    m.m_points.push_back(Vector3f(2.0f * std::cos(a), 2.0f * std::sin(a), -0.5f));
  }
  addFace(m, {0, 1, 2, 3, 4});
  for (int k = 0; k < 5; ++k) addFace(m, {(k + 1) % 5, k, k + 5, (k + 1) % 5 + 5});
  const int L = 5;
  ASSERT_TRUE(build(m, L, {0}));
  EXPECT_EQ(algo.getNumPatchFailures(), 0);
  ASSERT_EQ(out.getNumFaces(), 5 * 25 + 5);
  const int next = 10 + 5 * 9;
  ASSERT_EQ(out.getNumPoints(), next + 5 * 20 + 1);
  for (int f = 0; f < 5; ++f) EXPECT_EQ(out.getNumVertices(5 * 25 + f, 0), 4 + 9);
  EXPECT_TRUE(submesh::consistentlyOriented(out, false));
  // The centre is the patches' common corner; inner point (p, r, q) lies on patch p at
  // (r / L, q / L).
  const VxPaireInt range = algo.getFacePatches()[0];
  ASSERT_EQ(range.last - range.first, 4);
  const QsArray<Vector3f>& poles = algo.getPatches()[range.first].getCVs()->m_points;
  EXPECT_EQ(out.m_points[next], poles[poles.size() - 1]);
  for (int p = 0; p < 5; ++p) {
    Vector3f expected[L * (L - 1)];
    VxNurbsSurfaceAlgo::tesselatePatchPoints(algo.getPatches()[range.first + p], expected, L, 1, L, 1, L - 1);
    for (int r = 1; r <= L; ++r)
      for (int q = 1; q < L; ++q)
        EXPECT_EQ(out.m_points[next + 1 + p * L * (L - 1) + (r - 1) * (L - 1) + (q - 1)],
                  expected[(r - 1) * (L - 1) + (q - 1)])
            << p << " " << r << " " << q;
  }
  // The ring's quads join neighbouring samples and inner points: every side is short (the
  // pentagon's sides are about 1.2 long, cut into ten).
  for (int f = 0; f < 5 * 25; ++f) {
    const int* v = out.getPtrVertices(f, 0);
    for (int i = 0; i < 4; ++i) EXPECT_LT((out.m_points[v[(i + 1) % 4]] - out.m_points[v[i]]).norm(), 0.3f) << f;
  }
}

TEST_F(QuorlenSurfaceOutputTest, PatchesBecomeSewnKitFaces) {
  struct Case {
    VxFaceSetData control;
    int faces;
  };
  // The mixed control: four quads, two pentagons of five patches, two triangles of three. Each
  // quad's sides meet two ring patches, where the sewing splits the quad's side; both close.
  for (const Case& c : {Case{ccmesh::cube(), 6}, Case{ccmesh::mixedClosed(), 4 + 10 + 6}}) {
    algo = VxQuorlenSurfaceAlgo();
    mesh = c.control;
    algo.m_faceFlags.assign(mesh.getNumFaces(), true);
    algo.setControl(VxFaceSetDesc(mesh));
    VxIwBrepData brep;
    ASSERT_TRUE(algo.buildSmoothing(brep));
    EXPECT_EQ(brep.getNumFaces(), c.faces);
    QsArray<IwEdge*> open;
    brep.getEdgesFromType(open, 2);
    EXPECT_EQ(open.size(), 0) << c.faces;
    EXPECT_TRUE(brep.isSolid()) << c.faces;
  }
  algo = VxQuorlenSurfaceAlgo();
  algo.setControl(VxFaceSetDesc(mesh));
  // Nothing flagged: nothing added. No kit b-rep: refused.
  algo.m_faceFlags.clearArray();
  VxIwBrepData brep;
  EXPECT_TRUE(algo.buildSmoothing(brep));
  EXPECT_EQ(brep.getNumFaces(), 0);
  IwBrep* none = nullptr;
  VxIwBrepData without(none, Vx_SWAP);
  EXPECT_FALSE(algo.buildSmoothing(without));
}

TEST_F(QuorlenSurfaceOutputTest, NothingFlaggedOrRangeZeroCopiesTheControl) {
  const VxFaceSetData m = ccmesh::mixedOpen();
  ASSERT_TRUE(build(m, 5, {}));
  ASSERT_TRUE(build(m, 5, {100}));  // a flag beyond the faces flags nothing
  EXPECT_EQ(out.m_points, m.m_points);
  EXPECT_EQ(out.m_faces, m.m_faces);
  EXPECT_EQ(out.m_loops, m.m_loops);
  EXPECT_EQ(out.m_vertices, m.m_vertices);
  ASSERT_TRUE(build(m, 0));
  EXPECT_EQ(out.m_points, m.m_points);
  EXPECT_EQ(out.m_vertices, m.m_vertices);
}

// Mended: a refused build left out half written.
TEST_F(QuorlenSurfaceOutputTest, BadControlIsRefusedAndOutKeptWhole) {
  VxFaceSetData before = flatGrid(1, 1);
  out = before;
  VxQuorlenSurfaceAlgo fresh;
  EXPECT_FALSE(fresh.buildSmoothing(out));
  VxFaceSetData bad = flatGrid(2, 2);
  bad.m_vertices[5] = 42;  // names a missing point
  EXPECT_FALSE(build(bad, 3));
  EXPECT_FALSE(algo.hasControl());
  EXPECT_EQ(out.m_points, before.m_points);
  EXPECT_EQ(out.m_vertices, before.m_vertices);
  EXPECT_EQ(out.m_faces, before.m_faces);
}

TEST_F(QuorlenSurfaceOutputTest, FlaggedFaceWithoutVerticesStaysAPolygon) {
  VxFaceSetData m = flatGrid(1, 1);
  addFace(m, {});
  ASSERT_TRUE(m.isValid());
  ASSERT_TRUE(build(m, 2));
  EXPECT_EQ(out.getNumFaces(), 16 + 1);
  EXPECT_EQ(out.getNumVertices(16, 0), 0);
}

TEST_F(QuorlenSurfaceOutputTest, AllQuadLayoutIsReadAsQuads) {
  VxFaceSetData quads = flatGrid(2, 2);
  quads.m_faces = {0};
  quads.m_loops = {0};
  quads.m_allQuads = true;
  ASSERT_TRUE(build(quads, 1));
  EXPECT_EQ(out.getNumFaces(), 16);
  EXPECT_FALSE(out.m_allQuads);
}

TEST(GenTriBezierSurfTopoTest, NumbersInnerPointsRowByRow) {
  const int c = 4, w = c + 1;
  QsArray<int> grid(w * w, -1);
  for (int j = 0; j <= c; ++j) grid[j] = 100 + j;               // row 0
  for (int r = 1; r < c; ++r) grid[r * w] = 200 + r;            // column 0
  for (int r = 1; r < c; ++r) grid[r * w + c] = 300 + r;        // column c
  for (int j = 0; j <= c; ++j) grid[c * w + j] = 999;           // the third corner
  std::vector<int> tris(3 * c * c);
  GenTriBezierSurfTopo(grid, 50, c, tris.data());
  // First triangle of row 0: (T[1][0], T[0][0], T[0][1]).
  EXPECT_EQ((std::vector<int>(tris.begin(), tris.begin() + 3)), (std::vector<int>{201, 100, 101}));
  // Inner points 50, 51 (row 1), 52 (row 2) are used; the apex closes the last row.
  const std::set<int> used(tris.begin(), tris.end());
  for (int i : {50, 51, 52, 999, 203, 303}) EXPECT_TRUE(used.count(i)) << i;
  EXPECT_FALSE(used.count(53));
  EXPECT_EQ((std::vector<int>(tris.end() - 3, tris.end())), (std::vector<int>{999, 203, 303}));
}

}  // namespace

namespace {

TEST(QuorlenSurfaceRangeTest, RangeTooFineForIndexesIsRefused) {
  VxFaceSetData mesh = spmesh::flatGrid(2, 2);
  VxQuorlenSurfaceAlgo algo;
  algo.m_faceFlags.assign(4, true);
  VxFaceSetDesc desc(mesh);
  algo.setControl(desc);
  VxFaceSetData out = mesh;
  for (int range : {1 << 20, 12000}) {
    algo.m_range = range;
    EXPECT_FALSE(algo.buildSmoothing(out)) << range;
    EXPECT_EQ(out.m_vertices, mesh.m_vertices);
  }
  algo.m_range = -3;  // taken as 0: the control
  EXPECT_TRUE(algo.buildSmoothing(out));
  EXPECT_EQ(out.m_vertices, mesh.m_vertices);
}

// Vertices of three edges in a corner take the chord projected into the vertex's tangent plane.
TEST(QuorlenSurfaceRangeTest, CubeCornersUseTheTangentPlane) {
  VxFaceSetData cube = ccmesh::cube();
  VxQuorlenSurfaceAlgo algo;
  algo.m_faceFlags.assign(6, true);
  VxFaceSetDesc desc(cube);
  algo.setControl(desc);
  const int e = spmesh::edgeOf(algo.getTopology(), 0, 1);
  EXPECT_EQ(algo.getEdgeFlux()[e].getFirst(), -2);
  EXPECT_EQ(algo.getEdgeFlux()[e].getSecond(), -2);
  algo.ComputeBezierCurves();
  Vector3f handle = algo.getEdgeCurves()[e].getCVs()->m_points[1] - cube.m_points[0];
  handle.normalize();
  Vector3f expected(2, -1, -1);
  expected.normalize();
  EXPECT_NEAR((handle - expected).norm(), 0.0f, 1e-5f);
}

}  // namespace

TEST(QuorlenTriangleInteriorTest, SideDirectionsBendTheInteriorAcrossTheSides) {
  // A flat right triangle with straight, evenly parametrised sides, c = 6.
  const int c = 6;
  const Vector3f P0(0, 0, 0), P1(3, 0, 0), P2(0, 3, 0);
  auto side = [](const Vector3f& a, const Vector3f& b, float t) { return a + (b - a) * t; };
  Vector3f samples[3][c + 1];
  Vector3f poles[12];
  const Vector3f ends[3][2] = {{P0, P1}, {P1, P2}, {P0, P2}};
  for (int s = 0; s < 3; ++s) {
    for (int i = 0; i <= c; ++i) samples[s][i] = side(ends[s][0], ends[s][1], float(i) / c);
    for (int k = 0; k < 4; ++k) poles[4 * s + k] = side(ends[s][0], ends[s][1], float(k) / 3);
  }
  const int count = (c - 1) * (c - 2) / 2;
  auto interior = [&](const Vector3f* sidePoles, const Vector3f& a, const Vector3f& d, const Vector3f& b) {
    std::vector<Vector3f> out(count);
    VxQuorlenSurfaceAlgo::InternalCoonsTrianglePts(c, samples[0], samples[1], samples[2], sidePoles, a, d, b,
                                                   out.data());
    return out;
  };
  const Vector3f up(0, 0, 1), none;
  const std::vector<Vector3f> flat = interior(poles, none, none, none);
  EXPECT_EQ(flat, interior(nullptr, up, up, up));  // without poles the directions are not read
  const std::vector<Vector3f> raised = interior(poles, up, up, up);
  const std::vector<Vector3f> lowered = interior(poles, -up, -up, -up);
  for (int k = 0; k < count; ++k) {
    EXPECT_FLOAT_EQ(flat[k].z(), 0.0f);
    EXPECT_GT(raised[k].z(), 0.0f) << k;
    EXPECT_NEAR(lowered[k].z(), -raised[k].z(), 1e-5f);
    EXPECT_NEAR(raised[k].x(), flat[k].x(), 1e-5f);
  }
  // A direction across side A is taken into the triangle whichever way it is given.
  const Vector3f intoA(0, 1, 0);
  EXPECT_EQ(interior(poles, intoA, none, none), interior(poles, -intoA, none, none));
  const std::vector<Vector3f> pushed = interior(poles, intoA, none, none);
  for (int k = 0; k < count; ++k) EXPECT_GE(pushed[k].y(), flat[k].y()) << k;
}
