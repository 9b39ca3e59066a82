/*
 * Checks how a split window keeps panes and dividers in one alternating list, shares its space by
 * percentage and limits divider drags. The fixture makes four panes, which the tests hand over
 * with addWindow(); setSize() then turns percentages into pixel sizes, and
 * computeWindowsPercentage2() goes the other way. Both work on the free space, which is the length
 * along the split less the dividers and the panes of forced size.
 */
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/widgets/FSplitWindow.h"
#include "framework/widgets/FSplitWindowItem.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Settles the orientation so that the window can be made from a parent alone. In a vertical split
// the panes are stacked, so heights are shared out and widths follow the window.
class VerticalSplit : public FSplitWindow {
public:
  explicit VerticalSplit(FWindow* parent) : FSplitWindow(parent, VERTICAL) {}
};

class RecordingSplitListener : public FSplitWindowListener {
public:
  void onWindowAdded(FSplitWindowEvent& e) override { heard("added", e); }
  void onWindowRemoved(FSplitWindowEvent& e) override { heard("removed", e); }
  std::vector<std::string> events;
  std::vector<FSplitWindow*> sources;

private:
  // Both callbacks end up here. The two vectors grow together, so the same index in events and
  // sources means the same event.
  void heard(const char* name, FSplitWindowEvent& e) {
    events.emplace_back(name);
    sources.push_back(e.getSplitWindowSource());
    EXPECT_EQ(e.getId(), 0);
  }
};

class FSplitWindowTest : public ::testing::Test {
protected:
  FSplitWindowTest() {
    for (int i = 0; i < 4; ++i) {
      panes.push_back(new HeldWindow<>());
      panes.back()->get()->setId(wxString::Format("pane-%d", i));
    }
  }
  // The split window still refers to the panes added to it, so it has to go first. The vector
  // holds plain pointers, so the panes are deleted by hand afterwards.
  ~FSplitWindowTest() override {
    split.reset();
    for (auto* pane : panes) delete pane;
  }
  FWindow* pane(int i) { return panes[static_cast<size_t>(i)]->get(); }
  // "P" for a pane, "D" for a divider, in list order.
  std::string shape() {
    std::string s;
    for (int i = 0; i < split->getNumberOfItems(); ++i)
      s += split->getSplitWindowItem(i)->getType() == FSplitWindowItem::PANE ? 'P' : 'D';
    return s;
  }

  HeldWindow<VerticalSplit> split;
  std::vector<HeldWindow<>*> panes;
};

}  // namespace

TEST_F(FSplitWindowTest, PanesAndDividersAlternate) {
  RecordingSplitListener listener;
  split->addSplitWindowListener(&listener);
  // A listener added twice is kept once, which is why four panes give four "added" events below
  // and not eight.
  split->addSplitWindowListener(&listener);
  EXPECT_EQ(split->getNumberOfSplitWindowListeners(), 1);
  EXPECT_EQ(split->addWindow(nullptr, 10, -1), nullptr);
  FSplitWindowItem* first = split->addWindow(pane(0), 40, -1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getType(), FSplitWindowItem::PANE);
  EXPECT_EQ(shape(), "P");
  split->addWindow(pane(1), 30, -1);
  split->addWindow(pane(2), 20, -5);  // first
  // The index counts panes and not list entries. The panes stand as 2, 0, 1 at this point, so
  // index 1 puts pane 3 before pane 0 and gives 2, 3, 0, 1. An index of -1 appends, while -5 above
  // went to the front.
  split->addWindow(pane(3), 10, 1);   // before the second pane
  EXPECT_EQ(shape(), "PDPDPDP");
  EXPECT_EQ(split->getNumberOfWindows(), 4);
  EXPECT_EQ(split->getWindow(0), pane(2));
  EXPECT_EQ(split->getWindow(1), pane(3));
  EXPECT_EQ(split->getWindow(2), pane(0));
  EXPECT_EQ(split->getWindow(3), pane(1));
  EXPECT_EQ(split->getWindow(4), nullptr);
  EXPECT_EQ(pane(0)->getParent(), split.get());
  EXPECT_EQ(listener.events, (std::vector<std::string>(4, "added")));
  EXPECT_EQ(listener.sources.front(), split.get());
  // Dividers are the split window's own children, sized by the divider size.
  FWindow* divider = split->getSplitWindowItem(1)->getWindow();
  EXPECT_EQ(divider->getParent(), split.get());
  EXPECT_EQ(divider->getPreferredHeight(), 4);
  EXPECT_EQ(divider->getPreferredWidth(), 247);
  // The split window listens to the mouse on its dividers, so they must have it registered for a
  // drag to reach it.
  EXPECT_EQ(divider->findMouseListener(split.get()), true);
}

