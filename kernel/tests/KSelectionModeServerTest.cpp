/*
 * Checks the static selection-mode server: how a mode is set by number or command word, when
 * listeners hear of it, and how it follows the selection while automatic. Modes combine bits, with
 * 1, 2, 4 and 8 for point, edge, face and object and 16 for automatic. A change notifies at once,
 * except inside a startEdition/endEdition bracket, where changes are merged into one notification
 * at the outermost end. The last tests turn to a helper that finds a point's corner, and that
 * corner's neighbours, in the index array of a face set.
 */
#include "kernel/KFSData.h"
#include "kernel/KScene.h"
#include "kernel/KSelection.h"
#include "kernel/KSelectionModeServer.h"
#include "kernel/KSelectionServer.h"
#include "kernel/KSubSelServer.h"
#include "kernel/tests/FaceSetFixtures.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A selection whose contents the test sets, counting clearSelectedPrimitives calls.
class ScriptedSelection : public KSelection {
public:
  bool hasSelectedFaces() const override { return faces; }
  bool hasSelectedEdges() const override { return edges; }
  bool hasSelectedPoints() const override { return points; }
  void clearSelectedPrimitives(bool flag) override {
    ++clears;
    lastClearFlag = flag;
  }
  bool faces = false, edges = false, points = false;
  int clears = 0;
  // Starts as true so that finding false after a clear proves the server passed false.
  bool lastClearFlag = true;
};

// The server reaches the selection it has to clear through the current scene, so a test must
// install one of these first.
class SelectionScene : public KScene {
public:
  KSelection* getSelection() const override { return selection; }
  KSelection* selection = nullptr;
};

class SelectionModeRecorder : public KSelectionModeListener {
public:
  void onSelectionModeChanged(KSelectionModeEvent& e) override {
    // Recorded before the action runs, so a mode set by the action shows up here only if it causes
    // a notification of its own.
    modes.push_back(e.getSelectionMode());
    if (action) action();
  }
  std::vector<int> modes;
  std::function<void()> action;
};

// Registers listeners for the length of a test; at its end unregisters them and puts the
// server back in its initial state, so that the tests also pass in one process.
class KSelectionModeServerTest : public ::testing::Test {
protected:
  void listen(SelectionModeRecorder& l) {
    KSelectionModeServer::addSelectionModeListener(&l);
    m_added.push_back(&l);
  }
  void TearDown() override {
    // The recorders are locals of the test body and have ended by now. They must leave the list
    // before the mode is reset below, or that change would call them. Some may have left already,
    // so removing an unlisted listener must do nothing.
    for (SelectionModeRecorder* l : m_added) KSelectionModeServer::removeSelectionModeListener(l);
    KSelectionModeServer::setSelectionMode(8);
    KSelectionModeServer::setAutoDG(true);
    KSelectionServer::setSelectionIsUV(false);
  }
  std::vector<SelectionModeRecorder*> m_added;
};

}  // namespace

TEST_F(KSelectionModeServerTest, StartsInObjectModeAndNotifiesRealChangesOnly) {
  EXPECT_EQ(KSelectionModeServer::getSelectionMode(), 8);
  SelectionModeRecorder l;
  listen(l);
  KSelectionModeServer::setSelectionMode(8);
  EXPECT_TRUE(l.modes.empty());
  KSelectionModeServer::setSelectionMode(4);
  EXPECT_EQ(l.modes, std::vector<int>{4});
}

TEST_F(KSelectionModeServerTest, CommandWords) {
  // Words have to match exactly: a capital letter, an extra letter and the empty string each give
  // mode 0.
  struct Case {
    const char16_t* word;
    int mode;
  } cases[] = {{u"object", 8}, {u"face", 4}, {u"edge", 2}, {u"point", 1}, {u"Face", 0}, {u"faces", 0}, {u"", 0}};
  for (const Case& c : cases) {
    // No word yields -1, so a 0 found afterwards was stored by the command and is not left over
    // from the previous case.
    KSelectionModeServer::setSelectionMode(-1);
    KSelectionModeServer::setSelectionModeFromCommand(c.word);
    EXPECT_EQ(KSelectionModeServer::getSelectionMode(), c.mode);
  }
  KSelectionModeServer::setSelectionModeFromCommand(nullptr);
  EXPECT_EQ(KSelectionModeServer::getSelectionMode(), 0);
}

