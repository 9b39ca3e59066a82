// Meshes as the scene's render-object manager builds them, drawn by the viewport renderer's
// drawers: texture coordinates reach the mesh drawer, and a shape that leaves the scene takes
// its buffer objects with it.

#include "plugins/RenderPlug/tests/gui/TextureFixture.h"

#include "kernel/KCamera.h"
#include "kernel/KCameraServer.h"
#include "kernel/KRect2D.h"
#include "kernel/KRenderServer.h"
#include "applayer/corvane/VxFSSubdivCache.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxUndoManager.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"
#include "applayer/plugrite/VxCatmullClarkShape.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "plugins/RenderPlug/VxRenderOGL15.h"
#include "plugins/RenderPlug/tests/TestSphere.h"

#include <cmath>

namespace {

// A scene graph whose manager makes the renderer's drawers, drawn straight into the test view.
class ManagedMeshTest : public TextureTest {
protected:
  void SetUp() override {
    TextureTest::SetUp();
    // The renderer's first binding sets process-wide state (colour material, light model):
    // the next tests get the state as it was.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    graph = new VxSceneGraph;
    graph->ref();
    renderer = new VxRenderOGL15;
    renderer->ref();
    renderer->setGraphicDriver(&driver());
    renderer->setSceneGraph(graph);
    // The driver binding sets up state of its own: the plain view of the fixture again.
    RenderTest::SetUp();
  }
  void TearDown() override {
    VxUndoManager::clearAll();
    renderer->unref();
    graph->unref();
    glPopAttrib();
    glDisable(GL_COLOR_MATERIAL);
    TextureTest::TearDown();
  }
  // The unit square with texture coordinates equal to its positions, of the material given.
  VxShape* addSquare(VxMaterial& material) {
    VxFaceSetData square = testQuad(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0));
    VxCoordsUVWData& uv = square.getTexCoords();
    for (const Vector3f& p : square.m_points) uv.m_uv.push_back(Vector2f(p.x(), p.y()));
    uv.m_indices = {0, 1, 2, 3};
    VxShape* shape = VxNodeBuilder::createFaceSet(square, true);
    shape->getFaceDomainManager()->addDomain(&material);
    EXPECT_TRUE(graph->addObject(shape, MatAff4f::identity(), &path, true));
    return shape;
  }
  // One frame of the triangle objects.
  void drawTriangles() {
    VxRenderObjectManager* manager = graph->getRenderer();
    manager->render();
    for (VxRenderObject* o : manager->getTriangleObjects()) renderer->renderOneObject(o, &driver(), 0, manager);
  }

  VxSceneGraph* graph = nullptr;
  VxRenderOGL15* renderer = nullptr;
  VxPath path;
  VxMaterial material;
};

TEST_F(ManagedMeshTest, AQuadWithUVsShowsItsCheckerTexture) {
  // 2 × 2 texels: white, black on the bottom row, black, white on the top.
  VxTexture* checker = makeTexture(2, 2, VxSdkImage::RGB, {255, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255});
  material.setDiffuseColor(Color(1, 1, 1, 1));
  material.setTexture(0, checker);
  addSquare(material);
  drawTriangles();
  const auto view = readView();
  // The texel centres, at a quarter and three quarters of the square.
  const auto grey = [&](float x, float y) { return int(pixel(view, 16 + int(32 * x), 16 + int(32 * y))[1]); };
  EXPECT_GT(grey(0.25f, 0.25f), 200);
  EXPECT_LT(grey(0.75f, 0.25f), 50);
  EXPECT_LT(grey(0.25f, 0.75f), 50);
  EXPECT_GT(grey(0.75f, 0.75f), 200);
  material.setTexture(0, nullptr);
}

TEST_F(ManagedMeshTest, AShapeThatLeavesTheSceneFreesItsBufferObjects) {
  if (!OffscreenContext::hasBufferObjects()) GTEST_SKIP() << "no buffer objects";
  setCacheMode(1);
  addSquare(material);
  drawTriangles();
  VxRenderObjectManager* manager = graph->getRenderer();
  ASSERT_EQ(manager->getTriangleObjects().size(), 1);
  VxDisplayPrimitive* primitive = manager->getTriangleObjects()[0]->getPrimitive();
  std::vector<GLuint> ids;
  for (int kind = 0; kind < 6; ++kind)
    if (primitive->getVBO(kind) != -1) ids.push_back(GLuint(primitive->getVBO(kind)));
  ASSERT_GE(ids.size(), 2u);
  for (GLuint id : ids) EXPECT_TRUE(glIsBuffer(id)) << id;
  ASSERT_TRUE(graph->removeObject(path));
  drawTriangles();
  for (GLuint id : ids) EXPECT_FALSE(glIsBuffer(id)) << id;
}

