/*
 * Runs the VxNurbsSurfaceAlgo operations on small surfaces whose positions follow a simple
 * formula, so expected values are computed rather than stored. A grid of control points becomes a
 * record, surfaceKitOf turns the record into a kit surface, the operation edits or replaces it,
 * and surfaceAt reads it back at chosen parameters. Refused input is checked through what must not
 * change: sentinel points stay, result pointers become null or keep their old value, and status
 * calls give 1001 where success gives 1000. Surfaces handed back as raw pointers go into a
 * SurfacePtr once they are known to be new, so that they are deleted exactly once.
 */
#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"
#include "geometry/Operation/tests/NurbsCurveRecords.h"
#include "geometry/Operation/tests/TestHelpers.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using OperationTests::expectNear;
using SurfacePtr = std::unique_ptr<IwBSplineSurface>;

// The clamped surface over [0, 1]² of the grid point(i, j), nU × nV points (u index i).
VxNurbsSurfaceData gridRecord(int nU, int nV, int degree, const std::function<Vector3f(int, int)>& point) {
  VxQuadMeshData grid;
  grid.m_nbColumns = nU;
  grid.m_nbRows = nV;
  // The u index runs fastest, so point(i, j) lands at index j * nU + i; in a 4 × 3 grid point (1,
  // 2) is entry 9.
  for (int j = 0; j < nV; ++j)
    for (int i = 0; i < nU; ++i) grid.m_points.push_back(point(i, j));
  VxNurbsSurfaceData data;
  // The same degree serves both directions. A refusal is recorded as a failure but does not stop
  // the test, and the record is returned as it is.
  EXPECT_TRUE(data.setCanonical(grid, degree, degree, false));
  return data;
}

// S(u, v) = (2u, 2v, 4uv): the bilinear grid of (i, j, ij) is exact for this product.
VxNurbsSurfaceData saddle() {
  return gridRecord(3, 3, 1, [](int i, int j) { return Vector3f(float(i), float(j), float(i * j)); });
}
// The closed form that results are measured against; for example saddleAt(0.5, 1) is (1, 2, 2),
// the grid point i = 1, j = 2.
Vector3f saddleAt(double u, double v) { return Vector3f(float(2 * u), float(2 * v), float(4 * u * v)); }

// Allocates the surface in the kit's context and gives the caller sole ownership. The conversion
// check is not fatal, so the surface comes back even when it fails.
SurfacePtr surfaceKitOf(const VxNurbsSurfaceData& record) {
  SurfacePtr s(new (VxSolidaneGlobals::getIwContext()) IwBSplineSurface);
  EXPECT_EQ(VxSMLibDataConvertor::VxToIw(*s, record), 1000);
  return s;
}

// Evaluates in double and narrows to float at the end, so two surfaces compared through this
// function both carry the same final rounding.
Vector3f surfaceAt(const IwBSplineSurface& s, double u, double v) {
  IwVector3d p;
  EXPECT_EQ(s.EvaluatePoint(IwVector2d(u, v), p), 1000);
  return Vector3f(float(p.x()), float(p.y()), float(p.z()));
}

// No coordinate of the saddle is negative, so a slot that still holds this value cannot have
// received one of its points.
const Vector3f kUnwritten(-7, -7, -7);

}  // namespace

