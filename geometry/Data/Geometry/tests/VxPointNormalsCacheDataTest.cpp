#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxNormalsCacheData.h"

// Points without any face: the point-to-faces table is empty, and updating a point's normal
// reads it as an empty list instead of reaching past it.
TEST(VxPointNormalsCacheDataTest, UpdateOfAPointOfAFaceSetWithoutFaces) {
  VxFaceSetData fs;
  fs.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
  fs.m_faces = {0};
  fs.m_loops = {0};
  fs.m_vertices.clear();
  VxFaceSetTopologyCacheData topology;
  topology.buildCache(31, fs);

  VxNormalsCacheData cache;
  for (int pass = 0; pass < 2; ++pass)
    cache.buildCache(5, &fs.m_points, &fs.m_faces, &fs.m_loops, &fs.m_vertices, &topology.m_point2Faces,
                     &topology.m_point2Edges, &topology.m_edge2Faces, 0.5f);
  ASSERT_TRUE(cache.m_validMask & 4);
  ASSERT_EQ(cache.m_pointNormals.m_normals.size(), 3);

  cache.updatePointNormals({0}, fs.m_faces, fs.m_loops, fs.m_vertices, topology.m_point2Faces);
  EXPECT_TRUE(cache.m_pointNormals.m_normals[0].equals(Vector3f(0, 0, 0)));
}
