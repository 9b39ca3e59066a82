/*
 * Checks how a Scheduler numbers its steps, lists parameters, options and accessories under them,
 * and answers for steps and names that do not exist. Each test fills its own local Scheduler and
 * queries it directly. The fixture installs a recording message manager before the test body runs,
 * so a warning can be read back as data. Expected positions follow the order of the add calls, so
 * moving an add call changes the results.
 */
#include "framework/views/Scheduler.h"
#include "framework/testing/RecordingMessageManager.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

class SchedulerTest : public ::testing::Test {
protected:
  void SetUp() override {
    messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(messages);
  }
  void TearDown() override { KMessageServer::destroy(); }

  // A scheduler with the steps 0 .. count - 1.
  static void addSteps(Scheduler& scheduler, int count) {
    for (int i = 0; i < count; ++i) scheduler.addStep(i, wxString::Format("step-%d", i));
  }

  RecordingMessageManager* messages = nullptr;
};

TEST_F(SchedulerTest, ATakenStepIsRefusedWithAWarning) {
  Scheduler scheduler;
  EXPECT_TRUE(scheduler.addStep(0, "first"));
  EXPECT_TRUE(scheduler.addStep(1, "second"));
  // Position 1 is already taken, so the count stays at 2 and the single warning carries the text
  // of the refused step.
  EXPECT_FALSE(scheduler.addStep(1, "again"));
  EXPECT_EQ(scheduler.getNumberOfSteps(), 2);
  ASSERT_EQ(messages->calls.size(), 1u);
  EXPECT_EQ(messages->calls[0].operation, "warningDialog");
  EXPECT_EQ(messages->calls[0].text, L"bad-step : again");
}

TEST_F(SchedulerTest, ANewStepTakesTheNextPosition) {
  Scheduler scheduler;
  scheduler.addStep(0, "a");
  // The requested position is not kept: with one step present the new one lands at 1, so step 5
  // does not exist and "b" is the help of step 1.
  scheduler.addStep(5, "b");
  EXPECT_TRUE(scheduler.checkStep(1));
  EXPECT_FALSE(scheduler.checkStep(5));
  EXPECT_FALSE(scheduler.checkStep(-1));
  EXPECT_EQ(scheduler.getHelp(1), "b");
  // A step that does not exist has a help of one space.
  EXPECT_EQ(scheduler.getHelp(2), " ");
  // -1 marks a missing step, while an existing step without entries counts 0.
  EXPECT_EQ(scheduler.getNumberOfParams(2), -1);
  EXPECT_EQ(scheduler.getNumberOfAccessories(2), -1);
}

TEST_F(SchedulerTest, ParametersAreListedPerStepAndFoundInAnyCase) {
  Scheduler scheduler;
  addSteps(scheduler, 3);
  // The trailing numbers are steps. "radius" goes into 0 and 2, and its -1 adds nothing, since
  // step 1 stays empty. "twice" names step 0 two times and is listed two times, which makes three
  // entries there.
  Param* radius = scheduler.addParam("radius", Param::e_float, "Radius", 0, 2, -1);
  Param* twice = scheduler.addParam("twice", Param::e_int, "Twice", 0, 0);
  // Step 7 lies beyond the three steps: the parameter is still created and returned, but no step
  // lists it and the lookup by name misses it.
  Param* nowhere = scheduler.addParam("nowhere", Param::e_int, "Nowhere", 7);
  ASSERT_NE(radius, nullptr);
  EXPECT_EQ(scheduler.getNumberOfParams(0), 3);
  EXPECT_EQ(scheduler.getParam(0, 0), radius);
  EXPECT_EQ(scheduler.getParam(0, 1), twice);
  EXPECT_EQ(scheduler.getParam(0, 2), twice);
  EXPECT_EQ(scheduler.getNumberOfParams(1), 0);
  EXPECT_EQ(scheduler.getParam(2, 0), radius);
  EXPECT_EQ(scheduler.getParam(2, 1), nullptr);
  EXPECT_EQ(scheduler.getParam(-1, 0), nullptr);
  EXPECT_EQ(scheduler.getParam("RADIUS"), radius);
  EXPECT_EQ(scheduler.getParam("nowhere"), nullptr);
  EXPECT_NE(nowhere, nullptr);
  // Destruction deletes each parameter once, the unlisted one too (the sanitizers check).
}

TEST_F(SchedulerTest, OptionsAreActiveInTheirStepsAndGlobalOnesEverywhere) {
  Scheduler scheduler;
  addSteps(scheduler, 4);
  Param* steps13 = scheduler.addOption("mode", Param::e_int, "Mode", 1, 3);
  EXPECT_EQ(scheduler.getActiveOption(3), steps13);
  EXPECT_EQ(scheduler.getActiveOption(2), nullptr);
  // An option keeps its empty entries: step -1 finds the first option that has one.
  EXPECT_EQ(scheduler.getActiveOption(-1), steps13);

  Scheduler withGlobal;
  addSteps(withGlobal, 4);
  Param* global = withGlobal.addGlobalOption("snap", Param::e_bool, "Snap");
  withGlobal.addOption("mode", Param::e_int, "Mode", 1, 3);
  // Both options apply in steps 1 and 3, and the global one, added first, is the answer there.
  for (int step : {0, 1, 2, 3}) EXPECT_EQ(withGlobal.getActiveOption(step), global);
  EXPECT_EQ(withGlobal.checkOption("MODE"), 1);
  EXPECT_EQ(withGlobal.checkOption("none"), -1);
  EXPECT_EQ(withGlobal.getOption("Snap"), global);
  EXPECT_EQ(withGlobal.getOption(2), nullptr);
  EXPECT_EQ(withGlobal.getOption(-1), nullptr);
  EXPECT_EQ(withGlobal.getNumberOfOptions(), 2);
}

TEST_F(SchedulerTest, AccessoriesFollowTheirStepsAndTheirEnabledFlags) {
  Scheduler scheduler;
  addSteps(scheduler, 3);
  // Step -1 lists the accessory in all three steps. Step 9 lists it in none, although the call
  // still returns true.
  EXPECT_TRUE(scheduler.addAccessory("close", "close-help", -1, "close-n", "close-help-2"));
  EXPECT_TRUE(scheduler.addAccessory("only-one", "h", 1, "n", "h2"));
  EXPECT_TRUE(scheduler.addAccessory("nowhere", "h", 9, "n", "h2"));
  for (int step : {0, 1, 2}) EXPECT_EQ(scheduler.getAccessory(step, 0)->name, "close");
  EXPECT_EQ(scheduler.getNumberOfAccessories(1), 2);
  EXPECT_EQ(scheduler.getNumberOfAccessories(2), 1);
  EXPECT_EQ(scheduler.getAccessory("NOWHERE"), nullptr);

  // The enabled flag is kept per step, so this leaves steps 0 and 2 alone; -1 reaches them all.
  scheduler.disableAccessory("CLOSE", 1);
  EXPECT_TRUE(scheduler.getAccessory(0, 0)->enabled);
  EXPECT_FALSE(scheduler.getAccessory(1, 0)->enabled);
  EXPECT_TRUE(scheduler.getAccessory(2, 0)->enabled);
  scheduler.disableAccessory("close", -1);
  for (int step : {0, 1, 2}) EXPECT_FALSE(scheduler.getAccessory(step, 0)->enabled);
  scheduler.enableAccessory("close", 2);
  EXPECT_TRUE(scheduler.getAccessory(2, 0)->enabled);
}
