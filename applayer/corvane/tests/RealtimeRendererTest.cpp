// The renderer base of the views, headless: a recording driver and recording render objects.
#include "applayer/corvane/VxRealtimeRenderer.h"

#include "core/BoundingBox.h"
#include "core/Color.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "kernel/KCamera.h"
#include "framework/views/CameraView.h"
#include "framework/views/Floor.h"
#include "applayer/corvane/VxBrushAlgo.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"
#include "applayer/corvane/tests/RendererTestSupport.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "applayer/plugrite/tests/RecordingCreator.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Holds one renderer by reference count and gives it the address of the driver member. TearDown
// drops the reference before the members are destroyed, so the driver outlives the renderer unless
// a test kept a reference of its own. The render objects write into one common log, which shows
// the order of calls across objects.
class RealtimeRendererTest : public ::testing::Test {
protected:
  void SetUp() override {
    renderer = new VxRealtimeRenderer;
    renderer->ref();
    renderer->setGraphicDriver(&driver);
  }
  void TearDown() override { renderer->unref(); }

  // The fixture keeps ownership and the caller gets a plain pointer. It stays valid when the
  // vector grows, since only the unique_ptr moves and not the object.
  RecordingRenderObject* object(const char* name) {
    objects.push_back(std::make_unique<RecordingRenderObject>(name, log));
    return objects.back().get();
  }

  MatrixRecordingDriver driver;
  VxRealtimeRenderer* renderer = nullptr;
  std::vector<std::string> log;
  std::vector<std::unique_ptr<RecordingRenderObject>> objects;
};

// The matrix is column-major, so the translation sits in elements 12 to 14; the others keep what
// the default constructor gave them.
MatAff4f translation(float x, float y, float z) {
  MatAff4f m;
  m.getValue()[12] = x;
  m.getValue()[13] = y;
  m.getValue()[14] = z;
  return m;
}

// A refusal has to come before any work: neither the object's log nor the driver's calls may show
// a trace of it.
TEST_F(RealtimeRendererTest, RenderOneObjectRefusesANullDriverOrObject) {
  RecordingRenderObject* o = object("a");
  EXPECT_FALSE(renderer->renderOneObject(nullptr, &driver, 0, nullptr));
  EXPECT_FALSE(renderer->renderOneObject(o, nullptr, 0, nullptr));
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(driver.calls.empty());
}

TEST_F(RealtimeRendererTest, AnIdentityObjectIsDrawnWithoutTouchingTheMatrices) {
  RecordingRenderObject* o = object("a");
  // Some non-null address that can be recognised again is enough here, as the test compares the
  // pointer and does not call through it.
  auto* manager = reinterpret_cast<VxRenderObjectManager*>(&driver);  // only passed on
  EXPECT_TRUE(renderer->renderOneObject(o, &driver, 7, manager));
  EXPECT_EQ(log, (std::vector<std::string>{"validate a", "draw a"}));
  EXPECT_TRUE(driver.calls.empty());
  EXPECT_EQ(o->drawnWith, &driver);
  EXPECT_EQ(o->manager, manager);
}

