#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFacesGeomDesc.h"
#include "geometry/Data/Geometry/VxGeomModif.h"
#include "geometry/Data/Geometry/VxTrianglesData.h"
#include "geometry/Operation/Triangulation/VxGLTrianguler.h"

#include <cmath>
#include <vector>

namespace {

struct Mesh {
  QsArray<Vector3f> points;
  QsArray<int> faces;
  QsArray<int> loops;
  QsArray<int> vertices;

  // One face per list of loops; each loop lists point indices.
  Mesh(std::vector<Vector3f> p, std::vector<std::vector<std::vector<int>>> faceLoops) {
    points.assign(p.data(), p.data() + p.size());
    faces = {0};
    loops = {0};
    for (const auto& face : faceLoops) {
      for (const auto& loop : face) {
        for (int v : loop) vertices.push_back(v);
        loops.push_back(vertices.size());
      }
      faces.push_back(loops.size() - 1);
    }
  }
  VxFacesGeomDesc desc() const {
    VxFacesGeomDesc d;
    d.setDescription(&points, &faces, &loops, &vertices);
    return d;
  }
};

std::vector<std::vector<int>> triangles(const VxTrianglesData& out) {
  std::vector<std::vector<int>> list;
  for (const VxTriangleData& t : out.m_triangles) list.push_back({t[0], t[1], t[2]});
  return list;
}

// Signed area in the xy plane of the triangles, through the triangulator's extended lists.
double area(const VxGLTrianguler& tri, const VxTrianglesData& out) {
  double sum = 0;
  for (const VxTriangleData& t : out.m_triangles) {
    const Vector3f& a = tri.getTrianglePoints()[tri.getTriangleVertices()[t[0]]];
    const Vector3f& b = tri.getTrianglePoints()[tri.getTriangleVertices()[t[1]]];
    const Vector3f& c = tri.getTrianglePoints()[tri.getTriangleVertices()[t[2]]];
    sum += 0.5 * ((b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y()));
  }
  return sum;
}

}  // namespace

