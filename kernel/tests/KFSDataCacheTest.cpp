/*
 * Checks the caches that hold values derived from a face set: bounding boxes, normals, triangle
 * tables and the object that bundles them with the topology. The tests follow one life cycle: a
 * build call fills a table and sets its flag, a later build call leaves the table alone, and
 * clear() resets the flag so the next call computes again. Small meshes with hand-computable
 * results feed the builders. Copy and swap are checked for carrying flags and tables together,
 * including arrays that a cache merely refers to.
 */
#include "kernel/KFSDataCache.h"

#include "kernel/tests/FaceSetFixtures.h"
#include "kernel/tests/VectorChecks.h"

#include <cmath>

#include <gtest/gtest.h>

using KernelTests::expectNear;

namespace {

// Two unit quads hinged on the edge from (0,0,0) to (0,1,0): quad A lies in z = 0 (normal +Z),
// quad B is A's mirror folded up by `angle` radians, so the normals make that angle.
KFSData hinge(double angle) {
  const float c = static_cast<float>(std::cos(angle));
  const float s = static_cast<float>(std::sin(angle));
  // B runs 0, 3, 5, 4, so it takes the shared edge as 0 -> 3 while A takes it as 3 -> 0. That
  // opposite direction gives both quads a consistent orientation: B's normal is (s, 0, c), whose
  // dot product with +Z is cos(angle). Corners are numbered through the faces, 0 to 3 for A and 4
  // to 7 for B.
  return makeFaceSet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-c, 0, s}, {-c, 1, s}},
                     {{{0, 1, 2, 3}}, {{0, 3, 5, 4}}});
}

// Vertex normals of data with the point-to-faces table they need.
KNormalsCache vertexNormals(const KFSData& data, float minCos) {
  // The table lives only for this call, so the returned cache has to hold its results itself. Face
  // normals are read from that same cache later without a separate request: buildVertexNormals
  // fills them on the way.
  KFSTopoCache topo;
  topo.buildPointToFaces(data);
  KNormalsCache normals;
  normals.buildVertexNormals(data, topo.getPointToFacesGroups(), topo.getPointToFacesIndices(), minCos);
  return normals;
}

// As a cosine, a larger value is a stricter limit: a face joins the smoothing when the cosine
// between the normals is high enough.
constexpr float kDefaultCrease = 0.63607824f;  // cos(50.5 degrees) in single precision

}  // namespace

TEST(KBBoxCacheTest, BoxesAreBuiltOnceUntilCleared) {
  KBBoxCache cache;
  QsArray<Vector3f> points;
  // With no points the box is still marked as built but stays inverted, min 1 above max 0, which
  // is how isInitialized() can tell it from a real box. The centre is then the zero vector, not
  // the midpoint 0.5 of those two values.
  cache.buildAllBBox(points);
  EXPECT_TRUE(cache.isAllBBoxBuilt());
  EXPECT_EQ(cache.getAllBBox().min.x(), 1.0f);
  EXPECT_EQ(cache.getAllBBox().max.x(), 0.0f);
  EXPECT_TRUE(cache.getAllCenter().equals(Vector3f::m_zero));

  points = {{1, 2, 3}};
  cache.buildAllBBox(points);  // kept until cleared
  EXPECT_FALSE(cache.getAllBBox().isInitialized());
  cache.clear();
  cache.buildAllBBox(points);
  // One point gives a box without extent, yet it counts as initialized because min does not exceed
  // max.
  EXPECT_TRUE(cache.getAllBBox().min.equals(points[0]));
  EXPECT_TRUE(cache.getAllBBox().max.equals(points[0]));
  EXPECT_TRUE(cache.getAllCenter().equals(points[0]));

  points = {{1, 5, 0}, {-1, 2, 4}, {3, -2, 1}, {0, 0, 9}};
  cache.clear();
  cache.buildAllBBox(points);
  // Each axis is taken separately, so the box corners need not be input points: the smallest x
  // comes from the second point, the smallest y from the third. The centre is the midpoint, for x
  // (-1 + 3) / 2 = 1.
  EXPECT_TRUE(cache.getAllBBox().min.equals(Vector3f(-1, -2, 0)));
  EXPECT_TRUE(cache.getAllBBox().max.equals(Vector3f(3, 5, 9)));
  EXPECT_TRUE(cache.getAllCenter().equals(Vector3f(1, 1.5f, 4.5f)));

  // An empty index list selects nothing, even though the point array is filled, and leaves the
  // visible box inverted like the box of an empty array.
  cache.buildVisibleBBox(points, QsArray<int>());
  EXPECT_FALSE(cache.getVisibleBBox().isInitialized());
  EXPECT_TRUE(cache.getVisibleCenter().equals(Vector3f::m_zero));
  KBBoxCache other;
  // The indices pick (3, -2, 1) and (1, 5, 0). The z range ends at 1 rather than 9, which shows
  // that the unlisted point (0, 0, 9) was left out.
  other.buildVisibleBBox(points, {2, 0});
  EXPECT_TRUE(other.getVisibleBBox().min.equals(Vector3f(1, -2, 0)));
  EXPECT_TRUE(other.getVisibleBBox().max.equals(Vector3f(3, 5, 1)));

  // The two caches differ in both boxes, so this shows that flags and boxes travel together: only
  // one had the full box, and only the other had a non-empty visible box.
  other.swap(cache);
  EXPECT_TRUE(other.isAllBBoxBuilt());
  EXPECT_FALSE(cache.isAllBBoxBuilt());
  EXPECT_TRUE(cache.getVisibleBBox().isInitialized());
  KBBoxCache copy(other);
  EXPECT_TRUE(copy.isAllBBoxBuilt());
  EXPECT_TRUE(copy.getAllBBox().max.equals(Vector3f(3, 5, 9)));
}

