/*
 * Pins down what VxTessSurfAlgo::buildTesselation makes of selected faces: quads around a centre
 * (mode 0), a triangle fan around a centre (mode 1), or corner triangles around an inner face that
 * joins the edge midpoints (mode 2). The pieces take the place of their source face, so later
 * faces move up, while neighbours gain new edge midpoints as extra corners to stay joined. The
 * tests check counts, exact loops and closedness, and compare with a copy where nothing may
 * change. The last one covers triTesselate, which writes to a second face set and reports links.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/EnhancedMathFunctions.h"
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Operation/MeshEdit/VxExpandLink.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"
#include "geometry/Operation/tests/CatmullClarkMeshes.h"
#include "geometry/Operation/tests/SelectionMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

namespace SM = SelectionMeshes;
using OperationTests::expectNear;
using OperationTests::list;
using V = std::vector<int>;

namespace {

// Octahedron on the unit axes: +x, -x, +y, -y, +z, -z.
std::unique_ptr<SM::Mesh> tessOctahedron() {
  // Eight triangles with twelve edges, wound counter-clockwise seen from outside, so two
  // neighbours run their common edge in opposite directions.
  return SM::fromLoops(6,
                       {{{0, 2, 4}}, {{2, 1, 4}}, {{1, 3, 4}}, {{3, 0, 4}}, {{2, 0, 5}}, {{1, 2, 5}}, {{3, 1, 5}},
                        {{0, 3, 5}}},
                       {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0),
                        Vector3f(0, 0, 1), Vector3f(0, 0, -1)});
}

// A 3 x 3 square with a unit square hole (face 0) and the quad filling the hole (face 1).
std::unique_ptr<SM::Mesh> tessFramedSquare() {
  // The hole loop (7 6 5 4) runs against the loop of the filling quad (4 5 6 7), so the two faces
  // pass their four shared edges in opposite directions, as neighbours in a consistently wound
  // mesh do.
  return SM::fromLoops(8, {{{0, 1, 2, 3}, {7, 6, 5, 4}}, {{4, 5, 6, 7}}},
                       {Vector3f(0, 0, 0), Vector3f(3, 0, 0), Vector3f(3, 3, 0), Vector3f(0, 3, 0), Vector3f(1, 1, 0),
                        Vector3f(2, 1, 0), Vector3f(2, 2, 0), Vector3f(1, 2, 0)});
}

V loopOf(const VxFaceSetData& fs, int f, int l = 0) {
  const int* s = fs.getPtrVertices(f, l);
  return V(s, s + fs.getNumVertices(f, l));
}

// Compares positions and index arrays exactly, order included: two meshes of the same shape whose
// points were appended in a different order count as different.
bool sameFaces(const VxFaceSetData& a, const VxFaceSetData& b) {
  return list(a.m_points) == list(b.m_points) && list(a.m_faces) == list(b.m_faces) &&
         list(a.m_loops) == list(b.m_loops) && list(a.m_vertices) == list(b.m_vertices);
}

// Catches slots left at -1 or pointing past the last point, which counts of faces and corners
// would not reveal.
bool everySlotNamesAPoint(const VxFaceSetData& fs) {
  for (int p : fs.m_vertices)
    if (p < 0 || p >= fs.m_points.size()) return false;
  return true;
}

QsBoolArray allFaces(const VxFaceSetData& fs) { return QsBoolArray(fs.getNumFaces(), true); }

// A math-function set whose cross products all vanish, installed for the life of the object.
class TessFlatCrossSet : public EnhancedMathFunctions {
public:
  void cross(float* const r, const float*, const float*) override { r[0] = r[1] = r[2] = 0.0f; }
};

// The destructor installs a plain EnhancedMathFunctions set even when a failed ASSERT leaves the
// test early, so the vanishing products do not reach tests that run afterwards.
struct TessFlatCrossInstalled {
  TessFlatCrossInstalled() { (new TessFlatCrossSet)->setDefault(); }
  ~TessFlatCrossInstalled() { (new EnhancedMathFunctions)->setDefault(); }
};

}  // namespace

TEST(VxTessSurfAlgoTest, ModesAnswerAsDocumentedAndNothingChangesWithoutASelection) {
  struct Case {
    int mode;
    bool nullSelection;
    bool expected;
  };
  // A null selection acts like an empty one: success and no change, not a request to do the whole
  // mesh. Modes 4, 6 and -1 are refused although there is nothing to split, so the mode is judged
  // apart from the selection.
  for (const Case& c : std::vector<Case>{{0, true, true},
                                         {1, true, true},
                                         {2, true, true},
                                         {3, true, true},
                                         {0, false, true},
                                         {1, false, true},
                                         {2, false, true},
                                         {3, false, true},
                                         {4, false, false},
                                         {5, true, true},
                                         {5, false, true},
                                         {6, false, false},
                                         {-1, false, false}}) {
    auto m = SM::unitCube();
    const VxFaceSetData before(m->fs);
    const QsBoolArray empty(6, false);
    EXPECT_EQ(VxTessSurfAlgo::buildTesselation(m->fs, c.mode, c.nullSelection ? nullptr : &empty), c.expected)
        << "mode " << c.mode;
    EXPECT_TRUE(sameFaces(m->fs, before)) << "mode " << c.mode;
  }
}

TEST(VxTessSurfAlgoTest, QuadModeOnOneCubeFaceKeepsTheCubeClosed) {
  auto m = SM::unitCube();
  QsBoolArray sel = SM::bits({1});
  // The selection needs one bit per face, so it is padded to six; other lengths are refused.
  sel.resize(6, false);
  ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(m->fs, 0, &sel));
  // Four side midpoints and a centre make 8 + 5 = 13 points. One face becomes four: 6 - 1 + 4 = 9.
  EXPECT_EQ(m->fs.m_points.size(), 13);
  EXPECT_EQ(m->fs.getNumFaces(), 9);
  // The centre is appended before the midpoints, so it takes the first free index, 8.
  expectNear(m->fs.m_points[8], Vector3f(0.5f, 0.5f, 1.0f));
  // The quads of the top face: (corner, next midpoint, centre, previous midpoint), in loop order.
  for (int q = 0; q < 4; ++q) {
    const V quad = loopOf(m->fs, 1 + q);
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_EQ(quad[0], (V{4, 5, 7, 6})[q]);
    EXPECT_EQ(quad[2], 8);
  }
  // The bottom face shares no edge with the top, so it keeps both its index and its loop. Old
  // faces 2 to 5 move up three places to 5 to 8, and each takes the midpoint of its side of the
  // top as a fifth corner.
  EXPECT_EQ(loopOf(m->fs, 0), (V{0, 2, 3, 1}));
  for (int f = 5; f < 9; ++f) EXPECT_EQ(m->fs.getNumVertices(f, 0), 5) << f;
  EXPECT_TRUE(m->fs.isSolid());
}

TEST(VxTessSurfAlgoTest, QuadModeReusesTheMidpointOfANeighbourDoneBefore) {
  auto m = SM::grid(2, 1);
  QsBoolArray sel = allFaces(m->fs);
  ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(m->fs, 0, &sel));
  // Two centres plus one midpoint for each of the seven edges. Making the midpoint of the shared
  // edge twice would give eight and leave the two faces unjoined there.
  EXPECT_EQ(m->fs.m_points.size(), 6 + 2 + 7);
  EXPECT_EQ(m->fs.getNumFaces(), 8);
  for (int f = 0; f < 8; ++f) EXPECT_EQ(m->fs.getNumVertices(f, 0), 4) << f;
  EXPECT_TRUE(m->fs.isManifold());
  EXPECT_TRUE(everySlotNamesAPoint(m->fs));
}

TEST(VxTessSurfAlgoTest, QuadModeGivesOneQuadPerCornerAndUsesASideMidpointAsItIs) {
  struct Case {
    const char* name;
    std::vector<Vector3f> points;
    int quads;
    int newPoints;
  };
  // The triangle's three corners give 3 quads from 3 midpoints and a centre. The last row has five
  // vertices but four corners, since (1, 0) lies on a straight side: four quads, and 3 + 1 new
  // points because one midpoint is already there.
  const std::vector<Case> cases{
      {"triangle", {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 2, 0)}, 3, 4},
      {"pentagon",
       {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 1, 0), Vector3f(1, 3, 0), Vector3f(-1, 1, 0)},
       5,
       6},
      // (1, 0) is the middle of the bottom side: 3 quads, 3 new midpoints and a centre.
      {"square with a side midpoint",
       {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 2, 0), Vector3f(0, 2, 0)},
       4,
       4},
  };
  for (const Case& c : cases) {
    std::vector<int> loop;
    for (int i = 0; i < static_cast<int>(c.points.size()); ++i) loop.push_back(i);
    auto m = SM::fromLoops(static_cast<int>(c.points.size()), {{loop}}, c.points);
    QsBoolArray sel = allFaces(m->fs);
    ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(m->fs, 0, &sel)) << c.name;
    EXPECT_EQ(m->fs.getNumFaces(), c.quads) << c.name;
    EXPECT_EQ(m->fs.m_points.size(), static_cast<int>(c.points.size()) + c.newPoints) << c.name;
    for (int f = 0; f < m->fs.getNumFaces(); ++f) EXPECT_EQ(m->fs.getNumVertices(f, 0), 4) << c.name;
  }
  // The side midpoint is the second corner of the first quad.
  auto m = SM::fromLoops(5, {{{0, 1, 2, 3, 4}}},
                         {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(2, 2, 0), Vector3f(0, 2, 0)});
  QsBoolArray sel = allFaces(m->fs);
  ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(m->fs, 0, &sel));
  // A quad is laid out as corner, next midpoint, centre, previous midpoint, so slot 1 after corner
  // 0 is old vertex 1 itself. Averaging all five vertices would put the centre at (1, 0.8); the
  // four corners give (1, 1).
  EXPECT_EQ(loopOf(m->fs, 0)[1], 1);
  // The centre is the mean of the corners alone.
  expectNear(m->fs.m_points[5], Vector3f(1, 1, 0));
}

TEST(VxTessSurfAlgoTest, QuadModeMovesLaterFacesAndKeepsReadingTheSelectionInInputIndices) {
  auto m = SM::grid(3, 1);
  // Once face 0 has become four quads, input face 2 stands at index 5. Reading bit 2 by current
  // index would pick a piece of face 0 instead.
  QsBoolArray sel = SM::bits({0, 2});
  sel.resize(3, false);
  ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(m->fs, 0, &sel));
  // The count is 4 + 1 + 4, with the middle face at index 4.
  EXPECT_EQ(m->fs.getNumFaces(), 9);
  // The middle face was patched by both sides: one midpoint on each of its vertical edges.
  EXPECT_EQ(m->fs.getNumVertices(4, 0), 6);
  EXPECT_TRUE(m->fs.isManifold());
}

TEST(VxTessSurfAlgoTest, QuadModeOnTwoGridQuadsGivesThesePointsAndLoops) {
  auto m = SM::grid(2, 1);
  QsBoolArray sel = allFaces(m->fs);
  ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(m->fs, 0, &sel));
  // The first face's centre, then its midpoints by edge (smaller point, larger point); the second
  // face reuses the shared midpoint and adds its own centre and three midpoints.
  const std::vector<Vector3f> added{Vector3f(0.5f, 0.5f, 0), Vector3f(0.5f, 0, 0),    Vector3f(0, 0.5f, 0),
                                    Vector3f(1, 0.5f, 0),    Vector3f(0.5f, 1, 0),    Vector3f(1.5f, 0.5f, 0),
                                    Vector3f(1.5f, 0, 0),    Vector3f(2, 0.5f, 0),    Vector3f(1.5f, 1, 0)};
  // Points 0 to 5 are old, so face 0 yields centre 6 and midpoints 7 (0 1), 8 (0 3), 9 (1 4) and
  // 10 (3 4); face 1 yields centre 11 and midpoints 12 (1 2), 13 (2 5) and 14 (4 5).
  ASSERT_EQ(m->fs.m_points.size(), 6 + static_cast<int>(added.size()));
  for (int i = 0; i < static_cast<int>(added.size()); ++i) expectNear(m->fs.m_points[6 + i], added[i]);
  // The fifth quad starts at corner 1 of the second face: midpoint 12, centre 11, then 9, the
  // midpoint the first face had already made on (1 4).
  const std::vector<V> loops{{0, 7, 6, 8},   {1, 9, 6, 7},    {4, 10, 6, 9},   {3, 8, 6, 10},
                             {1, 12, 11, 9}, {2, 13, 11, 12}, {5, 14, 11, 13}, {4, 9, 11, 14}};
  ASSERT_EQ(m->fs.getNumFaces(), static_cast<int>(loops.size()));
  for (int f = 0; f < m->fs.getNumFaces(); ++f) EXPECT_EQ(loopOf(m->fs, f), loops[f]) << f;
}

// The corner tests take their cross products from the installed math-function set: with one
// whose products all vanish every corner looks straight, so no face has a start corner and
// the mesh stays as it is.
TEST(VxTessSurfAlgoTest, QuadModeTakesItsCrossProductsFromTheInstalledMathSet) {
  auto m = SM::grid(2, 1);
  const VxFaceSetData before(m->fs);
  QsBoolArray sel = allFaces(m->fs);
  {
    // The inner block ends this object's life before the second call, which works with normal
    // products again and splits both quads. The call under flat products still returns true: a
    // face without corners is passed over, not refused.
    TessFlatCrossInstalled flat;
    ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(m->fs, 0, &sel));
  }
  EXPECT_TRUE(sameFaces(m->fs, before));
  ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(m->fs, 0, &sel));
  EXPECT_EQ(m->fs.getNumFaces(), 8);
}

// Each selected face sees the result of the faces before it: tessellating a selection at once
// gives exactly what tessellating its faces one call at a time gives, points in the same order.
TEST(VxTessSurfAlgoTest, QuadModeOnASelectionEqualsItsFacesDoneOneByOne) {
  struct Case {
    const char* name;
    VxFaceSetData fs;
    std::vector<int> selected;
  };
  auto everyFace = [](const VxFaceSetData& fs) {
    std::vector<int> all;
    for (int f = 0; f < fs.getNumFaces(); ++f) all.push_back(f);
    return all;
  };
  // Drops the faces whose index leaves remainder 1: 1, 4, 7 and so on for step 3, the odd ones for
  // step 2. The result stays in rising order, which the offset below needs.
  auto leavingOut = [](const VxFaceSetData& fs, int step) {
    std::vector<int> some;
    for (int f = 0; f < fs.getNumFaces(); ++f)
      if (f % step != 1) some.push_back(f);
    return some;
  };
  // A square whose bottom side holds three points at its quarters, over a face that shares them:
  // the side is one straight run whose middle point is reused and whose other points are left out.
  const auto runs = SM::fromLoops(9, {{{0, 1, 2, 3, 4, 5, 6}}, {{7, 8, 4, 3, 2, 1, 0}}},
                                  {Vector3f(0, 0, 0), Vector3f(0.5f, 0, 0), Vector3f(1, 0, 0), Vector3f(1.5f, 0, 0),
                                   Vector3f(2, 0, 0), Vector3f(2, 2, 0), Vector3f(0, 2, 0), Vector3f(0, -1, 0),
                                   Vector3f(2, -1, 0)});
  const VxFaceSetData quadTorus = ccmesh::torus(6, 5, false, false);
  const VxFaceSetData triangleTorus = ccmesh::torus(5, 4, true, false);
  const auto cube = SM::unitCube();
  const auto framed = tessFramedSquare();
  // The framed square brings in a face with a hole, which is kept while its neighbour is split, so
  // the offset below also has to work for a face that adds nothing.
  const std::vector<Case> cases{{"quad torus, every face", quadTorus, everyFace(quadTorus)},
                                {"quad torus, two faces in three", quadTorus, leavingOut(quadTorus, 3)},
                                {"triangle torus, every other face", triangleTorus, leavingOut(triangleTorus, 2)},
                                {"cube, every face", cube->fs, everyFace(cube->fs)},
                                {"framed square, every face", framed->fs, everyFace(framed->fs)},
                                {"straight runs, both faces", runs->fs, {0, 1}},
                                {"straight runs, the lower face alone", runs->fs, {1}}};
  for (const Case& c : cases) {
    VxFaceSetData atOnce(c.fs);
    QsBoolArray sel(c.fs.getNumFaces(), false);
    for (int f : c.selected) sel.set(f);
    ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(atOnce, 0, &sel)) << c.name;
    // Shows that something was split, since two untouched copies would compare equal too.
    EXPECT_GT(atOnce.getNumFaces(), c.fs.getNumFaces()) << c.name;
    VxFaceSetData oneByOne(c.fs);
    // A split face pushes the later ones up by the number of faces it added, so input face f now
    // stands at f + offset. After the first cube face turns into four quads, for example, offset
    // is 3 and face 1 is at index 4. This holds only while the selected faces come in rising
    // order.
    int offset = 0;
    for (int f : c.selected) {
      // The selection is rebuilt for each call because its length must match the current face
      // count.
      QsBoolArray one(oneByOne.getNumFaces(), false);
      one.set(f + offset);
      const int before = oneByOne.getNumFaces();
      ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(oneByOne, 0, &one)) << c.name << " face " << f;
      offset += oneByOne.getNumFaces() - before;
    }
    EXPECT_TRUE(sameFaces(atOnce, oneByOne)) << c.name;
    EXPECT_TRUE(everySlotNamesAPoint(atOnce)) << c.name;
  }
}

TEST(VxTessSurfAlgoTest, FanModeAddsOneCentrePerFaceInFaceOrder) {
  auto m = tessOctahedron();
  QsBoolArray sel = SM::bits({2, 5});
  sel.resize(8, false);
  // Each selected triangle becomes three at its own place: face 2 fills 2 to 4, old face 3 moves
  // to 5, and old face 5, now at 7, fills 7 to 9. The total is 8 + 2 * 2 = 12.
  ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(m->fs, 1, &sel));
  EXPECT_EQ(m->fs.m_points.size(), 8);
  EXPECT_EQ(m->fs.getNumFaces(), 12);
  expectNear(m->fs.m_points[6], Vector3f(-1, -1, 1) * (1.0f / 3.0f));
  expectNear(m->fs.m_points[7], Vector3f(-1, 1, -1) * (1.0f / 3.0f));
  // A fan triangle is one edge of the source loop closed by the centre, so (1 3 4) with centre 6
  // starts with (1 3 6) and ends with (4 1 6).
  EXPECT_EQ(loopOf(m->fs, 2), (V{1, 3, 6}));
  EXPECT_EQ(loopOf(m->fs, 4), (V{4, 1, 6}));
  EXPECT_EQ(loopOf(m->fs, 5), (V{3, 0, 4}));
  EXPECT_EQ(loopOf(m->fs, 7), (V{1, 2, 7}));
  EXPECT_TRUE(m->fs.isSolid());
}

TEST(VxTessSurfAlgoTest, MidEdgeModesSplitEveryTriangleOfAClosedMeshInFour) {
  // Twelve edges give twelve midpoints, each shared by the two faces at its edge, and 8 * 4 = 32
  // triangles. Modes 2 and 3 must agree in these counts on triangles.
  for (int mode : {2, 3}) {
    auto m = tessOctahedron();
    QsBoolArray sel = allFaces(m->fs);
    ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(m->fs, mode, &sel));
    EXPECT_EQ(m->fs.m_points.size(), 6 + 12);
    EXPECT_EQ(m->fs.getNumFaces(), 32);
    for (int f = 0; f < 32; ++f) EXPECT_EQ(m->fs.getNumVertices(f, 0), 3);
    EXPECT_TRUE(m->fs.isSolid());
  }
}

TEST(VxTessSurfAlgoTest, MidEdgeOnOneTrianglePatchesItsThreeNeighbours) {
  auto m = tessOctahedron();
  QsBoolArray sel = SM::bits({0});
  sel.resize(8, false);
  ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(m->fs, 2, &sel));
  EXPECT_EQ(m->fs.m_points.size(), 9);
  EXPECT_EQ(m->fs.getNumFaces(), 11);
  // Midpoints by edge index: (0 2) 6, (0 4) 7, (2 4) 8. Face 0 became three corner triangles and
  // the centre triangle; its neighbours (old faces 1, 3 and 4) gained the midpoint they share.
  const std::vector<V> expected{{0, 6, 7}, {2, 8, 6}, {4, 7, 8}, {6, 8, 7}, {2, 1, 4, 8}, {1, 3, 4},
                                {3, 0, 7, 4}, {2, 6, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
  // Old faces 1 to 7 stand three places higher. Old face 1 (2 1 4) borders edge (2 4), so 8 lands
  // between 4 and 2, at the end of its loop. Old face 2 touches face 0 only at point 4 and keeps
  // its loop.
  for (int f = 0; f < 11; ++f) EXPECT_EQ(loopOf(m->fs, f), expected[f]) << f;
  expectNear(m->fs.m_points[8], Vector3f(0, 0.5f, 0.5f));
  EXPECT_TRUE(m->fs.isSolid());
}

TEST(VxTessSurfAlgoTest, MidEdgeOnAQuadGivesFourCornersAroundACentreQuad) {
  auto m = SM::grid(1, 1);
  QsBoolArray sel = allFaces(m->fs);
  ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(m->fs, 2, &sel));
  ASSERT_EQ(m->fs.getNumFaces(), 5);
  // Midpoints by edge index: (0 1) 4, (0 2) 5, (1 3) 6, (2 3) 7.
  const std::vector<V> expected{{0, 4, 5}, {1, 6, 4}, {3, 7, 6}, {2, 5, 7}, {4, 6, 7, 5}};
  // The corner triangles follow the loop 0 1 3 2, each made of corner, next midpoint, previous
  // midpoint: corner 1 lies between (0 1) and (1 3) and gives (1 6 4).
  for (int f = 0; f < 5; ++f) EXPECT_EQ(loopOf(m->fs, f), expected[f]) << f;
}

// A hole is never lost: a selected face with holes is only patched, and a neighbour across a
// hole loop gets the midpoint on that loop.
TEST(VxTessSurfAlgoTest, FacesWithHolesAreKeptAndPatchedOnTheirHoleLoop) {
  for (int mode : {0, 1, 2}) {
    auto m = tessFramedSquare();
    QsBoolArray sel = allFaces(m->fs);
    ASSERT_TRUE(VxTessSurfAlgo::buildTesselation(m->fs, mode, &sel)) << mode;
    EXPECT_EQ(m->fs.getNumLoops(0), 2) << mode;
    EXPECT_EQ(m->fs.getNumVertices(0, 0), 4) << mode;
    // The fan puts no points on edges, so mode 1 leaves the hole loop at 4. Modes 0 and 2 split
    // the four sides of the filling quad, and those midpoints must appear in the hole loop too: 4
    // + 4. The outer loop borders no other face and stays at 4.
    EXPECT_EQ(m->fs.getNumVertices(0, 1), mode == 1 ? 4 : 8) << mode;
    EXPECT_TRUE(m->fs.isManifold()) << mode;
    EXPECT_TRUE(everySlotNamesAPoint(m->fs)) << mode;
  }
}

TEST(VxTessSurfAlgoTest, RefusedInputLeavesTheFaceSetAsItWas) {
  struct Case {
    const char* name;
    int selectionSize;
    bool twoCornerFace;
    bool missingPoint;
  };
  // The two-corner row has a selection of 7 because the added face makes seven, so its length is
  // right and only the face itself is at fault.
  for (const Case& c : std::vector<Case>{{"short selection", 5, false, false},
                                         {"long selection", 7, false, false},
                                         {"face of two corners", 7, true, false},
                                         {"slot beyond the points", 6, false, true}}) {
    for (int mode : {0, 1, 2}) {
      auto m = SM::unitCube();
      if (c.twoCornerFace) {
        // The order vertices, loops, faces matters, since each end entry is read from the size of
        // the array filled just before: 24 slots become 26, and 26 becomes the new last loop
        // offset.
        m->fs.m_vertices.push_back(0);
        m->fs.m_vertices.push_back(1);
        m->fs.m_loops.push_back(m->fs.m_vertices.size());
        m->fs.m_faces.push_back(m->fs.m_loops.size() - 1);
      }
      // The cube has points 0 to 7, so 8 is the first number that names none.
      if (c.missingPoint) m->fs.m_vertices[5] = 8;
      const VxFaceSetData before(m->fs);
      const QsBoolArray sel(c.selectionSize, true);
      EXPECT_FALSE(VxTessSurfAlgo::buildTesselation(m->fs, mode, &sel)) << c.name << " mode " << mode;
      EXPECT_TRUE(sameFaces(m->fs, before)) << c.name << " mode " << mode;
    }
  }
}

TEST(VxTessSurfAlgoTest, FanCopyFormLeavesTheSourceAndLinksTheNewElements) {
  auto m = tessOctahedron();
  const VxFaceSetData before(m->fs);
  QsBoolArray sel = SM::bits({1, 6});
  sel.resize(8, false);
  VxFaceSetData result;
  VxExpandLink points, faces;
  ASSERT_TRUE(VxTessSurfAlgo::triTesselate(m->fs, result, &sel, points, faces));
  EXPECT_TRUE(sameFaces(m->fs, before));
  EXPECT_EQ(result.getNumFaces(), 12);
  // Six entries for the six new triangles, numbered by the order of the selected faces and not by
  // face index: 0 stands for face 1 and 1 for face 6.
  EXPECT_EQ(list(faces.m_links), (V{0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(list(points.m_links), (V{0, 1, 2, 3, 4, 5, 6, 7}));
}
