/*
 * Checks the face, smooth and point normals that VxNormalsCacheData builds, comparing them with
 * normals worked out by hand. A Mesh supplies the arrays and the topology that builds and updates
 * read. Face normals are the base for the other two kinds, so a cache is filled by two build
 * calls: one for the faces, then one for what depends on them. The threshold decides whether a
 * point carries one smooth normal or several. Further tests cover direct use of the single caches,
 * partial updates, copies and clearing.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxNormalsCacheData.h"

#include <cmath>
#include <vector>

namespace {

bool near(const Vector3f& a, const Vector3f& b) { return a.equalsEps(b, 1e-5f); }

// A mesh with its topology, as the normal caches read it.
struct Mesh {
  VxFaceSetData fs;
  VxFaceSetTopologyCacheData topology;

  // Flattens the nested faces into offset arrays that start at 0: m_loops points into m_vertices
  // and m_faces into m_loops, with one loop per face. The faces {0, 1, 2} and {0, 3, 4} give
  // m_vertices {0, 1, 2, 0, 3, 4}, m_loops {0, 3, 6} and m_faces {0, 1, 2}. A slot is a position
  // in m_vertices.
  Mesh(std::vector<Vector3f> points, std::vector<std::vector<int>> faces) {
    fs.m_points.assign(points.data(), points.data() + points.size());
    fs.m_faces = {0};
    fs.m_loops = {0};
    fs.m_vertices.clear();
    for (const std::vector<int>& face : faces) {
      for (int p : face) fs.m_vertices.push_back(p);
      fs.m_loops.push_back(fs.m_vertices.size());
      fs.m_faces.push_back(fs.m_loops.size() - 1);
    }
    buildTopology();
  }
  // Has to run again after a change to the face arrays, because build() passes on the stored
  // tables as they are.
  void buildTopology() {
    topology.clear();
    topology.buildCache(31, fs);
  }
  // In mask and m_validMask, 1 stands for face normals, 2 for smooth normals and 4 for point
  // normals. The last two are built only if the face normals were valid before the call, so
  // callers either ask twice or request 1 first.
  void build(VxNormalsCacheData& cache, unsigned char mask, float threshold) {
    cache.buildCache(mask, &fs.m_points, &fs.m_faces, &fs.m_loops, &fs.m_vertices, &topology.m_point2Faces,
                     &topology.m_point2Edges, &topology.m_edge2Faces, threshold);
  }
};

// Unit cube with outward faces, in the order z = 0, z = 1, y = 0, y = 1, x = 1, x = 0. Face 0
// starts with the edges (0, 1, 0) and (1, 0, 0), whose cross product is (0, 0, -1). Face f owns
// slots 4f to 4f + 3.
Mesh cube() {
  return Mesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
              {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}});
}

}  // namespace

TEST(VxNormalsCacheDataTest, PartsNeedValidFaceNormalsWhenTheRequestStarts) {
  Mesh mesh = cube();
  VxNormalsCacheData cache;
  mesh.build(cache, 2, 0.5f);
  EXPECT_EQ(cache.m_validMask, 0);
  // All three parts are requested, but the face normals become valid only during this call, so
  // just bit 1 is set. The repeated request finds them and completes the mask to 7.
  mesh.build(cache, 7, 0.5f);
  EXPECT_EQ(cache.m_validMask, 1);
  EXPECT_EQ(cache.m_faceNormals.m_normals.size(), 6);
  EXPECT_TRUE(near(cache.m_faceNormals.m_normals[0], Vector3f(0, 0, -1)));
  mesh.build(cache, 7, 0.5f);
  EXPECT_EQ(cache.m_validMask, 7);
  EXPECT_TRUE(cache.m_pointNormals.isValid());
  EXPECT_TRUE(near(cache.m_pointNormals.m_normals[6], Vector3f(1, 1, 1) * (1.0f / std::sqrt(3.0f))));
}

// Crease threshold 0.5 (60 degrees): every cube edge is a crease, every corner gets the three
// face normals; -1.5: nothing is creased and each corner gets one averaged normal.
TEST(VxNormalsCacheDataTest, CubeCreases) {
  Mesh mesh = cube();
  {
    VxNormalsCacheData cache;
    mesh.build(cache, 1, 0.5f);
    mesh.build(cache, 2, 0.5f);
    const VxSmoothNormalsCacheData& smooth = cache.m_smoothNormals;
    // Nine offsets serve eight points: the normals of point p lie from offset p up to offset p +
    // 1, so three per corner give 3p.
    ASSERT_EQ(smooth.m_pointNormalOffsets.size(), 9);
    for (int p = 0; p <= 8; ++p) EXPECT_EQ(smooth.m_pointNormalOffsets[p], 3 * p);
    EXPECT_FALSE(smooth.usesMeshVertices());
    for (int f = 0; f < 6; ++f)
      for (int s = 4 * f; s < 4 * f + 4; ++s)
        EXPECT_TRUE(near(smooth.getVertexNormal(s), cache.m_faceNormals.m_normals[f]));
  }
  {
    VxNormalsCacheData cache;
    mesh.build(cache, 1, -1.5f);
    mesh.build(cache, 2, -1.5f);
    const VxSmoothNormalsCacheData& smooth = cache.m_smoothNormals;
    EXPECT_TRUE(smooth.m_pointNormalOffsets.empty());
    // With one normal per point, the point index is also the normal index, so the map can refer to
    // the mesh's own vertex array.
    EXPECT_EQ(smooth.m_vertexNormalIndicesRef, &mesh.fs.m_vertices);
    ASSERT_EQ(smooth.m_vertexNormals.size(), 8);
    EXPECT_TRUE(near(smooth.m_vertexNormals[0], Vector3f(-1, -1, -1) * (1.0f / std::sqrt(3.0f))));
  }
}

// The threshold is compared with <: a dot product equal to it is smooth.
TEST(VxSmoothNormalsCacheDataTest, CreasedEdges) {
  QsArray<Vector3f> normals = {Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f(1, 0, 0)};
  // Edge e has the entries of faces from offsets[e] up to offsets[e + 1]: edge 0 lists faces 0 and
  // 1, edge 1 lists 0, 1 and 2, edge 2 lists face 2.
  QsArray<int> offsets = {0, 2, 5, 6};
  QsArray<DirIndex> faces = {DirIndex(0, 0), DirIndex(1, 1), DirIndex(0, 0), DirIndex(1, 0), DirIndex(2, 1),
                             DirIndex(2, 0)};
  QsBoolArray creased;
  VxSmoothNormalsCacheData::buildCreasedEdges(0.0f, normals, offsets, faces, creased);
  EXPECT_FALSE(creased.get(0));  // dot 0, equal to the threshold
  EXPECT_TRUE(creased.get(1));   // three faces
  EXPECT_FALSE(creased.get(2));  // one face
  VxSmoothNormalsCacheData::buildCreasedEdges(0.1f, normals, offsets, faces, creased);
  EXPECT_TRUE(creased.get(0));
}

// Two triangles that meet only at point 0 keep separate normals there; a fan of three faces on
// one edge never joins its faces, and the rest of each face's points share one normal.
TEST(VxSmoothNormalsCacheDataTest, FacesMeetingAtAPointOrOnANonManifoldEdge) {
  Mesh bowtie({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 1}, {-1, 1, 2}}, {{0, 1, 2}, {0, 3, 4}});
  VxNormalsCacheData cache;
  bowtie.build(cache, 1, -1.5f);
  bowtie.build(cache, 2, -1.5f);
  // No edge is creased, so every point has one normal: the two triangles' normals summed at 0.
  EXPECT_TRUE(cache.m_smoothNormals.usesMeshVertices());
  // With a crease elsewhere (a pair folded at 90 degrees), the triangles touching at point 0
  // keep a normal each there.
  Mesh creased({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 1}, {-1, 1, 2}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0},
                {5, 0, 1}},
               {{0, 1, 2}, {0, 3, 4}, {5, 6, 7}, {6, 5, 8}});
  // Faces 2 and 3 have the normals (0, 0, 1) and (0, 1, 0). Their dot product 0 is below 0.5, so
  // the edge between points 5 and 6 is a crease.
  VxNormalsCacheData creasedCache;
  creased.build(creasedCache, 1, 0.5f);
  creased.build(creasedCache, 2, 0.5f);
  const VxSmoothNormalsCacheData& split = creasedCache.m_smoothNormals;
  ASSERT_FALSE(split.usesMeshVertices());
  EXPECT_EQ(split.m_pointNormalOffsets[1] - split.m_pointNormalOffsets[0], 2);
  EXPECT_TRUE(near(split.getVertexNormal(0), creasedCache.m_faceNormals.m_normals[0]));
  EXPECT_TRUE(near(split.getVertexNormal(3), creasedCache.m_faceNormals.m_normals[1]));
  EXPECT_EQ(split.m_pointNormalOffsets[6] - split.m_pointNormalOffsets[5], 2);

  // Three faces share the edge between points 0 and 1, which makes it a crease even at -1.5. Both
  // its ends get three normals, while point 2 belongs to face 0 alone and gets one.
  Mesh fan({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, -1, 0}}, {{0, 1, 2}, {0, 1, 3}, {1, 0, 4}});
  VxNormalsCacheData fanCache;
  fan.build(fanCache, 1, -1.5f);
  fan.build(fanCache, 2, -1.5f);
  const VxSmoothNormalsCacheData& smooth = fanCache.m_smoothNormals;
  ASSERT_FALSE(smooth.usesMeshVertices());
  EXPECT_EQ(smooth.m_pointNormalOffsets[1] - smooth.m_pointNormalOffsets[0], 3);
  EXPECT_EQ(smooth.m_pointNormalOffsets[2] - smooth.m_pointNormalOffsets[1], 3);
  EXPECT_EQ(smooth.m_pointNormalOffsets[3] - smooth.m_pointNormalOffsets[2], 1);
}

// At each point the two face normals add up to zero, which has no direction to normalize. The
// expected result is the fixed vector (0, 1, 0).
TEST(VxSmoothNormalsCacheDataTest, CancellingNormalsGiveUp) {
  // Two triangles on the same points, facing opposite ways, joined along their three edges.
  QsArray<Vector3f> faceNormals = {Vector3f(0, 0, 1), Vector3f(0, 0, -1)};
  QsArray<int> p2fOffsets = {0, 2, 4, 6}, p2f = {0, 1, 0, 1, 0, 1};
  QsArray<int> faces = {0, 1, 2}, loops = {0, 3, 6}, vertices = {0, 1, 2, 0, 2, 1};
  VxSmoothNormalsCacheData smooth;
  const QsArray<int> none;
  const QsArray<DirIndex> noEntries;
  smooth.buildVertexNormals(faces, loops, vertices, false, QsBoolArray(), faceNormals, p2fOffsets, p2f, none,
                            noEntries, none, noEntries);
  ASSERT_EQ(smooth.m_vertexNormals.size(), 3);
  EXPECT_TRUE(near(smooth.m_vertexNormals[1], Vector3f(0, 1, 0)));
}

// An all-quad mesh gets one normal per point whatever the threshold.
TEST(VxNormalsCacheDataTest, AllQuadsOneNormalPerPoint) {
  Mesh mesh = cube();
  // A lone 0 in both offset arrays goes with the implicit layout, where each run of four slots is
  // a face, so the 24 vertices still mean six quads. The topology is then rebuilt for it.
  mesh.fs.m_faces = {0};
  mesh.fs.m_loops = {0};
  mesh.fs.m_allQuads = true;
  mesh.buildTopology();
  VxNormalsCacheData cache;
  mesh.build(cache, 7, 2.0f);
  mesh.build(cache, 7, 2.0f);
  EXPECT_EQ(cache.m_validMask, 7);
  EXPECT_TRUE(cache.m_smoothNormals.usesMeshVertices());
  EXPECT_EQ(cache.m_smoothNormals.m_vertexNormals.size(), 8);
  EXPECT_TRUE(near(cache.m_pointNormals.m_normals[6], Vector3f(1, 1, 1) * (1.0f / std::sqrt(3.0f))));
}

// Without creases the slot-to-normal map is the mesh's vertex array: reading it after the mesh
// grew (its storage moved) still reads the mesh.
TEST(VxSmoothNormalsCacheDataTest, MapFollowsTheMeshWhenItGrows) {
  Mesh mesh = cube();
  VxNormalsCacheData cache;
  mesh.build(cache, 1, -1.5f);
  mesh.build(cache, 2, -1.5f);
  ASSERT_TRUE(cache.m_smoothNormals.usesMeshVertices());
  Vector3f before = cache.m_smoothNormals.getVertexNormal(5);
  const int* oldStorage = mesh.fs.m_vertices.begin();
  // The 24 original slots are followed by 1000 that refer to point 0, so slot 1020 lies in the
  // added range and reads normal 0.
  for (int i = 0; i < 1000; ++i) mesh.fs.m_vertices.push_back(0);
  ASSERT_NE(mesh.fs.m_vertices.begin(), oldStorage);
  EXPECT_TRUE(near(cache.m_smoothNormals.getVertexNormal(5), before));
  EXPECT_TRUE(near(cache.m_smoothNormals.getVertexNormal(1020), cache.m_smoothNormals.m_vertexNormals[0]));

  VxNormalsCacheData copy(cache);
  EXPECT_EQ(copy.m_smoothNormals.m_vertexNormalIndicesRef, &mesh.fs.m_vertices);
}

// Cleared caches are not valid, and build again.
TEST(VxNormalsCacheDataTest, ClearedCachesAreInvalid) {
  Mesh mesh = cube();
  VxNormalsCacheData cache;
  mesh.build(cache, 7, 0.5f);
  mesh.build(cache, 7, 0.5f);
  VxSmoothNormalsCacheData smooth(cache.m_smoothNormals);
  // At threshold 0.5 the cube has creases and the cache owns its map. The copy must refer to its
  // own array, or it would dangle once the source is gone.
  EXPECT_EQ(smooth.m_vertexNormalIndicesRef, &smooth.m_vertexNormalIndices);
  smooth.clear();
  EXPECT_FALSE(smooth.isValid());
  EXPECT_TRUE(smooth.m_vertexNormals.empty());
  VxFaceNormalsCacheData faceNormals(cache.m_faceNormals);
  faceNormals.clear();
  EXPECT_FALSE(faceNormals.isValid());
  faceNormals.buildCache(&mesh.fs.m_points, &mesh.fs.m_faces, &mesh.fs.m_loops, &mesh.fs.m_vertices);
  EXPECT_TRUE(faceNormals.isValid());
  EXPECT_EQ(faceNormals.m_normals.size(), 6);
  cache.clear();
  EXPECT_EQ(cache.m_validMask, 0);
  EXPECT_FALSE(cache.m_faceNormals.isValid());
}

TEST(VxFaceNormalsCacheDataTest, QuadLayoutAndEmptyInputs) {
  QsArray<Vector3f> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  QsArray<int> faces = {0}, loops = {0}, vertices = {0, 1, 2, 3, 0, 3, 2, 1};
  VxFaceNormalsCacheData cache;
  cache.buildCache(&points, &faces, &loops, &vertices);
  ASSERT_EQ(cache.m_normals.size(), 2);
  EXPECT_TRUE(near(cache.m_normals[1], Vector3f(0, 0, -1)));
  VxFaceNormalsCacheData none;
  QsArray<Vector3f> noPoints;
  // An empty point array leaves the cache invalid, and so do three vertices that do not fill one
  // quad.
  none.buildCache(&noPoints, &faces, &loops, &vertices);
  EXPECT_FALSE(none.isValid());
  QsArray<int> noFaces;
  QsArray<int> triangle = {0, 1, 2};
  none.buildCache(&points, &noFaces, &loops, &triangle);
  EXPECT_FALSE(none.isValid());
}

// Moving one point and updating the changed faces gives what a fresh build gives.
TEST(VxNormalsCacheDataTest, PartialUpdatesMatchARebuild) {
  for (float threshold : {0.5f, -1.5f}) {
    SCOPED_TRACE(threshold);
    Mesh mesh = cube();
    VxNormalsCacheData cache;
    mesh.build(cache, 7, threshold);
    mesh.build(cache, 7, threshold);
    mesh.fs.m_points[6] = Vector3f(1.5f, 1.2f, 1.1f);
    // Point 6 belongs to faces 1, 3 and 4. Together these touch all corners except point 0, hence
    // the points 1 to 7 in the point update.
    QsArray<int> changedFaces = {1, 3, 4};
    // Face normals go first because the two later updates read them. The topology is reused, since
    // a moved point leaves the connectivity unchanged.
    cache.updateFaceNormals(changedFaces, mesh.fs.m_points, mesh.fs.m_faces, mesh.fs.m_loops, mesh.fs.m_vertices);
    QsArray<int> changedNormals;
    cache.updateVertexNormals(changedFaces, mesh.fs.m_faces, mesh.fs.m_loops, mesh.fs.m_vertices,
                              mesh.topology.m_point2Faces, changedNormals);
    cache.updatePointNormals({1, 2, 3, 4, 5, 6, 7}, mesh.fs.m_faces, mesh.fs.m_loops, mesh.fs.m_vertices,
                             mesh.topology.m_point2Faces);
    EXPECT_FALSE(changedNormals.empty());

    VxNormalsCacheData fresh;
    mesh.build(fresh, 7, threshold);
    mesh.build(fresh, 7, threshold);
    for (int s = 0; s < 24; ++s)
      EXPECT_TRUE(near(cache.m_smoothNormals.getVertexNormal(s), fresh.m_smoothNormals.getVertexNormal(s))) << s;
    for (int p = 0; p < 8; ++p)
      EXPECT_TRUE(near(cache.m_pointNormals.m_normals[p], fresh.m_pointNormals.m_normals[p])) << p;
  }
}

TEST(VxNormalsCacheDataTest, UpdatesWithoutFaceNormalsDropTheParts) {
  Mesh mesh = cube();
  VxNormalsCacheData cache;
  mesh.build(cache, 7, 0.5f);
  mesh.build(cache, 7, 0.5f);
  // Clears the face bit by hand, turning 7 into 6, while the normals stay stored. The point update
  // then does not work from them: it drops bit 4, keeps bit 2 for the smooth part and leaves the
  // stored point normals as they were.
  cache.m_validMask &= static_cast<uint16_t>(~1);
  Vector3f before = cache.m_pointNormals.m_normals[0];
  cache.updatePointNormals({0}, mesh.fs.m_faces, mesh.fs.m_loops, mesh.fs.m_vertices, mesh.topology.m_point2Faces);
  EXPECT_EQ(cache.m_validMask, 2);
  EXPECT_TRUE(near(cache.m_pointNormals.m_normals[0], before));
}

// The per-slot mode and its listed update; a point used twice by a face counts it once.
TEST(VxSmoothNormalsCacheDataTest, PerSlotModeAndPointNormalsOfRepeatedPoint) {
  Mesh mesh = cube();
  VxNormalsCacheData cache;
  mesh.build(cache, 1, 0.5f);
  VxSmoothNormalsCacheData perSlot;
  perSlot.buildSmoothCache(cache.m_faceNormals.m_normals, mesh.fs.m_faces, mesh.fs.m_loops, mesh.fs.m_vertices,
                           mesh.topology.m_point2Faces, 0.5f);
  ASSERT_EQ(perSlot.m_normals.size(), 24);
  EXPECT_TRUE(near(perSlot.m_normals[0], cache.m_faceNormals.m_normals[0]));
  perSlot.clear();
  perSlot.buildSmoothCache(cache.m_faceNormals.m_normals, mesh.fs.m_faces, mesh.fs.m_loops, mesh.fs.m_vertices,
                           mesh.topology.m_point2Faces, -1.5f);
  EXPECT_TRUE(near(perSlot.m_normals[0], Vector3f(-1, -1, -1) * (1.0f / std::sqrt(3.0f))));

  QsArray<Vector3f> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // One face of five slots, with point 0 at slots 0 and 3. The face normal has length 2 and the
  // expected point normal length 1, so the result is normalized.
  QsArray<int> faces = {0, 1}, loops = {0, 5}, vertices = {0, 1, 2, 0, 3};
  QsArray<Vector3f> faceNormals = {Vector3f(0, 0, 2)};
  VxPointNormalsCacheData pointNormals;
  pointNormals.buildCache(&points, &faces, &loops, &vertices, &faceNormals);
  EXPECT_TRUE(near(pointNormals.m_normals[0], Vector3f(0, 0, 1)));
  VxPointNormalsCacheData nullArgs;
  nullArgs.buildCache(&points, nullptr, &loops, &vertices, &faceNormals);
  EXPECT_FALSE(nullArgs.isValid());
}