TEST_F(FSplitWindowTest, RemovingTheFirstPaneTakesTheDividerAfterItAndSharesItsPercentage) {
  RecordingSplitListener listener;
  split->addSplitWindowListener(&listener);
  split->addWindow(pane(0), 40, -1);
  split->addWindow(pane(1), 30, -1);
  split->addWindow(pane(2), 30, -1);
  // Removing a stranger neither changes the list nor fires an event, as the three "removed"
  // entries at the end confirm.
  split->removeWindow(pane(3));  // not in the list: nothing
  // The freed 40 percent is split between the two panes left, 20 each, which takes them from 30 to
  // 50.
  split->removeWindow(pane(0));
  EXPECT_EQ(shape(), "PDP");
  EXPECT_EQ(split->getWindow(0), pane(1));
  EXPECT_FLOAT_EQ(split->getSplitWindowItem(pane(1))->getWindowPercentage(), 50);
  EXPECT_FLOAT_EQ(split->getSplitWindowItem(pane(2))->getWindowPercentage(), 50);
  EXPECT_EQ(pane(0)->getParent(), split.get());  // the removed window keeps its parent
  // With no pane after the gap, the divider before it goes and pane 1 takes the full 50, ending at
  // 100.
  split->removeWindow(pane(2));
  EXPECT_EQ(shape(), "P");
  EXPECT_FLOAT_EQ(split->getSplitWindowItem(pane(1))->getWindowPercentage(), 100);
  split->removeWindow(pane(1));
  EXPECT_EQ(shape(), "");
  EXPECT_EQ(listener.events, (std::vector<std::string>{"added", "added", "added", "removed", "removed", "removed"}));
}

TEST_F(FSplitWindowTest, RemovingAMiddlePaneSharesWithThePanesFromItsPlaceOn) {
  split->addWindow(pane(0), 10, -1);
  split->addWindow(pane(1), 30, -1);
  split->addWindow(pane(2), 20, -1);
  split->addWindow(pane(3), 40, -1);
  split->removeWindow(pane(1));  // k = 1 of 3 remaining: panes 1 and 2 get 15 each
  EXPECT_EQ(shape(), "PDPDP");
  // The pane before the gap keeps its 10. The two behind it go from 20 to 35 and from 40 to 55, so
  // the total is still 100.
  EXPECT_FLOAT_EQ(split->getSplitWindowItem(pane(0))->getWindowPercentage(), 10);
  EXPECT_FLOAT_EQ(split->getSplitWindowItem(pane(2))->getWindowPercentage(), 35);
  EXPECT_FLOAT_EQ(split->getSplitWindowItem(pane(3))->getWindowPercentage(), 55);
}

TEST_F(FSplitWindowTest, HalvesOfAnOddFreeSpaceRoundTheFirstUp) {
  split->addWindow(pane(0), 50, -1);
  split->addWindow(pane(1), 50, -1);
  split->setSize(300, 105);  // 101 free beside the 4-pixel divider
  EXPECT_EQ(split->computeFreeSpace(), 101);
  // Half of 101 is 50.5. The first pane is rounded up to 51 and the second gets the 50 that are
  // left, so no pixel is lost. The divider then starts at 51, the second pane at 55, and that pane
  // ends exactly at 105.
  EXPECT_EQ(split->getSplitWindowItem(pane(0))->getWindowSize(), 51);
  EXPECT_EQ(split->getSplitWindowItem(pane(1))->getWindowSize(), 50);
  EXPECT_EQ(pane(0)->getYPosition(), 0);
  EXPECT_EQ(pane(0)->getHeight(), 51);
  FWindow* divider = split->getSplitWindowItem(1)->getWindow();
  EXPECT_EQ(divider->getYPosition(), 51);
  EXPECT_EQ(divider->getWidth(), 300);
  EXPECT_EQ(divider->getHeight(), 4);
  EXPECT_EQ(pane(1)->getYPosition(), 55);
  EXPECT_EQ(pane(1)->getHeight(), 50);
  EXPECT_EQ(pane(1)->getWidth(), 300);
  EXPECT_TRUE(split->isLayoutValid());
}

