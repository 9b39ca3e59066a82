/*
 * Clicks real buttons in a shown frame with simulated pointer input, then checks pixels, selection
 * and the order in which listeners hear. The fixture shows the root frame, and each test places
 * its button there and pumps events, so that native handlers have run before anything is checked.
 * The final test needs no frame: it paints into a bitmap and swaps the global image source to see
 * which images are asked for.
 */
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/services/FMouseServer.h"
#include "framework/testing/EventPump.h"
#include "framework/testing/HeldReference.h"
#include "framework/widgets/FColoredButton.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/FTabButton.h"
#include "framework/widgets/FToggleButton.h"
#include "framework/widgets/WidgetImages.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ButtonRoot : public FFrame {
public:
  // HeldWindow passes just the parent by default, so this supplies the string that FFrame takes as
  // well.
  explicit ButtonRoot(FWindow* parent) : FFrame(parent, wxString()) {}
};

// One list serves all three listener kinds, so the order between item, action and mouse callbacks
// can be compared.
class ButtonJournal : public FActionListener, public FItemListener, public FMouseListener {
public:
  void onActionPerformed(FActionEvent&) override { heard.push_back("action"); }
  // Selecting gives "item1" and deselecting gives "item0".
  void onItemStateChanged(FItemEvent& e) override { heard.push_back("item" + std::to_string(e.getStateChange())); }
  void onMouseReleased(FMouseEvent&) override { heard.push_back("released"); }
  std::vector<std::string> heard;
};

class FButtonWxTest : public ::testing::Test {
protected:
  void SetUp() override {
    FMouseServer::build();
    m_root->setPosition(80, 80);
    m_root->setSize(300, 200);
    m_root->build();
    m_root->setVisible(true);
    // Lets the frame come up on screen before a test puts a button in it or clicks.
    pumpEvents(150);
  }
  // Runs before the fixture's members are destroyed, so the root frame is still alive here.
  void TearDown() override { FMouseServer::destroy(); }

  // Builds and shows button at (x, y) of the root, 60 x 24.
  void place(FWindow* button, int x, int y) {
    button->setPosition(x, y);
    button->setSize(60, 24);
    button->build();
    button->setVisible(true);
    pumpEvents(100);
  }
  // The simulator works in screen coordinates, so the button point (10, 10) is converted first. It
  // lies inside the 60 x 24 that place gives.
  static void click(FWindow* button) {
    int x = 10, y = 10;
    button->windowToScreen(x, y);
    wxUIActionSimulator sim;
    sim.MouseMove(x, y);
    // The move is handled before the press, because MouseClick acts wherever the pointer is.
    pumpEvents(80);
    sim.MouseClick();
    pumpEvents(150);
  }

  HeldWindow<ButtonRoot> m_root;
};

}  // namespace

TEST_F(FButtonWxTest, AColouredButtonShowsItsColourInsideItsBorder) {
  Held<FColoredButton> button(m_root.get(), Color(0, 1, 0, 1));
  button->setBorderColor(Color(1, 0, 0, 1));
  place(button.get(), 20, 20);
  // Replaces the 60 x 24 from place. At 17 x 17 the last pixel is (16, 16) and the centre is (8,
  // 8).
  button->setSize(17, 17);
  button->repaint();
  pumpEvents(200);
  wxClientDC dc(button->getWxWindow());
  wxColour pixel;
  ASSERT_TRUE(dc.GetPixel(8, 8, &pixel));
  EXPECT_EQ(pixel, wxColour(0, 255, 0));
  // The border is one pixel wide: (1, 1) already has the fill colour, while (0, 0) and (16, 16)
  // have the border colour.
  ASSERT_TRUE(dc.GetPixel(1, 1, &pixel));
  EXPECT_EQ(pixel, wxColour(0, 255, 0));
  ASSERT_TRUE(dc.GetPixel(0, 0, &pixel));
  EXPECT_EQ(pixel, wxColour(255, 0, 0));
  ASSERT_TRUE(dc.GetPixel(16, 16, &pixel));
  EXPECT_EQ(pixel, wxColour(255, 0, 0));
}

