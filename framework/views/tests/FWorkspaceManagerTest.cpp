/*
 * Exercises workspace documents and the manager that lists them, then the cameras and the floor
 * that a document holds. The scripted manager makes documents whose results are preset, and two
 * queues stand in for the user: one answers questions, the other the file selector. A test fills
 * the queues, calls the manager, then reads what documents, selector and message manager recorded.
 * The servers and the preferences are shared by the whole process, so what a test registers there
 * must be taken out again before it ends.
 */
#include "framework/foundation/Framework.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/testing/TestWorkspaceServer.h"
#include "framework/views/FWorkspaceDocument.h"
#include "framework/views/FWorkspaceManager.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// A document whose load, save and import succeed as told, and that records what was saved.
class ScriptedDocument : public FWorkspaceDocument {
public:
  bool load(const wxString&) override { return loads; }
  bool import(const wxString&) override { return imports; }
  bool save(const wxString& name, bool) override {
    // The name is recorded before the result is chosen, so a failed save counts as an attempt in
    // saved.
    saved.push_back(name.ToStdString());
    // The queue decides only while it has entries. With {false, true} the first save fails, the
    // second succeeds, and so does every later one.
    if (!saveResults.empty()) {
      const bool ok = saveResults.front();
      saveResults.pop_front();
      return ok;
    }
    return true;
  }

  bool loads = true;
  bool imports = true;
  std::deque<bool> saveResults;
  std::vector<std::string> saved;
};

// A manager of scripted documents whose file selector answers from a queue (an empty name
// stands for a cancel) and records the flags and the proposed file.
class ScriptedManager : public FWorkspaceManager {
public:
  // The manager opens files through this override too, so an opened document is also scripted. The
  // tests rely on the result being the new document's index, counted from 0.
  int32_t addWorkspaceDocument() override { return appendDocument(new ScriptedDocument); }
  // The cast is unchecked and holds only because this manager's documents come from
  // addWorkspaceDocument. A null for an index past the end stays null.
  ScriptedDocument* doc(int i) { return static_cast<ScriptedDocument*>(getWorkspaceDocument(i)); }

  std::deque<std::string> selections;
  std::vector<unsigned long> askedFlags;
  std::vector<std::string> proposed;

protected:
  bool getFilename(wxString& name, unsigned long flags, const wxString&, const wxString&,
                   const wxString& defaultFile, const wxString&, const wxString&) override {
    // Flags and proposed file are recorded before the answer is known, so cancelled requests show
    // up as well.
    askedFlags.push_back(flags);
    proposed.push_back(defaultFile.ToStdString());
    if (selections.empty() || selections.front().empty()) {
      // A queued cancel must be used up, or the next request would be cancelled too. An empty
      // queue also cancels, and in both cases name is left untouched.
      if (!selections.empty()) selections.pop_front();
      return false;
    }
    name = selections.front();
    selections.pop_front();
    return true;
  }
};

// Answers questions from a queue, in the manager's codes (4 yes, 2 no, 0 cancel).
class QuestionAnswers : public RecordingMessageManager {
public:
  int displayQuestionDialog(const wchar_t* text) override {
    questions.push_back(text);
    // An unplanned question is answered with cancel, which ends a save of all documents. A yes
    // here could make a failing save ask forever.
    if (answers.empty()) return 0;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<int> answers;
  std::vector<std::wstring> questions;
};

// The manager is a member, so each test starts with an empty one. It is destroyed only after
// TearDown has run, when the message server is already gone.
class FWorkspaceManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The plain pointer is kept so that tests can queue answers and read questions. The fixture
    // does not delete it; its only clean-up is KMessageServer::destroy().
    messages = new QuestionAnswers;
    KMessageServer::setMessageManager(messages);
  }
  void TearDown() override { KMessageServer::destroy(); }

  QuestionAnswers* messages = nullptr;
  ScriptedManager manager;
};

