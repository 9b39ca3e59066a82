/*
 * Checks the order in which a tool manager offers an event to feedbacks and tools, and what stops
 * it on the way. Events go to the visible feeds of a tool from the last opened down, and to the
 * sub-tool before the master; a grabbing feed, a consuming tool or a changed tool stack cuts the
 * walk short. Other tests cover UV views, exceptions thrown by tools and the view server's change
 * notices. Feeds and tools write to one shared journal, which tests clear after setup so that only
 * the event under test is compared.
 */
#include "framework/foundation/Framework.h"
#include "framework/services/FViewServer.h"
#include "framework/views/FViewManager.h"
#include "framework/views/tests/ToolEventTestSupport.h"

using Lines = std::vector<std::string>;

namespace {

// Notes presses and before-draw calls under its own name. Grabbing is fixed at construction and
// decides whether feeds below it still get the event.
class PressFeed : public Feedback {
public:
  PressFeed(const std::string& name, bool grabs) : m_name(name) { setGrabbing(grabs); }
  void mousePressed(FToolMouseEvent&) override { note(m_name + ":pressed"); }
  void onBeforeDraw() override { note(m_name + ":before-draw"); }

private:
  std::string m_name;
};

// A view that tests hold by one reference.
FView* makeView(bool uv) {
  auto* view = new FView(nullptr);
  view->ref();
  view->setUV(uv);
  return view;
}

}  // namespace

class FToolManagerTest : public ToolEventTest {
protected:
  void TearDown() override {
    // The view server goes before the base fixture's own teardown.
    FViewServer::destroy();
    ToolEventTest::TearDown();
  }
  void press(void* source = nullptr) { mouse(6, 1, 0x10, 0, source); }
};

TEST_F(FToolManagerTest, AGrabbingFeedGetsTheEventAndNoFeedBelowItDoes) {
  InputTool* tool = pushInputMaster("t");
  // The feed opened last is asked first, so "grab" hides the press from "low". Grabbing holds back
  // feeds only: the tool still receives the press.
  tool->openFeedback(new PressFeed("low", false));
  tool->openFeedback(new PressFeed("grab", true));
  journal().clear();
  press();
  EXPECT_EQ(linesOf("grab:"), Lines{"grab:pressed"});
  EXPECT_EQ(linesOf("low:"), Lines{});
  EXPECT_EQ(got("t"), Lines{"pressed 1"});
}

TEST_F(FToolManagerTest, InvisibleFeedsArePassedOver) {
  InputTool* tool = pushInputMaster("t");
  auto* low = new PressFeed("low", false);
  tool->openFeedback(low);
  // This feed would grab if it were shown, so "low" getting the press proves that hiding takes it
  // out of the walk.
  auto* hidden = new PressFeed("hidden", true);
  tool->openFeedback(hidden);
  hidden->hide();
  journal().clear();
  press();
  EXPECT_EQ(linesOf("low:"), Lines{"low:pressed"});
  EXPECT_EQ(linesOf("hidden:"), Lines{});
}

TEST_F(FToolManagerTest, AConsumingSubToolKeepsTheEventFromTheMasterAndLockedToolsArePassed) {
  InputTool* master = pushInputMaster("m");
  auto* sub = new InputTool("s");
  sub->setMaster(false);
  sub->ref();
  ASSERT_TRUE(manager->pushSubTool(sub));
  // The manager holds its own reference after the push, which is why the sub-tool can still be
  // used below.
  sub->unref();
  journal().clear();
  sub->lock();
  press();
  EXPECT_EQ(got("s"), Lines{});
  EXPECT_EQ(got("m"), Lines{"pressed 1"});
  sub->unlock();
  // The release yields two tool events, "clicked 1" and "released 1". Only the second is consumed,
  // so the click still reaches the master and the release does not.
  sub->consumeOn = "released 1";
  mouse(7, 1, 0, 10);
  EXPECT_EQ(got("s"), (Lines{"clicked 1", "released 1"}));
  EXPECT_EQ(got("m"), (Lines{"pressed 1", "clicked 1"}));
  (void)master;
}

TEST_F(FToolManagerTest, AThreeDimensionalMasterGetsNothingFromAUVViewAndEndsWhenOneIsSelected) {
  FViewServer::build();
  FView* flat = makeView(false);
  FView* uv = makeView(true);
  pushInputMaster("t");
  press(uv);
  EXPECT_EQ(got("t"), Lines{});
  // Drops the click state left by the press in the UV view, so that the next press starts afresh.
  events().clearEventContext();
  press(flat);
  EXPECT_EQ(got("t"), Lines{"pressed 1"});
  FViewServer::setSelectedView(flat);
  EXPECT_EQ(idOf(manager->getCurrentMasterTool()), "t");
  FViewServer::setSelectedView(uv);
  EXPECT_NE(idOf(manager->getCurrentMasterTool()), "t");
  // The server lets go of the view before the test gives up its reference.
  FViewServer::setSelectedView(nullptr);
  flat->unref();
  uv->unref();
}

