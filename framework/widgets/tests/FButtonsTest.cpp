/*
 * Exercises the button classes without a real resource server: preferred sizes, placement,
 * resource looks, image ownership, events, command binding and drags. The fixture builds the
 * command server and installs a fake image source, and undoes both afterwards. Helpers send
 * hand-made mouse events straight to a button, and one journal listening to several kinds of event
 * records what comes out. Expected results mostly stand in case tables, with a fresh button for
 * each row where state would carry over.
 */
#include "framework/foundation/FCommand.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/services/FCommandManager.h"
#include "framework/testing/HeldReference.h"
#include "framework/widgets/FButton.h"
#include "framework/widgets/FButton2.h"
#include "framework/widgets/FColoredButton.h"
#include "framework/widgets/FTabButton.h"
#include "framework/widgets/FToggleButton.h"
#include "framework/widgets/WidgetImages.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Text measures 40 x 13 (or textWidth wide) whatever it says: no peer is needed to measure.
template <class B>
class Measured : public B {
public:
  using B::B;
  // Empty text measures 0 x 0, which lets a case tell a button without text from one with a label.
  void getStringSize(const wxString& text, int& w, int& h) const override {
    w = text.empty() ? 0 : textWidth;
    h = text.empty() ? 0 : 13;
  }
  int textWidth = 40;
};

// Records, images and blits by id, all owned here: a record is the address of its entry.
class FakeImageSource : public WidgetImageSource {
public:
  wxImage* getImage(const wxString& id) const override {
    auto found = images.find(id.ToStdString());
    return found == images.end() ? nullptr : const_cast<wxImage*>(&found->second);
  }
  // The answered pointer is only an identity and must not be dereferenced, since it points at a
  // char and not at a BitmapInfo. Map nodes do not move, so it stays valid when more records are
  // added.
  BitmapInfo* getBitmapInfo(const wxString& id) const override {
    auto found = records.find(id.ToStdString());
    return found == records.end() ? nullptr : reinterpret_cast<BitmapInfo*>(const_cast<char*>(&found->second));
  }
  // Maps a record back to its id by comparing addresses; a null record gives an empty name and an
  // unknown one gives "?", so a failed comparison shows which it was.
  std::string recordName(BitmapInfo* record) const {
    for (const auto& [name, entry] : records)
      if (reinterpret_cast<const char*>(record) == &entry) return name;
    return record ? "?" : "";
  }
  std::map<std::string, wxImage> images;
  std::map<std::string, char> records;
};

// All callbacks append to one list, so a test can check the order between different kinds of
// listener, not just that each was called.
class EventJournal : public FActionListener, public FItemListener, public FMouseListener, public FCommandListener {
public:
  void onActionPerformed(FActionEvent&) override { heard.push_back("action"); }
  void onItemStateChanged(FItemEvent& e) override { heard.push_back("item" + std::to_string(e.getStateChange())); }
  void onMouseReleased(FMouseEvent&) override { heard.push_back("released"); }
  void onCommandExecuted(FCommandEvent&) override { heard.push_back("command"); }
  std::vector<std::string> heard;
};

// Sends the release alone, with no press before it; the buttons tested here act on the release.
void release(FWindow* button, int mouseButton) {
  FMouseEvent e(button);
  e.setMouseEvent(7);
  e.setMouseButton(mouseButton);
  button->processMouseEvent(e);
}

// Kind 4 turns the rollover on and kind 5 turns it off again.
void mouse(FWindow* button, int kind) {
  FMouseEvent e(button);
  e.setMouseEvent(kind);
  button->processMouseEvent(e);
}

class FButtonsTest : public ::testing::Test {
protected:
  void SetUp() override {
    FCommandServer::build();
    m_previous = WidgetImageSource::install(&m_images);
  }
  // The fake source is a member of the fixture, so it has to be uninstalled before the fixture is
  // destroyed.
  void TearDown() override {
    WidgetImageSource::install(m_previous);
    FCommandServer::destroy();
  }
  FakeImageSource m_images;
  const WidgetImageSource* m_previous = nullptr;
};

}  // namespace

