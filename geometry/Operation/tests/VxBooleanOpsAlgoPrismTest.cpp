#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/BoundingBox.h"
#include "core/MatRot4f.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxSolidaneLog.h"
#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"
#include "geometry/Operation/tests/BooleanTestHelpers.h"
#include "geometry/Operation/tests/TestHelpers.h"

using BooleanTests::closedAndOriented;
using BooleanTests::volume6;
using OperationTests::expectNear;

namespace {

std::vector<std::string> prismLog;
void keepPrismLog(const char* line) { prismLog.push_back(line); }

// Collects the library log while it lives.
struct PrismLogLines {
  PrismLogLines() : previous(VxSolidaneLog::m_outFunction) {
    prismLog.clear();
    VxSolidaneLog::m_outFunction = keepPrismLog;
  }
  ~PrismLogLines() { VxSolidaneLog::m_outFunction = previous; }
  void (*previous)(const char*);
};

VxPolylineData prismPolyline(std::initializer_list<Vector3f> points, bool closed) {
  VxPolylineData line;
  line.m_points = points;
  line.m_closed = closed;
  return line;
}

VxPolylineSetData prismSet(std::initializer_list<VxPolylineData> polylines) {
  VxPolylineSetData set;
  for (const VxPolylineData& p : polylines) set.addPolyline(p);
  return set;
}

BoundingBox boxOf(const QsArray<Vector3f>& points) {
  BoundingBox box;
  for (const Vector3f& p : points) box.add(p);
  return box;
}

// The unit square at height 2, over a grid lying in z = 0 from -1 to 2.
const BoundingBox kSquareBox(Vector3f(0, 0, 2), Vector3f(1, 1, 2));
const BoundingBox kGridBox(Vector3f(-1, -1, 0), Vector3f(2, 2, 0));

}  // namespace

TEST(VxBooleanOpsAlgoPrismTest, ExtremitiesLieOneUnitBeyondBothBoxes) {
  struct Case {
    Vector3f direction;
    Vector3f first, second;
  };
  const Case cases[] = {
      // Looking down: first above the square, second below the grid.
      {{0, 0, -1}, {0.5f, 0.5f, 3}, {0.5f, 0.5f, -1}},
      {{0, 0, 1}, {0.5f, 0.5f, -1}, {0.5f, 0.5f, 3}},
      // Sideways the x extent of the grid decides.
      {{1, 0, 0}, {-2, 0.5f, 2}, {3, 0.5f, 2}},
      // A zero direction is taken as +z.
      {{0, 0, 0}, {0.5f, 0.5f, -1}, {0.5f, 0.5f, 3}},
  };
  for (const Case& c : cases) {
    Vector3f first, second;
    VxBooleanOpsAlgo::computeExtrudeExtremities(first, second, kSquareBox, kGridBox, c.direction);
    expectNear(first, c.first, 1e-5f);
    expectNear(second, c.second, 1e-5f);
  }
  // Without a surface box, the curve box alone.
  Vector3f first, second;
  VxBooleanOpsAlgo::computeExtrudeExtremities(first, second, kSquareBox, BoundingBox(), Vector3f(0, 0, -1));
  expectNear(first, Vector3f(0.5f, 0.5f, 3), 1e-5f);
  expectNear(second, Vector3f(0.5f, 0.5f, 1), 1e-5f);
}

TEST(VxBooleanOpsAlgoPrismTest, ProjectionFlattensAcrossTheDirectionAndTurnsBack) {
  const VxPolylineData line = prismPolyline({{0, 0, 2}, {1, 0, 2.5f}, {1, 1, 3}}, false);
  VxPolylineData flat;
  MatRot4f back;
  ASSERT_TRUE(VxBooleanOpsAlgo::cleanAndProjectPolyline(flat, back, VxPolylineDataPtr(line), kSquareBox,
                                                        Vector3f(0, 0, 1), kGridBox, true, false, true));
  ASSERT_EQ(flat.m_points.size(), 3);
  // The curve box's centre is the origin of the flat outline.
  expectNear(flat.m_points[0], Vector3f(-0.5f, -0.5f, 0));
  expectNear(flat.m_points[2], Vector3f(0.5f, 0.5f, 0));
  // Back into the plane through the centre across the direction.
  expectNear(back * flat.m_points[1], Vector3f(1, 0, 2));

  // Fewer than two points: refused, out untouched.
  const VxPolylineData single = prismPolyline({{0, 0, 0}}, false);
  EXPECT_FALSE(VxBooleanOpsAlgo::cleanAndProjectPolyline(flat, back, VxPolylineDataPtr(single), kSquareBox,
                                                         Vector3f(0, 0, 1), kGridBox, true, true, true));
  EXPECT_EQ(flat.m_points.size(), 3);

  // A last point repeating the first closes the outline.
  const VxPolylineData loop = prismPolyline({{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 0, 2}}, false);
  ASSERT_TRUE(VxBooleanOpsAlgo::cleanAndProjectPolyline(flat, back, VxPolylineDataPtr(loop), kSquareBox,
                                                        Vector3f(0, 0, 1), kGridBox, true, true, true));
  EXPECT_TRUE(flat.m_closed);
  EXPECT_EQ(flat.m_points.size(), 3);
}

