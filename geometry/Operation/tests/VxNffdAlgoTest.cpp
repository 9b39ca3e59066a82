/*
 * Checks free-form deformation: points get parameters inside a control lattice, the lattice is
 * moved, and the points are rebuilt from it. The calls run in a fixed order: setPolyhedra picks
 * the points and the mode, setDegrees and setRanges shape the lattice, NFFDInit builds it and
 * fills the parameter list, setBox hands in a lattice, and NFFDUpdateCoord writes the points back.
 * The parameter list links the two halves: three floats a point for a volume, two for a surface,
 * with -1 marking a point the update must leave alone. Further tests cover how the mode follows
 * from the flatness of the selection and how findSpan locates a parameter between break points.
 */
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxPolyhedricData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxQuadWireData.h"
#include "geometry/Operation/Deformation/VxNffdAlgo.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using OperationTests::expectNear;
using OperationTests::pointSet;

// Points filling the box [0, 2] x [0, 1] x [0, 3], corners included.
VxPolyhedricData boxPoints() {
  return pointSet({Vector3f(0, 0, 0), Vector3f(2, 1, 3), Vector3f(0.3f, 0.7f, 1.1f), Vector3f(1.9f, 0.2f, 2.5f),
                   Vector3f(1, 0.5f, 1.5f), Vector3f(0.5f, 0.25f, 0.75f)});
}

// The volume lattice of degree 2 and four control points a direction over the points (all
// selected); the parameters found in it.
QsArray<float> initVolume(VxNffdAlgo& algo, VxPolyhedricData& ps, const QsBoolArray* selection = nullptr) {
  // Dimension 3 asks for a volume outright; with -1, as other tests pass, the mode follows from
  // the extent of the points.
  algo.setPolyhedra(&ps, selection, 3);
  algo.setDegrees(2, 2, 2);
  algo.setRanges(4, 4, 4);
  QsArray<float> parameters;
  algo.NFFDInit(parameters);
  return parameters;
}

// Round trip without deformation: the lattice NFFDInit built is handed back as it is, so
// evaluating it at the stored parameters must land on the starting points. Degrees 1, 2 and 3 get
// 3, 4 and 5 control points a direction, one more than the least a degree needs.
TEST(NffdTest, AnUnmovedLatticeGivesThePointsBack) {
  for (int degree : {1, 2, 3}) {
    VxPolyhedricData ps = boxPoints();
    // NFFDUpdateCoord overwrites the points in ps, so the expected positions need their own copy.
    const VxPolyhedricData before = ps;
    VxNffdAlgo algo;
    algo.setPolyhedra(&ps, nullptr, -1);
    EXPECT_EQ(algo.getMode(), VxNffdAlgo::e_volume);
    algo.setDegrees(degree, degree, degree);
    algo.setRanges(degree + 2, degree + 2, degree + 2);
    QsArray<float> parameters;
    algo.NFFDInit(parameters);
    ASSERT_EQ(parameters.size(), 3 * ps.getNumPoints());
    // Point d owns entries 3d to 3d + 2; a first entry of -1 would mean it was not found in the
    // lattice, and the update would then pass the comparison below without moving anything.
    for (int d = 0; d < ps.getNumPoints(); ++d) EXPECT_NE(parameters[3 * d], -1.0f) << degree << " " << d;
    VxQuadWireData lattice = algo.getVolume().m_CVs;
    algo.setBox(&lattice);
    algo.NFFDUpdateCoord(ps, parameters);
    for (int d = 0; d < ps.getNumPoints(); ++d) expectNear(ps.m_points[d], before.m_points[d], 1e-3f);
  }
}

TEST(NffdTest, AMovedLatticeCarriesThePoints) {
  VxPolyhedricData ps = boxPoints();
  const VxPolyhedricData before = ps;
  QsBoolArray selection(6, true);
  // Point 2 owns entries 6 to 8 of the list, hence the check of parameters[6] below.
  selection.clear(2);
  VxNffdAlgo algo;
  const QsArray<float> parameters = initVolume(algo, ps, &selection);
  EXPECT_EQ(parameters[6], -1.0f);  // point 2 is not selected
  // A translated lattice translates the points; the unselected one never moves.
  VxQuadWireData lattice = algo.getVolume().m_CVs;
  // The basis weights at a parameter sum to one, so shifting the control points by one vector
  // shifts each evaluated point by that same vector.
  for (Vector3f& p : lattice.m_points) p += Vector3f(1, -2, 0.5f);
  algo.setBox(&lattice);
  algo.NFFDUpdateCoord(ps, parameters);
  for (int d = 0; d < 6; ++d)
    expectNear(ps.m_points[d], before.m_points[d] + (d == 2 ? Vector3f() : Vector3f(1, -2, 0.5f)), 1e-3f);
}

