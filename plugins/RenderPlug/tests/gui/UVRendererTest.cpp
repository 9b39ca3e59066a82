// The UV editor's renderer drawing into the off-screen view: the grid, the texture tiles, the
// layouts of a selected mesh, its sub-selection, a whole frame and the saved layout. The view's
// projection puts UV (0, 0) at the centre of pixel (16, 16) and (1, 1) at (48, 48), so UV u lies
// at window x = 16.5 + 32 u.

#include "plugins/RenderPlug/tests/gui/TextureFixture.h"

#include "core/MatAff4f.h"
#include "core/QsBoolArray.h"
#include "framework/testing/TestPreferences.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "kernel/KScene.h"
#include "kernel/KSelectionModeServer.h"
#include "kernel/KString.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxImageImpl.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/testing/SeamMesh.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "applayer/plugrite/VxSdkGlobals.h"
#include "plugins/RenderPlug/VxUVRenderOGL.h"

#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>

namespace {

int uvPixel(float u) { return int(16.5f + 32.0f * u); }

class UVRendererTest : public TextureTest {
protected:
  void SetUp() override {
    TextureTest::SetUp();
    if (HasFatalFailure()) return;
    graph = new VxSceneGraph;
    graph->ref();
    KScene::setCurrentScene(graph);
    view = new FView(nullptr);
    view->ref();
    view->setSize(kSize, kSize);
    KSelectionModeServer::setSelectionMode(0);
  }
  void TearDown() override {
    if (renderer) renderer->unref();
    renderer = nullptr;
    material.setTexture(0, nullptr);
    if (view) view->unref();
    KScene::setCurrentScene(nullptr);
    if (graph) graph->unref();
    KSelectionModeServer::setSelectionMode(0);
    if (context().ready()) {
      glBlendFunc(GL_ONE, GL_ZERO);
      glDisable(GL_SCISSOR_TEST);
      glDisable(GL_BLEND);
      glViewport(0, 0, kSize, kSize);
    }
    TextureTest::TearDown();
  }

  // Made after the test's preferences, which it looks up once.
  VxUVRenderOGL& makeRenderer() {
    renderer = new VxUVRenderOGL;
    renderer->ref();
    renderer->setView(view);
    renderer->setCamera(&camera);
    renderer->setGraphicDriver(&driver());
    renderer->setSceneGraph(graph);
    return *renderer;
  }

  VxShape* addMesh(VxFaceSetData data, VxPath& path) {
    VxShape* shape = VxNodeBuilder::createFaceSet(data, true);
    EXPECT_TRUE(graph->addObject(shape, MatAff4f::identity(), &path, true));
    return shape;
  }
  // The object of path selected with the marks given (null: none), as the only item.
  void select(const VxPath& path, const QsBoolArray* points, const QsBoolArray* edges, const QsBoolArray* faces,
              bool uv = false) {
    auto* sel = new VxSelection;
    sel->setUVSelection(uv);
    EXPECT_TRUE(sel->addObject(path, points, edges, faces));
    graph->setSelection(sel, false);
  }
  void highlight(const VxPath& path, const QsBoolArray* points, const QsBoolArray* edges, const QsBoolArray* faces) {
    auto* sel = new VxSelection;
    EXPECT_TRUE(sel->addObject(path, points, edges, faces));
    graph->setLastHilight(sel);
  }
  // The seam mesh, of a material of that texture, selected as a whole.
  void selectMeshOf(VxTexture* texture) {
    material.setTexture(0, texture);
    VxPath path;
    addMesh(seamMesh(), path)->getFaceDomainManager()->addDomain(&material);
    select(path, nullptr, nullptr, nullptr);
  }
  VxNodePath* selectedObject() { return graph->getVxSelection()->getSelectionItem(0)->getObject(); }
  // The mesh edge between points a and b.
  static int meshEdge(const VxShape* shape, int a, int b) {
    const auto& edges = VxFaceSetGeom::cast(shape->getGeometry())->getEdges();
    for (int e = 0; e < edges.size(); ++e)
      if (edges[e].getFirst() == std::min(a, b) && edges[e].getSecond() == std::max(a, b)) return e;
    return -1;
  }
  static QsBoolArray bits(std::initializer_list<int> set) {
    QsBoolArray b;
    for (int i : set) b.setAutoResize(i);
    return b;
  }
  static void expectNear(const std::array<uint8_t, 4>& p, int r, int g, int b, const char* what) {
    EXPECT_NEAR(p[0], r, 2) << what;
    EXPECT_NEAR(p[1], g, 2) << what;
    EXPECT_NEAR(p[2], b, 2) << what;
  }

