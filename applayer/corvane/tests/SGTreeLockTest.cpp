// The scene-tree lock that the rebuild of the render objects takes.
#include "applayer/corvane/VxSGTreeLock.h"

#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/tests/CorvaneTestSupport.h"

namespace {

struct Calls {
  int count = 0;
  VxSceneGraph* changeAgain = nullptr;
};

void callback(void* data) {
  auto* calls = static_cast<Calls*>(data);
  ++calls->count;
  // A call-back that changes the scene under a lock of its own is not called back again.
  if (calls->changeAgain) {
    VxSGTreeLock inner(callback, data);
    calls->changeAgain->setRenderMode(calls->changeAgain->getRenderMode() + 1);
  }
}

using SGTreeLockTest = SceneTest;

TEST_F(SGTreeLockTest, ReleasingWithoutAChangeCallsNothing) {
  Calls calls;
  {
    VxSGTreeLock lock(callback, &calls);
    EXPECT_TRUE(VxSGTreeLock::isLocked());
  }
  EXPECT_FALSE(VxSGTreeLock::isLocked());
  EXPECT_EQ(calls.count, 0);
}

TEST_F(SGTreeLockTest, AChangeWhileLockedCallsTheOutermostLockBackOnce) {
  Calls outer, inner;
  {
    VxSGTreeLock lock(callback, &outer);
    {
      VxSGTreeLock nested(callback, &inner);
      graph->setRenderMode(2);
      graph->setRenderMode(3);
    }
    EXPECT_EQ(inner.count, 0);
    EXPECT_EQ(outer.count, 0);
  }
  EXPECT_EQ(outer.count, 1);
  EXPECT_EQ(inner.count, 0);
  // A change after the release is not noted.
  graph->setRenderMode(1);
  { VxSGTreeLock lock(callback, &outer); }
  EXPECT_EQ(outer.count, 1);
}

TEST_F(SGTreeLockTest, ACallBackThatChangesTheSceneAgainRunsOnce) {
  Calls calls;
  calls.changeAgain = graph;
  {
    VxSGTreeLock lock(callback, &calls);
    VxFaceSetData grid = gridFaceSet(1);
    VxShape* shape = VxNodeBuilder::createFaceSet(grid, true);
    VxPath path;
    ASSERT_TRUE(graph->addObject(shape, MatAff4f::identity(), &path, true));
  }
  EXPECT_EQ(calls.count, 1);
  EXPECT_FALSE(VxSGTreeLock::isLocked());
  // The next lock starts clean.
  { VxSGTreeLock lock(callback, &calls); }
  EXPECT_EQ(calls.count, 1);
}

TEST_F(SGTreeLockTest, TheModifiedDisplayModeIsASwitch) {
  EXPECT_FALSE(VxSDK::getSGModifDisplay());
  VxSDK::setSGModifDisplay(true);
  EXPECT_TRUE(VxSDK::getSGModifDisplay());
  VxSDK::setSGModifDisplay(false);
  EXPECT_FALSE(VxSDK::getSGModifDisplay());
}

}  // namespace