// Extents add up along an axis where the text stands beside the image, and the larger one counts
// where they overlap. In the last row the width is 3 + 16 + 2 + 40 + 3 = 64 and the height 3 + 16
// + 3 = 22.
TEST_F(FButtonsTest, PreferredSizeOfIconAndText) {
  struct Case {
    Position horizontal, vertical;
    const char* text;
    int margin;
    int w, h;
  };
  const Case cases[] = {
      {POSITION_RIGHT, POSITION_CENTER, "label", 0, 58, 16},  // 16 + 2 + 40
      {POSITION_CENTER, POSITION_CENTER, "label", 0, 40, 16},
      {POSITION_CENTER, POSITION_BOTTOM, "label", 0, 40, 31},  // 16 + 2 + 13
      {POSITION_RIGHT, POSITION_CENTER, "", 0, 16, 16},        // no text, no gap
      {POSITION_LEFT, POSITION_CENTER, "label", 3, 64, 22},
  };
  for (const Case& c : cases) {
    HeldWindow<Measured<FButton>> button;
    button->setIcon(new wxImage(16, 16));
    button->setText(c.text);
    button->setHorizontalTextPosition(c.horizontal);
    button->setVerticalTextPosition(c.vertical);
    button->setMargin(c.margin, c.margin, c.margin, c.margin);
    int w = 0, h = 0;
    EXPECT_TRUE(button->computePreferredSize(w, h));
    EXPECT_EQ(w, c.w) << c.horizontal << " " << c.vertical << " '" << c.text << "'";
    EXPECT_EQ(h, c.h) << c.horizontal << " " << c.vertical << " '" << c.text << "'";
    EXPECT_EQ(button->getPreferredWidth(), c.w);
  }
}

// Button 100 x 40, image 16 x 16, text 40 x 13, gap 2, margins top 1, left 3, bottom 5, right 7.
TEST_F(FButtonsTest, PlacementOfImageAndText) {
  struct Case {
    Alignment align;
    Position position;
    int image, text;
  };
  // Centred with the text on the left, the pair starts at 50 - 29 = 21, so the image follows at 21
  // + 40 + 2 = 63. The last two rows use values that only the vertical axis knows, which puts both
  // at 0.
  const Case horizontal[] = {
      {ALIGN_CENTER, POSITION_CENTER, 42, 30}, {ALIGN_CENTER, POSITION_LEFT, 63, 21}, {ALIGN_CENTER, POSITION_RIGHT, 21, 39},
      {ALIGN_LEFT, POSITION_CENTER, 15, 3},    {ALIGN_LEFT, POSITION_LEFT, 45, 3},    {ALIGN_LEFT, POSITION_RIGHT, 3, 21},
      {ALIGN_RIGHT, POSITION_CENTER, 65, 53},  {ALIGN_RIGHT, POSITION_LEFT, 77, 35},  {ALIGN_RIGHT, POSITION_RIGHT, 35, 53},
      {ALIGN_TOP, POSITION_CENTER, 0, 0},      {ALIGN_CENTER, POSITION_TOP, 0, 0},
  };
  // Each half truncates by itself: at the top with centred text, the text starts at 1 + 16 / 2 -
  // 13 / 2 = 1 + 8 - 6 = 3. At the bottom it starts at 40 - 5 - 13 = 22 and the image at 22 - 2 -
  // 16 = 4.
  const Case vertical[] = {
      {ALIGN_CENTER, POSITION_TOP, 20, 5}, {ALIGN_CENTER, POSITION_BOTTOM, 5, 23}, {ALIGN_TOP, POSITION_CENTER, 1, 3},
      {ALIGN_BOTTOM, POSITION_BOTTOM, 4, 22}, {ALIGN_LEFT, POSITION_CENTER, 0, 0},
  };
  HeldWindow<FButton> button;
  button->setIcon(new wxImage(16, 16));
  button->setText("label");
  button->setMargin(1, 3, 5, 7);
  int ix = 0, iy = 0, tx = 0, ty = 0;
  for (const Case& c : horizontal) {
    button->setHorizontalAlignment(c.align);
    button->setHorizontalTextPosition(c.position);
    button->placeImageAndText(100, 40, 16, 16, 40, 13, ix, iy, tx, ty);
    EXPECT_EQ(ix, c.image) << c.align << " " << c.position;
    EXPECT_EQ(tx, c.text) << c.align << " " << c.position;
  }
  // The horizontal settings left by the loop above do not matter here, because only the y results
  // are compared.
  for (const Case& c : vertical) {
    button->setVerticalAlignment(c.align);
    button->setVerticalTextPosition(c.position);
    button->placeImageAndText(100, 40, 16, 16, 40, 13, ix, iy, tx, ty);
    EXPECT_EQ(iy, c.image) << c.align << " " << c.position;
    EXPECT_EQ(ty, c.text) << c.align << " " << c.position;
  }
}

