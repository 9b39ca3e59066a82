/*
 * Checks VxQuadMeshData grids and VxQuadWireData point boxes on shapes small enough to work out by
 * hand. Points are stored row by row, so point (r, c) of a grid sits at r * columns + c, and the
 * expected indices rest on that. The mesh tests build a flat grid, change points or closure flags
 * directly, then call the method under test. A closure flag stands for a seam row or column that
 * is not stored: computeClosure drops the repeated points, removeClosureAndAddPoints puts them
 * back, and triangles, normals and row views read the flag.
 */
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxQuadWireData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using GeometryTests::values;

namespace {

// A rows x columns grid in the plane z = 0, point (r, c) at (c, r, 0).
VxQuadMeshData planeGridWithClosure(int rows, int columns) {
  VxQuadMeshData g;
  // The extents are the counts less one, so neighbouring points lie exactly 1 apart. makeGrid
  // takes the column count before the row count, the reverse of this helper.
  g.makeGrid(Vector3f(0, 0, 0), Vector3f(float(columns - 1), float(rows - 1), 0), columns, rows);
  return g;
}

void expectNear(const Vector3f& p, float x, float y, float z) {
  EXPECT_NEAR(p.x(), x, 1e-5f);
  EXPECT_NEAR(p.y(), y, 1e-5f);
  EXPECT_NEAR(p.z(), z, 1e-5f);
}

}  // namespace

TEST(VxQuadMeshData, ConstructionAndClear) {
  VxQuadMeshData mesh;
  EXPECT_EQ(mesh.m_nbRows, 0);
  // A new mesh starts with a nonzero closure value while a cleared one has 0, so clearData does
  // not bring back the constructed state.
  EXPECT_EQ(mesh.m_closure.getValue(), 0x400);
  mesh.clearData();
  EXPECT_EQ(mesh.m_closure.getValue(), 0);
  EXPECT_STREQ(VxQuadMeshData::getDataClassType()->getName(), "QuadMeshData");
}

// The three ways to copy keep different parts. The copy constructor brings the UVs but leaves the
// poles at their default, assignment brings both, and copyData brings the points and leaves the
// target with no UVs although the source has four.
TEST(VxQuadMeshData, ThreeCopiesDiffer) {
  VxQuadMeshData a = planeGridWithClosure(2, 2);
  a.buildUVs(0, 1, 0, 1);
  a.m_poles[VxQuadMeshData::e_up] = Vector3f(1, 2, 3);

  VxQuadMeshData copied(a);
  EXPECT_EQ(copied.m_uvw.m_uv.size(), 4);
  EXPECT_EQ(copied.m_poles[VxQuadMeshData::e_up], Vector3f());

  VxQuadMeshData assigned;
  assigned = a;
  EXPECT_EQ(assigned.m_uvw.m_uv.size(), 4);
  EXPECT_EQ(assigned.m_poles[VxQuadMeshData::e_up], Vector3f(1, 2, 3));

  VxQuadMeshData data;
  data.buildUVs(0, 1, 0, 1);
  data.copyData(a);
  EXPECT_EQ(data.m_points.size(), 4);
  EXPECT_FALSE(data.m_uvw.m_hasUV);
  EXPECT_TRUE(data.m_uvw.m_uv.empty());
}

TEST(VxQuadMeshData, MakeGridInTheFlatPlane) {
  VxQuadMeshData g;
  // The box is flat in x, so the grid takes its two directions from y and z: three columns step by
  // 2 along z and two rows step by 2 along y. Point 4 is row 1, column 1, hence (0, 2, 2).
  g.makeGrid(Vector3f(0, 0, 0), Vector3f(0, 2, 4), 3, 2);
  ASSERT_EQ(g.m_points.size(), 6);
  expectNear(g.m_points[0], 0, 0, 0);
  expectNear(g.m_points[2], 0, 0, 4);
  expectNear(g.m_points[4], 0, 2, 2);
  expectNear(g.m_points[5], 0, 2, 4);
}

