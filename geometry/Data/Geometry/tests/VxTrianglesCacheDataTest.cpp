#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFacesGeomDesc.h"
#include "geometry/Data/Geometry/VxTrianglesCacheData.h"

#include <set>

namespace {

// Mesh arrays of a test: one face per loop unless given.
struct TriangleMesh {
  QsArray<Vector3f> points;
  QsArray<int> faces;
  QsArray<int> loops;
  QsArray<int> vertices;

  void build(unsigned char mask, VxTrianglesCacheData& cache) const {
    cache.buildCache(mask, &points, &faces, &loops, &vertices);
  }
};

// Two unit squares side by side: points 0..5, faces (0, 1, 4, 3) and (1, 2, 5, 4).
TriangleMesh twoSquares() {
  TriangleMesh m;
  m.points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0),
              Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(2, 1, 0)};
  m.faces = {0, 1, 2};
  m.loops = {0, 4, 8};
  m.vertices = {0, 1, 4, 3, 1, 2, 5, 4};
  return m;
}

// A bow tie with a fifth corner: one loop whose sides cross at (1, 0.5, 0).
TriangleMesh bowTie() {
  TriangleMesh m;
  m.points = {Vector3f(0, 0, 0), Vector3f(2, 1, 0), Vector3f(2, 0, 0), Vector3f(0, 1, 0), Vector3f(-1, 0.5f, 0)};
  m.faces = {0, 1};
  m.loops = {0, 5};
  m.vertices = {0, 1, 2, 3, 4};
  return m;
}

}  // namespace

TEST(VxTrianglesCacheDataTest, TriangleSidesAreLoopEdgesOrDiagonals) {
  TriangleMesh m;
  m.points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
  m.faces = {0, 1};
  m.loops = {0, 4};
  m.vertices = {0, 1, 2, 3};
  VxTrianglesData triangles;
  triangles.m_triangles = {VxTriangleData(0, 1, 2), VxTriangleData(0, 2, 3)};
  triangles.m_faceOffsets = {0, 2};
  const int e01 = 7, e12 = 4, e23 = 9, e30 = 2;
  QsArray<DirIndex> faceAsEdges = {DirIndex(e01, 0), DirIndex(e12, 1), DirIndex(e23, 0), DirIndex(e30, 1)};
  VxFacesGeomDesc desc;
  desc.setDescription(&m.points, &m.faces, &m.loops, &m.vertices);
  QsArray<int> edges;
  ASSERT_TRUE(VxTrianglesCacheData::buildTrianglesEdges(&desc, &edges, &triangles, &faceAsEdges));
  EXPECT_EQ(edges, (QsArray<int>{e01, e12, -1, -1, e23, e30}));

  // A triangle naming a slot outside the mesh gets -1 there, and nothing is read beyond.
  triangles.m_triangles[1] = VxTriangleData(0, 2, 40);
  ASSERT_TRUE(VxTrianglesCacheData::buildTrianglesEdges(&desc, &edges, &triangles, &faceAsEdges));
  EXPECT_EQ(edges, (QsArray<int>{e01, e12, -1, -1, -1, -1}));
  // The all-quad layout: the loop of face k is slots 4k to 4k + 3.
  triangles.m_triangles[1] = VxTriangleData(0, 2, 3);
  const QsArray<int> noOffsets = {0};
  desc.setDescription(&m.points, &noOffsets, &noOffsets, &m.vertices);
  ASSERT_TRUE(VxTrianglesCacheData::buildTrianglesEdges(&desc, &edges, &triangles, &faceAsEdges));
  EXPECT_EQ(edges, (QsArray<int>{e01, e12, -1, -1, e23, e30}));
  // A face-as-edges list shorter than the slots is refused.
  faceAsEdges.resize(2);
  EXPECT_FALSE(VxTrianglesCacheData::buildTrianglesEdges(&desc, &edges, &triangles, &faceAsEdges));
}

TEST(VxTrianglesCacheDataTest, EveryAttemptTakesTheNextStamp) {
  const TriangleMesh m = twoSquares();
  VxTrianglesCacheData a, b, failed;
  EXPECT_EQ(a.getTriangleBuildStamp(), -1);
  m.build(1, a);
  m.build(1, b);
  EXPECT_EQ(b.getTriangleBuildStamp(), a.getTriangleBuildStamp() + 1);
  // A failed triangulation still consumes a stamp.
  TriangleMesh empty;
  empty.build(1, failed);
  EXPECT_EQ(failed.getTriangleBuildStamp(), b.getTriangleBuildStamp() + 1);
  EXPECT_EQ(failed.m_validMask, 0);
  // A valid part is not built again, so the stamp stays.
  m.build(1, a);
  EXPECT_EQ(a.getTriangleBuildStamp(), b.getTriangleBuildStamp() - 1);
}

