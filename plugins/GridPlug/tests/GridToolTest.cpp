/*
 * Drives the grid tool as a user would, with simulated moves and clicks, and checks the
 * parameters, the current step and the objects in the scene. startAt brings a new tool to a given
 * step with a known origin and cell. The tests then set counts, drag, undo, abort or validate from
 * there, and those that loop over whole runs empty the scene with an undo before the next one.
 */
#include "plugins/GridPlug/VxGridTool.h"

#include "framework/views/ToolDatabase.h"
#include "applayer/corvane/VxBrepShape.h"
#include "plugins/common/testing/PrimitiveToolTest.h"

#include <cmath>

namespace {

// Bound to the row of the grid tool, so the inherited start, param and option calls work on that
// tool.
class GridToolTest : public PrimitiveToolTest {
protected:
  GridToolTest() : PrimitiveToolTest(g_gridTool) {}

  // Started with the origin at o and, from step 1 on, one cell of w × h.
  VxGridTool* startAt(int step, const Vector3f& o, float w, float h) {
    VxGridTool* tool = start<VxGridTool>();
    EXPECT_NE(tool, nullptr);
    if (!tool) return nullptr;
    moveTo(tool, tool->getPointTool(), o);
    if (step > 0) click(tool);
    // The sub-tool is asked for again after the click, because applyParams has dropped the first
    // one and pushed another. This move sets the cell size and builds the first grid.
    if (step > 0) moveTo(tool, tool->getPointTool(), o + Vector3f(w, h, 0));
    // Leaves step 1 only if both sides are larger than 0.0001 in absolute value, so a start at
    // step 2 needs a real cell.
    if (step > 1) click(tool);
    EXPECT_EQ(tool->getCurrentStep(), step);
    return tool;
  }
  VxPath path(VxGridTool* tool) { return tool->getObject().getPath(); }
};

TEST_F(GridToolTest, RegistersItsRowAndEachStartSetsOneCellOfSizeZero) {
  const ToolInfo* info = ToolDatabase::getToolInfo("grid-tool");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->priority, 15);
  EXPECT_EQ(info->category, "primitives");
  // Values left by an earlier use must not survive the start, so both are changed beforehand.
  param("grid-elemU")->setIntValue(7, nullptr);
  param("grid-elemW")->setFloatValue(3, nullptr);
  ASSERT_NE(start<VxGridTool>(), nullptr);
  EXPECT_EQ(param("grid-elemU")->getIntValue(), 1);
  EXPECT_EQ(param("grid-elemV")->getIntValue(), 1);
  EXPECT_FLOAT_EQ(param("grid-elemW")->getFloatValue(), 0.0f);
}

// Cells of 2 × 1, counts (U, V): (|U| + 1) × (|V| + 1) points; a negative count lays its cells
// toward the negative local axis.
TEST_F(GridToolTest, CountsAndSizesGiveThePointsAndTheCoveredRectangle) {
  struct Case {
    int u, v;
    float minX, maxX, minY, maxY;
  };
  // From the corner (1, 1), three cells of width 2 reach 1 + 6 = 7 and minus three reach 1 - 6 =
  // -5. Two cells of height 1 reach 3, and minus two reach -1.
  const Case cases[] = {{3, 2, 1, 7, 1, 3}, {-3, 2, -5, 1, 1, 3}, {3, -2, 1, 7, -1, 1}};
  for (const Case& c : cases) {
    VxGridTool* tool = startAt(2, Vector3f(1, 1, 0), 2, 1);
    ASSERT_NE(tool, nullptr);
    // No mouse move follows: in step 2 the change itself must rebuild the grid through
    // paramChangeCB.
    param("grid-elemU")->setIntValue(c.u, nullptr);
    param("grid-elemV")->setIntValue(c.v, nullptr);
    const VxPath kept = path(tool);
    ASSERT_NE(faces(kept), nullptr);
    // The same for the three cases, because the sign of a count does not change the number of
    // points.
    EXPECT_EQ(faces(kept)->getNumPoints(), 4 * 3);
    EXPECT_EQ(faces(kept)->getNumFaces(), 3 * 2);
    const BoundingBox box = worldBox(kept);
    EXPECT_FLOAT_EQ(box.getMin().x(), c.minX) << c.u << " " << c.v;
    EXPECT_FLOAT_EQ(box.getMax().x(), c.maxX) << c.u << " " << c.v;
    EXPECT_FLOAT_EQ(box.getMin().y(), c.minY) << c.u << " " << c.v;
    EXPECT_FLOAT_EQ(box.getMax().y(), c.maxY) << c.u << " " << c.v;
    ASSERT_TRUE(manager.validateTool(""));
    // One undo must remove the whole grid; it also empties the scene for the next case.
    EXPECT_TRUE(VxGlobals::undo());
    EXPECT_EQ(objects(), 0);
  }
}

TEST_F(GridToolTest, ADragCountsWholeCellsAndNoCellCountsAsOne) {
  VxGridTool* tool = startAt(2, Vector3f(0, 0, 0), 2, 1);
  ASSERT_NE(tool, nullptr);
  struct Case {
    float x, y;
    int u, v;
  };
  // With cells of 2 × 1, 7 / 2 = 3.5 gives 3 and -5 / 2 = -2.5 gives -2, while 0.5 truncates to 0
  // and counts as 1. The NaN row expects the counts of the row before it, so the order of the rows
  // matters.
  const Case cases[] = {{7, 2.5f, 3, 2}, {1, 0.5f, 1, 1}, {-5, -3, -2, -3}, {NAN, 1, -2, -3}};
  for (const Case& c : cases) {
    moveTo(tool, tool->getPointTool(), Vector3f(c.x, c.y, 0));
    EXPECT_EQ(param("grid-elemU")->getIntValue(), c.u) << c.x;
    EXPECT_EQ(param("grid-elemV")->getIntValue(), c.v) << c.x;
  }
}