// Codes 1 to 3 mean one flat direction (z, y, x) and give a surface. Codes 4 to 6 mean that only
// x, y or z has any extent, which leaves no mode. Code -1 covers both no flat direction and three
// flat ones, so only the mode tells a full box from a single repeated point.
TEST(NffdTest, AxisOrPlaneCodes) {
  struct Case {
    std::vector<Vector3f> points;
    int code;
    int mode;  // from dimension -1
  };
  // In the code 5 row z differs by 0.00005 and still counts as flat, so flatness is judged with a
  // tolerance.
  const Case cases[] = {
      {{Vector3f(0, 0, 1), Vector3f(2, 3, 1)}, 1, VxNffdAlgo::e_surface},
      {{Vector3f(0, 1, 0), Vector3f(2, 1, 3)}, 2, VxNffdAlgo::e_surface},
      {{Vector3f(1, 0, 0), Vector3f(1, 2, 3)}, 3, VxNffdAlgo::e_surface},
      {{Vector3f(0, 1, 1), Vector3f(2, 1, 1)}, 4, VxNffdAlgo::e_none},
      {{Vector3f(1, 0, 1), Vector3f(1, 2, 1.00005f)}, 5, VxNffdAlgo::e_none},
      {{Vector3f(1, 1, 0), Vector3f(1, 1, 2)}, 6, VxNffdAlgo::e_none},
      {{Vector3f(0, 0, 0), Vector3f(1, 2, 3)}, -1, VxNffdAlgo::e_volume},
      {{Vector3f(1, 1, 1), Vector3f(1, 1, 1)}, -1, VxNffdAlgo::e_none},
  };
  for (const Case& c : cases) {
    VxPolyhedricData ps = pointSet(c.points);
    VxNffdAlgo algo;
    algo.setPolyhedra(&ps, nullptr, -1);
    EXPECT_EQ(algo.getAxisOrPlane(), c.code) << c.code;
    EXPECT_EQ(algo.getMode(), c.mode) << c.code;
  }
}

// A flat patch of points in the plane given by the code (1 XY at z = 1, 2 XZ at y = 1).
VxPolyhedricData flatPoints(int code) {
  std::vector<Vector3f> points;
  // Four values by three give 12 points, so a surface parameter list over them has 24 entries.
  for (float a : {0.0f, 0.6f, 1.5f, 2.0f})
    for (float b : {0.0f, 0.4f, 1.0f}) points.push_back(code == 1 ? Vector3f(a, b, 1) : Vector3f(a, 1, b));
  return pointSet(points);
}

TEST(NffdTest, FlatSelectionsDeformThroughASurface) {
  for (int code : {1, 2}) {
    VxPolyhedricData ps = flatPoints(code);
    const VxPolyhedricData before = ps;
    VxNffdAlgo algo;
    algo.setPolyhedra(&ps, nullptr, -1);
    ASSERT_EQ(algo.getMode(), VxNffdAlgo::e_surface);
    ASSERT_EQ(algo.getAxisOrPlane(), code);
    algo.setDegrees(2, 2, 2);
    // Three control points are enough for degree 2 in the second direction: a range must exceed
    // its degree.
    algo.setRanges(4, 3, 3);
    QsArray<float> parameters;
    algo.NFFDInit(parameters);
    ASSERT_EQ(parameters.size(), 2 * ps.getNumPoints());
    for (int d = 0; d < ps.getNumPoints(); ++d) EXPECT_NE(parameters[2 * d], -1.0f) << code << " " << d;
    // In surface mode the lattice is a quad mesh taken from the surface, not the quad wire of a
    // volume; the copy stays alive until the update has run.
    VxQuadMeshData grid = *algo.getSurface().getCVs();
    algo.setBox(&grid);
    algo.NFFDUpdateCoord(ps, parameters);
    for (int d = 0; d < ps.getNumPoints(); ++d) expectNear(ps.m_points[d], before.m_points[d], 1e-3f);
  }
}

// Dimension 2 forces the surface mode, but code 3 (constant x) gets no parameters, unlike codes 1
// and 2. The list starts with nine entries of 0.5 and must end with six of -1, two for each of the
// three points, so its size is reset too.
TEST(NffdTest, ASelectionFlatInXGetsNoSurfaceParameters) {
  // The list is rewritten with -1 rather than keeping an earlier selection's parameters.
  VxPolyhedricData ps = pointSet({Vector3f(1, 0, 0), Vector3f(1, 2, 3), Vector3f(1, 1, 1)});
  VxNffdAlgo algo;
  algo.setPolyhedra(&ps, nullptr, 2);
  EXPECT_EQ(algo.getAxisOrPlane(), 3);
  QsArray<float> parameters(9, 0.5f);
  algo.NFFDInit(parameters);
  EXPECT_EQ(OperationTests::list(parameters), std::vector<float>(6, -1.0f));
}

