// The viewport renderer drawing real frames into the off-screen view: a lit sphere, the border,
// part redraws, translucent objects, the driver binding, the group passes and a failing frame.

#include "plugins/RenderPlug/tests/gui/RenderFixture.h"

#include "core/MatAff4f.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/foundation/SignalManager.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "kernel/KMessageServer.h"
#include "kernel/KRect2D.h"
#include "kernel/KRenderServer.h"
#include "kernel/KScene.h"
#include "kernel/KSelectionModeServer.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxUndoManager.h"
#include "applayer/plugrite/VxRenderObject.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "applayer/plugrite/VxSymmetryServer.h"
#include "plugins/RenderPlug/VxRenderOGL15.h"
#include "plugins/RenderPlug/VxRenderObjectUtilsOGL.h"
#include "plugins/RenderPlug/tests/TestSphere.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A preference of the test's own for the life of the object.
class TestPreference {
public:
  TestPreference(const wxString& key, Param::Type type) : m_key(key) {
    auto* p = new Param(key, type, key + "-help", Param::Unit(0));
    // Registered under a key that the renderer looks up, so the object must exist before the call
    // that reads the preference.
    EXPECT_TRUE(Preferences::add(p, "hidden-group"));
    m_param = p;
  }
  ~TestPreference() {
    // Taken out of the registry before the delete, so that no lookup by key can reach a destroyed
    // Param.
    Preferences::remove(m_key);
    delete m_param;
  }
  Param* operator->() { return m_param; }
  Param& operator*() { return *m_param; }

private:
  wxString m_key;
  Param* m_param;
};

// A renderer bound to the off-screen driver, with a 64 x 64 view, a camera 12 units in front of
// the origin and a current scene graph of its own.
class ViewportRendererTest : public RenderTest {
protected:
  // Builds from the outside in: the renderer comes last because makeRenderer hands it the view,
  // the camera and the graph. A base set-up that skips the test ends this one early, and TearDown
  // makes the same check.
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    // Kept as a plain pointer so that tests can read the recorded calls; the fixture does not
    // delete it but ends with KMessageServer::destroy().
    messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(messages);
    graph = new VxSceneGraph;
    // The fixture holds one reference of its own to the graph, as it does to the view and the
    // renderer, and gives each back in TearDown.
    graph->ref();
    KScene::setCurrentScene(graph);
    view = new FView(nullptr);
    view->ref();
    view->setSize(kSize, kSize);
    camera.setViewportSize(Vector2s(kSize, kSize));
    camera.adjustViewRatio(Vector2s(kSize, kSize));
    camera.setViewPoint(KCamera::e_perspectiveView, false, false);
    camera.setViewMode(KCamera::e_perspective);
    camera.setTargetAndPosition(Vector3f(0, 0, 0), Vector3f(0, 0, 12));
    renderer = makeRenderer();
    glViewport(0, 0, kSize, kSize);
  }
  // Releases the renderer before the view and the graph it was given, and clears the current scene
  // before the graph loses the fixture's reference. Part redraw is static state and would carry
  // over to the next test if left on. The base class goes last, after the OpenGL calls.
  void TearDown() override {
    if (!IsSkipped()) {
      renderer->unref();
      view->unref();
      KScene::setCurrentScene(nullptr);
      graph->unref();
      KRenderServer::disablePartRedrawMode();
      KRenderServer::setPartRedrawModeSupport(false);
      glDisable(GL_SCISSOR_TEST);
      glDisable(GL_LIGHTING);
      glDisable(GL_CULL_FACE);
      glDisable(GL_POLYGON_OFFSET_FILL);
      glDisable(GL_FOG);
      KMessageServer::destroy();
    }
    RenderTest::TearDown();
  }

  // Returns a renderer with one reference, which the caller must give back with unref. Setting the
  // driver performs the first binding, which reads the preferences; setting the scene graph
  // installs the renderer in the graph's object manager, in place of one installed earlier.
  VxRenderOGL15* makeRenderer() {
    auto* r = new VxRenderOGL15;
    r->ref();
    r->setView(view);
    r->setCamera(&camera);
    r->setGraphicDriver(&driver());
    r->setSceneGraph(graph);
    return r;
  }

  VxShape* addSphere(const Vector3f& centre = Vector3f(0, 0, 0), float radius = 1.0f) {
    // The centre goes into the vertices themselves; the object's matrix stays the identity.
    VxFaceSetData data = testSphere(radius, centre);
    VxShape* shape = VxNodeBuilder::createFaceSet(data, true);
    VxPath path;
    EXPECT_TRUE(graph->addObject(shape, MatAff4f::identity(), &path, true));
    return shape;
  }

  // Sum of the three colour channels, 0 to 765; alpha does not count.
  static float brightness(const std::array<uint8_t, 4>& p) { return float(p[0]) + p[1] + p[2]; }
  static std::array<uint8_t, 4> rgb(const Color& c) {
    // Rounds to the nearest byte, so 0.2 becomes 51 and 0.6 becomes 153, as expected of the frame
    // buffer.
    auto byte = [](float v) { return uint8_t(std::lround(v * 255.0f)); };
    return {byte(c.getColor3f().x()), byte(c.getColor3f().y()), byte(c.getColor3f().z()), 255};
  }
  static void expectColour(const std::vector<uint8_t>& v, int x, int y, std::array<uint8_t, 4> c) {
    const auto p = pixel(v, x, y);
    EXPECT_EQ(p[0], c[0]) << x << "," << y;
    EXPECT_EQ(p[1], c[1]) << x << "," << y;
    EXPECT_EQ(p[2], c[2]) << x << "," << y;
  }

  RecordingMessageManager* messages = nullptr;
  VxSceneGraph* graph = nullptr;
  FView* view = nullptr;
  CameraView camera;
  VxRenderOGL15* renderer = nullptr;
};

