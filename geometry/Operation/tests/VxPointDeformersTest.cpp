/*
 * Checks three point deformers, spherize, bump and wrap, mostly against positions worked out by
 * hand. Each takes its inputs through setters, and a final call then changes the caller's points
 * in place. For wrap the order of calls matters: setPolyhedra prepares a work copy with the radius
 * set before it and halves that radius, so the settings come first and each further preparation
 * alters the result. Selections also differ: an empty one moves every point in bump but none in
 * wrap.
 */
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxPolyhedricData.h"
#include "geometry/Operation/Deformation/VxBumpAlgo.h"
#include "geometry/Operation/Deformation/VxSpherizeAlgo.h"
#include "geometry/Operation/Deformation/VxWrapAlgo.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using OperationTests::expectNear;
using OperationTests::pointSet;

// The expected distance from the centre is (1 - alpha) · old distance + alpha · radius. In the
// first case that is 0.5 · 4 + 0.5 · 2 = 3; in the fourth, 0.5 · 1 + 0.5 · 3 = 2, so a point
// inside the sphere moves outwards.
struct SpherizeCase {
  Vector3f centre;
  float radius, alpha;
  Vector3f in, out;
};

TEST(SpherizeTest, MovesAlongTheDirectionFromTheCentre) {
  const SpherizeCase cases[] = {
      {Vector3f(0, 0, 0), 2.0f, 0.5f, Vector3f(4, 0, 0), Vector3f(3, 0, 0)},
      {Vector3f(0, 0, 0), 2.0f, 1.0f, Vector3f(0, 0, -5), Vector3f(0, 0, -2)},
      {Vector3f(1, 1, 1), 2.0f, 0.0f, Vector3f(4, 5, 6), Vector3f(4, 5, 6)},
      {Vector3f(1, 0, 0), 3.0f, 0.5f, Vector3f(2, 0, 0), Vector3f(3, 0, 0)},
      // A point at the centre has no direction and stays.
      {Vector3f(1, 2, 3), 2.0f, 1.0f, Vector3f(1, 2, 3), Vector3f(1, 2, 3)},
  };
  for (const SpherizeCase& c : cases) {
    VxPolyhedricData ps = pointSet({c.in});
    VxSpherizeAlgo algo;
    algo.setPolyhedra(&ps);
    algo.setSphere(c.centre, c.radius);
    algo.setAlpha(c.alpha);
    algo.spherise();
    expectNear(ps.m_points[0], c.out);
  }
}

TEST(SpherizeTest, WithoutPointsDoesNothing) {
  VxSpherizeAlgo algo;
  algo.setSphere(Vector3f(), 1.0f);
  algo.setAlpha(1.0f);
  // setPolyhedra was not called, so the test passes if this returns without touching any points.
  algo.spherise();
}

// Runs bump on three points with a different axis as normal for each, so a mixed-up index shows as
// a move along the wrong axis. Every test gets a new fixture and so starts from unmoved points.
class BumpTest : public ::testing::Test {
protected:
  void run(const QsBoolArray* selection, float low, float high) {
    VxBumpAlgo algo;
    algo.setPoints(points.data(), int(points.size()), selection);
    algo.setVtxNorm(normals.data());
    algo.setRandomCoeff(coefficients.data());
    algo.setLow(low);
    algo.setHigh(high);
    algo.bump();
  }
  std::vector<Vector3f> points{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)};
  std::vector<Vector3f> normals{Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f(1, 0, 0)};
  // A point moves along its normal by low + coefficient · (high - low), so 0 gives low, 1 gives
  // high and 0.5 the middle.
  std::vector<float> coefficients{0.0f, 0.5f, 1.0f};
};

TEST_F(BumpTest, EqualBoundsMoveEverySelectedPointByTheSameDistance) {
  QsBoolArray selection(3, false);
  selection.set(0);
  selection.set(2);
  // With low equal to high the coefficient drops out, and both selected points move by 0.25.
  run(&selection, 0.25f, 0.25f);
  expectNear(points[0], Vector3f(0, 0, 0.25f));
  expectNear(points[1], Vector3f(1, 0, 0));
  expectNear(points[2], Vector3f(2.25f, 0, 0));
}

TEST_F(BumpTest, CoefficientsBlendFromLowToHigh) {
  run(nullptr, 1.0f, 3.0f);
  expectNear(points[0], Vector3f(0, 0, 1));
  expectNear(points[1], Vector3f(1, 2, 0));
  // The coefficient 1 gives the full 3 along x: 2 + 3 = 5.
  expectNear(points[2], Vector3f(5, 0, 0));
}

