/*
 * Checks the point container shared by polyhedric geometry, the type object that handles points
 * and topology separately, and the closure flags of quad meshes. The type object's functions work
 * on two meshes of the same class and move either the points or everything else, so one half can
 * change while the other stays. Most tests build small grids whose values reveal their origin,
 * apply one operation, and then look at both halves.
 */
#include "core/BoundingBox.h"
#include "geometry/Data/Geometry/VxGeomDataType.h"
#include "geometry/Data/Geometry/VxIndexesDesc.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"

#include <gtest/gtest.h>

namespace {

void expectPoint(const Vector3f& p, float x, float y, float z) {
  EXPECT_EQ(p.x(), x);
  EXPECT_EQ(p.y(), y);
  EXPECT_EQ(p.z(), z);
}

// The offset marks where data came from: point i lies at x = offset + i and the single normal has
// z = offset. After grid(1, 3, 10) is swapped or copied, a normal with z = 10 can be traced to it.
VxQuadMeshData grid(int rows, int columns, float offset) {
  VxQuadMeshData g;
  g.m_nbRows = rows;
  g.m_nbColumns = columns;
  for (int i = 0; i < rows * columns; ++i) g.m_points.push_back(Vector3f(offset + i, 0, 0));
  g.m_normals.push_back(Vector3f(0, 0, offset));
  g.m_numAddedPoints = 1;
  return g;
}

const VxGeomDataType& quadMeshType() {
  return *dynamic_cast<const VxGeomDataType*>(VxQuadMeshData::getDataClassType());
}

}  // namespace

TEST(VxPolyhedricDataTest, PointsSumAddsAbsoluteCoordinates) {
  VxPolyhedricData points;
  expectPoint(points.getPointsSum(), 0, 0, 0);
  EXPECT_EQ(points.getPoints(), nullptr);
  points.m_points = {Vector3f(1, -2, 3), Vector3f(-4, 5, -6)};
  // Absolute values are added per axis: 1 + 4, 2 + 5 and 3 + 6. A signed sum would give (-3, 3,
  // -3).
  expectPoint(points.getPointsSum(), 5, 7, 9);
  expectPoint(points.getPoint(1), -4, 5, -6);
}

TEST(VxPolyhedricDataTest, BoundingBoxOfThePoints) {
  VxPolyhedricData points;
  BoundingBox box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
  // Without points the box does not keep its old extent; it becomes uninitialized.
  points.getBoundingBox(box);
  EXPECT_FALSE(box.isInitialized());
  points.m_points = {Vector3f(0, 0, 0), Vector3f(2, -1, 5), Vector3f(-3, 4, 1)};
  points.getBoundingBox(box);
  expectPoint(box.min, -3, -1, 0);
  expectPoint(box.max, 2, 4, 5);
}

TEST(VxPolyhedricDataTest, SetPointsSkipsIndicesOutOfRangeAndDropsNormals) {
  VxPolyhedricData points;
  points.m_points = {Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(2, 2, 2)};
  points.m_normals = {Vector3f(0, 0, 1)};
  points.m_normalIndices = {0};
  // Index 5 is beyond the 3 points and is skipped together with its value. The pairing holds, so
  // point 1 gets the second value, (7, 7, 7), not the first.
  const int indices[] = {5, 1};
  const Vector3f values[] = {Vector3f(9, 9, 9), Vector3f(7, 7, 7)};
  points.setPoints(VxIndexesDesc{2, indices}, values);
  expectPoint(points.m_points[0], 0, 0, 0);
  expectPoint(points.m_points[1], 7, 7, 7);
  expectPoint(points.m_points[2], 2, 2, 2);
  EXPECT_TRUE(points.m_normals.empty());
  EXPECT_TRUE(points.m_normalIndices.empty());
}

TEST(VxPolyhedricDataTest, ClearCopyAndSwapTakeEveryField) {
  // Initializing the base type from a grid keeps just the polyhedric part; rows, columns and
  // closure are cut off.
  VxPolyhedricData a = grid(1, 2, 0);
  VxPolyhedricData b;
  b.copyData(a);
  EXPECT_EQ(b.getNumPoints(), 2);
  EXPECT_EQ(b.m_normals.size(), 1);
  EXPECT_EQ(b.m_numAddedPoints, 1);
  b.clearData();
  EXPECT_EQ(b.getNumPoints(), 0);
  EXPECT_EQ(b.m_normals.size(), 0);
  EXPECT_EQ(b.m_numAddedPoints, 0);
  b.swapData(a);
  EXPECT_EQ(b.getNumPoints(), 2);
  EXPECT_EQ(b.m_numAddedPoints, 1);
  EXPECT_EQ(a.getNumPoints(), 0);
}

