/*
 * Checks a description that points at the arrays of a face set instead of owning them, and the
 * normals, centres, areas and volumes computed through it. Copies and swaps pass through these
 * pointers, so their effect shows in the records behind them. A description without its arrays
 * refuses to act. The texture coordinates may be absent, and the copy direction then decides what
 * happens to those of the target.
 */
#include "geometry/Data/Geometry/VxFaceSetDesc.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPointBounds.h"
#include "geometry/Data/Geometry/VxPolygonMeasures.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxTypedDataPtr.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

using GeometryTests::A;
using GeometryTests::makeCube;

namespace {

VxFaceSetData makeTriangle() {
  VxFaceSetData t;
  t.m_points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  t.m_vertices = A({0, 1, 2});
  t.m_faces = A({0, 1});
  t.m_loops = A({0, 3});
  return t;
}

}  // namespace

TEST(VxFaceSetDescTest, IncompleteDescriptionRefusesEverything) {
  VxFaceSetDesc empty;
  EXPECT_EQ(empty.getNumPoints(), -1);
  EXPECT_EQ(empty.getNumFaces(), -1);
  EXPECT_EQ(empty.getNumVertices(3), -1);
  EXPECT_EQ(empty.getPtrVertices(0, 0), nullptr);
  VxFaceSetData fs = makeCube();
  VxFaceSetDesc full(fs);
  VxFaceSetDesc other;
  EXPECT_FALSE(empty.swap(full));
  EXPECT_FALSE(empty.swap(fs));
  EXPECT_FALSE(empty.copyTo(full));
  EXPECT_FALSE(full.copyTo(other));
  EXPECT_FALSE(empty.copyFrom(full));
  EXPECT_FALSE(empty.copyTo(fs));
  EXPECT_FALSE(empty.copyFrom(fs));
  EXPECT_FALSE(empty.swapPoints(&fs.m_points));
  EXPECT_FALSE(full.copyFacesTo(nullptr));
  // The refused swaps and copies above must leave the record as it was, with its six faces.
  EXPECT_EQ(fs.getNumFaces(), 6);
}

TEST(VxFaceSetDescTest, AddressesOfLoops) {
  QsArray<Vector3f> points(10);
  QsArray<int> faces = A({0, 1, 3});
  QsArray<int> loops = A({0, 4, 7, 10});
  QsArray<int> vertices;
  vertices.assignArithmeticalSuite(10, 0, 1);
  // The last pointer, for the texture coordinates, may be null: the description still counts as
  // complete.
  const VxFaceSetDesc desc(&points, &faces, &loops, &vertices, nullptr);
  EXPECT_EQ(desc.getNumFaces(), 2);
  EXPECT_EQ(desc.getNumPoints(), 10);
  // The argument is a loop number: loop 1 has 7 - 4 = 3 slots, while face 1 as a whole has 6.
  EXPECT_EQ(desc.getNumVertices(1), 3);
  // Face 1 starts at loop 1, so its loop 1 is loop 2 of the record, which begins at slot 7.
  EXPECT_EQ(desc.getPtrVertices(1, 1), vertices.begin() + 7);
  EXPECT_EQ(desc.getPtrVertices(1, 0), vertices.begin() + 4);
}

TEST(VxFaceSetDescTest, TextureCoordinatesByTheCopyRules) {
  VxFaceSetData withUV = makeTriangle();
  withUV.m_texCoords.m_uv = {{0, 0}};
  withUV.m_texCoords.m_hasUV = true;
  VxFaceSetData plain = makeTriangle();
  VxFaceSetDesc target(withUV);
  VxFaceSetDesc source(&plain.m_points, &plain.m_faces, &plain.m_loops, &plain.m_vertices, nullptr);

  EXPECT_TRUE(source.copyFrom(target) && true);
  // This has to run before copyTo, which clears the texture coordinates that are checked here.
  EXPECT_TRUE(target.copyFrom(source));
  EXPECT_TRUE(withUV.m_texCoords.m_hasUV);  // copyFrom never clears
  EXPECT_TRUE(source.copyTo(target));
  EXPECT_FALSE(withUV.m_texCoords.m_hasUV);  // copyTo clears them
  EXPECT_TRUE(withUV.m_texCoords.m_uv.empty());

  VxFaceSetData out = makeCube();
  out.m_texCoords.m_hasUV = true;
  EXPECT_TRUE(source.copyTo(out));
  EXPECT_EQ(out.getNumFaces(), 1);
  EXPECT_FALSE(out.m_texCoords.m_hasUV);
}

