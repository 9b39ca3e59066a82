/*
 * Checks geometry data types built on a face set or a bitmap, and the packed form of displacement
 * vectors. The data type tests fill an object, run a clear, copy or window operation, and look at
 * which parts followed and which stayed. The packing tests go round in a circle: sparse vectors
 * are packed, the chosen form and its index list are compared, and unpacking must give the input
 * back. Two small builders supply input whose values reveal the position they came from.
 */
#include "core/Vector2s.h"
#include "geometry/Data/Geometry/VxChaikinData.h"
#include "geometry/Data/Geometry/VxColoredFaceSetData.h"
#include "geometry/Data/Geometry/VxDispMapData.h"
#include "geometry/Data/Geometry/VxFaceSetWithEdgesData.h"
#include "geometry/Data/Geometry/VxGeomDataType.h"
#include "geometry/Data/Geometry/VxPackedDisplacement.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using GeometryTests::A;

namespace {

// Each cell stores its own (x, y), so a cell copied elsewhere still tells which source cell it was
// read from. Cells lie row by row: (2, 1) is element 1 * 4 + 2 = 6.
VxDispMapData makeMap() {
  VxDispMapData map;
  map.createBitmap(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) map.getBitmap()[y * 4 + x] = Vector3f(float(x), float(y), 0);
  return map;
}

// Gives n zero vectors except at the listed positions, where x is i + 1. The + 1 keeps x non-zero
// even at position 0 and makes every listed entry distinct.
QsArray<Vector3f> vectors(int n, std::initializer_list<int> nonZero) {
  QsArray<Vector3f> v(n, Vector3f(0, 0, 0));
  for (int i : nonZero) v[i] = Vector3f(float(i + 1), 0, -1);
  return v;
}

}  // namespace

TEST(VxDerivedFaceSetsTest, ChaikinParameter) {
  VxChaikinData c;
  EXPECT_EQ(c.m_parameter, 2);
  c.m_parameter = 5;
  c.m_points.push_back(Vector3f(1, 2, 3));
  // Clearing drops the points but keeps the parameter, whereas copyData below overwrites it.
  c.clearData();
  EXPECT_EQ(c.m_parameter, 5);
  EXPECT_TRUE(c.m_points.empty());
  VxChaikinData three;
  three.m_parameter = 3;
  c.copyData(three);
  EXPECT_EQ(c.m_parameter, 3);
  EXPECT_STREQ(VxChaikinData::getDataClassType()->getName(), "ChaikinData");
}

TEST(VxDerivedFaceSetsTest, EdgesAndColoursTravelWithTheirRecords) {
  VxFaceSetWithEdgesData withEdges;
  withEdges.m_points.push_back(Vector3f(0, 0, 0));
  withEdges.m_edges.push_back(VxEdgeData(0, 1));
  VxFaceSetWithEdgesData copy(withEdges);
  EXPECT_EQ(copy.m_edges.size(), 1);
  EXPECT_EQ(copy.m_points.size(), 1);

  // The type's copy copies the mesh and leaves the colours.
  VxColoredFaceSetData a, b;
  a.m_points.push_back(Vector3f(1, 1, 1));
  a.m_colors.push_back(Color(1, 0, 0, 1));
  const VxGeomDataType* type = static_cast<const VxGeomDataType*>(VxColoredFaceSetData::getDataClassType());
  type->copyGeomData(&b, &a);
  EXPECT_EQ(b.m_points.size(), 1);
  EXPECT_TRUE(b.m_colors.empty());
}

TEST(VxDerivedFaceSetsTest, DisplacementMapWindows) {
  VxDispMapData fresh;
  // Starting at -1 lets the checks after createBitmap prove that both sizes were really written.
  int w = -1, h = -1;
  EXPECT_EQ(fresh.getBitmap(w, h), nullptr);
  VxDispMapData map;
  map.createBitmap(3, 2);
  EXPECT_NE(map.getBitmap(w, h), nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);

  map = makeMap();
  VxDispMapData dst;
  map.getSubDispMap(dst, Vector2s(1, 1), Vector2s(2, 2));
  ASSERT_EQ(dst.getWidth(), 2);
  ASSERT_EQ(dst.getHeight(), 2);
  const float expected[][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(dst.getBitmap()[i].x(), expected[i][0]);
    EXPECT_EQ(dst.getBitmap()[i].y(), expected[i][1]);
  }
  // A window of zero width is accepted and its size is taken over, but the four elements of the
  // previous window stay in m_bitmap. Its size therefore need not equal width * height.
  map.getSubDispMap(dst, Vector2s(0, 0), Vector2s(0, 5));
  EXPECT_EQ(dst.getWidth(), 0);
  EXPECT_EQ(dst.getHeight(), 5);
  EXPECT_EQ(dst.m_bitmap.size(), 4);
}

