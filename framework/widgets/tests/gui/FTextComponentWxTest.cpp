/*
 * Types into text fields and areas through the real native control and checks the component's
 * text, the control's value and what the listeners heard. The fixture supplies the mouse server
 * and the root frame, and its typing helper builds, shows and focuses a component before sending
 * keys one by one. Small recording listeners keep the key codes or texts they receive, so tests
 * can compare whole sequences. Wheel turns are sent straight to the native control, with the
 * pointer moved beforehand.
 */
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FFormat.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/services/FMouseServer.h"
#include "framework/widgets/FTextComponent.h"
#include "framework/widgets/FTextCtrlWx.h"
#include "framework/widgets/tests/WidgetTestSupport.h"
#include "framework/widgets/tests/gui/GuiHarness.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <vector>

namespace {


// Reads the text from the event's source at the moment of each report, so the list shows what a
// listener would have seen then.
class CountingTextListener : public FInputTextListener {
public:
  void onInputTextChanged(FInputTextEvent& e) override {
    texts.push_back(e.getTextComponentSource()->getText());
  }
  std::vector<wxString> texts;
};

class FTextComponentWxTest : public ::testing::Test {
protected:
  void SetUp() override {
    FMouseServer::build();
    root->build();
    root->setVisible(true);
    GuiHarness::pump(100);
  }
  void TearDown() override { FMouseServer::destroy(); }

  // Shows the component, gives it the keyboard and types the keys.
  void typeInto(FTextComponent* text, std::initializer_list<int> keys) {
    // The order matters: the native control exists only once the component is built, and it is
    // shown and pumped before it is given the focus.
    text->setPosition(10, 10);
    text->setSize(200, 60);
    text->build();
    text->setVisible(true);
    GuiHarness::pump(100);
    text->getTextControl()->SetFocus();
    GuiHarness::pump(150);
    // The native field selects its whole text on focus: type after it instead.
    text->getTextControl()->SetInsertionPointEnd();
    wxUIActionSimulator sim;
    // Pumping after each key lets it be handled before the next one is sent.
    for (int key : keys) {
      sim.Char(key);
      GuiHarness::pump(60);
    }
    GuiHarness::pump(100);
  }

  HeldWindow<GuiHarness::RootFrame> root;
};

// Key codes heard by the key listeners.
class KeyCodes : public FKeyListener {
public:
  void onKeyPressed(FKeyEvent& e) override { codes.push_back(e.getKeyCode()); }
  std::vector<int> codes;
};

}  // namespace

TEST_F(FTextComponentWxTest, PeerIsABorderlessControlOfItsOwnIdentifier) {
  HeldWindow<FTextField> field(root.get(), "x");
  field->build();
  wxTextCtrl* control = field->getTextControl();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetId(), 4213);
  EXPECT_TRUE(control->HasFlag(wxBORDER_NONE));
  EXPECT_FALSE(control->IsMultiLine());
  EXPECT_EQ(control->GetValue(), "x");
  HeldWindow<FTextArea> area(root.get(), "y");
  area->build();
  EXPECT_TRUE(area->getTextControl()->IsMultiLine());
}

TEST_F(FTextComponentWxTest, IntegerFormatSwallowsLettersOnly) {
  auto* format = new FIntegerFormat();
  HeldWindow<FFormattedTextField> field(root.get(), format);
  KeyCodes keys;
  field->addKeyListener(&keys);
  // The 'a' is refused, '4' and '2' give "42", and Backspace leaves "4".
  typeInto(field.get(), {'a', '4', '2', WXK_BACK});
  EXPECT_EQ(field->getText(), "4");
  EXPECT_EQ(field->getTextControl()->GetValue(), "4");
  // The refused letter never reached the key listeners; Backspace did.
  EXPECT_EQ(keys.codes, (std::vector<int>{'4', '2', 8}));
}