TEST(KNormalsCacheTest, FaceNormalsFromOutlines) {
  // A unit square with a square hole, and a triangle facing -Z.
  KFSData data = makeFaceSet({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {1, 2, 0}, {2, 1, 0}},
                             {{{0, 1, 2, 3}, {4, 5, 6}}, {{0, 3, 1}}});
  // The data carries no point normals. Asking for them still sets the built flag, so the flag
  // means "already handled" and callers have to test the array for emptiness.
  KNormalsCache normals;
  normals.buildPointNormals(data);
  EXPECT_TRUE(normals.isPointNormalsBuilt());
  EXPECT_TRUE(normals.getPointNormals().empty());
  normals.buildFaceNormals(data);
  ASSERT_EQ(normals.getFaceNormals().size(), 2);
  // The hole runs clockwise seen from +Z, against the outer loop, and does not turn the normal of
  // its face. The triangle 0, 3, 1 is itself clockwise, hence -Z.
  expectNear(normals.getFaceNormals()[0], Vector3f(0, 0, 1));
  expectNear(normals.getFaceNormals()[1], Vector3f(0, 0, -1));

  KNormalsCache none;
  // A default KFSData has empty tables and a face count of -1, so a build has to cope with a
  // negative count. The group table {0} is the form a table of starts takes when it has no groups.
  none.buildFaceNormals(KFSData());
  EXPECT_TRUE(none.isFaceNormalsBuilt());
  EXPECT_TRUE(none.getFaceNormals().empty());
  none.buildVertexNormals(KFSData(), QsArray<int>{0}, QsArray<int>(), -1.0f);
  EXPECT_TRUE(none.isVertexNormalsBuilt());
  EXPECT_TRUE(none.getVertexNormals().empty());
}

// Runs the hinge on both sides of the crease limit. A corner's normal joins the normals of those
// faces at its point that pass against its own face, so the two faces either share one normal
// along the hinge or keep a hard edge there.
TEST(KNormalsCacheTest, CornersSmoothWithinTheCrease) {
  const double degree = M_PI / 180.0;
  struct Case {
    double angle;
    float minCos;
    bool smooth;
  } cases[] = {
      {45 * degree, kDefaultCrease, true},   // cos 45 = 0.707 passes
      {60 * degree, kDefaultCrease, false},  // cos 60 = 0.5 does not
      {120 * degree, -1.0f, true},           // -1 lets every face pass
      {45 * degree, 1.0f, false},            // 1 only passes equal normals
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle / degree);
    const KFSData data = hinge(c.angle);
    const KNormalsCache normals = vertexNormals(data, c.minCos);
    const QsArray<Vector3f>& faceNormals = normals.getFaceNormals();
    const QsArray<Vector3f>& v = normals.getVertexNormals();
    ASSERT_EQ(v.size(), 8);
    // Both quads have the same area and right angles at the hinge, so weighting by either would
    // not change this direction. At 45 degrees the sum (0.707, 0, 1.707) normalizes to about
    // (0.383, 0, 0.924), tilted 22.5 degrees from each face.
    Vector3f mean = faceNormals[0] + faceNormals[1];
    mean.normalize();
    // Corners 0 and 3 of A and 4 and 5 of B lie on the hinge.
    for (int corner : {0, 3}) expectNear(v[corner], c.smooth ? mean : faceNormals[0]);
    for (int corner : {4, 5}) expectNear(v[corner], c.smooth ? mean : faceNormals[1]);
    // The points away from the hinge belong to one face only, so the threshold has no influence on
    // these corners.
    for (int corner : {1, 2}) expectNear(v[corner], faceNormals[0]);
    for (int corner : {6, 7}) expectNear(v[corner], faceNormals[1]);
  }
}

