#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Operation/MeshEdit/VxExtractEdgesAlgo.h"
#include "geometry/Operation/tests/SelectionMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <cfloat>
#include <cmath>

namespace SM = SelectionMeshes;

namespace {

void extractSetUp(VxExtractEdgesAlgo& algo, SM::Mesh& m) {
  algo.setFaceSet(&m.fs, &m.edges(), &m.edgeFaces(), &m.faceEdges(), &m.pointFaces());
}

// The four edges around face r * 3 + c ... of a grid with `cols` columns: around the quad
// whose lower left point is (c, r).
QsBoolArray loopAround(const SM::Mesh& m, int cols, int c, int r) {
  const int a = SM::gridPoint(cols, c, r), b = SM::gridPoint(cols, c + 1, r);
  const int d = SM::gridPoint(cols, c, r + 1), e = SM::gridPoint(cols, c + 1, r + 1);
  return SM::bits({m.edge(a, b), m.edge(b, e), m.edge(e, d), m.edge(d, a)});
}

// Position of the ring made of corner items only (the one inside the loop), -1 when none.
int innerRing(const VxEEGroupData& group) {
  for (int r = 0; r < group.m_rings.size(); ++r)
    if (!group.m_rings[r].m_items.empty() && !group.m_rings[r].m_items[0].isEdge) return r;
  return -1;
}

// Signed area of a flat face set in the XY plane, summed over every face's first loop: a cut
// that loses or doubles a piece of a face changes it.
float planarArea(const VxFaceSetData& fs) {
  float area = 0.0f;
  for (int f = 0; f < fs.getNumFaces(); ++f) {
    const int n = fs.getNumVertices(f, 0);
    const int* v = fs.getPtrVertices(f, 0);
    for (int k = 0; k < n; ++k) {
      const Vector3f& a = fs.m_points[v[k]];
      const Vector3f& b = fs.m_points[v[(k + 1) % n]];
      area += a.x() * b.y() - b.x() * a.y();
    }
  }
  return area / 2;
}

}  // namespace

TEST(VxExtractEdgesAlgoTest, RingsAroundALoopOffsetByDistance) {
  auto m = SM::grid(3, 3);  // the loop around the centre face: points 5, 6, 10, 9
  VxExtractEdgesAlgo algo;
  float lo = 0, hi = 0;
  algo.getMinMaxEdgeLength(lo, hi);
  EXPECT_EQ(lo, FLT_MAX);
  EXPECT_EQ(lo, 3.4028235e38f);
  EXPECT_EQ(hi, 0.0f);
  extractSetUp(algo, *m);
  ASSERT_TRUE(algo.computeEdgeGroupsAndRings(loopAround(*m, 3, 1, 1), false));
  ASSERT_EQ(algo.getGroups().size(), 1);
  const VxEEGroupData& group = algo.getGroups()[0];
  ASSERT_EQ(group.m_rings.size(), 2);
  EXPECT_EQ(group.m_edgeIndices.size(), 4);
  algo.getMinMaxEdgeLength(lo, hi);
  EXPECT_FLOAT_EQ(lo, 1.0f);
  EXPECT_FLOAT_EQ(hi, 1.0f);
  const int inner = innerRing(group);
  ASSERT_GE(inner, 0);
  for (const VxEERingData& ring : group.m_rings) {
    // Closed rings keep their first item repeated at the end; a ring that crosses edges
    // starts at a crossing.
    ASSERT_GE(ring.m_items.size(), 2);
    EXPECT_TRUE(ring.m_items[0] == ring.m_items[ring.m_items.size() - 1]);
  }
  EXPECT_TRUE(group.m_rings[1 - inner].m_items[0].isEdge);

  for (int pass = 0; pass < 2; ++pass) {  // twice: still one point per item
    ASSERT_TRUE(algo.computeNewPointsByDist(0.25f, -1));
    for (int r = 0; r < 2; ++r) {
      const VxEERingData& ring = group.m_rings[r];
      ASSERT_EQ(ring.m_newPoints.size(), ring.m_items.size());
      ASSERT_EQ(ring.m_parameters.size(), ring.m_items.size());
      for (int j = 0; j < ring.m_items.size(); ++j) {
        const Vector3f p = m->fs.m_points[VxEdgesCacheData::getStart(ring.m_items[j].first, m->edges())];
        const Vector3f q = ring.m_newPoints[j];
        if (r == inner) {
          // A corner moves inside the face to 0.25 from both of its edges.
          EXPECT_NEAR(std::fabs(q.x() - p.x()), 0.25f, 1e-5f);
          EXPECT_NEAR(std::fabs(q.y() - p.y()), 0.25f, 1e-5f);
          EXPECT_GT(q.x(), 1.0f);
          EXPECT_LT(q.x(), 2.0f);
          EXPECT_GT(q.y(), 1.0f);
          EXPECT_LT(q.y(), 2.0f);
        } else {
          EXPECT_NEAR((q - p).norm(), 0.25f, 1e-5f);
          EXPECT_FLOAT_EQ(ring.m_parameters[j], 0.25f);
        }
      }
    }
  }
  // Longer than the crossed edges: the outer ring's points stop at the far ends.
  ASSERT_TRUE(algo.computeNewPointsByDist(5.0f, 1 - inner));
  const VxEERingData& outer = group.m_rings[1 - inner];
  for (int j = 0; j < outer.m_items.size(); ++j) {
    EXPECT_TRUE(outer.m_newPoints[j].equals(
        m->fs.m_points[VxEdgesCacheData::getEnd(outer.m_items[j].first, m->edges())]));
    EXPECT_FLOAT_EQ(outer.m_parameters[j], 1.0f);
  }
  EXPECT_TRUE(group.m_rings[inner].m_newPoints.empty());
  ASSERT_TRUE(algo.computeNewPointsByAlpha(0.5f, -1));
  EXPECT_EQ(outer.m_newPoints.size(), outer.m_items.size());
  EXPECT_FLOAT_EQ(outer.m_parameters[0], 0.5f);
}

