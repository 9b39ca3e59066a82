// Menus on screen: popup placement and scrolling, the menu bar, the combo box and the menus built
// from command groups, driven by simulated input where the pointer matters.
#include "framework/foundation/FCommand.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FTimer.h"
#include "framework/services/FMenuSelectionServer.h"
#include "framework/services/FMouseServer.h"
#include "framework/services/FScreenDeviceServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/testing/EventPump.h"
#include "framework/testing/HeldReference.h"
#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FBoxLayout.h"
#include "framework/widgets/FButton.h"
#include "framework/widgets/FComboBox.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/FMenu.h"
#include "framework/widgets/FPopupMenu.h"
#include "framework/widgets/tests/WidgetTestSupport.h"
#include "framework/widgets/tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <string>
#include <vector>

namespace {

class MenuRoot : public FFrame {
public:
  explicit MenuRoot(FWindow* parent) : FFrame(parent, wxString()) {}
};

// Counts actions and keeps popup events in the order they came, so a test can compare the whole
// sequence and notice missing, doubled or swapped events.
class ActionCounter : public FActionListener, public FPopupMenuListener {
public:
  void onActionPerformed(FActionEvent&) override { ++actions; }
  void onPopupMenuCanceled(FPopupMenuEvent&) override { heard.push_back("canceled"); }
  void onPopupMenuWillBecomeInvisible(FPopupMenuEvent&) override { heard.push_back("invisible"); }
  void onPopupMenuWillBecomeVisible(FPopupMenuEvent&) override { heard.push_back("visible"); }
  int actions = 0;
  std::vector<std::string> heard;
};

class FMenuWxTest : public ::testing::Test {
protected:
  // The mouse server is there before the first window is built. Tests build on this geometry: the
  // root is 400 wide, and its left edge starts at x 100.
  void SetUp() override {
    FMouseServer::build();
    m_root->setPosition(100, 100);
    m_root->setSize(400, 300);
    m_root->build();
    m_root->setVisible(true);
    pumpEvents(150);
  }
  // The selection server is static, so its references to popups of this test are dropped while the
  // root still exists. The pump then lets pending events run before the mouse server goes.
  void TearDown() override {
    FMenuSelectionServer::clearSelection();
    FMenuSelectionServer::setLastPopup(nullptr);
    pumpEvents(50);
    FMouseServer::destroy();
  }

  // A built, shown child of the root at (x, y), w x h.
  template <class W>
  void place(W* window, int x, int y, int w, int h) {
    window->setPosition(x, y);
    window->setSize(w, h);
    window->build();
    window->setVisible(true);
  }
  // Screen point (dx, dy) inside window.
  static wxPoint at(FWindow* window, int dx, int dy) {
    // The conversion overwrites its arguments, here the function's own copies, so the caller's
    // values stay as they are.
    window->windowToScreen(dx, dy);
    return wxPoint(dx, dy);
  }
  // A motion event of popup (its coordinates) over the point (2, 2) of window.
  static FMouseEvent motionOver(FPopupMenu* popup, FWindow* window) {
    int x = 2, y = 2;
    // The point goes through screen coordinates, because the event has to carry a position
    // relative to the popup and not to the window under the pointer.
    window->windowToScreen(x, y);
    popup->screenToWindow(x, y);
    FMouseEvent motion(popup);
    motion.setMouseEvent(1);
    motion.setMousePosition(Vector2s(static_cast<int16_t>(x), static_cast<int16_t>(y)));
    return motion;
  }
  // Adds n items of the given text to popup; the popup holds them.
  static void fill(FPopupMenu* popup, int n, const wxString& text) {
    for (int i = 0; i < n; ++i) {
      auto* item = new FMenuItem(popup, text, wxString(), nullptr);
      item->build();
      popup->add(item, -1);
    }
  }

  // Declared before the root and therefore destroyed after it, so the counter is still alive while
  // the root is torn down.
  AssertCounter m_asserts;
  HeldWindow<MenuRoot> m_root;
};

}  // namespace

