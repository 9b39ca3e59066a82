/*
 * Drives the sphere tool through whole interactions and checks parameters, options, node types and
 * world boxes after the steps. The tests share the fixture's scene and its registered scheduler:
 * options such as "build-method" or "nurbs-mode" are set before or during a run, startSphere opens
 * the tool, and moves and clicks then lead it from origin to radius to resolution. Tests that
 * finish or abort a run also check that one undo empties the scene.
 */
#include "plugins/SpherePlug/VxSphereTool.h"

#include "framework/views/ToolDatabase.h"
#include "applayer/corvane/VxBrepShape.h"
#include "applayer/corvane/VxNurbsExt.h"
#include "plugins/common/testing/PrimitiveToolTest.h"

namespace {

// These repeat the codes in VxSphereTool.cpp, which are local to that file; both places must
// change together.
constexpr int kKeypadPlus = 388;
constexpr int kKeypadMinus = 390;
constexpr int kControl = 308;

class SphereToolTest : public PrimitiveToolTest {
protected:
  SphereToolTest() : PrimitiveToolTest(g_sphereTool) {}

  VxSphereTool* startSphere() {
    VxSphereTool* tool = start<VxSphereTool>();
    EXPECT_NE(tool, nullptr);
    // Axis 3 selects the branch of sphereRadiusFromPointer that uses the full distance. The
    // one-axis test changes it again after the first click.
    if (tool) tool->getPointTool()->getRulers()->setSequenceAxis(3);
    return tool;
  }
  VxPath& path(VxSphereTool* tool) { return const_cast<VxPath&>(tool->getObject().getPath()); }
};

void expectNear(const Vector3f& a, const Vector3f& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x(), b.x(), eps);
  EXPECT_NEAR(a.y(), b.y(), eps);
  EXPECT_NEAR(a.z(), b.z(), eps);
}

TEST_F(SphereToolTest, RegistersItsRowStepsOptionsAndParameters) {
  const ToolInfo* info = ToolDatabase::getToolInfo("sphere-tool");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->category, "primitives");
  EXPECT_EQ(info->priority, 11);
  EXPECT_EQ(info->commandScope, 65535);
  EXPECT_TRUE(info->nonInteractive);
  EXPECT_EQ(g_sphereTool.scheduler->getNumberOfSteps(), 3);
  EXPECT_EQ(option("build-method")->getStringValue(), "enter-basis");
  EXPECT_EQ(option("sphere-type")->getStringValue(), "pole-sphere");
  EXPECT_FALSE(option("nurbs-mode")->getBoolValue());
  // This is the scheduler's own value; starting the tool replaces it with 9, as the tests below
  // see.
  EXPECT_EQ(param("nb-points")->getIntValue(), 8);
}