constexpr int kYes = 4;
constexpr int kNo = 2;
constexpr int kCancel = 0;

}  // namespace

TEST(FWorkspaceDocumentTest, OnlyTheExactDocumentExtensionChangesTheName) {
  FWorkspaceDocument document;
  EXPECT_TRUE(document.hasDefaultFileName());
  // With false the name is not a default one, so the default name stays empty.
  document.setFileName("/tmp/a.qdl", false);
  EXPECT_EQ(document.getFileName(), "/tmp/a.qdl");
  EXPECT_FALSE(document.hasDefaultFileName());
  EXPECT_EQ(document.getDefaultFileName(), "");
  // Each name misses in its own way: upper case, another extension, none, a further extension
  // behind it, and the right letters without a dot. A refused name leaves the default flag alone
  // as well, although true is passed.
  for (const char* ignored : {"/tmp/b.QDL", "/tmp/b.obj", "/tmp/b", "/tmp/b.qdl.bak", "/tmp/qdl"}) {
    document.setFileName(ignored, true);
    EXPECT_EQ(document.getFileName(), "/tmp/a.qdl") << ignored;
    EXPECT_FALSE(document.hasDefaultFileName()) << ignored;
  }
  // With true the name is taken as file name and as default name together.
  document.setFileName("c.qdl", true);
  EXPECT_EQ(document.getFileName(), "c.qdl");
  EXPECT_EQ(document.getDefaultFileName(), "c.qdl");
  EXPECT_TRUE(document.hasDefaultFileName());
}

TEST(FWorkspaceDocumentTest, TheBaseLoadsSavesAndImportsNothing) {
  FWorkspaceDocument document;
  EXPECT_FALSE(document.load("a.qdl"));
  EXPECT_FALSE(document.save("a.qdl", true));
  EXPECT_FALSE(document.saveClearTxt("a.txt"));
  EXPECT_FALSE(document.import("a.qdl"));
  // Without cameras even index 0 is past the end, and it answers null just as a negative index
  // does.
  EXPECT_EQ(document.getCameraView(0), nullptr);
  EXPECT_EQ(document.getCameraView(-1), nullptr);
  EXPECT_FALSE(document.isDocumentCameraView(nullptr));
}

TEST_F(FWorkspaceManagerTest, ThreeNewDocumentsAreNumberedAndTheLastIsCurrent) {
  EXPECT_EQ(manager.getCurrentWorkspaceDocument(), nullptr);
  EXPECT_EQ(manager.addWorkspaceDocument(), 0);
  EXPECT_EQ(manager.addWorkspaceDocument(), 1);
  EXPECT_EQ(manager.addWorkspaceDocument(), 2);
  for (int i = 0; i < 3; ++i) {
    // Indexes count from 0 but the names from 1, so the document at index 2 is
    // default-file-name_3.qdl.
    EXPECT_EQ(manager.doc(i)->getFileName(), wxString::Format("default-file-name_%d.qdl", i + 1));
    EXPECT_TRUE(manager.doc(i)->hasDefaultFileName());
  }
  EXPECT_EQ(manager.getCurrentIndex(), 2);
  EXPECT_EQ(manager.getCurrentWorkspaceDocument(), manager.doc(2));
  // An index equal to the number of documents is already outside the list.
  EXPECT_EQ(manager.getWorkspaceDocument(3), nullptr);
  EXPECT_EQ(manager.find(manager.doc(1)), 1);
  EXPECT_EQ(manager.find(nullptr), -1);
}