TEST_F(FMenuWxTest, EntriesGoFirstOrLastAndSeparatorsKeepTheirRows) {
  HeldWindow<FPopupMenu> popup(m_root.get());
  popup->build();
  fill(popup.get(), 3, "x");
  auto* first = new FMenuItem(popup.get());
  first->build();
  // Positions outside the list are pulled to its ends: -5 puts the entry first and 99 puts it
  // last.
  popup->add(first, -5);
  auto* last = new FMenuItem(popup.get());
  last->build();
  popup->add(last, 99);
  ASSERT_EQ(popup->getNumberOfMenuItems(), 5);
  EXPECT_EQ(popup->getMenuItem(0), first);
  EXPECT_EQ(popup->getMenuItem(4), last);
  int w = 0, h = 0;
  first->computePreferredSize(w, h);
  EXPECT_EQ(w, 56);
  EXPECT_EQ(h, 16);
  // An entry has two parents: the popup in the menu hierarchy, and the popup's item pane in the
  // window hierarchy.
  EXPECT_EQ(first->getMenuElementParent(), popup.get());
  EXPECT_EQ(first->getParent(), popup->getItemPane());

  // A separator before item 2 takes a row, not an index: remove(2) still takes item 2's row.
  popup->addSeparator(2);
  EXPECT_EQ(popup->getNumberOfMenuItems(), 5);
  FBoxLayout* rows = popup->getItemLayout();
  // Five entries and one separator make six rows, so from the separator on, an entry's row is its
  // index plus one: entry 2 stands in row 3.
  ASSERT_EQ(rows->getNumberOfItems(), 6);
  EXPECT_NE(dynamic_cast<FMenuSeparator*>(rows->getContainer(2)), nullptr);
  FMenuItem* third = popup->getMenuItem(2);
  EXPECT_EQ(rows->getContainer(3), third);
  popup->remove(2);
  EXPECT_EQ(popup->getNumberOfMenuItems(), 4);
  ASSERT_EQ(rows->getNumberOfItems(), 5);
  EXPECT_NE(dynamic_cast<FMenuSeparator*>(rows->getContainer(2)), nullptr);
  // With four entries the valid indices are 0 to 3, so both removals miss. They and the null entry
  // must change nothing.
  popup->remove(-1);
  popup->remove(4);
  popup->add(nullptr, 0);
  EXPECT_EQ(popup->getNumberOfMenuItems(), 4);
}