  TestPreferences preferences;
  // The scene borrows it; its texture goes before the server is emptied.
  VxMaterial material;
  VxSceneGraph* graph = nullptr;
  FView* view = nullptr;
  CameraView camera;
  VxUVRenderOGL* renderer = nullptr;
};

}  // namespace

TEST_F(UVRendererTest, FourGridStepsDrawTheQuartersAndTheUnitSquaresSidesInTheAxisColour) {
  preferences.addBool("uv-display-grid", true);
  preferences.addInt("uv-grid-num-step", 4);
  makeRenderer().drawUVGrid();
  const auto v = readView();
  // Lines of constant u, read half-way up; lines of constant v, read a quarter across from the
  // left (between the u lines).
  const int mid = uvPixel(0.375f);
  expectNear(pixel(v, uvPixel(0.0f), mid), 179, 179, 179, "u = 0");
  for (float u : {0.25f, 0.5f, 0.75f}) expectNear(pixel(v, uvPixel(u), mid), 77, 77, 77, "inner u line");
  expectNear(pixel(v, uvPixel(1.0f), mid), 179, 179, 179, "u = 1");
  expectNear(pixel(v, uvPixel(0.125f), uvPixel(0.0f)), 179, 179, 179, "v = 0");
  for (float t : {0.25f, 0.5f, 0.75f}) expectNear(pixel(v, uvPixel(0.125f), uvPixel(t)), 77, 77, 77, "inner v line");
  expectNear(pixel(v, uvPixel(0.125f), uvPixel(1.0f)), 179, 179, 179, "v = 1");
  expectNear(pixel(v, uvPixel(0.125f), uvPixel(0.125f)), 0, 0, 0, "between the lines");
}

TEST_F(UVRendererTest, WithoutTheGridPreferenceNothingIsDrawn) {
  preferences.addInt("uv-grid-num-step", 4);
  makeRenderer().drawUVGrid();
  EXPECT_EQ(countLit(readView()), 0);
}

TEST_F(UVRendererTest, AGridSwitchOfAnotherTypeIsTakenAsMissing) {
  preferences.addInt("uv-display-grid", 1);
  preferences.addInt("uv-grid-num-step", 4);
  makeRenderer().drawUVGrid();
  EXPECT_EQ(countLit(readView()), 0);
}

TEST_F(UVRendererTest, AStepCountOfAnotherTypeLeavesTheDefaultStep) {
  preferences.addBool("uv-display-grid", true);
  preferences.addBool("uv-grid-num-step", true);
  makeRenderer().drawUVGrid();
  const auto v = readView();
  expectNear(pixel(v, uvPixel(0.1f), uvPixel(0.55f)), 77, 77, 77, "line at 0.1");
  expectNear(pixel(v, uvPixel(0.25f), uvPixel(0.55f)), 0, 0, 0, "no line at 0.25");
}

