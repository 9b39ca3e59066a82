/*
 * Builds cylinders, cones and frusta in a brep through IwPrimitiveCreation, over a whole turn or a
 * part of one, and judges each by face count, the manifold solid test and its volume. The expected
 * volume is the closed frustum formula times the swept share of a turn, so no stored result is
 * needed. A second test passes sweeps that must be refused and checks that the brep they share
 * stays without faces.
 */
#include "platform/kit/IwAxis2Placement.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwPrimitiveCreation.h"

#include "KitTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

uint32_t coneFaceCount(const IwBrep& brep) {
  IwTA<IwFace*> faces;
  brep.GetFaces(faces);
  return faces.GetSize();
}

}  // namespace

TEST(KitConeTest, PartialTurnsAreClosedSolidsOfTheirShareOfTheVolume) {
  struct Case {
    const char* name;
    double height, r1, r2, startDeg, endDeg;
    // A radius of 0 leaves no disc at that end, so the half cone has 1 side, 1 disc and 2 end
    // faces, 4 in all.
    uint32_t faces;  // side, discs, two end faces
  };
  const Case cases[] = {
      {"whole cylinder", 2, 1, 1, 0, 360, 3},
      {"whole turn from elsewhere", 2, 1, 0.5, -90, 270, 3},
      {"quarter cylinder", 2, 1, 1, 0, 90, 5},
      {"three quarters of a frustum", 1.5, 2, 0.5, 30, 300, 5},
      {"half cone to a point", 2, 1, 0, -45, 135, 4},
      {"sliver from a point, below", -3, 0, 1.2, 10, 25, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IwContext context;
    IwBrep brep(context);
    IwAxis2Placement placement;
    ASSERT_EQ(placement.SetCanonical(IwVector3d(1, 2, 3), IwVector3d(0, 1, 0), IwVector3d(-1, 0, 0)), IW_SUCCESS);
    IwPrimitiveCreation maker(brep.GetInfiniteRegion());
    ASSERT_EQ(maker.CreateCone(c.height, c.r1, c.r2, c.startDeg, c.endDeg, placement), IW_SUCCESS);
    EXPECT_EQ(coneFaceCount(brep), c.faces);
    EXPECT_EQ(brep.IsManifoldSolid(), 1);
    // Positive: the faces look out of the solid.
    const double share = (c.endDeg - c.startDeg) / 360.0;
    // The height may be negative, hence fabs. For the half cone share is 180 / 360 = 0.5 and full
    // is about 2.094, so 1.047 is expected.
    const double full = std::numbers::pi * std::fabs(c.height) / 3.0 * (c.r1 * c.r1 + c.r1 * c.r2 + c.r2 * c.r2);
    EXPECT_NEAR(brepVolume(brep), share * full, 1e-5 * full);
  }
}

TEST(KitConeTest, SweepsOutsideATurnAddNothing) {
  struct Case {
    double startDeg, endDeg;
  };
  const Case cases[] = {{0, 0}, {90, 45}, {0, 360.5}, {0, std::nan("")}, {-HUGE_VAL, 0}};
  IwContext context;
  IwBrep brep(context);
  IwAxis2Placement placement;
  ASSERT_EQ(placement.SetCanonical(IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0)), IW_SUCCESS);
  IwPrimitiveCreation maker(brep.GetInfiniteRegion());
  for (const Case& c : cases) EXPECT_EQ(maker.CreateCone(1, 1, 1, c.startDeg, c.endDeg, placement), IW_FAILURE);
  EXPECT_EQ(coneFaceCount(brep), 0u);
}
