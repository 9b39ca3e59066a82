/*
 * Checks how a face set is built from grids and triangle lists, and the conversions and queries
 * that start from a face set. Faces, loops and vertices form nested offset arrays, and the
 * expected lists are written in terms of the slots of each face. The replacing calls empty the
 * source grid, while copying and adding leave it alone. Refused input must leave the target as it
 * was, so several tests start from a valid square and look at it again afterwards.
 */
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxTriangleData.h"
#include "geometry/Data/Geometry/VxTrianglesData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

using GeometryTests::values;
using GeometryTests::planeGrid;

namespace {

// Lists the vertex indices of loop 0 only, so holes would not show up.
std::vector<int> faceSlotList(const VxFaceSetData& fs, int f) {
  const int* v = fs.getPtrVertices(f, 0);
  return std::vector<int>(v, v + fs.getNumVertices(f, 0));
}

VxFaceSetData unitSquare() {
  VxFaceSetData fs;
  fs.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
  fs.m_faces = {0, 1};
  fs.m_loops = {0, 4};
  fs.m_vertices = {0, 1, 2, 3};
  return fs;
}

VxFaceSetData unitCubeFaces() {
  VxFaceSetData fs;
  // The bits of i are the coordinates: bit 0 is x, bit 1 is y and bit 2 is z, so point 5 is (1, 0,
  // 1). The faces below all wind outward.
  for (int i = 0; i < 8; ++i) fs.m_points.push_back(Vector3f(float(i & 1), float((i >> 1) & 1), float(i >> 2)));
  fs.m_vertices = {0, 2, 3, 1, 4, 5, 7, 6, 0, 1, 5, 4, 2, 6, 7, 3, 0, 4, 6, 2, 1, 3, 7, 5};
  fs.m_faces.assignArithmeticalSuite(7, 0, 1);
  fs.m_loops.assignArithmeticalSuite(7, 0, 4);
  return fs;
}

}  // namespace

TEST(VxFaceSetConvert, OpenGridGivesQuadsRowByRow) {
  for (bool flip : {false, true}) {
    VxQuadMeshData g = planeGrid(3, 4);
    VxFaceSetData fs;
    fs.m_allQuads = true;
    ASSERT_TRUE(fs.replaceData(g, flip));
    EXPECT_EQ(fs.getNumFaces(), 6);
    EXPECT_EQ(fs.m_vertices.size(), 24);
    // With four columns, point 4 lies below point 0 in the next row, so the first quad is 0, 4, 5,
    // 1. Flipping lists the same corners backwards.
    EXPECT_EQ(faceSlotList(fs, 0), flip ? (std::vector<int>{1, 5, 4, 0}) : (std::vector<int>{0, 4, 5, 1}));
    EXPECT_EQ(fs.m_points.size(), 12);
    // replaceData takes the points out of the grid and resets its size, so the grid cannot be
    // reused after a successful call.
    EXPECT_TRUE(g.m_points.empty());
    EXPECT_EQ(g.m_nbRows, 0);
  }
}

TEST(VxFaceSetConvert, TubeWithCapsAndUVs) {
  VxQuadMeshData g = planeGrid(2, 4);
  // Only the cap flags are set, yet the columns close into a ring as well: face 3 joins column 3
  // back to column 0. That gives four sides and two caps. The caps run the rims opposite to the
  // sides, which keeps all faces oriented alike.
  g.m_closure.setDownFilled();
  g.m_closure.setUpFilled();
  g.buildUVs(0, 1, 0, 1);
  VxFaceSetData fs;
  ASSERT_TRUE(fs.copyData(g));
  ASSERT_EQ(fs.getNumFaces(), 6);
  EXPECT_EQ(faceSlotList(fs, 3), (std::vector<int>{3, 7, 4, 0}));
  EXPECT_EQ(faceSlotList(fs, 4), (std::vector<int>{7, 6, 5, 4}));
  EXPECT_EQ(faceSlotList(fs, 5), (std::vector<int>{0, 1, 2, 3}));
  ASSERT_TRUE(fs.m_texCoords.m_hasUV);
  EXPECT_EQ(fs.m_texCoords.m_uv.size(), 8);
  const QsArray<int>& uv = fs.m_texCoords.m_indices;
  // The four side quads use 16 slots whose UV indices equal their vertex indices. The eight cap
  // slots have no UV of their own and all point to entry 0.
  EXPECT_EQ(std::vector<int>(uv.vbegin(), uv.vbegin() + 16), std::vector<int>(fs.m_vertices.vbegin(), fs.m_vertices.vbegin() + 16));
  EXPECT_EQ(std::vector<int>(uv.vbegin() + 16, uv.vend()), std::vector<int>(8, 0));
  EXPECT_EQ(fs.m_texCoords.getMappingType(), VxCoordsUVWData::PARAMETRIC_MAPPING);
  // copyData leaves the grid alone.
  EXPECT_EQ(g.m_points.size(), 8);
}

