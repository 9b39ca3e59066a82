/*
 * Clicks the second tab of a tabbed window on screen and checks that its window becomes the
 * visible one with exactly one change event. The tab buttons come from an overridden factory
 * method, and a listener counts the changes. The first tab is selected before the listener is
 * added, so only the click is counted.
 */
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/services/FMouseServer.h"
#include "framework/widgets/FTabButton.h"
#include "framework/widgets/FTabbedWindow.h"
#include "framework/widgets/tests/WidgetTestSupport.h"
#include "framework/widgets/tests/gui/GuiHarness.h"

#include <gtest/gtest.h>

namespace {

class ScreenTabs : public FTabbedWindow {
public:
  explicit ScreenTabs(FWindow* parent) : FTabbedWindow(parent, POSITION_TOP) {}
  // Called for the button of an added window; the fixed 60 by 20 gives each tab an area that can
  // be clicked.
  FTabButton* createTabButton(const wxString& title) override {
    auto* button = new FTabButton(this, title);
    button->setPreferredSize(60, 20);
    return button;
  }
};

class TabChanges : public FChangeListener {
public:
  void onStateChanged(FChangeEvent&) override { ++changes; }
  int changes = 0;
};

}  // namespace

TEST(FTabbedWindowWxTest, AClickOnATabSelectsItsWindowOnce) {
  FMouseServer::build();
  HeldWindow<GuiHarness::RootFrame> root;
  root->build();
  root->setVisible(true);
  HeldWindow<ScreenTabs> tabs(root.get());
  tabs->build();
  HeldWindow<> first(tabs.get());
  HeldWindow<> second(tabs.get());
  tabs->addWindow(first.get(), "one", -1);
  tabs->addWindow(second.get(), "two", -1);
  for (int i = 0; i < 2; ++i) {
    tabs->getTabButton(i)->build();
    tabs->getTabButton(i)->setVisible(true);
  }
  first->build();
  second->build();
  tabs->setPosition(0, 0);
  tabs->setSize(300, 200);
  tabs->setVisible(true);
  tabs->setSelectedIndex(0);
  TabChanges counter;
  tabs->addChangeListener(&counter);
  GuiHarness::pump(200);

  FTabButton* button = tabs->getTabButton(1);
  ASSERT_GT(button->getWidth(), 0);
  GuiHarness::clickAt(button, button->getWidth() / 2, button->getHeight() / 2);
  EXPECT_EQ(tabs->getSelectedIndex(), 1);
  EXPECT_EQ(counter.changes, 1);
  EXPECT_TRUE(second->isVisible());
  // The qualified name bypasses any override and asks for the container's own visible state.
  EXPECT_FALSE(first->FContainer::isVisible());
  // Releases the tabs while the counter, declared after them, and the mouse server still exist.
  tabs.reset();
  FMouseServer::destroy();
}