TEST(NffdTest, DegreesAndRangesThatMakeNoLatticeGiveNoParameters) {
  // Pairs of degree and range for the first direction only; the other two stay valid. Degrees 0
  // and -1 are below 1, while 2 with 2 and 3 with 1 have too few control points for the degree.
  const int bad[][2] = {{0, 3}, {2, 2}, {3, 1}, {-1, 4}};
  for (const auto& [degree, range] : bad) {
    VxPolyhedricData ps = boxPoints();
    const VxPolyhedricData before = ps;
    VxNffdAlgo algo;
    algo.setPolyhedra(&ps, nullptr, 3);
    algo.setDegrees(degree, 2, 2);
    algo.setRanges(range, 4, 4);
    QsArray<float> parameters;
    algo.NFFDInit(parameters);
    // Six points with three entries each give 18.
    EXPECT_EQ(OperationTests::list(parameters), std::vector<float>(18, -1.0f)) << degree << " " << range;
    algo.NFFDUpdateCoord(ps, parameters);
    // Exact equality holds because skipped points are not written at all, rather than recomputed
    // to nearly the same place.
    for (int d = 0; d < 6; ++d) EXPECT_EQ(ps.m_points[d], before.m_points[d]);
  }
}

// The parameters are valid here, so what stops the update is the lattice: its sizes of 3 a
// direction do not match the 4 that setRanges asked for.
TEST(NffdTest, ALatticeOfOtherSizesMovesNothing) {
  VxPolyhedricData ps = boxPoints();
  const VxPolyhedricData before = ps;
  VxNffdAlgo algo;
  const QsArray<float> parameters = initVolume(algo, ps);
  VxQuadWireData lattice;
  const int sizes[3] = {3, 3, 3};
  lattice.makeBox(Vector3f(0, 0, 0), Vector3f(5, 5, 5), sizes);
  algo.setBox(&lattice);
  algo.NFFDUpdateCoord(ps, parameters);
  for (int d = 0; d < 6; ++d) EXPECT_EQ(ps.m_points[d], before.m_points[d]);
}

// Five break points make spans 0 to 3. Values outside are clamped to the first or last span, so -5
// gives 0 and 9 gives 3, while NaN gives -1. A value just past an interior break point still
// belongs to the span before it: 1.00005 gives 0, but 1.5 gives 1.
TEST(NffdTest, SpanSearch) {
  const QsArray<float> T = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f};
  struct Case {
    float x;
    int span;
  };
  const Case cases[] = {
      {-5.0f, 0}, {0.00005f, 0}, {0.5f, 0}, {1.0f, 0},  // on an interior break point: the span before
      {1.00005f, 0}, {1.5f, 1}, {2.0f, 1}, {2.7f, 2}, {3.0f, 2}, {3.5f, 3}, {3.99995f, 3}, {9.0f, 3},
      {std::nanf(""), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(VxNffdAlgo::findSpan(c.x, T), c.span) << c.x;
  // Break points that are not increasing (a folded lattice) still end the bisection.
  const QsArray<float> folded = {0.0f, 5.0f, 1.0f, 4.0f, 2.0f, 6.0f};
  // With folded break points a value can lie in several spans (4.5 fits both 0 to 5 and 2 to 6),
  // so only the valid range for six break points, 0 to 4, is required.
  for (float x : {0.5f, 1.5f, 3.0f, 4.5f}) {
    const int s = VxNffdAlgo::findSpan(x, folded);
    EXPECT_GE(s, 0);
    EXPECT_LE(s, 4);
  }
}

TEST(NffdTest, NaNPointsGetNoParameters) {
  VxPolyhedricData ps = boxPoints();
  ps.m_points.push_back(Vector3f(std::nanf(""), 0.5f, 0.5f));
  VxNffdAlgo algo;
  // The box is taken from every selected point, the NaN one included: whatever it becomes, the
  // search ends and the NaN point gets -1.
  const QsArray<float> parameters = initVolume(algo, ps);
  // The seventh point brings the list to 7 * 3 = 21 entries, and its own begin at 18.
  ASSERT_EQ(parameters.size(), 21);
  EXPECT_EQ(parameters[18], -1.0f);
}

}  // namespace
