/*
 * Offsets, shells and subtracts cubes and compares the volumes with values worked out by hand.
 * offsetTestBox makes the cubes and offsetTestVolume measures them. The offset and shell calls
 * leave their input as it was and return a new brep that the test owns, while IwMerge takes its
 * operands over and uses them up. The context is declared first in each test, so it outlives the
 * breps made in it.
 */
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwContext.h"
#include "platform/kit/IwMerge.h"
#include "platform/kit/IwOffsetExecutive.h"
#include "platform/kit/IwPrimitiveCreation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kOffsetTestPi = 3.14159265358979323846;

double offsetTestVolume(const IwBrep& brep) {
  IwMassPropertyBehaviour behaviour;
  behaviour.m_values[0] = behaviour.m_values[1] = behaviour.m_values[2] = 1e-6;
  double results[2] = {};
  IwTA<IwVector3d> moments;
  // EXPECT_EQ because the fatal form cannot be used in a function that returns a value.
  EXPECT_EQ(brep.ComputePreciseProperties(1e-6, IwPoint3d(), behaviour, results, moments), IW_SUCCESS);
  return results[1];
}

std::unique_ptr<IwBrep> offsetTestBox(IwContext& context, double size) {
  auto brep = std::make_unique<IwBrep>(context);
  IwPrimitiveCreation maker(brep->GetInfiniteRegion());
  EXPECT_EQ(maker.CreateBox(size, size, size, IwAxis2Placement()), IW_SUCCESS);
  return brep;
}

}  // namespace

// The solid offset of a unit cube: faces met by extension give the larger cube, rounded convex
// edges the cube grown by quarter cylinders and sphere eighths, an inset the smaller cube.
TEST(IwOffsetExecutiveTest, SolidOffsetOfACube) {
  IwContext context;
  const std::unique_ptr<IwBrep> box = offsetTestBox(context, 1.0);
  ASSERT_EQ(box->ValidatePointers(), IW_SUCCESS);
  const double d = 0.25;
  // The cube, 6 slabs of thickness d, 12 quarter cylinders that make 3 whole ones of length 1, and
  // 8 corner pieces that make one sphere. For d = 0.25 that is 1 + 1.5 + 0.589 + 0.065 = 3.154.
  const double rounded = 1.0 + 6.0 * d + 3.0 * kOffsetTestPi * d * d + 4.0 / 3.0 * kOffsetTestPi * d * d * d;
  struct Case {
    bool inset, extend;
    double volume;
  } const cases[] = {{false, true, 1.5 * 1.5 * 1.5}, {false, false, rounded}, {true, false, 0.5 * 0.5 * 0.5}};
  for (const Case& c : cases) {
    IwOffsetGeometryCreation geometry;
    // The inset case sets both a negative distance and the inset flag.
    geometry.SetOffsetDistance(c.inset ? -d : d);
    IwOffsetExecutive executive(context, box.get(), 0, geometry);
    executive.SetInset(c.inset);
    executive.SetExtendConvexEdges(c.extend);
    IwBrep* offset = nullptr;
    ASSERT_EQ(executive.DoSolidOffset(offset), IW_SUCCESS) << c.inset << c.extend;
    const std::unique_ptr<IwBrep> owned(offset);
    EXPECT_EQ(offset->ValidatePointers(), IW_SUCCESS);
    EXPECT_EQ(offset->IsManifoldSolid(), 1);
    EXPECT_NEAR(offsetTestVolume(*offset), c.volume, 1e-3) << c.inset << c.extend;
  }
  // The cube itself is never changed; a zero distance makes nothing.
  EXPECT_NEAR(offsetTestVolume(*box), 1.0, 1e-9);
  IwOffsetGeometryCreation zero;
  IwBrep* none = nullptr;
  EXPECT_EQ(IwOffsetExecutive(context, box.get(), 0, zero).DoSolidOffset(none), IW_FAILURE);
  EXPECT_EQ(none, nullptr);
}

