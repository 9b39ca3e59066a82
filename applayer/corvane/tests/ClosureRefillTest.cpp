#include "applayer/corvane/VxClosureTools.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"

#include <set>

// The closures come from the open boundary loops of the selected face sets: one for the grid's
// rim, two for the open tube's rings; each offers its loop as an up end, placed at the object.
TEST_F(SceneTest, ClosuresAreRefilledFromTheSelectedObjectsOpenLoops) {
  VxFaceSetData gridData = gridFaceSet(2);
  VxPath grid;
  MatAff4f moved = MatAff4f::identity();
  moved.setTranslate(Vector3f(0, 0, 5));
  ASSERT_TRUE(graph->addObject(VxNodeBuilder::createFaceSet(gridData, false), moved, &grid, true));
  VxPath tube;
  ASSERT_TRUE(graph->addObject(VxNodeBuilder::createConeCylinder(Vector3f(0, 0, 0), 1, 1, 2, 8, 3),
                               MatAff4f::identity(), &tube, true));
  auto* tools = new VxClosureQuadMeshTool;
  tools->ref();
  EXPECT_EQ(tools->refillFromSelection(nullptr), 0);  // nothing selected

  auto* sel = new VxSelection;
  sel->addObject(grid, nullptr, nullptr, nullptr);
  sel->addObject(tube, nullptr, nullptr, nullptr);
  graph->setSelection(sel, false);
  ASSERT_EQ(tools->refillFromSelection(nullptr), 3);
  const VxClosureData* rim = tools->getClosure(0);
  EXPECT_EQ(rim->getQuadMesh().m_nbColumns, 8);
  EXPECT_EQ(rim->getPlacement().getValue()[14], 5.0f);
  EXPECT_TRUE(rim->getClosure().areRowsClosed());
  EXPECT_FALSE(rim->getClosure().isUpFilled());
  EXPECT_TRUE(rim->getClosure().isDownAPole());
  // The tube's two rings: 8 points each, at two different heights.
  std::set<float> heights;
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(tools->getClosure(i)->getQuadMesh().m_nbColumns, 8);
    heights.insert(tools->getClosure(i)->getQuadMesh().m_points[0].z());
  }
  EXPECT_EQ(heights.size(), 2u);
  // Close-all fills them; a refill starts again from the selection.
  EXPECT_TRUE(tools->accessoryCB("close-all"));
  EXPECT_TRUE(tools->getClosure(2)->getClosure().isUpFilled());
  auto* onlyGrid = new VxSelection;
  onlyGrid->addObject(grid, nullptr, nullptr, nullptr);
  EXPECT_EQ(tools->refillFromSelection(onlyGrid), 1);
  onlyGrid->ref();
  onlyGrid->unref();
  tools->unref();
}
