// The UV view of the workspace as the application makes it: the view-mode command "uv-view"
// gives a view the plug-in's UV renderer, whose frame shows the grid on the background.
#include "framework/services/FViewServer.h"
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
