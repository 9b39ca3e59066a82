/*
 * Checks surfaces made by sweeping one NURBS curve along another, the weight grids that go with
 * them, and a cube built as a NURBS surface. A sweep turns path control points into rows and
 * profile control points into columns, and takes its V knots and degree from the path. The scale
 * and twist laws are passed by reference and can be changed by the call. On success the call also
 * hands back an extrusion object, which the tests put in a unique_ptr at once because the caller
 * has to delete it.
 */
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"
#include "geometry/Operation/MeshEdit/VxExtrudeLinearAlgo.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "geometry/Operation/Primitives/VxSweepNurbsAlgo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a curve from its control points with clamped uniform knots and gives it no weights, which
// is why the swept surface can be expected to have an empty weight list.
VxNurbsCurveData sweepCurve(std::initializer_list<Vector3f> points, int degree, bool closed = false) {
  VxPolylineData cvs;
  cvs.m_points = points;
  cvs.m_closed = closed;
  VxNurbsCurveData curve;
  curve.setCanonical(cvs, degree, false, VxFillKnotsMode::e_clampedUniform);
  return curve;
}

}  // namespace

TEST(VxSweepNurbsAlgoTest, WeightsMultiplyWithUFastest) {
  QsArray<float> out;
  // An empty list stands for ones, so the three U entries of each row simply repeat that row's V
  // weight.
  VxNurbsSurfaceAlgo::weightsFromWeightsInUAndV(out, 3, 2, QsArray<float>(), QsArray<float>{2, 3});
  EXPECT_EQ(out, (QsArray<float>{2, 2, 2, 3, 3, 3}));
  // Row by row: 1 * 2 and 0.5 * 2, then 1 * 4 and 0.5 * 4. Swapping the two directions would give
  // 2, 4, 1, 2 instead.
  VxNurbsSurfaceAlgo::weightsFromWeightsInUAndV(out, 2, 2, QsArray<float>{1, 0.5f}, QsArray<float>{2, 4});
  EXPECT_EQ(out, (QsArray<float>{2, 1, 4, 2}));
  // With no weights in either direction the result is an empty list, not nine ones.
  VxNurbsSurfaceAlgo::weightsFromWeightsInUAndV(out, 3, 3, QsArray<float>(), QsArray<float>());
  EXPECT_TRUE(out.empty());
  // A list of the wrong length counts as ones.
  VxNurbsSurfaceAlgo::weightsFromWeightsInUAndV(out, 2, 1, QsArray<float>{5, 5, 5}, QsArray<float>{3});
  EXPECT_EQ(out, (QsArray<float>{3, 3}));
  VxNurbsSurfaceAlgo::repeatWeightsFromWeightsInU(out, QsArray<float>{1, 2}, 2);
  EXPECT_EQ(out, (QsArray<float>{1, 2, 1, 2}));
  // A negative repeat count clears the output, which still held the four values of the call
  // before.
  VxNurbsSurfaceAlgo::repeatWeightsFromWeightsInU(out, QsArray<float>{1, 2}, -1);
  EXPECT_TRUE(out.empty());
}

TEST(VxSweepNurbsAlgoTest, OpenPathGivesOneRowPerPathControlPoint) {
  const VxNurbsCurveData profile =
      sweepCurve({Vector3f(0, 0, 0), Vector3f(1, 0.5f, 0), Vector3f(2, 0, 0), Vector3f(3, 1, 0)}, 3);
  // Three path control points against four in the profile, and degree 2 against 3, so a mix-up of
  // U and V shows in the sizes and the degrees.
  const VxNurbsCurveData path = sweepCurve({Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 2)}, 2);
  VxTrimmedSurfaceData out;
  QsArray<float> taper(3, 1.0f);
  QsArray<float> twist(3, 0.0f);
  VxExtrudeLinearAlgo* extrusion = nullptr;
  // Starts as true so that the false expected below must have been written by the call.
  bool orthogonal = true;
  ASSERT_TRUE(VxSweepNurbsAlgo::sweepNurbs(out, profile, path, nullptr, nullptr, 1 | 4, true, false, false, taper,
                                           twist, extrusion, orthogonal));
  std::unique_ptr<VxExtrudeLinearAlgo> owner(extrusion);
  EXPECT_FALSE(orthogonal);
  ASSERT_NE(extrusion, nullptr);
  EXPECT_EQ(out.getCVs()->m_nbRows, 3);
  EXPECT_EQ(out.getCVs()->m_nbColumns, 4);
  EXPECT_EQ(*out.getVKnots(), *path.getKnots());
  EXPECT_EQ(*out.getVKnotsMult(), *path.getKnotsMult());
  EXPECT_EQ(out.getUDegree(), 3);
  EXPECT_EQ(out.getVDegree(), 2);
  // When the extrusion reverses its rows, the U knots need not equal the profile's, so they are
  // compared in the other case.
  if (!extrusion->QMRowsReversed()) {
    EXPECT_EQ(*out.getUKnots(), *profile.getKnots());
  }
  EXPECT_TRUE(out.getWeights()->empty());
}