TEST_F(UVRendererTest, RepeatingTexturesShowThreeTilesAndTheEvenPreferenceBecomesOdd) {
  preferences.addBool("uv-display-texture", true);
  Param* repeat = preferences.addInt("uv-repeat-space", 4);
  // Left texel red, right texel green.
  selectMeshOf(makeTexture(2, 1, 0, {255, 0, 0, 255, 0, 255, 0, 255}));
  makeRenderer().drawUVTexture();
  EXPECT_EQ(repeat->getIntValue(), 3);
  const auto v = readView();
  // Inside the unit square the left half is red and the right half green; the tiles beside it
  // (u from -1 to 0 and from 1 to 2) repeat it.
  expectNear(pixel(v, uvPixel(0.25f), uvPixel(0.5f)), 255, 0, 0, "unit square, left");
  expectNear(pixel(v, uvPixel(0.75f), uvPixel(0.5f)), 0, 255, 0, "unit square, right");
  expectNear(pixel(v, uvPixel(-0.25f), uvPixel(0.5f)), 0, 255, 0, "tile before, right half");
  expectNear(pixel(v, uvPixel(1.25f), uvPixel(0.5f)), 255, 0, 0, "tile after, left half");
  expectNear(pixel(v, uvPixel(0.25f), uvPixel(-0.25f)), 255, 0, 0, "tile below");
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(UVRendererTest, ClampedTexturesShowOneDimmedTileAndLeaveThePreference) {
  preferences.addBool("uv-display-texture", true);
  Param* repeat = preferences.addInt("uv-repeat-space", 4);
  Param* attenuation = preferences.add("uv-texture-attenuation", Param::e_float);
  attenuation->setFloatValue(0.5f, nullptr);
  VxTexture* texture = makeTexture(1, 1, 0, {200, 100, 50, 255});
  texture->setWrapModes(VxTexture::WRAP_CLAMP, VxTexture::WRAP_CLAMP);
  selectMeshOf(texture);
  makeRenderer().drawUVTexture();
  EXPECT_EQ(repeat->getIntValue(), 4);
  const auto v = readView();
  expectNear(pixel(v, uvPixel(0.5f), uvPixel(0.5f)), 100, 50, 25, "the tile at half brightness");
  expectNear(pixel(v, uvPixel(-0.25f), uvPixel(0.5f)), 0, 0, 0, "no tile beside");
}

TEST_F(UVRendererTest, AMaterialWithoutTextureDrawsNothing) {
  preferences.addBool("uv-display-texture", true);
  selectMeshOf(nullptr);
  makeRenderer().drawUVTexture();
  EXPECT_EQ(countLit(readView()), 0);
  EXPECT_EQ(renderer->getCurrentDomain(), nullptr);
}

TEST_F(UVRendererTest, ASelectedDomainWithAMaterialIsShownAndTheOtherDomainsFacesAreGrey) {
  preferences.addBool("uv-display-texture", true);
  preferences.addV3f("uv-mesh-color", Vector3f(0, 1, 0));
  VxTexture* texture = makeTexture(1, 1, 0, {0, 0, 255, 255});
  VxMaterial textured;
  textured.setTexture(0, texture);
  VxPath path;
  VxShape* shape = addMesh(seamMesh(), path);
  VxFaceDomainManager* domains = shape->getFaceDomainManager();
  domains->addDomain(nullptr);
  domains->addDomain(&textured);
  domains->setFaceDomain(1, 1);
  // Both faces selected: the first domain has no material, so the second is shown.
  const QsBoolArray both = bits({0, 1});
  select(path, nullptr, nullptr, &both);
  VxUVRenderOGL& r = makeRenderer();
  r.drawUVTexture();
  ASSERT_NE(r.getCurrentDomain(), nullptr);
  EXPECT_EQ(r.getCurrentDomain(), domains->getDomainMaterial(1));
  clearView();
  r.drawUVLayouts(false);
  const auto v = readView();
  // The bottom sides of both faces: face 0 (the other domain) grey, face 1 in the layout colour.
  expectNear(pixel(v, uvPixel(0.25f), uvPixel(0.1f)), 128, 128, 128, "face of the other domain");
  expectNear(pixel(v, uvPixel(0.75f), uvPixel(0.6f)), 0, 255, 0, "face of the shown domain");
  textured.setTexture(0, nullptr);
}

TEST_F(UVRendererTest, LayoutsOutlineEachFaceWithItsPointsAndLeaveTheInsideEmpty) {
  preferences.addV3f("uv-mesh-color", Vector3f(0, 1, 0));
  VxPath path;
  addMesh(seamMesh(), path);
  select(path, nullptr, nullptr, nullptr);
  VxUVRenderOGL& r = makeRenderer();
  r.drawUVLayouts(true);
  auto v = readView();
  expectNear(pixel(v, uvPixel(0.25f), uvPixel(0.1f)), 0, 255, 0, "bottom side of face 0");
  expectNear(pixel(v, uvPixel(0.9f), uvPixel(0.75f)), 0, 255, 0, "right side of face 1");
  expectNear(pixel(v, uvPixel(0.25f), uvPixel(0.25f)), 0, 0, 0, "inside face 0");
  // A UV point of the default point colour, 4 pixels wide, beside the corner the lines meet at.
  const int grey = int(std::lround(VxRenderSettings::getPointColor().getColor3f().x() * 255));
  expectNear(pixel(v, uvPixel(0.1f) - 1, uvPixel(0.1f) - 1), grey, grey, grey, "UV point");
  clearView();
  r.drawUVLayouts(false);
  v = readView();
  expectNear(pixel(v, uvPixel(0.1f) - 1, uvPixel(0.1f) - 1), 0, 0, 0, "no UV point");
  EXPECT_EQ(integer(GL_POLYGON_MODE), GL_FILL);
  EXPECT_TRUE(noClientArrayEnabled());
}

TEST_F(UVRendererTest, OnlyExplicitAndProjectedMappingsAreDrawn) {
  struct Case {
    int mapping;
    bool drawn;
  };
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}, Case{4, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.mapping);
    VxPath path;
    addMesh(seamMesh(c.mapping), path);
    select(path, nullptr, nullptr, nullptr);
    auto* r = new VxUVRenderOGL;
    r->ref();
    clearView();
    r->drawUVLayouts(true);
    EXPECT_EQ(countLit(readView()) > 0, c.drawn);
    r->unref();
    graph->removeObject(path);
  }
}