TEST(VxExtractEdgesAlgoTest, MovingAllRingsOfSeveralGroupsAndFindingTheirEdges) {
  auto m = SM::grid(5, 3);  // loops around the quads at (1, 1) and (3, 1): two groups
  VxExtractEdgesAlgo algo;
  extractSetUp(algo, *m);
  QsBoolArray both = loopAround(*m, 5, 1, 1);
  const QsBoolArray second = loopAround(*m, 5, 3, 1);
  for (int e = 0; e < second.size(); ++e)
    if (second.get(e)) both.setAutoResize(e);
  ASSERT_TRUE(algo.computeEdgeGroupsAndRings(both, false));
  ASSERT_EQ(algo.getGroups().size(), 2);
  const int inner = innerRing(algo.getGroups()[0]);
  ASSERT_GE(inner, 0);
  ASSERT_EQ(inner, innerRing(algo.getGroups()[1]));
  ASSERT_TRUE(algo.computeNewPointsByDist(0.25f, inner));
  QsArray<Vector3f> moved;
  ASSERT_TRUE(algo.applyMoveEdgeAlong(moved, inner));
  ASSERT_EQ(moved.size(), m->fs.m_points.size());
  for (int c : {1, 2, 3, 4})  // every loop point of both groups moved
    for (int r : {1, 2}) {
      const int p = SM::gridPoint(5, c, r);
      EXPECT_FALSE(moved[p].equals(m->fs.m_points[p])) << p;
    }
  EXPECT_TRUE(moved[0].equals(m->fs.m_points[0]));
  // A ring chosen without new points refuses and leaves the output alone.
  QsArray<Vector3f> untouched;
  EXPECT_FALSE(algo.applyMoveEdgeAlong(untouched, 1 - inner));
  EXPECT_TRUE(untouched.empty());

  // The moved mesh: the inner rings' consecutive points are the loops' edges again.
  SM::Mesh after;
  after.fs = m->fs;
  after.fs.m_points = moved;
  after.build();
  QsArray<int> found;
  ASSERT_TRUE(algo.getNewEdgesInd(found, after.fs, after.edges()));
  EXPECT_EQ(found.size(), 8);
  // The selected edges are found again by their points (here in a copy of the mesh whose edges
  // are listed afresh).
  SM::Mesh copy;
  copy.fs = m->fs;
  copy.build();
  QsArray<int> initial;
  ASSERT_TRUE(algo.getInitialEdgesInd(initial, m->fs.m_points, m->edges(), copy.fs.m_points, copy.edges()));
  EXPECT_EQ(SM::setBits(both), OperationTests::list(initial));
}

