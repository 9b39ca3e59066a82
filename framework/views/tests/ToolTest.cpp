/*
 * Checks what a tool does by itself, without being on the stack: its steps, parameters, event
 * callbacks, kind, locks and copying. The tools are local objects whose scheduler, where there is
 * one, is declared before them and so outlives them. The fixture still matters, because tool kinds
 * are looked up in the installed database, messages go to the recording manager and pushes go to
 * the installed tool manager.
 */
#include "framework/foundation/FToolEvent.h"
#include "framework/views/tests/ToolTestSupport.h"

#include <wx/event.h>

namespace {

// A tool with a scheduler of its own and key callbacks that answer true.
class StepTool : public Tool {
public:
  // The scheduler is borrowed: the tool never deletes it, and a copy of the tool shares it.
  explicit StepTool(Scheduler* scheduler) : m_scheduler(scheduler) {}
  Scheduler* getScheduler() const override { return m_scheduler; }
  wxString getId() const override { return m_id; }
  bool keyboardCB(wxKeyEvent&) override {
    ++keys;
    return true;
  }
  bool buttonCB(wxMouseEvent&) override {
    ++buttons;
    // Answers false, unlike the key callback, so that both outcomes of an event can be tested.
    return false;
  }

  // Public so that a test can give the tool the id of a database entry after construction.
  wxString m_id = "step-tool";
  int keys = 0;
  int buttons = 0;

private:
  Scheduler* m_scheduler;
};

}  // namespace

class ToolTest : public ToolMachineryTest {};

TEST_F(ToolTest, WithoutASchedulerStepsAndParametersAreEmpty) {
  StepTool tool(nullptr);
  EXPECT_EQ(tool.goToStep(2), -1);
  EXPECT_EQ(tool.getCurrentStep(), 0);
  // Step 0 is no exception: getCurrentStep gives 0, but without a scheduler no step counts as
  // reached.
  for (int step : {-1, 0, 1}) EXPECT_FALSE(tool.isStep(step, true));
  EXPECT_TRUE(tool.getCurrentHelp().empty());
  EXPECT_EQ(tool.getParam("x", true), nullptr);
  EXPECT_EQ(tool.getOption("x", false), nullptr);
  EXPECT_TRUE(messages->calls.empty());
}

TEST_F(ToolTest, GoingToStepsKeepsThePreviousOne) {
  Scheduler scheduler;
  for (int i = 0; i < 3; ++i) scheduler.addStep(i, wxString::Format("help-%d", i));
  StepTool tool(&scheduler);
  // A tool begins at step 0, so this is no change, and -1 stands for that.
  EXPECT_EQ(tool.goToStep(0), -1);
  EXPECT_EQ(tool.goToStep(2), 2);
  EXPECT_EQ(tool.goToStep(5), 5);  // not checked against the scheduler
  EXPECT_EQ(tool.getPreviousStep(), 2);
  EXPECT_EQ(tool.getCurrentStep(), 5);
  // A repeated step must not overwrite the previous one, which stays 2 instead of becoming 5.
  EXPECT_EQ(tool.goToStep(5), -1);
  EXPECT_EQ(tool.getPreviousStep(), 2);
  tool.goToStep(1);
  EXPECT_TRUE(tool.isStep(1, true));
  EXPECT_EQ(tool.getCurrentHelp(), "help-1");
  // Step 2 has a help text too and was entered without showing it, so goToStep alone puts nothing
  // in the status. The ASSERT guards the index below.
  ASSERT_EQ(shown("informationStatus").size(), 1u);
  EXPECT_EQ(shown("informationStatus")[0], L"help-1");
}

TEST_F(ToolTest, ParametersAreFoundInAnyCaseAndListenedTo) {
  Scheduler scheduler;
  scheduler.addStep(0, "s");
  Param* radius = scheduler.addParam("radius", Param::e_float, "Radius", 0);
  Param* mode = scheduler.addOption("mode", Param::e_int, "Mode", 0);
  StepTool tool(&scheduler);
  EXPECT_EQ(tool.getParam("RaDiUs", true), radius);
  EXPECT_EQ(tool.getParam("radius", true), radius);
  EXPECT_EQ(tool.getOption("MODE", true), mode);
  // Counts listening calls, not distinct parameters: radius twice and mode once make 3.
  EXPECT_EQ(tool.getNumberOfListenedParams(), 3);
  EXPECT_EQ(tool.getParam("mode", false), nullptr);  // options are not step parameters
}

TEST_F(ToolTest, AToolEventWithoutItsWindowEventReachesNoCallback) {
  StepTool tool(nullptr);
  FToolKeyEvent bare;
  tool.keyPressed(bare);
  EXPECT_EQ(tool.keys, 0);
  EXPECT_FALSE(bare.isConsumed());

  wxKeyEvent key(wxEVT_KEY_DOWN);
  FToolKeyEvent withKey;
  // The tool event only points to the wx event, which therefore has to outlive it.
  withKey.setWxEvent(&key);
  tool.keyPressed(withKey);
  EXPECT_EQ(tool.keys, 1);
  EXPECT_TRUE(withKey.isConsumed());

  wxMouseEvent press(wxEVT_LEFT_DOWN);
  FToolMouseEvent click;
  click.setWxEvent(&press);
  tool.mouseClicked(click);
  EXPECT_EQ(tool.buttons, 1);
  // The callback did run, but it answered false; consumption follows the answer and not the call.
  EXPECT_FALSE(click.isConsumed());
}