TEST_F(GridToolTest, StepOneRefusesCellSizesNearZero) {
  // The width is half the smallest size allowed while the height is fine, so one bad side must be
  // enough to hold the step.
  VxGridTool* tool = startAt(1, Vector3f(0, 0, 0), 0.00005f, 1);
  ASSERT_NE(tool, nullptr);
  click(tool);
  EXPECT_EQ(tool->getCurrentStep(), 1);
  moveTo(tool, tool->getPointTool(), Vector3f(2, 1, 0));
  click(tool);
  EXPECT_EQ(tool->getCurrentStep(), 2);
}

TEST_F(GridToolTest, UndoInStepOneRemovesTheGridAndValidationInStepZeroIsAccepted) {
  VxGridTool* tool = startAt(1, Vector3f(0, 0, 0), 2, 1);
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(objects(), 1);
  EXPECT_TRUE(tool->undo());
  EXPECT_EQ(tool->getCurrentStep(), 0);
  EXPECT_EQ(objects(), 0);
  // Going back must also push a sub-tool for step 0, or the user could not pick the origin again.
  EXPECT_NE(tool->getPointTool(), nullptr);
  EXPECT_TRUE(manager.validateTool(""));
  EXPECT_EQ(manager.getCurrentMasterTool(), manager.getBaseTool());
  EXPECT_EQ(objects(), 0);
}

TEST_F(GridToolTest, EscapeInAnyStepLeavesTheSceneWholeAndItsWorkOneUndo) {
  for (int step = 0; step < 3; ++step) {
    ASSERT_NE(startAt(step, Vector3f(0, 0, 0), 2, 1), nullptr);
    ASSERT_TRUE(manager.abortTool(""));
    // Aborting does not remove a grid already built. Step 0 has built none, so nothing is expected
    // there.
    EXPECT_EQ(objects(), step > 0 ? 1 : 0) << step;
    if (step > 0) {
      EXPECT_TRUE(VxGlobals::undo());
      EXPECT_EQ(objects(), 0) << step;
    }
  }
}

}  // namespace

namespace {

// In NURBS mode the grid is a one-face b-rep through its points; back in polygon mode a face
// set takes its place, one object all along.
TEST_F(GridToolTest, NurbsModeMakesAOneFaceBrepThroughTheGrid) {
  // Set before the start, which works because startInTool leaves this option alone.
  option("nurbs-mode")->setBoolValue(true, nullptr);
  VxGridTool* tool = startAt(2, Vector3f(1, 1, 0), 2, 1);
  ASSERT_NE(tool, nullptr);
  param("grid-elemU")->setIntValue(3, nullptr);
  param("grid-elemV")->setIntValue(2, nullptr);
  auto* brep = VxBrepShape::cast(VxSDK::getNode(path(tool)));
  ASSERT_NE(brep, nullptr);
  EXPECT_EQ(brep->getBrepData().getNumFaces(), 1);
  EXPECT_EQ(objects(), 1);
  const BoundingBox box = worldBox(path(tool));
  EXPECT_NEAR(box.getMin().x(), 1.0f, 1e-3f);
  EXPECT_NEAR(box.getMax().x(), 7.0f, 1e-3f);
  EXPECT_NEAR(box.getMax().y(), 3.0f, 1e-3f);
  option("nurbs-mode")->setBoolValue(false, nullptr);
  // Switching the option alone rebuilds nothing; this change does. buildGrid then finds a b-rep
  // where it needs a face set and replaces the node. U is now 2 and V still 2, hence 3 × 3 points.
  param("grid-elemU")->setIntValue(2, nullptr);
  EXPECT_EQ(VxBrepShape::cast(VxSDK::getNode(path(tool))), nullptr);
  ASSERT_NE(faces(path(tool)), nullptr);
  EXPECT_EQ(faces(path(tool))->getNumPoints(), 3 * 3);
  EXPECT_EQ(objects(), 1);
}

}  // namespace

namespace {

// The default shape: 10 × 10 cells of a fiftieth of the view extent (1 without a view), centred
// on the ruler's point, validated at once.
TEST_F(GridToolTest, TheDefaultShapeIsTenByTenCellsCentredOnTheRulersPoint) {
  // The tool has already ended when start returns, so the checks below go through the scene and
  // not through the tool.
  ASSERT_NE(start<VxGridTool>("ee-default-shape"), nullptr);
  EXPECT_EQ(manager.getCurrentMasterTool(), manager.getBaseTool());
  ASSERT_EQ(objects(), 1);
  EXPECT_EQ(faces(firstObject())->getNumPoints(), 11 * 11);
  const BoundingBox box = worldBox(firstObject());
  // Ten cells of 1 / 50 = 0.02 make 0.2.
  EXPECT_NEAR(box.getMax().x() - box.getMin().x(), 0.2f, 1e-4f);
  EXPECT_NEAR(box.getMax().x() + box.getMin().x(), 0.0f, 1e-4f);
  EXPECT_NEAR(box.getMax().y() + box.getMin().y(), 0.0f, 1e-4f);
}

}  // namespace