TEST_F(UVRendererTest, HiddenFacesAndFacesNamingMissingUVPointsAreSkipped) {
  VxFaceSetData mesh = seamMesh();
  // Face 0's third slot names a UV point past the eight there are.
  mesh.getTexCoords().m_indices[2] = 99;
  VxPath path;
  VxShape* shape = addMesh(mesh, path);
  select(path, nullptr, nullptr, nullptr);
  VxUVRenderOGL& r = makeRenderer();
  r.drawUVLayouts(true);
  auto v = readView();
  expectNear(pixel(v, uvPixel(0.25f), uvPixel(0.1f)), 0, 0, 0, "face 0 is not drawn");
  expectNear(pixel(v, uvPixel(0.75f), uvPixel(0.6f)), 255, 255, 255, "face 1 is");
  // A hidden domain hides its faces.
  VxFaceDomainManager* domains = shape->getFaceDomainManager();
  domains->addDomain(nullptr);
  domains->addDomain(nullptr);
  domains->setFaceDomain(1, 1);
  domains->setDomainVisible(1, false);
  clearView();
  r.drawUVLayouts(true);
  EXPECT_EQ(countLit(readView()), 0);
}

TEST_F(UVRendererTest, TheSelectionModeChoosesFacesEdgesOrPoints) {
  VxPath path;
  VxShape* shape = addMesh(seamMesh(), path);
  // Face 0, the seam edge and mesh point 2 (UV point 5, a corner of face 1).
  const QsBoolArray faces = bits({0}), edges = bits({meshEdge(shape, 1, 4)}), points = bits({2});
  VxUVRenderOGL& r = makeRenderer();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  struct Case {
    int mode;
    bool faces, edges, points;
  };
  for (const Case& c : {Case{6, true, true, false}, Case{1, false, false, true}, Case{16, true, true, true}}) {
    SCOPED_TRACE(c.mode);
    // Automatic mode (16) starts by clearing the sub-selection: the marks come after.
    KSelectionModeServer::setSelectionMode(c.mode);
    select(path, &points, &edges, &faces);
    clearView();
    EXPECT_TRUE(r.drawUVSubSelection(selectedObject()));
    const auto v = readView();
    EXPECT_EQ(pixel(v, uvPixel(0.25f), uvPixel(0.25f))[0] > 100, c.faces) << "face 0";
    // The seam edge as its two UV edges, one on each side of the cut.
    EXPECT_EQ(pixel(v, uvPixel(0.6f), uvPixel(0.75f))[0] == 255, c.edges) << "UV edge 4-7";
    EXPECT_EQ(pixel(v, uvPixel(0.9f), uvPixel(0.6f))[0] == 255, c.points) << "UV point 5";
  }
  EXPECT_EQ(real(GL_LINE_WIDTH), 1.0f);
  EXPECT_EQ(real(GL_POINT_SIZE), 1.0f);
  EXPECT_FALSE(r.drawUVSubSelection(nullptr));
}

TEST_F(UVRendererTest, AMeshEdgeOnASeamIsDrawnAsItsTwoUVEdges) {
  VxPath path;
  VxShape* shape = addMesh(seamMesh(), path);
  const QsBoolArray edges = bits({meshEdge(shape, 1, 4)});
  select(path, nullptr, &edges, nullptr);
  EXPECT_TRUE(makeRenderer().drawUVSelectedEdges(selectedObject()));
  const auto v = readView();
  expectNear(pixel(v, uvPixel(0.4f), uvPixel(0.25f)), 255, 0, 0, "UV edge 1-2");
  expectNear(pixel(v, uvPixel(0.6f), uvPixel(0.75f)), 255, 0, 0, "UV edge 4-7");
  expectNear(pixel(v, uvPixel(0.25f), uvPixel(0.1f)), 0, 0, 0, "an edge not selected");
}