TEST(VxFaceSetConvert, GridWithoutQuadsGivesItsPointsAndNoFace) {
  VxFaceSetData fs = unitSquare();
  VxQuadMeshData line = planeGrid(1, 5);
  // A single row has no quads, but that is a success: the old face is dropped, the points are
  // taken over, and the mesh stays valid.
  ASSERT_TRUE(fs.replaceData(line, false));
  EXPECT_EQ(fs.m_points.size(), 5);
  EXPECT_EQ(fs.getNumFaces(), 0);
  EXPECT_TRUE(fs.m_vertices.empty());
  EXPECT_TRUE(fs.isValid());
  EXPECT_EQ(line.m_nbColumns, 0);
  EXPECT_TRUE(line.m_points.empty());
}

TEST(VxFaceSetConvert, GridWithAWrongPointCountIsRefused) {
  VxQuadMeshData g = planeGrid(3, 4);
  // Three rows of four need 12 points. With 10, quads would index past the end, so all three calls
  // refuse before changing either the mesh or the grid.
  g.m_points.resize(10);
  VxFaceSetData fs = unitSquare();
  EXPECT_FALSE(fs.replaceData(g, false));
  EXPECT_FALSE(fs.copyData(g));
  EXPECT_FALSE(fs.addData(g));
  EXPECT_EQ(fs.m_points.size(), 4);
  EXPECT_EQ(fs.getNumFaces(), 1);
  EXPECT_EQ(g.m_points.size(), 10);
}

TEST(VxFaceSetConvert, AddDataAppendsTheGrid) {
  VxFaceSetData fs = unitSquare();
  ASSERT_TRUE(fs.addData(planeGrid(2, 3)));
  EXPECT_EQ(fs.getNumFaces(), 3);
  EXPECT_EQ(fs.m_points.size(), 10);
  // Appended indices are shifted by the four points already there: the grid's quad 0, 3, 4, 1
  // becomes 4, 7, 8, 5.
  EXPECT_EQ(faceSlotList(fs, 1), (std::vector<int>{4, 7, 8, 5}));
  EXPECT_TRUE(fs.addData(VxQuadMeshData()));
  EXPECT_EQ(fs.getNumFaces(), 3);
}

TEST(VxFaceSetConvert, TrianglesIn) {
  VxFaceSetData fs = unitSquare();
  const int tri[6] = {0, 1, 2, 0, 2, 3};
  // A null list leaves the mesh as it was. The count is in indices, not triangles, so 6 makes two
  // faces in the next call.
  fs.replaceByTriangles(nullptr, 6);
  EXPECT_EQ(fs.getNumFaces(), 1);
  fs.replaceByTriangles(tri, 6);
  EXPECT_EQ(fs.getNumFaces(), 2);
  EXPECT_EQ(faceSlotList(fs, 1), (std::vector<int>{0, 2, 3}));

  QsArray<Vector3f> points = {Vector3f(), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
  QsArray<int> triangles = {0, 1, 2};
  VxFaceSetData built = unitSquare();
  built.m_allQuads = true;
  built.buildFromTriangles(points, triangles, true, false);
  EXPECT_EQ(built.getNumFaces(), 1);
  EXPECT_EQ(built.getNumVertices(0, 0), 3);
  EXPECT_EQ(built.m_points.size(), 3);
  // The point arrays were exchanged: the caller now holds the square's four former points, while
  // the triangle list keeps its three entries.
  EXPECT_EQ(points.size(), 4);
  EXPECT_EQ(triangles.size(), 3);
  EXPECT_EQ(values(built.m_loops), (std::vector<int>{0, 3}));

  QsArray<VxTriangleData> corners = {VxTriangleData(0, 1, 2)};
  const int pointOfCorner[3] = {2, 1, 0};
  const Vector2f uvOfCorner[3] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)};
  VxFaceSetData fromCorners;
  // Triangles name corners here, and each corner is mapped to a point: corners 0, 1, 2 become
  // points 2, 1, 0. The UVs stay numbered by corner.
  fromCorners.replaceByTriangles(&corners, 3, points.begin(), pointOfCorner, uvOfCorner, nullptr);
  EXPECT_EQ(values(fromCorners.m_vertices), (std::vector<int>{2, 1, 0}));
  EXPECT_TRUE(fromCorners.m_texCoords.m_hasUV);
  EXPECT_FALSE(fromCorners.m_texCoords.m_hasW);
  EXPECT_EQ(values(fromCorners.m_texCoords.m_indices), (std::vector<int>{0, 1, 2}));
}