// The output has i in the outer loop and j in the inner one, the opposite of the control grid,
// where i runs fastest. An end of -1 stands for the step count, and both ends are inclusive.
TEST(VxNurbsSurfaceAlgoTest, PatchPointsRunRowByRowInI) {
  struct Case {
    int steps, iStart, iEnd, jStart, jEnd;
    int count;  // points written
  };
  // The first row covers i = 1..4 and j = 2..4, which is 4 * 3 = 12 points; the last covers i = 2
  // alone and j = 0..3, which is 4.
  const Case cases[] = {
      {4, 1, -1, 2, -1, 12},  // (n - iStart + 1)(n - jStart + 1)
      {4, 0, -1, 0, -1, 25},
      {5, 1, 5, 1, 4, 20},    // the smooth patch interiors: (n, 1, n, 1, n - 1)
      {3, 2, 2, 0, 3, 4},
  };
  const VxNurbsSurfaceData record = saddle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps * 1000 + c.iStart * 100 + c.jStart);
    // One slot more than expected serves as a guard: it must still hold the sentinel afterwards,
    // which shows that the call stopped at the right count.
    std::vector<Vector3f> points(c.count + 1, kUnwritten);
    VxNurbsSurfaceAlgo::tesselatePatchPoints(record, points.data(), c.steps, c.iStart, c.iEnd, c.jStart, c.jEnd);
    // Resolves -1 here independently of the call, so the loops below walk the range that the call
    // is expected to have used.
    const int iEnd = c.iEnd == -1 ? c.steps : c.iEnd, jEnd = c.jEnd == -1 ? c.steps : c.jEnd;
    int k = 0;
    for (int i = c.iStart; i <= iEnd; ++i)
      for (int j = c.jStart; j <= jEnd; ++j) expectNear(points[k++], saddleAt(double(i) / c.steps, double(j) / c.steps));
    // Ties the count in the table to the loop ranges; a wrong count would put the guard slot in
    // the wrong place.
    EXPECT_EQ(k, c.count);
    EXPECT_EQ(points[c.count], kUnwritten);
  }
}

TEST(VxNurbsSurfaceAlgoTest, PatchPointsWriteNothingForBadInput) {
  const VxNurbsSurfaceData empty;
  struct Case {
    const VxNurbsSurfaceData* record;
    int steps, iStart, iEnd;
  };
  const VxNurbsSurfaceData good = saddle();
  // In turn: no steps, a negative step count, a start after the end (3 to 2), and a record that
  // was never filled.
  const Case cases[] = {{&good, 0, 0, -1}, {&good, -3, 0, -1}, {&good, 4, 3, 2}, {&empty, 4, 0, -1}};
  QuietKit quiet;
  for (const Case& c : cases) {
    Vector3f points[4] = {kUnwritten, kUnwritten, kUnwritten, kUnwritten};
    VxNurbsSurfaceAlgo::tesselatePatchPoints(*c.record, points, c.steps, c.iStart, c.iEnd, 0, 0);
    EXPECT_EQ(points[0], kUnwritten);
  }
  // With no output array there is nothing to compare; the check is that the call returns.
  VxNurbsSurfaceAlgo::tesselatePatchPoints(good, nullptr, 4, 0, -1, 0, -1);
}

// Bit 1 reverses u, bit 2 reverses v and bit 4 swaps the two. The order matters: swapping before
// reversing u would turn flags 5 into the result expected for flags 6.
TEST(VxNurbsSurfaceAlgoTest, ReversalFlagsReverseUThenVThenSwap) {
  struct Case {
    int flags;
    // Where the result at (u, v) reads the original surface.
    std::function<std::pair<double, double>(double, double)> source;
  };
  // With R(u, v) = S(1 - u, v) for the reversal, the swap gives R(v, u) = S(1 - v, u). So under
  // flags 5 the result at (0.2, 0.4) reads the original at (0.6, 0.2).
  const Case cases[] = {
      {0, [](double u, double v) { return std::make_pair(u, v); }},
      {1, [](double u, double v) { return std::make_pair(1 - u, v); }},
      {2, [](double u, double v) { return std::make_pair(u, 1 - v); }},
      {4, [](double u, double v) { return std::make_pair(v, u); }},
      {5, [](double u, double v) { return std::make_pair(1 - v, u); }},  // reverse U, then swap
      {6, [](double u, double v) { return std::make_pair(v, 1 - u); }},
      {7, [](double u, double v) { return std::make_pair(1 - v, 1 - u); }},
      {8 | 1, [](double u, double v) { return std::make_pair(1 - u, v); }},  // other bits ignored
  };
  // Asymmetric in every way: 4 × 3 points, cubic by quadratic would need more; degree 2.
  const VxNurbsSurfaceData record =
      gridRecord(4, 3, 2, [](int i, int j) { return Vector3f(float(i), float(j * j), float(i * i + 3 * j)); });
  // Stays unedited as the reference, while each case below edits its own fresh surface and its own
  // copy of the record.
  const SurfacePtr original = surfaceKitOf(record);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    SurfacePtr kit = surfaceKitOf(record);
    // The results are read through kit, which also keeps ownership, so the edit has to happen in
    // place and not in a new surface.
    IwBSplineSurface* edited = kit.get();
    VxNurbsSurfaceAlgo::reverseParametrization(edited, c.flags);
    VxNurbsSurfaceData copy = record;
    VxNurbsSurfaceAlgo::reverseParametrization(copy, c.flags);
    const SurfacePtr fromRecord = surfaceKitOf(copy);
    for (const double u : {0.0, 0.2, 0.7, 1.0})
      for (const double v : {0.0, 0.4, 1.0}) {
        const auto [su, sv] = c.source(u, v);
        // The same source point is checked for both overloads: 1e-9 for the surface edited in the
        // kit, 1e-5 for the record, which is edited first and converted afterwards.
        expectNear(surfaceAt(*kit, u, v), surfaceAt(*original, su, sv), 1e-9f);
        expectNear(surfaceAt(*fromRecord, u, v), surfaceAt(*original, su, sv), 1e-5f);
      }
  }
  // A null surface is accepted and stays null, even with all three bits set.
  IwBSplineSurface* none = nullptr;
  VxNurbsSurfaceAlgo::reverseParametrization(none, 7);
  EXPECT_EQ(none, nullptr);
}

