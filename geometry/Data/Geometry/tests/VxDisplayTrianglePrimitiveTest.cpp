/*
 * Exercises the triangle primitive: index ranges of blocks and faces, thinned-out low-resolution
 * indices, light vectors in tangent space, and normals and texture coordinates that follow their
 * source. Arrays enter through swapArrays together with addresses of the source data and mappings
 * from source elements to display elements. Later changes are announced by the invalid calls and
 * carried out by the replace calls, which write directly or leave a patch for updateDataBuffer
 * when a buffer object is set. The tangent space test also feeds a separate cache, which needs all
 * its inputs before it can deliver frames.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxDisplayTrianglePrimitive.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxGeomModif.h"
#include "geometry/Data/Geometry/VxTSBCacheData.h"
#include "geometry/Data/Geometry/VxTriangleData.h"

namespace {

// A primitive built from the given arrays with identity mappings and no texture coordinates.
struct Built {
  // Hands the primitive the addresses of the source members, so a Built object must stay where it
  // was constructed. The other arrays can be locals because swapArrays takes their contents.
  explicit Built(QsArray<int> indices, int numVertices = 3) {
    QsArray<Vector3f> vertices(numVertices);
    QsArray<Vector3f> normals(numVertices, Vector3f(0, 0, 1));
    QsArray<Vector2f> uvs;
    QsArray<int> po, pl, no, nl, uo, ul;
    source.assign(numVertices, Vector3f());
    prim.swapArrays(indices, vertices, numVertices, &source, normals, numVertices, &sourceNormals, uvs, 0, nullptr,
                    po, pl, nullptr, nullptr, no, nl, nullptr, nullptr, uo, ul, nullptr, nullptr);
  }
  QsArray<Vector3f> source;
  QsArray<Vector3f> sourceNormals;
  VxDisplayTrianglePrimitive prim;
};

// Values start at 100, so an index value can't be mistaken for its position: value 104 sits at
// position 4.
QsArray<int> iota(int n) {
  QsArray<int> a(n);
  for (int i = 0; i < n; ++i) a[i] = 100 + i;
  return a;
}

}  // namespace

TEST(VxDisplayTrianglePrimitiveTest, BlocksConvertToIndexRanges) {
  VxDisplayTrianglePrimitive prim;
  // With quads a block is four indices and no offset table is needed: 2 * 4 = 8 and 5 * 4 = 20.
  prim.m_quads = true;
  int first = 2, last = 5;
  prim.convertSubdivBlocsToIndexBlocs(first, last);
  EXPECT_EQ(first, 8);
  EXPECT_EQ(last, 20);
  prim.m_quads = false;
  prim.m_blockOffsets = {0, 6, 9};
  // Three offsets describe two blocks, so a last block of 3 is out of range and gives 0 to 0. A
  // last block of 2 is still allowed, as it means the end of the final block.
  first = 1, last = 3;
  prim.convertSubdivBlocsToIndexBlocs(first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  first = 0, last = 2;
  prim.convertSubdivBlocsToIndexBlocs(first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 9);
}

TEST(VxDisplayTrianglePrimitiveTest, LowResolutionIndices) {
  Built b(iota(32));
  b.prim.m_blockOffsets = {0, 16};
  // One level of difference keeps every fourth index, so 32 become 8 and the block starting at 16
  // now starts at 4. Equal levels, tried next, leave nothing to thin out and clear the earlier
  // result.
  b.prim.buildLowResIndices(2, 1);
  EXPECT_EQ(b.prim.m_numLowResIndices, 8);
  EXPECT_EQ(b.prim.m_lowResIndices, (QsArray<int>{100, 104, 108, 112, 116, 120, 124, 128}));
  EXPECT_EQ(b.prim.m_lowResBlockOffsets, (QsArray<int>{0, 4}));

  b.prim.buildLowResIndices(2, 2);
  EXPECT_EQ(b.prim.m_numLowResIndices, 0);
  EXPECT_TRUE(b.prim.m_lowResIndices.empty());
  EXPECT_TRUE(b.prim.m_lowResBlockOffsets.empty());

  // A level gap of 16 would overflow the step: no low-resolution index.
  b.prim.buildLowResIndices(17, 1);
  EXPECT_EQ(b.prim.m_numLowResIndices, 0);
  // Indices released to a buffer object are not read.
  b.prim.clearDataBuffer(VBO_INDICES);
  b.prim.buildLowResIndices(2, 1);
  EXPECT_EQ(b.prim.m_numLowResIndices, 0);
  // Starts non-empty to show that the output is cleared even when there are no indices to read.
  QsArray<int> out = {1};
  b.prim.m_faceIndexRanges = {0, 3};
  b.prim.buildIndicesFromFaces(QsArray<int>{0}, out);
  EXPECT_TRUE(out.empty());
  // Filled back from the buffer, they are read again.
  const QsArray<int> back = iota(32);
  // No length is passed, so the array must match the 32 indices released before. The cast is
  // needed because the parameter is not const.
  b.prim.fillDataBuffer(VBO_INDICES, const_cast<int*>(back.begin()));
  b.prim.buildLowResIndices(2, 1);
  EXPECT_EQ(b.prim.m_numLowResIndices, 8);
}

TEST(VxDisplayTrianglePrimitiveTest, IndicesOfFaces) {
  Built b(iota(9));
  // Two entries per face, begin and end: face 0 has 0 to 3, face 1 is empty, face 2 has 3 to 9.
  // Output follows the requested order, so face 2 comes first, and faces 7 and -1 are skipped.
  b.prim.m_faceIndexRanges = {0, 3, 3, 3, 3, 9};
  QsArray<int> out;
  b.prim.buildIndicesFromFaces(QsArray<int>{2, 0, 1, 7, -1}, out);
  EXPECT_EQ(out, (QsArray<int>{103, 104, 105, 106, 107, 108, 100, 101, 102}));
}

TEST(VxDisplayTrianglePrimitiveTest, TangentSpaceLightIsTurnedTowardsTheNormal) {
  VxFaceSetData fs;
  fs.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0)};
  fs.m_faces = {0, 1};
  fs.m_loops = {0, 3};
  fs.m_vertices = {0, 1, 2};
  fs.getTexCoords().m_uv = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1)};
  fs.getTexCoords().m_indices = {0, 1, 2};
  VxFaceSetTopologyCacheData topo;
  QsArray<VxTriangleData> triangles = {VxTriangleData(0, 1, 2)};
  QsArray<Vector3f> vertexNormals = {Vector3f(0, 0, 1)};
  QsArray<int> normalIndices = {0, 0, 0};
  QsArray<Vector3f> faceNormals = {Vector3f(0, 0, 1)};
  VxTSBCacheData tsb;
  // The cache is given addresses here and in the calls below, so these locals must live as long as
  // it is used.
  tsb.setFaceSetDataPtr(&fs, &topo);
  tsb.setFaceNormalsPtr(&faceNormals);
  tsb.setTrianglesPtr(&triangles);
  tsb.setVertexNormalsPtr(&vertexNormals);
  tsb.setVertexNormalIndicesPtr(&normalIndices);

  Built b(QsArray<int>{0, 1, 2});
  b.source = fs.m_points;
  b.prim.setTSBCache(&tsb);
  // Frame at every point: tangent (1, 0, 0), binormal (0, -1, 0), normal (0, 0, 1).
  const QsArray<Vector3f>& light = b.prim.getTangentSpaceLight(Vector3f(0, 0, -1));
  ASSERT_EQ(light.size(), 3);
  EXPECT_TRUE(light[0].equalsEps(Vector3f(0, 0, 1), 1e-6f));
  // From point (1, 0, 0) the light lies at (-1, 0, -1), behind the face. The whole vector is
  // negated, not just its normal part, which gives (1, 0, 1).
  EXPECT_TRUE(light[1].equalsEps(Vector3f(1, 0, 1), 1e-6f));
  // This light is in front, so nothing is negated. From the origin, (0, 2, 3) has binormal part 2
  // * -1 = -2 and normal part 3.
  const QsArray<Vector3f>& above = b.prim.getTangentSpaceLight(Vector3f(0, 2, 3));
  EXPECT_TRUE(above[0].equalsEps(Vector3f(0, -2, 3), 1e-6f));

  // A cache that cannot be made valid leaves an empty light array.
  tsb.onGeomModified(VxGeomModif());
  tsb.setTrianglesPtr(nullptr);
  EXPECT_TRUE(b.prim.getTangentSpaceLight(Vector3f(5, 5, 5)).empty());
}

TEST(VxDisplayTrianglePrimitiveTest, TextureCoordinatesFollowTheirMapping) {
  VxDisplayTrianglePrimitive prim;
  prim.forceUVs(true);  // not built, no coordinates: stays without
  EXPECT_FALSE(prim.hasUVs());

  QsArray<int> indices = {0, 1, 2, 0, 2, 3};
  QsArray<Vector3f> vertices(4);
  QsArray<Vector3f> normals(4);
  QsArray<Vector2f> uvs(4);
  QsArray<Vector3f> sourcePoints(2);
  QsArray<Vector3f> sourceNormals = {Vector3f(0, 0, 1), Vector3f(0, 1, 0)};
  QsArray<Vector2f> sourceUVs = {Vector2f(0.5f, 0.5f), Vector2f(1, 1)};
  // Source element a goes to display elements 2a and 2a + 1; normals and UVs share the points'.
  QsArray<int> po = {0, 2, 4}, pl, no, nl, uo, ul;
  // po gives up its contents here, yet its address also serves as normal and texture mapping. Both
  // are redirected to the array the primitive now owns.
  prim.swapArrays(indices, vertices, 2, &sourcePoints, normals, 2, &sourceNormals, uvs, 2, &sourceUVs, po, pl, &po,
                  nullptr, no, nl, &po, nullptr, uo, ul, &po, nullptr);
  ASSERT_TRUE(prim.hasUVs());
  EXPECT_TRUE(po.empty());
  ASSERT_NE(prim.getNormalOffsets(), nullptr);
  EXPECT_EQ(*prim.getNormalOffsets(), (QsArray<int>{0, 2, 4}));
  // Both designate the primitive's own point mapping.
  EXPECT_EQ(prim.getUVOffsets(), prim.getNormalOffsets());

  prim.invalidUVs();
  EXPECT_FALSE(prim.uvsAreValid());
  prim.replaceModifiedUVs();
  EXPECT_TRUE(prim.uvsAreValid());
  EXPECT_EQ(prim.getUVs(), (QsArray<Vector2f>{sourceUVs[0], sourceUVs[0], sourceUVs[1], sourceUVs[1]}));

  // Normals are written with the points when no buffer object holds the vertices.
  prim.invalidPoints(QsArray<int>{1}, nullptr);
  prim.replaceModifiedPoints();
  EXPECT_EQ(prim.getNormals()[3], sourceNormals[1]);
  EXPECT_EQ(prim.getNormals()[0], sourceNormals[0]);

  // With buffer objects the patches wait for updateDataBuffer.
  prim.setVBO(VBO_POINTS, 7);
  prim.setVBO(VBO_UVS, 8);
  const QsArray<int> changedNormals = {1};
  // Points and normals keep separate lists: point 0 moves while normal 1 changes.
  prim.invalidPoints(QsArray<int>{0}, &changedNormals);
  EXPECT_EQ(prim.getModifiedNormals(), (QsArray<int>{1}));
  prim.replaceModifiedPoints();
  EXPECT_TRUE(prim.needUpdateDataBuffer(VBO_NORMALS));
  // Plays the mapped buffer memory. Normal 1 belongs to elements 2 and 3, so element 0 must stay
  // untouched.
  QsArray<Vector3f> mapped(4);
  prim.updateDataBuffer(VBO_NORMALS, mapped.begin());
  EXPECT_EQ(mapped[2], sourceNormals[1]);
  EXPECT_EQ(mapped[0], Vector3f());
  EXPECT_FALSE(prim.needUpdateDataBuffer(VBO_NORMALS));
  EXPECT_TRUE(prim.getModifiedNormals().empty());
  prim.replaceModifiedUVs();
  EXPECT_TRUE(prim.needUpdateDataBuffer(VBO_UVS));

  int size = 0;
  EXPECT_NE(prim.getDataBuffer(VBO_UVS, size), nullptr);
  // Four coordinate pairs of 8 bytes make 32; below, six indices of 4 bytes make 24.
  // Low-resolution indices were never built here, so there is no array to return.
  EXPECT_EQ(size, 32);
  EXPECT_NE(prim.getDataBuffer(VBO_INDICES, size), nullptr);
  EXPECT_EQ(size, 24);
  EXPECT_EQ(prim.getDataBuffer(VBO_LOWRES_INDICES, size), nullptr);

  prim.forceUVs(false);
  EXPECT_FALSE(prim.hasUVs());
  prim.deleteArrays();
  EXPECT_TRUE(prim.getUVs().empty());
  EXPECT_EQ(prim.getTSBCache(), nullptr);
}
