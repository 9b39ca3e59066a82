#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxShape.h"

#include <vector>
#include "applayer/corvane/tests/CorvaneTestSupport.h"

namespace {

class UndoTest : public SceneTest {
protected:
  // One object added in a step of its own; its path is returned.
  VxPath addInStep() {
    VxUndoManager::nextUndo();
    VxPath path;
    graph->addObject(VxNodeBuilder::createEmptyFaceSet(), MatAff4f::identity(), &path, true);
    return path;
  }
  int objects() const { return graph->getRoot()->getNumChildren(); }

  int tool = 0;  // stands for a master tool
};

}  // namespace

TEST_F(UndoTest, EmptyStepsAreDroppedAndRepeatedUndoOnAnEmptyHistoryIsHarmless) {
  VxUndoManager::nextUndo();
  VxUndoManager::nextUndo();
  EXPECT_FALSE(VxUndoManager::canUndo());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(VxUndoManager::undo());
  addInStep();
  EXPECT_TRUE(VxUndoManager::isInUndoContext());
  VxUndoManager::closeUndoStep();
  EXPECT_FALSE(VxUndoManager::isInUndoContext());
  EXPECT_EQ(VxUndoManager::getNumUndoSteps(), 1);
}

TEST_F(UndoTest, ARunningToolsUndoRevertsOnlyStepsOpenedSinceItStarted) {
  addInStep();  // from before the tool
  VxUndoManager::masterToolStarted(&tool);
  addInStep();
  EXPECT_EQ(objects(), 2);
  // The arc and sweep tools call undo three times: only their own step goes.
  for (int i = 0; i < 3; ++i) VxUndoManager::undo();
  EXPECT_EQ(objects(), 1);
  VxUndoManager::masterToolEnded(&tool);
  EXPECT_TRUE(VxUndoManager::undo());
  EXPECT_EQ(objects(), 0);
}

TEST_F(UndoTest, TheUsersUndoSkipsStepsFromBeforeTheToolAndItsPrivateSteps) {
  addInStep();
  VxUndoManager::masterToolStarted(&tool);
  EXPECT_FALSE(VxUndoManager::userUndo());  // the step from before the tool stays
  EXPECT_EQ(objects(), 1);
  addInStep();
  VxUndoManager::setUndoable(false);  // the circle tool's own history
  EXPECT_FALSE(VxUndoManager::isUndoable());
  EXPECT_FALSE(VxUndoManager::userUndo());
  EXPECT_EQ(objects(), 2);
  // The switch covers the open step only: the next step is undoable again.
  addInStep();
  EXPECT_TRUE(VxUndoManager::isUndoable());
  EXPECT_TRUE(VxUndoManager::userUndo());
  EXPECT_EQ(objects(), 2);
  VxUndoManager::masterToolEnded(&tool);
  // After the tool its steps are one undoable step.
  EXPECT_TRUE(VxUndoManager::isUndoable());
  EXPECT_TRUE(VxUndoManager::userUndo());
  EXPECT_EQ(objects(), 1);
}

TEST_F(UndoTest, ABracketKeptMergesItsSteps) {
  VxUndoManager::startUndo();
  addInStep();
  addInStep();
  VxUndoManager::endUndo(true);
  EXPECT_EQ(VxUndoManager::getNumUndoSteps(), 1);
  VxUndoManager::undo();
  EXPECT_EQ(objects(), 0);
  VxUndoManager::startUndo();
  addInStep();
  addInStep();
  VxUndoManager::endUndo(false);
  EXPECT_EQ(VxUndoManager::getNumUndoSteps(), 2);
  VxUndoManager::endUndo(true);  // unbalanced: ignored
}

TEST_F(UndoTest, ALinkChangeIsRestoredAndANewStepClearsTheRedos) {
  VxPath path = addInStep();
  VxUndoManager::nextUndo();
  path.getTailLink()->setTransform(MatAff4f::translate(Vector3f(1, 0, 0)));
  path.getTailLink()->setVisible(false);
  VxUndoManager::undo();
  EXPECT_TRUE(path.getTailLink()->getTransform().equalsAff(MatAff4f::identity(), 0));
  EXPECT_TRUE(path.getTailLink()->isVisible());
  EXPECT_TRUE(VxUndoManager::canRedo());
  addInStep();
  EXPECT_FALSE(VxUndoManager::canRedo());
}

TEST_F(UndoTest, RandomEditsUndoneToTheStartLeaveTheEmptySceneAndRedoneGiveItBack) {
  // A seeded mix of additions, removals, replacements, link and selection changes, undos and
  // redos; every step is then undone, and redone, and the scene compared.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  std::vector<VxPath> paths;
  for (int round = 0; round < 300; ++round) {
    VxUndoManager::nextUndo();
    const uint32_t what = next(6);
    std::erase_if(paths, [](const VxPath& p) { return !p.isValid(); });
    if (what == 0 || paths.empty()) {
      VxPath path;
      graph->addObject(VxNodeBuilder::createEmptyFaceSet(), MatAff4f::translate(Vector3f(float(round), 0, 0)),
                       &path, true);
      paths.push_back(path);
    } else if (what == 1) {
      graph->removeObject(paths[next(paths.size())]);
    } else if (what == 2) {
      graph->replaceNode(paths[next(paths.size())].getTailNode(), VxNodeBuilder::createEmptyPolylineSet());
    } else if (what == 3) {
      paths[next(paths.size())].getTailLink()->setVisible(next(2) == 0);
    } else if (what == 4) {
      VxUndoManager::undo();
    } else {
      VxUndoManager::redo();
    }
  }
  VxUndoManager::closeUndoStep();
  std::vector<int> counts;
  while (VxUndoManager::canUndo()) {
    counts.push_back(objects());
    ASSERT_TRUE(VxUndoManager::undo());
  }
  EXPECT_EQ(objects(), 0);
  while (VxUndoManager::canRedo()) {
    ASSERT_TRUE(VxUndoManager::redo());
    EXPECT_EQ(objects(), counts.back());
    counts.pop_back();
  }
}
