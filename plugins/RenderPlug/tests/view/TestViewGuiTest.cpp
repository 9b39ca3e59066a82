// A view of the workspace as the application makes it, drawn by the viewport renderer: a
// face-set sphere standing on the floor, one frame read back with glReadPixels and saved as PNG;
// the view saved as a picture by the renderer; the corner texts of a frame; a sphere of a
// material of its own in both.
#include "framework/foundation/Preferences.h"
#include "framework/services/FViewServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/testing/TestPreferences.h"
#include "framework/testing/PixelReadBack.h"
#include "framework/views/CameraView.h"
#include "framework/views/Floor.h"
#include "framework/views/FView.h"
#include "framework/views/FWorkspaceView.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "applayer/corvane/VfWorkspaceDocument.h"
#include "applayer/corvane/VfWorkspaceManager.h"
#include "applayer/corvane/VxImageImpl.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/testing/TestWorkspaceWindow.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "applayer/plugrite/VxSdkGlobals.h"
#include "kernel/KString.h"
#include "plugins/RenderPlug/VxRenderOGL15.h"
#include "plugins/RenderPlug/tests/TestSphere.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <array>
#include <cstdio>
#include <string>
#include <new>
#include <vector>

namespace {

// The viewport renderer, keeping what it prints.
class PrintRecordingRenderer : public VxRenderOGL15 {
public:
  struct Printed {
    float x, y, scale;
    Color colour;
    std::string text;
  };
  void print(float x, float y, float rotation, float scale, Color& colour,
             const KString& text) override {
    printed.push_back({x, y, scale, colour, text.toUtf8()});
    VxRenderOGL15::print(x, y, rotation, scale, colour, text);
  }
  std::vector<Printed> printed;
};

Renderer* createViewportRenderer(bool uv) {
  return uv ? nullptr : new (std::nothrow) PrintRecordingRenderer;
}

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

  PrintRecordingRenderer* renderer() {
    return FViewServer::getNumberOfViews() == 1
               ? dynamic_cast<PrintRecordingRenderer*>(FViewServer::getView(0)->getRenderer())
               : nullptr;
  }
  // A face-set sphere of radius 3 standing on the floor at the origin, of the material given
  // (borrowed; null: the default surface material).
  void addSphere(VxMaterial* material = nullptr) {
    VfWorkspaceDocument* document = documents->getCurrentDocument();
    VxFaceSetData ball = testSphere(3.0f, Vector3f(0, 3, 0));
    VxShape* shape = VxNodeBuilder::createFaceSet(ball, true);
    if (material) shape->getFaceDomainManager()->addDomain(material);
    VxPath path;
    ASSERT_TRUE(document->getSceneGraph()->addObject(shape, MatAff4f::identity(), &path, true));
  }

  TestPreferences preferences;
  // Materials the scene borrows: they outlive the workspace.
  VxMaterial green;
  TestWorkspaceWindow workspace;
  VfWorkspaceManager* documents = nullptr;
};

// The image writer of the tool SDK for the life of the object.
struct InstalledImageWriter {
  InstalledImageWriter() { VxSdkGlobals::initObjects(new VxImageImpl, nullptr, nullptr); }
  ~InstalledImageWriter() { VxSdkGlobals::destroyObjects(); }
  InstalledImageWriter(const InstalledImageWriter&) = delete;
  InstalledImageWriter& operator=(const InstalledImageWriter&) = delete;
};

int countColour(const std::vector<uint8_t>& rgb, const std::array<int, 3>& colour) {
  int n = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    n += rgb[i] == colour[0] && rgb[i + 1] == colour[1] && rgb[i + 2] == colour[2] ? 1 : 0;
  return n;
}

const std::array<int, 3> kGridBytes{0, 204, 51};
const std::array<int, 3> kSkyBytes{26, 26, 77};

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
  EXPECT_GT(countColour(rgb, kGridBytes), 100);
}