TEST_F(ViewportRendererTest, ASphereIsLitAtItsCentreAndDarkerAtItsRim) {
  addSphere();
  ASSERT_TRUE(renderer->drawInteractive());
  const auto v = readView();
  const auto background = rgb(VxRenderSettings::get3DViewBackgroundColor());
  expectColour(v, 0, 0, background);
  expectColour(v, kSize - 1, kSize - 1, background);
  const float centre = brightness(pixel(v, 32, 32));
  EXPECT_GT(centre, brightness(background));
  // Near the outline the surface turns away from the lights.
  int rim = -1;
  // Keeps the last column on the middle row that differs from the background at the right edge,
  // which is the outline of the sphere. Without a sphere rim stays -1 and the next assertion stops
  // the test.
  for (int x = 32; x < kSize; ++x)
    if (pixel(v, x, 32) != pixel(v, kSize - 1, 32)) rim = x;
  ASSERT_GT(rim, 36);
  EXPECT_LT(brightness(pixel(v, rim, 32)), centre);
  EXPECT_FALSE(SignalManager::isInDraw3D());
  // One shape gives one triangle object.
  EXPECT_EQ(graph->getRenderer()->getTriangleObjects().size(), 1);
}

TEST_F(ViewportRendererTest, AnEmptySceneOrNoViewDrawsTheBackground) {
  const auto background = rgb(VxRenderSettings::get3DViewBackgroundColor());
  ASSERT_TRUE(renderer->drawInteractive());
  expectColour(readView(), 32, 32, background);
  // Without a view, and without a scene graph.
  clearView();
  renderer->setView(nullptr);
  renderer->setSceneGraph(nullptr);
  // The view was cleared just before, so the background found below must come from this frame and
  // not from the previous one.
  ASSERT_TRUE(renderer->drawInteractive());
  expectColour(readView(), 10, 50, background);
  renderer->setView(view);
}

