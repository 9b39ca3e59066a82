/*
 * Checks the conversions between the Vx geometry records and the Iw kit objects in both
 * directions: point arrays, polylines, boxes, NURBS curves and surfaces, and trimmed faces. The
 * usual path is to build a small record, convert it to the kit, inspect the kit object, then
 * convert back and compare with the start. Inputs are chosen so that expected numbers can be
 * worked out by hand. Status 1000 is expected for a finished conversion and 1001 for a refused
 * one, and refusals are also checked for leaving the target as it was. The trimmed surface tests
 * work on faces built inside a b-rep.
 */
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"

#include "core/BoundingBox.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwSurface.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Collects the kit's error reports while a test runs.
class ErrorReports {
public:
  ErrorReports() : m_previous(iwos_SetErrorSink(&record)) { codes().clear(); }
  ~ErrorReports() { iwos_SetErrorSink(m_previous); }
  static std::vector<int32_t>& codes() {
    static std::vector<int32_t> list;
    return list;
  }

private:
  static void record(int32_t code, const char*, int32_t, const char*) { codes().push_back(code); }
  IwErrorSink m_previous;
};

// A cubic Bezier segment over [0, 1], optionally rational.
VxNurbsCurveData cubic(bool rational) {
  // Knots 0 and 1 with multiplicity 4 each give 8 knots, which matches 4 points + degree 3 + 1.
  // Changing the points or the degree means changing the multiplicities too. Without the rational
  // flag no weights are set.
  VxNurbsCurveData data;
  data.setDegree(3);
  data.getCVs()->m_points = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
  *data.getKnots() = {0, 1};
  *data.getKnotsMult() = {4, 4};
  if (rational) *data.getWeights() = {1, 2, 2, 1};
  data.setStartEnd(0, 1);
  return data;
}

// A bilinear-by-linear surface of nU columns (u) and nV rows (v) with point (i, j) = (i, j, i·j).
VxNurbsSurfaceData grid(int nU, int nV) {
  VxNurbsSurfaceData data;
  VxQuadMeshData& cvs = *data.getCVs();
  cvs.m_nbColumns = nU;
  cvs.m_nbRows = nV;
  // Points go in row by row with u running fastest, so point (i, j) sits at index j·nU + i. The
  // kit layout differs, and the surface tests depend on that.
  for (int j = 0; j < nV; ++j)
    for (int i = 0; i < nU; ++i) cvs.m_points.push_back(Vector3f(float(i), float(j), float(i * j)));
  data.setUDegree(1);
  data.setVDegree(1);
  QsArray<float> uKnots, vKnots;
  QsArray<int> uMults, vMults;
  // End knots count twice and inner ones once, as a clamped degree 1 direction needs. For nU = 3
  // the knots are 0, 1, 2 with multiplicities 2, 1, 2, a sum of 5 = 3 points + degree 1 + 1. Both
  // sizes must be at least 2, or the sum no longer fits.
  for (int i = 0; i < nU; ++i) uKnots.push_back(float(i)), uMults.push_back(i == 0 || i == nU - 1 ? 2 : 1);
  for (int j = 0; j < nV; ++j) vKnots.push_back(float(j)), vMults.push_back(j == 0 || j == nV - 1 ? 2 : 1);
  data.setUKnots(uKnots, uMults);
  data.setVKnots(vKnots, vMults);
  return data;
}

}  // namespace

