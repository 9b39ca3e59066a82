// The UV view of the workspace as the application makes it: the view-mode command "uv-view"
// gives a view the plug-in's UV renderer, whose frame shows the grid on the background.
#include "core/MatAff4f.h"
#include "core/QsBoolArray.h"
#include "framework/foundation/Param.h"
#include "framework/services/FViewServer.h"
#include "framework/testing/TestWorkspaceServer.h"
#include "framework/views/FToolManager.h"
#include "kernel/KSelectionModeServer.h"
#include "applayer/corvane/VfWorkspaceDocument.h"
#include "applayer/corvane/VxBaseTool.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxToolDatabase.h"
#include "applayer/corvane/testing/SeamMesh.h"
#include "framework/testing/PixelReadBack.h"
#include "framework/testing/TestPreferences.h"
#include "framework/views/FView.h"
#include "gldriver/Renderer.h"
#include "applayer/corvane/testing/TestWorkspaceWindow.h"
#include "plugins/RenderPlug/VxRenderOGL15.h"
#include "plugins/RenderPlug/VxUVRenderOGL.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

// What the plug-in's factory gives: the viewport renderer, or the UV renderer for a UV view.
Renderer* createPlugInRenderer(bool uv) {
  if (uv) return new (std::nothrow) VxUVRenderOGL;
  return new (std::nothrow) VxRenderOGL15;
}

// The mean column and row of the pixels of one colour, and how many there are.
struct Spot {
  double x = 0, y = 0;
  int count = 0;
};
Spot spotOf(const std::vector<uint8_t>& rgb, int width, int r, int g, int b) {
  Spot s;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    if (rgb[i] == r && rgb[i + 1] == g && rgb[i + 2] == b) {
      const int k = int(i / 3);
      s.x += k % width;
      s.y += k / width;
      ++s.count;
    }
  if (s.count) {
    s.x /= s.count;
    s.y /= s.count;
  }
  return s;
}

}  // namespace

TEST(UVViewGuiTest, TheUVViewCommandGivesAUVRendererWhoseFrameDrawsTheGrid) {
  // The preferences outlive the workspace: the renderer looked them up once.
  TestPreferences preferences;
  preferences.addBool("uv-display-grid", true);
  preferences.addV3f("view3D-background-colour", Vector3f(0.0f, 0.0f, 0.4f));
  TestWorkspaceWindow workspace;
  workspace.open(createPlugInRenderer);
  ASSERT_GE(FViewServer::getNumberOfViews(), 1);
  FView* view = FViewServer::getView(0);
  ASSERT_NE(view->getRenderer(), nullptr);
  EXPECT_FALSE(view->getRenderer()->isUV());

  ASSERT_TRUE(view->applyViewModeCommand("uv-view"));
  ASSERT_NE(dynamic_cast<VxUVRenderOGL*>(view->getRenderer()), nullptr);
  EXPECT_TRUE(view->getRenderer()->isUV());
  EXPECT_TRUE(view->isUV());
  view->paintImmediately();
  ASSERT_TRUE(view->isGraphicDriverEnabled());
  const std::vector<uint8_t> rgb = readViewRows(view);
  // Nothing is selected: the background and the grid's two colours, nothing else.
  int axis = 0, grid = 0, background = 0, other = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const int r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
    if (r == g && g == b && r >= 177 && r <= 180) ++axis;
    else if (r == g && g == b && r >= 75 && r <= 78) ++grid;
    else if (r == 0 && g == 0 && b == 102) ++background;
    else ++other;
  }
  EXPECT_GT(axis, 0);
  EXPECT_GT(grid, 0);
  EXPECT_GT(background, axis + grid);
  // A painted border (the focused view of a split layout) is white.
  EXPECT_LE(other, 2 * (view->getWidth() + view->getHeight()));
  workspace.close();
}

TEST(UVViewGuiTest, SharedUVPointsOfTheBaseToolsRecordAreShownFifteenPixelsAway) {
  TestPreferences preferences;
  preferences.addV3f("view3D-background-colour", Vector3f(0.0f, 0.0f, 0.0f));
  TestWorkspaceWindow workspace;
  workspace.open(createPlugInRenderer);
  FView* view = FViewServer::getView(0);
  ASSERT_TRUE(view->applyViewModeCommand("uv-view"));
  FViewServer::setCurrentView(view);
  // The base tool alone on the tool stack, at its step 0.
  VxToolDatabase database;
  FToolManager tools;
  TestWorkspaceServer::setCurrentToolDB(&database);
  ASSERT_TRUE(tools.init(&database));
  TestWorkspaceServer::setCurrentToolManager(&tools);

  // UV point 5 selected, in points mode.
  VxSceneGraph* graph = workspace.documents()->getCurrentDocument()->getSceneGraph();
  VxFaceSetData mesh = seamMesh();
  VxPath path;
  ASSERT_TRUE(graph->addObject(VxNodeBuilder::createFaceSet(mesh, true), MatAff4f::identity(), &path, true));
  KSelectionModeServer::setSelectionMode(1);
  auto* sel = new VxSelection;
  sel->setUVSelection(true);
  QsBoolArray five;
  five.setAutoResize(5);
  ASSERT_TRUE(sel->addObject(path, &five, nullptr, nullptr));
  graph->setSelection(sel, false);

  const int w = view->getWidth();
  view->paintImmediately();
  const Spot still = spotOf(readViewRows(view), w, 255, 0, 0);
  ASSERT_GT(still.count, 0);

  VxTransfoToolObjectData record;
  record.active = true;
  record.textureSpace = true;
  record.path = graph->getVxSelection()->getSelectionItem(0)->getObject();
  record.sameUVs.push_back(5);
  record.offsets.push_back(Vector2f(1.0f, 0.0f));
  record.sameUVFlags.setAutoResize(5);
  VxBaseTool::getTTODs().push_back(&record);
  VxBaseTool::getDrawSameUVParam()->setBoolValue(true, nullptr);
  view->paintImmediately();
  const Spot spread = spotOf(readViewRows(view), w, 255, 0, 0);
  // Not at its own place: 15 pixels to the right (an offset of length 1).
  EXPECT_EQ(spread.count, still.count);
  EXPECT_NEAR(spread.x - still.x, 15.0, 1.0);
  EXPECT_NEAR(spread.y, still.y, 0.5);

  VxBaseTool::getDrawSameUVParam()->setBoolValue(false, nullptr);
  VxBaseTool::getTTODs().clear();
  KSelectionModeServer::setSelectionMode(0);
  tools.popAllTools();
  TestWorkspaceServer::setCurrentToolManager(nullptr);
  TestWorkspaceServer::setCurrentToolDB(nullptr);
  workspace.close();
}