TEST_F(KSelectionModeServerTest, AutoClearsTheCurrentSelectionsPrimitives) {
  auto* scene = new SelectionScene;
  auto* selection = new ScriptedSelection;
  scene->ref();
  selection->ref();
  scene->selection = selection;
  KScene::setCurrentScene(scene);

  KSelectionModeServer::setSelectionModeFromCommand(u"auto");
  EXPECT_EQ(KSelectionModeServer::getSelectionMode(), 16);
  EXPECT_EQ(selection->clears, 1);
  EXPECT_FALSE(selection->lastClearFlag);
  KSelectionModeServer::setSelectionMode(18);  // only 16 exactly clears
  EXPECT_EQ(selection->clears, 1);

  KScene::setCurrentScene(nullptr);
  // The mode goes from 18 to 16, a real change, so the clearing step is reached with no current
  // scene.
  KSelectionModeServer::setSelectionMode(16);  // no scene: nothing to clear, no crash
  scene->unref();
  selection->unref();
}

TEST_F(KSelectionModeServerTest, EditionNotifiesOnceWithTheLastMode) {
  SelectionModeRecorder l;
  listen(l);
  KSelectionModeServer::startEdition();
  KSelectionModeServer::setSelectionMode(1);
  KSelectionModeServer::setSelectionMode(2);
  // Brackets nest: the end matching this start stays silent and the outer one reports the 4. The
  // passing values 1 and 2 are never reported.
  KSelectionModeServer::startEdition();
  KSelectionModeServer::setSelectionMode(4);
  KSelectionModeServer::endEdition();
  EXPECT_TRUE(l.modes.empty());
  KSelectionModeServer::endEdition();
  EXPECT_EQ(l.modes, std::vector<int>{4});

  // Back to the starting value inside a bracket still notifies.
  KSelectionModeServer::startEdition();
  KSelectionModeServer::setSelectionMode(1);
  KSelectionModeServer::setSelectionMode(4);
  KSelectionModeServer::endEdition();
  EXPECT_EQ(l.modes, (std::vector<int>{4, 4}));
}

TEST_F(KSelectionModeServerTest, ModeSetByAListenerIsStoredWithoutANewNotification) {
  SelectionModeRecorder l;
  l.action = [] { KSelectionModeServer::setSelectionMode(2); };
  listen(l);
  KSelectionModeServer::setSelectionMode(4);
  EXPECT_EQ(l.modes, std::vector<int>{4});
  // The event carried 4 while the server now holds 2, so a listener that needs the mode in force
  // must ask the server.
  EXPECT_EQ(KSelectionModeServer::getSelectionMode(), 2);
  l.action = nullptr;
  // The suppression ends with the walk: this change from 2 to 1 is notified again.
  KSelectionModeServer::setSelectionMode(1);
  EXPECT_EQ(l.modes, (std::vector<int>{4, 1}));
}

TEST_F(KSelectionModeServerTest, ListenersMayLeaveDuringANotification) {
  // The first listener removes itself and the last one; the list is shorter than the count
  // taken before the walk, yet every listener that stays is called exactly once.
  SelectionModeRecorder first, middle, last, late;
  // The list goes from first, middle, last to middle, late during the first call. The walk must
  // still reach middle, which has moved from index 1 to 0, and must not call late, which now sits
  // at index 1.
  first.action = [&] {
    KSelectionModeServer::removeSelectionModeListener(&first);
    KSelectionModeServer::removeSelectionModeListener(&last);
    KSelectionModeServer::addSelectionModeListener(&late);
  };
  listen(first);
  listen(middle);
  listen(last);
  // The action registers late directly instead of through listen, so it is noted here for
  // TearDown.
  m_added.push_back(&late);
  KSelectionModeServer::setSelectionMode(4);
  EXPECT_EQ(first.modes.size(), 1u);
  EXPECT_EQ(middle.modes.size(), 1u);
  EXPECT_TRUE(last.modes.empty());
  EXPECT_TRUE(late.modes.empty());  // added during the walk: heard from the next one

  KSelectionModeServer::setSelectionMode(2);
  EXPECT_EQ(first.modes.size(), 1u);
  EXPECT_EQ(middle.modes.size(), 2u);
  EXPECT_TRUE(last.modes.empty());
  EXPECT_EQ(late.modes, std::vector<int>{2});
}

