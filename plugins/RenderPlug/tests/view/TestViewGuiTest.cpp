// A view of the workspace as the application makes it, drawn by the viewport renderer: a
// face-set sphere standing on the floor, one frame read back with glReadPixels and saved as PNG.
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FViewServer.h"
#include "framework/testing/EventPump.h"
#include "framework/testing/TestWorkspaceServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/FWorkspaceViewWindow.h"
#include "framework/widgets/FFrame.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "gldriver/GraphicDriver.h"
#include "platform/corvane/VfWorkspaceDocument.h"
#include "platform/corvane/VfWorkspaceManager.h"
#include "platform/corvane/VxNodeBuilder.h"
#include "platform/corvane/VxPath.h"
#include "platform/corvane/VxSceneGraph.h"
#include "platform/corvane/VxShape.h"
#include "platform/corvane/VxViewManager.h"
#include "plugins/RenderPlug/VxRenderOGL15.h"
#include "plugins/RenderPlug/tests/TestSphere.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <array>
#include <new>
#include <vector>

namespace {

class RootFrame : public FFrame {
public:
  explicit RootFrame(FWindow* parent) : FFrame(parent, wxString()) {}
};

Renderer* createViewportRenderer(bool uv) { return uv ? nullptr : new (std::nothrow) VxRenderOGL15; }

const Vector3f kGrid(0.0f, 0.8f, 0.2f);
const Vector3f kBackground(0.1f, 0.1f, 0.3f);

class TestViewGuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    addColour("view3D-background-colour", kBackground);
    addColour("floor-grid-color", kGrid);
    addColour("floor-axis-color", Vector3f(0.8f, 0.1f, 0.1f));
    addColour("floor-plane-color", Vector3f(1, 1, 1));
    // A floor of 20 x 20 cells of one unit, no walls, no fog and no antialiasing (the defaults).
    for (const char* size : {"floor-x", "floor-y", "floor-z"}) addInt(size, 10);
    addInt("floor-width", 1);
    for (const char* wall : {"left-grid-visible", "right-grid-visible"}) addBool(wall, false);
    VxViewManager::setCreateRendererCB(createViewportRenderer);
    FViewServer::build(new VxViewManager);
    documents = new VfWorkspaceManager;
    documents->addWorkspaceDocument();
    TestWorkspaceServer::setCurrentWorkspaceManager(documents);
    root = new RootFrame(nullptr);
    root->ref();
    root->setPosition(20, 20);
    root->setSize(324, 244);
    root->build();
    root->setVisible(true);
    window = new FWorkspaceViewWindow(root);
    window->ref();
    window->setSize(320, 240);
    window->build();
    window->setVisible(true);
    pumpEvents(150);
  }
  void TearDown() override {
    window->unref();
    FViewServer::destroy();
    root->unref();
    TestWorkspaceServer::setCurrentWorkspaceManager(nullptr);
    delete documents;
    VxViewManager::setCreateRendererCB(nullptr);
    for (Param* p : added) {
      Preferences::remove(p->getName());
      delete p;
    }
  }

  void addColour(const char* name, const Vector3f& colour) {
    auto* p = new Param(name, Param::e_v3f, "", 0);
    p->setV3fValue(colour, nullptr);
    Preferences::add(p, "hidden-group");
    added.push_back(p);
  }

  void addInt(const char* name, int value) {
    auto* p = new Param(name, Param::e_int, "", 0);
    p->setIntValue(value, nullptr);
    Preferences::add(p, "hidden-group");
    added.push_back(p);
  }
  void addBool(const char* name, bool value) {
    auto* p = new Param(name, Param::e_bool, "", 0);
    p->setBoolValue(value, nullptr);
    Preferences::add(p, "hidden-group");
    added.push_back(p);
  }

  // The view's last frame as RGB rows from the top.
  static std::vector<uint8_t> frame(FView* view) {
    const int w = view->getWidth(), h = view->getHeight();
    std::vector<uint8_t> rows(size_t(w) * h * 3);
    view->getGraphicDriver()->begin3D();
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> up(rows.size());
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, up.data());
    view->getGraphicDriver()->end3D();
    for (int y = 0; y < h; ++y)
      std::copy_n(&up[size_t(h - 1 - y) * w * 3], size_t(w) * 3, &rows[size_t(y) * w * 3]);
    return rows;
  }

  std::vector<Param*> added;
  VfWorkspaceManager* documents = nullptr;
  RootFrame* root = nullptr;
  FWorkspaceViewWindow* window = nullptr;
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
  const std::vector<uint8_t> rgb = frame(view);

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