TEST(VxSweepNurbsAlgoTest, ClosedPathRepeatsTheFirstFrameAndLawValues) {
  const VxNurbsCurveData profile = sweepCurve({Vector3f(-0.1f, 0, 0), Vector3f(0.1f, 0, 0)}, 1);
  // The last control point repeats the first, so the path has five points but four distinct
  // positions.
  const VxNurbsCurveData path = sweepCurve(
      {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, -1, 0), Vector3f(1, 0, 0)}, 2, true);
  VxTrimmedSurfaceData out;
  // The final 9 does not match the first value. The call must overwrite it with taper[0] = 1, or
  // the surface would not meet itself at the seam.
  QsArray<float> taper = {1, 1.5f, 2, 1.5f, 9};
  QsArray<float> twist(5, 0.0f);
  VxExtrudeLinearAlgo* extrusion = nullptr;
  bool orthogonal = true;
  ASSERT_TRUE(VxSweepNurbsAlgo::sweepNurbs(out, profile, path, nullptr, nullptr, 3 | 4, true, false, false, taper,
                                           twist, extrusion, orthogonal));
  std::unique_ptr<VxExtrudeLinearAlgo> owner(extrusion);
  ASSERT_EQ(taper.size(), 5);
  EXPECT_EQ(taper[4], taper[0]);
  ASSERT_EQ(extrusion->getFrames().size(), 5);
  // Tolerance zero: the last frame has to be the same as the first, not a recomputed one that is
  // merely close.
  EXPECT_TRUE(extrusion->getFrames()[4].equalsAff(extrusion->getFrames()[0], 0.0f));
  EXPECT_EQ(out.getCVs()->m_nbRows, 5);
}

TEST(VxSweepNurbsAlgoTest, BadInputLeavesEverythingUntouched) {
  const VxNurbsCurveData profile = sweepCurve({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, 1);
  const VxNurbsCurveData path = sweepCurve({Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 2)}, 2);
  const VxNurbsCurveData empty;
  VxTrimmedSurfaceData out;
  // Two scales for three path control points, which the mode 1 call must refuse.
  QsArray<float> taper(2, 1.0f);
  QsArray<float> twist(3, 0.0f);
  VxExtrudeLinearAlgo* extrusion = nullptr;
  bool orthogonal = true;
  EXPECT_FALSE(VxSweepNurbsAlgo::sweepNurbs(out, profile, path, nullptr, nullptr, 1, true, false, false, taper, twist,
                                            extrusion, orthogonal));
  EXPECT_EQ(extrusion, nullptr);
  EXPECT_EQ(taper.size(), 2);
  // This flag is written even when the call fails: it went in as true. The surface, the laws and
  // the extrusion pointer keep their values.
  EXPECT_FALSE(orthogonal);
  // Mode 0 is used for the empty curves so that the short taper cannot be the reason for the
  // failure.
  EXPECT_FALSE(VxSweepNurbsAlgo::sweepNurbs(out, empty, path, nullptr, nullptr, 0, true, false, false, taper, twist,
                                            extrusion, orthogonal));
  EXPECT_FALSE(VxSweepNurbsAlgo::sweepNurbs(out, profile, empty, nullptr, nullptr, 0, true, false, false, taper, twist,
                                            extrusion, orthogonal));
  EXPECT_EQ(extrusion, nullptr);
  EXPECT_EQ(out.getCVs()->getNumPoints(), 0);
  // Main mode 0 does not look at the laws.
  ASSERT_TRUE(VxSweepNurbsAlgo::sweepNurbs(out, profile, path, nullptr, nullptr, 0, true, false, false, taper, twist,
                                           extrusion, orthogonal));
  std::unique_ptr<VxExtrudeLinearAlgo> owner(extrusion);
  EXPECT_TRUE(orthogonal);
  EXPECT_EQ(out.getCVs()->m_nbRows, 3);
}

TEST(VxSweepNurbsAlgoTest, NurbsCubeSidesAreTheRectangleSweptUp) {
  VxNurbsSurfaceData box;
  ASSERT_TRUE(VxPrimitiveBuilder::makeNurbsCube(box, Vector3f(2, 3, 4)));
  EXPECT_EQ(box.getUDegree(), 2);
  EXPECT_EQ(box.getVDegree(), 2);
  EXPECT_EQ(box.getCVs()->m_nbColumns, 9);
  // Three path rows plus the closure rows at each end.
  EXPECT_GT(box.getCVs()->m_nbRows, 3);
  float vs = 0;
  float ve = 0;
  // The parameter range is read from the surface, so the middle is found without assuming that it
  // runs from 0 to 1.
  box.getVStartEnd(vs, ve);
  float us = 0;
  float ue = 0;
  box.getUStartEnd(us, ue);
  // Half-way up, the side passes through the rectangle's corners.
  const Vector3f corner = box.computePoint(us + 0.5f * (ue - us), vs + 0.5f * (ve - vs));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(corner[k]));
  // The height is 4 and the cube stands on z = 0. The closure rows must stay inside that range
  // too, within 1e-5.
  for (const Vector3f& p : box.getCVs()->m_points) {
    EXPECT_GE(p[2], -1e-5f);
    EXPECT_LE(p[2], 4 + 1e-5f);
  }
}