TEST_F(FTextComponentWxTest, ReturnBreaksLinesOnlyInAnArea) {
  HeldWindow<FTextField> field(root.get(), "");
  KeyCodes fieldKeys;
  field->addKeyListener(&fieldKeys);
  // Return is heard as code 13 in both components, but the single-line field inserts nothing, so
  // the 'b' lands right after the 'a'.
  typeInto(field.get(), {'a', WXK_RETURN, 'b'});
  EXPECT_EQ(field->getText(), "ab");
  EXPECT_EQ(fieldKeys.codes, (std::vector<int>{'a', 13, 'b'}));

  HeldWindow<FTextArea> area(root.get(), "");
  KeyCodes areaKeys;
  area->addKeyListener(&areaKeys);
  typeInto(area.get(), {'a', WXK_RETURN, 'b'});
  EXPECT_EQ(area->getText(), "a\nb");
  EXPECT_EQ(areaKeys.codes, (std::vector<int>{'a', 13, 'b'}));
}

TEST_F(FTextComponentWxTest, EscapeRestoresTheTextHeldAtFocus) {
  HeldWindow<FTextField> field(root.get(), "kept");
  // The helper types at the end, so "kept" becomes "keptxy"; the text to restore is the one held
  // when the focus arrived, before the 'x'.
  typeInto(field.get(), {'x', 'y', WXK_TAB});
  EXPECT_EQ(field->getText(), "keptxy");  // Tab inserted nothing
  wxUIActionSimulator sim;
  // No focus call comes before this key: the test relies on the field having kept the focus
  // through the Tab.
  sim.Char(WXK_ESCAPE);
  GuiHarness::pump(150);
  EXPECT_EQ(field->getText(), "kept");
  EXPECT_EQ(field->getTextControl()->GetValue(), "kept");
}

TEST_F(FTextComponentWxTest, EverySetTextAfterBuildReportsOnce) {
  HeldWindow<FTextField> field(root.get(), "");
  CountingTextListener listener;
  field->addInputTextListener(&listener);
  // There is no native control yet, and the change is not reported.
  field->setText("before");
  EXPECT_TRUE(listener.texts.empty());
  field->build();
  // Drops whatever the build itself may have reported, so that only the two calls below are
  // counted.
  listener.texts.clear();
  field->setText("one");
  field->setText("two");
  EXPECT_EQ(listener.texts, (std::vector<wxString>{"one", "two"}));
  field->selectAll();
  EXPECT_EQ(field->getSelectedText(), "two");
}

// A wheel turn over a field goes to the field itself; with the pointer elsewhere, to the wheel
// server (which finds no registered window there).
TEST_F(FTextComponentWxTest, WheelGoesToTheFieldUnderThePointer) {
  // Counts the turns instead of handling them; the inherited constructors let the holder create it
  // like a plain field.
  struct WheelCounter : FTextField {
    using FTextField::FTextField;
    void processMouseWheelEvent(FMouseWheelEvent&) override { ++turns; }
    int turns = 0;
  };
  HeldWindow<WheelCounter> field(root.get(), wxString("w"));
  field->setPosition(10, 10);
  field->setSize(200, 30);
  field->build();
  field->setVisible(true);
  GuiHarness::pump(100);
  // The event goes to the same control each time, so the pointer's position is the only thing that
  // differs between the two turns.
  auto turn = [&] {
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    field->getTextControl()->ProcessWindowEvent(wheel);
  };
  int x = 20, y = 15;
  field->windowToScreen(x, y);
  wxUIActionSimulator sim;
  sim.MouseMove(x, y);
  GuiHarness::pump(150);
  turn();
  EXPECT_EQ(field->turns, 1);
  // Counted from the field's corner this is (320, 215), well outside its 200 by 30, so the count
  // must stay at 1.
  sim.MouseMove(x + 300, y + 200);
  GuiHarness::pump(150);
  turn();
  EXPECT_EQ(field->turns, 1);
}