TEST(VxSMLibDataConvertorTest, PointArraysAndPolylines) {
  const QsArray<Vector3f> points{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  IwTA<IwVector3d> out;
  // The last argument asks for closing: the first point is added again at the end, so three points
  // become four.
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(out, points, true), 1000);
  ASSERT_EQ(out.GetSize(), 4u);
  EXPECT_EQ(out[3], out[0]);
  EXPECT_EQ(out[1], IwVector3d(4, 5, 6));

  // Null start and empty arrays are refused without touching the output.
  EXPECT_EQ(VxSMLibDataConvertor::VxToIw(out, nullptr, nullptr, false), 1001);
  EXPECT_EQ(VxSMLibDataConvertor::VxToIw(out, QsArray<Vector3f>(), false), 1001);
  // Still the four points of the first call, which is how a refused call that had cleared the
  // array would show up.
  EXPECT_EQ(out.GetSize(), 4u);

  // A view appends its first point only when asked and closed.
  VxPolylineData polyline;
  polyline.m_points = points;
  // The polyline is not marked closed yet, so the request to close has no effect and three points
  // come out.
  EXPECT_EQ(VxSMLibDataConvertor::VxToIw(out, VxPolylineDataPtr(polyline), true), 1000);
  EXPECT_EQ(out.GetSize(), 3u);
  polyline.m_closed = true;
  // The same array is reused without clearing, so the counts 4 and then 3 also show that each
  // conversion replaces the old content instead of adding to it.
  VxSMLibDataConvertor::VxToIw(out, VxPolylineDataPtr(polyline), true);
  EXPECT_EQ(out.GetSize(), 4u);
  VxSMLibDataConvertor::VxToIw(out, VxPolylineDataPtr(polyline), false);
  EXPECT_EQ(out.GetSize(), 3u);

  // Back: closure detected, the repeated point removed, the added count the final size.
  IwTA<IwVector3d> loop;
  for (const auto& p : std::vector<IwVector3d>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}) loop.Add(p);
  VxPolylineData back;
  ASSERT_EQ(VxSMLibDataConvertor::IwToVx(back, loop, true), 1000);
  EXPECT_TRUE(back.m_closed);
  EXPECT_EQ(back.getNumPoints(), 3);
  EXPECT_EQ(back.m_numAddedPoints, 3);
  VxPolylineData open;
  // With detection switched off the repeated end point is ordinary data: all four points stay and
  // the closed flag remains false.
  VxSMLibDataConvertor::IwToVx(open, loop, false);
  EXPECT_FALSE(open.m_closed);
  EXPECT_EQ(open.getNumPoints(), 4);
}

TEST(VxSMLibDataConvertorTest, BoxesAndTheEmptyExtent) {
  IwExtent3d extent(IwVector3d(-1, -2, -3), IwVector3d(4, 5, 6));
  BoundingBox box;
  VxSMLibDataConvertor::IwToVx(box, extent);
  ASSERT_TRUE(box.isInitialized());
  EXPECT_EQ(box.getMin(), Vector3f(-1, -2, -3));
  EXPECT_EQ(box.getMax(), Vector3f(4, 5, 6));
  IwExtent3d back;
  VxSMLibDataConvertor::VxToIw(back, box);
  EXPECT_EQ(back.GetMin(), IwVector3d(-1, -2, -3));
  EXPECT_EQ(back.GetMax(), IwVector3d(4, 5, 6));

  // An empty kit extent (1e20 ... -1e20) gives an empty box, not one spanning +-1e20.
  VxSMLibDataConvertor::IwToVx(box, IwExtent3d());
  // The box still held the extent converted above, so this passes only if an empty extent resets a
  // filled box.
  EXPECT_FALSE(box.isInitialized());
}

TEST(VxSMLibDataConvertorTest, CurvesKeepRationalityAndData) {
  for (bool rational : {false, true}) {
    SCOPED_TRACE(rational);
    const VxNurbsCurveData data = cubic(rational);
    IwBSplineCurve curve;
    // The last argument asks for knot normalisation. It is off here so that the knots can be
    // compared unchanged after the way back.
    ASSERT_EQ(VxSMLibDataConvertor::VxToIw(curve, data, false), 1000);
    EXPECT_EQ(curve.IsRational(), rational);
    EXPECT_EQ(curve.GetDegree(), 3u);
    IwVector3d p;
    curve.EvaluatePoint(0.5, p);
    // The rational middle is pulled towards the heavier inner points.
    EXPECT_NEAR(p.x(), 2.0, 1e-12);
    // At 0.5 the cubic Bernstein factors are 1/8, 3/8, 3/8, 1/8. Unweighted, y = 3/8·2 + 3/8·2 =
    // 1.5. With weights 1, 2, 2, 1 the numerator is (3·2·2 + 3·2·2)/8 = 24/8 and the denominator
    // (1 + 6 + 6 + 1)/8 = 14/8, hence 24/14. By symmetry x is 2 in both cases.
    EXPECT_NEAR(p.y(), rational ? 24.0 / 14.0 : 1.5, 1e-12);

    VxNurbsCurveData back;
    // Passing -1 for start and end asks for the curve's own interval instead of a chosen part.
    ASSERT_EQ(VxSMLibDataConvertor::IwToVx(back, curve, -1, -1), 1000);
    EXPECT_EQ(back.getDegree(), 3);
    // Exact comparison works because these small whole numbers survive the trip from float to
    // double and back without rounding.
    EXPECT_EQ(back.getCVs()->m_points, data.getCVs()->m_points);
    EXPECT_EQ(*back.getWeights(), *data.getWeights());
    EXPECT_EQ(*back.getKnots(), *data.getKnots());
    EXPECT_EQ(*back.getKnotsMult(), *data.getKnotsMult());
  }
}