TEST(VxFaceSetConvert, TriangulateSomeFaces) {
  VxFaceSetData fs = unitSquare();
  fs.m_points.push_back(Vector3f(2, 0, 0));
  fs.m_faces = {0, 1, 2};
  fs.m_loops = {0, 4, 7};
  fs.m_vertices = {0, 1, 2, 3, 1, 4, 2};
  VxFaceSetDesc desc;
  desc.setPoints(&fs.m_points);
  desc.setFaces(&fs.m_faces);
  desc.setLoops(&fs.m_loops);
  desc.setVertices(&fs.m_vertices);
  QsBoolArray selected;
  selected.assign(2, false);
  selected.set(0);
  VxTrianglesData triangles;
  triangles.m_triangles = {VxTriangleData(0, 1, 2), VxTriangleData(0, 2, 3)};
  // Triangles 0 and 1 belong to face 0, and face 1 has none because it is not selected. The result
  // holds the two triangles first, then face 1 copied unchanged.
  triangles.m_faceOffsets = {0, 2, 2};
  VxFaceSetData out;
  ASSERT_TRUE(VxFaceSetData::triangulateSomeFaces(out, desc, selected, triangles));
  EXPECT_EQ(out.getNumFaces(), 3);
  EXPECT_EQ(faceSlotList(out, 1), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(faceSlotList(out, 2), (std::vector<int>{1, 4, 2}));
  EXPECT_EQ(out.m_points.size(), 5);
  // A triangle naming a slot outside its face is refused.
  triangles.m_triangles[1] = VxTriangleData(0, 2, 5);
  // Face 0 covers slots 0 to 3, so slot 5 is refused even though the vertex list has seven
  // entries.
  EXPECT_FALSE(VxFaceSetData::triangulateSomeFaces(out, desc, selected, triangles));
}

TEST(VxFaceSetConvert, DualOfACube) {
  VxFaceSetData c = unitCubeFaces();
  VxFaceSetData d;
  c.dual(d);
  // The dual has one point per face and one face per vertex; three faces meet at each cube corner,
  // hence triangles.
  EXPECT_EQ(d.m_points.size(), 6);
  ASSERT_EQ(d.getNumFaces(), 8);
  for (int f = 0; f < 8; ++f) EXPECT_EQ(d.getNumVertices(f, 0), 3);
}

TEST(VxFaceSetConvert, EdgesReversalAndQueries) {
  VxFaceSetData fs = unitSquare();
  QsArray<int> pairs;
  fs.computeEdges(pairs);
  // Edges come as a flat list of start and end pairs, including the closing one from 3 back to 0.
  EXPECT_EQ(values(pairs), (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0}));

  fs.m_texCoords.m_hasUV = true;
  fs.m_texCoords.m_uv.resize(8);
  fs.m_texCoords.m_indices = {4, 5, 6, 7};
  fs.m_normals = {Vector3f(0, 0, 1)};
  fs.reverseTopo();
  EXPECT_EQ(values(fs.m_vertices), (std::vector<int>{3, 2, 1, 0}));
  // The UV indices turn together with the vertices, so vertex 3, now first, still has UV 7.
  EXPECT_EQ(values(fs.m_texCoords.m_indices), (std::vector<int>{7, 6, 5, 4}));
  EXPECT_EQ(fs.m_normals[0], Vector3f(0, 0, -1));
  EXPECT_EQ(fs.getFaceNormal(0), Vector3f(0, 0, -1));

  VxFaceSetData square = unitSquare();
  // The expected codes are 3 for a flat face, 2 when a corner is off the plane by more than the
  // tolerance, and 1 when only two distinct points remain.
  EXPECT_EQ(square.faceProperty(0, 0.001f), 3);
  square.m_points[3].z() = 0.01f;
  EXPECT_EQ(square.faceProperty(0, 0.001f), 2);
  EXPECT_EQ(square.faceProperty(0, 0.1f), 3);
  VxFaceSetData spike = unitSquare();
  spike.m_loops = {0, 3};
  spike.m_vertices = {0, 1, 1};
  EXPECT_EQ(spike.faceProperty(0, 0.1f), 1);

  VxFaceSetData empty = unitSquare();
  empty.m_loops = {0, 0};
  empty.m_vertices.clear();
  // A loop without vertices must give the origin instead of dividing by a count of zero.
  EXPECT_EQ(empty.barycenter(0, nullptr), Vector3f());

  VxFaceSetDesc desc;
  desc.setPoints(&square.m_points);
  desc.setFaces(&square.m_faces);
  desc.setLoops(&square.m_loops);
  desc.setVertices(&square.m_vertices);
  QsBoolArray curved;
  bool any = false;
  // The square still has the corner raised by 0.01 above, ten times the tolerance used here, so
  // its single face is marked as curved.
  ASSERT_TRUE(VxFaceSetData::getCurvedFacet(curved, any, desc, 0.001f));
  EXPECT_TRUE(any);
  EXPECT_TRUE(curved.get(0));
}
