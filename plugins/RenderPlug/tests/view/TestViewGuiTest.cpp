// A view of the workspace as the application makes it, drawn by the viewport renderer: a
// face-set sphere standing on the floor, one frame read back with glReadPixels and saved as PNG.
#include "framework/services/FViewServer.h"
#include "framework/testing/TestPreferences.h"
#include "framework/testing/PixelReadBack.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "applayer/corvane/VfWorkspaceDocument.h"
#include "applayer/corvane/VfWorkspaceManager.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/testing/TestWorkspaceWindow.h"
#include "plugins/RenderPlug/VxRenderOGL15.h"
#include "plugins/RenderPlug/tests/TestSphere.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <array>
#include <new>
#include <vector>

namespace {

Renderer* createViewportRenderer(bool uv) { return uv ? nullptr : new (std::nothrow) VxRenderOGL15; }

const Vector3f kGrid(0.0f, 0.8f, 0.2f);
const Vector3f kBackground(0.1f, 0.1f, 0.3f);

class TestViewGuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    preferences.addV3f("view3D-background-colour", kBackground);
    preferences.addV3f("floor-grid-color", kGrid);
    preferences.addV3f("floor-axis-color", Vector3f(0.8f, 0.1f, 0.1f));
    preferences.addV3f("floor-plane-color", Vector3f(1, 1, 1));
    // A floor of 20 x 20 cells of one unit, no walls, no fog and no antialiasing (the defaults).
    for (const char* size : {"floor-x", "floor-y", "floor-z"}) preferences.addInt(size, 10);
    preferences.addInt("floor-width", 1);
    for (const char* wall : {"left-grid-visible", "right-grid-visible"}) preferences.addBool(wall, false);
    workspace.open(createViewportRenderer);
    documents = workspace.documents();
  }
  void TearDown() override { workspace.close(); }

  TestPreferences preferences;
  TestWorkspaceWindow workspace;
  VfWorkspaceManager* documents = nullptr;
};

}  // namespace

TEST_F(TestViewGuiTest, ASphereOnTheFloorIsLitAndTheGridKeepsItsColour) {
  ASSERT_EQ(FViewServer::getNumberOfViews(), 1);
  FView* view = FViewServer::getView(0);
  auto* renderer = dynamic_cast<VxRenderOGL15*>(view->getRenderer());
  ASSERT_NE(renderer, nullptr);
  VfWorkspaceDocument* document = documents->getCurrentDocument();
  VxFaceSetData ball = testSphere(3.0f, Vector3f(0, 3, 0));
  VxPath path;
  ASSERT_TRUE(document->getSceneGraph()->addObject(VxNodeBuilder::createFaceSet(ball, true),
                                                    MatAff4f::identity(), &path, true));
  CameraView* camera = view->getCameraView();
  camera->setTargetAndPosition(Vector3f(0, 3, 0), Vector3f(0, 12, 30));
  view->paintImmediately();
  ASSERT_TRUE(view->isGraphicDriverEnabled());
  const int w = view->getWidth(), h = view->getHeight();
  const std::vector<uint8_t> rgb = readViewRows(view);

  wxInitAllImageHandlers();
  wxImage picture(w, h, false);
  std::copy(rgb.begin(), rgb.end(), picture.GetData());
  const wxString png = wxFileName::GetTempDir() + "/viewport-sphere-floor.png";
  EXPECT_TRUE(picture.SaveFile(png, wxBITMAP_TYPE_PNG));

  auto at = [&](int x, int y) {
    const size_t i = (size_t(y) * w + x) * 3;
    return std::array<int, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  auto brightness = [](const std::array<int, 3>& p) { return p[0] + p[1] + p[2]; };
  // The sky above the floor: the background colour (0.1, 0.1, 0.3 in bytes).
  const std::array<int, 3> sky = at(2, 2);
  EXPECT_NEAR(sky[0], 26, 1);
  EXPECT_NEAR(sky[1], 26, 1);
  EXPECT_NEAR(sky[2], 77, 1);
  // The sphere's centre is lit; along its middle row the surface turns away towards the rim.
  const std::array<int, 3> centre = at(w / 2, h / 2);
  EXPECT_GT(brightness(centre), brightness(sky) + 100);
  int rim = w / 2;
  while (rim + 1 < w && at(rim + 1, h / 2)[0] > 100) ++rim;
  ASSERT_GT(rim, w / 2 + 20);
  EXPECT_LT(brightness(at(rim, h / 2)) + 30, brightness(centre));
  // Grid pixels of exactly the grid colour, below the horizon.
  const std::array<int, 3> grid{0, 204, 51};
  int gridPixels = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) gridPixels += at(x, y) == grid ? 1 : 0;
  EXPECT_GT(gridPixels, 100);
}