TEST_F(FMenuWxTest, ATallPopupScrollsOnTheLargerSideAndATieOpensBelow) {
  int X = 0, Y = 0, W = 0, H = 0;
  FScreenDeviceServer::hackGetTotalScreensSize(X, Y, W, H);
  HeldWindow<FWindow> invoker(m_root.get());
  place(invoker.get(), 10, 10, 80, 24);
  pumpEvents(100);
  HeldWindow<FPopupMenu> popup(invoker.get());
  popup->build();
  // Entries higher than 10 pixels make the column taller than the whole screen, so it has to
  // scroll on whichever side it opens.
  fill(popup.get(), H / 10, "entry");

  // Move the root so that the invoker's spaces above and below are equal.
  int ix = 0, iy = 0;
  invoker->windowToScreen(ix, iy);
  // The invoker is 24 high. On a screen 1024 high from 0 its top goes to 500, which leaves 500
  // pixels above it and 500 below.
  const int wanted = Y + (H - 24) / 2;
  m_root->setPosition(m_root->getXPosition(), m_root->getYPosition() + wanted - iy);
  // The window system moves the root in its own time, so the wait ends when the invoker is really
  // at the wanted place.
  pumpEvents(200, [&] {
    int x = 0, y = 0;
    invoker->windowToScreen(x, y);
    return y == wanted;
  });
  // Back to 0 first: windowToScreen() converts in place, and the old screen position would
  // otherwise be added in.
  ix = iy = 0;
  invoker->windowToScreen(ix, iy);
  ASSERT_EQ(iy, wanted);
  popup->check();
  EXPECT_EQ(popup->getXPosition(), ix);
  EXPECT_EQ(popup->getYPosition(), iy + 24);
  int pw = 0, ph = 0;
  popup->getSize(pw, ph);
  // The height is cut to what is left between the invoker's lower edge and the bottom of the
  // screen.
  EXPECT_EQ(ph, (Y + H) - (iy + 24));
  EXPECT_GE(pw, 80);
  FBorderLayout* content = popup->getContentLayout();
  EXPECT_EQ(content->getContainer(FBorderLayout::BORDER_NORTH), popup->getScrollUpButton());
  EXPECT_EQ(content->getContainer(FBorderLayout::BORDER_SOUTH), popup->getScrollDownButton());
  // The column starts at its top, so there is nothing to scroll up to until the first step down.
  EXPECT_FALSE(popup->getScrollUpButton()->isEnabled());
  EXPECT_TRUE(popup->getScrollDownButton()->isEnabled());

  // Hovering the scroll-down button: each tick moves the column 16 pixels up.
  popup->setVisible(true);
  pumpEvents(100);
  FButton* down = popup->getScrollDownButton();
  FMouseEvent motion = motionOver(popup.get(), down);
  popup->processMouseMotionEvent(motion);
  EXPECT_EQ(popup->getRolloverTarget(), down);
  // Hovering starts a timer that scrolls by itself. It is stopped before events are pumped again,
  // so only the two explicit steps below move the column.
  popup->getScrollTimer()->stop();
  EXPECT_EQ(popup->getScrollOffset(), 0);
  popup->scrollStep();
  EXPECT_EQ(popup->getScrollOffset(), -16);
  popup->scrollStep();
  EXPECT_EQ(popup->getScrollOffset(), -32);
  // Once the offset is below 0, entries are hidden above and the upper button becomes usable.
  EXPECT_TRUE(popup->getScrollUpButton()->isEnabled());
  popup->setVisible(false);
}

TEST_F(FMenuWxTest, EscapeCancelsOnceAndAnEmptyPopupOpensAtItsMargins) {
  HeldWindow<FWindow> invoker(m_root.get());
  place(invoker.get(), 10, 10, 80, 24);
  HeldWindow<FPopupMenu> popup(invoker.get());
  popup->build();
  Held<ActionCounter> journal;
  popup->addPopupMenuListener(journal.get());
  // The same listener is added twice on purpose; the single "invisible" and "canceled" below show
  // that it is told once.
  popup->addPopupMenuListener(journal.get());
  popup->check();
  int w = 0, h = 0;
  popup->getSize(w, h);
  // Without entries the popup still takes the invoker's width of 80, and only its margins give it
  // height.
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 2);
  popup->setVisible(true);
  FMenuSelectionServer::setSelection(popup.get());
  FKeyEvent escape(popup.get());
  escape.setKeyEvent(1);
  escape.setKeyCode(27);
  popup->processKeyEvent(escape);
  EXPECT_FALSE(popup->isVisible());
  // Closing is announced before the cancellation. Showing the popup through setVisible() has left
  // no "visible" entry in the list.
  EXPECT_EQ(journal->heard, (std::vector<std::string>{"invisible", "canceled"}));
  EXPECT_EQ(FMenuSelectionServer::getSelection(), nullptr);
}

