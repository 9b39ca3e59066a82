/*
 * Takes the cylinder tool through its steps with moves, clicks, keys and direct parameter writes,
 * then checks the tool's state and the object left in the scene. Most cases begin with startAt,
 * which leaves a cylinder of known size in a chosen step, and read the result through the object's
 * path. That path is copied before the tool is validated or aborted, so it can still be used once
 * the tool has ended. Writes that pass null as the listener are heard by the tool and make it
 * rebuild in steps 2 and 3.
 */
#include "plugins/CylinderPlug/VxCylinderTool.h"

#include "framework/views/ToolDatabase.h"
#include "applayer/corvane/VxBrepShape.h"
#include "applayer/corvane/VxClosureTools.h"
#include "applayer/corvane/VxNurbsExt.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "plugins/common/testing/PrimitiveToolTest.h"

#include <cmath>

namespace {

constexpr int kKeypadPlus = 388;
constexpr int kKeypadMinus = 390;

class CylinderToolTest : public PrimitiveToolTest {
protected:
  CylinderToolTest() : PrimitiveToolTest(g_cylinderTool) {}

  // Started and taken to step: centre at the origin, radius 3, height 2.
  VxCylinderTool* startAt(int step) {
    VxCylinderTool* tool = start<VxCylinderTool>();
    EXPECT_NE(tool, nullptr);
    if (!tool) return nullptr;
    VxGetPointTool* points = tool->getPointTool();
    // Each click fixes what the move before it wrote, so the order matters. The step asked for has
    // had its move but not its click: startAt(2) ends with height 2 on show and still open to
    // change.
    moveTo(tool, points, Vector3f(0, 0, 0));
    if (step > 0) click(tool);
    if (step > 0) moveTo(tool, points, Vector3f(3, 0, 0));
    if (step > 1) click(tool);
    if (step > 1) moveTo(tool, points, Vector3f(0, 2, 0));
    if (step > 2) click(tool);
    EXPECT_EQ(tool->getCurrentStep(), step);
    return tool;
  }
  VxPath path(VxCylinderTool* tool) { return tool->getObject().getPath(); }
};

TEST_F(CylinderToolTest, RegistersItsRowAndStartsFromTheDefaults) {
  const ToolInfo* info = ToolDatabase::getToolInfo("cylinder-tool");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->priority, 13);
  EXPECT_TRUE(info->nonInteractive);
  EXPECT_EQ(g_cylinderTool.scheduler->getNumberOfSteps(), 4);
  EXPECT_EQ(g_cylinderTool.scheduler->getNumberOfAccessories(3), 1);
  // A value other than the default is written first, to show that starting the tool resets it to
  // 5.
  param("cylinder-radius-base")->setFloatValue(9, nullptr);
  VxCylinderTool* tool = start<VxCylinderTool>();
  ASSERT_NE(tool, nullptr);
  EXPECT_FLOAT_EQ(param("cylinder-radius-base")->getFloatValue(), 5.0f);
  EXPECT_EQ(param("cylinder-basis-points")->getIntValue(), 8);
  EXPECT_EQ(VxCursorManager::getCurrent3DCursor(), "visor-cursor");
}