TEST_F(FButtonWxTest, ACheckBoxClickedTwiceIsBack) {
  Held<FCheckBox> box(m_root.get(), "check", false);
  Held<ButtonJournal> journal;
  box->addItemListener(journal.get());
  box->addActionListener(journal.get());
  place(box.get(), 20, 20);
  click(box.get());
  EXPECT_TRUE(box->isSelected());
  click(box.get());
  EXPECT_FALSE(box->isSelected());
  // Within each click the item event comes before the action.
  EXPECT_EQ(journal->heard, (std::vector<std::string>{"item1", "action", "item0", "action"}));
}

TEST_F(FButtonWxTest, AReleaseOverASelectedRadioReachesNoListener) {
  Held<FRadioButton> radio(m_root.get(), "radio", true);
  Held<ButtonJournal> journal;
  radio->addItemListener(journal.get());
  radio->addActionListener(journal.get());
  radio->addMouseListener(journal.get());
  place(radio.get(), 20, 20);
  click(radio.get());
  EXPECT_TRUE(radio->isSelected());
  // The journal also listens for mouse releases, so an empty list means that even the plain
  // release was held back.
  EXPECT_TRUE(journal->heard.empty());
}

TEST_F(FButtonWxTest, AClickOnATabButtonSelectsItOnce) {
  Held<FTabButton> tab(m_root.get(), "tab");
  Held<ButtonJournal> journal;
  tab->addItemListener(journal.get());
  tab->addActionListener(journal.get());
  place(tab.get(), 100, 20);
  click(tab.get());
  click(tab.get());
  EXPECT_TRUE(tab->isSelected());
  // The second click changes no state, so it adds an action but no item event.
  EXPECT_EQ(journal->heard, (std::vector<std::string>{"item1", "action", "action"}));
}

namespace {

// Icons of a chosen size under every id; notes which images and records painting asks for.
class NotingImageSource : public WidgetImageSource {
public:
  explicit NotingImageSource(int size) : m_icon(size, size) {}
  // The ids are noted from a const method, hence the mutable members.
  wxImage* getImage(const wxString& id) const override {
    asked.push_back(id.ToStdString());
    return const_cast<wxImage*>(&m_icon);
  }
  BitmapInfo* getBitmapInfo(const wxString& id) const override {
    // A record is only an address to compare in getRecordImage; nothing may read through it as a
    // BitmapInfo.
    return reinterpret_cast<BitmapInfo*>(const_cast<char*>(id == "pressed" ? &m_pressed : &m_other));
  }
  wxImage* getRecordImage(BitmapInfo* record) const override {
    // Once set, the flag stays set, so a later record cannot hide an earlier drawing of the
    // pressed one.
    drawnPressed = drawnPressed || reinterpret_cast<const char*>(record) == &m_pressed;
    return const_cast<wxImage*>(&m_icon);
  }
  mutable std::vector<std::string> asked;
  mutable bool drawnPressed = false;

private:
  wxImage m_icon;
  char m_pressed = 0;
  char m_other = 0;
};

}  // namespace

TEST(FButtonResourcePaintTest, TheSelectedBackgroundOnlyUnderIconsOf22Or32) {
  struct Case {
    int size;
    const char* background;
  };
  // A null background means that none may be asked for, as with size 24.
  const Case cases[] = {{22, "selected-bt-bg-22"}, {32, "selected-bt-bg-32"}, {24, nullptr}};
  for (const Case& c : cases) {
    NotingImageSource source(c.size);
    // The source lives for one pass of the loop, so the previous one must be installed again
    // before the pass ends.
    const WidgetImageSource* previous = WidgetImageSource::install(&source);
    {
      // The button is released at the end of this block, while its image source is still
      // installed.
      Held<FToggleButton> button(nullptr, wxString(), wxString("icon"), wxString(), true);
      button->setPressedIconId("pressed");
      wxBitmap bitmap(40, 40);
      wxMemoryDC dc(bitmap);
      FGraphics g(&dc);
      button->paint(g);
      std::vector<std::string> backgrounds;
      // Other ids are asked for too, so only those starting with the background prefix are kept.
      for (const std::string& id : source.asked)
        if (id.rfind("selected-bt-bg", 0) == 0) backgrounds.push_back(id);
      // Compares whole lists, so a background asked for twice would fail as well.
      EXPECT_EQ(backgrounds, c.background ? std::vector<std::string>{c.background} : std::vector<std::string>{}) << c.size;
      EXPECT_FALSE(source.drawnPressed);  // the pressed image is never drawn
    }
    WidgetImageSource::install(previous);
  }
}
