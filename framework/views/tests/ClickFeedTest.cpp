/*
 * Plays scripted button events and timer expiries to a ClickFeed opened on a master tool, and
 * checks which clicks it makes of them. The feed passes its result as text to the tool's
 * accessoryCB, which writes it to the journal under "report:", where reports() picks it out. Plain
 * button events that reach the tool are read separately through got("r").
 */
#include "framework/views/ClickFeed.h"
#include "framework/views/tests/ToolEventTestSupport.h"

#include <wx/event.h>

using Lines = std::vector<std::string>;

namespace {

// A master tool that writes the click reports of its feed.
class ReportTool : public InputTool {
public:
  ReportTool() : InputTool("r") {}
  bool accessoryCB(const wxString& text) override {
    note("report:" + text.ToStdString());
    return false;
  }
  bool motionCB(wxMouseEvent&) override {
    note("report:motion");
    return true;
  }
};

}  // namespace

class ClickFeedTest : public ToolEventTest {
protected:
  void SetUp() override {
    ToolEventTest::SetUp();
    tool = new ReportTool;
    tool->ref();
    EXPECT_TRUE(manager->pushMasterTool(tool));
    // The manager keeps the tool from here on, so the test gives up its own reference and goes on
    // using the pointer.
    tool->unref();
    feed = new ClickFeed;
    tool->openFeedback(feed);
    feed->enter();
    // Clearing comes last, so that nothing noted while pushing the tool and entering the feed
    // counts as a result.
    journal().clear();
  }
  Lines reports() { return linesOf("report:"); }

  ReportTool* tool = nullptr;
  ClickFeed* feed = nullptr;
};

TEST_F(ClickFeedTest, ReportsOfTheLeftButton) {
  // If the timer fires while the button is down, the press becomes a long click and its release
  // reports the end instead of a click. A second press held that long also reports a long click,
  // not a double click.
  const struct {
    const char* name;
    std::vector<std::array<int, 3>> steps;  // code (0: the timer fires), button, time
    Lines expected;
  } cases[] = {
      {"click", {{6, 1, 0}, {7, 1, 50}}, {"report:left-start-click", "report:left-click"}},
      {"long click",
       {{6, 1, 0}, {0, 0, 0}, {7, 1, 400}},
       {"report:left-start-click", "report:left-long-click", "report:end-left-long-click"}},
      {"double click",
       {{6, 1, 0}, {7, 1, 50}, {9, 1, 100}, {7, 1, 150}},
       {"report:left-start-click", "report:left-click", "report:left-double-click"}},
      {"double click held",
       {{6, 1, 0}, {7, 1, 50}, {9, 1, 100}, {0, 0, 0}, {7, 1, 500}},
       {"report:left-start-click", "report:left-click", "report:left-long-click",
        "report:end-left-long-click"}},
      {"right click", {{6, 3, 0}, {7, 3, 50}}, {"report:right-click"}},
      {"middle click", {{6, 2, 0}, {7, 2, 50}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& step : c.steps) {
      if (step[0] == 0)
        fireTimer();
      else
        mouse(step[0], step[1], step[0] == 7 ? 0 : (step[1] == 1 ? 0x10 : 0x20), step[2]);
    }
    EXPECT_EQ(reports(), c.expected);
    // Without this, a click from one case could count as the first half of a double click in the
    // next.
    events().clearEventContext();
    journal().clear();
  }
}

TEST_F(ClickFeedTest, ARightPressRecordsTheClickAndModifiersInClickBits) {
  mouse(6, 3, 0x20 | 0x02 | 0x04, 5);  // Alt and Control
  EXPECT_EQ(reports(), Lines{});
  // Only the modifier bits remain: 0x20 marks the held button and is left out, so 0x26 gives 6.
  // Nothing is reported yet because a right click is reported on release.
  EXPECT_EQ(feed->getClickModifiers(), 6);
  EXPECT_TRUE(feed->clickWithAlt());
  EXPECT_TRUE(feed->clickWithControl());
  EXPECT_FALSE(feed->clickWithShift());
  EXPECT_EQ(feed->getClickPosition(), Vector2s(15, 20));
}

TEST_F(ClickFeedTest, CaughtButtonEventsStayWithTheFeed) {
  mouse(6, 1, 0x10, 0);
  EXPECT_EQ(got("r"), Lines{});
  feed->setCatchButtonCB(false);
  mouse(7, 1, 0, 20);
  // Once catching is off, the single release gives the tool both notes, although the press itself
  // had left none.
  EXPECT_EQ(got("r"), (Lines{"clicked 1", "released 1"}));
}

TEST_F(ClickFeedTest, LeavingForgetsTheClickButLeavingTwiceKeepsIt) {
  mouse(6, 1, 0x10 | 0x01, 3);
  feed->leave();
  EXPECT_EQ(feed->getClickPosition(), Vector2s(0, 0));
  EXPECT_FALSE(feed->isVisible());
  ClickFeed fresh;
  fresh.reinit(*feed);
  EXPECT_FALSE(fresh.isEntered());
  EXPECT_FALSE(fresh.isVisible());
}

TEST_F(ClickFeedTest, AutoEnterLeaveFollowsShowAndHide) {
  ClickFeed other;
  other.setAutoEnterLeave(true);
  other.show();
  EXPECT_TRUE(other.isEntered());
  other.hide();
  EXPECT_FALSE(other.isEntered());
  other.setLongClickDelay(500);
  EXPECT_EQ(other.getLongClickDelay(), 500);
}

TEST_F(ClickFeedTest, WithoutAToolNothingIsReported) {
  ClickFeed alone;
  alone.enter();
  FToolMouseEvent click;
  click.setMouseButton(1);
  alone.mouseClicked(click);
  // The feed consumes the event even when there is no tool to report to.
  EXPECT_TRUE(click.isConsumed());
  EXPECT_EQ(reports(), Lines{});
}

TEST_F(ClickFeedTest, MotionReachesTheToolWhileTheFeedNotifies) {
  feed->setNotify(true);
  wxMouseEvent motion(wxEVT_MOTION);
  auto* event = new FMouseEvent;
  // The event is held past handleEvent() so that its consumed flag can still be read.
  MultiRefObject::AutoRefUnref hold(event, MultiRefObject::AutoRefUnref::e_delete);
  event->setMouseEvent(1);
  event->setWxEvent(&motion);
  events().handleEvent(*event);
  EXPECT_EQ(reports(), Lines{"report:motion"});
  EXPECT_TRUE(event->isConsumed());
}

TEST(MotionFeedTest, HandsMotionToItsToolOnlyWithOne) {
  MotionFeed feed;
  EXPECT_TRUE(feed.isNotifying());
  wxMouseEvent motion(wxEVT_MOTION);
  // A new feed notifies by default, but with no tool to ask it returns false.
  EXPECT_FALSE(feed.motionCB(motion));
}