TEST_F(FWorkspaceManagerTest, TheOnlyDocumentIsResetNeverRemoved) {
  for (int i = 0; i < 3; ++i) manager.addWorkspaceDocument();
  // Removing index 0 twice moves the third document down to index 0, so the one that remains
  // carries number 3.
  manager.removeWorkspaceDocument(0);
  manager.removeWorkspaceDocument(0);
  ASSERT_EQ(manager.getNumberOfWorkspaceDocuments(), 1);
  ScriptedDocument* last = manager.doc(0);
  last->setFileName("/home/u/work.qdl", false);
  last->setDocumentModified(true);
  // The result is the index of the reset document. The object stays the same, so pointers to it
  // remain valid, while its name returns to its own number 3 and the modified flag is cleared.
  EXPECT_EQ(manager.removeWorkspaceDocument(0), 0);
  EXPECT_EQ(manager.getNumberOfWorkspaceDocuments(), 1);
  EXPECT_EQ(manager.doc(0), last);
  EXPECT_EQ(last->getFileName(), "default-file-name_3.qdl");
  EXPECT_EQ(last->getDefaultFileName(), "default-file-name_3.qdl");
  EXPECT_TRUE(last->hasDefaultFileName());
  EXPECT_FALSE(last->isDocumentModified());
  // With one document only its own index addresses it.
  EXPECT_EQ(manager.removeWorkspaceDocument(1), -1);
}

TEST_F(FWorkspaceManagerTest, RemovingTheCurrentLastDocumentMakesTheFirstCurrent) {
  for (int i = 0; i < 3; ++i) manager.addWorkspaceDocument();
  ScriptedDocument* first = manager.doc(0);
  // An index of -1 stands for the current document, here the last one at index 2. The result 0 is
  // the index that is current afterwards.
  EXPECT_EQ(manager.removeWorkspaceDocument(-1), 0);
  EXPECT_EQ(manager.getCurrentWorkspaceDocument(), first);
  EXPECT_EQ(manager.getNumberOfWorkspaceDocuments(), 2);
  // Two documents remain, at 0 and 1, so 2 no longer addresses anything and the list stays as it
  // is.
  EXPECT_EQ(manager.removeWorkspaceDocument(2), -1);
  EXPECT_EQ(manager.getNumberOfWorkspaceDocuments(), 2);
}

TEST_F(FWorkspaceManagerTest, RemovingAllLeavesOneResetDocument) {
  for (int i = 0; i < 4; ++i) manager.addWorkspaceDocument();
  manager.removeAllWorkspaceDocuments();
  ASSERT_EQ(manager.getNumberOfWorkspaceDocuments(), 1);
  // The last of the four is the one that survives, so the name keeps number 4 and does not start
  // again at 1.
  EXPECT_EQ(manager.doc(0)->getFileName(), "default-file-name_4.qdl");
  EXPECT_EQ(manager.getCurrentIndex(), 0);
  ScriptedManager empty;
  // An empty manager stays empty: no document is made in order to have one to reset, and the
  // current index remains -1.
  empty.removeAllWorkspaceDocuments();
  EXPECT_EQ(empty.removeWorkspaceDocument(0), -1);
  EXPECT_EQ(empty.getCurrentIndex(), -1);
}

TEST_F(FWorkspaceManagerTest, SwitchingOutsideTheListMovesAfterThePreviousAndWraps) {
  // With no documents there is nothing to wrap to, so the answer is -1.
  EXPECT_EQ(manager.switchToWorkspaceDocument(0), -1);
  for (int i = 0; i < 3; ++i) manager.addWorkspaceDocument();
  EXPECT_EQ(manager.switchToWorkspaceDocument(1), 1);
  EXPECT_EQ(manager.getPreviousWorkspaceDocument(), 2);
  // An index outside the list steps on from the document that was current before the call: 1 goes
  // to 2, 2 wraps to 0, and 0 goes to 1. Too low and too high indexes act alike.
  EXPECT_EQ(manager.switchToWorkspaceDocument(-1), 2);
  EXPECT_EQ(manager.switchToWorkspaceDocument(-1), 0);
  EXPECT_EQ(manager.switchToWorkspaceDocument(7), 1);
}