TEST_F(FMenuWxTest, MovingOntoAnotherTitleSwitchesMenusAndAPressOutsideClosesAll) {
  HeldWindow<FMenuBar> bar(m_root.get());
  place(bar.get(), 0, 0, 400, 24);
  const char* titles[] = {"File", "Edit"};
  std::vector<FMenu*> menus;
  for (const char* title : titles) {
    auto* menu = new FMenu(bar.get());
    menu->build();
    menu->setText(title);
    menu->setMargin(0, 4, 0, 4);
    bar->addMenu(menu, -1);
    for (int i = 0; i < 3; ++i) {
      auto* item = new FMenuItem(menu, wxString(title) + " entry", wxString(), nullptr);
      item->build();
      menu->add(item, -1);
    }
    menu->setVisible(true);
    menus.push_back(menu);
  }
  // The titles were added after the bar was placed, so the layout is forced here. The pointer
  // positions below depend on where each title really stands.
  bar->invalidateLayout();
  bar->layout();
  pumpEvents(150);
  ASSERT_GT(menus[1]->getXPosition(), menus[0]->getXPosition());

  wxUIActionSimulator sim;
  const wxPoint file = at(menus[0], 5, 5);
  sim.MouseMove(file);
  pumpEvents(100);
  sim.MouseDown();
  pumpEvents(150, [&] { return menus[0]->getPopupMenu()->isVisible(); });
  sim.MouseUp();
  pumpEvents(100);
  // The release over the title must not close the menu that the press has opened.
  ASSERT_TRUE(menus[0]->getPopupMenu()->isVisible());
  EXPECT_TRUE(menus[0]->isSelected());
  // The popup opens at the title's bottom-left corner.
  const wxPoint corner = at(menus[0], 0, menus[0]->getHeight());
  EXPECT_EQ(menus[0]->getPopupMenu()->getXPosition(), corner.x);
  EXPECT_EQ(menus[0]->getPopupMenu()->getYPosition(), corner.y);

  const wxPoint edit = at(menus[1], 5, 5);
  // Both moves end inside the second title, one pixel apart, so it surely gets motion events. No
  // button is pressed: with a menu open, moving is enough to switch.
  sim.MouseMove(edit.x - 1, edit.y);
  pumpEvents(50);
  sim.MouseMove(edit);
  pumpEvents(200, [&] { return menus[1]->getPopupMenu()->isVisible(); });
  EXPECT_FALSE(menus[0]->getPopupMenu()->isVisible());
  EXPECT_TRUE(menus[1]->getPopupMenu()->isVisible());
  EXPECT_FALSE(menus[0]->isSelected());

  // A press on the bar beside every title closes all menus and fires no cancelled event.
  Held<ActionCounter> journal;
  // Added only now, with the second popup already open, so the journal holds nothing but the
  // closing.
  menus[1]->getPopupMenu()->addPopupMenuListener(journal.get());
  sim.MouseMove(at(bar.get(), 390, 5));
  pumpEvents(80);
  sim.MouseClick();
  pumpEvents(200, [&] { return !menus[1]->getPopupMenu()->isVisible(); });
  EXPECT_FALSE(menus[1]->getPopupMenu()->isVisible());
  EXPECT_EQ(FMenuSelectionServer::getSelection(), nullptr);
  EXPECT_EQ(journal->heard, (std::vector<std::string>{"invisible"}));
  // An open menu holds the mouse. If the capture survived the closing, later clicks would still go
  // to the hidden popup.
  EXPECT_FALSE(menus[1]->getPopupMenu()->isMouseCaptured());
  bar->removeAllMenus();
}