TEST(VxSMLibDataConvertorTest, KnotNormalisation) {
  struct Case {
    QsArray<float> knots;
    std::vector<double> expected;
  };
  // The first case needs a shift and a scale, (3 - 2) / (4 - 2) = 0.5. The second starts at 0 and
  // needs only the scale, 2 / 4 = 0.5. Multiplicities 3, 1, 3 add up to 7 = 4 points + degree 2 +
  // 1.
  const Case cases[] = {{{2, 3, 4}, {0, 0.5, 1}}, {{0, 2, 4}, {0, 0.5, 1}}};
  for (const Case& c : cases) {
    VxNurbsCurveData data;
    data.setDegree(2);
    data.getCVs()->m_points = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    *data.getKnots() = c.knots;
    *data.getKnotsMult() = {3, 1, 3};
    data.setStartEnd(c.knots.front(), c.knots.back());
    IwBSplineCurve curve;
    ASSERT_EQ(VxSMLibDataConvertor::VxToIw(curve, data, true), 1000);
    IwTA<double> knots;
    IwTA<uint32_t> mults;
    curve.GetKnots(knots, &mults);
    ASSERT_EQ(knots.GetSize(), 3u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(knots[i], c.expected[i]);
    // The interval has to be mapped together with the knots. If it kept the old range, such as [2,
    // 4], it would lie outside the new knots.
    EXPECT_DOUBLE_EQ(curve.GetInterval().GetMin(), 0.0);
    EXPECT_DOUBLE_EQ(curve.GetInterval().GetMax(), 1.0);
  }

  // Equal ends cannot be normalised: 1001 and the curve untouched.
  VxNurbsCurveData flat = cubic(false);
  *flat.getKnots() = {1, 1};
  IwBSplineCurve curve;
  EXPECT_EQ(VxSMLibDataConvertor::VxToIw(curve, flat, true), 1001);
  // A default curve holds no NURBS data, so a null pointer here shows that the refused call stored
  // nothing in it.
  EXPECT_EQ(curve.GetGwNurbPointer(), nullptr);
  IwBSplineCurve* created = nullptr;
  // The third argument asks for a non-rational approximation and the fourth for normalisation, so
  // this takes the same refusal through the creating function.
  EXPECT_EQ(VxSMLibDataConvertor::createIwFromVx(created, flat, false, true), 1001);
  EXPECT_EQ(created, nullptr);
}

TEST(VxSMLibDataConvertorTest, IntervalsInAndOut) {
  VxNurbsCurveData data = cubic(false);
  *data.getKnots() = {0, 2};
  IwBSplineCurve curve;
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(curve, data, false), 1000);
  VxNurbsCurveData back;
  // A start of -1 is enough to select the whole interval: the end of 0.5 is ignored and 2 comes
  // back. The source record still carries the end 1 set by cubic(), so the 2 comes from the knots
  // {0, 2}.
  ASSERT_EQ(VxSMLibDataConvertor::IwToVx(back, curve, -1, 0.5f), 1000);
  float start = 0, end = 0;
  back.getStartEnd(start, end);
  EXPECT_EQ(start, 0.0f);
  EXPECT_EQ(end, 2.0f);
  // With a real start value both limits are taken as given, and the record gets exactly these
  // floats.
  ASSERT_EQ(VxSMLibDataConvertor::IwToVx(back, curve, 0.2f, 0.8f), 1000);
  back.getStartEnd(start, end);
  EXPECT_EQ(start, 0.2f);
  EXPECT_EQ(end, 0.8f);

  // A kit curve without data: 1001 and the record unchanged.
  IwBSplineCurve empty;
  EXPECT_EQ(VxSMLibDataConvertor::IwToVx(back, empty, -1, -1), 1001);
  EXPECT_EQ(back.getCVs()->getNumPoints(), 4);
}