TEST(VxQuadMeshData, ComputeClosureFindsSeamsAndPoles) {
  // 3 x 5 grid whose last row repeats row 0.
  VxQuadMeshData g = planeGridWithClosure(3, 5);
  for (int c = 0; c < 5; ++c) g.m_points[10 + c] = g.m_points[c];
  VxQuadMeshClosure found;
  // This overload just reports into found. Columns count as closed when the last row repeats the
  // first, because each column then ends where it starts.
  g.computeClosure(found);
  EXPECT_TRUE(found.areColumnsClosed());
  EXPECT_FALSE(found.areRowsClosed());
  // The overload taking an entity applies the result: the repeated row goes, 15 points become 10,
  // and the flag now stands for it.
  g.computeClosure(static_cast<VxEntity*>(nullptr));
  EXPECT_EQ(g.m_nbRows, 2);
  EXPECT_EQ(g.m_points.size(), 10);
  EXPECT_TRUE(g.m_closure.areColumnsClosed());

  // A direction already closed is not reported again.
  VxQuadMeshData closed = planeGridWithClosure(3, 5);
  for (int c = 0; c < 5; ++c) closed.m_points[10 + c] = closed.m_points[c];
  closed.m_closure.closeColumns();
  // found still holds true from the first call, so the false below also shows that a call
  // overwrites the earlier result.
  closed.computeClosure(found);
  EXPECT_FALSE(found.areColumnsClosed());

  // The last column collapsed: a right pole.
  VxQuadMeshData pole = planeGridWithClosure(3, 5);
  for (int r = 0; r < 3; ++r) pole.m_points[r * 5 + 4] = Vector3f(9, 9, 9);
  pole.computeClosure(found);
  EXPECT_TRUE(found.isRightAPole());
  EXPECT_FALSE(found.isLeftAPole());
}

TEST(VxQuadMeshData, SeamDistanceInclusiveAndPoleStrict) {
  const float d = 1e-4f;
  VxQuadMeshData g = planeGridWithClosure(2, 3);
  // A seam exactly 1e-4 away still closes; the same spread is not a pole.
  for (int r = 0; r < 2; ++r) g.m_points[r * 3 + 2] = g.m_points[r * 3] + Vector3f(0, 0, d);
  VxQuadMeshClosure found;
  g.computeClosure(found);
  // The squared distance is rounded in float and may land on either side of 1e-8f. The
  // expectations therefore compare this same value, with <= for the seam and < for the pole.
  const float d2 = Vector3f(0, 0, d).norm2();
  EXPECT_EQ(found.areRowsClosed(), d2 <= 1e-8f);
  VxQuadMeshData p = planeGridWithClosure(2, 3);
  // Row 0 is collapsed at the origin except for its middle point, which lies d away.
  for (int c = 0; c < 3; ++c) p.m_points[c] = Vector3f(0, 0, c == 1 ? d : 0);
  p.computeClosure(found);
  EXPECT_EQ(found.isUpAPole(), d2 < 1e-8f);
}

TEST(VxQuadMeshData, DroppingTheSeamColumnKeepsTheUVsInStep) {
  VxQuadMeshData g = planeGridWithClosure(2, 4);
  for (int r = 0; r < 2; ++r) g.m_points[r * 4 + 3] = g.m_points[r * 4];
  g.buildUVs(0, 1, 0, 1);
  // Column 3 goes from points and UVs alike. With u = 0, 1/3, 2/3, 1 in each row, UV 3 is then the
  // start of row 1, u = 0; had the UVs stayed as built it would be the old seam value 1.
  g.computeClosure(static_cast<VxEntity*>(nullptr));
  ASSERT_TRUE(g.m_closure.areRowsClosed());
  EXPECT_EQ(g.m_nbColumns, 3);
  EXPECT_EQ(g.m_points.size(), 6);
  ASSERT_EQ(g.m_uvw.m_uv.size(), 6);
  EXPECT_FLOAT_EQ(g.m_uvw.m_uv[3].x(), 0.0f);
  EXPECT_FLOAT_EQ(g.m_uvw.m_uv[5].x(), 2.0f / 3.0f);

  // New columns cannot carry per-point coordinates: they are emptied, as for new rows.
  VxQuadMeshData h = planeGridWithClosure(2, 2);
  h.buildUVs(0, 1, 0, 1);
  const Vector3f column[2] = {Vector3f(5, 0, 0), Vector3f(5, 1, 0)};
  const int start = 1, count = 1;
  // One run of one column goes in before the old column 1, with one source point per row. Rows
  // grow from 2 to 3 points, so the new points land at 1 and 3 + 1 = 4.
  h.insertColumns(1, &start, &count, column);
  EXPECT_EQ(h.m_nbColumns, 3);
  expectNear(h.m_points[1], 5, 0, 0);
  expectNear(h.m_points[4], 5, 1, 0);
  EXPECT_FALSE(h.m_uvw.m_hasUV);
  EXPECT_TRUE(h.m_uvw.m_uv.empty());
}