// Resource mode is one flag that several setters change, so the order of the calls matters: each
// expectation reads what the calls before it left.
TEST_F(FButtonsTest, TheIdSettersSwitchResourceMode) {
  HeldWindow<FButton> button;
  button->setIconId("bt");
  EXPECT_TRUE(button->isResourcesEnabled());
  button->setIconId("");
  EXPECT_FALSE(button->isResourcesEnabled());
  button->setSelectedIconId("");
  EXPECT_FALSE(button->isResourcesEnabled());
  button->setSelectedIconId("bt-on");
  EXPECT_TRUE(button->isResourcesEnabled());
  // Setting a plain icon leaves resource mode even when the icon is null.
  button->setIcon(nullptr);
  EXPECT_FALSE(button->isResourcesEnabled());
  button->setDisabledIconId("");
  EXPECT_TRUE(button->isResourcesEnabled());
  button->setRolloverIconId("r");
  button->setPressedIconId("p");
  EXPECT_EQ(button->getRolloverIconId(), "r");
  EXPECT_EQ(button->getPressedIconId(), "p");
}

TEST_F(FButtonsTest, ResourceLookByStateAndRecords) {
  struct Case {
    bool enabled, over, selected;
    std::vector<std::string> ids;  // normal, disabled, selected, rollover, rollover selected
    std::string record;
    eImageState state;
    bool background;
  };
  const std::vector<std::string> all = {"n", "d", "s", "r", "rs"};
  // The most specific record wins. A selected button under the pointer tries the rollover selected
  // record, then the selected one highlighted, then the normal one highlighted with the selected
  // background. A disabled button tries its disabled record, then the selected one if it is
  // selected, then the normal one, and is drawn disabled in each case.
  const Case cases[] = {
      {false, false, false, all, "d", IMAGE_DISABLED, false},
      {false, false, true, {"n", "", "s"}, "s", IMAGE_DISABLED, false},
      {false, true, false, {"n", "", "s"}, "n", IMAGE_DISABLED, false},
      {true, true, true, all, "rs", IMAGE_PLAIN, false},
      {true, true, true, {"n", "", "s"}, "s", IMAGE_HIGHLIGHTED, false},
      {true, true, true, {"n"}, "n", IMAGE_HIGHLIGHTED, true},
      {true, true, false, all, "r", IMAGE_PLAIN, false},
      {true, true, false, {"n"}, "n", IMAGE_HIGHLIGHTED, false},
      {true, false, true, all, "s", IMAGE_PLAIN, false},
      {true, false, true, {"n"}, "n", IMAGE_PLAIN, true},
      {true, false, false, all, "n", IMAGE_PLAIN, false},
  };
  for (const std::string& id : all) m_images.records[id] = 0;
  for (const Case& c : cases) {
    HeldWindow<FButton> button;
    std::vector<std::string> ids = c.ids;
    // Short rows are padded with empty ids so that all five positions can be read.
    ids.resize(5);
    button->setIconId(ids[0]);
    if (!ids[1].empty()) button->setDisabledIconId(ids[1]);
    button->setSelectedIconId(ids[2]);
    button->setRolloverIconId(ids[3]);
    button->setRolloverSeletedIconId(ids[4]);
    button->setSelected(c.selected);
    // The pointer enters before the enabled state is set, so the third row covers a button
    // disabled under the pointer: it gets the disabled look and no highlight.
    if (c.over) mouse(button.get(), 4);
    button->setEnabled(c.enabled);
    const FAbstractButton::ResourceLook look = button->chooseResourceLook();
    const std::string name = m_images.recordName(look.record);
    EXPECT_EQ(name, c.record) << c.enabled << c.over << c.selected << " " << ids.size();
    EXPECT_EQ(look.state, c.state) << c.record;
    EXPECT_EQ(look.selectedBackground, c.background) << c.record;
  }
}