TEST(KNormalsCacheTest, EveryCornerOfAPointAgreesWithMinusOne) {
  // A pyramid without base: four faces around the apex 0.
  const KFSData data = makeFaceSet({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
                                   {{{0, 1, 2}}, {{0, 2, 3}}, {{0, 3, 4}}, {{0, 4, 1}}});
  // The side normals are (±1, ±1, 1) / sqrt(3). Opposite sides have a cosine of -1/3, so a limit
  // above that would drop one face from each corner's sum and the four apex corners would differ.
  const KNormalsCache normals = vertexNormals(data, -1.0f);
  const QsArray<Vector3f>& v = normals.getVertexNormals();
  // The apex is the first corner of each triangle, hence every third index. Over all four sides x
  // and y cancel, which leaves +Z.
  for (int corner : {3, 6, 9}) EXPECT_TRUE(v[corner].equals(v[0]));
  expectNear(v[0], Vector3f(0, 0, 1));
}

TEST(KNormalsCacheTest, VanishingSumTakesTheOwnFaceNormal) {
  // The same triangle is listed in both directions, so its normals are +Z and -Z. With -1 both
  // pass at each corner and add up to zero, which has no direction to normalize.
  const KFSData data = makeFaceSet({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}, {{0, 2, 1}}});
  const KNormalsCache normals = vertexNormals(data, -1.0f);
  for (int corner = 0; corner < 3; ++corner) expectNear(normals.getVertexNormals()[corner], Vector3f(0, 0, 1));
  for (int corner = 3; corner < 6; ++corner) expectNear(normals.getVertexNormals()[corner], Vector3f(0, 0, -1));

  // Built once: a second request with another threshold keeps the result.
  KNormalsCache again = normals;
  EXPECT_TRUE(again.isVertexNormalsBuilt());
  KFSTopoCache topo;
  topo.buildPointToFaces(data);
  again.buildVertexNormals(data, topo.getPointToFacesGroups(), topo.getPointToFacesIndices(), 1.0f);
  for (int corner = 0; corner < 6; ++corner)
    EXPECT_TRUE(again.getVertexNormals()[corner].equals(normals.getVertexNormals()[corner]));
  // Clearing drops the face normals along with the vertex normals, though only the latter were
  // requested by name.
  again.clear();
  EXPECT_FALSE(again.isVertexNormalsBuilt());
  EXPECT_FALSE(again.isFaceNormalsBuilt());
  EXPECT_TRUE(again.getVertexNormals().empty());
}

TEST(KTrianglesCacheTest, ClearKeepsOwnStorage) {
  KTrianglesCache cache;
  // A table of starts begins with a lone 0 even before a build, so its size minus one is the face
  // count, here zero.
  EXPECT_EQ(cache.getFaceStarts(), QsArray<int>{0});
  cache.setBuilt(true);
  cache.getFaceStarts() = {0, 3};
  cache.getTriangleCorners() = {0, 1, 2};
  // Passing null marks the extra as used without tying it to an outside array; its elements then
  // come from its own storage.
  cache.getFirstExtra().use(nullptr);
  cache.getFirstExtra().getIndices() = {0, 0, 0};
  cache.getFirstExtra().getStorage() = {{1, 2, 3}};
  cache.clear();
  EXPECT_FALSE(cache.isBuilt());
  EXPECT_EQ(cache.getFaceStarts(), QsArray<int>{0});
  EXPECT_TRUE(cache.getTriangleCorners().empty());
  EXPECT_FALSE(cache.getFirstExtra().isUsed());
  EXPECT_TRUE(cache.getFirstExtra().getIndices().empty());
  // The flag and the indices are reset, but the stored element survives clear(). Code that reads
  // an extra therefore has to go by isUsed(), not by whether the storage is empty.
  EXPECT_EQ(cache.getFirstExtra().getStorage().size(), 1);
}