TEST(IwOffsetExecutiveTest, MergeCutsTheOtherOutOfThePrimary) {
  IwContext context;
  std::unique_ptr<IwBrep> big = offsetTestBox(context, 2.0), small = offsetTestBox(context, 1.0);
  // release() hands both boxes to the merge, so the test must not delete them.
  IwMerge merge(context, big.release(), small.release(), 1e-5, 0.3490658503988659);
  IwBrep* out = nullptr;
  // An unknown operation is refused before the operands are used up, which is why the next call
  // can still work with them.
  EXPECT_EQ(merge.ManifoldBoolean(5, out), IW_FAILURE);
  ASSERT_EQ(merge.ManifoldBoolean(2, out), IW_SUCCESS);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->ValidatePointers(), IW_SUCCESS);
  // The cube of side 1 lies inside the one of side 2, so 8 - 1 = 7 is left.
  EXPECT_NEAR(offsetTestVolume(*out), 7.0, 1e-6);
  EXPECT_DOUBLE_EQ(out->GetTolerance(), 1e-5);
  // Used once: the operands are gone.
  IwBrep* again = nullptr;
  EXPECT_EQ(merge.ManifoldBoolean(2, again), IW_FAILURE);
}

TEST(IwOffsetExecutiveTest, OffsetSurfaceOfAPlane) {
  IwContext context;
  const std::unique_ptr<IwBrep> box = offsetTestBox(context, 1.0);
  IwTA<IwFace*> faces;
  box->GetFaces(faces);
  const auto* plane = static_cast<const IwBSplineSurface*>(faces[0]->GetSurface());
  IwTA<IwSurface*> out;
  ASSERT_EQ(plane->CreateOffsetSurface(context, 0.5, 0.0, out), IW_SUCCESS);
  ASSERT_EQ(out.GetSize(), 1u);
  const std::unique_ptr<IwSurface> owned(out[0]);
  const IwExtent2d domain = plane->GetNaturalUVDomain();
  const IwVector2d middle = (domain.GetMin() + domain.GetMax()) * 0.5;
  IwPoint3d p, q;
  IwVector3d n;
  ASSERT_EQ(plane->EvaluateNormal(middle, 1, 1, n), IW_SUCCESS);
  plane->EvaluatePoint(middle, p);
  // The offset is evaluated at the plane's own parameters, so q has to be the point that p moved
  // to.
  out[0]->EvaluatePoint(middle, q);
  EXPECT_NEAR((q - p).Length(), 0.5, 1e-6);
  // A length of 0.5 and a component of 0.5 along the unit normal together mean that the move is
  // purely along the normal. The absolute value leaves open to which side it goes.
  EXPECT_NEAR(std::fabs((q - p).Dot(n)), 0.5, 1e-6);
}

// A shell with nothing to open is the wall between the cube and its offset, either way.
TEST(IwOffsetExecutiveTest, ClosedShellIsTheWall) {
  IwContext context;
  const std::unique_ptr<IwBrep> box = offsetTestBox(context, 1.0);
  const double d = 0.25;
  const double rounded = 1.0 + 6.0 * d + 3.0 * kOffsetTestPi * d * d + 4.0 / 3.0 * kOffsetTestPi * d * d * d;
  for (int side : {1, 0}) {
    IwBrep* shell = nullptr;
    ASSERT_EQ(IwOffsetExecutive::ShellBrep(context, box.get(), d, side, !side, 0, IwTA<IwFace*>(), shell), IW_SUCCESS);
    const std::unique_ptr<IwBrep> owned(shell);
    EXPECT_EQ(shell->ValidatePointers(), IW_SUCCESS);
    // Side 1 puts the wall outside, the rounded offset less the cube: 3.154 - 1 = 2.154. Side 0
    // puts it inside, the cube less the inset one: 1 - 0.125 = 0.875.
    EXPECT_NEAR(offsetTestVolume(*shell), side == 1 ? rounded - 1.0 : 1.0 - 0.5 * 0.5 * 0.5, 1e-3) << side;
  }
}
