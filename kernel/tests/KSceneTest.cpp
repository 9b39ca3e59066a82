#include "kernel/KDrawControlModeServer.h"
#include "kernel/KScene.h"
#include "kernel/KSelection.h"

#include <gtest/gtest.h>

namespace {

// The application's scene, reduced to counting the draw-control-mode changes it hears.
class TestScene : public KScene {
public:
  void onDrawControlModeChanged(KDrawControlModeEvent&) override { ++calls; }
  int calls = 0;
};

class TestSelection : public KSelection {};

void changeDrawControlMode() {
  const int next = KDrawControlModeServer::getDrawControlMode() == 1 ? 2 : 1;
  KDrawControlModeServer::setDrawControlMode(static_cast<KDrawControlMode>(next));
}

}  // namespace

TEST(KSceneTest, OnlyTheCurrentSceneHearsDrawControlModeChanges) {
  // The mode is process-wide: put it back so later tests in this binary start from the default.
  const KDrawControlMode before = KDrawControlModeServer::getDrawControlMode();
  auto* a = new TestScene;
  auto* b = new TestScene;
  a->ref();
  b->ref();
  EXPECT_EQ(KScene::getCurrentScene(), nullptr);

  KScene::setCurrentScene(a);
  KScene::setCurrentScene(a);  // already current: not added a second time
  changeDrawControlMode();
  EXPECT_EQ(KScene::getCurrentScene(), a);
  EXPECT_EQ(a->calls, 1);

  KScene::setCurrentScene(b);
  changeDrawControlMode();
  EXPECT_EQ(a->calls, 1);
  EXPECT_EQ(b->calls, 1);

  KScene::setCurrentScene(nullptr);
  changeDrawControlMode();
  EXPECT_EQ(a->calls, 1);
  EXPECT_EQ(b->calls, 1);
  EXPECT_EQ(KScene::getCurrentScene(), nullptr);
  a->unref();
  b->unref();
  KDrawControlModeServer::setDrawControlMode(before);
}

TEST(KSceneTest, DefaultsAreNeutral) {
  auto* scene = new TestScene;
  scene->ref();
  EXPECT_EQ(scene->getSelection(), nullptr);
  scene->clearDisplayLists();
  scene->unref();

  auto* selection = new TestSelection;
  selection->ref();
  EXPECT_FALSE(selection->hasSelectedFaces());
  EXPECT_FALSE(selection->hasSelectedEdges());
  EXPECT_FALSE(selection->hasSelectedPoints());
  EXPECT_FALSE(selection->hasSelectedPrimitives());
  // Its run-time type is that of its event-source part.
  EXPECT_EQ(&selection->getTypeID(), &KEventSource::getClassTypeID());
  selection->unref();
}
