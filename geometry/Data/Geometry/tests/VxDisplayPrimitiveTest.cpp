/*
 * Exercises the display primitives that hold vertex arrays for drawing: their buffer ids, their
 * lists of modified points and the patching of vertices when source points move. The usual path is
 * to build the arrays, change the source, call invalidPoints and then replaceModifiedPoints. That
 * last step writes into the primitive's own arrays, or, once a buffer object holds them, only
 * marks the buffer until updateDataBuffer uploads the patch. Uploads go to a recording callback,
 * so no graphics context is needed. The remaining tests cover the strip layouts of the line
 * builders, block ranges and shared mappings.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxDisplayLineStripPrimitive.h"
#include "geometry/Data/Geometry/VxDisplayPointPrimitive.h"
#include "geometry/Data/Geometry/VxDisplayPolygonPrimitive.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <cstring>
#include <vector>

using GeometryTests::values;

namespace {

// What the renderer's buffer sub-data calls received.
struct Upload {
  int target;
  // Offset and size are in bytes; one Vector3f takes 12.
  int offset;
  int size;
  std::vector<float> values;
};
// Shared by the tests through recordUpload, so it has to be cleared before each upload whose calls
// are counted.
std::vector<Upload> g_uploads;

// Copies the bytes into floats, so the checks don't depend on how long the caller's data stays
// alive.
void recordUpload(int target, int byteOffset, int byteSize, const void* data) {
  std::vector<float> values(byteSize / 4);
  std::memcpy(values.data(), data, byteSize);
  g_uploads.push_back({target, byteOffset, byteSize, values});
}

// Point i lies at x = i, so a point's position in the array can be read from its coordinates.
QsArray<Vector3f> line(int n) {
  QsArray<Vector3f> points;
  for (int i = 0; i < n; ++i) points.push_back(Vector3f(float(i), 0.0f, 0.0f));
  return points;
}

// Pairs each strip's first vertex with its vertex count.
std::vector<std::pair<int, int>> strips(const VxDisplayLineStripPrimitive& p) {
  std::vector<std::pair<int, int>> out;
  for (int k = 0; k < p.getStripStarts().size(); ++k)
    out.emplace_back(p.getStripStarts()[k], p.getStripCounts()[k]);
  return out;
}

// A polygon primitive over the given vertices whose point mapping is offsets only.
void buildPolygon(VxDisplayPolygonPrimitive& prim, const QsArray<Vector3f>& source, QsArray<int> offsets,
                  int numVertices) {
  // swapArrays takes over the contents of the arrays passed to it, which is why these are locals
  // and offsets comes by value. The address of source is kept and read again when points are
  // replaced, so source must outlive the primitive's use.
  QsArray<int> indices = {0, 1, 2}, starts = {0}, counts = {3};
  // No source point uses (-1, -1, -1), so a vertex still holding it was not rewritten.
  QsArray<Vector3f> vertices(numVertices, Vector3f(-1, -1, -1));
  QsArray<Vector3f> normals;
  QsArray<int> pointList, normalOffsets, normalList;
  prim.swapArrays(indices, starts, counts, vertices, source.size(), &source, normals, 0, nullptr, offsets,
                  pointList, &offsets, nullptr, normalOffsets, normalList, nullptr, nullptr);
}

}  // namespace

TEST(VxDisplayPrimitiveTest, BufferIds) {
  VxDisplayPointPrimitive p;
  // Kind 6 is out of range: reading gives -1 and setting is ignored. The valid kinds are 0 to 5.
  EXPECT_EQ(p.getVBO(6), -1);
  p.setVBO(6, 5);
  EXPECT_EQ(p.getVBO(6), -1);
  p.buildArrays(line(2), nullptr);
  p.clear();
  EXPECT_TRUE(p.buffersAreStale());
  // Setting -1 is not a new buffer and leaves the stale mark standing; it is gone once real ids
  // have been set.
  p.setVBO(1, -1);
  EXPECT_TRUE(p.buffersAreStale());
  p.setVBO(0, 3);
  p.setVBO(2, 7);
  p.setVBO(5, 9);
  EXPECT_FALSE(p.buffersAreStale());
  // getAllVBO appends to what the array already holds, in order of kind, and skips kinds without a
  // buffer. It also resets the ids to -1, so the caller is then the only holder of them.
  QsArray<int32_t> ids = {1};
  p.getAllVBO(ids);
  EXPECT_EQ(std::vector<int32_t>(ids.vbegin(), ids.vend()), (std::vector<int32_t>{1, 3, 7, 9}));
  for (int kind = 0; kind < 6; ++kind) EXPECT_EQ(p.getVBO(kind), -1);
}

TEST(VxDisplayPrimitiveTest, ClearOfUnbuiltPrimitiveChangesNothing) {
  VxDisplayPointPrimitive p;
  p.clear();
  EXPECT_FALSE(p.buffersAreStale());
  EXPECT_FALSE(p.getDisplayListCache().isInvalid());
  // A non-zero start shows that the size is set to 0 even when there is no array to return.
  int size = 5;
  EXPECT_EQ(p.getDataBuffer(VBO_UVS, size), nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_TRUE(p.isPointPrimitive());
  EXPECT_EQ(VxDisplayLineStripPrimitive::getClassType(), LINE_STRIP_PRIMITIVE);
}

TEST(VxDisplayPrimitiveTest, ModifiedPointListsMerge) {
  QsArray<Vector3f> source = line(6);
  VxDisplayLineStripPrimitive p;
  p.buildArraysFromPolyline(source, false);
  p.invalidPoints({4});
  EXPECT_EQ(values(p.getModifiedPoints()), (std::vector<int>{4}));
  // Point 4 is already listed, so only 2 is added, after it. The list keeps the order of arrival
  // and is not sorted.
  p.invalidPoints({2, 4});
  EXPECT_EQ(values(p.getModifiedPoints()), (std::vector<int>{4, 2}));
  EXPECT_TRUE(p.getDisplayListCache().isInvalid());
  // Without a list, all points become pending and the list is emptied. An empty list can thus mean
  // either nothing or everything, and later partial lists must not narrow it.
  p.invalidPoints();
  EXPECT_TRUE(p.getModifiedPoints().empty());
  p.invalidPoints({3});  // everything already pending
  EXPECT_TRUE(p.getModifiedPoints().empty());
}

// A primitive without source points (a point cloud) still merges its lists safely.
TEST(VxDisplayPrimitiveTest, ModifiedPointsOfPrimitiveWithoutSource) {
  VxDisplayPointPrimitive p;
  p.buildArrays(line(3), nullptr);
  // Neither 40 nor 70 is an index of the three points, yet both are recorded and the repeated 40
  // is dropped.
  p.invalidPoints({40});
  p.invalidPoints({70, 40});
  EXPECT_EQ(values(p.getModifiedPoints()), (std::vector<int>{40, 70}));
}

TEST(VxDisplayPrimitiveTest, ReplaceThroughOffsets) {
  QsArray<Vector3f> source = {Vector3f(1, 2, 3), Vector3f(4, 5, 6)};
  VxDisplayPolygonPrimitive p;
  // Point a owns display vertices offsets[a] up to, but not including, offsets[a + 1]. Point 0
  // therefore moves vertices 0 and 1, while point 1 owns vertex 2, which must keep its old value.
  buildPolygon(p, source, {0, 2, 3}, 3);
  source[0] = Vector3f(7, 8, 9);
  p.invalidPoints({0});
  p.replaceModifiedPoints();
  EXPECT_TRUE(p.pointsAreValid());
  EXPECT_TRUE(p.getPoints()[0].equals(Vector3f(7, 8, 9)));
  EXPECT_TRUE(p.getPoints()[1].equals(Vector3f(7, 8, 9)));
  EXPECT_TRUE(p.getPoints()[2].equals(Vector3f(-1, -1, -1)));
  EXPECT_TRUE(p.getModifiedPoints().empty());
}

// With the vertices in a buffer object the primitive marks the patch and uploads only the
// display vertices of the moved points.
TEST(VxDisplayPrimitiveTest, PatchesBufferThroughUploadCalls) {
  QsArray<Vector3f> source = {Vector3f(1, 2, 3), Vector3f(4, 5, 6)};
  VxDisplayPolygonPrimitive p;
  buildPolygon(p, source, {0, 2, 3}, 3);
  p.setVBO(VBO_POINTS, 11);
  // Drops the primitive's own vertex copy, so the patch has to be read from the source points
  // through the mapping.
  p.clearDataBuffer(VBO_POINTS);
  source[0] = Vector3f(7, 8, 9);
  p.invalidPoints({0});
  p.replaceModifiedPoints();
  EXPECT_TRUE(p.needUpdateDataBuffer(VBO_POINTS));
  EXPECT_FALSE(p.needUpdateDataBuffer(VBO_NORMALS));
  g_uploads.clear();
  p.updateDataBuffer(VBO_POINTS, 34962, recordUpload);
  // Point 0 maps to two display vertices and each gets its own call, at bytes 0 and 12. The target
  // is handed through unchanged.
  ASSERT_EQ(g_uploads.size(), 2u);
  EXPECT_EQ(g_uploads[0].target, 34962);
  EXPECT_EQ(g_uploads[0].offset, 0);
  EXPECT_EQ(g_uploads[1].offset, 12);
  EXPECT_EQ(g_uploads[1].size, 12);
  EXPECT_EQ(g_uploads[1].values, (std::vector<float>{7, 8, 9}));
  EXPECT_FALSE(p.needUpdateDataBuffer(VBO_POINTS));

  // Without mapping or modified list, one call carries the whole array.
  g_uploads.clear();
  // Two elements of 12 bytes each make the single call of 24 bytes.
  VxDisplayPrimitive::replaceElements(QsArray<int>(), nullptr, nullptr, 2, 0, source.begin(), 5, recordUpload);
  ASSERT_EQ(g_uploads.size(), 1u);
  EXPECT_EQ(g_uploads[0].size, 24);
  g_uploads.clear();
  // With a factor of -1 the elements are sent one by one, each negated: the second, (4, 5, 6),
  // arrives as (-4, -5, -6).
  VxDisplayPrimitive::replaceElements(QsArray<int>(), nullptr, nullptr, 2, 0, source.begin(), 5, recordUpload,
                                      -1.0f);
  ASSERT_EQ(g_uploads.size(), 2u);
  EXPECT_EQ(g_uploads[1].values, (std::vector<float>{-4, -5, -6}));
}

// A buffer read back after the primitive handed its own copy to the buffer object.
TEST(VxDisplayPrimitiveTest, FillDataBufferAfterClearDataBuffer) {
  QsArray<Vector3f> source = {Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9)};
  VxDisplayPolygonPrimitive p;
  buildPolygon(p, source, {0, 1, 2, 3}, 3);
  int size = 0;
  std::vector<Vector3f> buffer(3);
  // Three vertices of 12 bytes give 36, and below three indices of 4 bytes give 12.
  std::memcpy(buffer.data(), p.getDataBuffer(VBO_POINTS, size), 36);
  EXPECT_EQ(size, 36);
  std::vector<int> indexBuffer(3);
  std::memcpy(indexBuffer.data(), p.getDataBuffer(VBO_INDICES, size), 12);
  EXPECT_EQ(size, 12);
  EXPECT_TRUE(buffer[2].equals(Vector3f(-1, -1, -1)));
  buffer[2] = Vector3f(7, 8, 9);  // what the buffer object holds by now
  p.clearDataBuffer(VBO_POINTS);
  p.clearDataBuffer(VBO_INDICES);
  EXPECT_EQ(p.getDataBuffer(VBO_POINTS, size), nullptr);
  EXPECT_EQ(size, 0);
  // No length is passed, so the primitive relies on the element count it had before the clear. The
  // buffer must hold at least that many elements.
  p.fillDataBuffer(VBO_POINTS, buffer.data());
  p.fillDataBuffer(VBO_INDICES, indexBuffer.data());
  ASSERT_EQ(p.getPoints().size(), 3);
  EXPECT_TRUE(p.getPoints()[2].equals(Vector3f(7, 8, 9)));
  EXPECT_EQ(values(p.getIndices()), (std::vector<int>{0, 1, 2}));
}

TEST(VxDisplayPrimitiveTest, InverseNormalsAndForcedNormals) {
  QsArray<Vector3f> source = line(2);
  QsArray<Vector3f> sourceNormals = {Vector3f(0, 0, 1), Vector3f(0, 1, 0)};
  VxDisplayPolygonPrimitive p;
  QsArray<int> indices = {0, 1}, starts = {0}, counts = {2}, pointOffsets, pointList, normalOffsets,
               normalList;
  // Copies, because swapArrays takes the vertices and normals while the sources must stay intact.
  QsArray<Vector3f> vertices = source, normals = sourceNormals;
  p.swapArrays(indices, starts, counts, vertices, 2, &source, normals, 2, &sourceNormals, pointOffsets,
               pointList, nullptr, nullptr, normalOffsets, normalList, nullptr, nullptr);
  EXPECT_TRUE(p.hasNormals());
  EXPECT_TRUE(p.needInverseNormals());
  EXPECT_TRUE(p.getInverseNormals()[1].equals(Vector3f(0, -1, 0)));
  // Switching normals off also empties the inverse normals. Switching them on again works without
  // another swapArrays, unlike the strip below, which never had any.
  p.forceNormals(false);
  EXPECT_FALSE(p.hasNormals());
  EXPECT_TRUE(p.getInverseNormals().empty());
  p.forceNormals(true);
  EXPECT_TRUE(p.hasNormals());

  VxDisplayLineStripPrimitive strip;
  strip.buildArraysFromPolyline(source, false);
  strip.forceNormals(true);  // no normals to show: the owner must build again
  EXPECT_FALSE(strip.isValid());
}

TEST(VxDisplayListCacheTest, Reinit) {
  VxDisplayListCache cache;
  EXPECT_EQ(cache.getNumLists(), 1);
  // Fills one slot so that the loop below can show reinit resetting it. The invalid mark, by
  // contrast, survives reinit.
  cache.getList(0).setDisplayList(3, 12);
  cache.invalidate();
  cache.reinit(3);
  EXPECT_TRUE(cache.isInvalid());
  ASSERT_EQ(cache.getNumLists(), 3);
  for (int i = 0; i < 3; ++i)
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(cache.getList(i).getDisplayList(slot), -1);
}

TEST(VxDisplayPointPrimitiveTest, Normals) {
  VxDisplayPointPrimitive p;
  QsArray<Vector3f> normals = {Vector3f(0, 0, 1)};
  p.buildArrays(line(1), &normals);
  EXPECT_TRUE(p.hasNormals());
  EXPECT_EQ(p.getNormals().size(), 1);
  // Building again without normals must not keep those of the previous build.
  p.buildArrays(line(1), nullptr);
  EXPECT_FALSE(p.hasNormals());
  EXPECT_TRUE(p.getNormals().empty());
  EXPECT_TRUE(p.isValid());
}

TEST(VxDisplayLineStripPrimitiveTest, Builders) {
  VxDisplayLineStripPrimitive p;
  QsArray<Vector3f> three = line(3);
  // Closing repeats the first point at the end, so three points become one strip of four vertices.
  // An empty polyline has nothing to repeat and still yields one strip, of length 0.
  p.buildArraysFromPolyline(three, true);
  EXPECT_EQ(p.getPoints().size(), 4);
  EXPECT_TRUE(p.getPoints()[3].equals(three[0]));
  EXPECT_EQ(strips(p), (std::vector<std::pair<int, int>>{{0, 4}}));
  QsArray<Vector3f> none;
  p.buildArraysFromPolyline(none, true);
  EXPECT_EQ(strips(p), (std::vector<std::pair<int, int>>{{0, 0}}));

  QsArray<Vector3f> five = line(5);
  QsBoolArray closed(2, false);
  closed.set(1);
  // Polyline k takes points offsets[k] up to offsets[k + 1]. The first is open with points 0 and
  // 1; the second is closed with points 2 to 4 plus a repeat of point 2, so it has four vertices
  // and the total is six.
  p.buildArraysFromPolylineSet(five, {0, 2, 5}, closed);
  ASSERT_EQ(p.getPoints().size(), 6);
  EXPECT_TRUE(p.getPoints()[5].equals(five[2]));
  EXPECT_EQ(strips(p), (std::vector<std::pair<int, int>>{{0, 2}, {2, 4}}));

  QsArray<Vector3f> lattice = line(6);
  // The 2 x 1 x 3 lattice is stored three times, once per direction, so that each line's points
  // lie next to each other: 3 * 6 = 18 vertices. The lines number 1 * 3 = 3 of length 2, 2 * 3 = 6
  // of length 1 and 2 * 1 = 2 of length 3, eleven strips in all.
  p.buildArraysFromQuadWire(lattice, 2, 1, 3);
  EXPECT_EQ(p.getPoints().size(), 18);
  EXPECT_EQ(strips(p), (std::vector<std::pair<int, int>>{{0, 2}, {2, 2}, {4, 2}, {6, 1}, {7, 1}, {8, 1}, {9, 1},
                                                         {10, 1}, {11, 1}, {12, 3}, {15, 3}}));
  // Point (a, b, c) = (1, 0, 2), index 5, in each copy.
  EXPECT_TRUE(p.getPoints()[1 + 2 * 2].equals(lattice[5]));
  // The second copy runs along b first, then c, then a, giving vertex 11. The third runs along c
  // first, then a, giving vertex 17.
  EXPECT_TRUE(p.getPoints()[6 + 0 + 1 * (2 + 3 * 1)].equals(lattice[5]));
  EXPECT_TRUE(p.getPoints()[12 + 2 + 3 * 1].equals(lattice[5]));
}

TEST(VxDisplayLineStripPrimitiveTest, PointMappingFromVertexPoints) {
  QsArray<Vector3f> source = line(3);
  VxDisplayLineStripPrimitive p;
  QsArray<int> starts = {0}, counts = {3};
  QsArray<Vector3f> vertices = {source[0], source[1], source[0]};
  // Names the source point shown by each vertex. swapArrays turns this round into offsets and a
  // list: point 0 owns vertices 0 and 2, point 1 owns vertex 1, and the unused point 2 gets the
  // empty range 3 to 3.
  QsArray<int> vertexPoints = {0, 1, 0};
  p.swapArrays(starts, counts, vertices, 3, &source, &vertexPoints);
  ASSERT_NE(p.getPointOffsets(), nullptr);
  EXPECT_EQ(values(*p.getPointOffsets()), (std::vector<int>{0, 2, 3, 3}));
  EXPECT_EQ(values(*p.getPointList()), (std::vector<int>{0, 2, 1}));
  source[0] = Vector3f(5, 5, 5);
  p.invalidPoints({0});
  p.replaceModifiedPoints();
  EXPECT_TRUE(p.getPoints()[2].equals(Vector3f(5, 5, 5)));
  EXPECT_TRUE(p.getPoints()[1].equals(source[1]));
}

TEST(VxDisplayPolygonPrimitiveTest, BlocksAndMappingRedirection) {
  VxDisplayPolygonPrimitive p;
  // Block i covers indices blocks[i] up to blocks[i + 1], so blocks 1 up to 2 become 3 up to 7. A
  // last block beyond the table yields the empty range 0 to 0.
  p.getBlocks() = {0, 3, 7};
  int first = 1, last = 2;
  p.convertSubdivBlocsToIndexBlocs(first, last);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 7);
  first = 2, last = 5;
  p.convertSubdivBlocsToIndexBlocs(first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);

  QsArray<Vector3f> source = line(2);
  QsArray<int> indices, starts, counts, pointOffsets = {0, 1, 2}, pointList = {1, 0}, normalOffsets, normalList;
  QsArray<Vector3f> vertices = line(2), normals = line(2);
  // The normal mapping is given as the addresses of the point mapping arrays, whose contents are
  // taken away by this very call. The primitive must then point to its own copy, or it would refer
  // to emptied arrays.
  p.swapArrays(indices, starts, counts, vertices, 2, &source, normals, 2, &source, pointOffsets, pointList,
               &pointOffsets, &pointList, normalOffsets, normalList, &pointOffsets, &pointList);
  EXPECT_TRUE(pointOffsets.empty());
  EXPECT_EQ(values(*p.getPointList()), (std::vector<int>{1, 0}));
  EXPECT_EQ(p.getNormalList(), p.getPointList());
  EXPECT_EQ(p.getNormalOffsets(), p.getPointOffsets());
}