TEST(VxGeomDataTypeTest, TopologyFunctionsLeaveThePointsWhereTheyWere) {
  const VxGeomDataType& type = quadMeshType();

  VxQuadMeshData a = grid(2, 2, 0);
  a.m_closure.closeRows();
  VxQuadMeshData b = grid(1, 3, 10);
  type.swapTopology(&a, &b);
  EXPECT_EQ(a.m_nbRows, 1);
  EXPECT_EQ(a.m_nbColumns, 3);
  EXPECT_FALSE(a.m_closure.areRowsClosed());
  EXPECT_TRUE(b.m_closure.areRowsClosed());
  // The mesh now claims 1 x 3 but still holds 4 points. Swapping topology does not reconcile the
  // counts, so a caller who needs a consistent mesh must exchange the points as well.
  EXPECT_EQ(a.getNumPoints(), 4);
  EXPECT_EQ(a.m_points[0].x(), 0);
  EXPECT_EQ(a.m_normals[0].z(), 10);  // normals are topology here: they moved
  EXPECT_EQ(b.getNumPoints(), 3);

  // Copy topology keeps the destination's own points, whatever the source's count.
  VxQuadMeshData c = grid(1, 5, 20);
  // The destination comes first. By now b carries the 2 x 2 layout with closed rows that a had at
  // the start.
  type.copyTopology(&c, &b);
  EXPECT_EQ(c.getNumPoints(), 5);
  EXPECT_EQ(c.m_points[0].x(), 20);
  EXPECT_EQ(c.m_nbColumns, 2);
  EXPECT_TRUE(c.m_closure.areRowsClosed());

  // Clear topology keeps the points and clears the rest, the added-point count included.
  type.clearTopology(&c);
  EXPECT_EQ(c.getNumPoints(), 5);
  EXPECT_EQ(c.m_nbRows, 0);
  // Clearing leaves 0, not the 0x400 that a newly constructed closure holds.
  EXPECT_EQ(c.m_closure.getValue(), 0);
  EXPECT_EQ(c.m_numAddedPoints, 0);
  EXPECT_TRUE(c.m_normals.empty());
}

TEST(VxGeomDataTypeTest, PointFunctionsTouchOnlyThePoints) {
  const VxGeomDataType& type = quadMeshType();
  VxQuadMeshData a = grid(2, 2, 0);
  VxQuadMeshData b = grid(1, 3, 10);
  type.swapPoints(&a, &b);
  EXPECT_EQ(a.getNumPoints(), 3);
  EXPECT_EQ(a.m_nbRows, 2);
  // After the swap b holds 4 points, so a count of 3 shows that the copy replaced them.
  type.copyPoints(&b, &a);
  EXPECT_EQ(b.getNumPoints(), 3);
  EXPECT_EQ(b.m_nbRows, 1);
  type.clearPoints(&b);
  EXPECT_EQ(b.getNumPoints(), 0);
  EXPECT_EQ(b.m_nbColumns, 3);
  type.copyGeomData(&b, &a);
  EXPECT_EQ(b.m_nbRows, 2);
  type.clearGeomData(&b);
  EXPECT_EQ(b.m_nbRows, 0);
}

TEST(VxGeomDataTypeTest, GeometryBaseAndNullFunctionsDoNothing) {
  const auto* base = dynamic_cast<const VxGeomDataType*>(VxGeometryData::getDataClassType());
  ASSERT_NE(base, nullptr);
  VxQuadMeshData a = grid(2, 2, 0);
  base->clearGeomData(&a);
  base->clearPoints(&a);
  EXPECT_EQ(a.getNumPoints(), 4);

  auto* scratch = new VxGeomDataType(VxGeometryData::initDataType(), "ScratchGeometry");
  // The static_cast is unchecked, so this function may be given nothing but quad meshes, as here.
  scratch->setClearPointsFunction([](VxGeometryData* d) { static_cast<VxQuadMeshData*>(d)->m_points.clear(); });
  scratch->clearPoints(&a);
  EXPECT_EQ(a.getNumPoints(), 0);
  a = grid(2, 2, 0);
  // A null function turns the call into a no-op. The mesh is refilled first, so its 4 points show
  // that nothing was cleared.
  scratch->setClearPointsFunction(nullptr);
  scratch->clearPoints(&a);
  EXPECT_EQ(a.getNumPoints(), 4);
}

TEST(VxQuadMeshClosureTest, FillingAndClosingKeepThePairsConsistent) {
  VxQuadMeshClosure closure;
  EXPECT_EQ(closure.getValue(), 0x400);
  closure.clear();
  closure.closeColumns();
  // Filling an end and closing the columns exclude each other, and the later call wins: filling
  // reopens the columns and closes the rows, and closing the columns again removes the filling.
  closure.setDownFilled();
  EXPECT_FALSE(closure.areColumnsClosed());
  EXPECT_TRUE(closure.areRowsClosed());
  EXPECT_TRUE(closure.isDownFilled());
  closure.closeColumns();
  EXPECT_FALSE(closure.isDownFilled());
  EXPECT_FALSE(closure.isUpFilled());

  closure.setValue(0x7ff);
  closure.setUpIsNotAPole();
  // Just the bit 0x80 goes, giving 0x77f; the neighbouring flags stay set.
  EXPECT_EQ(closure.getValue(), 0x7ff & ~0x80);
  // The flag was already set by the value above, so a false result shows that reverse() toggles
  // it.
  closure.reverse();
  EXPECT_FALSE(closure.isReversed());

  VxQuadMeshData mesh;
  EXPECT_EQ(mesh.m_closure.getValue(), 0x400);
  mesh.clearData();
  EXPECT_EQ(mesh.m_closure.getValue(), 0);
}
