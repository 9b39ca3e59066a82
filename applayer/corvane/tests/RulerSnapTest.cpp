#include "framework/foundation/Param.h"
#include "framework/testing/TestPreferences.h"
#include "framework/views/CameraView.h"
#include "framework/views/tests/TopViewCamera.h"
#include "kernel/KCameraServer.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxRulerFeed.h"
#include "applayer/corvane/VxSnapContext.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"

#include <memory>

namespace {

// A grid whose corner point lies at (1.37, 0.73, 0), off every graduation, seen from above by a
// 200 x 200 orthographic view ten units each side of the centre.
class RulerSnapTest : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    RulerFeed::resetGlobalFrame(nullptr);
    setTopViewCamera(camera);
    KCameraServer::setCurrentCamera(&camera);
    VxFaceSetData data = gridFaceSet(1);
    for (Vector3f& p : data.m_points) p += Vector3f(1.37f, 0.73f, 0);
    graph->addObject(VxNodeBuilder::createFaceSet(data, false), MatAff4f::identity(), &grid, true);
    ruler = std::make_unique<VxRulerFeed>();
  }
  void TearDown() override {
    ruler.reset();
    grid.clear();
    KCameraServer::setCurrentCamera(nullptr);
    RulerFeed::resetGlobalFrame(nullptr);
    SceneTest::TearDown();
  }
  Vector3f worldPoint() const { return ruler->getWorldReturnPointParam()->getV3fValue(); }

  TestPreferences preferences;
  CameraView camera;
  VxPath grid;
  std::unique_ptr<VxRulerFeed> ruler;
};

}  // namespace

// The mouse two pixels beside the corner: the ruler's point lands on the corner only with its
// switch on and a snapping context open.
TEST_F(RulerSnapTest, TheMousePointSnapsOnAnObjectVertexInsideASnappingContext) {
  const Vector3f corner(1.37f, 0.73f, 0);
  Vector2s beside = camera.world2window(corner);
  beside.setValue(beside.x() + 2, beside.y());
  struct Case {
    bool allow;
    bool context;
    bool snapped;
  } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.allow << c.context);
    ruler->allowSnapOnPoints(c.allow);
    if (c.context) VxSnapContext::startSnap();
    ruler->simulateCursorPosition(beside);
    EXPECT_EQ(worldPoint() == corner, c.snapped) << worldPoint().x() << " " << worldPoint().y();
    if (c.snapped) {
      ASSERT_EQ(VxSnapContext::getLastSnapObjects().size(), 1u);
      EXPECT_EQ(VxSnapContext::getLastSnapObjects()[0], grid);
      EXPECT_TRUE(ruler->pointIsSnap());
    }
    if (c.context) VxSnapContext::endSnap();
  }
}
