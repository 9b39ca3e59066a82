/*
 * Checks the stack window's index rules and the tabbed window, which pairs each added page with a
 * tab button and keeps one page selected or none. The fixture registers its change counter and
 * then adds three pages, so each test starts with three tabs, no selection and a count of 0.
 * Selections are made through the tabbed window or by a mouse release on a tab, and the tests
 * compare page visibility, button state and the count.
 */
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/widgets/FBoxLayout.h"
#include "framework/widgets/FTabButton.h"
#include "framework/widgets/FTabbedWindow.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Supplies the tab button creation that the tabbed window calls when a page is added. The new
// button gets the tabbed window as its parent.
class PlainTabs : public FTabbedWindow {
public:
  explicit PlainTabs(FWindow* parent) : FTabbedWindow(parent, POSITION_TOP) {}
  FTabButton* createTabButton(const wxString& title) override { return new FTabButton(this, title); }
};

class ChangeCounter : public FChangeListener {
public:
  void onStateChanged(FChangeEvent&) override { ++changes; }
  int changes = 0;
};

class FTabbedWindowTest : public ::testing::Test {
protected:
  FTabbedWindowTest() {
    tabs->addChangeListener(&counter);
    for (int i = 0; i < 3; ++i) {
      pages.push_back(new HeldWindow<>(tabs.get()));
      tabs->addWindow(page(i), wxString::Format("page %d", i), -1);
    }
  }
  ~FTabbedWindowTest() override {
    // The tabbed window goes first, while its pages and the counter still exist. Left to member
    // order, the counter would be destroyed before it, as it is declared later.
    tabs.reset();
    for (auto* p : pages) delete p;
  }
  FWindow* page(int i) { return pages[static_cast<size_t>(i)]->get(); }

  HeldWindow<PlainTabs> tabs;
  std::vector<HeldWindow<>*> pages;
  ChangeCounter counter;
};

}  // namespace

TEST(FStackWindowTest, InsertsByIndexAndRemovesByWindow) {
  HeldWindow<FStackWindow> stack;
  HeldWindow<> a, b, c;
  stack->addWindow(a.get(), "a", -1);
  stack->addWindow(b.get(), "b", -5);  // first
  // The order goes from a to b, a and then b, c, a: -1 appends, -5 goes to the front and 1 inserts
  // before the second window. The null window below is skipped.
  stack->addWindow(c.get(), "c", 1);
  stack->addWindow(nullptr, "none", -1);
  ASSERT_EQ(stack->getNumberOfWindows(), 3);
  EXPECT_EQ(stack->getWindow(0), b.get());
  EXPECT_EQ(stack->getWindow(1), c.get());
  EXPECT_EQ(stack->getWindow(2), a.get());
  EXPECT_EQ(stack->getWindow(3), nullptr);
  stack->removeWindow(c.get());
  // This overload takes an index, and one past the end is ignored.
  stack->removeWindow(7);
  EXPECT_EQ(stack->getWindowIndex(a.get()), 1);
  EXPECT_EQ(stack->getWindowIndex(c.get()), -1);
}

TEST_F(FTabbedWindowTest, AddingSelectsNothingAndSelectingFiresOnChange) {
  EXPECT_EQ(tabs->getSelectedIndex(), -1);
  // The qualified name bypasses virtual dispatch, so this reads the container's own answer and not
  // that of an override.
  EXPECT_FALSE(page(0)->FContainer::isVisible());
  EXPECT_EQ(tabs->getTabBar()->getNumberOfItems(), 3);
  tabs->setSelectedIndex(1);
  EXPECT_EQ(counter.changes, 1);
  EXPECT_TRUE(page(1)->FContainer::isVisible());
  EXPECT_TRUE(tabs->getTabButton(1)->isSelected());
  tabs->setSelectedIndex(1);  // again: shown, no event
  // Both -1 and 3 lie just outside the valid 0 to 2; they leave the selection alone and fire
  // nothing.
  tabs->setSelectedIndex(-1);
  tabs->setSelectedIndex(3);
  EXPECT_EQ(counter.changes, 1);
  tabs->setSelectedWindow(page(2));
  EXPECT_EQ(counter.changes, 2);
  EXPECT_FALSE(page(1)->FContainer::isVisible());
  EXPECT_FALSE(tabs->getTabButton(1)->isSelected());
  EXPECT_EQ(tabs->getSelectedWindow(), page(2));
}

TEST_F(FTabbedWindowTest, RemovalTakesTheButtonAndTheSelectionFollows) {
  tabs->setSelectedIndex(2);
  // Removing a tab before the selected one moves the selected index from 2 to 1, so that the same
  // page stays selected.
  tabs->removeWindow(0);
  EXPECT_EQ(tabs->getTabBar()->getNumberOfItems(), 2);
  EXPECT_EQ(tabs->getSelectedIndex(), 1);
  EXPECT_EQ(tabs->getSelectedWindow(), page(2));
  EXPECT_EQ(tabs->getTabButton(0)->getWindow(), page(1));
  const int before = counter.changes;
  tabs->removeWindow(page(2));  // the selected one
  EXPECT_EQ(tabs->getSelectedIndex(), -1);
  EXPECT_EQ(tabs->getSelectedWindow(), nullptr);
  // No neighbour is selected in its place, so losing the selection counts as one change.
  EXPECT_EQ(counter.changes, before + 1);
  EXPECT_EQ(tabs->getTabBar()->getNumberOfItems(), 1);
  // A tab button of the tabbed window names no window that left it.
  EXPECT_EQ(tabs->getNumberOfChildWindows(), 3 + 1);  // three pages and one button
}

TEST_F(FTabbedWindowTest, AClickedTabSelectsItsWindow) {
  FTabButton* button = tabs->getTabButton(2);
  // The release goes to the button and not to the tabbed window, so the test covers the whole way
  // from button to selection.
  FMouseEvent release(button);
  release.setMouseEvent(7);
  release.setMouseButton(1);
  button->processMouseEvent(release);
  EXPECT_EQ(tabs->getSelectedIndex(), 2);
  EXPECT_EQ(counter.changes, 1);
}