TEST(VxFaceSetDescTest, SwapExchangesContentsNotPointers) {
  VxFaceSetData cube = makeCube();
  VxFaceSetData triangle = makeTriangle();
  VxFaceSetDesc a(cube);
  VxFaceSetDesc b(triangle);
  ASSERT_TRUE(a.swap(b));
  // The description still points at the cube record, which now holds the triangle, hence the 3
  // points below.
  EXPECT_EQ(a.getPoints(), &cube.m_points);
  EXPECT_EQ(cube.getNumFaces(), 1);
  EXPECT_EQ(triangle.getNumFaces(), 6);
  EXPECT_EQ(a.getNumPoints(), 3);

  VxFaceSetData third = makeCube();
  ASSERT_TRUE(a.swap(third));
  EXPECT_EQ(cube.getNumFaces(), 6);
  EXPECT_EQ(third.getNumFaces(), 1);

  QsArray<int> loops;
  EXPECT_TRUE(a.copyLoopsTo(&loops));
  EXPECT_EQ(loops, cube.m_loops);
  // The local array holds the seven loop offsets, and the swap puts them in place of the slots
  // without looking at their meaning.
  EXPECT_TRUE(a.swapVertices(&loops));
  EXPECT_EQ(cube.m_vertices, A({0, 4, 8, 12, 16, 20, 24}));
}

TEST(VxFaceSetDescTest, TravelsAsATypedPointer) {
  VxFaceSetDesc desc;
  VxTypedDataPtr ptr(&desc);
  EXPECT_EQ(ptr.getType(), VxFaceSetDesc::getDataClassType());
}

TEST(VxFaceGeometryTest, UnitCubeNormalsAreaAndVolume) {
  VxFaceSetData cube = makeCube();
  const VxFaceSetDesc desc(cube);
  const Vector3f axes[] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
  QsArray<Vector3f> normals;
  for (int f = 0; f < cube.getNumFaces(); ++f) {
    Vector3f n;
    // The face pointer is moved to face f, while the loops, slots and points are passed from their
    // start because the offsets count from there.
    EXPECT_TRUE(getNormal(n, cube.m_faces.begin() + f, cube.m_loops.begin(), cube.m_vertices.begin(),
                          cube.m_points.begin()));
    EXPECT_TRUE(n.equals(axes[f])) << "face " << f;
    // Normals are stored in face order, since the volume and surface calls receive them as one
    // array for the whole set.
    normals.push_back(n);
    Vector3f c;
    getFaceCenter(c, desc, f);
    // The product is the distance from the cube's centre to the face along the normal. It is +0.5
    // only if the normal points outwards.
    EXPECT_NEAR((c - Vector3f(0.5f, 0.5f, 0.5f)) * n, 0.5f, 1e-6f);
  }
  EXPECT_FLOAT_EQ(computeVolume(desc, normals), 1.0f);
  EXPECT_FLOAT_EQ(computeSurface(desc, normals), 6.0f);

  // The volume does not depend on where the cube is; an incomplete description gives nothing.
  for (Vector3f& p : cube.m_points) p += Vector3f(3, -2, 5);
  // The description reads the moved points through its pointer, so it needs no rebuilding, and a
  // shift leaves the normals valid.
  EXPECT_FLOAT_EQ(computeVolume(desc, normals), 1.0f);
  EXPECT_EQ(computeVolume(VxFaceSetDesc(), normals), 0.0f);
}