TEST_F(ViewportRendererTest, AnOpenDrawingOrNoDriverRefusesTheFrame) {
  // Stands for a frame already in progress: drawInteractive refuses to nest. It is closed again
  // before the second check, so that the missing driver is the only reason left for that refusal.
  SignalManager::startDraw3D();
  EXPECT_FALSE(renderer->drawInteractive());
  SignalManager::endDraw3D();
  renderer->setGraphicDriver(nullptr);
  EXPECT_FALSE(renderer->drawInteractive());
  renderer->setGraphicDriver(&driver());
}

TEST_F(ViewportRendererTest, WithABorderTheOuterFrameIsWhiteOnAnyBackground) {
  TestPreference background("view3D-background-colour", Param::e_v3f);
  background->setV3fValue(Vector3f(0.0f, 0.2f, 0.6f), nullptr);
  renderer->setBorderPainted(true);
  addSphere();
  ASSERT_TRUE(renderer->drawInteractive());
  const auto v = readView();
  const std::array<uint8_t, 4> white{255, 255, 255, 255};
  // Walks the four edges at once. The frame is one pixel wide, so the pixels at 1 and at kSize - 2
  // checked afterwards already show the background, here (0, 51, 153).
  for (int i = 0; i < kSize; ++i) {
    expectColour(v, i, 0, white);
    expectColour(v, i, kSize - 1, white);
    expectColour(v, 0, i, white);
    expectColour(v, kSize - 1, i, white);
  }
  expectColour(v, 1, 1, rgb(Color(0.0f, 0.2f, 0.6f, 1.0f)));
  expectColour(v, kSize - 2, kSize - 2, rgb(Color(0.0f, 0.2f, 0.6f, 1.0f)));
}