TEST_F(UVRendererTest, ASelectedAndHighlightedFaceIsDrawnOnceInTheBothColour) {
  VxPath path;
  addMesh(seamMesh(), path);
  const QsBoolArray faces = bits({0});
  select(path, nullptr, nullptr, &faces);
  highlight(path, nullptr, nullptr, &faces);
  // Translucent faces, as the layouts' smoothed lines set the blending.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_TRUE(makeRenderer().drawUVSelectedFaces(selectedObject()));
  const auto v = readView();
  // Half of the selected-highlighted colour (1, 0.5, 0) over black: once, not over the selected
  // colour.
  expectNear(pixel(v, uvPixel(0.25f), uvPixel(0.25f)), 128, 64, 0, "both");
  expectNear(pixel(v, uvPixel(0.75f), uvPixel(0.75f)), 0, 0, 0, "face 1");
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(UVRendererTest, AHighlightedMeshPointOnASeamHighlightsBothUVPoints) {
  VxPath path;
  addMesh(seamMesh(), path);
  select(path, nullptr, nullptr, nullptr);
  // Mesh point 4 is UV point 2 of face 0 and UV point 7 of face 1.
  const QsBoolArray points = bits({4});
  highlight(path, &points, nullptr, nullptr);
  EXPECT_TRUE(makeRenderer().drawUVSelectedPoints(selectedObject()));
  const auto v = readView();
  expectNear(pixel(v, uvPixel(0.4f), uvPixel(0.4f)), 255, 255, 0, "UV point 2");
  expectNear(pixel(v, uvPixel(0.6f), uvPixel(0.9f)), 255, 255, 0, "UV point 7");
}

TEST_F(UVRendererTest, UVSelectionsAreNotConvertedAndMarksPastTheElementsAreSkipped) {
  VxPath path;
  addMesh(seamMesh(), path);
  // UV point 6 only (the mesh's point 6 does not exist).
  const QsBoolArray points = bits({6});
  KSelectionModeServer::setSelectionMode(16);
  select(path, &points, nullptr, nullptr, true);
  VxUVRenderOGL& r = makeRenderer();
  EXPECT_TRUE(r.drawUVSelectedPoints(selectedObject()));
  auto v = readView();
  expectNear(pixel(v, uvPixel(0.9f), uvPixel(0.9f)), 255, 0, 0, "UV point 6");
  EXPECT_EQ(countLit(v) > 0 && countLit(v) <= 36, true);
  // Marks the selection would refuse, set behind its back, are never read.
  selectedObject()->getSelectionContext().getSelectedPoints().setAutoResize(500);
  selectedObject()->getSelectionContext().getSelectedFaces().setAutoResize(300);
  selectedObject()->getSelectionContext().getSelectedEdges().setAutoResize(400);
  clearView();
  EXPECT_TRUE(r.drawUVSubSelection(selectedObject()));
  v = readView();
  expectNear(pixel(v, uvPixel(0.9f), uvPixel(0.9f)), 255, 0, 0, "UV point 6 still");
}

TEST_F(UVRendererTest, NoSelectionOrAnInvalidPathDrawsNothing) {
  VxPath path;
  addMesh(seamMesh(), path);
  VxUVRenderOGL& r = makeRenderer();
  EXPECT_TRUE(r.drawUVLayouts(true));
  EXPECT_TRUE(r.drawUVTexture());
  const QsBoolArray first = bits({0});
  select(path, nullptr, nullptr, &first);
  VxNodePath* object = selectedObject();
  object->ref();
  graph->removeObject(path);
  KSelectionModeServer::setSelectionMode(16);
  EXPECT_FALSE(r.drawUVSelectedFaces(object));
  EXPECT_FALSE(r.drawUVSelectedEdges(object));
  EXPECT_FALSE(r.drawUVSelectedPoints(object));
  EXPECT_TRUE(r.drawUVLayouts(true));
  EXPECT_EQ(countLit(readView()), 0);
  object->unref();
}

TEST_F(UVRendererTest, AFrameWithoutSelectedMeshShowsTheBackgroundAndTheGridInsideAWhiteBorder) {
  preferences.addBool("uv-display-grid", true);
  preferences.addV3f("view3D-background-colour", Vector3f(0.0f, 0.0f, 0.4f));
  camera.setViewportSize(Vector2s(kSize, kSize));
  camera.adjustViewRatio(Vector2s(kSize, kSize));
  camera.lockRotate(true);
  camera.setViewMode(KCamera::e_orthographic);
  camera.setViewPoint(KCamera::e_uv, false, false);
  camera.viewAll(BoundingBox(Vector3f(0, 0, 0), Vector3f(1, 1, 0)));
  VxUVRenderOGL& r = makeRenderer();
  r.setBorderPainted(true);
  ASSERT_TRUE(r.drawInteractive());
  const auto v = readView();
  for (const auto& corner : {std::array<int, 2>{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}})
    expectNear(pixel(v, corner[0], corner[1]), 255, 255, 255, "border");
  expectNear(pixel(v, 2, 2), 0, 0, 102, "background");
  // The grid lines: some pixels in the axis and grid colours, nothing else.
  int axis = 0, grid = 0, other = 0;
  for (int y = 1; y < kSize - 1; ++y)
    for (int x = 1; x < kSize - 1; ++x) {
      const auto p = pixel(v, x, y);
      if (p[0] >= 177 && p[0] <= 180) ++axis;
      else if (p[0] >= 75 && p[0] <= 78) ++grid;
      else if (!(p[0] == 0 && p[1] == 0 && p[2] == 102)) ++other;
    }
  EXPECT_GT(axis, 0);
  EXPECT_GT(grid, 0);
  EXPECT_EQ(other, 0);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(UVRendererTest, TheSavedLayoutIsASquareOfTheSmallerSideWithoutPointsOnATransparentBackground) {
  wxInitAllImageHandlers();
  VxSdkGlobals::initObjects(new VxImageImpl, nullptr, nullptr);
  VxPath path;
  VxFaceSetData mesh = seamMesh();
  // Face 0 on (0.1, 0.1)-(0.2, 0.2): inside what the 64 x 64 off-screen view holds of a
  // 200 x 200 picture.
  mesh.getTexCoords().m_uv[1] = Vector2f(0.2f, 0.1f);
  mesh.getTexCoords().m_uv[2] = Vector2f(0.2f, 0.2f);
  mesh.getTexCoords().m_uv[3] = Vector2f(0.1f, 0.2f);
  addMesh(mesh, path);
  select(path, nullptr, nullptr, nullptr);
  view->setSize(300, 200);
  VxUVRenderOGL& r = makeRenderer();
  const wxString file = wxFileName::GetTempDir() + "/uv-layout-export.png";
  if (wxFileName::FileExists(file)) wxRemoveFile(file);
  KString name = KString::fromUtf8(file.utf8_str());
  ASSERT_TRUE(r.drawToImageFile(name));
  wxImage picture;
  ASSERT_TRUE(picture.LoadFile(file, wxBITMAP_TYPE_PNG));
  EXPECT_EQ(picture.GetWidth(), 200);
  EXPECT_EQ(picture.GetHeight(), 200);
  ASSERT_TRUE(picture.HasAlpha());
  // OpenGL's row y is the picture's row 199 - y.
  auto alpha = [&](int x, int y) { return int(picture.GetAlpha(x, 199 - y)); };
  EXPECT_EQ(alpha(30, 30), 0) << "inside face 0";
  EXPECT_EQ(alpha(18, 18), 0) << "where a UV point would be";
  EXPECT_EQ(std::max(alpha(30, 19), alpha(30, 20)), 255) << "the bottom side of face 0";
  wxRemoveFile(file);

  // A view of no size: nothing is read and no file is written.
  view->setSize(0, 0);
  EXPECT_TRUE(r.drawToImageFile(name));
  EXPECT_FALSE(wxFileName::FileExists(file));
  VxSdkGlobals::destroyObjects();
}

TEST_F(UVRendererTest, ARendererLeavesTheManagerOnlyWhileItIsTheManagersOwn) {
  VxUVRenderOGL& first = makeRenderer();
  VxRenderObjectManager* manager = graph->getRenderer();
  EXPECT_EQ(manager->getRenderer(), &first);
  EXPECT_EQ(manager->getRenderObjectCreator(), first.getRenderObjectCreator());
  // Another view's renderer installs itself since: the first one's going leaves it there.
  auto* second = new VxUVRenderOGL;
  second->ref();
  second->setSceneGraph(graph);
  renderer->unref();
  renderer = nullptr;
  EXPECT_EQ(manager->getRenderer(), second);
  EXPECT_EQ(manager->getRenderObjectCreator(), second->getRenderObjectCreator());
  second->unref();
  EXPECT_EQ(manager->getRenderer(), nullptr);
  EXPECT_EQ(manager->getRenderObjectCreator(), nullptr);
}