TEST(VxTrianglesCacheDataTest, PartsAreMarkedOnlyWhenBuilt) {
  const TriangleMesh m = twoSquares();
  VxTrianglesCacheData cache;
  m.build(4, cache);
  m.build(8, cache);
  EXPECT_EQ(cache.m_validMask, 0);
  EXPECT_EQ(cache.getTriangleBuildStamp(), -1);

  // The topology reads the point-index triangles: asking for it builds them too.
  m.build(16, cache);
  EXPECT_EQ(cache.m_validMask, 1 | 2 | 16);
  ASSERT_EQ(cache.m_triangles.m_triangles.size(), 4);
  EXPECT_EQ(cache.m_triangles.m_faceOffsets, (QsArray<int>{0, 2, 4}));
  EXPECT_EQ(cache.m_trianglesAsPoints.size(), 12);
  const VxTrianglesTopoCacheData& topo = cache.m_trianglesTopology;
  EXPECT_EQ(topo.m_edges.getEdges().size(), 9);  // 7 sides and 2 diagonals
  EXPECT_EQ(topo.m_faceAsEdges.m_entries.size(), 12);
  EXPECT_TRUE(topo.m_facesAroundPoint.isValid());
  EXPECT_EQ(cache.getNumTrianglePoints(), 6);
  EXPECT_EQ(cache.getTrianglePoints(), m.points.begin());

  // Getters of the other parts build them on request.
  const QsArray<Vector3f> faceNormals = {Vector3f(0, 0, 1), Vector3f(0, 0, -1)};
  const QsArray<Vector3f>* normals =
      cache.getTriangleNormals(&m.points, &m.faces, &m.loops, &m.vertices, &faceNormals);
  EXPECT_EQ(*normals, (QsArray<Vector3f>{faceNormals[0], faceNormals[0], faceNormals[1], faceNormals[1]}));
  EXPECT_EQ(cache.m_validMask, 1 | 2 | 8 | 16);

  // A cleared cache rebuilds everything on the next request.
  const int stamp = cache.getTriangleBuildStamp();
  cache.clear();
  EXPECT_EQ(cache.m_validMask, 0);
  EXPECT_TRUE(cache.m_trianglesTopology.isEmpty());
  EXPECT_EQ(cache.getTrianglePoints(), nullptr);
  EXPECT_EQ(cache.getTrianglesAsPointIndices(&m.points, &m.faces, &m.loops, &m.vertices)->size(), 12);
  EXPECT_EQ(cache.m_validMask, 1 | 2);
  EXPECT_GT(cache.getTriangleBuildStamp(), stamp);
}