// A part redraw with a border clears exactly the changed rectangle grown by 3 pixels, up to the
// last inner row and column, and never the white frame.
TEST_F(ViewportRendererTest, APartRedrawWithABorderClearsItsRectangleUpToTheInnerEdge) {
  TestPreference background("view3D-background-colour", Param::e_v3f);
  background->setV3fValue(Vector3f(0.0f, 0.0f, 1.0f), nullptr);
  renderer->setBorderPainted(true);
  // A full blue frame first. The background turns red before the part redraw, so red marks exactly
  // the pixels that were cleared again and blue those left alone.
  ASSERT_TRUE(renderer->drawInteractive());
  KRenderServer::setPartRedrawModeSupport(true);
  KRenderServer::enablePartRedrawMode();
  // Two swaps make the last rectangles valid; the changed part lies in the bottom-right corner.
  for (int i = 0; i < 2; ++i) KRenderServer::onSwapBuffers();
  KRect2D changed;
  // The rectangle runs from 58 to 61. Grown by 3 it would span 55 to 64, but it is cut at 62,
  // because row and column 63 belong to the white frame.
  changed.set(58, 58);
  changed.add(61, 61);
  KRenderServer::extendModifiedPart(changed);
  background->setV3fValue(Vector3f(1.0f, 0.0f, 0.0f), nullptr);
  ASSERT_TRUE(renderer->drawInteractive());
  const auto v = readView();
  const std::array<uint8_t, 4> red{255, 0, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
  // Window rows grow downwards; OpenGL rows upwards: window row y is OpenGL row 63 - y.
  auto at = [&](int x, int windowY) { return pixel(v, x, kSize - 1 - windowY); };
  EXPECT_EQ(at(55, 55), red);
  EXPECT_EQ(at(62, 62), red);  // the last inner column and row
  // One pixel outside the grown rectangle, to the left here and above in the next check.
  EXPECT_EQ(at(54, 58), blue);
  EXPECT_EQ(at(58, 54), blue);
  EXPECT_EQ(at(63, 60), white);
  EXPECT_EQ(at(60, 63), white);
  EXPECT_EQ(at(10, 10), blue);
}

TEST_F(ViewportRendererTest, AnObjectOfCoefficient0999IsBlendedAfterTheOpaqueOnes) {
  addSphere(Vector3f(-1.2f, 0, 0), 0.8f);
  addSphere(Vector3f(1.2f, 0, 0), 0.8f);
  ASSERT_TRUE(renderer->drawInteractive());
  auto& triangles = graph->getRenderer()->getTriangleObjects();
  ASSERT_EQ(triangles.size(), 2);
  auto* translucent = static_cast<VxRenderObjectTriangle*>(triangles[1]);
  // A transparency of 0.001 leaves a coefficient of 0.999, which is already enough to move the
  // object out of the opaque pass.
  translucent->setTransparency(0.001f);
  ASSERT_TRUE(renderer->drawInteractive());
  // The deferred list is static and filled anew by each frame: it holds the one translucent object
  // now and is empty again once the transparency is back to 0.
  ASSERT_EQ(VxRenderOGL15::getSceneDeferredList().size(), 1);
  EXPECT_EQ(VxRenderOGL15::getSceneDeferredList()[0], translucent);
  translucent->setTransparency(0.0f);
  ASSERT_TRUE(renderer->drawInteractive());
  EXPECT_TRUE(VxRenderOGL15::getSceneDeferredList().empty());
}

TEST_F(ViewportRendererTest, TheFirstBindingSetsTheStateAndTheModeIsReadAtEveryBinding) {
  TestPreference mode("renderer-advanced-mode", Param::e_string);
  mode->stringSetConfig("Render-Shadow", Param::State(2));
  // Flat shading is set first, so that GL_SMOOTH afterwards can only come from the first binding.
  glShadeModel(GL_FLAT);
  // A second renderer is needed because the fixture's own was bound in SetUp, before this
  // preference existed.
  VxRenderOGL15* second = makeRenderer();
  EXPECT_FALSE(second->isFirstBindingPending());
  EXPECT_EQ(integer(GL_SHADE_MODEL), GL_SMOOTH);
  EXPECT_EQ(int(second->getRenderMode()), 1);
  mode->setStringValue("RENDER-GL", nullptr);
  // Binding the same driver again is enough to have the mode read again; changing the preference
  // alone is not followed by a check. An unknown name gives mode 0 as well.
  second->setGraphicDriver(&driver());
  EXPECT_EQ(int(second->getRenderMode()), 0);
  mode->setStringValue("something-else", nullptr);
  second->setGraphicDriver(&driver());
  EXPECT_EQ(int(second->getRenderMode()), 0);
  // Mode 1 draws the plain pass until shadows exist.
  second->setRenderMode(RenderMode(1));
  addSphere();
  EXPECT_TRUE(second->drawInteractive());
  EXPECT_GT(brightness(pixel(readView(), 32, 32)),
            brightness(rgb(VxRenderSettings::get3DViewBackgroundColor())));
  second->unref();
}

TEST_F(ViewportRendererTest, TheCachePreferenceFollowsBufferSupport) {
  TestPreference cache("renderer-use-cache", Param::e_string);
  for (const char* choice : {"renderer-use-vbo", "renderer-use-displaylists", "renderer-use-none"})
    cache->addString(choice, -1);
  // The choice is set in capitals although it was added in lower case, so the renderer has to
  // match the name without regard to case.
  cache->stringSetConfig("RENDERER-USE-VBO", Param::State(2));
  VxRenderOGL15* second = makeRenderer();
  const bool buffers = OffscreenContext::hasBufferObjects();
  EXPECT_EQ(VxRenderObjectUtilsOGL::isVBOSupported(), buffers);
  // With buffer objects the preference stays as it was set. Without them the first binding
  // disables the buffer choice and switches the value to display lists.
  EXPECT_EQ(cache->isStringEnabled("renderer-use-vbo"), buffers);
  EXPECT_EQ(cache->getStringValue(), buffers ? "RENDERER-USE-VBO" : "renderer-use-displaylists");
  second->unref();
}

TEST_F(ViewportRendererTest, TheOpenGLCheckRunsOncePerProcess) {
  // The flag is static and the fixture's renderer has already been bound, so it is set again to
  // make the next binding run the check.
  VxRenderOGL15::setOpenGLCheckPending(true);
  VxRenderOGL15* second = makeRenderer();
  EXPECT_FALSE(VxRenderOGL15::isOpenGLCheckPending());
  // Counted after the second renderer, whose check may have reported something; the third must add
  // no message.
  const size_t shown = messages->calls.size();
  VxRenderOGL15* third = makeRenderer();
  EXPECT_EQ(messages->calls.size(), shown);
  third->unref();
  second->unref();
}

TEST_F(ViewportRendererTest, DestroyingARendererLeavesAnotherRenderersInstallation) {
  addSphere();
  VxRenderOGL15* second = makeRenderer();
  VxRenderObjectManager* manager = graph->getRenderer();
  // The second renderer has replaced the first in the manager. From here on only the second may
  // clear the installation.
  ASSERT_EQ(manager->getRenderer(), second);
  ASSERT_TRUE(second->drawInteractive());
  ASSERT_EQ(manager->getTriangleObjects().size(), 1);
  // The first renderer installed itself before the second: it goes without touching the second.
  renderer->unref();
  renderer = nullptr;
  EXPECT_EQ(manager->getRenderer(), second);
  EXPECT_EQ(manager->getRenderObjectCreator(), second->getRenderObjectCreator());
  EXPECT_EQ(manager->getTriangleObjects().size(), 1);
  // The installed renderer does clean up after itself: both the renderer and the creator are gone
  // from the manager.
  second->unref();
  EXPECT_EQ(manager->getRenderer(), nullptr);
  EXPECT_EQ(manager->getRenderObjectCreator(), nullptr);
  // TearDown calls unref on the renderer without a null check, so the fixture needs a live one
  // again.
  renderer = makeRenderer();
}

TEST_F(ViewportRendererTest, FogFollowsTheSettingsUnlessTheExtendedOptionForbidsIt) {
  TestPreference fog("renderer-fog", Param::e_bool);
  fog->boolSetConfig(true, Param::State(2));
  BoundingBox box;
  box.add(Vector3f(-1, -1, -1));
  box.add(Vector3f(1, 1, 1));
  renderer->updateFog(box);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  // The box spans depths 11 to 13 from the camera.
  EXPECT_NEAR(real(GL_FOG_END), 13.0f, 1e-4f);
  // Fog starts halfway through the box, (11 + 13) / 2 = 12, and is complete at its far side.
  EXPECT_NEAR(real(GL_FOG_START), 12.0f, 1e-4f);
  renderer->addExtendedOptionFlag(0x40000);
  // Fog is still on from the first call and the preference still allows it, so with the flag set
  // updateFog must switch it off itself and not merely skip it.
  renderer->updateFog(box);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
}

TEST_F(ViewportRendererTest, GroupPassesLeaveTheirState) {
  VxRenderObjectManager& manager = *graph->getRenderer();
  // The opposite of what a blended pass leaves behind, which is blending off and depth writes on.
  // With no list or an empty one the pass must return before it changes either.
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  renderer->drawBlendedObjects(manager, nullptr);
  QsArray<VxRenderObject*> empty;
  renderer->drawBlendedObjects(manager, &empty);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_FALSE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  renderer->drawHighlightedObjects(manager);
  EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
  EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
  // This pass leaves lighting off and polygons in line mode. The sub-selection pass that follows
  // puts filling back, so the order matters: filled faces drawn in between would come out as
  // outlines.
  renderer->drawSegmentObjects(manager);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  // OpenGL may return two values for the polygon mode, front and back, hence the array.
  GLint modes[2];
  glGetIntegerv(GL_POLYGON_MODE, modes);
  EXPECT_EQ(modes[0], GL_LINE);
  renderer->drawSubSelectionObjects(manager);
  glGetIntegerv(GL_POLYGON_MODE, modes);
  EXPECT_EQ(modes[0], GL_FILL);
  EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_TRUE);
  EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
  EXPECT_EQ(integer(GL_LIGHT_MODEL_TWO_SIDE), 1);
}