TEST_F(ToolTest, KindsComeFromTheDatabaseCategoryInAnyCase) {
  ToolInfo* info = database->createToolInfo("helper-tool");
  info->category = "MASTER-ACCESSORY";
  // The entry must be in the database before the kind is asked for, since the tool itself knows
  // only its id.
  database->addTool(info);
  ToolInfo* transform = database->createToolInfo("move-tool");
  transform->category = "transformation";
  database->addTool(transform);

  StepTool accessory(nullptr);
  accessory.m_id = "helper-tool";
  StepTool mover(nullptr);
  // Differs in case from the stored id and is still found.
  mover.m_id = "Move-Tool";
  StepTool plain(nullptr);
  EXPECT_TRUE(accessory.isMasterAccessory());
  EXPECT_FALSE(accessory.isTransformationTool());
  EXPECT_TRUE(mover.isTransformationTool());
  EXPECT_FALSE(plain.isMasterAccessory());
  // This tool has no entry in the database, and it counts as a scene modifier without one.
  EXPECT_TRUE(plain.isSceneModifierTool());

  class Asker : public ScriptedTool {
  public:
    Asker() : ScriptedTool("asker") {}
    using ScriptedTool::howToCallTool;
  };
  Asker master;
  ScriptedTool selection("select");
  selection.selection = true;
  // Accessories and selection tools go on top of the asking master, so its work is kept. An
  // ordinary tool replaces it, with validation.
  EXPECT_EQ(master.howToCallTool(&accessory), e_tsopPushMaster);
  EXPECT_EQ(master.howToCallTool(&selection), e_tsopPushMaster);
  EXPECT_EQ(master.howToCallTool(&plain), e_tsopReplaceValidate);
}

TEST_F(ToolTest, TheBaseToolRefusesToStartOrEndAndAcceptsSubTools) {
  // The using-declarations make protected hooks public, so the test can call them without a
  // manager.
  class OpenBase : public BaseTool {
  public:
    using BaseTool::canEndInTool;
    using BaseTool::canEndSubTool;
    using BaseTool::canStartInTool;
    using BaseTool::onAbort;
    using BaseTool::onValidate;
  };
  OpenBase base;
  StepTool other(nullptr);
  EXPECT_FALSE(base.canStartInTool(&other));
  // These refusals are what keeps the base tool at the bottom of the stack when the manager tries
  // to validate or abort it.
  EXPECT_FALSE(base.canEndInTool(&other));
  EXPECT_FALSE(base.onValidate());
  EXPECT_FALSE(base.onAbort());
  EXPECT_TRUE(base.canEndSubTool(&other));
  EXPECT_TRUE(base.canStartSubTool(&other));
}

TEST_F(ToolTest, LocksCountAndCopiesStartAfresh) {
  StepTool tool(nullptr);
  tool.lock();
  tool.lock();
  // Two locks need two unlocks; after the first one the tool is still locked.
  tool.unlock();
  EXPECT_TRUE(tool.isLocked());
  tool.unlock();
  EXPECT_FALSE(tool.isLocked());

  tool.goToStep(3);
  tool.setMaster(false);
  tool.setCallMode("mode");
  // The state that belongs to a run is not copied: step 3 becomes 0, the subtool becomes a master
  // again and the call mode is empty.
  StepTool copy(tool);
  EXPECT_TRUE(copy.isMaster());
  EXPECT_EQ(copy.getCurrentStep(), 0);
  EXPECT_TRUE(copy.getCallMode().empty());
  EXPECT_FALSE(copy.isInToolStack());
}

TEST_F(ToolTest, FeedbackFailuresAreReported) {
  StepTool tool(nullptr);
  tool.openFeedback(nullptr);
  EXPECT_EQ(shown("errorDialog"), std::vector<std::wstring>{L"Can't open feedback"});
  EXPECT_EQ(Tool::checkCompatibilityVersion(2, 5, 1, false), false);
  Tool::badCompatibilityVersion();
  // Only one information dialog is recorded, so the failed version check before it was silent.
  EXPECT_EQ(shown("informationDialog"), std::vector<std::wstring>{L"TOOL NOT COMPATIBLE"});
}

TEST_F(ToolTest, APushTheManagerRefusesIsReportedAsAnInvalidStack) {
  StepTool tool(nullptr);
  ScriptedTool* flat = new ScriptedTool("flat");
  flat->ref();
  flat->accepts3D = false;
  // The push goes through the tool to the installed manager, and the tool turns the manager's
  // false into an error dialog.
  EXPECT_FALSE(tool.pushMasterTool(flat));
  flat->unref();
  EXPECT_EQ(shown("errorDialog"), std::vector<std::wstring>{L"toolmgr-invalid-toolstack"});
}