// The button deletes a plain image when its last slot lets go of it, but leaves alone an image
// that came from the source by id.
TEST_F(FButtonsTest, PlainImagesAreOwnedOnceAndResourceImagesNever) {
  m_images.images["bt"] = wxImage(4, 4);
  HeldWindow<FButton> button;
  auto* shared = new wxImage(2, 2);
  button->setIcon(shared);
  button->setSelectedIcon(shared);  // one image in two slots dies once
  // Setting the image a slot already holds must not delete it.
  button->setIcon(shared);
  button->setIcon(new wxImage(3, 3));  // shared is still the selected icon: kept
  EXPECT_EQ(button->getSelectedIcon(), shared);
  button->setRolloverIcon(new wxImage(5, 5));
  button->setRolloverIcon(new wxImage(6, 6));  // the replaced one goes now
  EXPECT_EQ(button->getRolloverIcon()->GetWidth(), 6);

  HeldWindow<FButton> loaded;
  loaded->setIconId("bt");
  EXPECT_EQ(loaded->getIcon(), m_images.getImage("bt"));
  // The icon still came from the source when the mode is switched off, so replacing it in the next
  // call must not delete an image that lives inside the fake's map.
  loaded->setResourcesEnabled(false);  // the resource server's image stays its own
  loaded->setIcon(new wxImage(1, 1));
  // The sanitizers see a double or foreign delete, or a leak, when the buttons go.
}

TEST_F(FButtonsTest, DeselectingClearsRolloverWithoutAnEvent) {
  HeldWindow<FButton> button;
  Held<EventJournal> journal;
  button->addItemListener(journal.get());
  mouse(button.get(), 4);
  EXPECT_TRUE(button->isRollover());
  // The button was not selected, so there is no change to announce, yet the call still ends the
  // rollover.
  button->setSelected(false);
  EXPECT_FALSE(button->isRollover());
  EXPECT_TRUE(journal->heard.empty());
  mouse(button.get(), 4);
  mouse(button.get(), 5);
  EXPECT_FALSE(button->isRollover());
}

// Toggle, check and radio buttons change state before the mouse listeners hear the release, and
// their action and command follow it. A tab button fires its action before the release is heard
// and does not run its bound command.
TEST_F(FButtonsTest, WhatAReleaseDoesForEachButton) {
  struct Case {
    const char* kind;
    int mouseButton;
    bool selectedBefore;
    std::vector<std::string> heard;
    bool selectedAfter;
  };
  // Only mouse button 1 works the push and toggle buttons, while a tab also answers to 3 but not
  // to 2. A radio button already selected swallows the release, so not even the mouse listener
  // hears it.
  const Case cases[] = {
      {"push", 1, false, {"released", "action", "command"}, false},
      {"push", 3, false, {"released"}, false},
      {"toggle", 1, false, {"item1", "released", "action", "command"}, true},
      {"toggle", 1, true, {"item0", "released", "action", "command"}, false},
      {"toggle", 3, false, {"released"}, false},
      {"check", 1, true, {"item0", "released", "action", "command"}, false},
      {"radio", 1, false, {"item1", "released", "action", "command"}, true},
      {"radio", 1, true, {}, true},
      {"radio", 2, true, {}, true},
      {"tab", 1, false, {"item1", "action", "released"}, true},
      {"tab", 3, false, {"item1", "action", "released"}, true},
      {"tab", 3, true, {"action", "released"}, true},
      {"tab", 2, false, {"released"}, false},
  };
  for (const Case& c : cases) {
    const std::string kind = c.kind;
    Held<FCommand> command("do", "", "");
    Held<EventJournal> journal;
    command->addCommandListener(journal.get());
    FAbstractButton* button = nullptr;
    if (kind == "push") button = new FButton(nullptr, command.get());
    if (kind == "toggle") button = new FToggleButton(nullptr, command.get());
    if (kind == "check") button = new FCheckBox(nullptr, "c", c.selectedBefore);
    if (kind == "radio") button = new FRadioButton(nullptr, "r", c.selectedBefore);
    if (kind == "tab") button = new FTabButton(nullptr, "t");
    button->ref();
    // The push and toggle buttons got the command in their constructors; the others are bound
    // here, with false so that they do not take over its label and images.
    if (kind == "check" || kind == "radio" || kind == "tab") button->setCommand(command.get(), false);
    if (kind != "check" && kind != "radio") button->setSelected(c.selectedBefore);
    // The listeners are added after the starting state is set, so that the journal holds only what
    // the release causes.
    button->addItemListener(journal.get());
    button->addActionListener(journal.get());
    button->addMouseListener(journal.get());
    release(button, c.mouseButton);
    EXPECT_EQ(journal->heard, c.heard) << kind << " button " << c.mouseButton << " selected " << c.selectedBefore;
    EXPECT_EQ(button->isSelected(), c.selectedAfter) << kind;
    // Balances the ref above and lets the button go while the command and the journal it refers to
    // are still alive.
    button->unref();
  }
}