// Splits the saddle at 0.4 and joins the halves again, in u for mode 1 and in v for mode 2.
TEST(VxNurbsSurfaceAlgoTest, ConcatPutsSecondFirst) {
  const SurfacePtr whole = surfaceKitOf(saddle());
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    IwBSplineSurface *low = nullptr, *high = nullptr;
    ASSERT_EQ(whole->SplitAt(VxSolidaneGlobals::getIwContext(), mode == 1 ? IW_SP_U : IW_SP_V, 0.4, low, high), 1000);
    // Both halves belong to the test from here on; joining them yields a third surface with its
    // own owner.
    const SurfacePtr ownLow(low), ownHigh(high);
    // second (low) goes first: the pieces follow each other and the whole comes back.
    IwBSplineSurface* joined = nullptr;
    VxNurbsSurfaceAlgo::concatSurfaces(joined, high, low, mode, 0.001f);
    ASSERT_NE(joined, nullptr);
    const SurfacePtr ownJoined(joined);
    // The samples include the joint at 0.4 and both ends. Comparing with saddleAt at unchanged
    // parameters also requires the joined surface to run over [0, 1] again.
    for (const double u : {0.0, 0.3, 0.4, 0.9, 1.0})
      for (const double v : {0.0, 0.5, 1.0}) expectNear(surfaceAt(*joined, u, v), saddleAt(u, v), 1e-6f);
    // The other way round the far side of high does not meet the near side of low.
    IwBSplineSurface* wrong = reinterpret_cast<IwBSplineSurface*>(&joined);
    VxNurbsSurfaceAlgo::concatSurfaces(wrong, low, high, mode, 0.001f);
    EXPECT_EQ(wrong, nullptr);
    // The other direction does not join either.
    VxNurbsSurfaceAlgo::concatSurfaces(wrong, high, low, 3 - mode, 0.001f);
    EXPECT_EQ(wrong, nullptr);
  }
  // Starts as a borrowed non-null pointer, so the refusal must overwrite it. The surface itself
  // stays with whole.
  IwBSplineSurface* result = whole.get();
  VxNurbsSurfaceAlgo::concatSurfaces(result, nullptr, whole.get(), 1, 0.001f);
  EXPECT_EQ(result, nullptr);
  // Mode 0 names neither direction and is refused although both surfaces are valid.
  VxNurbsSurfaceAlgo::concatSurfaces(result, whole.get(), whole.get(), 0, 0.001f);
  EXPECT_EQ(result, nullptr);
}