TEST_F(FWorkspaceManagerTest, OpeningLoadsIntoANewCurrentDocumentNamedAfterTheFile) {
  manager.addWorkspaceDocument();
  // The false asks for a new document, which lands at index 1 beside the existing one. As a name
  // is given, the file selector is not shown.
  EXPECT_EQ(manager.openWorkspaceDocument("/data/scene.qdl", false, "", "", "", "", ""), 1);
  EXPECT_EQ(manager.getCurrentIndex(), 1);
  EXPECT_EQ(manager.doc(1)->getFileName(), "/data/scene.qdl");
  EXPECT_FALSE(manager.doc(1)->hasDefaultFileName());
  EXPECT_TRUE(manager.askedFlags.empty());
}

TEST_F(FWorkspaceManagerTest, AFailedLoadLeavesTheDocumentsNameAsItWas) {
  manager.addWorkspaceDocument();
  manager.doc(0)->loads = false;
  // The true loads into the current document, which is why the failure set on document 0 takes
  // effect. The result is -1 and not an index.
  EXPECT_EQ(manager.openWorkspaceDocument("/data/precious.qdl", true, "", "", "", "", ""), -1);
  EXPECT_EQ(manager.doc(0)->getFileName(), "default-file-name_1.qdl");
  // So its next save cannot reach the file it failed to read.
  EXPECT_EQ(manager.saveWorkspaceDocument(manager.doc(0)->getFileName(), "", "", "", ""), 1);
  EXPECT_EQ(manager.doc(0)->saved, std::vector<std::string>{"default-file-name_1.qdl"});
}

// Neither a failed nor a successful import renames the document: named after the imported file,
// its next save would write the merged scene over that file.
TEST_F(FWorkspaceManagerTest, AnImportLeavesTheDocumentsNameAsItWas) {
  manager.addWorkspaceDocument();
  manager.doc(0)->imports = false;
  // An import works on the current document: -1 reports the failure, and the later success returns
  // its index 0.
  EXPECT_EQ(manager.importInWorkspaceDocument("/data/other.qdl", "", "", "", "", ""), -1);
  EXPECT_EQ(manager.doc(0)->getFileName(), "default-file-name_1.qdl");
  manager.doc(0)->imports = true;
  EXPECT_EQ(manager.importInWorkspaceDocument("/data/other.qdl", "", "", "", "", ""), 0);
  EXPECT_EQ(manager.doc(0)->getFileName(), "default-file-name_1.qdl");
}

TEST_F(FWorkspaceManagerTest, WithoutANameTheFileSelectorIsAskedAndACancelChangesNothing) {
  manager.addWorkspaceDocument();
  // One cancel for each of the two calls below.
  manager.selections = {"", ""};
  EXPECT_EQ(manager.openWorkspaceDocument("", false, "", "", "", "", ""), -1);
  EXPECT_EQ(manager.saveWorkspaceDocument("", "", "", "", ""), -1);
  // A cancelled open must not leave an empty new document in the list.
  EXPECT_EQ(manager.getNumberOfWorkspaceDocuments(), 1);
  EXPECT_TRUE(manager.doc(0)->saved.empty());
  // Opening asks the selector with flags 1, saving with 18, in the order of the calls.
  EXPECT_EQ(manager.askedFlags, (std::vector<unsigned long>{1, 18}));
}

TEST_F(FWorkspaceManagerTest, SavingAllWithNothingModifiedAsksNothing) {
  manager.addWorkspaceDocument();
  manager.addWorkspaceDocument();
  // Both documents still have default names, yet that alone asks nothing; only the modified flag
  // does.
  EXPECT_TRUE(manager.saveAllWorkspaceDocuments());
  EXPECT_TRUE(messages->questions.empty());
  EXPECT_TRUE(manager.askedFlags.empty());
}

