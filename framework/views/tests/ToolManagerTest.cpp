/*
 * Drives a tool manager through its stack of tools and its stack of feedbacks, and checks the
 * result through counts, the shown messages and the shared journal. Most tests push scripted
 * tools, clear the journal so that the setup lines drop out, perform one operation and compare the
 * lines it left. A tool starts with one reference of the test, which is given up after the push so
 * that the stack decides how long the tool lives. The input tests send wx events to the manager
 * and read from the journal which feedbacks and tools they reached, and in what order.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Framework.h"
#include "framework/services/FViewServer.h"
#include "framework/views/FView.h"
#include "framework/views/tests/ToolTestSupport.h"

#include <wx/event.h>

namespace {

// Makes a tool that the test owns until a stack takes it (one reference held by the test).
ScriptedTool* makeTool(const std::string& id) {
  ScriptedTool* tool = new ScriptedTool(id);
  // Without this reference a refused push would leave nobody holding the tool. With it, the unref
  // after the push deletes a refused tool and merely hands over an accepted one.
  tool->ref();
  return tool;
}

// A feedback that notes each input under its name and gives one fixed answer to all of them.
// Grabbing and handling are set apart from each other because the manager treats them apart:
// grabbing ends the walk down the feed stack, handling keeps the event from the tools.
class InputFeed : public Feedback {
public:
  InputFeed(const std::string& name, bool grabs, bool handles) : m_name(name), m_handles(handles) {
    setGrabbing(grabs);
  }
  bool buttonCB(wxMouseEvent&) override {
    note(m_name + ".button");
    return m_handles;
  }
  bool motionCB(wxMouseEvent&) override {
    note(m_name + ".motion");
    return m_handles;
  }
  bool keyboardCB(wxKeyEvent&) override {
    note(m_name + ".key");
    return m_handles;
  }

private:
  std::string m_name;
  bool m_handles;
};

wxKeyEvent keyEvent(int code, bool alt = false) {
  wxKeyEvent event(wxEVT_KEY_DOWN);
  // wxKeyEvent takes only the event type in its constructor, so the key code is written straight
  // into its public field.
  event.m_keyCode = code;
  event.SetAltDown(alt);
  return event;
}

wxMouseEvent leftPress() {
  wxMouseEvent event(wxEVT_LEFT_DOWN);
  // The event type says which button changed, while the button state is kept separately and starts
  // as up, so it is set as well.
  event.SetLeftDown(true);
  return event;
}

}  // namespace

// The push helpers return plain pointers without a reference. Such a pointer is good only while
// the tool stays on the stack; after a pop, reset or replacement it must not be followed.
class ToolManagerTest : public ToolMachineryTest {
protected:
  // Pushes a tool as a master above the current one; the stack then holds it alone.
  ScriptedTool* pushMaster(const std::string& id) {
    ScriptedTool* tool = makeTool(id);
    // A true answer does not prove that the tool is on the stack, since a tool that refuses to
    // start also gives true. In that case the unref below would delete it, so use these helpers
    // only for tools that start.
    EXPECT_TRUE(manager->pushMasterTool(tool));
    tool->unref();
    return tool;
  }
  ScriptedTool* pushSub(const std::string& id) {
    ScriptedTool* tool = makeTool(id);
    EXPECT_TRUE(manager->pushSubTool(tool));
    tool->unref();
    return tool;
  }
};

TEST_F(ToolManagerTest, InitPutsTheBaseToolAndFeedAtTheBottom) {
  EXPECT_EQ(manager->getNumberOfTools(), 1);
  EXPECT_EQ(manager->getNumberOfFeeds(), 1);
  EXPECT_EQ(manager->getCurrentTool(), manager->getBaseTool());
  EXPECT_EQ(manager->getCurrentMasterTool(), manager->getBaseTool());
  // The tie between base tool and base feed is kept on both sides, so both directions are checked.
  EXPECT_EQ(manager->getBaseFeed()->getOwner(), manager->getBaseTool());
  EXPECT_EQ(manager->getBaseTool()->getBaseFeed(), manager->getBaseFeed());
}

TEST_F(ToolManagerTest, InitWithoutADatabaseFails) {
  ToolManager other;
  // The local manager goes out of scope after this, so its destructor must also cope with an init
  // that failed.
  EXPECT_FALSE(other.init(nullptr));
  EXPECT_EQ(shown("errorDialog"), std::vector<std::wstring>{L"can't create new base tool"});
}

TEST_F(ToolManagerTest, ReplacementCallsTheHooksInOrder) {
  ScriptedTool* model = pushMaster("model");
  pushSub("sub");
  // Drops the lines of the two pushes, because the comparison below covers the whole journal.
  journal().clear();

  ScriptedTool* next = makeTool("next");
  EXPECT_TRUE(manager->replaceMasterTool(next, true));
  next->unref();

  // The new tool is asked first, while the old master is still on the stack. Then the old master
  // is validated, its subtool is ended before it, and each is deleted right after its pop signal
  // because the stack held the last reference. Only then is the new tool pushed and started. The
  // after-replace signal names base, as model no longer exists by then.
  const std::vector<std::string> expected = {
      "signal before-replace model next",
      "next.canStartInTool base",
      "next.toolMgrCB 1",
      "model.onExit",
      "model.onValidate",
      "base.toolMgrCB 0",
      "model.canEndSubTool sub",
      "sub.canEndInTool model",
      "sub.endInTool model v",
      "model.endSubTool sub",
      "signal before-delete sub",
      "signal sub-pop",
      "sub.deleted",
      "signal after-delete",
      "model.canEndInTool base",
      "model.endInTool base v",
      "base.endMasterTool model",
      "signal before-delete model",
      "signal master-pop",
      "model.deleted",
      "signal after-delete",
      "base.toolStackOpFinished",
      "signal pushed next",
      "base.startMasterTool next",
      "next.startInTool base",
      "signal after-replace base next",
  };
  EXPECT_EQ(journal(), expected);
  EXPECT_EQ(manager->getCurrentMasterTool(), next);
  // The last master id is that of the new tool, not of the one just removed.
  EXPECT_EQ(manager->getLastMasterToolId(), "next");
  (void)model;
}

TEST_F(ToolManagerTest, TheRecordNamesTheReplacedMasterOnlyDuringTheReplacement) {
  ScriptedTool* model = pushMaster("model");
  ToolStackOpInfo seen;
  // Copies the record by value from inside the hook, since it is reset once the replacement is
  // over. The id is compared below rather than the tool pointer, because model is deleted by then.
  model->onEndIn = [&] { seen = *ToolManager::getCurrentToolStackOpInfo(); };
  ScriptedTool* next = makeTool("next");
  manager->replaceMasterTool(next, false);
  next->unref();

  EXPECT_EQ(seen.kind, e_tsopReplaceAbort);
  EXPECT_EQ(seen.id, "model");
  EXPECT_EQ(manager->getToolStackOpInfo().kind, e_tsopNone);
  EXPECT_EQ(manager->getToolStackOpInfo().tool, nullptr);
  // An idle record has kind e_tsopNone, no tool and an exit result of -1, so a hook can tell it
  // from a running operation.
  EXPECT_EQ(manager->getToolStackOpInfo().exitResult, -1);
}

TEST_F(ToolManagerTest, ASelectionToolIsStackedAndValidatingItReturnsToTheModellingTool) {
  ScriptedTool* model = makeTool("model");
  EXPECT_TRUE(manager->pushOrReplaceMasterTool(model));
  model->unref();
  pushSub("model-sub");
  ScriptedTool* selection = makeTool("select");
  // Must be set before the push, as that is where the manager chooses between stacking and
  // replacing.
  selection->selection = true;
  EXPECT_TRUE(manager->pushOrReplaceMasterTool(selection));
  selection->unref();
  pushSub("select-sub");
  // Base, model, model-sub, select and select-sub make 5. The current tool is the subtool, yet
  // isInSelectionTool looks at its master.
  EXPECT_EQ(manager->getNumberOfTools(), 5);
  EXPECT_TRUE(manager->isInSelectionTool());

  EXPECT_TRUE(manager->validateTool(""));
  // Validating takes away the whole selection master with its subtool, 5 - 2 = 3, and leaves model
  // together with its own subtool.
  EXPECT_EQ(manager->getNumberOfTools(), 3);
  EXPECT_EQ(manager->getCurrentMasterTool(), model);
  EXPECT_TRUE(journalHas("model.toolStackOpFinished"));
}

TEST_F(ToolManagerTest, RunningTheCurrentMastersIdDoesNothing) {
  pushMaster("model");
  ScriptedTool* again = makeTool("model");
  // A false answer means that the id is already running. The manager keeps no reference to the
  // rejected tool, so the unref below deletes it.
  EXPECT_FALSE(manager->pushOrReplaceMasterTool(again));
  EXPECT_EQ(manager->getNumberOfTools(), 2);
  again->unref();
  // The id test is exact: another case is another tool.
  ScriptedTool* other = makeTool("MODEL");
  EXPECT_TRUE(manager->pushOrReplaceMasterTool(other));
  other->unref();
  EXPECT_EQ(idOf(manager->getCurrentMasterTool()), "MODEL");
}

TEST_F(ToolManagerTest, ARefusedStartPushesNothingButAnswersTrueSilently) {
  for (bool master : {false, true}) {
    ScriptedTool* tool = makeTool("shy");
    // A refused start is no error: both push methods answer true, leave the count at 1 and show no
    // message. Callers who need to know whether the tool runs must look at the stack.
    tool->startsIn = false;
    EXPECT_TRUE(master ? manager->pushMasterTool(tool) : manager->pushSubTool(tool));
    EXPECT_EQ(manager->getNumberOfTools(), 1);
    tool->unref();
  }
  EXPECT_TRUE(messages->calls.empty());
}

TEST_F(ToolManagerTest, AToolWithoutThreeDViewsIsRefused) {
  ScriptedTool* tool = makeTool("flat");
  tool->accepts3D = false;
  // Unlike a refused start, a tool that does not fit the view makes the push answer false.
  EXPECT_FALSE(manager->pushMasterTool(tool));
  EXPECT_EQ(manager->getNumberOfTools(), 1);
  tool->unref();
}

TEST_F(ToolManagerTest, WithAUVViewSelectedOnlyAToolForUVIsAccepted) {
  class UVTool : public ScriptedTool {
  public:
    // Takes the reference that makeTool would otherwise take, so the tests below can release it in
    // the same way.
    UVTool() : ScriptedTool("uv") { ref(); }
    bool acceptUV() const override { return true; }
    bool accept3D() const override { return false; }
  };
  FViewServer::build(nullptr);
  auto* view = new FView(nullptr);
  // The test's own reference keeps the view valid past FViewServer::destroy, until the last line.
  view->ref();
  view->setUV(true);
  FViewServer::setSelectedView(view);
  // Used in both halves: refused in the UV view, pushed in the 3-D one. Its reference is therefore
  // released only at the end.
  ScriptedTool* solid = makeTool("solid");
  EXPECT_FALSE(manager->pushMasterTool(solid));
  EXPECT_EQ(manager->getNumberOfTools(), 1);
  auto* uv = new UVTool;
  EXPECT_TRUE(manager->pushMasterTool(uv));
  EXPECT_EQ(manager->getNumberOfTools(), 2);
  uv->unref();
  // In a 3-D view the same tools swap places.
  manager->reset(false);
  view->setUV(false);
  auto* uvAgain = new UVTool;
  EXPECT_FALSE(manager->pushMasterTool(uvAgain));
  EXPECT_TRUE(manager->pushMasterTool(solid));
  uvAgain->unref();
  solid->unref();
  // The selection is cleared before the server is destroyed and the view released, so no pointer
  // to the view is left behind.
  FViewServer::setSelectedView(nullptr);
  FViewServer::destroy();
  view->unref();
}

TEST_F(ToolManagerTest, ValidatingRunsTheCommandAfterThePops) {
  // The lambda captures nothing, so it can write only to a variable with static storage. The start
  // value -1 can never be a tool count and so means that the command did not run.
  static int toolsWhenRun = -1;
  CommandManager::addFunction(
      [](int, scw_object**) -> scw_object* {
        toolsWhenRun = ToolManager::getCurrent()->getNumberOfTools();
        return nullptr;
      },
      "probe-after-validate", 0, -1);
  pushMaster("model");
  pushSub("sub");
  EXPECT_TRUE(manager->validateTool("(probe-after-validate)"));
  // The stack held base, model and sub. The command saw 1, so both tools were gone before it ran.
  EXPECT_EQ(toolsWhenRun, 1);

  toolsWhenRun = -1;
  ScriptedTool* stubborn = pushMaster("stubborn");
  // When onValidate answers false, the tool stays, the command is not run and validateTool answers
  // false.
  stubborn->validates = false;
  EXPECT_FALSE(manager->validateTool("(probe-after-validate)"));
  EXPECT_EQ(toolsWhenRun, -1);
  EXPECT_EQ(manager->getNumberOfTools(), 2);
  CommandManager::destroy();
}

TEST_F(ToolManagerTest, TheBaseToolValidatesByRemovingItsTemporarySubtool) {
  // With only the base tool left, reset(true) still succeeds because it removes the temporary
  // subtool, while reset(false) has nothing to do and answers false.
  EXPECT_TRUE(manager->reset(true));
  EXPECT_TRUE(journalHas("base.removeTemporarySubtool"));
  EXPECT_FALSE(manager->reset(false));
  // The base tool itself refuses validation and abortion.
  EXPECT_FALSE(manager->validateTool(""));
  EXPECT_FALSE(manager->abortTool(""));
  EXPECT_EQ(manager->getNumberOfTools(), 1);
}

// A tool that refuses to end must not hang the loops that end tools.
TEST_F(ToolManagerTest, ARefusingToolStopsResetAndTheStackLoops) {
  ScriptedTool* stuck = pushMaster("stuck");
  // From here on canEndInTool answers false, which blocks validation and abortion alike.
  stuck->endsIn = false;
  static bool ran = false;
  CommandManager::addFunction(
      [](int, scw_object**) -> scw_object* {
        ran = true;
        return nullptr;
      },
      "probe-stuck", 0, -1);

  EXPECT_FALSE(manager->reset(true));
  EXPECT_FALSE(manager->validateTool("(probe-stuck)"));
  EXPECT_FALSE(ran);
  EXPECT_FALSE(manager->abortTool(""));
  // These two return nothing, so the check is that they come back at all and leave the tool on
  // top.
  manager->validateAllToolStack();
  manager->abortAllToolStack();
  EXPECT_EQ(manager->getCurrentTool(), stuck);
  EXPECT_FALSE(shown("errorDialog").empty());  // "toolmgr-tool-no-pop"
  CommandManager::destroy();
  // Destroying the manager still releases it (checked by the fixture).
}

TEST_F(ToolManagerTest, ValidateAndAbortAllEmptyTheStack) {
  pushMaster("a");
  // Contrast with a tool that refuses to end: a false answer from onValidate does not stop
  // validateAllToolStack, and b leaves the stack like the others.
  pushMaster("b")->validates = false;
  pushSub("c");
  manager->validateAllToolStack();
  EXPECT_EQ(manager->getCurrentTool(), manager->getBaseTool());
  pushMaster("d");
  pushSub("e");
  manager->abortAllToolStack();
  EXPECT_EQ(manager->getCurrentTool(), manager->getBaseTool());
}

TEST_F(ToolManagerTest, DestroyingTheManagerAbortsTheToolAndHandsTheBaseBack) {
  pushMaster("model");
  pushMaster("over");
  delete manager;
  // TearDown deletes this pointer again, which does nothing once it is null.
  manager = nullptr;
  // The top tool ends in the master below it, then that one ends in base. The letter a marks an
  // abort.
  EXPECT_TRUE(journalHas("over.endInTool model a"));
  EXPECT_TRUE(journalHas("model.endInTool base a"));
  EXPECT_TRUE(journalHas("db.deleteBaseTool"));
  EXPECT_TRUE(journalHas("db.deleteBaseFeed"));
  EXPECT_TRUE(journalHas("basefeed.deleted"));
  EXPECT_EQ(ScriptedTool::s_alive, 0);
}

TEST_F(ToolManagerTest, FindToolIgnoresCaseAndPopAllToolsKeepsTheBase) {
  pushMaster("circle-tool");
  pushSub("helper");
  // This lookup ignores case, whereas pushOrReplaceMasterTool compares ids exactly.
  EXPECT_EQ(idOf(manager->findTool("CIRCLE-Tool")), "circle-tool");
  EXPECT_EQ(manager->findTool("absent"), nullptr);
  manager->popAllTools();
  EXPECT_EQ(manager->getNumberOfTools(), 1);
}

TEST_F(ToolManagerTest, FeedStackErrors) {
  EXPECT_FALSE(manager->pushFeed(nullptr));
  EXPECT_FALSE(manager->removeFeed(nullptr));
  // The base feed cannot be taken out by removeFeed, although popFeed does pop it.
  EXPECT_FALSE(manager->removeFeed(manager->getBaseFeed()));
  // A feedback that is not on the stack holds no reference of the manager.
  InputFeed* stray = new InputFeed("stray", false, false);
  stray->ref();
  EXPECT_FALSE(manager->removeFeed(stray));
  stray->unref();
  EXPECT_EQ(manager->getNumberOfFeeds(), 1);
  // Four calls were refused but three dialogs are expected, so not every refusal shows one.
  EXPECT_EQ(shown("errorDialog").size(), 3u);
}

TEST_F(ToolManagerTest, AToolsFeedbacksCloseWhenItEnds) {
  ScriptedTool* tool = pushMaster("model");
  tool->openFeedback(new InputFeed("f1", false, false));
  tool->openFeedback(new InputFeed("f2", false, false));
  // The base feed and the two opened ones make 3; aborting the tool brings the count back to 1
  // without any explicit close.
  EXPECT_EQ(manager->getNumberOfFeeds(), 3);
  EXPECT_EQ(manager->getCurrentFeed()->getOwner(), tool);
  EXPECT_EQ(manager->getCurrentFeed()->parent()->child(), manager->getCurrentFeed());
  EXPECT_TRUE(manager->abortTool(""));
  EXPECT_EQ(manager->getNumberOfFeeds(), 1);
}

TEST_F(ToolManagerTest, AGrabbingFeedbackThatHandlesThePressKeepsItFromTheTools) {
  ScriptedTool* tool = pushMaster("model");
  tool->openFeedback(new InputFeed("low", false, false));
  // Opened last, so it lies on top and is asked first.
  tool->openFeedback(new InputFeed("grab", true, true));
  journal().clear();
  wxMouseEvent press = leftPress();
  manager->buttonCB(press);
  // The whole journal is compared, which also proves that neither low nor model was called.
  EXPECT_EQ(journal(), std::vector<std::string>{"grab.button"});
}

TEST_F(ToolManagerTest, AGrabbingFeedbackThatIgnoresThePressStopsTheFeedWalkOnly) {
  ScriptedTool* tool = pushMaster("model");
  tool->openFeedback(new InputFeed("low", false, false));
  tool->openFeedback(new InputFeed("grab", true, false));
  journal().clear();
  wxMouseEvent press = leftPress();
  manager->buttonCB(press);
  // Grabbing hides low whatever the answer is, but an unhandled press still goes on to the tools.
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(journal(), (std::vector<std::string>{"grab.button", "model.button"}));
}

TEST_F(ToolManagerTest, AHandlingFeedbackLetsTheWalkGoOnButKeepsTheTools) {
  ScriptedTool* tool = pushMaster("model");
  tool->openFeedback(new InputFeed("low", false, false));
  tool->openFeedback(new InputFeed("top", false, true));
  journal().clear();
  wxMouseEvent press = leftPress();
  manager->buttonCB(press);
  // Without a grab the walk goes on to low. Its false answer does not cancel the true one from
  // top, so model gets nothing.
  EXPECT_EQ(journal(), (std::vector<std::string>{"top.button", "low.button"}));
}

TEST_F(ToolManagerTest, LockedMouseCallbacksReachNobody) {
  ScriptedTool* tool = pushMaster("model");
  tool->openFeedback(new InputFeed("feed", false, false));
  journal().clear();
  // The lock is static and so not tied to one manager; it has to be undone before the second half,
  // and SetUp also lifts it for each test.
  ToolManager::lockMouseCB();
  wxMouseEvent press = leftPress();
  manager->buttonCB(press);
  wxMouseEvent motion(wxEVT_MOTION);
  manager->motionCB(motion);
  ToolManager::unlockMouseCB();
  EXPECT_TRUE(journal().empty());
  manager->motionCB(motion);
  // ScriptedTool does not note motion, so this line speaks for the feedback only.
  EXPECT_EQ(journal(), std::vector<std::string>{"feed.motion"});
}

TEST_F(ToolManagerTest, EnterWithTheCameraModifierValidatesNothing) {
  pushMaster("model");
  // Code 13 is Enter. With Alt down it is passed to the tool as an ordinary key instead of
  // validating, so the count stays at 2.
  wxKeyEvent altEnter = keyEvent(13, true);
  manager->keyboardCB(altEnter);
  EXPECT_EQ(manager->getNumberOfTools(), 2);
  EXPECT_TRUE(journalHas("model.key"));

  wxKeyEvent enter = keyEvent(13);
  manager->keyboardCB(enter);
  EXPECT_EQ(manager->getNumberOfTools(), 1);
  pushMaster("other");
  // Code 27 is Escape, which aborts the current tool where Enter validates it.
  wxKeyEvent escape = keyEvent(27);
  manager->keyboardCB(escape);
  EXPECT_EQ(manager->getNumberOfTools(), 1);
  EXPECT_TRUE(journalHas("other.onAbort"));
}

TEST_F(ToolManagerTest, KeysReachTheActiveToolsOnlyAndAccessoriesFollow) {
  ScriptedTool* model = pushMaster("model");
  ScriptedTool* over = pushMaster("over");
  pushSub("sub");
  manager->pushAccEvent({"apply", over});
  // Addressed to a master that is covered by another one, so it is not delivered.
  manager->pushAccEvent({"model-only", model});
  journal().clear();
  wxKeyEvent key = keyEvent('A');
  manager->keyboardCB(key);
  // Active tools are those from the top down to the current master, here sub and over. Both answer
  // false, so the key passes from one to the next. The queued accessory event is delivered within
  // the same call, after the keys.
  EXPECT_EQ(journal(), (std::vector<std::string>{"sub.key", "over.key", "over.accessory apply"}));
}

TEST_F(ToolManagerTest, FeedbacksOfInactiveToolsAreNotDrawn) {
  class DrawFeed : public Feedback {
  public:
    DrawFeed(const char* name, bool transparent) : m_name(name) { setTransparent(transparent); }
    // The view is not used, so the null view passed to drawFeed below is enough for these
    // feedbacks.
    void draw(FView*) override { note(m_name + ".draw"); }

  private:
    std::string m_name;
  };
  ScriptedTool* model = pushMaster("model");
  model->openFeedback(new DrawFeed("model-feed", false));
  ScriptedTool* over = pushMaster("over");
  over->openFeedback(new DrawFeed("glass", true));
  over->openFeedback(new DrawFeed("solid", false));
  Feedback* hidden = new DrawFeed("hidden", false);
  over->openFeedback(hidden);
  hidden->hide();
  journal().clear();
  manager->drawFeed(nullptr);
  // The opaque feedback is drawn before the transparent one, although glass was opened first. The
  // hidden feedback and the one of the covered master are left out.
  EXPECT_EQ(journal(), (std::vector<std::string>{"solid.draw", "glass.draw"}));
}

TEST_F(ToolManagerTest, ToolsSeeTheirStackRelations) {
  ScriptedTool* model = pushMaster("model");
  ScriptedTool* sub = pushSub("sub");
  ScriptedTool* over = pushMaster("over");
  // The stack is base, model, sub, over. Parent and child are direct neighbours of either kind,
  // while masterChild skips sub and gives over.
  EXPECT_EQ(sub->parent(), model);
  EXPECT_EQ(sub->child(), over);
  EXPECT_EQ(sub->masterParent(), model);
  EXPECT_EQ(model->masterChild(), over);
  EXPECT_EQ(over->child(), nullptr);
  EXPECT_FALSE(sub->isMaster());
  EXPECT_FALSE(model->isActive());
  EXPECT_TRUE(over->isActive());
  EXPECT_TRUE(over->popAllSubTools());
  // Despite the name, this removes everything above sub, including the master over. That tool is
  // deleted here, so its pointer must not be used afterwards.
  EXPECT_TRUE(sub->popAllSubTools());
  EXPECT_EQ(manager->getCurrentTool(), sub);
}

TEST_F(ToolManagerTest, AnExceptionInAHookIsReportedAndTheFrameRestored) {
  ScriptedTool* tool = makeTool("thrower");
  tool->throwsOnStart = true;
  // The exception does not leave the push, which still answers true and reports it in a dialog.
  EXPECT_TRUE(manager->pushMasterTool(tool));
  tool->unref();
  EXPECT_EQ(shown("errorDialog"), std::vector<std::wstring>{L"exception-start-in-tool"});
  // The redraw count and the operation record must be restored on the exception path too, or later
  // operations would run as if nested.
  EXPECT_EQ(Framework::getNumRedraws(), 0);
  EXPECT_EQ(manager->getToolStackOpInfo().kind, e_tsopNone);
  // The nesting counter is back to 0: the next outermost push finishes on its master.
  pushSub("sub");
  journal().clear();
  pushMaster("next");
  EXPECT_TRUE(journalHas("next.toolStackOpFinished"));
}

TEST_F(ToolManagerTest, NestedOperationsSeeTheOutermostRecordAndFinishOnce) {
  ScriptedTool* model = makeTool("model");
  int kindSeenInside = -1;
  // The tools live until TearDown while these closures refer to locals of the test. That holds
  // because onStart runs during the push and not when the tool ends.
  model->onStart = [&] {
    ScriptedTool* helper = makeTool("helper");
    helper->onStart = [&] { kindSeenInside = manager->getToolStackOpInfo().kind; };
    manager->pushSubTool(helper);
    helper->unref();
  };
  EXPECT_TRUE(manager->pushMasterTool(model));
  model->unref();
  // The inner push is a subtool push, but the record still tells of the outer master push that
  // caused it.
  EXPECT_EQ(kindSeenInside, e_tsopPushMaster);
  EXPECT_EQ(linesOf("model.toolStackOpFinished").size(), 1u);
  // Base, model and helper: the push from within the hook takes effect at once.
  EXPECT_EQ(manager->getNumberOfTools(), 3);
  EXPECT_EQ(manager->getToolStackOpInfo().kind, e_tsopNone);
}

TEST_F(ToolManagerTest, PoppingTheLastFeedThenPoppingAgainIsAnError) {
  // The only feed is the base feed, and popFeed removes even that one.
  EXPECT_TRUE(manager->popFeed());
  EXPECT_EQ(manager->getNumberOfFeeds(), 0);
  EXPECT_FALSE(manager->popFeed());
  EXPECT_EQ(shown("errorDialog"), std::vector<std::wstring>{L"toolmgr-invalid-feedstack"});
  // The base tool would otherwise keep pointing to the popped feed while TearDown destroys the
  // manager.
  manager->getBaseTool()->setBaseFeed(nullptr);
}