TEST(VxBooleanOpsAlgoPrismTest, OpenEndsInsideTheSurfaceAreExtendedByItsDiagonal) {
  const float diagonal = std::sqrt(18.0f);
  struct Case {
    VxPolylineData line;
    std::vector<Vector3f> flat;  // around the curve box centre (0.5, 0.5)
  };
  const Case cases[] = {
      // Both ends inside the grid.
      {prismPolyline({{0, 0.5f, 2}, {1, 0.5f, 2}}, false),
       {{-0.5f - diagonal, 0, 0}, {-0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f + diagonal, 0, 0}}},
      // The first end outside (x = -3): only the last is extended.
      {prismPolyline({{-3, 0.5f, 2}, {1, 0.5f, 2}}, false), {{-3.5f, 0, 0}, {0.5f, 0, 0}, {0.5f + diagonal, 0, 0}}},
  };
  for (const Case& c : cases) {
    VxPolylineData flat;
    MatRot4f back;
    ASSERT_TRUE(VxBooleanOpsAlgo::cleanAndProjectPolyline(flat, back, VxPolylineDataPtr(c.line), kSquareBox,
                                                          Vector3f(0, 0, -1), kGridBox, true, true, true));
    ASSERT_EQ(flat.m_points.size(), static_cast<int>(c.flat.size()));
    // Looking down turns the plane over; compare distances from the curve box's centre.
    for (size_t k = 0; k < c.flat.size(); ++k)
      EXPECT_NEAR(flat.m_points[static_cast<int>(k)].norm(), std::fabs(c.flat[k].x()), 1e-4f);
    // The line stays straight: every point on the line through the first two.
    const Vector3f along = flat.m_points[1] - flat.m_points[0];
    for (const Vector3f& p : flat.m_points) EXPECT_NEAR(along.cross(p - flat.m_points[0]).norm(), 0.0f, 1e-3f);
  }
  // A closed outline is never extended.
  const VxPolylineData square = prismPolyline({{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}}, true);
  VxPolylineData flat;
  MatRot4f back;
  ASSERT_TRUE(VxBooleanOpsAlgo::cleanAndProjectPolyline(flat, back, VxPolylineDataPtr(square), kSquareBox,
                                                        Vector3f(0, 0, -1), kGridBox, true, true, true));
  EXPECT_EQ(flat.m_points.size(), 4);
}

TEST(VxBooleanOpsAlgoPrismTest, OutlinesThatCrossOrFoldBackAreRefused) {
  struct Case {
    const char* name;
    VxPolylineData line;
    bool accepted;
  };
  const Case cases[] = {
      {"square", prismPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true), true},
      {"figure eight", prismPolyline({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, true), false},
      {"open crossing", prismPolyline({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, false), false},
      {"folds back", prismPolyline({{0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}}, false), false},
      // Only the closing segment (3 -> 0) crosses another one (1 -> 2).
      {"closing segment crosses", prismPolyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {3, 1, 0}}, true), false},
      // Open, the same points do not cross.
      {"open without closing segment", prismPolyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {3, 1, 0}}, false), true},
      {"two points", prismPolyline({{0, 0, 0}, {1, 0, 0}}, false), true},
  };
  for (const Case& c : cases) {
    PrismLogLines log;
    VxPolylineData flat;
    MatRot4f back;
    const bool accepted = VxBooleanOpsAlgo::cleanAndProjectPolyline(
        flat, back, VxPolylineDataPtr(c.line), BoundingBox(Vector3f(0, 0, 0), Vector3f(1, 1, 0)), Vector3f(0, 0, 1),
        BoundingBox(), true, false, true);
    EXPECT_EQ(accepted, c.accepted) << c.name;
    EXPECT_EQ(prismLog, c.accepted ? std::vector<std::string>{} : std::vector<std::string>{"BOOL : INTERSECTION"})
        << c.name;
  }
}