// A render object whose drawing throws.
class ThrowingObject : public VxRenderObject {
public:
  void draw(GraphicDriver*, VxRenderObjectManager*) override { throw std::runtime_error("broken object"); }
};

TEST_F(ViewportRendererTest, AFailingFrameIsLoggedAndTheDriverReset) {
  ASSERT_TRUE(renderer->drawInteractive());
  ThrowingObject broken;
  QsArray<VxRenderObject*>& params = graph->getRenderer()->getParamObjects();
  // The list holds the address of a local object, so it must be cleared before that object goes
  // out of scope, and before the last frame, which would otherwise fail too.
  params.push_back(&broken);
  // The exception does not leave drawInteractive, and the frame still counts as drawn. The failure
  // shows only in the log, and the drawing is closed, so that the next frame is not refused as
  // nested.
  EXPECT_TRUE(renderer->drawInteractive());
  params.clear();
  EXPECT_FALSE(SignalManager::isInDraw3D());
  bool logged = false;
  for (const auto& call : messages->calls)
    logged |= call.operation == "log" && std::wstring(call.text).find(L"broken object") != std::wstring::npos;
  EXPECT_TRUE(logged);
  // The next frame draws as usual.
  EXPECT_TRUE(renderer->drawInteractive());
}

}  // namespace