// A window reaching outside the map changes nothing.
TEST(VxDerivedFaceSetsTest, WindowOutsideTheMapChangesNothing) {
  const VxDispMapData map = makeMap();
  // In order: columns 3 to 4 pass the width of 4, rows 2 to 3 pass the height of 3, the origin is
  // negative, the width is negative.
  const Vector2s cases[][2] = {{Vector2s(3, 0), Vector2s(2, 1)},
                               {Vector2s(0, 2), Vector2s(1, 2)},
                               {Vector2s(-1, 0), Vector2s(1, 1)},
                               {Vector2s(0, 0), Vector2s(-2, 1)}};
  for (const auto& c : cases) {
    VxDispMapData dst;
    dst.createBitmap(1, 1);
    map.getSubDispMap(dst, c[0], c[1]);
    EXPECT_EQ(dst.getWidth(), 1);
    EXPECT_EQ(dst.getHeight(), 1);
    EXPECT_EQ(dst.m_bitmap.size(), 1);
  }
}

TEST(VxPackedDisplacementTest, ChoosesTheCheapestForm) {
  // Form 0 means all zero, 1 stores every vector, 2 lists the non-zero positions, and 3 lists runs
  // as begin and past-the-end pairs. In the last case positions 1 to 6 and 8 to 11 need four run
  // numbers, {1, 7, 8, 12}, instead of ten positions. For {0, 2} runs would need four numbers
  // against two, so the list wins.
  struct Case {
    QsArray<Vector3f> in;
    int form;
    QsArray<int> indices;
  } cases[] = {
      {QsArray<Vector3f>(), 0, A({})},
      {vectors(10, {}), 0, A({})},
      {vectors(10, {3}), 2, A({3})},
      {vectors(10, {2, 3, 4, 5, 6, 7, 8, 9}), 3, A({2, 10})},
      {vectors(4, {0, 1, 2, 3}), 1, A({})},
      {vectors(3, {0, 2}), 2, A({0, 2})},
      {vectors(12, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11}), 3, A({1, 7, 8, 12})},
  };
  for (const Case& c : cases) {
    VxPackedDisplacement packed(c.in);
    EXPECT_EQ(packed.m_packType, c.form) << c.in.size();
    EXPECT_EQ(packed.m_numVectors, c.in.size());
    EXPECT_EQ(packed.m_indices, c.indices);
    QsArray<Vector3f> out;
    packed.unpack(out);
    ASSERT_EQ(out.size(), c.in.size());
    for (int i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].x(), c.in[i].x());
  }
}

TEST(VxPackedDisplacementTest, ZeroesAndCollections) {
  // -0 counts as zero and comes back as 0; NaN is not zero.
  QsArray<Vector3f> v(4, Vector3f(0, 0, 0));
  v[1] = Vector3f(-0.0f, 0, 0);
  v[2] = Vector3f(std::nanf(""), 0, 0);
  VxPackedDisplacement packed(v);
  // Only the NaN at position 2 counts as non-zero, so a position list is chosen and the -0 at
  // position 1 is not stored.
  EXPECT_EQ(packed.m_packType, 2);
  QsArray<Vector3f> out;
  packed.unpack(out);
  EXPECT_FALSE(std::signbit(out[1].x()));
  EXPECT_TRUE(std::isnan(out[2].x()));

  QsArray<QsArray<Vector3f>> arrays(2);
  arrays[0] = vectors(5, {1});
  arrays[1] = vectors(2, {0, 1});
  VxPackedDisplacements all(arrays);
  ASSERT_EQ(all.m_displacements.size(), 2);
  QsArray<QsArray<Vector3f>> back;
  all.unpack(back);
  ASSERT_EQ(back.size(), 2);
  EXPECT_EQ(back[0][1].x(), 2.0f);
  EXPECT_EQ(back[1].size(), 2);
  VxPackedDisplacements other;
  other.swap(all);
  EXPECT_TRUE(all.m_displacements.empty());
  other.clear();
  EXPECT_TRUE(other.m_displacements.empty());
}