TEST_F(FButtonsTest, ACheckBoxClickedTwiceIsBack) {
  HeldWindow<FCheckBox> box;
  Held<EventJournal> journal;
  box->addItemListener(journal.get());
  box->addActionListener(journal.get());
  EXPECT_EQ(box->getIconId(), "bt-check-off");
  EXPECT_EQ(box->getSelectedIconId(), "bt-check-on");
  EXPECT_EQ(box->getHorizontalTextPosition(), POSITION_RIGHT);
  release(box.get(), 1);
  release(box.get(), 1);
  EXPECT_FALSE(box->isSelected());
  // Each release announces the new state before the action: 1 on the first, 0 on the second.
  EXPECT_EQ(journal->heard, (std::vector<std::string>{"item1", "action", "item0", "action"}));
}

TEST_F(FButtonsTest, ABoundCommandGivesLabelImagesStateAndToolTip) {
  Held<FCommand> command("open-file", "", "");
  // The four ids end up as the icon, selected, rollover and rollover selected ids of the button,
  // in this order.
  auto* data = new FButtonData("n-id", "p-id", "r-id", "rp-id");
  command->setMediumButtonData(data);
  HeldWindow<FButton> button;
  button->setText("kept");
  // With false the button keeps its own text and ids, but still takes its tool tip from the
  // command; with true, further down, it takes the label and images as well.
  button->setCommand(command.get(), false);
  EXPECT_EQ(button->getText(), "kept");
  EXPECT_EQ(button->getIconId(), "");
  EXPECT_EQ(button->getToolTipText(), "open-file");
  button->setCommand(command.get(), true);
  EXPECT_EQ(button->getText(), "open-file");
  EXPECT_EQ(button->getIconId(), "n-id");
  EXPECT_EQ(button->getSelectedIconId(), "p-id");
  EXPECT_EQ(button->getRolloverIconId(), "r-id");
  EXPECT_EQ(button->getRolloverSelectedIconId(), "rp-id");
  command->setEnabled(false);
  EXPECT_FALSE(button->isEnabled());
  command->setEnabled(true);
  EXPECT_TRUE(button->isEnabled());
  // Unbinding also removes the button from the command's listeners, so disabling the command
  // afterwards no longer reaches it.
  button->setCommand(nullptr, true);
  EXPECT_EQ(command->numberOfCommandListeners(), 0);
  command->setEnabled(false);
  EXPECT_TRUE(button->isEnabled());
}

TEST_F(FButtonsTest, ATabButtonHoldsItsPageWindow) {
  HeldWindow<FTabButton> tab;
  HeldWindow<> page;
  tab->setWindow(page.get());
  // Setting the same page again must leave the tab with a single reference to it.
  tab->setWindow(page.get());
  EXPECT_EQ(tab->getWindow(), page.get());
  tab.reset();  // releases the page: the test's reference is the last
}

TEST_F(FButtonsTest, ListenersInOrderNullIgnored) {
  HeldWindow<FButton> button;
  Held<EventJournal> first;
  Held<EventJournal> second;
  button->addActionListener(first.get());
  button->addActionListener(nullptr);
  button->addActionListener(second.get());
  button->addActionListener(first.get());
  EXPECT_EQ(button->getNumberOfActionListeners(), 3);
  EXPECT_EQ(button->getActionListener(3), nullptr);
  EXPECT_EQ(button->getActionListener(-1), nullptr);
  // Removal takes only the earliest entry. First, second, first becomes second, first, so the
  // release below reaches first exactly once.
  button->removeActionListener(first.get());
  EXPECT_EQ(button->getActionListener(0), second.get());
  release(button.get(), 1);
  EXPECT_EQ(first->heard, (std::vector<std::string>{"action"}));
}