TEST_F(KSelectionModeServerTest, AutomaticModeFollowsTheSelection) {
  auto* selection = new ScriptedSelection;
  selection->ref();
  SelectionModeRecorder l;
  listen(l);
  KSelectionEvent event(selection);
  EXPECT_EQ(event.getSelection(), selection);

  selection->faces = true;
  KSelectionModeServer::onSelectionChanged(event);  // mode 8: not automatic
  EXPECT_EQ(KSelectionModeServer::getSelectionMode(), 8);

  // 18 is automatic with edges. The selection then holds points only, so the edge bit is replaced:
  // 16 + 1 = 17. With nothing selected the bare 16 remains.
  KSelectionModeServer::setSelectionMode(18);
  l.modes.clear();
  selection->faces = false;
  selection->points = true;
  KSelectionModeServer::onSelectionChanged(event);
  EXPECT_EQ(KSelectionModeServer::getSelectionMode(), 17);
  EXPECT_EQ(l.modes, std::vector<int>{17});

  selection->points = false;
  KSelectionModeServer::onSelectionChanged(event);
  EXPECT_EQ(KSelectionModeServer::getSelectionMode(), 16);

  KSelectionEvent none;
  EXPECT_EQ(none.getSelection(), nullptr);
  KSelectionModeServer::setSelectionMode(4);
  // An event without a selection sets the mode to 0 even though 4 is not automatic, unlike the
  // first event above, which left 8 alone.
  KSelectionModeServer::onSelectionChanged(none);
  EXPECT_EQ(KSelectionModeServer::getSelectionMode(), 0);
  selection->unref();
}

TEST_F(KSelectionModeServerTest, ModeAndAutoDGStacks) {
  KSelectionModeServer::popSelectionMode(true);  // empty stack: nothing
  EXPECT_EQ(KSelectionModeServer::getSelectionMode(), 8);
  KSelectionModeServer::pushSelectionMode(4);
  EXPECT_EQ(KSelectionModeServer::getSelectionMode(), 4);
  // Without an argument the current mode is saved and kept, so the stack holds 8 and 4. The pop
  // with false drops the saved 4, and the pop with true brings back the 8.
  KSelectionModeServer::pushSelectionMode();
  KSelectionModeServer::popSelectionMode(false);
  EXPECT_EQ(KSelectionModeServer::getSelectionMode(), 4);
  KSelectionModeServer::popSelectionMode(true);
  EXPECT_EQ(KSelectionModeServer::getSelectionMode(), 8);

  KSelectionModeServer::setAutoDG(true, false);
  // Both flags are saved as one pair, so the pop below restores the primitive flag to true and the
  // object flag to false.
  KSelectionModeServer::pushAutoDG(false);
  EXPECT_FALSE(KSelectionModeServer::getPrimitiveAutoDG());
  EXPECT_FALSE(KSelectionModeServer::getObjectAutoDG());
  KSelectionModeServer::popAutoDG(true);
  EXPECT_TRUE(KSelectionModeServer::getPrimitiveAutoDG());
  EXPECT_FALSE(KSelectionModeServer::getObjectAutoDG());

  KSelectionModeServer::pushAutoDG(false, true);
  // The saved pair (true, false) is thrown away, so the pushed values false and true stay in
  // force.
  KSelectionModeServer::popAutoDG(false);
  EXPECT_FALSE(KSelectionModeServer::getPrimitiveAutoDG());
  EXPECT_TRUE(KSelectionModeServer::getObjectAutoDG());
  KSelectionModeServer::popAutoDG(true);  // empty: nothing
  EXPECT_FALSE(KSelectionModeServer::getPrimitiveAutoDG());

  EXPECT_FALSE(KSelectionServer::selectionIsUV());
  KSelectionServer::setSelectionIsUV(true);
  EXPECT_TRUE(KSelectionServer::selectionIsUV());
}