TEST(VxQuadMeshData, RemoveClosureAndAddPointsRepeatsTheSeam) {
  VxQuadMeshData g = planeGridWithClosure(2, 3);
  g.m_closure.clear();
  g.m_closure.closeRows();
  g.m_closure.closeColumns();
  // Both seams are written out again: 2 x 3 becomes 3 x 4. Point 3 ends row 0 and point 8 starts
  // the added row, and both repeat point 0.
  g.removeClosureAndAddPoints(true);
  EXPECT_EQ(g.m_nbColumns, 4);
  EXPECT_EQ(g.m_nbRows, 3);
  EXPECT_EQ(g.m_points[3], g.m_points[0]);
  EXPECT_EQ(g.m_points[8], g.m_points[0]);
  EXPECT_FALSE(g.m_closure.areRowsClosed());
  EXPECT_FALSE(g.m_closure.areColumnsClosed());
}

TEST(VxQuadMeshData, TrianglesAndEdges) {
  VxQuadMeshData g = planeGridWithClosure(2, 2);
  QsArray<int> out;
  g.computeTriangles(out);
  // The quad is split along the diagonal from 0 to 3.
  EXPECT_EQ(values(out), (std::vector<int>{0, 2, 3, 0, 3, 1}));
  g.computeEdges(out);
  // Edges along the rows come first, then those along the columns.
  EXPECT_EQ(values(out), (std::vector<int>{0, 1, 2, 3, 0, 2, 1, 3}));
  g.m_closure.clear();
  g.m_closure.closeRows();
  g.computeTriangles(out);
  // With closed rows the quad from the last column back to the first leads the list: 1, 3, 2 and
  // 1, 2, 0, followed by the ordinary quad.
  EXPECT_EQ(values(out), (std::vector<int>{1, 3, 2, 1, 2, 0, 0, 2, 3, 0, 3, 1}));
  VxQuadMeshData empty;
  // An array filled by an earlier call must come back empty, not keep its old triangles.
  empty.computeTriangles(out);
  EXPECT_TRUE(out.empty());
}

TEST(VxQuadMeshData, NormalsAreUnitNewellNormalsInQuadOrder) {
  VxQuadMeshData g = planeGridWithClosure(3, 3);
  QsArray<Vector3f> normals;
  g.computeNormals(normals);
  ASSERT_EQ(normals.size(), 4);
  // Corners (u, q), (u, p), (l, p), (l, q) run clockwise seen from +z in this layout.
  for (const Vector3f& n : normals) expectNear(n, 0, 0, -1);

  // A closed tube: every normal is horizontal and unit.
  VxQuadMeshData tube;
  tube.m_nbRows = 2;
  tube.m_nbColumns = 8;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 8; ++c) {
      const float a = float(c) * 3.14159265f / 4.0f;
      tube.m_points.push_back(Vector3f(std::cos(a), std::sin(a), float(r)));
    }
  tube.m_closure.clear();
  tube.m_closure.closeRows();
  tube.computeNormals(normals);
  // Eight columns in a closed row give eight quads, one more than the seven between stored
  // neighbours.
  ASSERT_EQ(normals.size(), 8);
  for (const Vector3f& n : normals) {
    EXPECT_NEAR(n.norm(), 1.0f, 1e-5f);
    EXPECT_NEAR(n.z(), 0.0f, 1e-5f);
  }
  // The first quad is the one closing the row: between columns 7 and 0, facing angle 337.5.
  const float a = -3.14159265f / 8.0f;
  EXPECT_NEAR(std::fabs(normals[0].x()), std::fabs(std::cos(a)), 1e-4f);
  EXPECT_NEAR(std::fabs(normals[0].y()), std::fabs(std::sin(a)), 1e-4f);
  // The next quad, between columns 0 and 1, faces 22.5 degrees, so its y has the opposite sign.
  // This pins the order without fixing whether normals point in or out.
  EXPECT_LT(normals[0].y() * normals[1].y(), 0.0f);
}