// Click A, move to B, click, keypad plus, click: one sphere of 10 rows on 18 meridians whose
// world box is a cube of edge |B - A| standing on A; the user's undo takes it away.
TEST_F(SphereToolTest, ClicksBuildOneSphereStandingOnTheFirstPointAndOneUndoRemovesIt) {
  VxSphereTool* tool = startSphere();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(VxCursorManager::getCurrent3DCursor(), "visor-cursor");
  EXPECT_TRUE(tool->getPointTool()->getRulers()->getAllowSnapOnPoints());
  // The offset is (3, 4, 0), so the distance and with it the three radii are 5.
  const Vector3f a(1, 2, 0), b(4, 6, 0);
  moveTo(tool, tool->getPointTool(), a);
  EXPECT_EQ(param("origin")->getV3fValue(), a);
  click(tool);
  ASSERT_EQ(tool->getCurrentStep(), 1);
  // The object exists as soon as the origin is confirmed, before a radius has been pointed at.
  EXPECT_EQ(objects(), 1);
  moveTo(tool, tool->getPointTool(), b);
  expectNear(param("radius")->getV3fValue(), Vector3f(5, 5, 5));
  click(tool);
  ASSERT_EQ(tool->getCurrentStep(), 2);
  EXPECT_EQ(VxCursorManager::getCurrent3DCursor(), "tesselate-cursor");
  EXPECT_EQ(param("nb-points")->getIntValue(), 9);
  EXPECT_TRUE(key(tool, kKeypadPlus));
  EXPECT_EQ(param("nb-points")->getIntValue(), 10);
  // A copy of the path, taken while the tool is running, because the next click ends it.
  const VxPath kept = path(tool);
  click(tool);
  EXPECT_EQ(manager.getCurrentMasterTool(), manager.getBaseTool());
  ASSERT_EQ(objects(), 1);
  ASSERT_NE(faces(kept), nullptr);
  // 10 rows and 2 * 10 - 2 = 18 meridians: 8 inner rings of 18 points plus 2 poles.
  EXPECT_EQ(faces(kept)->getNumPoints(), 146);
  // The poles are exact; the rings of an even row count miss the equator, so across the axis
  // the points lie within the sphere of radius 2.5 and less than 0.1 inside it.
  const BoundingBox box = worldBox(kept);
  // The sphere stands on A and reaches A.y + 5 = 7, although B is at y = 6: the pointer gives the
  // distance, while the axis stays on the ruler's Y.
  EXPECT_NEAR(box.getMin().y(), a.y(), 1e-4f);
  EXPECT_NEAR(box.getMax().y(), a.y() + 5, 1e-4f);
  // Rows are 20 degrees apart, so the widest ring lies at 80 degrees from the pole with radius 2.5
  // * sin 80 = 2.46. With 18 meridians one of the two axes also falls 10 degrees beside a point,
  // which gives 2.46 * cos 10 = 2.42, still above 2.4.
  for (int axis : {0, 2}) {
    const float centre = axis == 0 ? a.x() : 0.0f;
    EXPECT_LE(box.getMax()[axis] - centre, 2.5f + 1e-4f);
    EXPECT_GT(box.getMax()[axis] - centre, 2.4f);
    EXPECT_NEAR(box.getMax()[axis] - centre, centre - box.getMin()[axis], 1e-4f);
  }
  // The selection locks taken during the run must be given back by its end.
  EXPECT_EQ(VxToolContextMgr::getUserSelectionLocks(), 0);
  EXPECT_TRUE(VxGlobals::undo());
  EXPECT_EQ(objects(), 0);
}

TEST_F(SphereToolTest, EnterCenterPlacesTheHalfAxesAlongTheRulersLocalAxes) {
  option("build-method")->setStringValue("enter-center", nullptr);
  VxSphereTool* tool = startSphere();
  ASSERT_NE(tool, nullptr);
  const Vector3f o(1, 1, 1);
  moveTo(tool, tool->getPointTool(), o);
  click(tool);
  // In "enter-center" these are half axes, so the full height is 6, from y = -2 to y = 4.
  param("radius")->setV3fValue(Vector3f(2, 3, 4), nullptr);
  const MatAff4f m = tool->computePlacement();
  Vector3f x, pole, z;
  // The unit sphere has its pole on Z. The placement turns Z onto the ruler's Y and -Y onto the
  // ruler's Z, hence the odd input vectors for pole and z.
  m.multRightVec3f(x, Vector3f(1, 0, 0));
  m.multRightVec3f(pole, Vector3f(0, 0, 1));
  m.multRightVec3f(z, Vector3f(0, -1, 0));
  expectNear(x, o + Vector3f(2, 0, 0));
  expectNear(pole, o + Vector3f(0, 3, 0));
  expectNear(z, o + Vector3f(0, 0, 4));
  const BoundingBox box = worldBox(path(tool));
  EXPECT_NEAR(box.getMin().y(), o.y() - 3, 1e-4f);
  EXPECT_NEAR(box.getMax().y(), o.y() + 3, 1e-4f);
}