// The saved picture: the view's full size, upright, the sphere opaque, the background
// transparent and no floor; the frame after it shows the floor again.
TEST_F(TestViewGuiTest, TheSavedPictureIsUprightWithoutTheFloorOnATransparentBackground) {
  PrintRecordingRenderer* r = renderer();
  ASSERT_NE(r, nullptr);
  FView* view = FViewServer::getView(0);
  addSphere();
  // Looking at the floor's centre from above the sphere: the sphere fills the upper half.
  view->getCameraView()->setTargetAndPosition(Vector3f(0, 0, 0), Vector3f(0, 8, 30));
  view->paintImmediately();
  ASSERT_TRUE(view->isGraphicDriverEnabled());
  Floor* floor = r->getFloor();
  ASSERT_NE(floor, nullptr);
  const int w = view->getWidth(), h = view->getHeight();
  const std::vector<uint8_t> frame = readViewRows(view);
  ASSERT_GT(countColour(frame, kGridBytes), 100);

  InstalledImageWriter writer;
  const wxString file = wxFileName::GetTempDir() + "/viewport-export.png";
  std::remove(file.utf8_str());
  KString name(file.wc_str());
  ASSERT_TRUE(r->drawToImageFile(name));
  EXPECT_EQ(r->getFloor(), floor);
  wxImage picture;
  ASSERT_TRUE(picture.LoadFile(file, wxBITMAP_TYPE_PNG));
  ASSERT_EQ(picture.GetWidth(), w);
  ASSERT_EQ(picture.GetHeight(), h);
  ASSERT_TRUE(picture.HasAlpha());
  int opaque = 0, opaqueAbove = 0, transparent = 0, grid = 0, elsewhere = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int a = picture.GetAlpha(x, y);
      const std::array<int, 3> c{picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)};
      grid += c == kGridBytes ? 1 : 0;
      if (a == 0) {
        ++transparent;
        continue;
      }
      ASSERT_EQ(a, 255) << x << "," << y;
      ++opaque;
      opaqueAbove += y < h / 2 ? 1 : 0;
      // Where the picture is opaque the frame shows the sphere, not the sky or the grid (rows
      // from the top in both).
      const size_t i = (size_t(y) * w + x) * 3;
      const std::array<int, 3> shown{frame[i], frame[i + 1], frame[i + 2]};
      elsewhere += shown == kGridBytes || shown == kSkyBytes ? 1 : 0;
    }
  EXPECT_EQ(grid, 0);
  EXPECT_GT(opaque, 2000);
  EXPECT_GT(opaqueAbove, opaque * 9 / 10);
  EXPECT_LT(elsewhere, opaque / 100);
  EXPECT_GT(transparent, w * h / 2);
  EXPECT_EQ(picture.GetAlpha(2, 2), 0);
  EXPECT_EQ(picture.GetAlpha(w - 3, h - 3), 0);
  std::remove(file.utf8_str());

  // With rendering locked nothing is drawn or written, and the floor stays for the next frame.
  FWorkspaceView::lockRealtimeRendering(false);
  const bool saved = r->drawToImageFile(name);
  FWorkspaceView::unlockRealtimeRendering();
  EXPECT_FALSE(saved);
  EXPECT_FALSE(wxFileExists(file));
  EXPECT_EQ(r->getFloor(), floor);
  view->paintImmediately();
  EXPECT_GT(countColour(readViewRows(view), kGridBytes), 100);
}