// Centre, radius along the first ruler axis, height along the second, close-all, validate: one
// capped cylinder standing on the centre along local Y, one user undo away.
TEST_F(CylinderToolTest, StepsBuildACappedCylinderAlongTheRulersLocalY) {
  VxCylinderTool* tool = startAt(3);
  ASSERT_NE(tool, nullptr);
  // The axis chosen for the height in step 2 is still set, as step 3 does not touch the ruler.
  EXPECT_EQ(tool->getPointTool()->getRulers()->getSequenceAxis(), 2);
  EXPECT_EQ(VxCursorManager::getCurrent3DCursor(), "tesselate-pick-cursor");
  const VxPath kept = path(tool);
  const int openFaces = faces(kept)->getNumFaces();
  EXPECT_TRUE(key(tool, 'A'));
  EXPECT_TRUE(tool->getClosureState().isUpFilled());
  EXPECT_TRUE(tool->getClosureState().isDownFilled());
  // Each cap adds one face to the open side.
  EXPECT_EQ(faces(kept)->getNumFaces(), openFaces + 2);
  ASSERT_TRUE(manager.validateTool(""));
  EXPECT_EQ(manager.getCurrentMasterTool(), manager.getBaseTool());
  // An empty stack shows that the cursor saved at the start was restored at the end.
  EXPECT_EQ(VxCursorManager::getSaveStackSize(), 0);
  ASSERT_EQ(objects(), 1);
  const BoundingBox box = worldBox(kept);
  EXPECT_NEAR(box.getMin().y(), 0.0f, 1e-4f);
  EXPECT_NEAR(box.getMax().y(), 2.0f, 1e-4f);
  // The circle's eight points include one at each end of the X axis, so the polygon reaches the
  // full radius of 3 both ways.
  EXPECT_NEAR(box.getMax().x(), 3.0f, 1e-4f);
  EXPECT_NEAR(box.getMin().x(), -3.0f, 1e-4f);
  EXPECT_TRUE(VxGlobals::undo());
  EXPECT_EQ(objects(), 0);
}

TEST_F(CylinderToolTest, SmallAndNegativeSizesAreClampedAndTheRadiusCheckUsesTheParameter) {
  // Step 2 is used because a parameter write rebuilds there at once, so the built sizes can be
  // read straight after the two writes.
  VxCylinderTool* tool = startAt(2);
  ASSERT_NE(tool, nullptr);
  struct Case {
    float radius, height, builtRadius, builtHeight;
  };
  // The radius loses its sign and the height keeps it. Sizes below 0.001 are raised to it, as in
  // -0.0002 to -0.001, but a height of 0 stays 0.
  const Case cases[] = {{-3, 2, 3, 2},          {3, 0.0002f, 3, 0.001f}, {3, -0.0002f, 3, -0.001f},
                        {3, 0, 3, 0},           {3, -2, 3, -2},          {0.0004f, 1, 0.001f, 1}};
  for (const Case& c : cases) {
    param("cylinder-radius-base")->setFloatValue(c.radius, nullptr);
    param("height")->setFloatValue(c.height, nullptr);
    EXPECT_FLOAT_EQ(tool->getBuiltRadius(), c.builtRadius) << c.radius << " " << c.height;
    EXPECT_FLOAT_EQ(tool->getBuiltHeight(), c.builtHeight) << c.radius << " " << c.height;
  }
  // A radius of 0.0004 was built as 0.001 but is not validated.
  click(tool);
  // The click goes on to step 3 with the tiny radius; it is the validation that refuses, and the
  // tool stays current.
  ASSERT_EQ(tool->getCurrentStep(), 3);
  EXPECT_FALSE(manager.validateTool(""));
  EXPECT_EQ(manager.getCurrentMasterTool(), tool);
}

TEST_F(CylinderToolTest, KeypadInStepThreeStepsTheCountsWithFloorsAndNoCeiling) {
  VxCylinderTool* tool = startAt(3);
  ASSERT_NE(tool, nullptr);
  struct Case {
    int basis, rings, key, basisAfter, ringsAfter;
  };
  // The first row meets both floors: 5 - 2 gives 3, held at 4, and 2 - 1 gives 1, held at 2. The
  // second passes the parameters' maximum of 1000.
  const Case cases[] = {{5, 2, kKeypadMinus, 4, 2}, {1000, 1000, kKeypadPlus, 1002, 1001}, {8, 8, kKeypadMinus, 6, 7}};
  for (const Case& c : cases) {
    param("cylinder-basis-points")->setIntValue(c.basis, nullptr);
    param("cylinder-height-points")->setIntValue(c.rings, nullptr);
    EXPECT_TRUE(key(tool, c.key));
    EXPECT_EQ(param("cylinder-basis-points")->getIntValue(), c.basisAfter);
    EXPECT_EQ(param("cylinder-height-points")->getIntValue(), c.ringsAfter);
  }
  // The last row leaves 6 points round and 7 rings, so 42 points: the seam is not doubled.
  EXPECT_EQ(faces(path(tool))->getNumPoints(), 6 * 7);
}

