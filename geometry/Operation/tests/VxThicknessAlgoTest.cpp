/*
 * Checks VxThicknessAlgo on shapes small enough to work out by hand: face sets thickened or moved,
 * polylines and NURBS curves offset, and paths swept into quad tubes. Each test hands over a shape
 * or curve, changes type and thickness where needed, then calls buildThickness, and the kind of
 * result passed in decides what is built. A thickened mesh holds the original points first and the
 * moved ones after them in the same order, so with n points the moved copy of p sits at n + p.
 * Several tests lean on the defaults, type 33 and thickness 1. Refused input has to return false,
 * and most refusal checks also verify that an earlier result survives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/tests/NurbsCurveRecords.h"
#include "geometry/Operation/MeshEdit/VxThicknessAlgo.h"
#include "geometry/Operation/tests/TestHelpers.h"

using OperationTests::expectNear;
using OperationTests::list;
using V = std::vector<int>;

namespace {

// Indices go in unchecked, which lets the refusal test build faces with too few corners or with
// slots past the last point.
VxFaceSetData thickMesh(const std::vector<Vector3f>& points, const std::vector<V>& faces) {
  VxFaceSetData fs;
  for (const Vector3f& p : points) fs.m_points.push_back(p);
  for (const V& f : faces) fs.addFace(QsArray<int>(f.data(), f.data() + f.size()));
  return fs;
}

// The loop runs counterclockwise seen from +z, so the normal is +z and a positive thickness moves
// the points up.
VxFaceSetData thickSquare() {
  return thickMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)}, {{0, 1, 2, 3}});
}

// The bits of a corner's index are its coordinates: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5
// is (1, 0, 1) and corner 7 is (1, 1, 1). Every loop is wound so that its normal points out of the
// cube, which is why positive thicknesses make it grow.
VxFaceSetData thickCube() {
  std::vector<Vector3f> p;
  for (int i = 0; i < 8; ++i) p.push_back(Vector3f(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)));
  return thickMesh(p, {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}});
}

// Returns the slots in stored order without normalising the start, so comparisons pin down both a
// face's orientation and its first corner.
V thickLoop(const VxFaceSetData& fs, int f) {
  const int* s = fs.getPtrVertices(f, 0);
  return V(s, s + fs.getNumVertices(f, 0));
}

}  // namespace

TEST(VxThicknessAlgoTest, AFlatSquareBecomesAClosedSlab) {
  for (float t : {1.0f, -1.0f}) {
    VxFaceSetData square = thickSquare();
    VxThicknessAlgo algo;
    algo.setShape(VxFaceSetDesc(square));
    algo.setThickness(t);
    VxFaceSetData result;
    ASSERT_TRUE(algo.buildThickness(result)) << t;
    ASSERT_EQ(result.m_points.size(), 8);
    // Two skins of one face each plus a wall for each of the four boundary edges: 2 + 4 = 6.
    ASSERT_EQ(result.getNumFaces(), 6);
    for (int p = 0; p < 4; ++p) expectNear(result.m_points[4 + p], square.m_points[p] + Vector3f(0, 0, t));
    // Thickness -1 reverses every face once more.
    EXPECT_EQ(thickLoop(result, 0), t > 0 ? (V{3, 2, 1, 0}) : (V{0, 1, 2, 3})) << t;
    // For thickness 1 the slab lies between z = 0 and z = 1, so the moved skin keeps the square's
    // winding and faces up while the original skin is reversed to face down. For -1 the moved skin
    // is the lower one and the roles swap.
    EXPECT_EQ(thickLoop(result, 1), t > 0 ? (V{4, 5, 6, 7}) : (V{7, 6, 5, 4})) << t;
    EXPECT_EQ(thickLoop(result, 2), t > 0 ? (V{0, 1, 5, 4}) : (V{4, 5, 1, 0})) << t;
    EXPECT_TRUE(result.isSolid()) << t;
  }
}

TEST(VxThicknessAlgoTest, ACubeCornerMovesToWhereTheMovedFacePlanesMeet) {
  VxFaceSetData cube = thickCube();
  VxThicknessAlgo algo;
  algo.setShape(VxFaceSetDesc(cube));
  algo.setThickness(0.25f);
  VxFaceSetData result;
  ASSERT_TRUE(algo.buildThickness(result));
  EXPECT_EQ(result.m_points.size(), 16);
  EXPECT_EQ(result.getNumFaces(), 12);
  expectNear(result.m_points[8 + 7], Vector3f(1.25f, 1.25f, 1.25f));
  expectNear(result.m_points[8 + 0], Vector3f(-0.25f, -0.25f, -0.25f));
}

// Fans of four faces: at the apex of a pyramid on a 4 × 2 rectangle the cyclic triples of moved
// side planes meet at two heights, t / cos of each pair's slope, and the apex takes their mean;
// inside a flat grid the triples are singular and the points move by t along the normal. A rim
// quad per boundary edge closes both.
TEST(VxThicknessAlgoTest, FourFaceFansAtAnApexAndInsideAFlatGrid) {
  const float t = 0.5f;
  // The apex is 1 above the base. The sides over x = ±2 have slope 1/2, so 1 / cos is sqrt(5) / 2,
  // and those over y = ±1 have slope 1, giving sqrt(2). With t = 0.5 the two heights are about
  // 1.559 and 1.707, and their mean is 1.633.
  VxFaceSetData pyramid = thickMesh(
      {Vector3f(2, -1, 0), Vector3f(2, 1, 0), Vector3f(-2, 1, 0), Vector3f(-2, -1, 0), Vector3f(0, 0, 1)},
      {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}});
  std::vector<Vector3f> points;
  std::vector<V> faces;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) points.push_back(Vector3f(float(i), float(j), 0));
  // Point (i, j) is slot i + 4 * j, so slots 5 and 10 are the inner points (1, 1) and (2, 2), each
  // shared by four quads. The outline has 12 edges, which gives 2 * 9 + 12 = 30 faces.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) faces.push_back({i + 4 * j, i + 1 + 4 * j, i + 5 + 4 * j, i + 4 + 4 * j});
  VxFaceSetData grid = thickMesh(points, faces);
  struct Case {
    VxFaceSetData* mesh;
    int point;
    Vector3f expected;
    int faces;
  } const cases[] = {
      {&pyramid, 4, Vector3f(0, 0, 1 + t * (std::sqrt(5.0f) / 2 + std::sqrt(2.0f)) / 2), 2 * 4 + 4},
      {&grid, 5, Vector3f(1, 1, t), 2 * 9 + 12},
      {&grid, 10, Vector3f(2, 2, t), 2 * 9 + 12},
  };
  for (const Case& c : cases) {
    VxThicknessAlgo algo;
    algo.setShape(VxFaceSetDesc(*c.mesh));
    algo.setThickness(t);
    VxFaceSetData result;
    ASSERT_TRUE(algo.buildThickness(result));
    const int n = c.mesh->m_points.size();
    EXPECT_EQ(result.getNumFaces(), c.faces);
    expectNear(result.m_points[n + c.point], c.expected);
    EXPECT_TRUE(result.isSolid());
  }
}

// Type 32 is the default 33 without bit 1. There is no second skin, so the moved corner 7 is found
// at slot 7 and not at 8 + 7.
TEST(VxThicknessAlgoTest, WithoutTheSolidBitTheMeshIsMovedAndKeepsItsFaces) {
  VxFaceSetData cube = thickCube();
  VxThicknessAlgo algo;
  algo.setShape(VxFaceSetDesc(cube));
  algo.setType(32);
  algo.setThickness(0.5f);
  VxFaceSetData result;
  ASSERT_TRUE(algo.buildThickness(result));
  EXPECT_EQ(list(result.m_vertices), list(cube.m_vertices));
  expectNear(result.m_points[7], Vector3f(1.5f, 1.5f, 1.5f));
}

// Type 18 is 16 | 2. Faces share no points here, so there are 6 * 4 = 24 and face 1 owns slots 4
// to 7. Its first corner, (0, 0, 1), rises to z = 2 because the thickness is left at 1.
TEST(VxThicknessAlgoTest, TypeEighteenPushesEveryFaceOutOnItsOwn) {
  VxFaceSetData cube = thickCube();
  VxThicknessAlgo algo;
  algo.setShape(VxFaceSetDesc(cube));
  algo.setType(18);
  VxFaceSetData result;
  ASSERT_TRUE(algo.buildThickness(result));
  EXPECT_EQ(result.m_points.size(), 24);
  EXPECT_EQ(result.getNumFaces(), 6);
  EXPECT_EQ(thickLoop(result, 1), (V{4, 5, 6, 7}));
  expectNear(result.m_points[4], Vector3f(0, 0, 2));
}

// The third corner is lifted by 0.5, so the four points lie in no common plane. Only the length of
// each move is checked, not its direction: it must be exactly the thickness.
TEST(VxThicknessAlgoTest, AWarpedFaceMovesItsPointsAlongTheirNormal) {
  VxFaceSetData warped =
      thickMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0.5f), Vector3f(0, 1, 0)}, {{0, 1, 2, 3}});
  VxThicknessAlgo algo;
  algo.setShape(VxFaceSetDesc(warped));
  algo.setThickness(0.3f);
  VxFaceSetData result;
  ASSERT_TRUE(algo.buildThickness(result));
  for (int p = 0; p < 4; ++p) EXPECT_NEAR((result.m_points[4 + p] - warped.m_points[p]).norm(), 0.3f, 1e-5f) << p;
}

// Without a face the fifth point has no normal to move along. It still takes a slot in both
// halves, 4 and 4 + 5 = 9, because dropping it would break the n + p numbering.
TEST(VxThicknessAlgoTest, APointNoFaceUsesStaysInBothSkins) {
  VxFaceSetData square = thickSquare();
  square.m_points.push_back(Vector3f(5, 5, 5));
  VxThicknessAlgo algo;
  algo.setShape(VxFaceSetDesc(square));
  VxFaceSetData result;
  ASSERT_TRUE(algo.buildThickness(result));
  ASSERT_EQ(result.m_points.size(), 10);
  expectNear(result.m_points[4], Vector3f(5, 5, 5));
  expectNear(result.m_points[9], Vector3f(5, 5, 5));
}

TEST(VxThicknessAlgoTest, RefusedShapesLeaveTheResultAlone) {
  struct Case {
    const char* name;
    VxFaceSetData mesh;
    bool dropPoints;
  };
  std::vector<Case> cases;
  cases.push_back({"no points array", thickSquare(), true});
  cases.push_back({"face of two corners", thickMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, {{0, 1}}), false});
  cases.push_back({"slot beyond the points", thickMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
                                                       {{0, 1, 7}}),
                   false});
  cases.push_back({"edge of three faces",
                   thickMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0),
                              Vector3f(0, 0, 1)},
                             {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}),
                   false});
  // Offsets that do not run from the start to the end of their arrays: a slot no loop uses
  // after the last loop, and a first loop that starts after slot 0.
  cases.push_back({"slot after the last loop", thickCube(), false});
  // The extra entry lies behind the end of the last loop, so the faces themselves are still those
  // of a good cube.
  cases.back().mesh.m_vertices.push_back(0);
  cases.push_back({"first loop after slot 0", thickSquare(), false});
  // Putting a slot in front and raising every offset by one leaves the loop on the same four
  // corners, but it now starts at 1.
  cases.back().mesh.m_vertices.insert(cases.back().mesh.m_vertices.vbegin(), 2);
  for (int& offset : cases.back().mesh.m_loops) ++offset;
  for (Case& c : cases) {
    VxFaceSetDesc desc(c.mesh);
    if (c.dropPoints) desc.setPoints(nullptr);
    VxThicknessAlgo algo;
    algo.setShape(desc);
    // The result starts as a known square, so a refusal that had already written something would
    // show up in its slots or point count.
    VxFaceSetData result = thickSquare();
    EXPECT_FALSE(algo.buildThickness(result)) << c.name;
    EXPECT_EQ(list(result.m_vertices), (V{0, 1, 2, 3})) << c.name;
    EXPECT_EQ(result.m_points.size(), 4) << c.name;
  }
  VxThicknessAlgo algo;
  // Counts below 1 are ignored and the default of 8 stays.
  algo.setSectionNumberPoints(0);
  algo.setSectionNumberPoints(-3);
  EXPECT_EQ(algo.getSectionNumberPoints(), 8);
  EXPECT_EQ(algo.getType(), 33);
}

TEST(VxThicknessAlgoTest, PolylinesAreOffsetInTheirPlaneEachOnItsOwn) {
  VxPolylineSetData set;
  const Vector3f straight[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(3, 0, 0)};
  const Vector3f ell[] = {Vector3f(10, 0, 0), Vector3f(12, 0, 0), Vector3f(12, 2, 0)};
  set.addPolyline(straight, 3, false);
  set.addPolyline(ell, 3, false);
  VxThicknessAlgo algo;
  algo.setPolyline(&set);
  algo.setThickness(0.5f);
  VxPolylineSetData result;
  ASSERT_TRUE(algo.buildThickness(result));
  // The straight one: first direction x Z = -Y, every point alike.
  for (int k = 0; k < 3; ++k) expectNear(result.m_points[k], straight[k] + Vector3f(0, -0.5f, 0));
  // The corner of the L moves along its bisector by t / sin 45 degrees; the legs stay t away.
  EXPECT_NEAR((result.m_points[4] - ell[1]).norm(), 0.5f / std::sin(0.78539816f), 1e-4f);
  EXPECT_NEAR((result.m_points[3] - ell[0]).norm(), 0.5f, 1e-5f);
  EXPECT_NEAR(std::fabs(result.m_points[3][1]), 0.5f, 1e-5f);

  // The polylines and thickness set above still apply; under this plane setting the straight
  // polyline comes back unmoved.
  algo.setPlane(7);
  ASSERT_TRUE(algo.buildThickness(result));
  for (int k = 0; k < 3; ++k) expectNear(result.m_points[k], straight[k]);

  VxPolylineSetData lone;
  lone.addPolyline(straight, 1, false);
  algo.setPolyline(&lone);
  // The copy is taken before the refused call, so the whole set can be compared afterwards. A
  // single point has no direction to offset from.
  const VxPolylineSetData kept = result;
  EXPECT_FALSE(algo.buildThickness(result));
  EXPECT_TRUE(result == kept);
}

// The path runs along z, so the distance from the axis is the hypotenuse of x and y, and thickness
// 2 means radius 1. Each of the three path points carries a ring of 8 points, the default section
// count.
TEST(VxThicknessAlgoTest, ATubeHasACircularSectionOfHalfTheThickness) {
  VxPolylineSetData path;
  const Vector3f points[] = {Vector3f(0, 0, 0), Vector3f(0, 0, 2), Vector3f(0, 0, 5)};
  path.addPolyline(points, 3, false);
  VxThicknessAlgo algo;
  algo.setPolyline(&path);
  algo.setThickness(2.0f);
  VxQuadMeshData tube;
  ASSERT_TRUE(algo.buildThickness(tube));
  ASSERT_EQ(tube.m_points.size(), 3 * 8);
  for (const Vector3f& p : tube.m_points) EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0f, 1e-4f);

  VxPolylineSetData lone;
  lone.addPolyline(points, 1, false);
  algo.setPolyline(&lone);
  EXPECT_FALSE(algo.buildThickness(tube));
  EXPECT_EQ(tube.m_points.size(), 3 * 8);
  algo.setPolyline(&path);
  // Unlike the mesh and curve offsets, where the sign picks a side, a tube refuses a negative
  // thickness even on a good path.
  algo.setThickness(-1.0f);
  EXPECT_FALSE(algo.buildThickness(tube));
}

// The first leg runs along x, so the offset start has y = ±0.25. The product of the two y values
// must be negative, which proves opposite sides without fixing which sign goes to which side.
TEST(VxThicknessAlgoTest, ACurveIsOffsetToOppositeSidesByOppositeThicknesses) {
  const VxNurbsCurveData ell =
      curveRecord({Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 2, 0)}, 1, {0, 0.5f, 1}, {2, 1, 2});
  float sides[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    VxThicknessAlgo algo;
    algo.setPolyline(&ell);
    algo.setThickness(k == 0 ? 0.25f : -0.25f);
    VxNurbsCurveData result;
    ASSERT_TRUE(algo.buildThickness(result)) << k;
    float from = 0.0f, to = 0.0f;
    result.getStartEnd(from, to);
    const Vector3f start = at(result, from);
    EXPECT_NEAR(std::fabs(start[1]), 0.25f, 1e-3f) << k;
    sides[k] = start[1];
  }
  EXPECT_LT(sides[0] * sides[1], 0.0f);
  VxThicknessAlgo none;
  VxNurbsCurveData result;
  EXPECT_FALSE(none.buildThickness(result));
}