TEST(VxSMLibDataConvertorTest, ClosedControlPolygonIsMarkedAndKept) {
  VxNurbsCurveData data = cubic(false);
  // The last point now equals the first, so the control polygon closes while knots and degree stay
  // the same.
  data.getCVs()->m_points.back() = data.getCVs()->m_points.front();
  IwBSplineCurve curve;
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(curve, data, false), 1000);
  VxNurbsCurveData back;
  ASSERT_EQ(VxSMLibDataConvertor::IwToVx(back, curve, -1, -1), 1000);
  EXPECT_TRUE(back.getCVs()->m_closed);
  // Unlike a polyline, the curve keeps its repeated point. The 8 knots of a cubic need 4 control
  // points, and dropping one would break that count.
  EXPECT_EQ(back.getCVs()->getNumPoints(), 4);
}

TEST(VxSMLibDataConvertorTest, CurveWithoutControlPointsIsRefused) {
  VxNurbsCurveData data;
  IwBSplineCurve curve;
  // A fresh record has no control points. Both the filling and the creating function must refuse
  // it, and the latter must leave the pointer null.
  EXPECT_EQ(VxSMLibDataConvertor::VxToIw(curve, data, false), 1001);
  IwBSplineCurve* created = nullptr;
  EXPECT_EQ(VxSMLibDataConvertor::createIwFromVx(created, data, false, false), 1001);
  EXPECT_EQ(created, nullptr);
}

TEST(VxSMLibDataConvertorTest, RationalCurvesCanBeApproximated) {
  IwBSplineCurve* created = nullptr;
  ASSERT_EQ(VxSMLibDataConvertor::createIwFromVx(created, cubic(true), true, false), 1000);
  // The creating function hands the curve over to the caller. Taking ownership before the next
  // checks frees it even if one of them ends the test early.
  std::unique_ptr<IwBSplineCurve> owned(created);
  ASSERT_NE(created, nullptr);
  EXPECT_FALSE(created->IsRational());
  IwBSplineCurve exact;
  VxSMLibDataConvertor::VxToIw(exact, cubic(true), false);
  for (double t : {0.1, 0.5, 0.9}) {
    IwVector3d a, b;
    exact.EvaluatePoint(t, a);
    created->EvaluatePoint(t, b);
    // Both curves are evaluated at the same parameter, so the approximation has to follow the
    // parametrisation as well as the shape.
    EXPECT_LT(a.DistanceBetween(b), 0.001);
  }
}

TEST(VxSMLibDataConvertorTest, PolylineCurves) {
  VxPolylineData square;
  square.m_points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  square.m_closed = true;
  IwBSplineCurve* created = nullptr;
  ASSERT_EQ(VxSMLibDataConvertor::createIwFromVx(created, square), 1000);
  std::unique_ptr<IwBSplineCurve> owned(created);
  EXPECT_EQ(created->GetDegree(), 1u);
  // Four corners plus the repeated first one make five control points. At degree 1 that needs 5 +
  // 1 + 1 = 7 knots, which is the sum of the multiplicities 2, 1, 1, 1, 2 below. The four segments
  // each take a quarter of [0, 1].
  EXPECT_EQ(created->GetNumberControlPoints(), 5u);
  IwTA<double> knots;
  IwTA<uint32_t> mults;
  created->GetKnots(knots, &mults);
  const double expectedKnots[] = {0, 0.25, 0.5, 0.75, 1};
  const uint32_t expectedMults[] = {2, 1, 1, 1, 2};
  ASSERT_EQ(knots.GetSize(), 5u);
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(knots[i], expectedKnots[i]);
    EXPECT_EQ(mults[i], expectedMults[i]);
  }

  // Fewer than two points: 1001, nothing made.
  VxPolylineData single;
  single.m_points = {{1, 1, 1}};
  IwBSplineCurve* none = nullptr;
  EXPECT_EQ(VxSMLibDataConvertor::createIwFromVx(none, single), 1001);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(VxSMLibDataConvertor::createIwFromVx(none, VxPolylineData()), 1001);
}