TEST_F(FToolManagerTest, AUVMasterWorksInAUVView) {
  FView* uv = makeView(true);
  InputTool* tool = pushInputMaster("t");
  tool->uv = true;
  press(uv);
  EXPECT_EQ(got("t"), Lines{"pressed 1"});
  uv->unref();
}

TEST_F(FToolManagerTest, AThrowingToolIsReportedAndTheNextEventStillReachesTools) {
  InputTool* tool = pushInputMaster("t");
  tool->throwOn = "pressed 1";
  press();
  // The message key is the keyboard one even though a mouse press caused the exception.
  EXPECT_EQ(shown("errorDialog"), std::vector<std::wstring>{L"exception-keyboard"});
  EXPECT_EQ(Framework::getNumRedraws(), 0);
  // The click state survives the exception: this release still completes the click begun by the
  // press that threw.
  mouse(7, 1, 0, 10);
  EXPECT_EQ(got("t"), (Lines{"pressed 1", "clicked 1", "released 1"}));
}

TEST_F(FToolManagerTest, ModifiersReachFeedsAndToolsWithoutTheAcceptTest) {
  FView* uv = makeView(true);
  InputTool* tool = pushInputMaster("t");
  auto* feed = new PressFeed("f", false);
  tool->openFeedback(feed);
  // The tool refuses events from a UV view, yet its modifiers and its feed's are updated first, so
  // they stay in step with the buttons.
  press(uv);
  EXPECT_EQ(tool->getModifierManager().getModifier().getMask(), 0x10);
  EXPECT_EQ(feed->getModifierManager().getModifier().getMask(), 0x10);
  EXPECT_EQ(got("t"), Lines{});
  uv->unref();
}

TEST_F(FToolManagerTest, ViewChangesReachTheToolsByName) {
  struct AccessoryTool : InputTool {
    AccessoryTool() : InputTool("a") {}
    bool accessoryCB(const wxString& text) override {
      note("a:" + text.ToStdString());
      return true;
    }
  };
  auto* tool = new AccessoryTool;
  tool->ref();
  ASSERT_TRUE(manager->pushMasterTool(tool));
  tool->unref();
  FViewServer::build();
  FView* view = makeView(false);
  journal().clear();
  FViewServer::setCurrentView(view);
  FViewServer::setSelectedView(view);
  // Each change is announced before and after it happens, as a text handed to accessoryCB().
  EXPECT_EQ(linesOf("a:"), (Lines{"a:before-change-current-view", "a:after-change-current-view",
                                  "a:before-change-selected-view",
                                  "a:after-change-selected-view"}));
  FViewServer::setCurrentView(nullptr);
  FViewServer::setSelectedView(nullptr);
  view->unref();
}

TEST_F(FToolManagerTest, BeforeDrawGoesToTheVisibleFeedsThenTheTools) {
  InputTool* tool = pushInputMaster("t");
  tool->openFeedback(new PressFeed("f", false));
  journal().clear();
  manager->onBeforeDraw();
  EXPECT_EQ(linesOf("f:"), Lines{"f:before-draw"});
}

TEST_F(FToolManagerTest, AToolThatPushesASubToolEndsTheWalk) {
  pushInputMaster("m");
  auto* sub = new InputTool("s");
  sub->setMaster(false);
  sub->ref();
  ASSERT_TRUE(manager->pushSubTool(sub));
  sub->unref();
  // Runs in the middle of the walk and changes the tool stack under it. The walk must stop there,
  // so the master "m" does not see the press.
  sub->hook = [this] {
    auto* next = new InputTool("n");
    next->setMaster(false);
    next->ref();
    manager->pushSubTool(next);
    next->unref();
  };
  journal().clear();
  press();
  EXPECT_EQ(got("s"), Lines{"pressed 1"});
  EXPECT_EQ(got("m"), Lines{});
}

TEST_F(FToolManagerTest, AThrowingDrawIsReportedOnce) {
  struct DrawingTool : InputTool {
    DrawingTool() : InputTool("d") {}
    void draw(FView*) override { throw std::runtime_error("draw failure"); }
  };
  auto* tool = new DrawingTool;
  tool->ref();
  ASSERT_TRUE(manager->pushMasterTool(tool));
  tool->unref();
  // A null view is enough, since the tool throws before using it.
  manager->draw(nullptr);
  EXPECT_EQ(shown("errorDialog"), std::vector<std::wstring>{L"exception-draw-tool"});
}