TEST_F(FWorkspaceManagerTest, SavingAllAsksEachModifiedDocumentAndSavesThatDocument) {
  for (int i = 0; i < 3; ++i) manager.addWorkspaceDocument();
  manager.doc(0)->setFileName("/w/a.qdl", false);
  manager.doc(2)->setFileName("/w/c.qdl", false);
  manager.doc(0)->setDocumentModified(true);
  manager.doc(2)->setDocumentModified(true);
  // The current document is made one that needs no saving, so a save sent to the current document
  // by mistake would show up in its saved list.
  manager.switchToWorkspaceDocument(1);
  // Answers are used in list order: yes goes to document 0 and no to document 2, since document 1
  // is unmodified and skipped. A no leaves the document unsaved but still counts as success.
  messages->answers = {kYes, kNo};
  EXPECT_TRUE(manager.saveAllWorkspaceDocuments());
  ASSERT_EQ(messages->questions.size(), 2u);
  EXPECT_EQ(messages->questions[0], L"/w/a.qdl :\nsave-changes");
  // Each document is written by itself, never the current one under its name.
  EXPECT_EQ(manager.doc(0)->saved, std::vector<std::string>{"/w/a.qdl"});
  EXPECT_TRUE(manager.doc(1)->saved.empty());
  EXPECT_TRUE(manager.doc(2)->saved.empty());
}

TEST_F(FWorkspaceManagerTest, AFailedSaveAsksAgainAndCancelStops) {
  manager.addWorkspaceDocument();
  manager.addWorkspaceDocument();
  for (int i = 0; i < 2; ++i) {
    manager.doc(i)->setFileName(wxString::Format("/w/%d.qdl", i), false);
    manager.doc(i)->setDocumentModified(true);
  }
  manager.doc(0)->saveResults = {false, true};
  // The first yes meets the failing save, the second repeats the question for document 0 and
  // succeeds, and the cancel falls to document 1. That makes three questions, two attempts on
  // document 0 and a result of false.
  messages->answers = {kYes, kYes, kCancel};
  EXPECT_FALSE(manager.saveAllWorkspaceDocuments());
  EXPECT_EQ(messages->questions.size(), 3u);
  EXPECT_EQ(manager.doc(0)->saved.size(), 2u);
  EXPECT_TRUE(manager.doc(1)->saved.empty());
}

TEST_F(FWorkspaceManagerTest, SavingAllPutsADefaultNamedDocumentThroughTheFileSelector) {
  manager.addWorkspaceDocument();
  manager.doc(0)->setDocumentModified(true);
  // First the user cancels the selector (asked again), then chooses a place.
  manager.selections = {"", "/home/u/model.qdl"};
  // Two answers are needed because a cancelled selector counts like a failed save: the question
  // returns before the selector is shown again.
  messages->answers = {kYes, kYes};
  EXPECT_TRUE(manager.saveAllWorkspaceDocuments());
  EXPECT_EQ(manager.askedFlags, (std::vector<unsigned long>{18, 18}));
  // The selector is offered the document's default name, but the document is saved under the
  // chosen one.
  EXPECT_EQ(manager.proposed[0], "default-file-name_1.qdl");
  EXPECT_EQ(manager.doc(0)->saved, std::vector<std::string>{"/home/u/model.qdl"});
}

TEST_F(FWorkspaceManagerTest, TheServerAndTheFrameworkHandOutTheCurrentDocument) {
  EXPECT_EQ(Framework::getCurrentWorkspaceDocument(), nullptr);
  TestWorkspaceServer::setCurrentWorkspaceManager(&manager);
  // A manager without documents gives null, just as having no manager does.
  EXPECT_EQ(Framework::getCurrentWorkspaceDocument(), nullptr);
  manager.addWorkspaceDocument();
  EXPECT_EQ(Framework::getCurrentWorkspaceDocument(), manager.doc(0));
  // The document exists but was not built, so it has no floor to hand out.
  EXPECT_EQ(FWorkspaceServer::getCurrentFloor(), nullptr);
  // The server was given the address of a member that ends with this test, so it has to be reset
  // here.
  TestWorkspaceServer::setCurrentWorkspaceManager(nullptr);
}