TEST(VxExtractEdgesAlgoTest, RefusalsAndReset) {
  auto m = SM::grid(3, 3);
  VxExtractEdgesAlgo algo;
  EXPECT_FALSE(algo.computeEdgeGroupsAndRings(loopAround(*m, 3, 1, 1), false));  // no face set
  algo.setFaceSet(&m->fs, &m->edges(), nullptr, &m->faceEdges(), &m->pointFaces());
  EXPECT_FALSE(algo.computeEdgeGroupsAndRings(loopAround(*m, 3, 1, 1), false));
  extractSetUp(algo, *m);
  ASSERT_TRUE(algo.computeEdgeGroupsAndRings(loopAround(*m, 3, 1, 1), false));
  ASSERT_TRUE(algo.computeNewPointsByDist(0.25f, -1));
  // A ring index no group has: nothing computed anew, nothing moved.
  EXPECT_FALSE(algo.computeNewPointsByDist(0.5f, 2));
  EXPECT_FALSE(algo.computeNewPointsByAlpha(0.5f, -2));
  QsArray<Vector3f> out;
  EXPECT_FALSE(algo.applyMoveEdgeAlong(out, 7));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(algo.getGroups()[0].m_rings[0].m_newPoints.size(), algo.getGroups()[0].m_rings[0].m_items.size());
  algo.reset();
  float lo = 0, hi = 1;
  algo.getMinMaxEdgeLength(lo, hi);
  EXPECT_EQ(lo, FLT_MAX);
  EXPECT_EQ(hi, 0.0f);
  EXPECT_TRUE(algo.getGroups().empty());
}

TEST(VxExtractEdgesAlgoTest, TesselatingARingCutsACopyAlongItsNewPoints) {
  auto m = SM::grid(3, 3);
  const float area = planarArea(m->fs);
  VxExtractEdgesAlgo algo;
  extractSetUp(algo, *m);
  ASSERT_TRUE(algo.computeEdgeGroupsAndRings(loopAround(*m, 3, 1, 1), false));
  const VxEEGroupData& group = algo.getGroups()[0];
  const int inner = innerRing(group);
  ASSERT_GE(inner, 0);
  ASSERT_TRUE(algo.computeNewPointsByDist(0.25f, -1));

  // The ring of corners insets the centre face: four quads and the inner face.
  VxFaceSetData result;
  VxGeomModifData record;
  ASSERT_TRUE(algo.applyTesselateRing(result, &record, inner));
  EXPECT_EQ(result.getNumFaces(), 9 - 1 + 5);
  EXPECT_EQ(result.getNumPoints(), 16 + 4);
  EXPECT_TRUE(result.isValid());
  EXPECT_NEAR(planarArea(result), area, 1e-4f);
  for (const Vector3f& p : {Vector3f(1.25f, 1.25f, 0), Vector3f(1.75f, 1.25f, 0), Vector3f(1.75f, 1.75f, 0),
                            Vector3f(1.25f, 1.75f, 0)}) {
    bool found = false;
    for (const Vector3f& q : result.m_points) found = found || (q - p).norm() < 1e-5f;
    EXPECT_TRUE(found) << p.x() << " " << p.y();
  }
  EXPECT_EQ(m->fs.getNumFaces(), 9);  // the algorithm's own face set is left alone

  // The ring that crosses the edges leaving the loop splits each of the eight faces around it.
  VxFaceSetData outer;
  ASSERT_TRUE(algo.applyTesselateRing(outer, nullptr, 1 - inner));
  EXPECT_EQ(outer.getNumFaces(), 9 + 8);
  EXPECT_TRUE(outer.isValid());
  EXPECT_NEAR(planarArea(outer), area, 1e-4f);
  const VxEERingData& ring = group.m_rings[1 - inner];
  for (int j = 0; j + 1 < ring.m_newPoints.size(); ++j) {
    bool found = false;
    for (const Vector3f& q : outer.m_points) found = found || (q - ring.m_newPoints[j]).norm() < 1e-5f;
    EXPECT_TRUE(found) << j;
  }

  // Both rings at once.
  VxFaceSetData both;
  ASSERT_TRUE(algo.applyTesselateRing(both, nullptr, -1));
  EXPECT_EQ(both.getNumFaces(), 9 - 1 + 5 + 8);
  EXPECT_NEAR(planarArea(both), area, 1e-4f);

  // A ring index no group has, or no face set: refused, the result as it was.
  VxFaceSetData untouched;
  EXPECT_FALSE(algo.applyTesselateRing(untouched, nullptr, 2));
  EXPECT_EQ(untouched.getNumFaces(), 0);
  // Rings without new points are skipped: an unchanged copy.
  ASSERT_TRUE(algo.computeNewPointsByDist(0.25f, inner));
  VxFaceSetData copy;
  ASSERT_TRUE(algo.applyTesselateRing(copy, nullptr, 1 - inner));
  EXPECT_EQ(copy.getNumFaces(), 9);
  EXPECT_EQ(copy.getNumPoints(), 16);
  algo.reset();
  EXPECT_FALSE(algo.applyTesselateRing(untouched, nullptr, -1));
  EXPECT_EQ(untouched.getNumFaces(), 0);
}