// The model-view stack is given a known matrix first, then the object is drawn and the stack
// compared with its earlier state. An object that left its transform behind would shift whatever
// is drawn after it.
TEST_F(RealtimeRendererTest, ATransformedObjectIsDrawnInsideAPushAndLeavesTheStacksAsFound) {
  RecordingRenderObject* o = object("a");
  MatAff4f m = translation(1, 2, 3);
  o->setTransformationMatrix(m.getValue());
  driver.setTransformMode(TRANSFORM_MODELVIEW);
  // This viewing matrix moves the world by -10 along z, so the object's translation (1, 2, 3) ends
  // at z = 3 - 10 = -7 while x and y stay 1 and 2.
  float viewing[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
  driver.loadMatrix(viewing);
  // The calls made by the set-up above are dropped, so the list compared below holds only those of
  // renderOneObject.
  driver.calls.clear();
  const Matrix4f before = driver.top(TRANSFORM_MODELVIEW);

  EXPECT_TRUE(renderer->renderOneObject(o, &driver, 0, nullptr));
  // Setting the mode again before the pop makes it act on the stack that was pushed, even if
  // drawing the object had switched the mode.
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"mode 2", "push", "mult", "mode 2", "pop"}));
  // Drawn in the viewing matrix times the object's transform.
  EXPECT_FLOAT_EQ(o->modelViewAtDraw.getValue()[12], 1.0f);
  EXPECT_FLOAT_EQ(o->modelViewAtDraw.getValue()[13], 2.0f);
  EXPECT_FLOAT_EQ(o->modelViewAtDraw.getValue()[14], -7.0f);
  EXPECT_TRUE(driver.top(TRANSFORM_MODELVIEW).equals(before, 0.0f));
  // A depth of 1 on both stacks shows that the push was matched by a pop on the same stack.
  EXPECT_EQ(driver.depth(TRANSFORM_MODELVIEW), 1u);
  EXPECT_EQ(driver.depth(TRANSFORM_PROJECTION), 1u);
  EXPECT_EQ(driver.mode, TRANSFORM_MODELVIEW);
}

TEST_F(RealtimeRendererTest, DisplayRenderObjectListDrawsEveryObjectInOrderSkippingNulls) {
  QsArray<VxRenderObject*> list;
  list.push_back(object("a"));
  list.push_back(nullptr);
  list.push_back(object("b"));
  list.push_back(object("c"));
  renderer->displayRenderObjectList(list, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"validate a", "draw a", "validate b", "draw b",
                                           "validate c", "draw c"}));

  // Without a driver nothing is drawn.
  log.clear();
  // The list is unchanged, so the empty log can only come from the missing driver.
  renderer->setGraphicDriver(nullptr);
  renderer->displayRenderObjectList(list, nullptr);
  EXPECT_TRUE(log.empty());
}

// The texts hold percent signs on purpose. If one were used as a format string, "%s %d" would read
// arguments that were not passed, and "100%" would not come out whole.
TEST_F(RealtimeRendererTest, PrintHandsTheTextToTheDriverVerbatim) {
  Color white(1, 1, 1, 1);
  renderer->print(10, 20, 0, 1, white, KString("100%"));
  renderer->print(0, 0, 0, 1, white, KString("%s %d"));
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"print 10 20 100%", "print 0 0 %s %d"}));
  renderer->setGraphicDriver(nullptr);
  renderer->print(0, 0, 0, 1, white, KString("x"));
  // Still the two calls from before: the text printed without a driver is dropped.
  EXPECT_EQ(driver.calls.size(), 2u);
}

// Both results go into a unique_ptr, so they must be separate heap objects; a shared brush would
// be deleted twice.
TEST_F(RealtimeRendererTest, CreateBrushAlgoGivesANewBrushTheCallerOwns) {
  std::unique_ptr<BrushAlgo> a(renderer->createBrushAlgo());
  std::unique_ptr<BrushAlgo> b(renderer->createBrushAlgo());
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a.get(), b.get());
  EXPECT_NE(dynamic_cast<VxBrushAlgo*>(a.get()), nullptr);
}

TEST_F(RealtimeRendererTest, TheSevenSwitchesExistWithTheirDefaults) {
  EXPECT_TRUE(VxRealtimeRenderer::isOn(renderer->getSecondFloorPassParam()));
  EXPECT_TRUE(VxRealtimeRenderer::isOn(renderer->getToolParamsAtCursorParam()));
  EXPECT_TRUE(VxRealtimeRenderer::isOn(renderer->getHighlightNameParam()));
  EXPECT_TRUE(VxRealtimeRenderer::isOn(renderer->getDocumentNameParam()));
  EXPECT_FALSE(VxRealtimeRenderer::isOn(renderer->getFrameRateParam()));
  EXPECT_TRUE(VxRealtimeRenderer::isOn(renderer->getTextBesideTrihedralParam()));
  EXPECT_TRUE(VxRealtimeRenderer::isOn(renderer->getTrihedralShownParam()));
  EXPECT_FALSE(VxRealtimeRenderer::isOn(nullptr));
  ASSERT_NE(renderer->getFrameRateParam(), nullptr);
  EXPECT_EQ(renderer->getFrameRateParam()->getType(), Param::e_bool);
}