TEST_F(FMenuWxTest, AComboBoxOpensBelowAndTakesTheReleasedEntry) {
  HeldWindow<FComboBox> box(m_root.get(), false);
  place(box.get(), 20, 40, 120, 22);
  const char* texts[] = {"one", "two", "three"};
  for (const char* text : texts) {
    auto* entry = new FComboBoxItem(box.get());
    entry->setText(text);
    entry->build();
    box->add(entry, -1);
  }
  Held<ActionCounter> journal;
  box->addActionListener(journal.get());
  pumpEvents(100);

  wxUIActionSimulator sim;
  // A middle press opens nothing.
  sim.MouseMove(at(box.get(), 10, 10));
  pumpEvents(80);
  sim.MouseClick(wxMOUSE_BTN_MIDDLE);
  pumpEvents(150);
  EXPECT_FALSE(box->getPopupMenu()->isVisible());

  // The left button stays down from here until it is released over the third entry, so opening and
  // choosing are one drag.
  sim.MouseDown();
  pumpEvents(200, [&] { return box->getPopupMenu()->isVisible(); });
  FPopupMenu* list = box->getPopupMenu();
  ASSERT_TRUE(list->isVisible());
  const wxPoint bottom = at(box.get(), 0, box->getHeight());
  EXPECT_EQ(list->getXPosition(), bottom.x);
  EXPECT_EQ(list->getYPosition(), bottom.y);
  FComboBoxItem* third = box->getComboBoxItem(2);
  // The entry's own height gives the middle of its row, whatever the font makes of it.
  sim.MouseMove(at(third, 5, third->getHeight() / 2));
  pumpEvents(150);
  sim.MouseUp();
  pumpEvents(200, [&] { return !list->isVisible(); });
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(box->getSelectedIndex(), 2);
  EXPECT_EQ(box->getText(), wxString("three"));
  // The whole drag counts as one action, sent for the choice and not for opening the list.
  EXPECT_EQ(journal->actions, 1);
  EXPECT_FALSE(list->isMouseCaptured());
}

TEST_F(FMenuWxTest, TheComboBoxKeepsItsIndexAndItsFirstFullSize) {
  HeldWindow<FComboBox> box(m_root.get(), false);
  place(box.get(), 20, 40, 120, 22);
  box->setPreferredSize(0, 0);
  int w = 0, h = 0;
  // An empty box reports width 0, and this result is not kept: the size is worked out again once
  // there are entries.
  box->computePreferredSize(w, h);
  EXPECT_EQ(w, 0);
  for (const char* text : {"one", "two", "three"}) {
    auto* entry = new FComboBoxItem(box.get());
    entry->setText(text);
    entry->build();
    box->add(entry, -1);
  }
  box->computePreferredSize(w, h);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  auto* wide = new FComboBoxItem(box.get());
  wide->setText("a much wider entry than any other");
  wide->build();
  box->add(wide, -1);
  int w2 = 0, h2 = 0;
  box->computePreferredSize(w2, h2);
  // The size found with three entries is kept, so a wider entry added later does not widen the
  // box.
  EXPECT_EQ(w2, w);
  box->setSelectedIndex(1);
  EXPECT_EQ(box->getText(), wxString("two"));
  // Four entries have indices 0 to 3, so 5 selects nothing. The index becomes -1, but the text
  // shown before stays.
  box->setSelectedIndex(5);
  EXPECT_EQ(box->getSelectedIndex(), -1);
  EXPECT_EQ(box->getText(), wxString("two"));
  box->setSelectedIndex(3);
  // Removing an entry does not adjust the index. Three entries are left, 3 now points past the
  // last one, and the selected item is null. Code that uses the index has to check the item as
  // well.
  box->remove(0);
  EXPECT_EQ(box->getSelectedIndex(), 3);
  EXPECT_EQ(box->getSelectedItem(), nullptr);
  box->removeAll();
  EXPECT_EQ(box->getSelectedIndex(), 3);
  EXPECT_EQ(box->getSelectedItem(), nullptr);
}

TEST_F(FMenuWxTest, ABoxDroppedWithItsListOpenLeavesNoSelectionBehind) {
  auto* box = new FComboBox(m_root.get(), false);
  // The reference is held by hand, because the test has to give it up in the middle, while the
  // list is still open.
  box->ref();
  place(box, 20, 40, 120, 22);
  auto* entry = new FComboBoxItem(box);
  entry->setText("one");
  entry->build();
  box->add(entry, -1);
  box->showPopupMenu();
  pumpEvents(50);
  ASSERT_EQ(FMenuSelectionServer::getSelection(), box->getPopupMenu());
  // Drops the test's reference with the popup still selected. The box and its entry are not
  // touched after this; the selection server must have forgotten the popup by itself.
  box->unref();
  EXPECT_EQ(FMenuSelectionServer::getSelection(), nullptr);
  EXPECT_EQ(FMenuSelectionServer::getLastPopup(), nullptr);
}

