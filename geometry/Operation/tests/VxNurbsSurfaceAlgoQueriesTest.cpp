#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"
#include "geometry/Operation/tests/NurbsCurveRecords.h"
#include "geometry/Operation/tests/TestHelpers.h"
#include "platform/kit/IwBrep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using OperationTests::expectNear;

const Vector3f kNotWritten(-7, -7, -7);
const float kNotANumber = std::numeric_limits<float>::quiet_NaN();

// The clamped surface over [0, 1]² of the grid point(i, j), nU × nV points (u index i), no loop.
std::unique_ptr<VxTrimmedSurfaceData> trimmedGrid(int nU, int nV, int degree,
                                                  const std::function<Vector3f(int, int)>& point) {
  VxQuadMeshData grid;
  grid.m_nbColumns = nU;
  grid.m_nbRows = nV;
  for (int j = 0; j < nV; ++j)
    for (int i = 0; i < nU; ++i) grid.m_points.push_back(point(i, j));
  auto data = std::make_unique<VxTrimmedSurfaceData>();
  EXPECT_TRUE(data->setCanonical(grid, degree, degree, false));
  return data;
}

// S(u, v) = (2u, 2v, 4uv) · scale: the bilinear grid of (i, j, ij) is exact for this product.
std::unique_ptr<VxTrimmedSurfaceData> scaledSaddle(float scale = 1.0f) {
  return trimmedGrid(3, 3, 1, [scale](int i, int j) { return Vector3f(float(i), float(j), float(i * j)) * scale; });
}
Vector3f saddlePoint(double u, double v) { return Vector3f(float(2 * u), float(2 * v), float(4 * u * v)); }
// Su × Sv = (-8v, -8u, 4), made unit.
Vector3f saddleNormal(double u, double v) {
  const Vector3f n(float(-8 * v), float(-8 * u), 4.0f);
  return n / n.norm();
}

// A loop of straight UV segments through the corners, in order and closed.
VxNurbsLoopData* uvLoop(const std::vector<Vector3f>& corners) {
  auto* loop = new VxNurbsLoopData;
  for (size_t k = 0; k < corners.size(); ++k)
    loop->addCurve(new VxNurbsCurveData(segmentRecord(corners[k], corners[(k + 1) % corners.size()])), true, true);
  return loop;
}

}  // namespace

TEST(VxNurbsSurfaceAlgoQueriesTest, WithoutSurfaceNothingIsAnsweredOrWritten) {
  VxNurbsSurfaceAlgo algo;
  Vector3f point = kNotWritten, uv = kNotWritten;
  const QsLine line(Vector3f(0.5f, 0.5f, -1), Vector3f(0, 0, 1), true);
  EXPECT_FALSE(algo.computePoint(point, Vector3f(0.5f, 0.5f, 0)));
  EXPECT_FALSE(algo.getNormal(point, Vector3f(0.5f, 0.5f, 0)));
  EXPECT_FALSE(algo.getLineIntersection(point, uv, line, 0.001f));
  EXPECT_FALSE(algo.getLineIntersectionFast(point, uv, line, 0.001f));
  EXPECT_FALSE(algo.getCurveIntersection(point, uv, segmentRecord({0, 0, -1}, {0, 0, 1}), 0.001f));
  EXPECT_EQ(point, kNotWritten);
  EXPECT_EQ(uv, kNotWritten);
  EXPECT_EQ(algo.getResultSurfaceDataType(), nullptr);
  EXPECT_EQ(algo.getResultSurfaceDataTypeFromBrep(), nullptr);

  int loop = -5, curve = -5;
  float distance = -5;
  EXPECT_EQ(algo.getClosestTrimmingCurve(loop, curve, distance, Vector3f(0, 0, 0)), 0);
  EXPECT_EQ(loop, -5);
  EXPECT_EQ(curve, -5);
  EXPECT_EQ(distance, -5);

  const QsArray<float> one(1, 0.5f);
  const QsArray<float>* u = nullptr;
  const QsArray<float>* v = nullptr;
  EXPECT_FALSE(algo.createGoodParams(&one, nullptr, u, v));
  EXPECT_EQ(u, nullptr);
  EXPECT_EQ(v, nullptr);

  EXPECT_EQ(algo.setTrimmedSurfData(nullptr), 1001);
  EXPECT_EQ(algo.updateIwCache(), 1001);
  EXPECT_EQ(algo.getResultSurfaceDataTypeFromBrep(), nullptr);
}