TEST_F(FSplitWindowTest, AForcedPaneKeepsItsSize) {
  FSplitWindowItem* fixed = split->addWindow(pane(0), 0, -1);
  // The forced flag takes the pane out of the percentage sharing. Of the 134 pixels, 30 go to it
  // and 4 to the divider, and the other pane's 100 percent applies to the remaining 100.
  fixed->setForcedWindowSize(true);
  fixed->setWindowSize(30);
  split->addWindow(pane(1), 100, -1);
  split->setSize(100, 134);
  EXPECT_EQ(split->computeFreeSpace(), 100);
  EXPECT_EQ(pane(0)->getHeight(), 30);
  EXPECT_EQ(pane(1)->getYPosition(), 34);
  EXPECT_EQ(pane(1)->getHeight(), 100);
}

TEST_F(FSplitWindowTest, TheDescriptionListsEveryPaneWithItsPercentage) {
  split->setId("views");
  split->addWindow(pane(0), 25, -1);
  split->addWindow(pane(1), 75, -1);
  // The whole string is compared, so attribute order, line breaks and the six decimals are part of
  // the format.
  EXPECT_EQ(split->getXMLDescription(),
            "<split-window id=\"views\" orientation=\"vertical\">\n"
            "<window id=\"pane-0\" percentage=\"25.000000\"/>\n"
            "<window id=\"pane-1\" percentage=\"75.000000\"/>\n"
            "</split-window>\n");
  // Quotes and angle brackets in an id have to be escaped, or the attribute would end early and
  // the XML would no longer parse.
  pane(1)->setId("a \"b\" <c>");
  split->setOrientation(HORIZONTAL);
  EXPECT_NE(split->getXMLDescription().Find("id=\"a &quot;b&quot; &lt;c&gt;\""), wxNOT_FOUND);
  EXPECT_NE(split->getXMLDescription().Find("orientation=\"horizontal\""), wxNOT_FOUND);
}

TEST_F(FSplitWindowTest, ADividerStaysBetweenTheMinimumSizesOfItsNeighbours) {
  split->addWindow(pane(0), 50, -1);
  split->addWindow(pane(1), 50, -1);
  pane(0)->setMinimumSize(0, 20);
  pane(1)->setMinimumSize(0, 30);
  split->setSize(100, 204);  // panes 100 and 100, divider at 100
  FWindow* divider = split->getSplitWindowItem(1)->getWindow();
  // A drag has to be started first: checkDividerPosition() is not told which divider is meant and
  // relies on the one set here.
  split->initDividerDragging(divider, Vector2s(5, 2));
  EXPECT_TRUE(split->isDragging());
  // The position is corrected in place, hence the local copy, and the answer is true even when it
  // had to be moved. For example, -50 is raised to 20, the minimum height of pane 0, while 60 is
  // within the limits and stays.
  for (auto [asked, got] : std::vector<std::pair<int, int>>{{-50, 20}, {60, 60}, {300, 174}}) {
    int position = asked;
    EXPECT_TRUE(split->checkDividerPosition(position));
    EXPECT_EQ(position, got);
  }
  split->resetDividerDragging();
  EXPECT_FALSE(split->isDragging());
}

TEST_F(FSplitWindowTest, PercentagesFromSizesForceTinyPanes) {
  split->addWindow(pane(0), 0, -1);
  split->addWindow(pane(1), 0, -1);
  split->addWindow(pane(2), 0, -1);
  split->setSize(100, 208);  // free 200
  split->getSplitWindowItem(pane(0))->setWindowSize(10);
  split->getSplitWindowItem(pane(1))->setWindowSize(90);
  split->getSplitWindowItem(pane(2))->setWindowSize(100);
  // Pane 0, at 10 pixels, is too small to keep: it is raised to 18, marked as forced and given 0
  // percent. Pane 1 has 90 of 200 pixels, which is 45 percent, and the last pane ends at 55 so
  // that the total stays 100.
  split->computeWindowsPercentage2();
  EXPECT_TRUE(split->getSplitWindowItem(pane(0))->isForcedWindowSize());
  EXPECT_EQ(split->getSplitWindowItem(pane(0))->getWindowSize(), 18);
  EXPECT_FLOAT_EQ(split->getSplitWindowItem(pane(0))->getWindowPercentage(), 0);
  EXPECT_FLOAT_EQ(split->getSplitWindowItem(pane(1))->getWindowPercentage(), 45);
  EXPECT_FLOAT_EQ(split->getSplitWindowItem(pane(2))->getWindowPercentage(), 55);
  EXPECT_FLOAT_EQ(split->computeTotalWindowsPercentage(), 100);
  // The forced 18 pixels now come off the free space, leaving 182, of which 91 is half.
  EXPECT_FLOAT_EQ(split->convertWindowSizeToPercentage(91), 50);
}
