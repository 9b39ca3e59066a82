/*
 * Checks that reversing faces turns the vertex order inside each loop while every loop keeps its
 * own range of slots, so the face and loop offsets stay valid. The plain reversals work on the
 * mesh in place and are checked on vertices alone. The inverting form writes to a result mesh,
 * which may be the source itself, and must also carry the texture and normal indices along and
 * negate the normals used.
 */
#include "geometry/Data/Geometry/VxFaceReversal.h"

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

using GeometryTests::A;

namespace {

// A triangle (5, 6, 7), a quad (0, 1, 2, 3) with a hole (8, 9, 10), and a triangle (1, 2, 4).
VxFaceSetData makeMesh() {
  VxFaceSetData fs;
  fs.m_points.resize(11);
  fs.m_vertices = A({5, 6, 7, 0, 1, 2, 3, 8, 9, 10, 1, 2, 4});
  fs.m_loops = A({0, 3, 7, 10, 13});
  // Face offsets index the loops, and loop offsets index the vertex slots. Face 1 owns loops 1 and
  // 2, that is slots 3 to 6 and the hole's slots 7 to 9.
  fs.m_faces = A({0, 1, 3, 4});
  return fs;
}

}  // namespace

TEST(VxFaceReversalTest, ReverseTurnsEveryLoopWithinItsSlots) {
  VxFaceSetData fs = makeMesh();
  reverseFace(0, fs);
  reverseFace(1, fs);
  EXPECT_EQ(fs.m_vertices, A({7, 6, 5, 3, 2, 1, 0, 10, 9, 8, 1, 2, 4}));
  reverseLoop(3, fs);
  EXPECT_EQ(fs.m_vertices, A({7, 6, 5, 3, 2, 1, 0, 10, 9, 8, 4, 2, 1}));
}

TEST(VxFaceReversalTest, ReverseFacesBySelection) {
  VxFaceSetData all = makeMesh();
  // A selection with no bit set means every face, not none; callers with nothing to reverse must
  // not make the call.
  QsBoolArray none(3, false);
  reverseFaces(all, &none);
  EXPECT_EQ(all.m_vertices, A({7, 6, 5, 3, 2, 1, 0, 10, 9, 8, 4, 2, 1}));
  VxFaceSetData some = makeMesh();
  QsBoolArray two(3, false);
  two.set(2);
  reverseFaces(some, &two);
  EXPECT_EQ(some.m_vertices, A({5, 6, 7, 0, 1, 2, 3, 8, 9, 10, 4, 2, 1}));
}

TEST(VxFaceReversalTest, InvertCarriesUVsAndNormalIndices) {
  VxFaceSetData source = makeMesh();
  source.m_texCoords.m_hasUV = true;
  source.m_texCoords.m_uv.resize(13);
  source.m_texCoords.m_indices.assignArithmeticalSuite(13, 0, 1);
  // Two normals, shared by the slots of faces 0 and 2, both inverted: each is negated once.
  source.m_normals = {{0, 0, 1}, {1, 0, 0}};
  source.m_normalIndices = A({0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0});
  VxFaceSetData result;
  // Faces 0 and 2 cover slots 0 to 2 and 10 to 12. Both use both normals, so negating once per
  // face would cancel out.
  invertPolyFaces(source, A({0, 2}), result);
  EXPECT_EQ(result.m_vertices, A({7, 6, 5, 0, 1, 2, 3, 8, 9, 10, 4, 2, 1}));
  EXPECT_EQ(result.m_texCoords.m_indices, A({2, 1, 0, 3, 4, 5, 6, 7, 8, 9, 12, 11, 10}));
  // Indices turn with their slots: {0, 0, 1} becomes {1, 0, 0} and {1, 1, 0} becomes {0, 1, 1}, so
  // each corner keeps its own normal.
  EXPECT_EQ(result.m_normalIndices, A({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(result.m_normals[0].z(), -1.0f);
  EXPECT_EQ(result.m_normals[1].x(), -1.0f);
  // The source is untouched.
  EXPECT_EQ(source.m_vertices, makeMesh().m_vertices);
  EXPECT_EQ(source.m_normals[0].z(), 1.0f);
}

// A normals list shorter than the slots is read through the indices, never past its end.
TEST(VxFaceReversalTest, InvertWithFewNormalsStaysInTheList) {
  VxFaceSetData fs = makeMesh();
  fs.m_normals = {{0, 0, 1}};
  fs.m_normalIndices.assign(13, 0);
  QsArray<bool> selection(3, true);
  // Source and result are the same mesh, so this also covers inverting in place. All 13 slots
  // share one normal, which is still negated just once.
  invertPolyFaces(fs, selection, fs);
  EXPECT_EQ(fs.m_normals.size(), 1);
  EXPECT_EQ(fs.m_normals[0].z(), -1.0f);
  EXPECT_EQ(fs.m_vertices, A({7, 6, 5, 3, 2, 1, 0, 10, 9, 8, 4, 2, 1}));

  VxFaceSetData noUV = makeMesh();
  // Two indices for 13 slots: with m_hasUV not switched on they must be copied as they are, since
  // turning them by slot would run past the end.
  noUV.m_texCoords.m_indices = A({4, 4});
  QsBoolArray first(3, false);
  first.set(0);
  VxFaceSetData out;
  invertPolyFaces(noUV, first, out);
  EXPECT_EQ(out.m_texCoords.m_indices, A({4, 4}));
}