TEST(VxGLTriangulerTest, DirectSplits) {
  VxGLTrianguler tri;
  VxTrianglesData out;
  // A convex hexagon is fanned.
  std::vector<Vector3f> hexagon;
  for (int k = 0; k < 6; ++k)
    hexagon.emplace_back(std::cos(k * M_PI / 3), std::sin(k * M_PI / 3), 0.0f);
  Mesh hex(hexagon, {{{0, 1, 2, 3, 4, 5}}});
  ASSERT_TRUE(tri.triangulate(hex.desc(), out, nullptr, nullptr, nullptr));
  EXPECT_EQ(triangles(out), (std::vector<std::vector<int>>{{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}));
  EXPECT_EQ(tri.getNumTrianglePoints(), 6);
  EXPECT_EQ(tri.getTrianglePoints(), hex.points.begin());

  // A square ties and splits along 1-3; four points on a line split along 0-2.
  Mesh squares({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}},
               {{{0, 1, 2, 3}}, {{0, 1, 4, 5}}, {{1, 2, 3}}, {{0, 1}}});
  ASSERT_TRUE(tri.triangulate(squares.desc(), out, nullptr, nullptr, nullptr));
  EXPECT_EQ(triangles(out), (std::vector<std::vector<int>>{{0, 1, 3}, {1, 2, 3}, {4, 5, 6}, {4, 6, 7}, {8, 9, 10}}));
  EXPECT_EQ(std::vector<int>(out.m_faceOffsets.vbegin(), out.m_faceOffsets.vend()),
            (std::vector<int>{0, 2, 4, 5, 5}));

  // One face offset and 8 vertices: two quads.
  Mesh quads({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {});
  quads.vertices = {0, 1, 2, 3, 3, 2, 1, 0};
  ASSERT_TRUE(tri.triangulate(quads.desc(), out, nullptr, nullptr, nullptr));
  EXPECT_EQ(std::vector<int>(out.m_faceOffsets.vbegin(), out.m_faceOffsets.vend()), (std::vector<int>{0, 2, 4}));
}

TEST(VxGLTriangulerTest, IncompleteDescriptions) {
  VxGLTrianguler tri;
  VxTrianglesData out;
  VxFacesGeomDesc empty;
  EXPECT_FALSE(tri.triangulate(empty, out, nullptr, nullptr, nullptr));
  Mesh noFace({{0, 0, 0}}, {});
  EXPECT_FALSE(tri.triangulate(noFace.desc(), out, nullptr, nullptr, nullptr));
}

// Holes go through the tessellator with the non-zero rule: a hole wound the other way is cut
// out, one wound the same way is filled.
TEST(VxGLTriangulerTest, Holes) {
  std::vector<Vector3f> points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
  VxGLTrianguler tri;
  VxTrianglesData out;
  Mesh cut(points, {{{0, 1, 2, 3}, {4, 7, 6, 5}}});
  ASSERT_TRUE(tri.triangulate(cut.desc(), out, nullptr, nullptr, nullptr));
  EXPECT_EQ(out.m_triangles.size(), 8);
  EXPECT_NEAR(area(tri, out), 12.0, 1e-5);
  Mesh filled(points, {{{0, 1, 2, 3}, {4, 5, 6, 7}}});
  ASSERT_TRUE(tri.triangulate(filled.desc(), out, nullptr, nullptr, nullptr));
  EXPECT_NEAR(area(tri, out), 16.0, 1e-5);
}

// A concave loop whose last point repeats its first is closed once.
TEST(VxGLTriangulerTest, RepeatedClosingPoint) {
  std::vector<Vector3f> l = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
  VxGLTrianguler tri;
  VxTrianglesData out;
  Mesh shape(l, {{{0, 1, 2, 3, 4, 5, 0}}});
  ASSERT_TRUE(tri.triangulate(shape.desc(), out, nullptr, nullptr, nullptr));
  EXPECT_EQ(out.m_triangles.size(), 4);
  EXPECT_NEAR(area(tri, out), 3.0, 1e-5);
  for (const VxTriangleData& t : out.m_triangles)
    for (int k = 0; k < 3; ++k) EXPECT_LT(t[k], 6);  // the repeated slot 6 is not used
}

// One edge crosses another: the second pass creates one point at the crossing, with a vertex
// and a texture coordinate interpolated along the first crossing edge.
TEST(VxGLTriangulerTest, SelfCrossingFaceGetsAPointAtTheCrossing) {
  Mesh bow({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0.5f, 0}}, {{{0, 1, 2, 3, 4}}});
  QsArray<Vector2f> uvs = {{0, 0}, {1, 1}, {1, 0}, {0, 0.5f}, {0, 0.25f}};
  QsArray<int> uvIndices = {0, 1, 2, 3, 4};
  QsArray<float> ws = {1, 2};  // not as long as the UVs: ignored
  VxGLTrianguler tri;
  VxTrianglesData out;
  ASSERT_TRUE(tri.triangulate(bow.desc(), out, &uvs, &ws, &uvIndices));
  ASSERT_EQ(tri.getNumTrianglePoints(), 6);
  ASSERT_EQ(tri.getNumTriangleVertices(), 6);
  EXPECT_EQ(bow.points.size(), 5);
  const Vector3f& crossing = tri.getTrianglePoints()[5];
  EXPECT_NEAR(crossing.x(), 2.0f / 3.0f, 1e-5);
  EXPECT_NEAR(crossing.y(), 2.0f / 3.0f, 1e-5);
  EXPECT_EQ(tri.getTriangleVertices()[5], 5);
  bool usesCrossing = false;
  for (const VxTriangleData& t : out.m_triangles)
    for (int k = 0; k < 3; ++k) usesCrossing |= t[k] == 5;
  EXPECT_TRUE(usesCrossing);
  ASSERT_EQ(uvIndices.size(), 6);
  EXPECT_EQ(uvIndices[5], 5);
  ASSERT_EQ(uvs.size(), 6);
  EXPECT_EQ(ws.size(), 2);
  // Both lobes are covered: 1/3 on the left of the crossing, 4/3 on its right.
  EXPECT_NEAR(std::fabs(area(tri, out)), 5.0 / 3.0, 1e-4);
}