TEST_F(CylinderToolTest, TheToolsOwnUndoGoesBackAStepWithTheValuesOfStepZero) {
  VxCylinderTool* tool = start<VxCylinderTool>();
  ASSERT_NE(tool, nullptr);
  // With an empty history undo still returns true, and the step stays at 0.
  EXPECT_TRUE(tool->undo());
  EXPECT_EQ(tool->getCurrentStep(), 0);
  moveTo(tool, tool->getPointTool(), Vector3f(1, 0, 0));
  click(tool);
  moveTo(tool, tool->getPointTool(), Vector3f(4, 0, 0));
  click(tool);
  ASSERT_EQ(tool->getCurrentStep(), 2);
  // The radius is measured from the chosen centre: a pointer at 4 with the centre at 1 gives 3.
  EXPECT_FLOAT_EQ(param("cylinder-radius-base")->getFloatValue(), 3.0f);
  EXPECT_TRUE(tool->undo());
  EXPECT_EQ(tool->getCurrentStep(), 1);
  // The snapshot was taken at the click in step 0, when the radius was still at its default of 5.
  EXPECT_FLOAT_EQ(param("cylinder-radius-base")->getFloatValue(), 5.0f);
  EXPECT_TRUE(tool->redo());
  EXPECT_EQ(tool->getCurrentStep(), 2);
  // The 3 comes back because undo stored the current values before restoring the older ones.
  EXPECT_FLOAT_EQ(param("cylinder-radius-base")->getFloatValue(), 3.0f);
}

TEST_F(CylinderToolTest, EscapeInAnyStepLeavesTheSceneWholeAndItsWorkOneUndo) {
  for (int step = 0; step < 4; ++step) {
    VxCylinderTool* tool = startAt(step);
    ASSERT_NE(tool, nullptr);
    // A coordinate that is not a number must not reach the shape; the bounding box is checked for
    // this after the abort.
    moveTo(tool, tool->getPointTool(), Vector3f(NAN, 1, 0));
    const VxPath kept = path(tool);
    ASSERT_TRUE(manager.abortTool(""));
    EXPECT_EQ(manager.getCurrentMasterTool(), manager.getBaseTool());
    // Aborting ends the tool but keeps its object, even in step 0, and a single user undo then
    // removes it.
    ASSERT_EQ(objects(), 1) << step;
    if (step > 1) {
      EXPECT_TRUE(std::isfinite(worldBox(kept).getMax().x()));
    }
    EXPECT_TRUE(VxGlobals::undo());
    EXPECT_EQ(objects(), 0) << step;
  }
}

}  // namespace