TEST(VxQuadMeshData, RowAndColumnEditors) {
  VxQuadMeshData g = planeGridWithClosure(3, 2);
  g.buildUVs(0, 1, 0, 1);
  const int start = 1, count = 1;
  // Runs are given as parallel arrays of starts and counts. Removing row 1 leaves rows 0 and 2, so
  // point 2 is now (0, 2, 0), and the UVs shrink with the points.
  g.eraseRows(1, &start, &count);
  EXPECT_EQ(g.m_nbRows, 2);
  EXPECT_EQ(g.m_points.size(), 4);
  EXPECT_EQ(g.m_uvw.m_uv.size(), 4);
  expectNear(g.m_points[2], 0, 2, 0);

  const Vector3f row[2] = {Vector3f(7, 7, 0), Vector3f(8, 7, 0)};
  g.insertRows(1, &start, &count, row);
  EXPECT_EQ(g.m_nbRows, 3);
  expectNear(g.m_points[2], 7, 7, 0);
  expectNear(g.m_points[4], 0, 2, 0);
  EXPECT_FALSE(g.m_uvw.m_hasUV);
  // Without source points nothing is inserted and the row count stays at 3.
  g.insertRows(1, &start, &count, nullptr);
  EXPECT_EQ(g.m_nbRows, 3);

  VxQuadMeshData h = planeGridWithClosure(2, 4);
  const int starts[2] = {0, 2}, counts[2] = {1, 2};
  // Starts refer to the numbering before any removal: columns 0, 2 and 3 go and column 1 remains.
  h.eraseColumns(2, starts, counts);
  EXPECT_EQ(h.m_nbColumns, 1);
  expectNear(h.m_points[0], 1, 0, 0);
  expectNear(h.m_points[1], 1, 1, 0);
}

TEST(VxQuadMeshData, ChangePatchAndSlices) {
  VxQuadMeshData g = planeGridWithClosure(3, 3);
  VxQuadMeshData patch = planeGridWithClosure(2, 2);
  for (Vector3f& p : patch.m_points) p = Vector3f(-1, -1, -1);
  // A 2 x 2 patch placed here would reach index 3 of a 3 x 3 grid, so it is refused whole: even
  // point 5, which it would cover, keeps its value.
  EXPECT_FALSE(g.changePatch(1, 2, patch));
  expectNear(g.m_points[5], 2, 1, 0);
  EXPECT_TRUE(g.changePatch(1, 1, patch));
  expectNear(g.m_points[8], -1, -1, -1);
  expectNear(g.m_points[3], 0, 1, 0);

  QsArray<Vector3f*> slice(3);
  g.getCtrlSliceByNum(0, 2, slice);
  // The slice holds pointers to the mesh's own points, not copies; entry 2 is row 2 of column 0.
  EXPECT_EQ(slice[2], &g.m_points[6]);
  VxPolylineData column;
  g.getColumnCopy(column, 0);
  EXPECT_EQ(column.m_points.size(), 3);
  VxPolylineDataPtr view;
  g.m_closure.clear();
  g.m_closure.closeRows();
  // The row view takes its closed state from the mesh's closure flag.
  g.getRow(view, 1);
  EXPECT_EQ(view.size(), 3);
  EXPECT_TRUE(view.m_closed);
}

TEST(VxQuadMeshData, ReverseFacesMirrorsColumnsAndSwapsSideFills) {
  VxQuadMeshData g = planeGridWithClosure(2, 3);
  g.m_closure.clear();
  g.m_closure.setLeftFilled();
  // Points are mirrored within each row, and the left fill has to move to the right so that it
  // stays on the same geometric side.
  g.reverseFaces();
  expectNear(g.m_points[0], 2, 0, 0);
  expectNear(g.m_points[5], 0, 1, 0);
  EXPECT_TRUE(g.m_closure.isRightFilled());
  EXPECT_FALSE(g.m_closure.isLeftFilled());
}