TEST(VxSMLibDataConvertorTest, SurfaceGridsAreTransposed) {
  // The two sizes differ on purpose, so that a mix-up of u and v changes the counts as well as the
  // point order.
  const VxNurbsSurfaceData data = grid(3, 2);
  IwBSplineSurface surface;
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(surface, data), 1000);
  ASSERT_EQ(surface.GetNumberControlPoints(IW_SP_U), 3u);
  ASSERT_EQ(surface.GetNumberControlPoints(IW_SP_V), 2u);
  uint32_t uDegree = 0, vDegree = 0;
  int32_t form = 0, knotType = 0;
  IwTA<IwVector3d> points;
  IwTA<uint32_t> uMults, vMults;
  IwTA<double> uKnots, vKnots, weights;
  ASSERT_EQ(surface.GetCanonical(uDegree, vDegree, points, form, uMults, vMults, uKnots, vKnots, knotType, weights),
            1000);
  // Own point (2, 1) at index 5 is kit point 2·2 + 1 = 5; own (1, 0) at index 1 is kit point 2.
  EXPECT_EQ(points[5], IwVector3d(2, 1, 2));
  // This is the point that tells the layouts apart: the far corner (2, 1) is last in both, while
  // (1, 0) moves from 1·1 + 0 = 1 to 1·2 + 0 = 2.
  EXPECT_EQ(points[2], IwVector3d(1, 0, 0));
  EXPECT_FALSE(surface.IsRational());

  VxNurbsSurfaceData back;
  ASSERT_EQ(VxSMLibDataConvertor::IwToVx(back, surface), 1000);
  EXPECT_EQ(back.getCVs()->m_nbColumns, 3);
  EXPECT_EQ(back.getCVs()->m_nbRows, 2);
  // Equality with the source order proves that the way back undoes the transposition.
  EXPECT_EQ(back.getCVs()->m_points, data.getCVs()->m_points);
  EXPECT_EQ(*back.getUKnots(), *data.getUKnots());
  EXPECT_EQ(*back.getVKnotsMult(), *data.getVKnotsMult());
  float start = 0, end = 0;
  back.getUStartEnd(start, end);
  EXPECT_EQ(end, 2.0f);
}

