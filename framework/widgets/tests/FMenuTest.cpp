// Menu entries without a display: element types, sizes, list order, release rules, listener
// lists and the combo box's text shortening.
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/Param.h"
#include "framework/services/FMenuSelectionServer.h"
#include "framework/testing/HeldReference.h"
#include "framework/widgets/FComboBox.h"
#include "framework/widgets/FMenu.h"
#include "framework/widgets/FMenuItemKinds.h"
#include "framework/widgets/WidgetImages.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Writes down each call it hears in order, so a test can check how often and in which sequence
// listeners were told.
class MenuJournal : public FActionListener, public FMenuListener {
public:
  void onActionPerformed(FActionEvent&) override { heard.push_back("action"); }
  void onMenuSelected(FMenuEvent&) override { heard.push_back("selected"); }
  void onMenuDeselected(FMenuEvent&) override { heard.push_back("deselected"); }
  std::vector<std::string> heard;
};

// The tests pass kind 4 for a pointer entering the item and 7 for a button release. Events go
// straight to processMouseEvent, so no real pointer is needed.
FMouseEvent mouseEvent(FWindow* source, int kind, int button) {
  FMouseEvent e(source);
  e.setMouseEvent(kind);
  e.setMouseButton(button);
  return e;
}

// Images and records by id; a record is the address of its name's entry.
class MenuImageSource : public WidgetImageSource {
public:
  // An unknown id gives null, which stands for an item without an image. The cast is needed
  // because the lookup is const while the caller expects a changeable image.
  wxImage* getImage(const wxString& id) const override {
    auto found = images.find(id.ToStdString());
    return found == images.end() ? nullptr : const_cast<wxImage*>(&found->second);
  }
  // The result serves as an identity to compare with, and nothing may be read through it: the
  // memory behind it is an image, not a BitmapInfo.
  BitmapInfo* getBitmapInfo(const wxString& id) const override {
    auto found = images.find(id.ToStdString());
    return found == images.end() ? nullptr : reinterpret_cast<BitmapInfo*>(const_cast<wxImage*>(&found->second));
  }
  // A map keeps the addresses of its entries when others are added, so the pointers handed out
  // stay comparable.
  std::map<std::string, wxImage> images;
};

}  // namespace