TEST(KTrianglesCacheTest, CopyAndSwapTakeOutsideArraysIn) {
  QsArray<Vector2f> outside = {{0.5f, 0.25f}, {1, 1}};
  KTrianglesCache a;
  a.setBuilt(true);
  // The extra now refers to the caller's array instead of holding the elements, so it depends on
  // that array staying alive and unchanged.
  a.getSecondExtra().use(&outside);
  a.getSecondExtra().getIndices() = {1, 0};
  a.getThirdExtra().use(nullptr);
  EXPECT_TRUE(a.getSecondExtra().usesOutsideArray());

  // Copying pulls the two referenced elements into the copy's own storage, which frees the copy
  // from the lifetime of the outside array. The indices stay valid because element order is kept.
  KTrianglesCache copy(a);
  EXPECT_TRUE(copy.isBuilt());
  EXPECT_TRUE(copy.getSecondExtra().isUsed());
  EXPECT_FALSE(copy.getSecondExtra().usesOutsideArray());
  EXPECT_EQ(copy.getSecondExtra().getStorage().size(), 2);
  EXPECT_EQ(copy.getSecondExtra().getIndices(), (QsArray<int>{1, 0}));

  KTrianglesCache b;
  b.getFirstExtra().use(nullptr);
  // The caches have different flags set, so a flag left behind by the swap would show up on one
  // side. The outside array is also taken in here, as with a copy.
  a.swap(b);
  // All four flags change places.
  EXPECT_FALSE(a.isBuilt());
  EXPECT_TRUE(a.getFirstExtra().isUsed());
  EXPECT_FALSE(a.getSecondExtra().isUsed());
  EXPECT_FALSE(a.getThirdExtra().isUsed());
  EXPECT_TRUE(b.isBuilt());
  EXPECT_FALSE(b.getFirstExtra().isUsed());
  EXPECT_TRUE(b.getSecondExtra().isUsed());
  EXPECT_TRUE(b.getThirdExtra().isUsed());
  EXPECT_FALSE(b.getSecondExtra().usesOutsideArray());
  outside.clear();  // b owns its copy now
  // Elements have to be read from b's storage now; a pointer still aimed at the outside array
  // would find it empty.
  ASSERT_EQ(b.getSecondExtra().getElements().size(), 2);
  EXPECT_EQ(b.getSecondExtra().getElements()[0].x(), 0.5f);
}

TEST(KFSDataCacheTest, ClearCopyAndSwapReachEveryCache) {
  const KFSData data = hinge(0.5);
  KFSDataCache cache;
  // One flag is raised in each of the four caches, so a member forgotten by copy, swap or clear
  // leaves a wrong flag. The triangle flag is set by hand, which needs no triangulation.
  cache.getBBoxes().buildAllBBox(data.getPoints());
  cache.getTopology().buildEdges(data);
  cache.getNormals().buildFaceNormals(data);
  cache.getTriangles().setBuilt(true);

  KFSDataCache copy = cache;
  EXPECT_TRUE(copy.getBBoxes().isAllBBoxBuilt());
  EXPECT_TRUE(copy.getTopology().edgesBuilt());
  EXPECT_TRUE(copy.getNormals().isFaceNormalsBuilt());
  EXPECT_TRUE(copy.getTriangles().isBuilt());

  KFSDataCache empty;
  empty.swap(copy);
  EXPECT_TRUE(empty.getTopology().edgesBuilt());
  EXPECT_FALSE(copy.getTopology().edgesBuilt());
  EXPECT_FALSE(copy.getNormals().isFaceNormalsBuilt());

  // The original was untouched by the swap of its copy, so all four flags are still set when
  // clear() runs.
  cache.clear();
  EXPECT_FALSE(cache.getBBoxes().isAllBBoxBuilt());
  EXPECT_FALSE(cache.getTopology().edgesBuilt());
  EXPECT_FALSE(cache.getNormals().isFaceNormalsBuilt());
  EXPECT_FALSE(cache.getTriangles().isBuilt());
}