namespace {

// A bar that lets the test call the protected builder.
class BuildingBar : public FMenuBar {
public:
  explicit BuildingBar(FWindow* parent) : FMenuBar(parent) {}
  using FMenuBar::buildMenuFromCommandGroup;
};

}  // namespace

TEST_F(FMenuWxTest, ACommandGroupGivesItsCommandsAndSubMenusOnly) {
  HeldWindow<BuildingBar> bar(m_root.get());
  place(bar.get(), 0, 0, 400, 24);
  Held<FObjectGroup> group("edit-menu", wxString());
  // Neither a command nor a group, so it adds nothing to the count of entries.
  group->add(new FObject("menu-separator-1", wxString()));
  group->add(new FCommand("undo", "print 'undo", wxString()));
  auto* sub = new FObjectGroup("sub-menu-a", wxString());
  sub->add(new FCommand("redo", "print 'redo", wxString()));
  group->add(sub);
  // A group like "sub-menu-a", with one command inside, but its id does not mark it as a sub-menu,
  // so it is left out.
  auto* other = new FObjectGroup("other", wxString());
  other->add(new FCommand("cut", "print 'cut", wxString()));
  group->add(other);
  EXPECT_TRUE(bar->buildMenuBarEntryFromCommandGroup(group.get()));
  ASSERT_EQ(bar->getNumberOfMenus(), 1);
  FMenu* menu = bar->getMenu(0);
  EXPECT_EQ(menu->getText(), wxString("edit-menu"));
  // Of the four members only "undo" and the sub-menu become entries, in the order of the group.
  ASSERT_EQ(menu->getNumberOfMenuItems(), 2);
  ASSERT_NE(menu->getMenuItem(0)->getCommand(), nullptr);
  EXPECT_EQ(menu->getMenuItem(0)->getCommand()->getId(), wxString("undo"));
  auto* subMenu = dynamic_cast<FMenu*>(menu->getMenuItem(1));
  ASSERT_NE(subMenu, nullptr);
  EXPECT_EQ(subMenu->getMenuElementType(), FMenuElement::e_menu);
  EXPECT_EQ(subMenu->getNumberOfMenuItems(), 1);
  EXPECT_FALSE(bar->buildMenuBarEntryFromCommandGroup(nullptr));
  Held<FObjectGroup> empty("empty", wxString());
  // An empty group is accepted and gives a title without entries, while a null group is refused
  // and adds no title.
  EXPECT_TRUE(bar->buildMenuBarEntryFromCommandGroup(empty.get()));
  EXPECT_EQ(bar->getMenu(1)->getNumberOfMenuItems(), 0);
  EXPECT_FALSE(bar->buildMenuFromCommandGroup(bar->getMenu(1), nullptr));
  bar->removeAllMenus();
}

