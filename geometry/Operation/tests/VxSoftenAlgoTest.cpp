#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Operation/Deformation/VxSoftenAlgo.h"
#include "geometry/Operation/tests/SmoothPatchTestMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using OperationTests::expectNear;

std::vector<Vector3f> softenCurve(std::vector<Vector3f> points, bool closed, int mode, float coeff, int level,
                                  const QsBoolArray& selection = {}) {
  VxSoftenAlgo algo;
  algo.setPoints(points.data(), int(points.size()), closed);
  algo.setMode(mode);
  algo.setCoeff(coeff);
  algo.setLevel(level);
  algo.setFlags(selection, {});
  algo.softenCurve();
  return points;
}

const std::vector<Vector3f> zigzag = {Vector3f(0, 0, 0), Vector3f(1, 2, 0), Vector3f(2, 0, 0), Vector3f(3, 2, 0),
                                      Vector3f(4, 0, 0)};

TEST(SoftenCurveTest, RelaxWithCoefficientOneGoesToTheNeighboursMidpoint) {
  const std::vector<Vector3f> r = softenCurve(zigzag, false, 0, 1.0f, 1);
  // Open: the ends stay; every interior point from the positions at the level's start.
  expectNear(r[0], zigzag[0]);
  expectNear(r[1], Vector3f(1, 0, 0));
  expectNear(r[2], Vector3f(2, 2, 0));
  expectNear(r[3], Vector3f(3, 0, 0));
  expectNear(r[4], zigzag[4]);
}

TEST(SoftenCurveTest, ClosedCurvesMoveEveryPointOpenOnesKeepTheirEnds) {
  for (int mode : {0, 1}) {
    const std::vector<Vector3f> open = softenCurve(zigzag, false, mode, 0.5f, 3);
    expectNear(open[0], zigzag[0]);
    expectNear(open[4], zigzag[4]);
    const std::vector<Vector3f> closed = softenCurve(zigzag, true, mode, 0.5f, 1);
    for (size_t i = 0; i < zigzag.size(); ++i) EXPECT_NE(closed[i], zigzag[i]) << mode << " " << i;
  }
}

TEST(SoftenCurveTest, RelaxOfAClosedCurveWrapsItsNeighbours) {
  const std::vector<Vector3f> r = softenCurve(zigzag, true, 0, 1.0f, 1);
  expectNear(r[0], (zigzag[4] + zigzag[1]) / 2.0f);
  expectNear(r[4], (zigzag[3] + zigzag[0]) / 2.0f);
}

TEST(SoftenCurveTest, MidMidUsesTheLevelsMidpoints) {
  // One level with coefficient 1: each point goes to the mean of the midpoints of its two edges,
  // the midpoints taken before any point moved.
  const std::vector<Vector3f> r = softenCurve(zigzag, false, 1, 1.0f, 1);
  for (int i = 1; i <= 3; ++i)
    expectNear(r[i], ((zigzag[i - 1] + zigzag[i]) / 2.0f + (zigzag[i] + zigzag[i + 1]) / 2.0f) / 2.0f);
}

TEST(SoftenCurveTest, TwoLevelsOfMidMidShrinkASquareSymmetrically) {
  const std::vector<Vector3f> square = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(1, 1, 0), Vector3f(-1, 1, 0)};
  const std::vector<Vector3f> r = softenCurve(square, true, 1, 1.0f, 2);
  // Each level halves the corners' distance from the centre.
  for (size_t i = 0; i < square.size(); ++i) expectNear(r[i], square[i] * 0.25f);
}

TEST(SoftenCurveTest, SelectionsAndSetters) {
  QsBoolArray selection(2, false);  // shorter than the points: the rest are unselected
  selection.set(1);
  const std::vector<Vector3f> r = softenCurve(zigzag, false, 0, 1.0f, 1, selection);
  expectNear(r[1], Vector3f(1, 0, 0));
  expectNear(r[2], zigzag[2]);
  expectNear(r[3], zigzag[3]);
  // A level below 1 or a coefficient not above 0 leaves the defaults (1 and 1).
  VxSoftenAlgo algo;
  std::vector<Vector3f> points = zigzag;
  algo.setPoints(points.data(), 5, false);
  algo.setLevel(0);
  algo.setCoeff(-2.0f);
  algo.setCoeff(std::nanf(""));
  algo.softenCurve();
  expectNear(points[1], Vector3f(1, 0, 0));
  expectNear(points[2], Vector3f(2, 2, 0));
}

