/*
 * Checks what small geometry caches do at their limits: coordinates that already exist, input too
 * small to triangulate, and the state left by clearing. The texture coordinate cache works on the
 * face set's own object, so its calls change the face set.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxDelaunayTriCacheData.h"
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxFSCoordsUVWCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFacesCacheData.h"
#include "geometry/Data/Geometry/VxFlagsCacheData.h"

TEST(VxSingleCachesTest, FaceSetCoordinatesWithUVsAreLeftAlone) {
  VxFaceSetData fs;
  fs.getTexCoords().m_uv.push_back(Vector2f(0.5f, 0.5f));
  fs.getTexCoords().m_hasUV = true;
  VxFSCoordsUVWCacheData cache;
  VxEdge2FacesCacheData edge2Faces;
  cache.build(fs, fs.m_points, QsArray<VxEdgeData>(), edge2Faces);
  // The cache hands out the face set's coordinates, not a copy, which is why clear() below empties
  // them there.
  EXPECT_EQ(cache.getCoords(), &fs.getTexCoords());
  EXPECT_TRUE(fs.getTexCoords().m_hasUV);
  EXPECT_EQ(fs.getTexCoords().m_uv.size(), 1);
  cache.clear();
  EXPECT_FALSE(fs.getTexCoords().m_hasUV);
  EXPECT_TRUE(fs.getTexCoords().m_uv.empty());

  // Without projector list a projected mapping is reset and nothing is generated.
  fs.getTexCoords().setMappingType(VxCoordsUVWData::PROJECTED_MAPPING);
  cache.build(fs, fs.m_points, QsArray<VxEdgeData>(), edge2Faces);
  EXPECT_EQ(fs.getTexCoords().getMappingType(), VxCoordsUVWData::NO_MAPPING);
  EXPECT_FALSE(fs.getTexCoords().m_hasUV);
}

TEST(VxSingleCachesTest, DelaunayFacesAndFlags) {
  QsArray<Vector3f> points = {Vector3f(0, 0, 0)};
  QsArray<int> faces = {0}, loops = {0}, vertices;
  VxDelaunayTriCacheData delaunay;
  // One point and no vertices cannot form a triangle, so the build must fail and leave no
  // triangles behind.
  EXPECT_FALSE(delaunay.build(&points, &faces, &loops, &vertices));
  EXPECT_FALSE(delaunay.isValid());
  EXPECT_TRUE(delaunay.m_triangles.empty());

  VxFacesCacheData facesCache;
  facesCache.getFaces()->assign(3, 7);
  facesCache.clear();
  // Clearing leaves one zero entry, not an empty array.
  EXPECT_EQ(facesCache.m_faces.size(), 1);
  EXPECT_EQ(facesCache.m_faces[0], 0);

  VxFlagsCacheData flags;
  // Nine flags do not fit in one byte, so the copy must carry more than the first eight.
  flags.m_flags.assign(9, true);
  VxFlagsCacheData copy(flags);
  EXPECT_EQ(copy.m_flags.getNumberOfBitSet(), 9);
  flags.clear();
  EXPECT_EQ(flags.m_flags.size(), 0);
}