// Polygon counts start at toPolyCount(2) = 9; to NURBS (9 - 1) / 4 = 2; back to polygons the
// value is first raised to the polygon minimum 3, then 4 · 3 + 1 = 13.
TEST_F(SphereToolTest, CountUnitsConvertBetweenPolygonAndNurbsModes) {
  VxSphereTool* tool = startSphere();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(param("nb-points")->getIntValue(), 9);
  // startInTool has already converted its count, so the unit is polygon rows before the first
  // switch.
  EXPECT_FALSE(VxSphereTool::getNurbsCountUnits());
  option("nurbs-mode")->setBoolValue(true, nullptr);
  EXPECT_EQ(param("nb-points")->getIntValue(), 2);
  option("nurbs-mode")->setBoolValue(false, nullptr);
  EXPECT_EQ(param("nb-points")->getIntValue(), 13);
  // The switch has replaced the scheduler's upper limit of 100.
  EXPECT_EQ(param("nb-points")->getMaxValue().getIntValue(), 127);
  // Converting twice the same way changes nothing.
  EXPECT_EQ(tool->toPolyCount(13), 13);
}

TEST_F(SphereToolTest, OneAxisEnterBasisDoublesTheXDistanceAndTakesTheYDistanceWithItsSign) {
  VxSphereTool* tool = startSphere();
  ASSERT_NE(tool, nullptr);
  moveTo(tool, tool->getPointTool(), Vector3f(0, 0, 0));
  click(tool);
  tool->getPointTool()->getRulers()->setSequenceAxis(1);
  moveTo(tool, tool->getPointTool(), Vector3f(1.5f, 0, 0));
  // "enter-basis" stores diameters: the pointer is 1.5 from the axis, so x becomes 2 * 1.5 = 3.
  EXPECT_FLOAT_EQ(param("radius")->getV3fValue().x(), 3.0f);
  moveTo(tool, tool->getPointTool(), Vector3f(1.5f, -2, 0));
  // The y offset already spans pole to pole and is not doubled. Its sign goes into the direction,
  // so -2 is stored as 2 with direction -1.
  EXPECT_FLOAT_EQ(param("radius")->getV3fValue().y(), 2.0f);
  EXPECT_EQ(tool->getDirection(), -1);
  // A point on the origin gives a zero radius, which is not taken.
  const Vector3f before = param("radius")->getV3fValue();
  // With no offset on an axis, sphereRadiusFromPointer keeps that component, so the stored radius
  // comes through unchanged.
  moveTo(tool, tool->getPointTool(), Vector3f(0, 0, 0));
  EXPECT_EQ(param("radius")->getV3fValue(), before);
}

TEST_F(SphereToolTest, ATinyRadiusKeepsStepOneAndNonFinitePointsNeverReachTheShape) {
  VxSphereTool* tool = startSphere();
  ASSERT_NE(tool, nullptr);
  moveTo(tool, tool->getPointTool(), Vector3f(0, 0, 0));
  click(tool);
  // Half of the 0.0001 that step 1 asks for, so the click must not advance.
  param("radius")->setV3fValue(Vector3f(0.00005f, 0.00005f, 0.00005f), nullptr);
  click(tool);
  EXPECT_EQ(tool->getCurrentStep(), 1);
  param("radius")->setV3fValue(Vector3f(1, 1, 1), nullptr);
  // The NaN is rejected before the radius is written, so the value set just above must survive.
  moveTo(tool, tool->getPointTool(), Vector3f(NAN, 0, 0));
  EXPECT_EQ(param("radius")->getV3fValue(), Vector3f(1, 1, 1));
  const BoundingBox box = worldBox(path(tool));
  EXPECT_TRUE(std::isfinite(box.getMax().x()));
}