TEST(VxQuadMeshData, UpdatePolesCollapsesTheEnd) {
  VxQuadMeshData g = planeGridWithClosure(2, 3);
  for (int c = 0; c < 3; ++c) g.m_points[c] = Vector3f();
  g.m_closure.setUpIsAPole();
  g.m_points[1] = Vector3f(1, 2, 3);
  // Just one point of the collapsed row was moved, and the whole row follows it; an average would
  // give a third of (1, 2, 3) instead.
  g.updatePoles();
  for (int c = 0; c < 3; ++c) EXPECT_EQ(g.m_points[c], Vector3f(1, 2, 3));
  EXPECT_EQ(g.m_poles[VxQuadMeshData::e_up], Vector3f(1, 2, 3));
}

TEST(VxQuadMeshData, TaperAndTwist) {
  VxQuadMeshData g = planeGridWithClosure(3, 2);
  for (Vector3f& p : g.m_points) p.z() = 2;
  VxQuadMeshData reference(g);
  // The factor falls evenly from 1 at row 0 to 0 at the last row, so z = 2 becomes 2, 1 and 0,
  // while x is left alone.
  g.taper(1, 1, 1.0f, 0.0f, 1, Vector3f(), reference);
  EXPECT_FLOAT_EQ(g.m_points[0].z(), 2.0f);
  EXPECT_FLOAT_EQ(g.m_points[2].z(), 1.0f);
  EXPECT_FLOAT_EQ(g.m_points[4].z(), 0.0f);
  EXPECT_FLOAT_EQ(g.m_points[5].x(), 1.0f);

  VxQuadMeshData t = planeGridWithClosure(2, 2);
  // Row 0 stays and the last row gets the full half turn about the y direction, taking (1, 1, 0)
  // to (-1, 1, 0).
  t.twister(1, 1, 3.14159265, 2, Vector3f());
  expectNear(t.m_points[1], 1, 0, 0);
  expectNear(t.m_points[3], -1, 1, 0);
}

TEST(VxQuadWireData, BoxIndicesAndOutOfRangePoints) {
  VxQuadWireData w;
  const int sizes[3] = {2, 3, 4};
  w.makeBox(Vector3f(0, 0, 0), Vector3f(2, 4, 6), sizes);
  EXPECT_EQ(w.m_points.size(), 24);
  EXPECT_EQ(w.getPointIndex(1, 2, 3), 23);
  expectNear(w.getPoint(1, 2, 3), 2, 4, 6);
  // Any index out of range gives the default point, with no error to tell it apart from a real
  // point of that value.
  EXPECT_EQ(w.getPoint(-1, 0, 0), Vector3f());
  EXPECT_EQ(w.getPoint(1, 2, 4), Vector3f());
  QsArray<Vector3f*> slice(8);
  // Holding the middle index at 1 leaves 2 x 4 = 8 points, listed from (0, 1, 0) to (1, 1, 3).
  w.getCtrlSliceByNum(1, 2, slice);
  EXPECT_EQ(slice[0], &w.m_points[w.getPointIndex(0, 1, 0)]);
  EXPECT_EQ(slice[7], &w.m_points[w.getPointIndex(1, 1, 3)]);
  EXPECT_STREQ(VxQuadWireData::getDataClassType()->getName(), "QuadWireData");
}

TEST(VxQuadWireData, TaperAndTwistBySlices) {
  VxQuadWireData w;
  const int sizes[3] = {3, 2, 2};
  w.makeBox(Vector3f(0, 0, 0), Vector3f(2, 1, 1), sizes);
  VxQuadWireData reference(w);
  // Slices along the first index shrink from full size to nothing, so (2, 1, 1) falls onto the
  // axis at (2, 0, 0).
  w.taper(1, 1.0f, 0.0f, 1, Vector3f(0, 0, 0), reference);
  const Vector3f last = w.getPoint(2, 1, 1);
  expectNear(last, 2, 0, 0);
  expectNear(w.getPoint(0, 1, 1), 0, 1, 1);

  VxQuadWireData t(reference);
  t.twister(1, 3.14159265 / 2, 1, Vector3f());
  expectNear(t.getPoint(0, 1, 0), 0, 1, 0);
  expectNear(t.getPoint(2, 1, 0), 2, 0, -1);
  VxQuadWireData u(reference);
  // With 0 instead of 1 as first argument the ends change roles: the first slice gets the full
  // quarter turn and the last one stays.
  u.twister(0, 3.14159265 / 2, 1, Vector3f());
  expectNear(u.getPoint(0, 1, 0), 0, 0, -1);
  expectNear(u.getPoint(2, 1, 0), 2, 1, 0);
}