// The camera of the test view: (x, y) at the window pixel its orthographic projection shows it
// at, so that the blocks a partial redraw asks for are the ones the view shows.
class ViewCamera : public KCamera {
public:
  using KCamera::world2window;
  Vector2s world2window(const Vector3f& p) const override {
    return Vector2s(short(std::lround(16 + 32 * p.x())), short(std::lround(16 + 32 * p.y())));
  }
};

// A Catmull-Clark shape over a 2 × 2 grid of unit quads, at range 2 and scaled by 0.5 by its
// link: 64 faces in four blocks of 16, block k the faces control face k became, so block k fills
// quadrant k of the unit square (0: x and y below 0.5, 1: x above, 2: y above, 3: both).
class SubdividedRedrawTest : public ManagedMeshTest {
protected:
  void SetUp() override {
    ManagedMeshTest::SetUp();
    KCameraServer::setCurrentCamera(&camera);
    VxFaceSetData grid = gridFaceSet(2);
    VxCatmullClarkShape* shape = VxNodeBuilder::createCatmullClarkShape(VxNodeBuilder::createFaceSet(grid, false), 2);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->getSubdivCache()->getNumBlocks(), 4);
    ASSERT_TRUE(graph->addObject(shape, MatAff4f::scale(Vector3f(0.5f, 0.5f, 1.0f)), &path, true));
  }
  void TearDown() override {
    KCameraServer::setCurrentCamera(nullptr);
    ManagedMeshTest::TearDown();
  }
  // Draws the group's objects with the part redraw set to the window rectangle from..to, and
  // answers which quadrants show something inside (two pixels clear of their borders).
  std::array<bool, 4> drawPart(const QsArray<VxRenderObject*>& group, Vector2s from, Vector2s to) {
    PartialRedrawMode partial;
    KRect2D rect;
    rect.add(from);
    rect.add(to);
    EXPECT_TRUE(KRenderServer::setPartToRedraw(rect));
    clearView();
    for (VxRenderObject* o : group) renderer->renderOneObject(o, &driver(), 0, graph->getRenderer());
    const auto view = readView();
    std::array<bool, 4> shown{};
    for (int q = 0; q < 4; ++q)
      for (int y = 18 + 16 * (q / 2); y <= 30 + 16 * (q / 2); ++y)
        for (int x = 18 + 16 * (q % 2); x <= 30 + 16 * (q % 2); ++x) shown[q] = shown[q] || isLit(view, x, y);
    return shown;
  }

  ViewCamera camera;
};

struct PartCase {
  Vector2s from, to;
  std::array<bool, 4> shown;
};
const PartCase kPartCases[] = {
    {{24, 24}, {24, 24}, {true, false, false, false}},  // inside quadrant 0
    {{40, 24}, {40, 24}, {false, true, false, false}},
    {{24, 40}, {24, 40}, {false, false, true, false}},
    {{24, 24}, {40, 24}, {true, true, false, false}},   // across quadrants 0 and 1
    {{0, 0}, {63, 63}, {true, true, true, true}},       // the whole view
    {{56, 56}, {63, 63}, {false, false, false, false}}, // beside the surface
};

TEST_F(SubdividedRedrawTest, APartialRedrawDrawsTheBlocksInTheRectangleOnly) {
  VxRenderObjectManager* manager = graph->getRenderer();
  manager->render();
  ASSERT_EQ(manager->getTriangleObjects().size(), 1);
  for (const PartCase& c : kPartCases)
    EXPECT_EQ(drawPart(manager->getTriangleObjects(), c.from, c.to), c.shown) << c.from.x() << "," << c.from.y();
  // One pixel at a corner of quadrant 0 draws the whole block: its far corner too.
  EXPECT_EQ(drawPart(manager->getTriangleObjects(), {18, 18}, {18, 18}), (std::array<bool, 4>{true, false, false, false}));
  EXPECT_TRUE(isLit(readView(), 30, 30));
}

TEST_F(SubdividedRedrawTest, APartialRedrawOfTheEdgesDrawsTheBlocksInTheRectangleOnly) {
  graph->setRenderMode(3);
  VxRenderObjectManager* manager = graph->getRenderer();
  manager->render();
  ASSERT_EQ(manager->getFlatSegmentObjects().size(), 1);
  // The manager leaves the line colour black, as the view's background.
  static_cast<VxRenderObjectSegment*>(manager->getFlatSegmentObjects()[0])->setLineColor(Color(1, 1, 1, 1));
  for (const PartCase& c : kPartCases)
    EXPECT_EQ(drawPart(manager->getFlatSegmentObjects(), c.from, c.to), c.shown) << c.from.x() << "," << c.from.y();
}

}  // namespace