TEST_F(FMenuWxTest, BarMenusStayOnTheScreenAndSubMenusInsideTheMainFrame) {
  int X = 0, Y = 0, W = 0, H = 0;
  FScreenDeviceServer::hackGetTotalScreensSize(X, Y, W, H);
  // The root frame is the main frame: 400 wide from x 100.
  FWorkspaceServer::setMainFrame(m_root.get());
  HeldWindow<FMenuBar> bar(m_root.get());
  place(bar.get(), 0, 0, 400, 24);
  auto* menu = new FMenu(bar.get());
  menu->build();
  menu->setText("File");
  bar->addMenu(menu, -1);
  // The title takes the last 20 pixels of the 400-wide bar, so its left edge is 380 from the
  // root's.
  place(menu, 380, 0, 20, 24);
  auto* sub = new FMenu(menu);
  sub->build();
  sub->setText("More");
  menu->add(sub, -1);
  for (int i = 0; i < 2; ++i) {
    auto* item = new FMenuItem(sub, "a long entry of the sub-menu", wxString(), nullptr);
    item->build();
    sub->add(item, -1);
  }
  pumpEvents(100);

  // Moved so that the title's bottom-left corner lies 10 pixels left of the screen's right edge.
  int mx = 0, my = 0;
  menu->windowToScreen(mx, my);
  // Shifts the root by what the title still lacks. On a screen 1280 wide from 0, a title at x 480
  // needs 1270, so the root moves 790 to the right, from 100 to 890.
  m_root->setPosition(m_root->getXPosition() + (X + W - 10) - mx, m_root->getYPosition());
  pumpEvents(200, [&] {
    int x = 0, y = 0;
    menu->windowToScreen(x, y);
    return x == X + W - 10;
  });
  menu->showPopupMenu();
  pumpEvents(100);
  FPopupMenu* popup = menu->getPopupMenu();
  ASSERT_TRUE(popup->isVisible());
  // Opened at the title's corner, the popup would run over the edge. It is pushed left until its
  // right side meets the screen's.
  EXPECT_EQ(popup->getXPosition() + popup->getWidth(), X + W);

  // The sub-menu entry reaches the main frame's right edge: its popup ends 10 pixels inside.
  sub->showPopupMenu();
  pumpEvents(100);
  FPopupMenu* subPopup = sub->getPopupMenu();
  ASSERT_TRUE(subPopup->isVisible());
  int fw = 0, fh = 0;
  m_root->getSize(fw, fh);
  // With the root at 890 and 400 wide, the frame ends at 1290 and the sub-menu's popup at 1280.
  EXPECT_EQ(subPopup->getXPosition(), m_root->getXPosition() + fw - subPopup->getWidth() - 10);
  // The selection is the innermost open popup. Its parent popup stays open, and clearing the
  // selection closes both.
  EXPECT_EQ(FMenuSelectionServer::getSelection(), subPopup);
  EXPECT_TRUE(popup->isVisible());
  FMenuSelectionServer::clearSelection();
  EXPECT_FALSE(popup->isVisible());
  EXPECT_FALSE(subPopup->isVisible());
  // The main frame is a static setting, so it is reset before the fixture destroys the root it
  // points to.
  FWorkspaceServer::setMainFrame(nullptr);
  bar->removeAllMenus();
}

TEST_F(FMenuWxTest, RemovingTheLitItemOfAnOpenPopupLeavesNoDanglingReference) {
  HeldWindow<FWindow> invoker(m_root.get());
  place(invoker.get(), 10, 10, 80, 24);
  HeldWindow<FPopupMenu> popup(invoker.get());
  popup->build();
  fill(popup.get(), 3, "entry");
  popup->check();
  popup->setVisible(true);
  pumpEvents(100);
  // The first case removes entry 1 of three. The second lights entry 0 of the two left and removes
  // them all, so both ways of removal meet a lit entry.
  struct Case {
    int index;
    bool all;
  };
  for (const Case c : {Case{1, false}, Case{0, true}}) {
    FMenuItem* lit = popup->getMenuItem(c.index);
    FMouseEvent motion = motionOver(popup.get(), lit);
    popup->processMouseMotionEvent(motion);
    // Asserted before the removal: unless the entry is really lit, the null checks below would
    // prove nothing.
    ASSERT_EQ(popup->getCurrentItem(), lit);
    ASSERT_EQ(popup->getRolloverTarget(), lit);
    EXPECT_TRUE(lit->isMenuSelected());
    // The popup keeps plain references to the lit entry and to the target under the pointer. Both
    // must be cleared with the removal, and lit is not used afterwards.
    if (c.all)
      popup->removeAll();
    else
      popup->remove(c.index);
    EXPECT_EQ(popup->getCurrentItem(), nullptr);
    EXPECT_EQ(popup->getRolloverTarget(), nullptr);
    // Motion after the removal reaches only what is still there.
    popup->processMouseMotionEvent(motion);
  }
  EXPECT_EQ(popup->getNumberOfMenuItems(), 0);
  popup->setVisible(false);
}