TEST(VxTrianglesCacheDataTest, BadMeshesLeaveTheirPartsUnbuilt) {
  struct Case {
    const char* name;
    void (*spoil)(TriangleMesh&);
  };
  const Case cases[] = {
      {"slot beyond the points", [](TriangleMesh& m) { m.vertices[5] = 6; }},
      {"negative slot", [](TriangleMesh& m) { m.vertices[0] = -1; }},
      {"loop offset beyond the slots", [](TriangleMesh& m) { m.loops[2] = 9; }},
      {"face offset beyond the loops", [](TriangleMesh& m) { m.faces[2] = 3; }},
      {"decreasing loop offsets", [](TriangleMesh& m) { m.loops[1] = 9; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TriangleMesh m = twoSquares();
    c.spoil(m);
    VxTrianglesCacheData cache;
    m.build(1 | 2 | 16, cache);
    EXPECT_EQ(cache.m_validMask, 0);
    const QsArray<Vector3f> faceNormals = {Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    cache.getTriangleNormals(&m.points, &m.faces, &m.loops, &m.vertices, &faceNormals);
    EXPECT_EQ(cache.m_validMask, 0);
  }
  // A missing array.
  TriangleMesh m = twoSquares();
  VxTrianglesCacheData cache;
  cache.buildCache(1, &m.points, &m.faces, nullptr, &m.vertices);
  EXPECT_EQ(cache.m_validMask, 0);
  // Texture indices that do not reach every slot, or name no coordinate.
  QsArray<Vector2f> uvs = {Vector2f(0, 0)};
  QsArray<int> uvIndices = {0, 0, 0};
  cache.buildCache(1, &m.points, &m.faces, &m.loops, &m.vertices, &uvs, nullptr, &uvIndices);
  EXPECT_EQ(cache.m_validMask, 0);
  uvIndices = {0, 0, 0, 0, 0, 0, 0, 1};
  cache.buildCache(1, &m.points, &m.faces, &m.loops, &m.vertices, &uvs, nullptr, &uvIndices);
  EXPECT_EQ(cache.m_validMask, 0);
  // Face normals fewer than the faces.
  const QsArray<Vector3f> oneNormal = {Vector3f(0, 0, 1)};
  cache.getTriangleNormals(&m.points, &m.faces, &m.loops, &m.vertices, &oneNormal);
  EXPECT_EQ(cache.m_validMask, 1);
}

TEST(VxTrianglesCacheDataTest, SelfCrossingFacesExtendTheCacheNotTheGivenArrays) {
  const TriangleMesh m = bowTie();
  const QsArray<Vector2f> uvs = {Vector2f(0, 0), Vector2f(1, 1), Vector2f(1, 0), Vector2f(0, 1), Vector2f(0, 0)};
  const QsArray<int> uvIndices = {0, 1, 2, 3, 4};
  const QsArray<float> ws = {1, 1, 1, 1, 1};
  VxTrianglesCacheData cache;
  cache.buildCache(2, &m.points, &m.faces, &m.loops, &m.vertices, &uvs, &ws, &uvIndices);
  ASSERT_EQ(cache.m_validMask, 1 | 2);
  EXPECT_EQ(m.points.size(), 5);
  EXPECT_EQ(uvs.size(), 5);
  EXPECT_EQ(uvIndices.size(), 5);
  EXPECT_EQ(ws.size(), 5);
  ASSERT_EQ(cache.getNumTrianglePoints(), 6);
  EXPECT_EQ(cache.getNumTriangleVertices(), 6);
  EXPECT_TRUE(cache.getTrianglePoints()[5].equalsEps(Vector3f(1, 0.5f, 0), 1e-5f));
  EXPECT_EQ(cache.getTriangleUVs().size(), 6);
  EXPECT_EQ(cache.getTriangleUVIndices().size(), 6);
  for (int p : cache.m_trianglesAsPoints) EXPECT_LT(p, 6);

  // A copy holds its own lists and only the triangulation's bit.
  VxTrianglesCacheData copy(cache);
  cache.clear();
  EXPECT_EQ(copy.m_validMask, 1);
  EXPECT_EQ(copy.getTriangleBuildStamp(), -1);
  ASSERT_EQ(copy.getNumTrianglePoints(), 6);
  EXPECT_TRUE(copy.getTrianglePoints()[5].equalsEps(Vector3f(1, 0.5f, 0), 1e-5f));
  EXPECT_EQ(copy.getTriangleVertices()[5], 5);
}

TEST(VxTrianglesCacheDataTest, FaceSetFromTheTriangles) {
  TriangleMesh m;
  m.points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
  m.faces = {0, 1, 2};
  m.loops = {0, 3, 6};
  m.vertices = {0, 1, 2, 0, 2, 3};
  VxTrianglesCacheData cache;
  m.build(1, cache);
  VxFaceSetDesc desc(&m.points, &m.faces, &m.loops, &m.vertices, nullptr);
  VxFaceSetData out;
  cache.trianglesCacheData2FaceSetData(desc, out);
  EXPECT_EQ(out.m_points.size(), 4);
  EXPECT_EQ(out.m_faces, (QsArray<int>{0, 1, 2}));
  EXPECT_EQ(out.m_loops, (QsArray<int>{0, 3, 6}));
  EXPECT_EQ(out.m_vertices, m.vertices);
}

TEST(VxTrianglesCacheDataTest, ConvexifyReplacesConcaveFacesInPlace) {
  // An L-shaped hexagon beside a unit square: the hexagon is cut into convex faces over the same
  // points, the square stays.
  VxFaceSetData fs;
  fs.m_points = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {3, 0, 0}, {3, 1, 0}};
  fs.m_faces = {0, 1, 2};
  fs.m_loops = {0, 6, 10};
  fs.m_vertices = {0, 1, 2, 3, 4, 5, 1, 6, 7, 2};
  ASSERT_TRUE(VxTrianglesCacheData::convexify(fs));
  ASSERT_GT(fs.getNumFaces(), 2);
  EXPECT_EQ(fs.getNumPoints(), 8);
  float area = 0;
  bool squareKept = false;
  for (int f = 0; f < fs.getNumFaces(); ++f) {
    const int n = fs.getNumVertices(f, 0);
    const int* v = fs.getPtrVertices(f, 0);
    squareKept = squareKept || (n == 4 && std::set<int>(v, v + 4) == std::set<int>{1, 6, 7, 2});
    // Convex and counter-clockwise like its source: every turn is to the left.
    for (int i = 0; i < n; ++i) {
      const Vector3f a = fs.m_points[v[(i + 1) % n]] - fs.m_points[v[i]];
      const Vector3f b = fs.m_points[v[(i + 2) % n]] - fs.m_points[v[(i + 1) % n]];
      EXPECT_GE(a.cross(b).z(), -1e-6f) << f;
    }
    for (int i = 1; i + 1 < n; ++i)
      area += (fs.m_points[v[i]] - fs.m_points[v[0]]).cross(fs.m_points[v[i + 1]] - fs.m_points[v[0]]).z() / 2;
  }
  EXPECT_TRUE(squareKept);
  EXPECT_NEAR(area, 3.0f + 1.0f, 1e-5f);

  // A face set whose slots name a missing point is refused and kept.
  VxFaceSetData bad = fs;
  bad.m_vertices[0] = 40;
  const QsArray<int> before = bad.m_vertices;
  EXPECT_FALSE(VxTrianglesCacheData::convexify(bad));
  EXPECT_EQ(bad.m_vertices, before);
}