TEST_F(FButtonsTest, DialogButtonsTakeTheSkinWidthOrTheTextWithBothEnds) {
  // The skin is cached for the whole class, so images kept from an earlier use would hide the ones
  // set up here.
  FButton2::forgetSkin();
  m_images.images["dlg-bt"] = wxImage(80, 22);
  m_images.images["bt-sm"] = wxImage(50, 22);
  m_images.images["dlg-bt-left"] = wxImage(4, 21);
  struct Case {
    bool small;
    int textWidth;
    int w;
  };
  // The width is the larger of the skin width and the text with a 4-pixel end on each side. A
  // small button with text 46 needs 46 + 8 = 54, more than its 50, whereas text 40 needs only 48
  // and stays at 50. The height of 21 comes from the end image, not from the 22 of the skin.
  const Case cases[] = {{false, 40, 80}, {true, 40, 50}, {true, 46, 54}, {false, 100, 108}, {false, 0, 80}};
  for (const Case& c : cases) {
    Held<Measured<FButton2>> button(nullptr, "label", c.small);
    button->textWidth = c.textWidth;
    int w = 0, h = 0;
    EXPECT_TRUE(button->computePreferredSize(w, h));
    EXPECT_EQ(w, c.w) << c.small << " " << c.textWidth;
    EXPECT_EQ(h, 21);
  }
  // Looked up once: a later change of the resource server's images is not seen.
  m_images.images["dlg-bt"] = wxImage(90, 22);
  Held<Measured<FButton2>> later(nullptr, "label", false);
  EXPECT_EQ(FButton2::getImageWidth(), 80);
  // Empties the cache before the source changes; otherwise the next button would still use the
  // fake's skin.
  FButton2::forgetSkin();
  // Without a skin every width counts as 0.
  WidgetImageSource::install(m_previous);
  Held<Measured<FButton2>> bare(nullptr, "label", false);
  int w = 0, h = 0;
  bare->computePreferredSize(w, h);
  // Only the measured text is left: 40 wide with no ends, and a height of 0 because the text
  // height does not count.
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 0);
  // Forgets the missing skin too, so that a later test looks it up afresh.
  FButton2::forgetSkin();
}

// The text would measure 40 x 13, so a width of 17 shows that it is not taken into account.
TEST_F(FButtonsTest, AColouredButtonIsSeventeenSquareWhateverItsText) {
  Held<Measured<FColoredButton>> button(nullptr, Color(0, 0, 1, 1));
  button->setColor(Color(1, 0, 0, 1));
  button->setText("a long label");
  int w = 0, h = 0;
  EXPECT_TRUE(button->computePreferredSize(w, h));
  EXPECT_EQ(w, 17);
  EXPECT_EQ(h, 17);
  EXPECT_TRUE(button->isBorderPainted(FWindow::BORDER_RECT));
}

namespace {

// Counts the drags it would start.
class DragButton : public FButton {
public:
  using FButton::FButton;
  int drags = 0;

protected:
  // Replaces the real drag, so the test needs no drag and drop session and can count the starts.
  void dragCommandOut() override { ++drags; }
};

// Sends an enter (4) or leave (5) event whose modifiers carry 16 when the left button is held.
void crossing(FWindow* button, int kind, bool leftHeld) {
  FMouseEvent e(button);
  e.setMouseEvent(kind);
  e.setModifiers(leftHeld ? 16 : 0);
  button->processMouseEvent(e);
}

}  // namespace

// No press event is sent: the button infers one from being entered with the left button up and
// left with it down.
TEST_F(FButtonsTest, ADragStartsOnlyAfterAPressInsideTheButton) {
  HeldWindow<DragButton> button;
  crossing(button.get(), 5, true);  // no drag command: nothing
  EXPECT_EQ(button->drags, 0);
  button->setDragCommand("(tool-manager 'run \"sphere\")");
  crossing(button.get(), 4, false);
  crossing(button.get(), 5, true);  // pressed inside, left held on the way out
  EXPECT_EQ(button->drags, 1);
  // Here the press happened outside, so the way out must not start a drag even though the left
  // button is down.
  crossing(button.get(), 4, true);  // entered with the button already held
  crossing(button.get(), 5, true);
  EXPECT_EQ(button->drags, 1);
  crossing(button.get(), 4, false);
  crossing(button.get(), 5, false);  // left without holding
  EXPECT_EQ(button->drags, 1);
}