TEST(VxNurbsSurfaceAlgoQueriesTest, PointsInsideTheRecordsRangeEndsIncluded) {
  // The record's range is narrower than its knots: the test reads the range, not the kit domain.
  auto surface = scaledSaddle();
  ASSERT_TRUE(surface->setUStartEnd(0.25f, 0.75f));
  VxNurbsSurfaceAlgo algo;
  ASSERT_EQ(algo.setTrimmedSurfData(surface.get()), 1000);
  const float hair = 1e-6f;
  struct Case {
    float u, v;
    bool inside;
  };
  const Case cases[] = {
      {0.25f, 0.0f, true},         {0.75f, 1.0f, true},         {0.5f, 0.5f, true},
      {0.75f + hair, 0.5f, false}, {0.25f - hair, 0.5f, false}, {0.5f, 1.0f + hair, false},
      {0.5f, -hair, false},        {0.9f, 0.5f, false},         {kNotANumber, 0.5f, false},
      {0.5f, kNotANumber, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
    Vector3f point = kNotWritten;
    EXPECT_EQ(algo.computePoint(point, Vector3f(c.u, c.v, 0)), c.inside);
    if (c.inside)
      expectNear(point, saddlePoint(c.u, c.v));
    else
      EXPECT_EQ(point, kNotWritten);
  }
}

TEST(VxNurbsSurfaceAlgoQueriesTest, NormalsWithoutRangeTest) {
  auto surface = scaledSaddle();
  ASSERT_TRUE(surface->setUStartEnd(0.25f, 0.75f));
  VxNurbsSurfaceAlgo algo;
  ASSERT_EQ(algo.setTrimmedSurfData(surface.get()), 1000);
  for (const Vector3f& uv : {Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0), Vector3f(0.9f, 0.2f, 0)}) {
    Vector3f normal = kNotWritten;
    EXPECT_TRUE(algo.getNormal(normal, uv));
    expectNear(normal, saddleNormal(uv.x(), uv.y()));
  }
  Vector3f normal = kNotWritten;
  EXPECT_FALSE(algo.getNormal(normal, Vector3f(kNotANumber, 0.5f, 0)));
  EXPECT_EQ(normal, kNotWritten);

  // A row collapsed to one point: no normal along it.
  auto cone = trimmedGrid(3, 2, 1, [](int i, int j) { return Vector3f(float(i * j), float(j), float(i * i * j)); });
  ASSERT_EQ(algo.setTrimmedSurfData(cone.get()), 1000);
  EXPECT_FALSE(algo.getNormal(normal, Vector3f(0.5f, 0, 0)));
  EXPECT_EQ(normal, kNotWritten);
  EXPECT_TRUE(algo.getNormal(normal, Vector3f(0.5f, 1, 0)));
}

TEST(VxNurbsSurfaceAlgoQueriesTest, LineIntersectionTakesTheFirstHit) {
  auto surface = scaledSaddle();
  VxNurbsSurfaceAlgo algo;
  ASSERT_EQ(algo.setTrimmedSurfData(surface.get()), 1000);
  using Query = bool (VxNurbsSurfaceAlgo::*)(Vector3f&, Vector3f&, const QsLine&, float) const;
  for (Query query : {&VxNurbsSurfaceAlgo::getLineIntersection, &VxNurbsSurfaceAlgo::getLineIntersectionFast}) {
    // Straight down through S(0.25, 0.75).
    Vector3f point = kNotWritten, uv = kNotWritten;
    EXPECT_TRUE((algo.*query)(point, uv, QsLine(Vector3f(0.5f, 1.5f, 9), Vector3f(0, 0, -1), true), 0.001f));
    expectNear(point, saddlePoint(0.25, 0.75));
    expectNear(uv, Vector3f(0.25f, 0.75f, 0));

    // Along the diagonal plane x = y the surface is z = x²: the line z = 1 meets it at x = 1
    // (u = 0.5), and beyond the domain at x = -1; from x = 3 down it is found at x = 1 first.
    point = kNotWritten;
    EXPECT_TRUE((algo.*query)(point, uv, QsLine(Vector3f(3, 3, 1), Vector3f(-1, -1, 0), true), 0.001f));
    expectNear(point, Vector3f(1, 1, 1), 1e-4f);
    expectNear(uv, Vector3f(0.5f, 0.5f, 0), 1e-4f);

    // Misses and lines the kit refuses leave the outputs alone.
    const QsLine misses[] = {QsLine(Vector3f(5, 5, 0), Vector3f(0, 0, 1), true),
                             QsLine(Vector3f(1, 1, 0), Vector3f(0, 0, 0), true),
                             QsLine(Vector3f(kNotANumber, 1, 0), Vector3f(0, 0, 1), true)};
    QuietKit quiet;
    for (const QsLine& line : misses) {
      point = uv = kNotWritten;
      EXPECT_FALSE((algo.*query)(point, uv, line, 0.001f));
      EXPECT_EQ(point, kNotWritten);
      EXPECT_EQ(uv, kNotWritten);
    }
  }
}