TEST(FMenuTest, TheIconShowsAtSixteenWithABackingUnlessItIsACheckMark) {
  MenuImageSource source;
  source.images["big"] = wxImage(32, 32);
  source.images["wide"] = wxImage(32, 8);
  source.images["bt-check-menu-on"] = wxImage(16, 16);
  source.images["bt-radio-menu-on"] = wxImage(16, 16);
  source.images["on"] = wxImage(16, 16);
  // The source is installed for the whole process, and this one lives on the stack. The previous
  // source must be put back before the test returns, or later lookups would go through a dangling
  // pointer.
  const WidgetImageSource* previous = WidgetImageSource::install(&source);
  struct Case {
    const char* icon;
    const char* selectedIcon;
    bool selected;
    const char* shown;
    bool backing;
    double scaleX, scaleY;
  };
  // The scale is 16 divided by the image's size, for each axis on its own: 32 gives 0.5 and 8
  // gives 2.0, so the wide image is stretched to a square. The backing appears for a selected item
  // unless the icon shown is one of the two marks, which already tell the state.
  const Case cases[] = {
      {"big", "", false, "big", false, 0.5, 0.5},
      {"wide", "", false, "wide", false, 0.5, 2.0},
      {"big", "", true, "big", true, 0.5, 0.5},  // no selected icon: the normal one, backed
      {"big", "bt-check-menu-on", true, "bt-check-menu-on", false, 1.0, 1.0},
      {"big", "bt-radio-menu-on", true, "bt-radio-menu-on", false, 1.0, 1.0},
      {"big", "on", true, "on", true, 1.0, 1.0},
      {"", "", true, "", true, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    HeldWindow<FMenuItem> item;
    item->setIconId(c.icon);
    item->setSelectedIconId(c.selectedIcon);
    item->setSelected(c.selected);
    const FMenuItem::IconLook look = item->chooseIconLook();
    EXPECT_EQ(look.record, source.getBitmapInfo(c.shown)) << c.icon << "/" << c.selectedIcon << " " << c.selected;
    EXPECT_EQ(look.backing, c.backing) << c.icon << "/" << c.selectedIcon << " " << c.selected;
    EXPECT_DOUBLE_EQ(look.scaleX, c.scaleX) << c.icon;
    EXPECT_DOUBLE_EQ(look.scaleY, c.scaleY) << c.icon;
  }
  WidgetImageSource::install(previous);
}

TEST(FMenuTest, EveryElementAnswersItsType) {
  HeldWindow<FMenuBar> bar;
  // The bar is the menu's parent window here, but that alone does not make it a menu of the bar:
  // its type is still e_menu until addMenu() is called.
  HeldWindow<FMenu> menu(bar.get());
  HeldWindow<FMenuItem> item;
  HeldWindow<FCheckBoxMenuItem> check;
  HeldWindow<FComboBoxItem> entry;
  EXPECT_EQ(bar->getMenuElementType(), FMenuElement::e_menuBar);
  EXPECT_EQ(menu->getMenuElementType(), FMenuElement::e_menu);
  EXPECT_EQ(item->getMenuElementType(), FMenuElement::e_menuItem);
  EXPECT_EQ(check->getMenuElementType(), FMenuElement::e_menuItem);
  EXPECT_EQ(entry->getMenuElementType(), FMenuElement::e_menuItem);
  EXPECT_EQ(item->getWindow(), item.get());
  // Joining the bar changes the answer to e_menuInBar and makes the bar the parent element.
  bar->addMenu(menu.get(), -1);
  EXPECT_EQ(menu->getMenuElementType(), FMenuElement::e_menuInBar);
  EXPECT_TRUE(menu->isTopLevelMenu());
  EXPECT_EQ(menu->getMenuElementParent(), bar.get());
  // A null menu is ignored, so the count stays at one and indices on both sides of the range give
  // null.
  bar->addMenu(nullptr, -1);
  EXPECT_EQ(bar->getNumberOfMenus(), 1);
  EXPECT_EQ(bar->getMenu(1), nullptr);
  EXPECT_EQ(bar->getMenu(-1), nullptr);
}

TEST(FMenuTest, AnEmptyItemLeavesRoomForIconAndArrow) {
  HeldWindow<FMenuItem> item;
  int w = 0, h = 0;
  EXPECT_TRUE(item->computePreferredSize(w, h));
  EXPECT_EQ(w, 52);
  EXPECT_EQ(h, 16);
  item->setMargin(3, 2, 5, 2);
  item->computePreferredSize(w, h);
  // The margins come in the order top, left, bottom, right: 2 + 2 widen 52 to 56, and 3 + 5 raise
  // 16 to 24. The sizes before this therefore contain no margin.
  EXPECT_EQ(w, 56);
  EXPECT_EQ(h, 24);
  HeldWindow<FMenuSeparator> separator;
  separator->computePreferredSize(w, h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 10);
}

TEST(FMenuTest, MenuListenersKeepDuplicatesAndAnswerNullOutOfRange) {
  HeldWindow<FMenuItem> item;
  Held<MenuJournal> journal;
  item->addMenuListener(journal.get());
  // Adding the same listener twice is allowed and it is then told twice; a null listener is not
  // stored.
  item->addMenuListener(journal.get());
  item->addMenuListener(nullptr);
  EXPECT_EQ(item->getNumberOfMenuListeners(), 2);
  EXPECT_EQ(item->getMenuListener(-1), nullptr);
  EXPECT_EQ(item->getMenuListener(2), nullptr);
  // Selecting the item by code tells the listeners, without a mouse event.
  item->setMenuSelected(true);
  EXPECT_EQ(journal->heard, (std::vector<std::string>{"selected", "selected"}));
}

// Release on an item: the action for any button, the menus closed; a disabled item hears nothing.
TEST(FMenuTest, ReleaseFiresTheActionForEveryButtonAndNothingWhenDisabled) {
  struct Case {
    int button;
    bool enabled;
    int actions;
  };
  for (const Case c : {Case{1, true, 1}, Case{2, true, 1}, Case{3, true, 1}, Case{1, false, 0}}) {
    HeldWindow<FMenuItem> item;
    Held<MenuJournal> journal;
    // The journal is registered for actions and not for menu events, so entering the item leaves
    // it empty and its length is the number of actions.
    item->addActionListener(journal.get());
    item->setEnabled(c.enabled);
    // The pointer enters first, as it would before a click. This selects an enabled item and
    // leaves a disabled one unselected.
    FMouseEvent entered = mouseEvent(item.get(), 4, 0);
    item->processMouseEvent(entered);
    EXPECT_EQ(item->isMenuSelected(), c.enabled);
    FMouseEvent released = mouseEvent(item.get(), 7, c.button);
    item->processMouseEvent(released);
    EXPECT_EQ(static_cast<int>(journal->heard.size()), c.actions) << "button " << c.button;
    // After the release the item no longer counts as being under the pointer, whether or not it
    // was enabled.
    EXPECT_FALSE(item->isRollover());
  }
}

TEST(FMenuTest, CheckAndRadioItemsFollowTheirRules) {
  HeldWindow<FCheckBoxMenuItem> check;
  EXPECT_EQ(check->getIconId(), wxString("bt-check-menu-off"));
  EXPECT_EQ(check->getSelectedIconId(), wxString("bt-check-menu-on"));
  // A release of any of the three buttons flips the state, so the comparison is with the state
  // just before and not with a fixed value.
  for (int button : {1, 2, 3}) {
    const bool before = check->isSelected();
    FMouseEvent released = mouseEvent(check.get(), 7, button);
    check->processMouseEvent(released);
    EXPECT_NE(check->isSelected(), before) << "button " << button;
  }
  // Null icon names replace the default pair with empty ids.
  HeldWindow<FCheckBoxMenuItem> bare(nullptr, nullptr, nullptr);
  EXPECT_TRUE(bare->getIconId().empty());
  EXPECT_TRUE(bare->getSelectedIconId().empty());

  HeldWindow<FRadioButtonMenuItem> radio;
  // A radio item ignores button 3, unlike a check item.
  FMouseEvent right = mouseEvent(radio.get(), 7, 3);
  radio->processMouseEvent(right);
  EXPECT_FALSE(radio->isSelected());
  FMouseEvent left = mouseEvent(radio.get(), 7, 1);
  radio->processMouseEvent(left);
  EXPECT_TRUE(radio->isSelected());
  // A second click leaves the item selected: a radio item is not switched off by clicking it
  // again.
  radio->processMouseEvent(left);
  EXPECT_TRUE(radio->isSelected());
  HeldWindow<FRadioButtonMenuItem> disabled;
  disabled->setEnabled(false);
  // The event made for the other radio item is used again, as it already selected that one; here
  // the disabled state is what stops it.
  disabled->processMouseEvent(left);
  EXPECT_FALSE(disabled->isSelected());
}

// Built without a list, the box has nothing to select: index 0 leaves the selection at -1 and the
// text as it was. Null entries can be added or removed without effect.
TEST(FMenuTest, AComboBoxWithoutAListIgnoresEveryIndex) {
  HeldWindow<FComboBox> box(nullptr, false);
  box->setText("kept");
  box->setSelectedIndex(0);
  EXPECT_EQ(box->getSelectedIndex(), -1);
  EXPECT_EQ(box->getText(), wxString("kept"));
  EXPECT_EQ(box->getSelectedItem(), nullptr);
  box->add(nullptr, -1);
  box->remove(nullptr);
  EXPECT_EQ(box->getNumberOfComboBoxItems(), 0);
}

TEST(FMenuTest, ALongTextIsShortenedDownToThreeDots) {
  // One pixel a character.
  auto measure = [](const wxString& t) { return static_cast<int>(t.length()); };
  // The dots take three of the width, so width 5 leaves room for two letters and width 4 for one.
  // Below three the dots are still shown, though they are wider than the space. Characters such as
  // & and < count as one and come back unescaped.
  struct Case {
    const char* text;
    int width;
    const char* shown;
  };
  for (const Case c : {Case{"abcdef", 6, "abcdef"}, Case{"abcdef", 5, "ab..."}, Case{"abcdef", 4, "a..."},
                       Case{"abcdef", 2, "..."}, Case{"a&<b>", 3, "..."}, Case{"a&<b>", 5, "a&<b>"}})
    EXPECT_EQ(FComboBox::shortenText(c.text, c.width, measure), wxString(c.shown)) << c.text << " in " << c.width;
}

TEST(FMenuTest, ACheckItemMirrorsItsParameter) {
  Param flag("snap-to-grid", Param::e_bool, "", 0);
  // Set before the item exists, so the item has to read the value when it is built and not just
  // follow later changes.
  flag.setBoolValue(true, nullptr);
  HeldWindow<FCheckBoxMenuItem> check(nullptr, nullptr, &flag);
  EXPECT_TRUE(check->isSelected());
  // The caption is the parameter's name, and a parameter without strings leaves the default icons
  // in place.
  EXPECT_EQ(check->getText(), wxString("snap-to-grid"));
  EXPECT_EQ(check->getIconId(), wxString("bt-check-menu-off"));
  // Changed elsewhere: the entry follows without a click.
  flag.setBoolValue(false, nullptr);
  EXPECT_FALSE(check->isSelected());
  // A release without a command sets the parameter, and the entry follows it.
  FMouseEvent released = mouseEvent(check.get(), 7, 1);
  check->processMouseEvent(released);
  EXPECT_TRUE(flag.getBoolValue());
  EXPECT_TRUE(check->isSelected());

  Param look("grid-look", Param::e_bool, "", 0);
  look.addString("grid-off-icon", -1);
  look.addString("grid-on-icon", -1);
  // The new parameter's two strings become the icons, the first for off and the second for on. The
  // selection follows the new parameter too, so the item drops the true it took from the old one.
  check->setParam(&look);
  EXPECT_EQ(check->getIconId(), wxString("grid-off-icon"));
  EXPECT_EQ(check->getSelectedIconId(), wxString("grid-on-icon"));
  EXPECT_FALSE(check->isSelected());
}