// Corners without texture coordinates (index -1) on a self-crossing face: a corner made where
// edges cross takes -1 when it mixes such a corner, and no texture coordinate is made for it.
TEST(VxGLTriangulerTest, CrossingOfCornersWithoutTextureCoordinates) {
  Mesh pentagon({{0, 0, 0}, {4, 4, 0}, {4, 0, 0}, {0, 4, 0}, {-1, 2, 0}}, {{{0, 1, 2, 3, 4}}});
  struct Case {
    QsArray<int> uvIndices;
    int uvsMade;
  };
  // The crossing edges are 0-1 and 2-3; the last case has every texture coordinate.
  const Case cases[] = {{{-1, -1, -1, -1, -1}, 0}, {{-1, 0, -1, 1, 2}, 0}, {{0, 1, 2, 3, 3}, 1}};
  for (const Case& c : cases) {
    QsArray<Vector2f> uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    QsArray<float> ws = {1, 1, 1, 1};
    QsArray<int> uvIndices = c.uvIndices;
    VxGLTrianguler tri;
    VxTrianglesData out;
    ASSERT_TRUE(tri.triangulate(pentagon.desc(), out, &uvs, &ws, &uvIndices));
    ASSERT_EQ(tri.getNumTrianglePoints(), 6);
    ASSERT_EQ(uvIndices.size(), 6);
    EXPECT_EQ(uvIndices[5], c.uvsMade ? 4 : -1);
    EXPECT_EQ(uvs.size(), 4 + c.uvsMade);
    EXPECT_EQ(ws.size(), 4 + c.uvsMade);
  }
}

// The outline (0,0,0) (4,0,0) (0,4,0) with a triangular hole, scaled and moved: it tessellates
// as near the origin, and a NaN or infinite corner makes its face fail while the others go on.
TEST(VxGLTriangulerTest, FacesFarAwayHugeOrNotFinite) {
  const std::vector<Vector3f> shape = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0.5f, 1, 0}, {1, 2, 0}, {1, 1, 0}};
  auto faceSet = [&](float scale, const Vector3f& offset) {
    std::vector<Vector3f> points;
    for (const Vector3f& p : shape) points.push_back(p * scale + offset);
    // A concave second face, also through the tessellator.
    for (const Vector3f& p : {Vector3f(10, 0, 0), Vector3f(12, 0, 0), Vector3f(11, 1, 0), Vector3f(11, 3, 0),
                              Vector3f(10.5f, 1.5f, 0)})
      points.push_back(p);
    return Mesh(points, {{{0, 1, 2}, {3, 4, 5}}, {{6, 7, 8, 9, 10}}});
  };
  VxGLTrianguler tri;
  VxTrianglesData out;
  Mesh reference = faceSet(1.0f, Vector3f(0, 0, 0));
  ASSERT_TRUE(tri.triangulate(reference.desc(), out, nullptr, nullptr, nullptr));
  const std::vector<std::vector<int>> expected = triangles(out);
  ASSERT_EQ(expected.size(), 9u);

  struct Case {
    float scale;
    Vector3f offset;
  };
  for (const Case& c : {Case{1e22f, {0, 0, 0}}, Case{1e17f, {0, 0, 0}}, Case{1e-20f, {0, 0, 0}},
                        Case{1.0f, {1e5f, -2e5f, 3e5f}}}) {
    Mesh moved = faceSet(c.scale, c.offset);
    ASSERT_TRUE(tri.triangulate(moved.desc(), out, nullptr, nullptr, nullptr));
    EXPECT_EQ(triangles(out), expected) << c.scale;
  }

  for (float bad : {std::nanf(""), float(INFINITY), -float(INFINITY)}) {
    Mesh broken = faceSet(1.0f, Vector3f(0, 0, 0));
    broken.points[3] = Vector3f(bad, 1, 0);
    ASSERT_TRUE(tri.triangulate(broken.desc(), out, nullptr, nullptr, nullptr));
    EXPECT_EQ(out.m_faceOffsets[0], 0);
    EXPECT_EQ(out.m_faceOffsets[1], 0);
    EXPECT_EQ(out.m_faceOffsets[2], 3);
    EXPECT_EQ(tri.getNumTrianglePoints(), 11);
  }
}