TEST(VxNurbsSurfaceAlgoQueriesTest, CurveIntersection) {
  auto surface = scaledSaddle();
  VxNurbsSurfaceAlgo algo;
  ASSERT_EQ(algo.setTrimmedSurfData(surface.get()), 1000);
  Vector3f point = kNotWritten, uv = kNotWritten;
  EXPECT_TRUE(algo.getCurveIntersection(point, uv, segmentRecord({0.5f, 1.5f, 9}, {0.5f, 1.5f, -9}), 0.001f));
  expectNear(point, saddlePoint(0.25, 0.75), 1e-4f);
  expectNear(uv, Vector3f(0.25f, 0.75f, 0), 1e-5f);

  QuietKit quiet;
  const VxNurbsCurveData misses[] = {segmentRecord({5, 5, -1}, {5, 5, 1}),
                                     // Stops short of the surface.
                                     segmentRecord({0.5f, 1.5f, 9}, {0.5f, 1.5f, 1}), VxNurbsCurveData()};
  for (const VxNurbsCurveData& curve : misses) {
    point = uv = kNotWritten;
    EXPECT_FALSE(algo.getCurveIntersection(point, uv, curve, 0.001f));
    EXPECT_EQ(point, kNotWritten);
    EXPECT_EQ(uv, kNotWritten);
  }
}

TEST(VxNurbsSurfaceAlgoQueriesTest, TrimmedSurfaceFace) {
  // A square hole-free loop inside the domain: the face is trimmed, the queries read its surface.
  auto surface = scaledSaddle();
  surface->addLoop(uvLoop({{0.2f, 0.2f, 0}, {0.8f, 0.2f, 0}, {0.8f, 0.8f, 0}, {0.2f, 0.8f, 0}}), true);
  VxNurbsSurfaceAlgo algo;
  EXPECT_EQ(algo.setTrimmedSurfData(surface.get()), 1000);
  EXPECT_EQ(algo.getResultSurfaceDataType(), VxFaceSetData::getDataClassType());
  EXPECT_EQ(algo.getResultSurfaceDataTypeFromBrep(), VxFaceSetData::getDataClassType());
  Vector3f point;
  EXPECT_TRUE(algo.computePoint(point, Vector3f(0.5f, 0.25f, 0)));
  expectNear(point, saddlePoint(0.5, 0.25));

  auto plain = scaledSaddle();
  EXPECT_EQ(algo.setTrimmedSurfData(plain.get()), 1000);
  EXPECT_EQ(algo.getResultSurfaceDataType(), VxQuadMeshData::getDataClassType());
  EXPECT_EQ(algo.getResultSurfaceDataTypeFromBrep(), VxQuadMeshData::getDataClassType());
}

TEST(VxNurbsSurfaceAlgoQueriesTest, RefillQueriesTheNewSurfaceAndLeavesABorrowedBrepAlone) {
  auto first = scaledSaddle(), second = scaledSaddle(2.0f);
  VxNurbsSurfaceAlgo algo;
  ASSERT_EQ(algo.setTrimmedSurfData(first.get()), 1000);
  Vector3f point;
  ASSERT_TRUE(algo.computePoint(point, Vector3f(0.5f, 0.5f, 0)));
  expectNear(point, saddlePoint(0.5, 0.5));

  // A borrowed b-rep for tessellation: the surface of the queries stays alive and unchanged.
  VxIwBrepData borrowed;
  ASSERT_EQ(borrowed.fillWithOneNURBS(*first, false, true, nullptr), 1000);
  ASSERT_TRUE(algo.setBrepData(&borrowed));
  ASSERT_TRUE(algo.computePoint(point, Vector3f(0.5f, 0.5f, 0)));
  expectNear(point, saddlePoint(0.5, 0.5));

  // The second surface is queried, and the borrowed b-rep keeps its one face.
  ASSERT_EQ(algo.setTrimmedSurfData(second.get()), 1000);
  ASSERT_TRUE(algo.computePoint(point, Vector3f(0.5f, 0.5f, 0)));
  expectNear(point, saddlePoint(0.5, 0.5) * 2.0f);
  IwTA<IwFace*> faces;
  borrowed.getIwBrep()->GetFaces(faces);
  EXPECT_EQ(faces.GetSize(), 1u);

  // Filled again from the same record: still one face, the first surface's.
  ASSERT_EQ(algo.setTrimmedSurfData(first.get()), 1000);
  ASSERT_TRUE(algo.computePoint(point, Vector3f(0.5f, 0.5f, 0)));
  expectNear(point, saddlePoint(0.5, 0.5));
  EXPECT_EQ(algo.getResultSurfaceDataTypeFromBrep(), VxQuadMeshData::getDataClassType());
}