namespace {

// A triangle object that notes each draw with the face culled at the time.
class NotingTriangle : public VxRenderObjectTriangle {
public:
  // Keeps a reference to the caller's vector, which must outlive the object. Objects sharing one
  // vector record their order across the whole pass.
  explicit NotingTriangle(std::vector<std::string>& notes, std::string name, bool alpha = false)
      : m_notes(notes), m_name(std::move(name)), m_alpha(alpha) {}
  void draw(GraphicDriver*, VxRenderObjectManager*) override {
    std::string culled = "none";
    // The culling mode keeps its value while culling is off, so the enable flag is asked first. A
    // note reads "a:front" when front faces are culled, that is, when the back faces are being
    // drawn.
    if (glIsEnabled(GL_CULL_FACE)) {
      GLint face = 0;
      glGetIntegerv(GL_CULL_FACE_MODE, &face);
      culled = face == GL_FRONT ? "front" : "back";
    }
    m_notes.push_back(m_name + ":" + culled);
  }
  bool hasAlphaInTexture() override { return m_alpha; }

private:
  std::vector<std::string>& m_notes;
  std::string m_name;
  bool m_alpha;
};

}  // namespace

TEST_F(ViewportRendererTest, OpaqueObjectsDrawAtOnceAndTranslucentOnesAreDeferredInOrder) {
  std::vector<std::string> notes;
  NotingTriangle opaque(notes, "opaque"), nearly(notes, "nearly"), alpha(notes, "alpha", true);
  // Two ways to count as translucent: a transparency above 0 here, and alpha in the texture for
  // the object named alpha. The null entry between them must be passed over.
  nearly.setTransparency(0.001f);
  QsArray<VxRenderObject*> objects;
  for (VxRenderObject* o : {(VxRenderObject*)&opaque, (VxRenderObject*)nullptr, (VxRenderObject*)&nearly,
                            (VxRenderObject*)&alpha})
    objects.push_back(o);
  QsArray<VxRenderObject*> deferred;
  deferred.push_back(&opaque);  // emptied first
  VxRenderObjectManager& manager = *graph->getRenderer();
  renderer->drawOpaqueObjects(manager, objects, &deferred);
  EXPECT_EQ(notes, std::vector<std::string>{"opaque:none"});
  ASSERT_EQ(deferred.size(), 2);
  EXPECT_EQ(deferred[0], &nearly);
  EXPECT_EQ(deferred[1], &alpha);
  // Without a list nothing is kept for a later blended pass.
  notes.clear();
  // The translucent objects are not drawn either: the notes hold the opaque one alone, even after
  // the blended pass.
  renderer->drawOpaqueObjects(manager, objects, nullptr);
  renderer->drawBlendedObjects(manager, nullptr);
  EXPECT_EQ(notes, std::vector<std::string>{"opaque:none"});
}