TEST_F(SphereToolTest, KeypadChangesTheCountOnlyInStepTwoAndAGeodesicTypeIsPolygonal) {
  VxSphereTool* tool = startSphere();
  ASSERT_NE(tool, nullptr);
  // In step 0 the key is not handled and has to be reported as such.
  EXPECT_FALSE(key(tool, kKeypadPlus));
  moveTo(tool, tool->getPointTool(), Vector3f(0, 0, 0));
  click(tool);
  moveTo(tool, tool->getPointTool(), Vector3f(2, 0, 0));
  click(tool);
  ASSERT_EQ(tool->getCurrentStep(), 2);
  option("nurbs-mode")->setBoolValue(true, nullptr);
  // A geodesic type has no NURBS form: the option goes to false and is hidden, and its true value
  // is remembered for the return below.
  option("sphere-type")->setStringValue("geodesic-sphere-2", nullptr);
  EXPECT_FALSE(option("nurbs-mode")->getBoolValue());
  EXPECT_EQ(option("nurbs-mode")->getState(), 0);
  // Set outright, because the switches above have converted the count in between.
  param("nb-points")->setIntValue(8, nullptr);
  // An icosahedron split three times: 12, 42, 162, 642 points.
  EXPECT_EQ(faces(path(tool))->getNumPoints(), 642);
  EXPECT_TRUE(key(tool, kKeypadMinus));
  EXPECT_EQ(param("nb-points")->getIntValue(), 7);
  // Back to the pole sphere: the NURBS mode it had comes back.
  option("sphere-type")->setStringValue("pole-sphere", nullptr);
  EXPECT_EQ(option("nurbs-mode")->getState(), 2);
  // The value comes from the remembered choice, not from the false that the geodesic type forced.
  EXPECT_TRUE(option("nurbs-mode")->getBoolValue());
}

TEST_F(SphereToolTest, ControlInStepOneWithBothAxesRecomputesTheRadiusAtOnce) {
  VxSphereTool* tool = startSphere();
  ASSERT_NE(tool, nullptr);
  moveTo(tool, tool->getPointTool(), Vector3f(0, 0, 0));
  click(tool);
  // The point is written straight to the ruler and no pointer move follows; the radius is checked
  // after the key press alone.
  tool->getPointTool()->getRulers()->getWorldReturnPointParam()->setV3fValue(Vector3f(0, 3, 0), nullptr);
  EXPECT_TRUE(key(tool, kControl));
  expectNear(param("radius")->getV3fValue(), Vector3f(3, 3, 3));
  EXPECT_TRUE(key(tool, kControl, true));
  // A key without a meaning for the tool stays unhandled, so others can use it.
  EXPECT_FALSE(key(tool, 'A'));
}

TEST_F(SphereToolTest, EscapeInAnyStepLeavesTheSceneWholeAndItsWorkOneUndo) {
  // The loop counter is the number of clicks before the abort. With none there is no object; with
  // one or two the object stays and a single undo removes it, so the next round starts with an
  // empty scene.
  for (int steps = 0; steps < 3; ++steps) {
    VxSphereTool* tool = startSphere();
    ASSERT_NE(tool, nullptr);
    moveTo(tool, tool->getPointTool(), Vector3f(0, 0, 0));
    if (steps > 0) click(tool);
    moveTo(tool, tool->getPointTool(), Vector3f(1, 1, 0));
    if (steps > 1) click(tool);
    ASSERT_TRUE(manager.abortTool(""));
    EXPECT_EQ(objects(), steps > 0 ? 1 : 0);
    if (steps > 0) {
      EXPECT_TRUE(VxGlobals::undo());
      EXPECT_EQ(objects(), 0);
    }
  }
}

}  // namespace

