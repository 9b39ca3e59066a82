/*
 * Checks how raw mouse, key and timer events become the clicks, long clicks and double clicks that
 * tools receive. Each test pushes a recording tool named "t", feeds events through mouse(), key()
 * and fireTimer(), and compares the tool's journal, read with got("t"), with the expected lines. A
 * press opens a waiting step that a release, a later motion or the timer resolves, so the order
 * and the times of the events decide the outcome. The last tests send wxWidgets events straight to
 * the manager's own handlers.
 */
#include "framework/views/tests/ModifierMasks.h"
#include "framework/views/tests/ToolEventTestSupport.h"

using Lines = std::vector<std::string>;

using ViewTests::kAlt;

namespace {
constexpr int kLeftDown = 0x10;
}  // namespace

TEST_F(ToolEventTest, ClickSequencesOfTheLeftAndRightButtons) {
  struct Step {
    int code;  // 0: the timer fires
    int button;
    int modifiers;
    int32_t time;
  };
  // Codes 6, 7 and 9 are press, release and double-click press. A short click is reported just
  // before its release, and a double click comes at the second press's release. With the camera
  // modifier no timer runs, so a release after 900 ms still clicks. The middle button gives a
  // press and a release without a click, and its double-click press gives nothing.
  const struct {
    const char* name;
    std::vector<Step> steps;
    Lines expected;
  } cases[] = {
      {"click", {{6, 1, kLeftDown, 0}, {7, 1, 0, 50}}, {"pressed 1", "clicked 1", "released 1"}},
      {"right click", {{6, 3, 0x20, 0}, {7, 3, 0, 50}}, {"pressed 3", "clicked 3", "released 3"}},
      {"double click",
       {{6, 1, kLeftDown, 0}, {7, 1, 0, 50}, {9, 1, kLeftDown, 100}, {7, 1, 0, 150}},
       {"pressed 1", "clicked 1", "released 1", "double-clicked 1", "released 1"}},
      {"long click at the timer",
       {{6, 1, kLeftDown, 0}, {0, 0, 0, 0}, {7, 1, 0, 400}},
       {"pressed 1", "long-started 1", "long-ended 1", "released 1"}},
      {"long double click",
       {{6, 1, kLeftDown, 0}, {7, 1, 0, 50}, {9, 1, kLeftDown, 100}, {0, 0, 0, 0}, {7, 1, 0, 500}},
       {"pressed 1", "clicked 1", "released 1", "long-started 1", "long-ended 1", "released 1"}},
      {"camera modifier", {{6, 1, kLeftDown | kAlt, 0}, {7, 1, kAlt, 900}},
       {"pressed 1", "clicked 1", "released 1"}},
      {"middle", {{6, 2, 0x40, 0}, {7, 2, 0, 900}}, {"pressed 2", "released 2"}},
      {"middle double click press", {{9, 2, 0x40, 0}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pushInputMaster("t");
    for (const Step& step : c.steps) {
      if (step.code == 0)
        fireTimer();
      else
        mouse(step.code, step.button, step.modifiers, step.time);
    }
    EXPECT_EQ(got("t"), c.expected);
    // Each case pushes its own "t", so click state, tool and journal are dropped here, or they
    // would leak into the next case.
    events().clearEventContext();
    manager->abortTool("");
    journal().clear();
  }
}

TEST_F(ToolEventTest, ALongClickReachesTheToolsWithTheNextEvent) {
  pushInputMaster("t");
  mouse(6, 1, kLeftDown, 1000);
  EXPECT_TRUE(events().IsRunning());
  fireTimer();
  EXPECT_FALSE(events().IsRunning());
  // The timer alone sends nothing to the tool; the long start is held until the next event, here a
  // key, and is delivered ahead of it.
  EXPECT_EQ(got("t"), Lines{"pressed 1"});
  key(1, 0, 1300);
  EXPECT_EQ(got("t"), (Lines{"pressed 1", "long-started 1", "key-pressed 0"}));
}

TEST_F(ToolEventTest, AMotionAtTheDelayStartsTheLongClickFirstEqualCounts) {
  pushInputMaster("t");
  mouse(6, 1, kLeftDown, 1000);
  // The press was at 1000, so 1199 is 199 ms later and still waits, while 1200 is exactly 200 ms
  // later and starts the long click before the motion is passed on.
  mouse(2, 0, kLeftDown, 1199);
  EXPECT_EQ(got("t"), (Lines{"pressed 1", "moved 0"}));
  mouse(2, 0, kLeftDown, 1200);
  EXPECT_EQ(got("t"), (Lines{"pressed 1", "moved 0", "long-started 1", "moved 0"}));
  mouse(7, 1, 0, 1300);
  EXPECT_EQ(got("t").back(), "released 1");
}

TEST_F(ToolEventTest, AButtonlessMotionResolvesALostRelease) {
  pushInputMaster("t");
  mouse(6, 1, kLeftDown, 0);
  // A motion with no button in its modifiers means the release never arrived. The step ends as a
  // click and the timer stops, but no release is made up for the tool.
  mouse(1, 0, 0, 20);
  EXPECT_EQ(got("t"), (Lines{"pressed 1", "clicked 1", "moved 0"}));
  EXPECT_FALSE(events().IsRunning());
  EXPECT_FALSE(events().isInWFCTStep());
}

TEST_F(ToolEventTest, ACameraModifierPressNeverStartsTheTimer) {
  pushInputMaster("t");
  mouse(6, 1, kLeftDown | kAlt, 0);
  EXPECT_FALSE(events().IsRunning());
  mouse(2, 0, kLeftDown | kAlt, 5000);
  EXPECT_EQ(got("t"), (Lines{"pressed 1", "moved 0"}));
}

TEST_F(ToolEventTest, TheMotionListHoldsOnlyTheWaitingStepsMotions) {
  pushInputMaster("t");
  // A drag before the press is not collected. The press opens the step, the drags at 20 and 30
  // give two entries, and the release empties the list, so the press at 50 starts from none.
  mouse(2, 0, kLeftDown, 0);
  EXPECT_EQ(events().getMotionEventInWFCTStep().size(), 0);
  mouse(6, 1, kLeftDown, 10);
  mouse(2, 0, kLeftDown, 20);
  mouse(2, 0, kLeftDown, 30);
  EXPECT_TRUE(events().isInWFCTStep());
  EXPECT_EQ(events().getMotionEventInWFCTStep().size(), 2);
  // The stored motion reads as kind 1 although it was sent as kind 2.
  EXPECT_EQ(events().getMotionEventInWFCTStep()[0].getMouseEvent(), 1);
  mouse(7, 1, 0, 40);
  EXPECT_EQ(events().getMotionEventInWFCTStep().size(), 0);
  mouse(6, 1, kLeftDown, 50);
  EXPECT_EQ(events().getMotionEventInWFCTStep().size(), 0);
}

TEST_F(ToolEventTest, AKeyMakesOneToolKeyEventAndLeavesTheClickState) {
  pushInputMaster("t");
  mouse(6, 1, kLeftDown, 0);
  key(1, 65, 10);
  EXPECT_TRUE(events().IsRunning());
  EXPECT_TRUE(events().isInWFCTStep());
  EXPECT_EQ(got("t"), (Lines{"pressed 1", "key-pressed 65"}));
  mouse(7, 1, 0, 20);
  EXPECT_EQ(got("t").at(2), "clicked 1");
}

TEST_F(ToolEventTest, TheClickStartIsKept) {
  pushInputMaster("t");
  mouse(6, 3, 0x20 | 0x01, 3);
  EXPECT_EQ(events().getModifiersAtLastClick().getMask(), 0x21);
  // mouse() is given no position, so (13, 20) is the one the helper makes up for this press.
  EXPECT_EQ(events().getMousePositionAtLastClick(), Vector2s(13, 20));
}

TEST_F(ToolEventTest, AConsumedToolEventConsumesTheViewsEvent) {
  InputTool* tool = pushInputMaster("t");
  tool->consumeOn = "released 1";
  EXPECT_FALSE(mouse(6, 1, kLeftDown, 0));
  EXPECT_TRUE(mouse(7, 1, 0, 10));
}

// A tool that runs a modal dialog re-enters the manager; the outer event stays consumable.
TEST_F(ToolEventTest, AReenteredManagerGivesTheOuterEventBack) {
  InputTool* tool = pushInputMaster("t");
  // The hook sends a key event while the press is still being handled. The press must be the
  // handled event again afterwards, or the tool's consumption would not reach it.
  tool->hook = [this] { key(1, 13, 1); };
  tool->consumeOn = "pressed 1";
  EXPECT_TRUE(mouse(6, 1, kLeftDown, 0));
  EXPECT_EQ(FToolEventManager::getHandledEvent(), nullptr);
}

TEST_F(ToolEventTest, KeyPressesCarryNoKeyCodeKeyReleasesDo) {
  pushInputMaster("t");
  wxKeyEvent down(wxEVT_KEY_DOWN);
  down.m_keyCode = 'A';
  // The qualified names run FToolManager's own handlers even where a derived manager overrides
  // them.
  manager->FToolManager::keyboardCB(down);
  wxKeyEvent up(wxEVT_KEY_UP);
  up.m_keyCode = 'A';
  manager->FToolManager::keyboardUpCB(up);
  EXPECT_EQ(got("t"), (Lines{"key-pressed 0", "key-released 65"}));
}

TEST_F(ToolEventTest, ToolkitButtonsBecomePressReleaseAndDoubleClick) {
  pushInputMaster("t");
  wxMouseEvent press(wxEVT_LEFT_DOWN);
  press.SetLeftDown(true);
  manager->FToolManager::buttonCB(press);
  wxMouseEvent release(wxEVT_LEFT_UP);
  manager->FToolManager::buttonCB(release);
  wxMouseEvent second(wxEVT_LEFT_DCLICK);
  second.SetLeftDown(true);
  manager->FToolManager::buttonCB(second);
  wxMouseEvent last(wxEVT_LEFT_UP);
  manager->FToolManager::buttonCB(last);
  EXPECT_EQ(got("t"), (Lines{"pressed 1", "clicked 1", "released 1", "double-clicked 1",
                             "released 1"}));
  // The handler rewrites the type of the event it is given, so the release that ends the double
  // click comes back as wxEVT_LEFT_DCLICK.
  EXPECT_EQ(last.GetEventType(), wxEVT_LEFT_DCLICK);
}