TEST_F(ViewportRendererTest, WithBackFacesShownBlendedObjectsDrawBackThenFront) {
  std::vector<std::string> notes;
  NotingTriangle a(notes, "a"), b(notes, "b");
  QsArray<VxRenderObject*> list;
  list.push_back(&a);
  list.push_back(nullptr);
  list.push_back(&b);
  VxRenderObjectManager& manager = *graph->getRenderer();
  // A static setting, put back right after the pass so that the expectations below cannot leave it
  // on.
  VxRenderSettings::setShowBackfaces(true);
  renderer->drawBlendedObjects(manager, &list);
  VxRenderSettings::setShowBackfaces(false);
  // Two objects in two passes, with the null entry passed over. The whole list is drawn with front
  // faces culled before it starts again with back faces culled, so the far sides of all objects
  // lie beneath the near ones.
  EXPECT_EQ(notes.size(), 4u);
  EXPECT_NE(notes[0].find(":front"), std::string::npos);
  EXPECT_NE(notes[1].find(":front"), std::string::npos);
  EXPECT_NE(notes[2].find(":back"), std::string::npos);
  EXPECT_NE(notes[3].find(":back"), std::string::npos);
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_TRUE);
  // Once, without culling, otherwise.
  notes.clear();
  renderer->drawBlendedObjects(manager, &list);
  EXPECT_EQ(notes.size(), 2u);
}

TEST_F(ViewportRendererTest, TransparentSubSelectionDrawsEdgesAndPointsOverEverything) {
  std::vector<std::string> notes;
  TestPreference transparent("transparent-if-sub-selection", Param::e_bool);
  transparent->boolSetConfig(true, Param::State(2));
  // The depth function each group is drawn with.
  class DepthNote : public VxRenderObjectSelPrim {
  public:
    explicit DepthNote(std::vector<std::string>& n) : notes(n) {}
    void draw(GraphicDriver*, VxRenderObjectManager*) override {
      GLint f = 0;
      glGetIntegerv(GL_DEPTH_FUNC, &f);
      // GL_ALWAYS draws over whatever is in front, while GL_LEQUAL lets nearer geometry hide the
      // edges and points.
      notes.push_back(f == GL_ALWAYS ? "always" : f == GL_LEQUAL ? "lequal" : "other");
    }
    std::vector<std::string>& notes;
  } edge(notes), point(notes);
  VxRenderObjectManager& manager = *graph->getRenderer();
  manager.getEdgesObjects().push_back(&edge);
  manager.getPointsObjects().push_back(&point);
  renderer->drawSubSelectionObjects(manager);
  // The preference is read at each pass: the same renderer gives two notes of "always" first and
  // then two of "lequal".
  transparent->setBoolValue(false, nullptr);
  renderer->drawSubSelectionObjects(manager);
  // The manager outlives these local objects, so their addresses must not stay in its lists.
  manager.getEdgesObjects().clear();
  manager.getPointsObjects().clear();
  EXPECT_EQ(notes, (std::vector<std::string>{"always", "always", "lequal", "lequal"}));
}

// Pixels of exactly the colour c.
static int pixelsOfColour(const std::vector<uint8_t>& v, std::array<uint8_t, 3> c) {
  int n = 0;
  for (int y = 0; y < RenderTest::kSize; ++y)
    for (int x = 0; x < RenderTest::kSize; ++x) {
      const auto p = RenderTest::pixel(v, x, y);
      // Adds 1 when all three channels match exactly; a shade or a blend of the colour does not
      // count.
      n += p[0] == c[0] && p[1] == c[1] && p[2] == c[2];
    }
  return n;
}

