#include "kernel/KNormalsCache.h"

#include "kernel/KFSTopoCache.h"
#include "kernel/tests/FaceSetFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The corner normals as the direct formula gives them: for each corner, the normalised sum, in
// the point's list order, of the face normals around its point within the crease of its own.
std::vector<Vector3f> directCornerNormals(const KFSData& data, const QsArray<Vector3f>& faceNormals,
                                          const QsArray<int>& groups, const QsArray<int>& facesOfPoint,
                                          float minCos) {
  std::vector<Vector3f> out(data.getIndices().size(), Vector3f::m_zero);
  for (int f = 0; f < data.getNumFaces(); ++f)
    for (int l = data.getFaces()[f]; l < data.getFaces()[f + 1]; ++l)
      for (int c = data.getLoops()[l]; c < data.getLoops()[l + 1]; ++c) {
        const Vector3f& own = faceNormals[f];
        const int p = data.getIndices()[c];
        Vector3f sum = Vector3f::m_zero;
        for (int i = groups[p]; i < groups[p + 1]; ++i)
          if (minCos <= own.dot(faceNormals[facesOfPoint[i]])) sum += faceNormals[facesOfPoint[i]];
        sum.normalize();
        out[c] = sum.equalsEps(Vector3f::m_zero, 0.00001f) ? own : sum;
      }
  return out;
}

void expectSameNormals(const KFSData& data, float minCos, float tolerance) {
  KFSTopoCache topo;
  topo.buildPointToFaces(data);
  KNormalsCache normals;
  normals.buildVertexNormals(data, topo.getPointToFacesGroups(), topo.getPointToFacesIndices(), minCos);
  const std::vector<Vector3f> expected = directCornerNormals(
      data, normals.getFaceNormals(), topo.getPointToFacesGroups(), topo.getPointToFacesIndices(), minCos);
  ASSERT_EQ(normals.getVertexNormals().size(), static_cast<int>(expected.size()));
  for (size_t c = 0; c < expected.size(); ++c)
    ASSERT_TRUE(normals.getVertexNormals()[int(c)].equalsEps(expected[c], tolerance))
        << "corner " << c << " minCos " << minCos;
}

// A cone of `segments` triangles around an apex, closed by one triangle per segment to a base
// centre: two points shared by every segment.
KFSData cone(int segments, float height) {
  std::vector<Vector3f> points = {Vector3f(0, 0, height), Vector3f(0, 0, 0)};
  std::vector<std::vector<std::vector<int>>> faces;
  for (int s = 0; s < segments; ++s) {
    const double a = 2.0 * M_PI * s / segments;
    points.emplace_back(float(std::cos(a)), float(std::sin(a)), 0.0f);
    const int here = 2 + s;
    const int next = 2 + (s + 1) % segments;
    faces.push_back({{0, here, next}});
    faces.push_back({{1, next, here}});
  }
  return makeFaceSet(points, faces);
}

}  // namespace

// A face without any loop, last or between others, gets a zero normal and reads nothing.
TEST(KNormalsCacheTest, FacesWithoutLoops) {
  KFSData empty;
  empty.getPoints().push_back(Vector3f(0, 0, 0));
  empty.getFaces() = {0, 0};
  empty.getLoops() = {0};
  KNormalsCache alone;
  alone.buildFaceNormals(empty);
  ASSERT_EQ(alone.getFaceNormals().size(), 1);
  EXPECT_TRUE(alone.getFaceNormals()[0].equals(Vector3f::m_zero));

  // A triangle followed by an empty face, and an empty face before a triangle.
  for (const QsArray<int>& faces : {QsArray<int>{0, 1, 1}, QsArray<int>{0, 0, 1}}) {
    KFSData data = makeFaceSet({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}});
    data.getFaces() = faces;
    const int triangle = faces[1] == 1 ? 0 : 1;
    KFSTopoCache topo;
    topo.buildPointToFaces(data);
    KNormalsCache normals;
    normals.buildVertexNormals(data, topo.getPointToFacesGroups(), topo.getPointToFacesIndices(), 0.5f);
    ASSERT_EQ(normals.getFaceNormals().size(), 2);
    EXPECT_TRUE(normals.getFaceNormals()[triangle].equalsEps(Vector3f(0, 0, 1), 1e-6f));
    EXPECT_TRUE(normals.getFaceNormals()[1 - triangle].equals(Vector3f::m_zero));
    ASSERT_EQ(normals.getVertexNormals().size(), 3);
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(normals.getVertexNormals()[c].equalsEps(Vector3f(0, 0, 1), 1e-6f));
  }
}

// Points shared by many faces are searched rather than scanned; the faces accepted are the same
// and the normals agree with the direct formula up to rounding, over creases that cut the fan
// of faces anywhere.
TEST(KNormalsCacheTest, CrowdedPointsGiveTheDirectNormals) {
  for (float height : {0.2f, 1.0f, 5.0f}) {
    const KFSData data = cone(300, height);
    for (float minCos : {-1.5f, -1.0f, 0.0f, 0.3f, 0.63607824f, 0.9f, 0.999f, 1.0f})
      expectSameNormals(data, minCos, 1e-5f);
  }

  // Many random triangles over few points: every point has hundreds of faces of all directions.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(-1.0f, 1.0f);
  std::uniform_int_distribution<int> pick(0, 29);
  std::vector<Vector3f> points;
  for (int i = 0; i < 30; ++i) points.emplace_back(coord(rng), coord(rng), coord(rng));
  std::vector<std::vector<std::vector<int>>> faces;
  while (faces.size() < 3000) {
    const int a = pick(rng), b = pick(rng), c = pick(rng);
    if (a != b && b != c && a != c) faces.push_back({{a, b, c}});
  }
  const KFSData random = makeFaceSet(points, faces);
  for (float minCos : {-1.0f, 0.0f, 0.63607824f, 0.95f}) expectSameNormals(random, minCos, 1e-5f);
}