// The frame rate switch is off by default, so finding it on proves that the preference was read.
// The preference has to be registered before the renderer is constructed, which is why a second
// renderer is made here and the fixture's one is not used.
TEST_F(RealtimeRendererTest, ASwitchStartsFromItsPreferenceWhenOneExists) {
  auto* pref = new Param("renderer-frame-rate", Param::e_bool, "", 0);
  pref->boolSetConfig(true, 2);
  ASSERT_TRUE(Preferences::add(pref, "hidden-group"));
  VxRealtimeRenderer* other = new VxRealtimeRenderer;
  other->ref();
  EXPECT_TRUE(VxRealtimeRenderer::isOn(other->getFrameRateParam()));
  // The renderer keeps its own switch.
  EXPECT_NE(other->getFrameRateParam(), pref);
  other->unref();
  // The parameter still belongs to the test. It leaves the preferences before it is deleted, so
  // that they do not keep a dangling pointer.
  Preferences::remove("renderer-frame-rate");
  delete pref;
}

TEST_F(RealtimeRendererTest, TheFrameCounterMeasuresTheFramesBetweenStartAndStop) {
  // With no frame counted the rate is 0, not the result of a division by zero.
  EXPECT_EQ(renderer->getFPS(true), 0.0f);
  renderer->stopFPSCounter();  // without a start: nothing counted
  EXPECT_EQ(renderer->getNumFramesCounted(), 0);
  for (int i = 0; i < 3; ++i) {
    renderer->startFPSCounter();
    // sleep_for waits at least the time asked for, so three frames take 30 ms or more and the rate
    // is at most 3 / 0.03 = 100. A slow machine only lowers it, which keeps the upper bound
    // reliable.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    renderer->stopFPSCounter();
  }
  EXPECT_EQ(renderer->getNumFramesCounted(), 3);
  // Each frame took at least 10 ms: at most 100 frames a second.
  EXPECT_GT(renderer->getFPS(true), 0.0f);
  EXPECT_LE(renderer->getFPS(true), 100.0f);
  EXPECT_GT(renderer->getFPS(false), 0.0f);
  EXPECT_LE(renderer->getFPS(false), 100.0f);
  renderer->resetFPS();
  EXPECT_EQ(renderer->getNumFramesCounted(), 0);
  EXPECT_EQ(renderer->getFPS(false), 0.0f);
}

TEST_F(RealtimeRendererTest, WithoutACameraTheCameraOperationsChangeNothing) {
  // The start value -1 is no usable distance, so a write to near despite the refusal would show.
  float near = -1, far = -1;
  EXPECT_FALSE(renderer->computeNearFar(BoundingBox(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), near, far));
  EXPECT_EQ(near, -1.0f);
  renderer->updateViewingSystem();
  EXPECT_TRUE(driver.calls.empty());
  QsArray<VxRenderObject*> list;
  list.push_back(object("a"));
  list.push_back(nullptr);
  renderer->updateObjectDistances(list);
  EXPECT_EQ(list[1], nullptr);
}

// ---- Scene graphs. ----