TEST(KSubSelServerTest, PrevAndNextWrapAroundTheFace) {
  // Two triangles fill index positions 0 to 5 and a hole-free quad sits at 10 to 13 after a
  // face with a hole (6 to 9).
  std::vector<Vector3f> points(12);
  // The x coordinate alone makes every point distinct, so a search by position can match only the
  // index meant.
  for (int i = 0; i < 12; ++i) points[i] = Vector3f(float(i), float(i % 3), 0.0f);
  KFSData data = makeFaceSet(points, {{{0, 1, 2}}, {{2, 1, 3}}, {{4, 5}, {6, 7}}, {{8, 9, 10, 11}}});
  int prevPoint = 0, nextPoint = 0, prevVertex = 0, nextVertex = 0, vertex = 0;
  // Point 8 is the quad's first corner, at position 10, so its previous corner wraps to the face's
  // last one, position 13 with point 11.
  ASSERT_TRUE(KSubSelServer::findPrevNextPointInFace(prevPoint, nextPoint, prevVertex, nextVertex, vertex, 8, 3, data));
  EXPECT_EQ(vertex, 10);
  EXPECT_EQ(prevVertex, 13);
  EXPECT_EQ(nextVertex, 11);
  EXPECT_EQ(prevPoint, 11);
  EXPECT_EQ(nextPoint, 9);
  // Looked up by coordinates this time. Point 11 is the last corner, so now the next one wraps, to
  // position 10.
  ASSERT_TRUE(KSubSelServer::findPrevNextPointInFace(prevPoint, nextPoint, prevVertex, nextVertex, vertex,
                                                     points[11], 3, data));
  EXPECT_EQ(vertex, 13);
  EXPECT_EQ(prevVertex, 12);
  EXPECT_EQ(nextVertex, 10);

  // The holes belong to the face's run of corners.
  int cornerInFace = 0;
  // The vertex is a position in the whole index array, while the corner is counted from the face's
  // start across its loops: 9 - 6 = 3.
  ASSERT_TRUE(KSubSelServer::findVertexFromPointIndInFace(vertex, cornerInFace, 7, 2, data));
  EXPECT_EQ(vertex, 9);
  EXPECT_EQ(cornerInFace, 3);
  // Point 1 is used by both triangles, at positions 1 and 4. The face argument limits the search
  // to the second, which starts at 3, hence corner 4 - 3 = 1.
  ASSERT_TRUE(KSubSelServer::findVertexFromPointInFace(vertex, cornerInFace, points[1], 1, data));
  EXPECT_EQ(vertex, 4);
  EXPECT_EQ(cornerInFace, 1);
}

TEST(KSubSelServerTest, PointNotOnTheFace) {
  KFSData data = makeFaceSet(5, {{0, 1, 2}, {2, 3, 4}});
  int vertex = 7, cornerInFace = 7;
  // Point 4 exists but belongs to face 1 only. The failed search overwrites both outputs with -1
  // and does not leave the 7.
  EXPECT_FALSE(KSubSelServer::findVertexFromPointIndInFace(vertex, cornerInFace, 4, 0, data));
  EXPECT_EQ(vertex, -1);
  EXPECT_EQ(cornerInFace, -1);
  vertex = cornerInFace = 7;
  EXPECT_FALSE(KSubSelServer::findVertexFromPointInFace(vertex, cornerInFace, Vector3f(4.0f, 0.0f, 0.0f), 0, data));
  EXPECT_EQ(vertex, -1);
  EXPECT_EQ(cornerInFace, -1);

  int prevPoint = 5, nextPoint = 5, prevVertex = 5, nextVertex = 5;
  // Here a failure leaves the neighbour outputs checked below as they were, with no -1 to
  // recognise it by, so a caller has to test the return value before reading them.
  EXPECT_FALSE(KSubSelServer::findPrevNextPointInFace(prevPoint, nextPoint, prevVertex, nextVertex, vertex, 0, 1, data));
  EXPECT_EQ(prevPoint, 5);
  EXPECT_EQ(nextVertex, 5);
}
