/*
 * Tests the sculpt sphere tool from two sides: one test hands a small face set straight to
 * setSculptUVs, the others drive the tool with pointer moves and clicks. The interactive tests
 * begin with startSculpt, give the origin in step 0 and the radius in step 1, then check the step
 * reached and the world box of the shape.
 */
#include "plugins/SculptPlug/VxSculptSphereTool.h"

#include "framework/views/ToolDatabase.h"
#include "applayer/corvane/VxSculptShape.h"
#include "plugins/common/testing/PrimitiveToolTest.h"

namespace {

class SculptSphereToolTest : public PrimitiveToolTest {
protected:
  SculptSphereToolTest() : PrimitiveToolTest(g_sculptSphereTool) {}

  VxSculptSphereTool* startSculpt() {
    VxSculptSphereTool* tool = start<VxSculptSphereTool>();
    EXPECT_NE(tool, nullptr);
    // Sequence axis 3 makes sphereRadiusFromPointer use the whole distance from origin to pointer
    // for the three radii, instead of one offset per axis.
    if (tool) tool->getPointTool()->getRulers()->setSequenceAxis(3);
    return tool;
  }
};

Vector2f uvOfSlot(const VxFaceSetData& data, int slot) {
  const VxCoordsUVWData& uvs = data.getTexCoords();
  return uvs.m_uv[uvs.m_indices[slot]];
}

// Point k gets (((k + 63) mod 64) / 63, ((k + 63) div 64) / 63), one entry per slot.
TEST(SculptSphereUVs, EachSlotGetsTheGridCoordinateOfItsPoint) {
  VxFaceSetData data;
  for (int i = 0; i < 130; ++i) data.m_points.push_back(Vector3f(float(i), 0, 0));
  if (data.m_faces.empty()) data.m_faces.push_back(0);
  if (data.m_loops.empty()) data.m_loops.push_back(0);
  for (int v : {1, 64, 0, 129}) data.m_vertices.push_back(v);
  // Loops and faces hold running offsets after a leading 0: loops become {0, 4} and faces {0, 1},
  // which is one face of four slots.
  data.m_loops.push_back(data.m_vertices.size());
  data.m_faces.push_back(data.m_loops.size() - 1);
  VxSculptSphereTool::setSculptUVs(data);
  EXPECT_EQ(data.getTexCoords().getMappingType(), 2);
  ASSERT_EQ(data.getTexCoords().m_indices.size(), 4);
  struct Case {
    int slot;
    float u, v;
  };
  // Point 64 gives w = 127, so u = 63 / 63 and v = 1 / 63. Point 129 gives w = 192, so u = 0 and v
  // = 3 / 63.
  for (const Case& c : {Case{0, 0, 1 / 63.0f}, Case{1, 1, 1 / 63.0f}, Case{2, 63 / 63.0f, 0},
                        Case{3, 0, 3 / 63.0f}}) {
    EXPECT_FLOAT_EQ(uvOfSlot(data, c.slot).x(), c.u) << c.slot;
    EXPECT_FLOAT_EQ(uvOfSlot(data, c.slot).y(), c.v) << c.slot;
  }
}

TEST_F(SculptSphereToolTest, ClicksBuildOneSculptSphereWithItsUVsAndOneUndoRemovesIt) {
  const ToolInfo* info = ToolDatabase::getToolInfo("sculptsphere-tool");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->category, "sculpty-primitives");
  VxSculptSphereTool* tool = startSculpt();
  ASSERT_NE(tool, nullptr);
  moveTo(tool, tool->getPointTool(), Vector3f(0, 0, 0));
  click(tool);
  moveTo(tool, tool->getPointTool(), Vector3f(0, 4, 0));
  click(tool);
  ASSERT_EQ(tool->getCurrentStep(), 2);
  const VxPath kept = tool->getObject().getPath();
  ASSERT_NE(VxSculptShape::cast(VxSDK::getNode(kept)), nullptr);
  click(tool);
  EXPECT_EQ(manager.getCurrentMasterTool(), manager.getBaseTool());
  ASSERT_EQ(objects(), 1);
  const VxFaceSetData* data = faces(kept);
  ASSERT_NE(data, nullptr);
  // Two poles and 62 rings of 64 points, 3970 in total.
  EXPECT_EQ(data->getNumPoints(), 62 * 64 + 2);
  EXPECT_EQ(data->getTexCoords().m_indices.size(), data->getNumVertices());
  // The placement was applied to the points: a sphere of diameter 4 standing on the origin.
  const BoundingBox box = worldBox(kept);
  EXPECT_NEAR(box.getMin().y(), 0.0f, 1e-4f);
  EXPECT_NEAR(box.getMax().y(), 4.0f, 1e-4f);
  EXPECT_TRUE(VxGlobals::undo());
  EXPECT_EQ(objects(), 0);
}

TEST_F(SculptSphereToolTest, EnterCenterPlacesTheHalfAxesAlongTheRulersLocalAxes) {
  option("build-method")->setStringValue("enter-center", nullptr);
  VxSculptSphereTool* tool = startSculpt();
  ASSERT_NE(tool, nullptr);
  moveTo(tool, tool->getPointTool(), Vector3f(1, 1, 1));
  click(tool);
  param("radius")->setV3fValue(Vector3f(2, 3, 4), nullptr);
  // The centre is at 1, so y runs from 1 - 3 to 1 + 3. The x and z limits, 1 + 2 and 1 + 4, are
  // upper bounds because grid points need not fall on the widest part.
  const BoundingBox box = worldBox(tool->getObject().getPath());
  EXPECT_NEAR(box.getMin().y(), -2.0f, 1e-4f);
  EXPECT_NEAR(box.getMax().y(), 4.0f, 1e-4f);
  EXPECT_LE(box.getMax().x(), 3.0f + 1e-4f);
  EXPECT_LE(box.getMax().z(), 5.0f + 1e-4f);
  // A radius below 0.0001 keeps step 1.
  param("radius")->setV3fValue(Vector3f(0, 0, 0), nullptr);
  click(tool);
  EXPECT_EQ(tool->getCurrentStep(), 1);
}

}  // namespace