class SceneGraphAttachTest : public RealtimeRendererTest {
protected:
  void SetUp() override {
    RealtimeRendererTest::SetUp();
    for (VxSceneGraph*& g : graphs) {
      g = new VxSceneGraph;
      g->ref();
    }
  }
  // The renderer is released first, while the graphs are still held here, because on its way out
  // it takes itself out of the manager of its graph.
  void TearDown() override {
    RealtimeRendererTest::TearDown();
    for (VxSceneGraph* g : graphs) g->unref();
  }
  // What a renderer of the viewport does after the base's setSceneGraph.
  void install(VxRealtimeRenderer* r, VxSceneGraph* g, RecordingCreator* c) {
    r->setSceneGraph(g);
    g->getRenderer()->setRenderObjectCreator(c);
    g->getRenderer()->setRenderer(r);
  }
  VxSceneGraph* graphs[2] = {};
  // Two creators let a test tell whose creator a manager holds.
  RecordingCreator creator, otherCreator;
};

// Setting a new graph must clear both the renderer and the creator in the old graph's manager;
// otherwise that manager would keep pointing at a renderer that no longer serves it.
TEST_F(SceneGraphAttachTest, MovingToAnotherGraphLeavesThePreviousManager) {
  install(renderer, graphs[0], &creator);
  EXPECT_EQ(renderer->getSceneGraph(), graphs[0]);
  install(renderer, graphs[1], &creator);
  EXPECT_EQ(graphs[0]->getRenderer()->getRenderer(), nullptr);
  EXPECT_EQ(graphs[0]->getRenderer()->getRenderObjectCreator(), nullptr);
  EXPECT_EQ(graphs[1]->getRenderer()->getRenderer(), renderer);
  // Destruction leaves the current one.
  renderer->setGraphicDriver(nullptr);
  // This drops the fixture's reference and so destroys the renderer. The new one made next gives
  // TearDown something to release.
  renderer->unref();
  renderer = new VxRealtimeRenderer;
  renderer->ref();
  EXPECT_EQ(graphs[1]->getRenderer()->getRenderer(), nullptr);
  EXPECT_EQ(graphs[1]->getRenderer()->getRenderObjectCreator(), nullptr);
}

// A renderer clears a manager only while it is itself the one installed there. Here the second
// renderer has replaced the first in graph 0, so the first moves on without touching it, and the
// entry goes when the second is released.
TEST_F(SceneGraphAttachTest, AManagerAnotherRendererTookOverIsLeftAlone) {
  install(renderer, graphs[0], &creator);
  auto* other = new VxRealtimeRenderer;
  other->ref();
  install(other, graphs[0], &otherCreator);
  renderer->setSceneGraph(graphs[1]);
  EXPECT_EQ(graphs[0]->getRenderer()->getRenderer(), other);
  EXPECT_EQ(graphs[0]->getRenderer()->getRenderObjectCreator(), &otherCreator);
  other->unref();
  EXPECT_EQ(graphs[0]->getRenderer()->getRenderer(), nullptr);
}

TEST_F(SceneGraphAttachTest, ANullGraphLeavesTheManagerUntilTheRendererGoes) {
  install(renderer, graphs[0], &creator);
  renderer->setSceneGraph(nullptr);
  EXPECT_EQ(renderer->getSceneGraph(), nullptr);
  EXPECT_EQ(graphs[0]->getRenderer()->getRenderer(), renderer);
  // The renderer keeps its graph alive while it may be installed in it.
  VxSceneGraph* kept = graphs[0];
  // The test takes its own reference so that the manager can still be examined after the renderer
  // has let go of the graph. The fixture's reference is then given up, and a new graph fills its
  // slot for TearDown.
  kept->ref();
  graphs[0]->unref();
  graphs[0] = new VxSceneGraph;
  graphs[0]->ref();
  renderer->unref();
  renderer = new VxRealtimeRenderer;
  renderer->ref();
  EXPECT_EQ(kept->getRenderer()->getRenderer(), nullptr);
  kept->unref();
}

// ---- The camera computations, on a kernel camera at (0, 0, 10) looking down -z. ----

