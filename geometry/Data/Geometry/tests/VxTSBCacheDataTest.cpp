/*
 * Checks the tangent frame computed for one triangle and the cache that stores one frame per
 * point. A fixture owns the mesh arrays and hands the cache their addresses; updateCache then
 * reads them, and a point shared by two triangles keeps what the later one wrote. Since the cache
 * sees the arrays through pointers, an edit made after a successful update is picked up only once
 * onGeomModified has been called. Missing or inconsistent input must leave the cache not valid.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxGeomModif.h"
#include "geometry/Data/Geometry/VxTSBCacheData.h"
#include "geometry/Data/Geometry/VxTriangleData.h"

namespace {

// A failure is reported at this line and not at the caller's, so the actual vector is printed to
// help tell which check failed.
void expectNear(const Vector3f& a, const Vector3f& b) { EXPECT_TRUE(a.equalsEps(b, 1e-5f)) << a.x() << " " << a.y() << " " << a.z(); }

// Two triangles (0, 1, 2) and (0, 2, 3) over a unit square with texture coordinates equal to
// the positions, and one smooth normal (0, 0, 1) per slot.
struct Textured {
  Textured() {
    fs.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
    fs.m_faces = {0, 1, 2};
    fs.m_loops = {0, 3, 6};
    fs.m_vertices = {0, 1, 2, 0, 2, 3};
    fs.getTexCoords().m_uv = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
    fs.getTexCoords().m_indices = {0, 1, 2, 0, 2, 3};
    fs.getTexCoords().m_hasUV = true;
    // Triangles name slots, not points: slots 3, 4 and 5 lead through m_vertices to points 0, 2
    // and 3.
    triangles = {VxTriangleData(0, 1, 2), VxTriangleData(3, 4, 5)};
    vertexNormals = {Vector3f(0, 0, 1), Vector3f(0, 0, -1)};
    // Slots 0 to 2 take the normal along +z and slots 3 to 5 the one along -z. Points 0 and 2 thus
    // have a different normal in each triangle, which shows whose frame was stored.
    normalIndices = {0, 0, 0, 1, 1, 1};
    faceNormals = {Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    // The cache receives addresses of this object's own members, so a test can spoil an array
    // after construction and updateCache will see it.
    cache.setFaceSetDataPtr(&fs, &topology);
    cache.setFaceNormalsPtr(&faceNormals);
    cache.setTrianglesPtr(&triangles);
    cache.setVertexNormalsPtr(&vertexNormals);
    cache.setVertexNormalIndicesPtr(&normalIndices);
  }
  VxFaceSetData fs;
  VxFaceSetTopologyCacheData topology;
  QsArray<VxTriangleData> triangles;
  QsArray<Vector3f> vertexNormals;
  QsArray<int> normalIndices;
  QsArray<Vector3f> faceNormals;
  VxTSBCacheData cache;
};

}  // namespace

TEST(VxTSBCacheDataTest, FrameOfOneTriangle) {
  Vector3f t, b;
  // v grows along +y, yet the expected binormal is -y. That is the reverse of n.cross(t), which
  // gives (0, 1, 0) here, while the case of equal positions below expects n.cross(t) itself.
  computeTSB(Vector3f(0, 0, 0), Vector2f(0, 0), Vector3f(1, 0, 0), Vector2f(1, 0), Vector3f(1, 1, 0),
             Vector2f(1, 1), Vector3f(0, 0, 1), t, b);
  expectNear(t, Vector3f(1, 0, 0));
  expectNear(b, Vector3f(0, -1, 0));

  // Three equal positions: a tangent orthogonal to the normal and binormal = N x tangent.
  const Vector3f p(2, 3, 4);
  const Vector3f n(0, 1, 0);
  computeTSB(p, Vector2f(0, 0), p, Vector2f(1, 0), p, Vector2f(0, 1), n, t, b);
  EXPECT_FLOAT_EQ(Vector3f::dot(t, n), 0.0f);
  // A zero tangent would pass the checks around this one, because its dot and cross products with
  // n are zero as well.
  EXPECT_FALSE(isZero(t));
  expectNear(b, n.cross(t));

  // Collinear texture coordinates give zero vectors.
  computeTSB(Vector3f(0, 0, 0), Vector2f(0, 0), Vector3f(1, 0, 0), Vector2f(0, 0), Vector3f(1, 1, 0),
             Vector2f(0, 0), Vector3f(0, 0, 1), t, b);
  EXPECT_TRUE(t.equals(Vector3f::m_zero));
  EXPECT_TRUE(b.equals(Vector3f::m_zero));
}

TEST(VxTSBCacheDataTest, SharedPointsKeepTheLastTrianglesFrame) {
  Textured m;
  m.cache.updateCache();
  ASSERT_TRUE(m.cache.isValid());
  ASSERT_EQ(m.cache.getS().size(), 4);
  // Points 0 and 2 are shared: the second triangle's corner normal and frame.
  Vector3f t2, b2;
  computeTSB(Vector3f(0, 0, 0), Vector2f(0, 0), Vector3f(1, 1, 0), Vector2f(1, 1), Vector3f(0, 1, 0),
             Vector2f(0, 1), Vector3f(0, 0, -1), t2, b2);
  // Point 3 belongs to the second triangle alone, point 1 to the first. The tangent is read from
  // getS, the binormal from getT and the normal from getB.
  for (int p : {0, 2, 3}) {
    expectNear(m.cache.getS()[p], t2);
    expectNear(m.cache.getT()[p], b2);
    expectNear(m.cache.getB()[p], Vector3f(0, 0, -1));
  }
  expectNear(m.cache.getS()[1], Vector3f(1, 0, 0));
  expectNear(m.cache.getB()[1], Vector3f(0, 0, 1));
  // A valid cache returns at once; a geometry change makes it rebuild.
  m.vertexNormals[1] = Vector3f(0, 0, 1);
  m.cache.updateCache();
  expectNear(m.cache.getB()[0], Vector3f(0, 0, -1));
  m.cache.onGeomModified(VxGeomModif());
  m.cache.updateCache();
  expectNear(m.cache.getB()[0], Vector3f(0, 0, 1));
}

TEST(VxTSBCacheDataTest, MissingOrShortDesignationsLeaveTheCacheNotValid) {
  struct Case {
    const char* name;
    void (*spoil)(Textured&);
  };
  // Several cases sit right at a limit: with two normals, 2 is the first bad normal index, and
  // with six slots, 6 is the first bad slot. Cutting the normal indices to 4 leaves slots 4 and 5
  // without one.
  const Case cases[] = {
      {"no topology", [](Textured& m) { m.cache.setFaceSetDataPtr(&m.fs, nullptr); }},
      {"no face normals", [](Textured& m) { m.cache.setFaceNormalsPtr(nullptr); }},
      {"no triangles", [](Textured& m) { m.cache.setTrianglesPtr(nullptr); }},
      {"no texture coordinates", [](Textured& m) { m.fs.clearUVs(); }},
      {"no smooth normals", [](Textured& m) { m.cache.setVertexNormalsPtr(nullptr); }},
      {"no normal indices", [](Textured& m) { m.cache.setVertexNormalIndicesPtr(nullptr); }},
      {"short normal indices", [](Textured& m) { m.normalIndices.resize(4); }},
      {"normal index out of range", [](Textured& m) { m.normalIndices[5] = 2; }},
      {"texture index out of range", [](Textured& m) { m.fs.getTexCoords().m_indices[4] = 9; }},
      {"triangle slot out of range", [](Textured& m) { m.triangles[1] = VxTriangleData(3, 4, 6); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case keeps the faults from adding up, and its cache has never been
    // filled, so an empty S array means the refused update stored nothing.
    Textured m;
    c.spoil(m);
    m.cache.updateCache();
    EXPECT_FALSE(m.cache.isValid());
    EXPECT_TRUE(m.cache.getS().empty());
  }
  // clear drops the designations; the arrays stay.
  Textured m;
  m.cache.updateCache();
  m.cache.clear();
  EXPECT_EQ(m.cache.getFaceSetDataPtr(), nullptr);
  // A filled S array is therefore no proof of a usable cache; isValid has to be asked.
  EXPECT_EQ(m.cache.getS().size(), 4);
  m.cache.updateCache();
  EXPECT_FALSE(m.cache.isValid());
}