TEST(VxSMLibDataConvertorTest, SurfaceWeights) {
  // One weight short of the grid: converted as non-rational.
  VxNurbsSurfaceData data = grid(3, 2);
  // Five weights for 3·2 = 6 points. The mismatch costs only the weights and does not make the
  // conversion fail.
  data.setWeights(QsArray<float>{1, 1, 1, 1, 1});
  IwBSplineSurface surface;
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(surface, data), 1000);
  EXPECT_FALSE(surface.IsRational());

  // A full set is transposed with the points.
  data.setWeights(QsArray<float>{1, 2, 3, 4, 5, 6});
  // The surface from the non-rational conversion is reused, so it must also change from
  // non-rational to rational.
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(surface, data), 1000);
  EXPECT_TRUE(surface.IsRational());
  VxNurbsSurfaceData back;
  ASSERT_EQ(VxSMLibDataConvertor::IwToVx(back, surface), 1000);
  EXPECT_EQ(*back.getWeights(), (QsArray<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(back.getCVs()->m_points, data.getCVs()->m_points);
}

TEST(VxSMLibDataConvertorTest, BadSurfacesAreRefused) {
  // A grid whose sizes disagree with its points.
  VxNurbsSurfaceData data = grid(3, 2);
  // Now 3 columns by 3 rows claim 9 points while only 6 are stored.
  data.getCVs()->m_nbRows = 3;
  IwBSplineSurface surface;
  EXPECT_EQ(VxSMLibDataConvertor::VxToIw(surface, data), 1001);

  // Reading a kit surface without data: 1001 and the record unchanged.
  VxNurbsSurfaceData record = grid(3, 2);
  EXPECT_EQ(VxSMLibDataConvertor::IwToVx(record, IwBSplineSurface()), 1001);
  EXPECT_EQ(record.getCVs()->getNumPoints(), 6);
  EXPECT_EQ(record.getUKnots()->size(), 3);
}

// ---- Trimmed surfaces ----

#include "geometry/Data/Geometry/VxSolidaneLog.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Data/Geometry/VxTrimmingCurveData.h"
#include "geometry/Data/Geometry/VxTrimmingLoopData.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCrvOnSurf.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <string>

namespace {

// Log lines written while a test runs.
class LogLines {
public:
  // The old output function is saved before the body replaces it, and the destructor puts it back.
  // Clearing the list first means that only lines from this object's lifetime are counted.
  LogLines() : m_previous(VxSolidaneLog::m_outFunction) {
    lines().clear();
    VxSolidaneLog::m_outFunction = &record;
  }
  ~LogLines() { VxSolidaneLog::m_outFunction = m_previous; }
  // The log hook is a plain function pointer and carries no object, so the lines have to live in a
  // static list, which is shared by all instances.
  static std::vector<std::string>& lines() {
    static std::vector<std::string> list;
    return list;
  }

private:
  static void record(const char* line) { lines().push_back(line); }
  void (*m_previous)(const char*);
};

IwBSplineSurface* kitSurface(const VxNurbsSurfaceData& data) {
  auto* surface = new (VxSolidaneGlobals::getIwContext()) IwBSplineSurface;
  // EXPECT is needed here, since the fatal ASSERT macros of googletest only work in functions that
  // return void.
  EXPECT_EQ(VxSMLibDataConvertor::VxToIw(*surface, data), 1000);
  return surface;
}

IwFace* naturalFace(IwBrep& brep, IwSurface* surface) {
  IwFace* face = nullptr;
  // Using the full natural domain makes the face boundary the parameter rectangle, which gives one
  // loop of four edges.
  EXPECT_EQ(brep.CreateFaceFromSurface(surface, surface->GetNaturalUVDomain(), face), 1000);
  return face;
}

// googletest builds a new fixture object for each test, so every test starts with its own empty
// b-rep.
class VxSMLibTrimmedTest : public ::testing::Test {
protected:
  IwBrep m_brep{VxSolidaneGlobals::getIwContext()};
};

}  // namespace

TEST_F(VxSMLibTrimmedTest, FaceBecomesSurfaceWithItsLoop) {
  IwFace* face = naturalFace(m_brep, kitSurface(grid(3, 2)));
  VxTrimmedSurfaceData data;
  ASSERT_EQ(VxSMLibDataConvertor::IwToVx(data, *face), 1000);
  EXPECT_EQ(data.getCVs()->m_points, grid(3, 2).getCVs()->m_points);
  ASSERT_EQ(data.getNumLoops(), 1);
  const VxNurbsLoopData& loop = *data.m_loops[0];
  ASSERT_EQ(loop.getNumCurves(), 4);
  // v-min and u-max with their edges, v-max and u-min against them.
  const bool expected[4] = {true, true, false, false};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(loop.m_sameOrientation[k], expected[k]) << k;
  EXPECT_TRUE(loop.m_owned[0]);
  // The u-max side: (2, v, 0) over v in [0, 1].
  const VxNurbsCurveData& side = *loop.m_curves[1];
  // These are parameter pairs with z = 0, not points in space: the surface itself has (2, 1, 2) at
  // u = 2, v = 1.
  EXPECT_EQ(side.getCVs()->m_points, (QsArray<Vector3f>{{2, 0, 0}, {2, 1, 0}}));
  float start = 0, end = 0;
  side.getStartEnd(start, end);
  EXPECT_EQ(end, 1.0f);
}

TEST_F(VxSMLibTrimmedTest, MirroredFaceTakesItsMatesCurves) {
  IwFace* face = naturalFace(m_brep, kitSurface(grid(3, 2)));
  IwAxis2Placement plane;
  // The axes y and z span the plane x = 0 through the origin, so mirroring only changes the sign
  // of x.
  plane.SetCanonical(IwVector3d(), IwVector3d(0, 1, 0), IwVector3d(0, 0, 1));
  ASSERT_EQ(m_brep.Mirror(plane), 1000);
  // The upward side is now the one whose edge uses hold no UV curve of their own.
  IwTA<IwLoopuse*> loopuses;
  face->GetUpwardLoopuses(loopuses);
  IwTA<IwEdgeuse*> uses;
  loopuses[0]->GetEdgeuses(uses);
  // Guards the setup: if these edge uses had curves of their own, the conversion would not need
  // those of their mates and the test would prove nothing.
  ASSERT_EQ(uses[0]->GetOwnUVTrimCurve(), nullptr);

  VxTrimmedSurfaceData data;
  ASSERT_EQ(VxSMLibDataConvertor::IwToVx(data, *face), 1000);
  ASSERT_EQ(data.getNumLoops(), 1);
  const VxNurbsLoopData& loop = *data.m_loops[0];
  ASSERT_EQ(loop.getNumCurves(), 4);
  // The same loop run backwards: u-min, v-max, u-max, v-min, the flag true exactly for code 1.
  EXPECT_EQ(loop.m_curves[0]->getCVs()->m_points, (QsArray<Vector3f>{{0, 0, 0}, {0, 1, 0}}));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(loop.m_sameOrientation[k], uses[uint32_t(k)]->GetOrientation() == 1);
  // Grid point (1, 0, 0) has been mirrored to (-1, 0, 0), while the parameter curves checked above
  // keep their positive u and v.
  EXPECT_EQ(data.getCVs()->m_points[1], Vector3f(-1, 0, 0));
}

TEST_F(VxSMLibTrimmedTest, MissingAndFailingCurves) {
  IwFace* face = naturalFace(m_brep, kitSurface(grid(2, 2)));
  IwTA<IwLoopuse*> loopuses;
  face->GetUpwardLoopuses(loopuses);
  IwTA<IwEdgeuse*> uses;
  loopuses[0]->GetEdgeuses(uses);
  // A use without any UV curve is logged and left out.
  uses[2]->SetUVTrimCurve(nullptr);
  {
    // The inner block ends the capture before the failing conversion below, so the old output
    // function is back in place by then.
    LogLines log;
    VxTrimmedSurfaceData data;
    ASSERT_EQ(VxSMLibDataConvertor::IwToVx(data, *face), 1000);
    EXPECT_EQ(data.m_loops[0]->getNumCurves(), 3);
    ASSERT_EQ(LogLines::lines().size(), 1u);
    EXPECT_EQ(LogLines::lines()[0], "SMLibDataConvertor: Edgeuse with null UVCurve");
  }
  // A curve that does not convert: its status, the unfinished loop freed (no leak).
  uses[1]->SetUVTrimCurve(new (VxSolidaneGlobals::getIwContext()) IwBSplineCurve(3));
  VxTrimmedSurfaceData data;
  // The failure comes at the second of four edge uses, when one curve has already been converted.
  // The record must not receive that partly filled loop.
  EXPECT_EQ(VxSMLibDataConvertor::IwToVx(data, *face), 1001);
  EXPECT_EQ(data.getNumLoops(), 0);
}

TEST_F(VxSMLibTrimmedTest, OtherSurfaceKindsAndBreps) {
  IwFace* other = naturalFace(m_brep, new OtherSurface(kitSurface(grid(2, 2))));
  VxTrimmedSurfaceData data;
  // Filling the record first makes the zero counts below meaningful: a surface kind that cannot be
  // expressed still returns 1000, but clears the old content.
  data.setAsExample(3);
  ASSERT_EQ(VxSMLibDataConvertor::IwToVx(data, *other), 1000);
  EXPECT_EQ(data.getCVs()->getNumPoints(), 0);
  EXPECT_EQ(data.getNumLoops(), 0);

  // A b-rep without faces leaves the record as it was.
  IwBrep empty(VxSolidaneGlobals::getIwContext());
  VxTrimmedSurfaceData kept;
  kept.setAsExample(3);
  ASSERT_EQ(VxSMLibDataConvertor::IwToVx(kept, empty), 1000);
  EXPECT_EQ(kept.getNumLoops(), 1);

  naturalFace(m_brep, kitSurface(grid(3, 3)));
  // A single record takes only the first face. That is the one with the other surface kind, so the
  // result has 0 points, not the 9 of the 3 by 3 face added after it.
  ASSERT_EQ(VxSMLibDataConvertor::IwToVx(kept, m_brep), 1000);
  EXPECT_EQ(kept.getCVs()->getNumPoints(), 0);
  QsArray<VxTrimmedSurfaceData*> all;
  // The array form makes one record per face in face order, so the 3 by 3 grid is found at index
  // 1. The caller owns the records and deletes them below.
  ASSERT_EQ(VxSMLibDataConvertor::IwToVx(all, m_brep), 1000);
  ASSERT_EQ(all.size(), 2);
  ASSERT_NE(all[1], nullptr);
  EXPECT_EQ(all[1]->getCVs()->getNumPoints(), 9);
  for (VxTrimmedSurfaceData* record : all) delete record;
}

TEST_F(VxSMLibTrimmedTest, TrimmingCurvesAndLoops) {
  VxNurbsSurfaceData surface = grid(3, 3);
  VxNurbsCurveData uv;
  uv.setDegree(1);
  uv.getCVs()->m_points = {{0, 1, 0}, {2, 1, 0}};
  *uv.getKnots() = {0, 1};
  *uv.getKnotsMult() = {2, 2};
  VxTrimmingCurveData trimming;
  IwCrvOnSurf* onSurface = nullptr;
  // Neither surface nor UV curve has been set yet, so there is nothing to build from.
  EXPECT_EQ(VxSMLibDataConvertor::createIwFromVx(onSurface, trimming), 1001);
  trimming.setSurface(&surface);
  trimming.setUVCurve(&uv);
  ASSERT_EQ(VxSMLibDataConvertor::createIwFromVx(onSurface, trimming), 1000);
  std::unique_ptr<IwCrvOnSurf> owned(onSurface);
  IwVector3d p;
  onSurface->EvaluatePoint(0.5, p);
  // Halfway along, the UV curve from (0, 1) to (2, 1) is at u = 1, v = 1, where the grid gives (1,
  // 1, 1·1).
  EXPECT_EQ(p, IwVector3d(1, 1, 1));

  // The same record is listed twice on purpose. Each entry must become a part of its own, although
  // the second starts at (0, 1) and the first ends at (2, 1).
  QsArray<VxNurbsCurveData*> curves{&uv, &uv};
  VxTrimmingLoopData loop;
  IwCompositeCurve* composite = nullptr;
  EXPECT_EQ(VxSMLibDataConvertor::createIwFromVx(composite, loop), 1001);
  loop.m_UVCurves = &curves;
  loop.m_surface = &surface;
  ASSERT_EQ(VxSMLibDataConvertor::createIwFromVx(composite, loop), 1000);
  std::unique_ptr<IwCompositeCurve> ownedComposite(composite);
  IwTA<IwCurve*> parts;
  composite->GetCurves(parts);
  EXPECT_EQ(parts.GetSize(), 2u);

  // A curve that fails stops the loop with its status; nothing is handed out.
  VxNurbsCurveData empty;
  // The loop points to this array, so it sees the new entry without being set again. Two good
  // curves come before the failing one, so the conversion stops with work already done.
  curves.push_back(&empty);
  IwCompositeCurve* none = nullptr;
  EXPECT_EQ(VxSMLibDataConvertor::createIwFromVx(none, loop), 1001);
  EXPECT_EQ(none, nullptr);
}