class CameraComputationTest : public RealtimeRendererTest {
protected:
  // With this view the depth of a point is 10 minus its z, whatever its x and y; the numbers in
  // the tests below follow from that.
  void SetUp() override {
    RealtimeRendererTest::SetUp();
    camera.setViewportSize(Vector2s(200, 100));
    camera.setViewing(Vector3f(0, 0, 10), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
  }
  KCamera camera;
};

TEST_F(CameraComputationTest, TheCameraMatricesAreLoadedIntoTheDriver) {
  VxRealtimeRenderer::loadCameraMatrices(&driver, camera);
  // The tolerance is 0: the matrices have to arrive unchanged, not recomputed.
  EXPECT_TRUE(driver.top(TRANSFORM_PROJECTION).equals(camera.getProjectionMatrix(), 0.0f));
  EXPECT_TRUE(driver.top(TRANSFORM_MODELVIEW).equals(camera.getViewingMatrix(), 0.0f));
  // The model-view mode is left current.
  EXPECT_EQ(driver.mode, TRANSFORM_MODELVIEW);
}

// Depth is the projection on the view direction, not the distance to the eye: (5, -3, 9) is 1 deep
// though it lies about 5.9 away. Behind the eye the sign is kept, so z = 12 gives -2.
TEST_F(CameraComputationTest, DepthsRunAlongTheViewDirection) {
  EXPECT_FLOAT_EQ(VxRealtimeRenderer::depthFromCamera(camera, Vector3f(0, 0, 0)), 10.0f);
  EXPECT_FLOAT_EQ(VxRealtimeRenderer::depthFromCamera(camera, Vector3f(5, -3, 9)), 1.0f);
  EXPECT_FLOAT_EQ(VxRealtimeRenderer::depthFromCamera(camera, Vector3f(0, 0, 12)), -2.0f);
}

TEST_F(CameraComputationTest, NearAndFarSpanTheBoxCorners) {
  struct Case {
    Vector3f min, max;
    float near, far;
  };
  // Depth is 10 - z, so z from -1 to 1 gives 9 to 11, and z from 2 to 4 gives 6 to 8. In the last
  // two cases some or all depths are negative, and a perspective projection needs a near plane
  // above 0; the expected near is then a ten-thousandth of far, 0.0002 for 2 and 0.0001 for 1.
  const Case cases[] = {
      {{-1, -1, -1}, {1, 1, 1}, 9.0f, 11.0f},
      {{0, 0, 2}, {3, 3, 4}, 6.0f, 8.0f},
      // A box around the eye: the near plane moves just in front of it.
      {{-1, -1, 8}, {1, 1, 12}, 0.0002f, 2.0f},
      // A box behind the eye only.
      {{-1, -1, 11}, {1, 1, 12}, 0.0001f, 1.0f},
  };
  for (const Case& c : cases) {
    float near = 0, far = 0;
    ASSERT_TRUE(VxRealtimeRenderer::nearFarOf(camera, BoundingBox(c.min, c.max), near, far));
    EXPECT_NEAR(near, c.near, 1e-6f);
    EXPECT_NEAR(far, c.far, 1e-6f);
  }
  // A box that was not initialized has no corners to measure: the call returns false and leaves
  // both values as they were.
  float near = 5, far = 6;
  EXPECT_FALSE(VxRealtimeRenderer::nearFarOf(camera, BoundingBox(), near, far));
  EXPECT_EQ(near, 5.0f);
  EXPECT_EQ(far, 6.0f);
}

// The z values 9, 5 and 7 lie at depths 1, 5 and 3. Sorting puts the farthest first, moves the
// null entry from the middle to the end, and stores in the objects the distance it sorted by.
TEST_F(CameraComputationTest, ObjectsAtDepthsOneFiveThreeAreOrderedFiveThreeOne) {
  RecordingRenderObject* a = object("a");
  RecordingRenderObject* b = object("b");
  RecordingRenderObject* c = object("c");
  MatAff4f ma = translation(0, 0, 9), mb = translation(0, 0, 5), mc = translation(0, 0, 7);
  a->setTransformationMatrix(ma.getValue());
  b->setTransformationMatrix(mb.getValue());
  c->setTransformationMatrix(mc.getValue());
  QsArray<VxRenderObject*> list;
  list.push_back(a);
  list.push_back(nullptr);
  list.push_back(b);
  list.push_back(c);
  VxRealtimeRenderer::sortByDistance(camera, list);
  ASSERT_EQ(list.size(), 4);
  EXPECT_EQ(list[0], b);
  EXPECT_EQ(list[1], c);
  EXPECT_EQ(list[2], a);
  EXPECT_EQ(list[3], nullptr);
  EXPECT_FLOAT_EQ(b->getDistanceFromCamera(), 5.0f);
  EXPECT_FLOAT_EQ(c->getDistanceFromCamera(), 3.0f);
  EXPECT_FLOAT_EQ(a->getDistanceFromCamera(), 1.0f);
}

// The nearer object is added first, so the list is in the wrong order until it is sorted. One
// object gets its place from its box alone, the other from its matrix alone.
TEST_F(CameraComputationTest, AnObjectIsPlacedByTheCentreOfItsBox) {
  RecordingRenderObject* near = object("near");
  RecordingRenderObject* far = object("far");
  float lo[3] = {0, 0, 6}, hi[3] = {0, 0, 8};  // centre at z 7: depth 3
  near->setBBox(lo, hi);
  MatAff4f m = translation(0, 0, 2);  // its empty box at z 2: depth 8
  far->setTransformationMatrix(m.getValue());
  QsArray<VxRenderObject*> list;
  list.push_back(near);
  list.push_back(far);
  VxRealtimeRenderer::sortByDistance(camera, list);
  EXPECT_EQ(list[0], far);
  EXPECT_FLOAT_EQ(far->getDistanceFromCamera(), 8.0f);
  EXPECT_FLOAT_EQ(near->getDistanceFromCamera(), 3.0f);
}

// ---- The renderer with a view camera at (0, 0, 10) looking at the origin. ----

class RendererCameraTest : public RealtimeRendererTest {
protected:
  // The renderer gets the camera's address, and the camera is a member of the fixture, so it is
  // still there when TearDown releases the renderer.
  void SetUp() override {
    RealtimeRendererTest::SetUp();
    camera.setViewMode(KCamera::e_perspective);
    camera.setViewportSize(Vector2s(200, 100));
    camera.adjustViewRatio(Vector2s(200, 100));
    camera.setTargetAndPosition(Vector3f(0, 0, 0), Vector3f(0, 0, 10));
    renderer->setCamera(&camera);
  }
  CameraView camera;
};

TEST_F(RendererCameraTest, UpdateViewingSystemLoadsTheCamerasMatricesIntoTheDriver) {
  renderer->updateViewingSystem();
  EXPECT_TRUE(driver.top(TRANSFORM_PROJECTION).equals(camera.getProjectionMatrix(), 0.0f));
  EXPECT_TRUE(driver.top(TRANSFORM_MODELVIEW).equals(camera.getViewingMatrix(), 0.0f));
  EXPECT_EQ(driver.mode, TRANSFORM_MODELVIEW);
  // The renderer also keeps its own copies of the matrices, and they have to match the camera
  // exactly after the update.
  EXPECT_TRUE(renderer->getCameraProjMatrix()->equals(camera.getProjectionMatrix(), 0.0f));
  EXPECT_TRUE(renderer->getCameraViewingMatrix()->equals(camera.getViewingMatrix(), 0.0f));
  EXPECT_TRUE(renderer->getCameraMatrix()->equals(camera.getMatrix(), 0.0f));
  EXPECT_TRUE(renderer->getInverseCameraMatrix()->equals(camera.getInverseMatrix(), 0.0f));
  // Without a driver nothing is loaded.
  renderer->setGraphicDriver(nullptr);
  driver.calls.clear();
  renderer->updateViewingSystem();
  EXPECT_TRUE(driver.calls.empty());
}

// Same depths as in the static sort above, but taken from the camera set on the renderer.
TEST_F(RendererCameraTest, UpdateObjectDistancesOrdersDepthsOneFiveThreeAsFiveThreeOne) {
  RecordingRenderObject* a = object("a");
  RecordingRenderObject* b = object("b");
  RecordingRenderObject* c = object("c");
  MatAff4f ma = translation(0, 0, 9), mb = translation(0, 0, 5), mc = translation(0, 0, 7);
  a->setTransformationMatrix(ma.getValue());
  b->setTransformationMatrix(mb.getValue());
  c->setTransformationMatrix(mc.getValue());
  QsArray<VxRenderObject*> list;
  list.push_back(a);
  list.push_back(b);
  list.push_back(c);
  renderer->updateObjectDistances(list);
  EXPECT_EQ(list[0], b);
  EXPECT_EQ(list[1], c);
  EXPECT_EQ(list[2], a);
  EXPECT_FLOAT_EQ(a->getDistanceFromCamera(), 1.0f);
}

TEST_F(RendererCameraTest, ComputeNearFarSpansTheBoxFromTheCamera) {
  float near = 0, far = 0;
  ASSERT_TRUE(renderer->computeNearFar(BoundingBox(Vector3f(-1, -1, -1), Vector3f(1, 1, 1)), near, far));
  EXPECT_NEAR(near, 9.0f, 1e-5f);
  EXPECT_NEAR(far, 11.0f, 1e-5f);
}

TEST_F(RendererCameraTest, NearFarBoxesJoinFloorSceneAndTarget) {
  VxSceneGraph* graph = new VxSceneGraph;
  graph->ref();
  renderer->setSceneGraph(graph);
  BoundingBox nearFar, fog;
  // Nothing at all: both empty.
  renderer->computeNearFarBoxes(nearFar, fog);
  // The camera target alone does not start a box; its stretch counts only once there is something
  // to show.
  EXPECT_FALSE(nearFar.isInitialized());
  EXPECT_FALSE(fog.isInitialized());

  // A unit square at the origin: the target's stretch of a fifth of the radius (2) before and
  // behind it along z, then tripled about the centre.
  VxFaceSetData square = gridFaceSet(1);
  VxPath path;
  ASSERT_TRUE(graph->addObject(VxNodeBuilder::createFaceSet(square, true), MatAff4f::identity(), &path, true));
  renderer->computeNearFarBoxes(nearFar, fog);
  // The fog box is the plain box of the scene, without the stretch and without the tripling.
  EXPECT_EQ(fog.getMin(), Vector3f(0, 0, 0));
  EXPECT_EQ(fog.getMax(), Vector3f(1, 1, 0));
  // The stretch turns the scene's box into (0, 0, -2) to (1, 1, 2), with centre (0.5, 0.5, 0) and
  // half sizes 0.5, 0.5 and 2. Tripled, these are 1.5, 1.5 and 6, which gives (-1, -1, -6) to (2,
  // 2, 6).
  EXPECT_EQ(nearFar.getMin(), Vector3f(-1, -1, -6));
  EXPECT_EQ(nearFar.getMax(), Vector3f(2, 2, 6));

  // With a floor (20 cells of 1 each way, walls 40 high), both hold its box too.
  Floor floor;
  renderer->setFloor(&floor);
  renderer->computeNearFarBoxes(nearFar, fog);
  EXPECT_EQ(fog.getMin(), Vector3f(-20, 0, -20));
  EXPECT_EQ(fog.getMax(), Vector3f(20, 40, 20));
  // The floor joins after the tripling: x and z stop at the floor's own 20, while the lowest y is
  // still the -1 of the tripled scene box, below the floor's 0.
  EXPECT_EQ(nearFar.getMin(), Vector3f(-20, -1, -20));
  EXPECT_EQ(nearFar.getMax(), Vector3f(20, 40, 20));
  // The floor is a local and ends before TearDown releases the renderer, so it is taken out first.
  renderer->setFloor(nullptr);
  // The renderer keeps the graph until it goes.
  graph->unref();
}

}  // namespace