namespace {

// In NURBS mode the sphere is a b-rep shape whose display follows the edited counts; at the end
// the b-rep itself carries the placement. Back in polygon mode a pole sphere takes its place.
TEST_F(SphereToolTest, NurbsModeBuildsABrepSphereThatEndsPlaced) {
  option("nurbs-mode")->setBoolValue(true, nullptr);
  VxSphereTool* tool = startSphere();
  ASSERT_NE(tool, nullptr);
  // The mode was on before the start, so the count stays at 2 in NURBS units and is not converted
  // to 9.
  EXPECT_EQ(param("nb-points")->getIntValue(), 2);
  moveTo(tool, tool->getPointTool(), Vector3f(1, 0, 0));
  click(tool);
  moveTo(tool, tool->getPointTool(), Vector3f(1, 4, 0));
  click(tool);
  ASSERT_EQ(tool->getCurrentStep(), 2);
  const VxPath kept = tool->getObject().getPath();
  auto* brep = VxBrepShape::cast(VxSDK::getNode(kept));
  ASSERT_NE(brep, nullptr);
  EXPECT_TRUE(key(tool, kKeypadPlus));
  // The key raises the count from 2 to 3 and marks it as edited, and that makes the tool pass
  // fixed counts to the b-rep.
  EXPECT_EQ(brep->getNurbsExt()->getTessDriver().m_fixedCountU, 3);
  EXPECT_EQ(brep->getNurbsExt()->getTessDriver().m_useCountLaws, 0);
  click(tool);
  ASSERT_EQ(objects(), 1);
  // Ending the tool must keep the very same node, with the placement applied to it.
  ASSERT_EQ(VxBrepShape::cast(VxSDK::getNode(kept)), brep);
  const BoundingBox box = worldBox(kept);
  // The box comes from a coarse tessellation, so it gets a wider tolerance than the polygon tests.
  // The sphere has its centre at (1, 2, 0) and radius 2, so x reaches 3.
  EXPECT_NEAR(box.getMin().y(), 0.0f, 0.05f);
  EXPECT_NEAR(box.getMax().y(), 4.0f, 0.05f);
  EXPECT_NEAR(box.getMax().x(), 3.0f, 0.05f);
  EXPECT_TRUE(VxGlobals::undo());
  EXPECT_EQ(objects(), 0);
}

TEST_F(SphereToolTest, LeavingNurbsModeReplacesTheBrepByAPoleSphere) {
  VxSphereTool* tool = startSphere();
  ASSERT_NE(tool, nullptr);
  moveTo(tool, tool->getPointTool(), Vector3f(0, 0, 0));
  click(tool);
  moveTo(tool, tool->getPointTool(), Vector3f(0, 2, 0));
  click(tool);
  const VxPath kept = tool->getObject().getPath();
  option("nurbs-mode")->setBoolValue(true, nullptr);
  // The new node takes the place of the old one, so the path copied earlier still leads to it
  // after both switches.
  EXPECT_NE(VxBrepShape::cast(VxSDK::getNode(kept)), nullptr);
  option("nurbs-mode")->setBoolValue(false, nullptr);
  EXPECT_EQ(VxBrepShape::cast(VxSDK::getNode(kept)), nullptr);
  ASSERT_NE(faces(kept), nullptr);
  EXPECT_EQ(param("nb-points")->getIntValue(), 13);
  // 13 rows and 2 * 13 - 2 = 24 meridians: 11 inner rings of 24 points and 2 poles, 266 in total.
  EXPECT_EQ(faces(kept)->getNumPoints(), 11 * 24 + 2);
  EXPECT_EQ(objects(), 1);
}

}  // namespace

namespace {

// The default shape: a tenth of the view extent (1 without a view) around the ruler's point,
// validated at once.
TEST_F(SphereToolTest, TheDefaultShapeIsATenthOfTheViewExtentAndValidates) {
  ASSERT_NE(start<VxSphereTool>("ee-default-shape"), nullptr);
  EXPECT_EQ(manager.getCurrentMasterTool(), manager.getBaseTool());
  ASSERT_EQ(objects(), 1);
  // The default shape switches the method itself; the scheduler's own choice is "enter-basis".
  EXPECT_EQ(option("build-method")->getStringValue(), "enter-center");
  const BoundingBox box = worldBox(firstObject());
  // The tenth is a half axis: with an extent of 1 it is 0.1, so the full width is 0.2. The
  // starting count of 9 is odd and puts a ring on the equator, which lets the width match this
  // closely.
  EXPECT_NEAR(box.getMax().x() - box.getMin().x(), 0.2f, 1e-4f);
  EXPECT_NEAR(box.getMax().y() - box.getMin().y(), 0.2f, 1e-4f);
}

}  // namespace