TEST_F(ViewportRendererTest, AnObjectSelectedInObjectModeShowsItsTicksAndCentre) {
  const int savedMode = KSelectionModeServer::getSelectionMode();
  KSelectionModeServer::setSelectionMode(KSelectionModeServer::e_objects);
  // Built by hand instead of with addSphere, because the selection below needs the path that
  // addObject fills in.
  VxFaceSetData data = testSphere(1.0f, Vector3f(0, 0, 0));
  VxShape* shape = VxNodeBuilder::createFaceSet(data, true);
  VxPath path;
  ASSERT_TRUE(graph->addObject(shape, MatAff4f::identity(), &path, true));
  ASSERT_TRUE(renderer->drawInteractive());
  const std::array<uint8_t, 3> white{255, 255, 255}, yellow{255, 255, 0};
  // A baseline taken without a selection, so that white already in the picture is not mistaken for
  // ticks.
  const int whiteBefore = pixelsOfColour(readView(), white);
  EXPECT_EQ(pixelsOfColour(readView(), yellow), 0);

  auto* selection = new VxSelection;
  ASSERT_TRUE(selection->addObject(path, nullptr, nullptr, nullptr));
  graph->setSelection(selection, true);
  ASSERT_TRUE(renderer->drawInteractive());
  auto v = readView();
  EXPECT_GT(pixelsOfColour(v, white), whiteBefore + 8);
  // The centre mark: a round 6-pixel point over the middle of the view, drawn over the sphere.
  EXPECT_GT(pixelsOfColour(v, yellow), 16);
  // A 6-pixel point fits in a square of 6 x 6 = 36 pixels; as a disc it covers about 28, between
  // the two limits.
  EXPECT_LE(pixelsOfColour(v, yellow), 36);
  const auto middle = pixel(v, 32, 32);
  EXPECT_EQ(middle[2], 0);

  // In face mode the sub-selection shows instead.
  KSelectionModeServer::setSelectionMode(4);
  ASSERT_TRUE(renderer->drawInteractive());
  v = readView();
  EXPECT_EQ(pixelsOfColour(v, white), whiteBefore);
  EXPECT_EQ(pixelsOfColour(v, yellow), 0);
  KSelectionModeServer::setSelectionMode(savedMode);
  // The selection change was recorded for undo, with the scene graph.
  VxUndoManager::clearAll();
}

TEST_F(ViewportRendererTest, AShapeWithItsSymmetryOnShowsItsPlane) {
  VxShape* shape = addSphere();
  ASSERT_TRUE(renderer->drawInteractive());
  const std::array<uint8_t, 3> red{255, 0, 0};
  EXPECT_EQ(pixelsOfColour(readView(), red), 0);
  VxSymmetryCacheData* symmetry = VxSymmetryServer::getSymmetryCacheData(shape, 1);
  // A plane through the origin with its normal along x. It is set before symmetry is enabled, and
  // the camera on the z axis looks along it.
  ASSERT_TRUE(symmetry->setSymmetryPlane(Vector3f(0, 0, 0), Vector3f(1, 0, 0)));
  symmetry->setSymmetryEnabled(true);
  ASSERT_TRUE(renderer->drawInteractive());
  const auto v = readView();
  // Seen edge-on, the plane x = 0 is a vertical red line 2 pixels wide through the middle,
  // reaching past the sphere.
  const int reds = pixelsOfColour(v, red);
  EXPECT_GT(reds, 20);
  // Start values beyond the opposite ends, so that the first red pixel sets both. If none is
  // found, bottom stays at 64 and the check against 32 fails.
  int top = -1, bottom = kSize;
  for (int y = 0; y < kSize; ++y)
    for (int x = 30; x <= 33; ++x)
      if (pixel(v, x, y)[0] == 255 && pixel(v, x, y)[1] == 0) {
        // Rows count upwards from the bottom, as in OpenGL, so the top is the larger y.
        top = std::max(top, y);
        bottom = std::min(bottom, y);
      }
  EXPECT_LT(bottom, 32);
  EXPECT_GT(top, 32);
  symmetry->setSymmetryEnabled(false);
  // Disabling symmetry takes the plane out of the very next frame, with the shape itself
  // unchanged.
  ASSERT_TRUE(renderer->drawInteractive());
  EXPECT_EQ(pixelsOfColour(readView(), red), 0);
}
