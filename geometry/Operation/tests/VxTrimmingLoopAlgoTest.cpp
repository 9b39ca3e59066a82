#include "geometry/Operation/Tessellation/VxTrimmingLoopAlgo.h"

#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxTrimmingCurveData.h"
#include "geometry/Data/Geometry/VxTrimmingLoopData.h"
#include "geometry/Operation/tests/NurbsCurveRecords.h"
#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using OperationTests::nearly;

// The plane z = 1 over [0, 2]² as a bilinear record: S(u, v) = (2u, 2v, 1) on [0, 1]².
VxNurbsSurfaceData plane() {
  VxQuadMeshData grid;
  grid.m_nbColumns = 2;
  grid.m_nbRows = 2;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) grid.m_points.push_back(Vector3f(2.0f * float(i), 2.0f * float(j), 1));
  VxNurbsSurfaceData data;
  EXPECT_TRUE(data.setCanonical(grid, 1, 1, false));
  return data;
}

// The loop of the curves on the surface (both the caller's), set on a tracer.
struct LoopTracer {
  LoopTracer(VxNurbsSurfaceData& surface, QsArray<VxNurbsCurveData*> uvCurves) : curves(std::move(uvCurves)) {
    loop.m_UVCurves = &curves;
    loop.m_surface = &surface;
    algo.setTrimmingLoop(&loop);
  }
  QsArray<VxNurbsCurveData*> curves;
  VxTrimmingLoopData loop;
  VxTrimmingLoopAlgo algo;
};

TEST(VxTrimmingLoopAlgoTest, TraceGivesTheEndsAndSharedJunctions) {
  VxNurbsSurfaceData surface = plane();
  VxNurbsCurveData a = segmentRecord(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
  VxNurbsCurveData b = segmentRecord(Vector3f(1, 0, 0), Vector3f(1, 1, 0));
  VxTrimmingCurveData one;
  one.setSurface(&surface);
  one.setUVCurve(&a);
  VxPolylineData out;
  VxTrimmingLoopAlgo::traceTrimmingCurve(out, one, 2);
  ASSERT_EQ(out.getNumPoints(), 2);
  EXPECT_TRUE(nearly(out.getPoint(0), Vector3f(0, 0, 1)));
  EXPECT_TRUE(nearly(out.getPoint(1), Vector3f(2, 0, 1)));
  VxTrimmingLoopAlgo::traceTrimmingCurve(out, one, 0);
  EXPECT_EQ(out.getNumPoints(), 2);

  LoopTracer loop(surface, {&a, &b});
  VxTrimmingLoopAlgo& algo = loop.algo;
  algo.buildCurve(out, 3);
  // Two curves of two control points at three points each: six points a curve.
  ASSERT_EQ(out.getNumPoints(), 12);
  EXPECT_TRUE(nearly(out.getPoint(5), out.getPoint(6)));
  EXPECT_TRUE(nearly(out.getPoint(11), Vector3f(2, 2, 1)));
  algo.buildCurve(out, -2);
  EXPECT_EQ(out.getNumPoints(), 0);
}

// Each member of the loop's kit form is traced with the control-point count of its own record:
// a line of two points then a quadratic of three, in loop order.
TEST(VxTrimmingLoopAlgoTest, EachCurveTakesItsOwnControlPointCount) {
  VxNurbsSurfaceData surface = plane();
  VxNurbsCurveData line = segmentRecord(Vector3f(0, 0, 0), Vector3f(1, 0, 0));
  VxNurbsCurveData arch = curveRecord({{1, 0, 0}, {1, 0.5f, 0}, {0, 1, 0}}, 2, {0, 1}, {3, 3});
  LoopTracer loop(surface, {&line, &arch});
  VxPolylineData out;
  loop.algo.buildCurve(out, 2);
  ASSERT_EQ(out.getNumPoints(), 2 * 2 + 2 * 3);
  EXPECT_TRUE(nearly(out.getPoint(0), Vector3f(0, 0, 1)));
  EXPECT_TRUE(nearly(out.getPoint(3), Vector3f(2, 0, 1)));
  EXPECT_TRUE(nearly(out.getPoint(4), Vector3f(2, 0, 1)));
  EXPECT_TRUE(nearly(out.getPoint(9), Vector3f(0, 2, 1)));
}

}  // namespace