namespace {

VxFaceSetDesc faceSetDesc(Mesh& mesh) {
  return VxFaceSetDesc(&mesh.points, &mesh.faces, &mesh.loops, &mesh.vertices, nullptr);
}

}  // namespace

TEST(VxGLTriangulerTest, FaceSetFormFansConvexAndRefusedFaces) {
  VxGLTrianguler tri;
  VxTrianglesData out;
  std::vector<Vector3f> hexagon;
  for (int k = 0; k < 6; ++k)
    hexagon.push_back(Vector3f(std::cos(k * 1.0471976f), std::sin(k * 1.0471976f), 0.0f));
  Mesh convex(hexagon, {{{0, 1, 2, 3, 4, 5}}});
  ASSERT_TRUE(tri.triangulate(faceSetDesc(convex), out, nullptr, nullptr, nullptr));
  EXPECT_EQ(triangles(out), (std::vector<std::vector<int>>{{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}));
  EXPECT_EQ(out.m_faceOffsets.size(), 2);

  // A self-crossing one-loop face: no second pass, the fan of its vertices.
  Mesh bow({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0.5f, 0}}, {{{0, 1, 2, 3, 4}}, {{0, 1}}});
  ASSERT_TRUE(tri.triangulate(faceSetDesc(bow), out, nullptr, nullptr, nullptr));
  EXPECT_EQ(triangles(out), (std::vector<std::vector<int>>{{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}));
  EXPECT_EQ(std::vector<int>(out.m_faceOffsets.vbegin(), out.m_faceOffsets.vend()), (std::vector<int>{0, 3, 3}));
  EXPECT_EQ(tri.getNumTrianglePoints(), 5);

  Mesh empty({}, {});
  EXPECT_FALSE(tri.triangulate(faceSetDesc(empty), out, nullptr, nullptr, nullptr));
  EXPECT_FALSE(tri.triangulate(VxFaceSetDesc(), out, nullptr, nullptr, nullptr));
}

TEST(VxGLTriangulerTest, TriangulateHolesReplacesHoledFacesInPlace) {
  std::vector<Vector3f> points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {3, 1, 0},
                                  {3, 3, 0}, {1, 3, 0}, {5, 0, 0}, {5, 4, 0}};
  VxFaceSetData fs;
  fs.m_points.assign(points.data(), points.data() + points.size());
  fs.m_faces = {0, 1, 3, 4};
  fs.m_loops = {0, 3, 7, 11, 15};
  fs.m_vertices = {0, 1, 3, 0, 1, 2, 3, 4, 7, 6, 5, 1, 8, 9, 2};
  fs.m_texCoords.m_hasUV = true;
  fs.m_texCoords.m_uv.assign(15, Vector2f());
  for (int v = 0; v < 15; ++v) fs.m_texCoords.m_indices.push_back(v);
  const QsArray<int> oldVertices = fs.m_vertices;

  VxGLTrianguler tri;
  VxFaceSetData plain(fs);
  plain.m_faces = {0, 1, 2};
  plain.m_loops = {0, 3, 7};
  plain.m_vertices.resize(7);
  VxFaceSetData before(plain);
  VxGeomModif modif;
  ASSERT_TRUE(tri.triangulateHoles(plain, &modif));
  EXPECT_EQ(plain.m_vertices.size(), before.m_vertices.size());
  EXPECT_TRUE(modif.m_facesModif.isNone());

  ASSERT_TRUE(tri.triangulateHoles(fs, &modif));
  ASSERT_EQ(fs.getNumFaces(), 1 + 8 + 1);
  EXPECT_EQ(std::vector<int>(fs.m_vertices.vbegin(), fs.m_vertices.vbegin() + 3), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(std::vector<int>(fs.m_vertices.vend() - 4, fs.m_vertices.vend()), (std::vector<int>{1, 8, 9, 2}));
  for (int f = 1; f <= 8; ++f) {
    EXPECT_EQ(fs.getNumLoops(f), 1);
    EXPECT_EQ(fs.getNumVertices(f, 0), 3);
  }
  ASSERT_EQ(fs.m_texCoords.m_indices.size(), fs.m_vertices.size());
  // The UV index of every corner of a triangle is that of its old corner.
  for (int v = 3; v < 3 + 24; ++v) EXPECT_EQ(fs.m_vertices[v], oldVertices[fs.m_texCoords.m_indices[v]]);
  EXPECT_EQ(std::vector<int>(modif.m_facesModif.getToNew().vbegin(), modif.m_facesModif.getToNew().vend()),
            (std::vector<int>{0, -2, 9}));
  EXPECT_EQ(modif.m_facesModif.getToOld()[5], 1);
  EXPECT_EQ(fs.m_points.size(), 10);
}

// A face with a hole whose outer edges cross: the crossing becomes a point (the face used to
// get no triangles at all, which removed it from the mesh).
TEST(VxGLTriangulerTest, TriangulateHolesKeepsSelfCrossingFaces) {
  VxFaceSetData fs;
  fs.m_points = {{0, 0, 0},      {2, 2, 0},      {2, 0, 0},      {0, 1, 0},     {0, 0.5f, 0},
                 {1.6f, 0.9f, 0}, {1.8f, 0.9f, 0}, {1.8f, 1.1f, 0}, {1.6f, 1.1f, 0}};
  fs.m_faces = {0, 2};
  fs.m_loops = {0, 5, 9};
  fs.m_vertices = {0, 1, 2, 3, 4, 5, 6, 7, 8};  // the hole winds against its lobe
  fs.m_normals = {Vector3f(0, 0, 1)};
  fs.m_normalIndices.assign(9, 0);
  VxGLTrianguler tri;
  VxGeomModif modif;
  ASSERT_TRUE(tri.triangulateHoles(fs, &modif));
  ASSERT_EQ(fs.m_points.size(), 10);
  EXPECT_NEAR(fs.m_points[9].x(), 2.0f / 3.0f, 1e-5);
  EXPECT_NEAR(fs.m_points[9].y(), 2.0f / 3.0f, 1e-5);
  ASSERT_GE(fs.getNumFaces(), 4);
  double sum = 0;
  bool usesCrossing = false;
  for (int f = 0; f < fs.getNumFaces(); ++f) {
    ASSERT_EQ(fs.getNumVertices(f, 0), 3);
    const int* v = fs.getPtrVertices(f, 0);
    const Vector3f &a = fs.m_points[v[0]], &b = fs.m_points[v[1]], &c = fs.m_points[v[2]];
    sum += std::fabs(0.5 * ((b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y())));
    usesCrossing |= v[0] == 9 || v[1] == 9 || v[2] == 9;
  }
  EXPECT_TRUE(usesCrossing);
  EXPECT_NEAR(sum, 5.0 / 3.0 - 0.04, 1e-3);
  // The created vertex has a normal of its own, that of its face.
  ASSERT_EQ(fs.m_normals.size(), 2);
  EXPECT_EQ(fs.m_normalIndices.size(), fs.m_vertices.size());
  EXPECT_NEAR(std::fabs(fs.m_normals[1].z()), 1.0f, 1e-5);
  EXPECT_EQ(modif.m_pointsModif.getToOld()[9], -1);
  EXPECT_EQ(modif.m_facesModif.getToNew()[0], -2);
}