// A 2 x 2 grid of unit quads with its centre point 4 lifted to z = 1.
class SoftenMeshTest : public ::testing::Test {
protected:
  void SetUp() override {
    mesh = spmesh::flatGrid(2, 2);
    mesh.m_points[4] = Vector3f(1, 1, 1);
    topo.clear();
    topo.buildCache(1 | 2 | 4 | 8 | 16, mesh);
    desc.init(mesh);
  }
  void run(int mode, bool freeze, float coeff, const QsBoolArray& points = {}, const QsBoolArray& edges = {}) {
    VxSoftenAlgo algo;
    algo.setPoints(mesh.m_points.begin(), mesh.getNumPoints(), false);
    algo.setFaceDesc(&desc);
    algo.setTopo(&topo.m_edges.getEdges(), &topo.m_point2Edges, &topo.m_point2Faces);
    algo.setMode(mode);
    algo.setFreezeBoundaries(freeze);
    algo.setCoeff(coeff);
    algo.setFlags(points, edges);
    algo.softenMesh();
  }
  int edge(int a, int b) const { return spmesh::edgeOf(topo, a, b); }

  VxFaceSetData mesh;
  VxFaceSetTopologyCacheData topo;
  VxFaceSetDesc desc;
};

TEST_F(SoftenMeshTest, FrozenBoundariesStayInBothMethods) {
  for (int mode : {0, 1}) {
    SetUp();
    const VxFaceSetData before = mesh;
    run(mode, true, 1.0f);
    for (int p = 0; p < 9; ++p) {
      if (p == 4) continue;
      EXPECT_EQ(mesh.m_points[p], before.m_points[p]) << mode << " " << p;
    }
    // Relax: the mean of the four neighbours (z = 0); mid-mid: the mean of the four face centres
    // (each z = 0.25).
    expectNear(mesh.m_points[4], Vector3f(1, 1, mode == 0 ? 0.0f : 0.25f));
  }
}

TEST_F(SoftenMeshTest, WithoutFreezingTheBoundaryMovesToo) {
  run(0, false, 1.0f);
  // Corner 0 has two edges, to points 1 and 3: their mean.
  expectNear(mesh.m_points[0], Vector3f(0.5f, 0.5f, 0));
}

TEST_F(SoftenMeshTest, RelaxScalesAPointWithOneUsableEdgeByTheCoefficient) {
  QsBoolArray edges(topo.m_edges.getEdges().size(), false);
  edges.set(edge(0, 1));
  run(0, false, 0.5f, {}, edges);
  // Half way along its only selected edge, not onto the edge's other end.
  expectNear(mesh.m_points[0], Vector3f(0.5f, 0, 0));
  expectNear(mesh.m_points[1], Vector3f(0.5f, 0, 0));
  expectNear(mesh.m_points[4], Vector3f(1, 1, 1));
}

TEST_F(SoftenMeshTest, MidMidFreezesTheBorderOfAPointSelection) {
  // Points 1, 3, 4 selected: 4 has two selected neighbours but four faces, so with freezing it
  // is a border point and stays; 1 and 3 are boundary points anyway.
  QsBoolArray points(9, false);
  points.set(1);
  points.set(3);
  points.set(4);
  const VxFaceSetData before = mesh;
  run(1, true, 1.0f, points);
  for (int p = 0; p < 9; ++p) EXPECT_EQ(mesh.m_points[p], before.m_points[p]) << p;
  // Without freezing, the selected points move and the others stay.
  run(1, false, 1.0f, points);
  EXPECT_NE(mesh.m_points[4], before.m_points[4]);
  EXPECT_EQ(mesh.m_points[0], before.m_points[0]);
}

TEST_F(SoftenMeshTest, InputsThatDoNotFitMoveNothing) {
  const VxFaceSetData before = mesh;
  VxSoftenAlgo algo;
  algo.setPoints(mesh.m_points.begin(), mesh.getNumPoints(), false);
  algo.softenMesh();  // no topology
  // Caches of a smaller mesh do not cover the points.
  VxFaceSetData small = spmesh::flatGrid(1, 1);
  VxFaceSetTopologyCacheData smallTopo;
  smallTopo.buildCache(1 | 2 | 4 | 8 | 16, small);
  algo.setTopo(&smallTopo.m_edges.getEdges(), &smallTopo.m_point2Edges, &smallTopo.m_point2Faces);
  algo.softenMesh();
  // Faces naming points outside the point list.
  algo.setTopo(&topo.m_edges.getEdges(), &topo.m_point2Edges, &topo.m_point2Faces);
  algo.setMode(1);
  algo.setPoints(mesh.m_points.begin(), 8, false);
  algo.setFaceDesc(&desc);
  algo.softenMesh();
  for (int p = 0; p < 9; ++p) EXPECT_EQ(mesh.m_points[p], before.m_points[p]) << p;
}

}  // namespace
