// Which name the renderer writes beside the cursor for the highlighted object.

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "kernel/KScene.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxPickMode.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "plugins/RenderPlug/VxRenderOGL15.h"
#include "plugins/RenderPlug/tests/TestSphere.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives each test a graph with one object named "Ball", installed as the current scene. addObject
// fills path, which the tests later use to highlight or remove that object.
class HighlightNameTest : public ::testing::Test {
protected:
  void SetUp() override {
    graph = new VxSceneGraph;
    // The fixture holds its own reference until TearDown, so the graph outlives whatever the scene
    // functions do with it.
    graph->ref();
    KScene::setCurrentScene(graph);
    VxFaceSetData ball = testSphere(1.0f, Vector3f(0, 0, 0));
    VxShape* shape = VxNodeBuilder::createFaceSet(ball, true);
    shape->setName("Ball");
    ASSERT_TRUE(graph->addObject(shape, MatAff4f::identity(), &path, false));
  }
  void TearDown() override {
    path.clear();
    // The current scene is reset before the reference is dropped, so it cannot be left pointing at
    // a deleted graph.
    KScene::setCurrentScene(nullptr);
    graph->unref();
  }
  // The object of path as the scene's last highlight (an empty highlight without).
  void highlight(bool withObject) {
    auto* hilight = new VxSelection;
    if (withObject) {
      ASSERT_TRUE(hilight->addObject(path, nullptr, nullptr, nullptr));
    }
    graph->setLastHilight(hilight);
  }

  VxSceneGraph* graph = nullptr;
  VxPath path;
};

}  // namespace

TEST_F(HighlightNameTest, OnlyTheBaseToolPickingObjectsShowsTheTailsName) {
  struct Case {
    const char* what;
    int tools;
    // Bits, as the cases use them: 8 picks objects, 4 faces, 2 edges, 16 restricts to selected
    // objects and 128 adds the nearest point. A name needs bit 8, and 8 | 128 still qualifies.
    int pickMode;
    bool highlighted;
    bool withObject;
    const char* name;
  } cases[] = {
      {"the base tool picking objects", 1, 8, true, true, "Ball"},
      {"no tool at all", 0, 8, true, true, ""},
      {"a tool running over the base tool", 2, 8, true, true, ""},
      {"picking faces", 1, 4, true, true, ""},
      {"picking edges among the selected objects", 1, 2 | 16, true, true, ""},
      {"objects with the nearest point", 1, 8 | 128, true, true, "Ball"},
      {"no highlight", 1, 8, false, false, ""},
      {"an empty highlight", 1, 8, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    graph->setPickMode(VxPickMode(c.pickMode));
    // The highlight is replaced or removed on every pass, so a case never inherits the one before
    // it.
    if (c.highlighted) highlight(c.withObject);
    else graph->setLastHilight(nullptr);
    EXPECT_EQ(VxRenderOGL15::highlightedName(c.tools, graph), std::string(c.name));
  }
  // Without a scene the answer is an empty name, even with the base tool's count of 1.
  EXPECT_EQ(VxRenderOGL15::highlightedName(1, nullptr), "");
}

TEST_F(HighlightNameTest, AHighlightWhoseObjectLeftTheSceneShowsNothing) {
  graph->setPickMode(VxPickMode(8));
  highlight(true);
  // Seeing the name first proves that the empty answer below comes from the removal. The highlight
  // itself is not reset in between.
  ASSERT_EQ(VxRenderOGL15::highlightedName(1, graph), "Ball");
  ASSERT_TRUE(graph->removeObject(path));
  EXPECT_EQ(VxRenderOGL15::highlightedName(1, graph), "");
}
