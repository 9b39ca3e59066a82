// A view of the workspace as the application makes it, drawn by the viewport renderer: a
// face-set sphere standing on the floor, one frame read back with glReadPixels and saved as PNG;
// the view saved as a picture by the renderer; the corner texts of a frame; a sphere of a
// material of its own in both.
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FViewServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/services/MouseManager.h"
#include "framework/testing/TestPreferences.h"
#include "framework/testing/PixelReadBack.h"
#include "framework/views/CameraView.h"
#include "framework/views/Floor.h"
#include "framework/views/FView.h"
#include "framework/views/FWorkspaceView.h"
#include "framework/widgets/FStatusBar.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/testing/TestWorkspaceServer.h"
#include "framework/views/FToolManager.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModif.h"
#include "applayer/corvane/VfWorkspaceDocument.h"
#include "applayer/corvane/VfWorkspaceManager.h"
#include "applayer/corvane/VpMainFrame.h"
#include "applayer/corvane/VxDynamicShape.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxImageImpl.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxPickMode.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxSelectionServer.h"
#include "applayer/corvane/VxToolDatabase.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/testing/TestWorkspaceWindow.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "applayer/plugrite/VxSdkGlobals.h"
#include "kernel/KMessageServer.h"
#include "kernel/KString.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "plugins/RenderPlug/VxRenderOGL15.h"
#include "plugins/RenderPlug/tests/TestSphere.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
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
  // The workspace opened again with the renderer settings given; its view's renderer.
  PrintRecordingRenderer* reopenWith(std::initializer_list<std::pair<const char*, bool>> settings) {
    workspace.close();
    for (const auto& [name, on] : settings) preferences.addBool(name, on);
    workspace.open(createViewportRenderer);
    documents = workspace.documents();
    return renderer();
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
  PrintRecordingRenderer* r = reopenWith({{"renderer-frame-rate", true},
                                          {"renderer-document-name", false},
                                          {"renderer-trihedral-shown", false},
                                          {"renderer-text-beside-trihedral", false}});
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

// The highlighted object's name 32 pixels right of and below the mouse, in its colour at scale
// 0.8, while the base tool alone is on the stack; nothing once the setting is off.
TEST_F(TestViewGuiTest, TheHighlightedObjectsNameIsPrintedBesideTheMouse) {
  PrintRecordingRenderer* r = reopenWith({{"renderer-highlight-name", true},
                                          {"renderer-frame-rate", false},
                                          {"renderer-document-name", false},
                                          {"renderer-tool-params-at-cursor", false}});
  ASSERT_NE(r, nullptr);
  FView* view = FViewServer::getView(0);
  VxSceneGraph* graph = documents->getCurrentDocument()->getSceneGraph();
  ASSERT_EQ(graph, VxSceneGraph::getCurrentSceneGraph());
  VxFaceSetData ball = testSphere(3.0f, Vector3f(0, 3, 0));
  VxShape* shape = VxNodeBuilder::createFaceSet(ball, true);
  shape->setName("Ball");
  VxPath path;
  ASSERT_TRUE(graph->addObject(shape, MatAff4f::identity(), &path, true));
  // The pointer is moved before a tool manager takes the view's events, so that no hover
  // replaces the highlight below.
  Vector2s at(100, 60);
  MouseManager::setMousePosition(view->getWxWindow(), at);
  pumpEvents(50);

  VxToolDatabase database;
  FToolManager tools;
  ASSERT_TRUE(tools.init(&database));
  FToolManager* before = FWorkspaceServer::getCurrentToolManager();
  TestWorkspaceServer::setCurrentToolManager(&tools);
  graph->setPickMode(VxPickMode(8));
  auto* hilight = new VxSelection;
  ASSERT_TRUE(hilight->addObject(path, nullptr, nullptr, nullptr));
  graph->setLastHilight(hilight);

  r->printed.clear();
  view->paintImmediately();
  ASSERT_EQ(r->printed.size(), 1u);
  const PrintRecordingRenderer::Printed& p = r->printed[0];
  EXPECT_EQ(p.text, "Ball");
  EXPECT_EQ(p.x, 132.0f);
  EXPECT_EQ(p.y, 92.0f);
  EXPECT_EQ(p.scale, 0.8f);
  EXPECT_EQ(p.colour.getColor3f(), Vector3f(0.9f, 0.8f, 0.4f));
  EXPECT_EQ(p.colour.getAlpha(), 1.0f);

  r->getHighlightNameParam()->setBoolValue(false, nullptr);
  r->printed.clear();
  view->paintImmediately();
  EXPECT_TRUE(r->printed.empty());
  TestWorkspaceServer::setCurrentToolManager(before);
  tools.popAllTools();
}

namespace {

// A dynamic shape whose result is a copy of its first input's face set.
class CopyingShape : public VxDynamicShape {
protected:
  bool compute() override {
    const VxShape* input = VxShape::cast(getInput(0));
    const auto* faces = VxFaceSetGeom::cast(input ? input->getGeometry() : nullptr);
    if (!faces) return false;
    VxFaceSetData data;
    data.copyData(faces->getFaceSetData());
    if (!getGeometry()) setGeometry(new VxFaceSetGeom);
    VxGeomModif modif;
    modif.setUndefinedModif();
    return swapGeomData(data, modif);
  }
};

}  // namespace

// Every frame offers the dynamic levels of the scene as it is: an intermediate level once two
// dynamic shapes nest, and the controls in place of an intermediate level the scene lost.
TEST_F(TestViewGuiTest, AFrameOffersTheScenesDynamicLevels) {
  const bool started = VxSelectionServer::getDynamicLevelParam() == nullptr;
  if (started) VxSelectionServer::init();
  Param* levels = VxSelectionServer::getDynamicLevelParam();
  ASSERT_NE(levels, nullptr);
  VxSceneGraph* graph = documents->getCurrentDocument()->getSceneGraph();
  VxFaceSetData ball = testSphere(3.0f, Vector3f(0, 3, 0));
  VxShape* base = VxNodeBuilder::createFaceSet(ball, true);
  auto* inner = new CopyingShape;
  inner->addInput(base, MatAff4f::identity());
  inner->update();
  auto* outer = new CopyingShape;
  outer->addInput(inner, MatAff4f::identity());
  outer->update();
  VxPath path;
  ASSERT_TRUE(graph->addObject(outer, MatAff4f::identity(), &path, true));
  FView* view = FViewServer::getView(0);
  view->paintImmediately();
  ASSERT_EQ(levels->getNumberOfStrings(), 3);
  EXPECT_EQ(levels->getString(1), "dynamic-intermediate-1");

  ASSERT_TRUE(VxSelectionServer::changeDynamicLevel("dynamic-intermediate-1"));
  ASSERT_TRUE(graph->removeObject(path));
  view->paintImmediately();
  EXPECT_EQ(levels->getNumberOfStrings(), 2);
  EXPECT_EQ(levels->getStringValue(), "dynamic-control");
  VxSelectionServer::changeDynamicLevel("dynamic-result");
  if (started) VxSelectionServer::exit();
}

namespace {

// A square face-set plane of half side s at height y, facing up.
VxFaceSetData testPlane(float s, float y) {
  VxFaceSetData data;
  for (const Vector3f& p : {Vector3f(-s, y, s), Vector3f(s, y, s), Vector3f(s, y, -s), Vector3f(-s, y, -s)})
    data.m_points.push_back(p);
  if (data.m_faces.empty()) data.m_faces.push_back(0);
  if (data.m_loops.empty()) data.m_loops.push_back(0);
  for (int v : {0, 1, 2, 3}) data.m_vertices.push_back(v);
  data.m_loops.push_back(data.m_vertices.size());
  data.m_faces.push_back(data.m_loops.size() - 1);
  return data;
}

// Where a world point shows in the view: window pixel, y growing downwards.
std::array<int, 2> projectToWindow(VxRenderOGL15& r, const Vector3f& p, int w, int h) {
  const float* v = r.getCameraViewingMatrix()->getValue();
  const float* m = r.getCameraProjMatrix()->getValue();
  float eye[4], clip[4];
  const float in[4] = {p.x(), p.y(), p.z(), 1.0f};
  for (int i = 0; i < 4; ++i) eye[i] = v[i] * in[0] + v[4 + i] * in[1] + v[8 + i] * in[2] + v[12 + i] * in[3];
  for (int i = 0; i < 4; ++i) clip[i] = m[i] * eye[0] + m[4 + i] * eye[1] + m[8 + i] * eye[2] + m[12 + i] * eye[3];
  const float x = (clip[0] / clip[3] * 0.5f + 0.5f) * float(w);
  const float y = (clip[1] / clip[3] * 0.5f + 0.5f) * float(h);
  return {int(x), h - 1 - int(y)};
}

// A status bar that keeps every text shown and counts its repaints.
class RecordingStatusBar : public FStatusBar {
public:
  RecordingStatusBar() : FStatusBar(nullptr) {}
  void displayInformation(const wxString& text) override { texts.push_back(text.ToStdString()); }
  void paintImmediately() override { ++paints; }
  std::vector<std::string> texts;
  int paints = 0;

protected:
  ~RecordingStatusBar() override = default;
};

// A main frame with a recording status bar for the life of the object.
struct MainFrameWithStatusBar {
  MainFrameWithStatusBar() : frame(new VpMainFrame(nullptr, wxString())), bar(new RecordingStatusBar) {
    frame->ref();
    frame->setStatusBar(bar);
  }
  ~MainFrameWithStatusBar() { frame->unref(); }
  MainFrameWithStatusBar(const MainFrameWithStatusBar&) = delete;
  MainFrameWithStatusBar& operator=(const MainFrameWithStatusBar&) = delete;
  VpMainFrame* frame;
  RecordingStatusBar* bar;
};

int s_escapeChecks = 0;
// Escape is found down at the first look.
bool escapeAtOnce() {
  ++s_escapeChecks;
  return true;
}
bool escapeNever() {
  ++s_escapeChecks;
  return false;
}

}  // namespace

// Mode 1: a plane under a sphere with light 0 above them. Where the sphere hides the light the
// plane keeps 90 % of its colour, beside the shadow it gets 10 % of full scale on top: the step
// across the shadow's edge is a tenth of full scale. The camera ends where it was.
TEST_F(TestViewGuiTest, ShadowsDarkenThePlaneUnderTheSphereByATenth) {
  PrintRecordingRenderer* r = renderer();
  ASSERT_NE(r, nullptr);
  FView* view = FViewServer::getView(0);
  VfWorkspaceDocument* document = documents->getCurrentDocument();
  VxPath path;
  VxFaceSetData plane = testPlane(8.0f, 0.5f);
  ASSERT_TRUE(document->getSceneGraph()->addObject(VxNodeBuilder::createFaceSet(plane, true),
                                                    MatAff4f::identity(), &path, true));
  const Vector3f centre(0.0f, 2.2f, 0.0f);
  VxFaceSetData ball = testSphere(1.5f, centre);
  ASSERT_TRUE(document->getSceneGraph()->addObject(VxNodeBuilder::createFaceSet(ball, true),
                                                    MatAff4f::identity(), &path, true));
  CameraView* camera = view->getCameraView();
  // Latitude 55 degrees: light 0 stands 30 degrees higher, nearly overhead.
  const Vector3f eye(0.0f, 16.0f * std::sin(55.0f * 3.14159265f / 180.0f),
                     16.0f * std::cos(55.0f * 3.14159265f / 180.0f));
  camera->setTargetAndPosition(Vector3f(0, 0, 0), eye);
  const float latitude = camera->getLatitude(), longitude = camera->getLongitude();
  r->setRenderMode(RenderMode(1));
  view->paintImmediately();
  ASSERT_TRUE(view->isGraphicDriverEnabled());
  EXPECT_EQ(camera->getTarget(), Vector3f(0, 0, 0));
  EXPECT_LT((camera->getPosition() - eye).norm(), 1e-4f);
  EXPECT_NEAR(camera->getLatitude(), latitude, 1e-3f);
  EXPECT_NEAR(camera->getLongitude(), longitude, 1e-3f);
  EXPECT_GT(r->getLightFar(), r->getLightNear());
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  const int w = view->getWidth(), h = view->getHeight();
  const std::vector<uint8_t> rgb = readViewRows(view);
  auto at = [&](int x, int y) {
    const size_t i = (size_t(y) * w + x) * 3;
    return std::array<int, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  // A point of the plane in the shadow and seen below the sphere: where the ray from the light
  // through a point of the sphere's lower half meets the plane.
  const Vector3f light = VxRenderOGL15::getLight0Position();
  const Vector3f ray = centre + Vector3f(0.0f, -0.5f, 0.9f) - light;
  const Vector3f onPlane = light + ray * ((0.5f - light.y()) / ray.y());
  const std::array<int, 2> start = projectToWindow(*r, onPlane, w, h);
  const int x = start[0];
  ASSERT_GT(x, 0);
  ASSERT_LT(x, w);
  ASSERT_GT(start[1], 0);
  ASSERT_LT(start[1], h);
  // Walking down the view (nearer the eye, away from the sphere): the first rise of more than 15
  // is the shadow's edge; the soft comparison filters it over a texel or two.
  int edge = -1;
  for (int y = start[1]; y + 1 < h && edge < 0; ++y)
    if (at(x, y + 1)[1] > at(x, y)[1] + 15) edge = y;
  ASSERT_GT(edge, 0);
  ASSERT_LT(edge + 4, h);
  const std::array<int, 3> in = at(x, edge - 2), out = at(x, edge + 4);
  SCOPED_TRACE(testing::Message() << "in " << in[0] << "," << in[1] << "," << in[2] << " out " << out[0]
                                  << "," << out[1] << "," << out[2] << " edge " << edge);
  for (int k = 0; k < 3; ++k) {
    ASSERT_LT(out[k], 250) << "saturated";
    EXPECT_NEAR(out[k] - in[k], 25.5, 2.5) << k;
  }

  // The saved picture draws the shadows first and the scene pass over them: the same step at the
  // same place (the picture is upright, rows from the top).
  InstalledImageWriter writer;
  const wxString file = wxFileName::GetTempDir() + "/viewport-export-shadow.png";
  std::remove(file.utf8_str());
  KString name(file.wc_str());
  ASSERT_TRUE(r->drawToImageFile(name));
  wxImage picture;
  ASSERT_TRUE(picture.LoadFile(file, wxBITMAP_TYPE_PNG));
  std::remove(file.utf8_str());
  // Opaque where the shadow falls (a writer may leave out an alpha channel that is opaque
  // everywhere).
  EXPECT_TRUE(!picture.HasAlpha() || picture.GetAlpha(x, edge - 2) == 255);
  EXPECT_NEAR(picture.GetGreen(x, edge + 4) - picture.GetGreen(x, edge - 2), 25.5, 2.5);
  EXPECT_NEAR(picture.GetGreen(x, edge - 2), in[1], 2);
  EXPECT_LT((camera->getPosition() - eye).norm(), 1e-4f);
}

namespace {

// The escape test of the occlusion pass for the life of the object.
struct InstalledEscapeTest {
  explicit InstalledEscapeTest(VxRenderOGL15::EscapeTest test) {
    s_escapeChecks = 0;
    VxRenderOGL15::setEscapeTest(test);
  }
  ~InstalledEscapeTest() { VxRenderOGL15::setEscapeTest(nullptr); }
  InstalledEscapeTest(const InstalledEscapeTest&) = delete;
  InstalledEscapeTest& operator=(const InstalledEscapeTest&) = delete;
};

// The OpenGL error the view's frames left, read in the view's context.
GLenum viewError(FView* view) {
  view->getGraphicDriver()->begin3D();
  const GLenum error = glGetError();
  view->getGraphicDriver()->end3D();
  return error;
}

GLint accumulationRedBits(FView* view) {
  GLint bits = -1;
  view->getGraphicDriver()->begin3D();
  glGetIntegerv(GL_ACCUM_RED_BITS, &bits);
  view->getGraphicDriver()->end3D();
  return bits;
}

// The sum of the colour bytes of the square of side 2n + 1 around (x, y) (rows from the top).
long brightnessAround(const std::vector<uint8_t>& rgb, int w, int x, int y, int n) {
  long sum = 0;
  for (int j = y - n; j <= y + n; ++j)
    for (int i = x - n; i <= x + n; ++i)
      for (int k = 0; k < 3; ++k) sum += rgb[(size_t(j) * w + i) * 3 + k];
  return sum;
}

}  // namespace

// Mode 2 in a view that asked for an accumulation buffer and got one: 256 samples, the progress
// in the main frame's status bar up to 100, then the bar cleared; the same picture at the next
// frame; Escape seen after the first sample leaves that sample alone at 1/256 of its brightness.
TEST_F(TestViewGuiTest, AmbientOcclusionAveragesTheSamplesAndStopsOnEscape) {
  PrintRecordingRenderer* r = renderer();
  ASSERT_NE(r, nullptr);
  FView* view = FViewServer::getView(0);
  MainFrameWithStatusBar main;
  addSphere();
  CameraView* camera = view->getCameraView();
  camera->setTargetAndPosition(Vector3f(0, 3, 0), Vector3f(0, 12, 30));
  view->paintImmediately();
  ASSERT_TRUE(view->isGraphicDriverEnabled());
  EXPECT_EQ(viewError(view), GLenum(GL_NO_ERROR));
  ASSERT_GE(accumulationRedBits(view), 8);
  const int w = view->getWidth(), h = view->getHeight();
  const Vector3f position = camera->getPosition();
  const float fov = camera->getCameraFov(), ratio = camera->getRatio();

  r->setRenderMode(RenderMode(2));
  std::vector<uint8_t> first;
  {
    InstalledEscapeTest never(escapeNever);
    view->paintImmediately();
    EXPECT_EQ(s_escapeChecks, 256);
    first = readViewRows(view);
    // The samples refit the planes hundreds of times: the field of view and the ratio stay.
    EXPECT_EQ(camera->getCameraFov(), fov);
    EXPECT_EQ(camera->getRatio(), ratio);
    view->paintImmediately();
    EXPECT_EQ(readViewRows(view), first);
    view->paintImmediately();
    EXPECT_EQ(readViewRows(view), first);
  }
  EXPECT_EQ(viewError(view), GLenum(GL_NO_ERROR));
  EXPECT_LT((camera->getPosition() - position).norm(), 1e-4f);
  ASSERT_EQ(main.bar->texts.size(), 3u * 257u);
  EXPECT_EQ(main.bar->texts[0], "Ambient Occlusion Progress: 0");
  EXPECT_EQ(main.bar->texts[255], "Ambient Occlusion Progress: 100");
  EXPECT_EQ(main.bar->texts[256], "");
  EXPECT_EQ(main.bar->paints, 3 * 257);
  // The sphere is lit in the average.
  const long complete = brightnessAround(first, w, w / 2, h / 2, 10);
  EXPECT_GT(complete, 441L * 3 * 40);

  main.bar->texts.clear();
  {
    InstalledEscapeTest escape(escapeAtOnce);
    view->paintImmediately();
    EXPECT_EQ(s_escapeChecks, 1);
  }
  ASSERT_EQ(main.bar->texts.size(), 2u);
  EXPECT_EQ(main.bar->texts.back(), "");
  const long partial = brightnessAround(readViewRows(view), w, w / 2, h / 2, 10);
  EXPECT_LE(partial * 10, complete);
}

// A view whose accumulation buffer was refused (0 bits asked): the removable message, false and
// nothing drawn; the frame shows the cleared background.
TEST_F(TestViewGuiTest, AmbientOcclusionWithoutAccumulationBitsIsRefused) {
  workspace.close();
  preferences.addInt("renderer-accum-bits", 0);
  workspace.open(createViewportRenderer);
  documents = workspace.documents();
  PrintRecordingRenderer* r = renderer();
  ASSERT_NE(r, nullptr);
  FView* view = FViewServer::getView(0);
  addSphere();
  view->getCameraView()->setTargetAndPosition(Vector3f(0, 3, 0), Vector3f(0, 12, 30));
  view->paintImmediately();
  ASSERT_TRUE(view->isGraphicDriverEnabled());
  ASSERT_EQ(accumulationRedBits(view), 0);
  auto* messages = new RecordingMessageManager;
  KMessageServer::setMessageManager(messages);
  r->setRenderMode(RenderMode(2));
  view->paintImmediately();
  ASSERT_EQ(messages->calls.size(), 1u);
  EXPECT_EQ(messages->calls[0].operation, "removableInformationDialog");
  EXPECT_EQ(messages->calls[0].text, L"not-enough-accum-bits");
  const std::vector<uint8_t> rgb = readViewRows(view);
  const std::array<int, 3> corner{rgb[0], rgb[1], rgb[2]};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(corner[k], kSkyBytes[k], 1);
  EXPECT_EQ(countColour(rgb, corner), view->getWidth() * view->getHeight());

  view->getGraphicDriver()->begin3D();
  EXPECT_FALSE(r->drawAmbientOcclusion(*r->getSceneGraph()->getRenderer()));
  view->getGraphicDriver()->end3D();
  EXPECT_EQ(messages->calls.size(), 2u);

  // The saved picture: the message again, and the cleared background alone, transparent.
  InstalledImageWriter writer;
  const wxString file = wxFileName::GetTempDir() + "/viewport-export-no-accumulation.png";
  std::remove(file.utf8_str());
  KString name(file.wc_str());
  EXPECT_TRUE(r->drawToImageFile(name));
  EXPECT_EQ(messages->calls.size(), 3u);
  wxImage picture;
  ASSERT_TRUE(picture.LoadFile(file, wxBITMAP_TYPE_PNG));
  std::remove(file.utf8_str());
  ASSERT_TRUE(picture.HasAlpha());
  int transparent = 0;
  for (int y = 0; y < picture.GetHeight(); ++y)
    for (int x = 0; x < picture.GetWidth(); ++x) transparent += picture.GetAlpha(x, y) == 0 ? 1 : 0;
  EXPECT_EQ(transparent, picture.GetWidth() * picture.GetHeight());
  KMessageServer::setMessageManager(nullptr);
}

// Light 0 within a quarter unit of the camera target (the orbit radius is that small): the light
// projection would have no depth range, so mode 1 draws no shadowed geometry and leaves the
// plain picture as it was, without an OpenGL error.
TEST_F(TestViewGuiTest, ShadowsFromALightOnTheTargetLeaveThePlainPicture) {
  PrintRecordingRenderer* r = renderer();
  ASSERT_NE(r, nullptr);
  FView* view = FViewServer::getView(0);
  addSphere();
  view->getCameraView()->setTargetAndPosition(Vector3f(0, 3, 2.9f), Vector3f(0, 3, 3.1f));
  view->paintImmediately();
  ASSERT_TRUE(view->isGraphicDriverEnabled());
  const std::vector<uint8_t> plain = readViewRows(view);
  r->setRenderMode(RenderMode(1));
  view->paintImmediately();
  EXPECT_LE(r->getLightFar(), r->getLightNear());
  EXPECT_EQ(readViewRows(view), plain);
  EXPECT_EQ(viewError(view), GLenum(GL_NO_ERROR));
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