TEST(VxBooleanOpsAlgoPrismTest, SquareAboveAGridBecomesACappedBoxThroughIt) {
  for (bool clockwise : {false, true}) {
    VxPolylineData square = prismPolyline({{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}}, true);
    if (clockwise) square.m_points.reverse();
    Vector3f first, second;
    VxBooleanOpsAlgo::computeExtrudeExtremities(first, second, kSquareBox, kGridBox, Vector3f(0, 0, -1));
    VxFaceSetData prism;
    ASSERT_TRUE(VxBooleanOpsAlgo::computePolylineExtrusion(prism, prismSet({square}), kSquareBox, kGridBox, first,
                                                           second));
    EXPECT_EQ(prism.getNumFaces(), 6);
    const BoundingBox box = boxOf(prism.m_points);
    expectNear(box.min, Vector3f(0, 0, -1), 1e-5f);
    expectNear(box.max, Vector3f(1, 1, 3), 1e-5f);
    EXPECT_TRUE(closedAndOriented(prism)) << clockwise;
    // Facing out whichever way the outline turns: volume 1 x 1 x 4.
    EXPECT_NEAR(volume6(prism) / 6.0, 4.0, 1e-4) << clockwise;
  }
}

TEST(VxBooleanOpsAlgoPrismTest, OpenLinesBecomeRibbonsAndEqualEndsSweepAlongX) {
  // An open line over the grid: a ribbon of three quads (extended at both ends), not capped.
  const VxPolylineData line = prismPolyline({{0, 0.5f, 2}, {1, 0.5f, 2}}, false);
  VxFaceSetData ribbon;
  ASSERT_TRUE(VxBooleanOpsAlgo::computePolylineExtrusion(ribbon, prismSet({line}), kSquareBox, kGridBox,
                                                         Vector3f(0.5f, 0.5f, 3), Vector3f(0.5f, 0.5f, -1)));
  EXPECT_EQ(ribbon.getNumFaces(), 3);
  const BoundingBox box = boxOf(ribbon.m_points);
  EXPECT_LT(box.min.x(), -1.0f);  // past the grid on both sides
  EXPECT_GT(box.max.x(), 2.0f);

  // Equal extremities: the sweep runs along +x, the outline flattened across it.
  const VxPolylineData square = prismPolyline({{0, 0, 2}, {0, 1, 2}, {0, 1, 3}, {0, 0, 3}}, true);
  VxFaceSetData prism;
  const Vector3f at(0, 0.5f, 2.5f);
  ASSERT_TRUE(VxBooleanOpsAlgo::computePolylineExtrusion(
      prism, prismSet({square}), BoundingBox(Vector3f(0, 0, 2), Vector3f(0, 1, 3)), BoundingBox(), at, at));
  EXPECT_EQ(prism.getNumFaces(), 6);
  const BoundingBox flat = boxOf(prism.m_points);
  EXPECT_NEAR(flat.max.x() - flat.min.x(), 0.0f, 1e-5f);  // both ends at the same place
  EXPECT_NEAR(flat.max.y() - flat.min.y(), 1.0f, 1e-5f);
  EXPECT_NEAR(flat.max.z() - flat.min.z(), 1.0f, 1e-5f);
}

TEST(VxBooleanOpsAlgoPrismTest, OneBadOutlineRefusesTheWholeSet) {
  PrismLogLines log;
  const VxPolylineData square = prismPolyline({{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}}, true);
  const VxPolylineData eight = prismPolyline({{0, 0, 2}, {1, 1, 2}, {1, 0, 2}, {0, 1, 2}}, true);
  for (const VxPolylineSetData& set : {prismSet({square, eight, square}), prismSet({square, VxPolylineData()})}) {
    VxFaceSetData prisms = BooleanTests::boxMesh(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(VxBooleanOpsAlgo::computePolylineExtrusion(prisms, set, kSquareBox, kGridBox,
                                                            Vector3f(0.5f, 0.5f, 3), Vector3f(0.5f, 0.5f, -1)));
    EXPECT_EQ(prisms.getNumFaces(), 0);
  }
  EXPECT_EQ(prismLog, std::vector<std::string>{"BOOL : INTERSECTION"});
}