TEST_F(BumpTest, DefaultsPushByTheComplementOfTheCoefficient) {
  VxBumpAlgo algo;
  algo.setPoints(points.data(), 3, nullptr);
  algo.setVtxNorm(normals.data());
  algo.setRandomCoeff(coefficients.data());
  algo.bump();  // low 1, high 0
  expectNear(points[0], Vector3f(0, 0, 1));
  expectNear(points[1], Vector3f(1, 0.5f, 0));
  expectNear(points[2], Vector3f(2, 0, 0));
}

TEST_F(BumpTest, AnEmptySelectionMovesEveryPoint) {
  // Present but without a set bit below the count: everything moves. Bits past the count do not
  // make a selection.
  QsBoolArray selection(5, false);
  selection.set(4);
  run(&selection, 1.0f, 1.0f);
  expectNear(points[0], Vector3f(0, 0, 1));
  expectNear(points[1], Vector3f(1, 1, 0));
}

TEST_F(BumpTest, ASelectionShorterThanThePointsLeavesTheRestUnselected) {
  // Holds a bit for point 0 only. Since that bit is set, this is a real selection, and points 1
  // and 2 beyond its end stay put.
  QsBoolArray selection(1, true);
  run(&selection, 1.0f, 1.0f);
  expectNear(points[0], Vector3f(0, 0, 1));
  expectNear(points[1], Vector3f(1, 0, 0));
  expectNear(points[2], Vector3f(2, 0, 0));
}

TEST_F(BumpTest, MissingInputsMoveNothing) {
  // The calls below leave out one input at a time, first the coefficients, then the normals, then
  // the points by a count of 0. They share one algo, so each missing input is restored before the
  // next is removed.
  const std::vector<Vector3f> before = points;
  VxBumpAlgo algo;
  algo.setPoints(points.data(), 3, nullptr);
  algo.setVtxNorm(normals.data());
  algo.bump();  // no coefficients
  algo.setRandomCoeff(coefficients.data());
  algo.setVtxNorm(nullptr);
  algo.bump();
  algo.setVtxNorm(normals.data());
  algo.setPoints(points.data(), 0, nullptr);
  algo.bump();
  for (int i = 0; i < 3; ++i) expectNear(points[i], before[i]);
}

// A 5 x 5 grid of points over [0, 4] x [0, 4] in z = 0 (XY plane), shifted by (1, 2, 3).
VxPolyhedricData flatSquare(const Vector3f& shift) {
  VxPolyhedricData ps;
  // The point in column i of row j has index 5j + i: 10 to 14 are the middle row and 22 is the
  // middle of the top row.
  for (int j = 0; j <= 4; ++j)
    for (int i = 0; i <= 4; ++i) ps.m_points.push_back(Vector3f(float(i), float(j), 0.0f) + shift);
  return ps;
}

// Call this before setPolyhedra, which reads the radius. The value 4 is the width of the square
// and becomes 2 when halved. Mode 1 wraps on a sphere, 2 on a cylinder, and 0 leaves the points
// flat.
void setUpWrap(VxWrapAlgo& algo, int mode) {
  algo.setRadius(4.0f);
  algo.setHeight(4.0f);
  algo.setAltitude(0.0f);
  algo.setInterval(0.0f, 1.0f, 0.0f, 1.0f);
  algo.setMode(mode);
  algo.setPlane(1);
}

TEST(WrapTest, SphereWrapPutsTheBoxOnASphereOfHalfItsWidth) {
  const Vector3f shift(1, 2, 3);
  VxPolyhedricData ps = flatSquare(shift);
  VxWrapAlgo algo;
  setUpWrap(algo, 1);
  algo.setPolyhedra(&ps, nullptr);
  algo.wrap();
  // Centre: the box's minimum corner moved by the radius along both in-plane axes.
  const Vector3f centre = shift + Vector3f(2, 2, 0);
  // Poles and seam included, every point must lie at the halved radius from the centre.
  for (int k = 0; k < ps.getNumPoints(); ++k) EXPECT_NEAR((ps.m_points[k] - centre).norm(), 2.0f, 1e-5f) << k;
  // v = 0 (the bottom row) is the lower pole, v = 1 the upper one; up is the plane's second axis.
  expectNear(ps.m_points[2], centre - Vector3f(0, 2, 0));
  expectNear(ps.m_points[22], centre + Vector3f(0, 2, 0));
  // The middle row is the equator: u runs a full turn, u = 0 and u = 1 meet.
  expectNear(ps.m_points[10], ps.m_points[14]);
  EXPECT_NEAR(ps.m_points[12].y(), centre.y(), 1e-5f);
  // Quarter turns of longitude from theta' = -pi/2 at u = 0.
  expectNear(ps.m_points[10], centre + Vector3f(0, 0, -2));
  // Each column adds 0.25 to u, so point 11 is a quarter turn from point 10 and point 12 lies
  // opposite it.
  expectNear(ps.m_points[11], centre + Vector3f(-2, 0, 0));
  expectNear(ps.m_points[12], centre + Vector3f(0, 0, 2));
}