// A lit mesh takes the colours of its material, not the colour the geometry drawn before it left
// current: the floor's axes, in red or in blue, before the sphere in a frame, and whatever comes
// before it in the saved picture. A pure green material gives pixels without red or blue under
// any light.
TEST_F(TestViewGuiTest, TheSphereTakesItsMaterialsColourWhateverWasDrawnBefore) {
  green.setAmbientColor(Color(0.0f, 0.3f, 0.0f, 1.0f));
  green.setDiffuseColor(Color(0.0f, 0.8f, 0.0f, 1.0f));
  green.setSpecularColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
  InstalledImageWriter writer;
  const wxString file = wxFileName::GetTempDir() + "/viewport-export-green.png";
  KString name(file.wc_str());
  std::array<int, 3> firstCentre{};
  for (const Vector3f axis : {Vector3f(0.8f, 0.1f, 0.1f), Vector3f(0.1f, 0.1f, 0.8f)}) {
    SCOPED_TRACE(axis.z());
    workspace.close();
    Param* axisColour = Preferences::find("floor-axis-color");
    ASSERT_NE(axisColour, nullptr);
    axisColour->setV3fValue(axis, nullptr);
    workspace.open(createViewportRenderer);
    documents = workspace.documents();
    PrintRecordingRenderer* r = renderer();
    ASSERT_NE(r, nullptr);
    FView* view = FViewServer::getView(0);
    addSphere(&green);
    view->getCameraView()->setTargetAndPosition(Vector3f(0, 3, 0), Vector3f(0, 12, 30));
    view->paintImmediately();
    ASSERT_TRUE(view->isGraphicDriverEnabled());
    const int w = view->getWidth(), h = view->getHeight();
    const std::vector<uint8_t> frame = readViewRows(view);
    const size_t c = (size_t(h / 2) * w + w / 2) * 3;
    const std::array<int, 3> centre{frame[c], frame[c + 1], frame[c + 2]};
    EXPECT_EQ(centre[0], 0);
    EXPECT_GT(centre[1], 100);
    EXPECT_EQ(centre[2], 0);
    if (firstCentre[1] == 0)
      firstCentre = centre;
    else
      EXPECT_EQ(centre, firstCentre);

    std::remove(file.utf8_str());
    ASSERT_TRUE(r->drawToImageFile(name));
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(file, wxBITMAP_TYPE_PNG));
    std::remove(file.utf8_str());
    ASSERT_TRUE(picture.HasAlpha());
    int opaque = 0, pure = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
      for (int x = 0; x < picture.GetWidth(); ++x) {
        if (picture.GetAlpha(x, y) == 0) continue;
        ++opaque;
        pure += picture.GetRed(x, y) == 0 && picture.GetBlue(x, y) == 0 &&
                         picture.GetGreen(x, y) > 0
                     ? 1
                     : 0;
      }
    EXPECT_GT(opaque, 2000);
    EXPECT_EQ(pure, opaque);
  }
}

// Without an image writer the picture is drawn but nothing is written; a folder that does not
// exist gets no file either.
TEST_F(TestViewGuiTest, NoWriterOrNoFolderWritesNothing) {
  PrintRecordingRenderer* r = renderer();
  ASSERT_NE(r, nullptr);
  addSphere();
  FViewServer::getView(0)->paintImmediately();
  const wxString file = wxFileName::GetTempDir() + "/viewport-export-none.png";
  std::remove(file.utf8_str());
  KString name(file.wc_str());
  EXPECT_TRUE(r->drawToImageFile(name));
  EXPECT_FALSE(wxFileExists(file));
  InstalledImageWriter writer;
  const wxString missing = wxFileName::GetTempDir() + "/viewport-export-no-folder/a.png";
  KString missingName(missing.wc_str());
  EXPECT_TRUE(r->drawToImageFile(missingName));
  EXPECT_FALSE(wxFileExists(missing));
}