TEST(VxNurbsSurfaceAlgoQueriesTest, ARecordTheConverterRefusesLeavesNoSurface) {
  auto good = scaledSaddle();
  VxNurbsSurfaceAlgo algo;
  ASSERT_EQ(algo.setTrimmedSurfData(good.get()), 1000);
  // Knots that do not match the grid.
  auto bad = scaledSaddle();
  bad->getUKnots()->push_back(2.0f);
  bad->getUKnotsMult()->push_back(1);
  QuietKit quiet;
  EXPECT_EQ(algo.setTrimmedSurfData(bad.get()), 1001);
  Vector3f point = kNotWritten;
  EXPECT_FALSE(algo.computePoint(point, Vector3f(0.5f, 0.5f, 0)));
  EXPECT_EQ(point, kNotWritten);
  EXPECT_EQ(algo.getResultSurfaceDataTypeFromBrep(), nullptr);
}

TEST(VxNurbsSurfaceAlgoQueriesTest, GoodParamsNeedTwoValues) {
  auto surface = scaledSaddle();
  VxNurbsSurfaceAlgo algo;
  ASSERT_EQ(algo.setTrimmedSurfData(surface.get()), 1000);
  const QsArray<float> one(1, 0.5f), two(2, 0.5f);
  struct Case {
    const QsArray<float>* given;
    bool kept;
  };
  const Case cases[] = {{nullptr, false}, {&one, false}, {&two, true}};
  for (const Case& cu : cases)
    for (const Case& cv : cases) {
      const QsArray<float>* u = nullptr;
      const QsArray<float>* v = nullptr;
      EXPECT_TRUE(algo.createGoodParams(cu.given, cv.given, u, v));
      EXPECT_EQ(u, cu.kept ? cu.given : surface->getUKnots());
      EXPECT_EQ(v, cv.kept ? cv.given : surface->getVKnots());
    }
  // Without a trimmed surface, two given lists still answer.
  VxNurbsSurfaceAlgo fresh;
  const QsArray<float>* u = nullptr;
  const QsArray<float>* v = nullptr;
  EXPECT_TRUE(fresh.createGoodParams(&two, &two, u, v));
  EXPECT_EQ(u, &two);
  EXPECT_EQ(v, &two);
}

TEST(VxNurbsSurfaceAlgoQueriesTest, ClosestTrimmingCurveByControlPolygon) {
  auto surface = scaledSaddle();
  VxNurbsSurfaceAlgo algo;
  ASSERT_EQ(algo.setTrimmedSurfData(surface.get()), 1000);
  int loop = -5, curve = -5;
  float distance = -5;
  EXPECT_EQ(algo.getClosestTrimmingCurve(loop, curve, distance, Vector3f(0.5f, 0.5f, 0)), 0);
  EXPECT_EQ(distance, 3.4028235e38f);
  EXPECT_EQ(loop, -5);
  EXPECT_EQ(curve, -5);

  // Loop 0: the square (0.1 … 0.9)²; loop 1: a triangle near (0.5, 0.5) with an empty curve first.
  surface->addLoop(uvLoop({{0.1f, 0.1f, 0}, {0.9f, 0.1f, 0}, {0.9f, 0.9f, 0}, {0.1f, 0.9f, 0}}), true);
  VxNurbsLoopData* inner = uvLoop({{0.4f, 0.4f, 0}, {0.6f, 0.4f, 0}, {0.5f, 0.6f, 0}});
  inner->m_curves[0]->getCVs()->m_points.clear();
  surface->addLoop(inner, true);
  // The kit refuses the empty curve; the query reads the record alone.
  QuietKit quiet;
  EXPECT_EQ(algo.setTrimmedSurfData(surface.get()), 1001);
  struct Case {
    Vector3f point;
    int loop, curve;
    float distance;
  };
  const Case cases[] = {
      {{0.5f, 0.15f, 0}, 0, 0, 0.05f},  // nearest the bottom side
      {{0.95f, 0.5f, 0}, 0, 1, 0.05f},
      {{0.1f, 0.1f, 0}, 0, 0, 0.0f},    // a corner: the bottom and the left side tie, the first wins
      {{0.52f, 0.5f, 0}, 1, 1, 0.0268328f},  // the empty bottom curve (distance 0) is passed over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop * 10 + c.curve);
    EXPECT_EQ(algo.getClosestTrimmingCurve(loop, curve, distance, c.point), 0);
    EXPECT_EQ(loop, c.loop);
    EXPECT_EQ(curve, c.curve);
    EXPECT_NEAR(distance, c.distance, 1e-5f);
  }
}
