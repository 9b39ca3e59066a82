// Meshes as the scene's render-object manager builds them, drawn by the viewport renderer's
// drawers: texture coordinates reach the mesh drawer, and a shape that leaves the scene takes
// its buffer objects with it.

#include "plugins/RenderPlug/tests/gui/TextureFixture.h"

#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxUndoManager.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "plugins/RenderPlug/VxRenderOGL15.h"
#include "plugins/RenderPlug/tests/TestSphere.h"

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

}  // namespace