TEST(WrapTest, CylinderWrapRollsTheWidthRoundTheHeightAxis) {
  VxPolyhedricData ps = flatSquare(Vector3f());
  VxWrapAlgo algo;
  setUpWrap(algo, 2);
  algo.setPolyhedra(&ps, nullptr);
  algo.wrap();
  // The wrap overwrote ps, so the original heights come from a new flat grid.
  const VxPolyhedricData flat = flatSquare(Vector3f());
  for (int k = 0; k < ps.getNumPoints(); ++k) {
    const Vector3f& p = ps.m_points[k];
    // Axis through (2, y, 0) along Y; heights are kept.
    EXPECT_NEAR(std::hypot(p.x() - 2.0f, p.z()), 2.0f, 1e-5f) << k;
    EXPECT_NEAR(p.y(), flat.m_points[k].y(), 1e-5f) << k;
  }
  // The two ends of the bottom row, u = 0 and u = 1, meet after a full turn.
  expectNear(ps.m_points[0], ps.m_points[4]);
}

TEST(WrapTest, SelectionsAndThePlaneModeDecideWhatMoves) {
  struct Case {
    int mode;
    bool present;
    int selected;  // -1: none
  };
  const Case cases[] = {
      {1, true, -1},   // a present, empty selection moves nothing
      {1, false, -1},  // no selection moves everything
      {1, true, 7},
      {0, false, -1},  // the plane wrap leaves the points
      {2, true, 24},
  };
  for (const Case& c : cases) {
    VxPolyhedricData all = flatSquare(Vector3f());
    // Wraps the whole grid without a selection, giving the position each point takes if it moves.
    // Both runs use the same settings, so the comparison below can be exact.
    VxWrapAlgo reference;
    setUpWrap(reference, c.mode);
    reference.setPolyhedra(&all, nullptr);
    reference.wrap();

    VxPolyhedricData ps = flatSquare(Vector3f());
    const VxPolyhedricData before = ps;
    QsBoolArray selection(25, false);
    if (c.selected >= 0) selection.set(c.selected);
    VxWrapAlgo algo;
    setUpWrap(algo, c.mode);
    algo.setPolyhedra(&ps, c.present ? &selection : nullptr);
    algo.wrap();
    int moved = 0;
    for (int k = 0; k < 25; ++k) {
      // A point moves if the mode is not the plane one and either no selection was passed or the
      // point is the selected one.
      const bool moves = c.mode != 0 && (!c.present || k == c.selected);
      moved += ps.m_points[k] != before.m_points[k];
      EXPECT_EQ(ps.m_points[k], moves ? all.m_points[k] : before.m_points[k]) << c.mode << " " << k;
    }
    // The count of moved points is checked only where nothing may move.
    const bool none = c.mode == 0 || (c.present && c.selected < 0);
    EXPECT_TRUE(!none || moved == 0);
  }
}

TEST(WrapTest, EachPreparationHalvesTheRadiusAgain) {
  VxPolyhedricData ps = flatSquare(Vector3f());
  VxWrapAlgo algo;
  setUpWrap(algo, 1);
  algo.setPolyhedra(&ps, nullptr);
  algo.setPolyhedra(&ps, nullptr);  // radius 1, longitude over two turns
  algo.wrap();
  // The work copy was normalised with the halved radius 2 as the width scale.
  EXPECT_NEAR((ps.m_points[0] - Vector3f(1, 1, 0)).norm(), 1.0f, 1e-5f);
}

TEST(WrapTest, PointsChangedSincePreparationAreNotWrapped) {
  VxPolyhedricData ps = flatSquare(Vector3f());
  VxWrapAlgo algo;
  setUpWrap(algo, 1);
  algo.setPolyhedra(&ps, nullptr);
  // The grid now has 26 points while the work copy was prepared from 25, so wrap must leave all of
  // them alone, not just the new one.
  ps.m_points.push_back(Vector3f(9, 9, 9));
  // Copied after the insertion so that the added point is compared too.
  const VxPolyhedricData before = ps;
  algo.wrap();
  for (int k = 0; k < ps.getNumPoints(); ++k) EXPECT_EQ(ps.m_points[k], before.m_points[k]);
}

}  // namespace