#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FViewServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/Floor.h"
#include "kernel/KCameraServer.h"

TEST(FWorkspaceDocumentCamerasTest, CamerasAreHeldAndLetGoByTheirViewsWhenTheDocumentGoes) {
  FViewServer::build();
  auto* view = new FView(nullptr);
  FViewServer::addView(view);
  {
    // The document lives in an inner block so that it ends before the view does. The checks after
    // the block then show that neither the view nor the kernel still refers to its camera.
    FWorkspaceDocument document;
    CameraView* first = document.addCameraView();
    CameraView* second = document.addCameraView();
    EXPECT_EQ(document.getNumOfCameras(), 2);
    EXPECT_EQ(document.getCameraView(1), second);
    EXPECT_EQ(document.getCameraView(2), nullptr);
    EXPECT_TRUE(document.isDocumentCameraView(first));
    // A camera made outside the document is not one of its cameras, although it has the same type.
    CameraView stranger;
    EXPECT_FALSE(document.isDocumentCameraView(&stranger));
    view->setCameraView(first);
    view->setVisible(true);
    view->setCurrent(true);
    EXPECT_EQ(KCameraServer::getCurrentCamera(), first);
  }
  EXPECT_EQ(view->getCameraView(), nullptr);
  EXPECT_EQ(KCameraServer::getCurrentCamera(), nullptr);
  FViewServer::destroy();
}

TEST(FWorkspaceDocumentFloorTest, BuildMakesTheFloorFromTheFourPreferences) {
  FWorkspaceDocument bare;
  EXPECT_EQ(bare.getFloor(), nullptr);
  // Without the preferences build answers false, but it still makes a floor.
  EXPECT_FALSE(bare.build());
  ASSERT_NE(bare.getFloor(), nullptr);
  std::vector<Param*> params;
  for (const char* key : {"floor-width", "floor-x", "floor-y", "floor-z"}) {
    auto* p = new Param(key, Param::e_int, "", 0);
    // The width becomes 1 and the other three 4. The key is wrapped in a string because comparing
    // two char pointers would compare addresses.
    p->setIntValue(std::string(key) == "floor-width" ? 1 : 4, nullptr);
    Preferences::add(p, "");
    params.push_back(p);
  }
  FWorkspaceDocument document;
  // The answer is false however the floor's build went.
  EXPECT_FALSE(document.build());
  EXPECT_NE(document.getFloor(), nullptr);
  for (Param* p : params) {
    // Each parameter leaves the registry before it is deleted, so the registry is not left with a
    // pointer to freed memory.
    Preferences::remove(p->getName());
    delete p;
  }
}

TEST_F(FWorkspaceManagerTest, ChangingAFloorPreferenceReachesTheCurrentDocumentsFloor) {
  // This parameter is never registered; the test hands it straight to change3DFloor.
  auto* backdrop = new Param("backdrop-xz", Param::e_bool, "", 0);
  backdrop->setBoolValue(true, nullptr);
  change3DFloor(backdrop, nullptr);  // no current floor: nothing
  TestWorkspaceServer::setCurrentWorkspaceManager(&manager);
  manager.addWorkspaceDocument();
  // Building is what gives the document its floor. The result is ignored because it is false even
  // when a floor was made.
  manager.doc(0)->build();
  change3DFloor(backdrop, nullptr);
  EXPECT_TRUE(manager.doc(0)->getFloor()->getBackdropXZ());
  backdrop->setBoolValue(false, nullptr);
  change3DFloor(backdrop, nullptr);
  EXPECT_FALSE(manager.doc(0)->getFloor()->getBackdropXZ());
  // A null parameter is accepted, and the test only needs the call to return.
  change3DFloor(nullptr, nullptr);
  TestWorkspaceServer::setCurrentWorkspaceManager(nullptr);
  delete backdrop;
}