namespace {

// Switching to NURBS in step 3 takes the driver's counts and makes the object a one-face b-rep
// shown at those fixed counts; the closures are offered again on the placed mesh.
TEST_F(CylinderToolTest, NurbsModeInStepThreeMakesABrepCylinderWithTheDriversCounts) {
  VxCylinderTool* tool = startAt(3);
  ASSERT_NE(tool, nullptr);
  const VxPath kept = path(tool);
  // The tool hears this change, takes the driver's counts, rebuilds and offers the closures again,
  // all before the call returns.
  option("nurbs-mode")->setBoolValue(true, nullptr);
  auto* brep = VxBrepShape::cast(VxSDK::getNode(kept));
  ASSERT_NE(brep, nullptr);
  const VxTessDriver& creation = VxTessDriverMgr::getPrimitiveCreationDriver();
  // The lower bound of 3 comes from the parameter's range; a driver count above 1000 would be cut
  // as well, which this line does not allow for.
  EXPECT_EQ(param("cylinder-basis-points")->getIntValue(), std::max(3, creation.m_fixedCountU));
  EXPECT_EQ(brep->getNurbsExt()->getTessDriver().m_fixedCountU, param("cylinder-basis-points")->getIntValue());
  EXPECT_EQ(brep->getNurbsExt()->getTessDriver().m_useCountLaws, 0);
  ASSERT_NE(tool->getClosureTool()->getClosure(0), nullptr);
  EXPECT_GT(tool->getClosureTool()->getClosure(0)->getQuadMesh().getNumPoints(), 0);
  const BoundingBox box = worldBox(kept);
  EXPECT_NEAR(box.getMin().y(), 0.0f, 0.01f);
  EXPECT_NEAR(box.getMax().y(), 2.0f, 0.01f);
  EXPECT_NEAR(box.getMax().x(), 3.0f, 0.01f);
  // A negative height builds on the other side, the face turned over.
  param("height")->setFloatValue(-2, nullptr);
  EXPECT_NEAR(worldBox(kept).getMin().y(), -2.0f, 0.01f);
  EXPECT_NEAR(worldBox(kept).getMax().y(), 0.0f, 0.01f);
  // Close-all caps both ends in the one face: its surface gains a collapsed circle at each end.
  VxNurbsSurfaceData open;
  // The open surface is copied out before the ends are closed, so that its control points can be
  // counted against the capped one.
  ASSERT_TRUE(brep->getBrepData().getSurface(0, open));
  EXPECT_TRUE(key(tool, 'A'));
  EXPECT_TRUE(tool->getClosureState().isUpFilled());
  EXPECT_TRUE(tool->getClosureState().isDownFilled());
  // The same pointer shows that the caps were swapped into the existing shape without a new node.
  EXPECT_EQ(VxBrepShape::cast(VxSDK::getNode(kept)), brep);
  EXPECT_EQ(brep->getBrepData().getNumFaces(), 1);
  VxNurbsSurfaceData capped;
  ASSERT_TRUE(brep->getBrepData().getSurface(0, capped));
  // The side's two circles of control points gain a collapsed circle each.
  EXPECT_EQ(capped.getCVs()->m_points.size(), 2 * open.getCVs()->m_points.size());
  EXPECT_NEAR(worldBox(kept).getMin().y(), -2.0f, 0.01f);
  EXPECT_NEAR(worldBox(kept).getMax().y(), 0.0f, 0.01f);
  option("nurbs-mode")->setBoolValue(false, nullptr);
  // Polygon mode puts a new node in place of the b-rep, yet the path kept from the start still
  // leads to the object.
  EXPECT_EQ(VxBrepShape::cast(VxSDK::getNode(kept)), nullptr);
  ASSERT_TRUE(manager.validateTool(""));
  EXPECT_EQ(objects(), 1);
}

}  // namespace

namespace {

// The default shape: radius a tenth of the view extent (1 without a view), height twice that,
// centred on the ruler's point, validated at once.
TEST_F(CylinderToolTest, TheDefaultShapeIsCentredOnTheRulersPointAndValidates) {
  // The tool has already ended when start returns, so its pointer is tested against null but not
  // used.
  ASSERT_NE(start<VxCylinderTool>("ee-default-shape"), nullptr);
  EXPECT_EQ(manager.getCurrentMasterTool(), manager.getBaseTool());
  ASSERT_EQ(objects(), 1);
  const BoundingBox box = worldBox(firstObject());
  // A view diagonal of 1 gives radius 0.1 and height 0.2; the cylinder runs from -0.1 to 0.1, so
  // the sum of its two ends is 0.
  EXPECT_NEAR(box.getMax().y() - box.getMin().y(), 0.2f, 1e-4f);
  EXPECT_NEAR(box.getMax().y() + box.getMin().y(), 0.0f, 1e-4f);
  EXPECT_NEAR(box.getMax().x() - box.getMin().x(), 0.2f, 1e-4f);
}

}  // namespace