// Sides 0 to 3 are u-min, u-max, v-min and v-max. The amount is a length in space: x = 2u here, so
// 0.5 moves the edge by 0.5, whereas 0.5 in parameter would move it by 1.
TEST(VxNurbsSurfaceAlgoTest, ExtendGrowsTheChosenSide) {
  // The plane z = 0 over [0, 2]²: its extension stays in the plane, so the control box is exact.
  const SurfacePtr plane =
      surfaceKitOf(gridRecord(3, 3, 2, [](int i, int j) { return Vector3f(float(i), float(j), 0.0f); }));
  struct Case {
    int side;
    double xMin, xMax, yMin, yMax;
  };
  const Case cases[] = {{0, -0.5, 2, 0, 2}, {1, 0, 2.5, 0, 2}, {2, 0, 2, -0.5, 2}, {3, 0, 2, 0, 2.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    IwBSplineSurface* grown = nullptr;
    VxNurbsSurfaceAlgo::extendSurface(grown, plane.get(), c.side, 0.5f);
    ASSERT_NE(grown, nullptr);
    const SurfacePtr owner(grown);
    VxNurbsSurfaceData back;
    ASSERT_EQ(VxSMLibDataConvertor::IwToVx(back, *grown), 1000);
    // The box starts inside out, so the first control point sets all four bounds.
    double box[4] = {1e9, -1e9, 1e9, -1e9};
    for (const Vector3f& p : back.getCVs()->m_points) {
      box[0] = std::min(box[0], double(p.x())), box[1] = std::max(box[1], double(p.x()));
      box[2] = std::min(box[2], double(p.y())), box[3] = std::max(box[3], double(p.y()));
      EXPECT_NEAR(p.z(), 0.0, 1e-6);
    }
    EXPECT_NEAR(box[0], c.xMin, 1e-4);
    EXPECT_NEAR(box[1], c.xMax, 1e-4);
    EXPECT_NEAR(box[2], c.yMin, 1e-4);
    EXPECT_NEAR(box[3], c.yMax, 1e-4);
  }
  for (const int side : {4, -1}) {
    // Seeded with a live surface, so that null afterwards shows the refusal cleared it; plane
    // remains the owner.
    IwBSplineSurface* result = plane.get();
    VxNurbsSurfaceAlgo::extendSurface(result, plane.get(), side, 0.5f);
    EXPECT_EQ(result, nullptr);
  }
  IwBSplineSurface* result = plane.get();
  QuietKit quiet;
  // A negative length is refused even though side 0 is valid; the null source further down must be
  // refused as well.
  VxNurbsSurfaceAlgo::extendSurface(result, plane.get(), 0, -1.0f);
  EXPECT_EQ(result, nullptr);
  VxNurbsSurfaceAlgo::extendSurface(result, nullptr, 0, 1.0f);
  EXPECT_EQ(result, nullptr);
}

namespace {

// A square tube closed in u: the ring (0,0) (1,0) (1,1) (0,1) (0,0) at heights 0 and 1, degree 1.
VxNurbsSurfaceData tube() {
  // The repeated first point closes the ring. With degree 1 column i sits at u = i / 4, so u = 0.5
  // is the corner (1, 1) and u = 0.75 is (0, 1).
  static const float ring[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  VxQuadMeshData grid;
  grid.m_nbColumns = 5;
  grid.m_nbRows = 2;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 5; ++i) grid.m_points.push_back(Vector3f(ring[i][0], ring[i][1], float(j)));
  VxNurbsSurfaceData data;
  EXPECT_TRUE(data.setCanonical(grid, 1, 1, false));
  return data;
}

}  // namespace

TEST(VxNurbsSurfaceAlgoTest, ChangeClosureMovesTheSeam) {
  const SurfacePtr original = surfaceKitOf(tube());
  IwBSplineSurface* surface = original.get();
  VxNurbsSurfaceAlgo::changeClosure(surface, 1, 0.5f, nullptr);
  // Must come before the pointer gets its own owner: if the call had kept the original, two owners
  // would delete the same surface.
  ASSERT_NE(surface, original.get());
  const SurfacePtr moved(surface);
  // The start of the new domain is read back and not assumed to be 0; the checks below need its
  // length to be 1 and count from its minimum.
  const IwExtent2d domain = moved->GetNaturalUVDomain();
  const IwExtent1d& u = domain.GetInterval(0);
  EXPECT_NEAR(u.GetMax() - u.GetMin(), 1.0, 1e-12);
  // The new seam is the old u = 0.5: the corner (1, 1).
  for (const double v : {0.0, 1.0}) {
    // Both ends of u must give the same corner, so the tube is still closed. A quarter further on
    // is the old u = 0.75, and half way round is the old seam at (0, 0).
    expectNear(surfaceAt(*moved, u.GetMin(), v), Vector3f(1, 1, float(v)), 1e-9f);
    expectNear(surfaceAt(*moved, u.GetMax(), v), Vector3f(1, 1, float(v)), 1e-9f);
    expectNear(surfaceAt(*moved, u.GetMin() + 0.25, v), Vector3f(0, 1, float(v)), 1e-9f);
    expectNear(surfaceAt(*moved, u.GetMin() + 0.5, v), Vector3f(0, 0, float(v)), 1e-9f);
  }
}

TEST(VxNurbsSurfaceAlgoTest, ChangeClosureLeavesOpenOrEndSeamsAlone) {
  const SurfacePtr original = surfaceKitOf(tube());
  struct Case {
    int direction;
    float param;
  };
  // Where nothing may change, the caller must get its own surface back. Besides the rows with a
  // note, NaN fails every ordered comparison and 3.0 lies beyond the domain [0, 1].
  const Case cases[] = {
      {2, 0.5f},                                       // open in v
      {7, 0.5f},                                       // any value but 1 is v
      {1, 0.00005f},                                   // within 0.0001 of the start
      {1, 0.99995f},                                   // and of the end
      {1, std::numeric_limits<float>::quiet_NaN()},
      {1, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    // All cases can share one surface, because the pointer check requires that no case replaces
    // it.
    IwBSplineSurface* surface = original.get();
    VxNurbsSurfaceAlgo::changeClosure(surface, c.direction, c.param, nullptr);
    EXPECT_EQ(surface, original.get());
  }
  IwBSplineSurface* none = nullptr;
  VxNurbsSurfaceAlgo::changeClosure(none, 1, 0.5f, nullptr);
  EXPECT_EQ(none, nullptr);
}

TEST(VxNurbsSurfaceAlgoTest, TransformByAxes) {
  const SurfacePtr s = surfaceKitOf(saddle());
  const Vector3f scale(2, 1, 1);
  // x → (0, 1, 0), y → (-1, 0, 0), z → (0, 0, 1); x scaled by 2 first.
  ASSERT_EQ(VxNurbsSurfaceAlgo::transform(*s, Vector3f(1, 2, 3), Vector3f(0, 5, 0), Vector3f(-1, 1, 0), &scale), 1000);
  for (const double u : {0.0, 0.3, 1.0})
    for (const double v : {0.0, 0.6, 1.0}) {
      const Vector3f p = saddleAt(u, v);
      expectNear(surfaceAt(*s, u, v), Vector3f(1 - p.y(), 2 + 2 * p.x(), 3 + p.z()), 1e-6f);
    }
}

TEST(VxNurbsSurfaceAlgoTest, TransformByZeroAxisMovesNothing) {
  const SurfacePtr s = surfaceKitOf(saddle());
  QuietKit quiet;
  struct Case {
    Vector3f x, y;
  };
  // A zero x axis, a zero y axis, and a y axis parallel to x: none of them spans a plane, so no
  // frame can be built.
  const Case cases[] = {{Vector3f(0, 0, 0), Vector3f(0, 1, 0)},
                        {Vector3f(1, 0, 0), Vector3f(0, 0, 0)},
                        {Vector3f(1, 0, 0), Vector3f(2, 0, 0)}};
  for (const Case& c : cases) {
    EXPECT_EQ(VxNurbsSurfaceAlgo::transform(*s, Vector3f(1, 1, 1), c.x, c.y, nullptr), 1001);
    // The tolerance is zero, and the same surface goes through all the cases, so even a slight
    // move in one of them would show.
    expectNear(surfaceAt(*s, 0.3, 0.6), saddleAt(0.3, 0.6), 0.0f);
  }
  // A placement that is not a number moves nothing either.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One NaN component is enough to refuse the scale, just as one is enough in the origin.
  const Vector3f badScale(1, nan, 1);
  EXPECT_EQ(VxNurbsSurfaceAlgo::transform(*s, Vector3f(nan, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), nullptr), 1001);
  EXPECT_EQ(VxNurbsSurfaceAlgo::transform(*s, Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), &badScale), 1001);
  expectNear(surfaceAt(*s, 0.3, 0.6), saddleAt(0.3, 0.6), 0.0f);
}

TEST(VxNurbsSurfaceAlgoTest, TransformByMatrix) {
  MatAff4f m;
  m.setScale(Vector3f(2, 0.5f, 3));
  m.multLeftByRotate(Vector3f(1, 2, 3), 0.7f);
  m.multLeftByTranslate(Vector3f(-1, 4, 2));
  const SurfacePtr s = surfaceKitOf(saddle());
  ASSERT_EQ(VxNurbsSurfaceAlgo::transform(*s, m), 1000);
  for (const double u : {0.0, 0.3, 1.0})
    for (const double v : {0.0, 0.6, 1.0}) {
      Vector3f expected;
      // The expected point comes from the matrix itself, so the check does not depend on how the
      // three steps above were composed.
      m.multRightVec3f(expected, saddleAt(u, v));
      expectNear(surfaceAt(*s, u, v), expected, 1e-4f);
    }
  // A matrix that cannot be applied: 1001, nothing moved.
  MatAff4f flat;
  // A zero scale in y flattens space onto a plane, so this matrix has no inverse; the other bad
  // matrix fails through its NaN translation.
  flat.setScale(Vector3f(1, 0, 1));
  MatAff4f broken;
  broken.setTranslate(Vector3f(std::numeric_limits<float>::quiet_NaN(), 0, 0));
  for (const MatAff4f* bad : {&flat, &broken}) {
    const SurfacePtr t = surfaceKitOf(saddle());
    EXPECT_EQ(VxNurbsSurfaceAlgo::transform(*t, *bad), 1001);
    expectNear(surfaceAt(*t, 0.3, 0.6), saddleAt(0.3, 0.6), 0.0f);
  }
}

TEST(VxNurbsSurfaceAlgoTest, MinDistanceBetweenControlPoints) {
  const VxNurbsSurfaceData a = saddle();
  const VxNurbsSurfaceData shifted =
      gridRecord(2, 2, 1, [](int i, int j) { return Vector3f(float(i) + 2.0f, float(j) + 2.0f, 4.0f + 3.0f * i); });
  const VxNurbsSurfaceData apart =
      gridRecord(2, 2, 1, [](int i, int j) { return Vector3f(float(i) + 5.0f, float(j) + 2.0f, 4.0f); });
  EXPECT_EQ(VxNurbsSurfaceAlgo::minDistBwCtrlPts(a, shifted), 0.0f);  // shares (2, 2, 4)
  // The nearest pair is (2, 2, 4) and (5, 2, 4), which differ by 3 in x alone.
  EXPECT_FLOAT_EQ(VxNurbsSurfaceAlgo::minDistBwCtrlPts(a, apart), 3.0f);
  // An empty side leaves no pair to measure, and the answer is then 1e30, whichever argument is
  // the empty one.
  EXPECT_EQ(VxNurbsSurfaceAlgo::minDistBwCtrlPts(a, VxNurbsSurfaceData()), 1e30f);
  EXPECT_EQ(VxNurbsSurfaceAlgo::minDistBwCtrlPts(VxNurbsSurfaceData(), a), 1e30f);
}

namespace {

// A b-rep record with one face per domain, each over its own copy of the saddle.
std::unique_ptr<VxIwBrepData> brepOf(const std::vector<IwExtent2d>& domains) {
  auto data = std::make_unique<VxIwBrepData>();
  for (const IwExtent2d& domain : domains) {
    SurfacePtr s = surfaceKitOf(saddle());
    IwFace* face = nullptr;
    EXPECT_EQ(data->getIwBrep()->CreateFaceFromSurface(s.get(), domain, face), 1000);
    // Ownership has to be given up here, or the unique_ptr would delete a surface that the face
    // still uses.
    s.release();  // the face owns it
  }
  return data;
}

// Equal to the whole domain of the saddle, so a face made over it is not trimmed.
const IwExtent2d kUnit(IwExtent1d(0, 1), IwExtent1d(0, 1));

}  // namespace

TEST(VxNurbsSurfaceAlgoTest, IsoCurveOfAFace) {
  const auto brep = brepOf({kUnit});
  IwTA<IwFace*> faces;
  brep->getIwBrep()->GetFaces(faces);
  ASSERT_EQ(faces.GetSize(), 1u);
  struct Case {
    int type;
    Vector3f start, end;  // of the curve at value 0.25
  };
  // At 0.25 the constant-u curve runs from (0.5, 0, 0) to (0.5, 2, 1).
  const Case cases[] = {
      {VxNurbsSurfaceAlgo::Vx_PARAM_U, saddleAt(0.25, 0), saddleAt(0.25, 1)},  // constant u, running in v
      {VxNurbsSurfaceAlgo::Vx_PARAM_V, saddleAt(0, 0.25), saddleAt(1, 0.25)},
      {7, saddleAt(0, 0.25), saddleAt(1, 0.25)},  // any other value is V
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const auto type = static_cast<VxNurbsSurfaceAlgo::Vx_PARAM_TYPE>(c.type);
    IwBSplineCurve* curve = nullptr;
    // The same request goes through both overloads: one hands out a kit curve that the test must
    // delete, the other fills a record.
    ASSERT_TRUE(VxNurbsSurfaceAlgo::createIsoParamCurve(curve, faces[0], 0.25f, type));
    const std::unique_ptr<IwBSplineCurve> owner(curve);
    VxNurbsCurveData record;
    ASSERT_TRUE(VxNurbsSurfaceAlgo::createIsoParamCurve(record, faces[0], 0.25f, type));
    // Has to stop the test here, because front() and back() on an empty array are undefined.
    ASSERT_FALSE(record.getCVs()->m_points.empty());
    expectNear(record.getCVs()->m_points.front(), c.start);
    expectNear(record.getCVs()->m_points.back(), c.end);
  }
  // The pointer's own address serves as a non-null start value, so the refusal has to set it to
  // null.
  IwBSplineCurve* curve = reinterpret_cast<IwBSplineCurve*>(&curve);
  EXPECT_FALSE(VxNurbsSurfaceAlgo::createIsoParamCurve(curve, nullptr, 0.25f, VxNurbsSurfaceAlgo::Vx_PARAM_U));
  EXPECT_EQ(curve, nullptr);
  // Outside the surface's knots the kit refuses: false, record untouched.
  VxNurbsCurveData record;
  EXPECT_FALSE(VxNurbsSurfaceAlgo::createIsoParamCurve(record, faces[0], 3.0f, VxNurbsSurfaceAlgo::Vx_PARAM_U));
  EXPECT_TRUE(record.getCVs()->m_points.empty());
}

TEST(VxNurbsSurfaceAlgoTest, ResultTypeFromBrep) {
  // Before a b-rep is set there is no result type and nothing to save, and a null b-rep is not
  // accepted.
  VxNurbsSurfaceAlgo fresh;
  EXPECT_EQ(fresh.getResultSurfaceDataTypeFromBrep(), nullptr);
  EXPECT_FALSE(fresh.setBrepData(nullptr));
  EXPECT_FALSE(fresh.saveIwData("/nonexistent/never-written.brep"));

  struct Case {
    std::vector<IwExtent2d> domains;
    const VxDataType* type;
  };
  // No face gives no type, one untrimmed face a quad mesh, and a trimmed face or more than one
  // face a face set.
  const Case cases[] = {
      {{}, nullptr},
      {{kUnit}, VxQuadMeshData::getDataClassType()},
      {{IwExtent2d(IwExtent1d(0, 0.5), IwExtent1d(0, 1))}, VxFaceSetData::getDataClassType()},  // trimmed
      {{kUnit, kUnit}, VxFaceSetData::getDataClassType()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.domains.size());
    // Declared before algo and therefore destroyed after it, since algo is given a raw pointer.
    const auto brep = brepOf(c.domains);
    VxNurbsSurfaceAlgo algo;
    ASSERT_TRUE(algo.setBrepData(brep.get()));
    EXPECT_EQ(algo.getResultSurfaceDataTypeFromBrep(), c.type);
    // A null record keeps the b-rep.
    EXPECT_FALSE(algo.setBrepData(nullptr));
    EXPECT_EQ(algo.getResultSurfaceDataTypeFromBrep(), c.type);
  }
}

TEST(VxNurbsSurfaceAlgoTest, TrimmingCurveOfTheFirstFace) {
  const auto brep = brepOf({kUnit});
  VxNurbsSurfaceAlgo algo;
  VxPolylineData polyline;
  // An old point in the polyline; the successful call must replace it, as the first point is later
  // expected to be an end of the edge.
  polyline.m_points.push_back(kUnwritten);
  // Without a b-rep nothing is read.
  EXPECT_EQ(algo.buildTrimmingCurve(polyline, 0, 0, 4), 1001);
  ASSERT_TRUE(algo.setBrepData(brep.get()));
  // Loop 0 runs counter-clockwise in UV: v-min (u rising), u-max, v-max, u-min.
  ASSERT_EQ(algo.buildTrimmingCurve(polyline, 0, 1, 4), 1000);
  ASSERT_GE(polyline.m_points.size(), 2);
  const Vector3f a = polyline.m_points[0], b = polyline.m_points[polyline.m_points.size() - 1];
  // Edge 1 is the side u = 1: from (2, 0, 0) to (2, 2, 4), either way.
  EXPECT_TRUE((OperationTests::nearly(a, saddleAt(1, 0)) && OperationTests::nearly(b, saddleAt(1, 1))) ||
              (OperationTests::nearly(b, saddleAt(1, 0)) && OperationTests::nearly(a, saddleAt(1, 1))));
  // On the side u = 1 the saddle has x = 2u = 2, so the points between the ends are checked too.
  for (const Vector3f& p : polyline.m_points) EXPECT_NEAR(p.x(), 2.0f, 1e-5f);

  // The face has one loop with edges 0 to 3, so these are the values just past and just below each
  // valid range.
  const int bad[][2] = {{1, 0}, {-1, 0}, {0, 4}, {0, -1}};
  for (const auto& indices : bad) {
    VxPolylineData untouched;
    untouched.m_points.push_back(kUnwritten);
    EXPECT_EQ(algo.buildTrimmingCurve(untouched, indices[0], indices[1], 4), 1001);
    ASSERT_EQ(untouched.m_points.size(), 1);
    EXPECT_EQ(untouched.m_points[0], kUnwritten);
  }
}

TEST(VxNurbsSurfaceAlgoTest, PatchGridsAppendWithTheirOwnIndices) {
  const VxNurbsSurfaceData record = saddle();
  QsArray<int> quads;
  QsArray<Vector3f> points;
  VxNurbsSurfaceAlgo::tesselatePatch(record, quads, points, 2);
  VxNurbsSurfaceAlgo::tesselatePatch(record, quads, points, 2);
  // With n = 2 a grid has 3 * 3 = 9 points and 4 quads of 4 indices, so two grids make 18 points
  // and 32 indices.
  ASSERT_EQ(points.size(), 18);
  ASSERT_EQ(quads.size(), 32);
  // The second grid's first quad: base 9, then (1, 0), (1, 1), (0, 1).
  EXPECT_EQ(std::vector<int>(quads.begin() + 16, quads.begin() + 20), (std::vector<int>{9, 12, 13, 10}));
  // Within a grid the index is i * 3 + j, so 5 is i = 1, j = 2, which is (u, v) = (0.5, 1).
  expectNear(points[9 + 5], saddleAt(0.5, 1.0));
  // n = 0: the domain's first corner, no quad; a refused record appends nothing.
  QsArray<int> q0;
  QsArray<Vector3f> p0;
  VxNurbsSurfaceAlgo::tesselatePatch(record, q0, p0, 0);
  ASSERT_EQ(p0.size(), 1);
  EXPECT_TRUE(q0.empty());
  expectNear(p0[0], saddleAt(0, 0));
  QuietKit quiet;
  // The arrays still hold the result of the n = 0 call, so the sizes show that a refusal neither
  // adds nor clears.
  VxNurbsSurfaceAlgo::tesselatePatch(VxNurbsSurfaceData(), q0, p0, 3);
  EXPECT_EQ(p0.size(), 1);
  EXPECT_TRUE(q0.empty());
}