// The frame rate in the corner of the current view: "fps N", white, scale 1, right-aligned 5
// pixels from the edge (the rate taken as three digits) and 5 pixels above the bottom.
TEST_F(TestViewGuiTest, TheFrameRateIsPrintedInTheCorner) {
  workspace.close();
  preferences.addBool("renderer-frame-rate", true);
  preferences.addBool("renderer-document-name", false);
  preferences.addBool("renderer-trihedral-shown", false);
  preferences.addBool("renderer-text-beside-trihedral", false);
  workspace.open(createViewportRenderer);
  documents = workspace.documents();
  PrintRecordingRenderer* r = renderer();
  ASSERT_NE(r, nullptr);
  FView* view = FViewServer::getView(0);
  ASSERT_EQ(view, FWorkspaceServer::getCurrentView());
  r->printed.clear();
  view->paintImmediately();
  ASSERT_EQ(r->printed.size(), 1u);
  const PrintRecordingRenderer::Printed& p = r->printed[0];
  ASSERT_EQ(p.text.rfind("fps ", 0), 0u) << p.text;
  const int fps = std::stoi(p.text.substr(4));
  const int width = int(p.text.size()) + (fps < 10 ? 2 : fps < 100 ? 1 : 0);
  EXPECT_EQ(p.x, float(view->getWidth() - 6 * width - 5));
  EXPECT_EQ(p.y, float(view->getHeight() - 20 + 15));
  EXPECT_EQ(p.scale, 1.0f);
  EXPECT_EQ(p.colour.getColor3f(), Vector3f(1, 1, 1));
  EXPECT_EQ(p.colour.getAlpha(), 1.0f);

  // Rotation locked: no rate.
  view->getCameraView()->lockRotate(true);
  r->printed.clear();
  view->paintImmediately();
  EXPECT_TRUE(r->printed.empty());
}

// A face set with one selected edge, its edges shown: that edge's pixels take the selected
// colour of the settings, the others keep the line colour (black).
TEST_F(TestViewGuiTest, ASelectedEdgeTakesTheSelectedColourAndTheOthersTheLineColour) {
  FView* view = FViewServer::getView(0);
  VxSceneGraph* graph = documents->getCurrentDocument()->getSceneGraph();
  // One upright square, x -3 ... 3, y 0 ... 6, facing the camera.
  VxFaceSetData square = testQuad(Vector3f(-3, 0, 0), Vector3f(3, 0, 0), Vector3f(3, 6, 0), Vector3f(-3, 6, 0));
  VxShape* shape = VxNodeBuilder::createFaceSet(square, true);
  VxPath path;
  ASSERT_TRUE(graph->addObject(shape, MatAff4f::identity(), &path, true));
  // The bottom edge, 0 - 1.
  const QsArray<VxEdgeData>& edges = VxFaceSetGeom::cast(shape->getGeometry())->getEdges();
  int bottom = -1;
  for (int e = 0; e < edges.size(); ++e)
    if (edges[e].getFirst() == 0 && edges[e].getSecond() == 1) bottom = e;
  ASSERT_NE(bottom, -1);
  QsBoolArray selected(edges.size(), false);
  selected.set(bottom);
  auto* selection = new VxSelection;
  ASSERT_TRUE(selection->addObject(path, nullptr, &selected, nullptr));
  graph->setSelection(selection, true);
  graph->setRenderMode(1);
  VxRenderSettings::setSelectedEntityColor(Color(1, 0, 1, 1));
  view->getCameraView()->setTargetAndPosition(Vector3f(0, 3, 0), Vector3f(0, 3, 20));
  view->paintImmediately();
  VxRenderSettings::setSelectedEntityColor(Color(1, 0, 0, 1));
  ASSERT_TRUE(view->isGraphicDriverEnabled());
  const int w = view->getWidth(), h = view->getHeight();
  const std::vector<uint8_t> rgb = readViewRows(view);
  // Rows from the top.
  int magentaTop = 0, magentaBottom = 0, blackTop = 0, blackBottom = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = (size_t(y) * w + x) * 3;
      const bool magenta = rgb[i] == 255 && rgb[i + 1] == 0 && rgb[i + 2] == 255;
      const bool black = rgb[i] == 0 && rgb[i + 1] == 0 && rgb[i + 2] == 0;
      const bool upper = y < h / 2;
      magentaTop += magenta && upper;
      magentaBottom += magenta && !upper;
      blackTop += black && upper;
      blackBottom += black && !upper;
    }
  EXPECT_GT(magentaBottom, 40);
  EXPECT_EQ(magentaTop, 0);
  // The top edge and the upper halves of the sides keep the line colour.
  EXPECT_GT(blackTop, 40);
  graph->setRenderMode(0);
}
