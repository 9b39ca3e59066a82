/*
 * Drives number and string parameter editors through simulated keys, wheel turns, drags and combo
 * choices, and checks that the parameter and the editor's text agree afterwards. Each number test
 * configures a local Param, has the fixture build and show its editor under a shared root frame,
 * then acts on the editor's field or spin button. Events are handled only while the harness pumps,
 * so each simulated action is followed by a pump before anything is checked. The combo test builds
 * its own editor and calls the handler directly.
 */
#include "framework/foundation/FEvent.h"
#include "framework/foundation/Param.h"
#include "framework/services/CursorServer.h"
#include "framework/services/FMouseServer.h"
#include "framework/testing/HeldReference.h"
#include "framework/widgets/FButton.h"
#include "framework/widgets/FComboBox.h"
#include "framework/widgets/FNumberParamEditor.h"
#include "framework/widgets/FStringParamEditor.h"
#include "framework/widgets/FTextComponent.h"
#include "framework/widgets/tests/WidgetTestSupport.h"
#include "framework/widgets/tests/gui/GuiHarness.h"

#include <gtest/gtest.h>

#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace {

// Shows a window and everything under it.
void showEditorTree(FWindow* window) {
  window->setVisible(true);
  for (int i = 0; i < window->getNumberOfChildWindows(); ++i) showEditorTree(window->getChildWindow(i));
}

class FParamEditorWxTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The mouse server is built before the root. The root is a fixture member, so it is destroyed
    // only after TearDown has already destroyed the server.
    FMouseServer::build();
    root->build();
    root->setVisible(true);
    GuiHarness::pump(100);
  }
  void TearDown() override {
    // Balances the ref taken in showEditor; the pointer stays null in a test that never calls it,
    // such as the combo test.
    if (editor) editor->unref();
    FMouseServer::destroy();
  }

  // Builds the editor of param as a row at (10, 10) of the root, laid out and shown.
  void showEditor(Param* param) {
    editor = new FNumberParamEditor(param);
    editor->ref();
    FWindow* row = editor->build(root.get());
    ASSERT_NE(row, nullptr);
    int w = 0, h = 0;
    row->computePreferredSize(w, h);
    row->setPosition(10, 10);
    // The row gets 40 by 20 pixels more than its preferred size, and the layout must follow, since
    // it works from the size just set.
    row->setSize(w + 40, h + 20);
    row->layout();
    showEditorTree(row);
    GuiHarness::pump(150);
  }

  HeldWindow<GuiHarness::RootFrame> root;
  FNumberParamEditor* editor = nullptr;
};

TEST_F(FParamEditorWxTest, TypedDigitsCommitOnReturnAndTheTextIsSelected) {
  Param p("p", Param::e_int, "", 0);
  p.intSetConfig(0, 1, false, -1000, 1000, 1);
  showEditor(&p);
  FFormattedTextField* field = editor->getFormattedTextField();
  field->setText("");
  // The simulator sends keys to whichever window has the focus, so the field must have it before
  // the first key.
  field->getTextControl()->SetFocus();
  GuiHarness::pump(150);
  wxUIActionSimulator sim;
  // The int casts give the list one element type, which the braced loop needs. The letters are
  // refused, so '1', '2', 'a', 'b' leaves "12", and Return commits it.
  for (int key : {int('1'), int('2'), int('a'), int('b'), int(WXK_RETURN)}) {
    sim.Char(key);
    GuiHarness::pump(60);
  }
  GuiHarness::pump(100);
  EXPECT_EQ(field->getText(), "12");
  EXPECT_EQ(p.getIntValue(), 12);
  EXPECT_EQ(field->getSelectedText(), "12");
}

TEST_F(FParamEditorWxTest, AWheelTurnOfMinusThreeNotchesStepsDownThrice) {
  Param p("p", Param::e_int, "", 0);
  p.intSetConfig(10, 1, false, -1000, 1000, 1);
  showEditor(&p);
  FFormattedTextField* field = editor->getFormattedTextField();
  int x = 5, y = 5;
  // Converts x and y in place: from here on they are screen coordinates, as the simulator expects.
  field->windowToScreen(x, y);
  wxUIActionSimulator sim;
  sim.MouseMove(x, y);
  GuiHarness::pump(150);
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  // A rotation of -360 over a delta of 120 is -3 notches; with a step of 1 the value goes from 10
  // to 7. The event is handed straight to the control, but the pointer was first moved over the
  // field because the field handles a wheel turn only when it lies under the pointer.
  wheel.m_wheelRotation = -360;
  wheel.m_wheelDelta = 120;
  field->getTextControl()->ProcessWindowEvent(wheel);
  GuiHarness::pump(100);
  EXPECT_EQ(p.getIntValue(), 7);
  EXPECT_EQ(field->getText(), "7");
}

// Increment 0.25 per pixel: 3 pixels up are worth nothing yet, 4 pixels one step, and the pointer
// goes back to the press point; the release after the drag does not step.
TEST_F(FParamEditorWxTest, DraggingTheSpinUpButtonStepsPerFourPixels) {
  Param p("p", Param::e_int, "", 0);
  p.intSetConfig(5, 1, false, -1000, 1000, 1);
  p.setSpinEnabled(true);
  // The spin buttons take their size from these pictures, so the table is filled before the editor
  // is built. The image is declared before the table that is given its address, and so outlives
  // it.
  wxImage spinImage(12, 8);
  ImageTable images;
  images.set("bt-spin-up", &spinImage);
  images.set("bt-spin-down", &spinImage);
  showEditor(&p);
  FButton* up = editor->getSpinUpButton();
  ASSERT_NE(up, nullptr);
  ASSERT_GT(up->getHeight(), 0);
  int x = up->getWidth() / 2, y = up->getHeight() / 2;
  up->windowToScreen(x, y);
  wxUIActionSimulator sim;
  sim.MouseMove(x, y);
  GuiHarness::pump(150);
  sim.MouseDown();
  GuiHarness::pump(150);
  sim.MouseMove(x, y - 3);
  GuiHarness::pump(150);
  EXPECT_EQ(p.getIntValue(), 5);
  // The pointer is hidden over the dragged button only.
  EXPECT_EQ(CursorServer::getStandardCursorType(), CursorServer::CURSOR_BLANK);
  EXPECT_FALSE(root->getWxWindow()->GetCursor().IsSameAs(up->getWxWindow()->GetCursor()));
  // Positions are absolute, so this is 4 pixels above the press point, not 4 more than the last
  // move: 4 * 0.25 = 1 step, from 5 to 6.
  sim.MouseMove(x, y - 4);
  GuiHarness::pump(200);
  EXPECT_EQ(p.getIntValue(), 6);
  const wxPoint pointer = wxGetMousePosition();
  EXPECT_EQ(pointer.x, x);
  EXPECT_EQ(pointer.y, y);
  sim.MouseUp();
  GuiHarness::pump(200);
  EXPECT_EQ(p.getIntValue(), 6);
  EXPECT_FALSE(up->isMouseCaptured());
  EXPECT_EQ(CursorServer::getStandardCursorType(), CursorServer::CURSOR_ARROW);
}

// The combo box (its popup is a frame of its own) selects the value's entry; a choice of -1
// writes nothing.
TEST_F(FParamEditorWxTest, AComboChoiceOfNothingWritesNothing) {
  Param p("p", Param::e_string, "", 0);
  p.stringSetConfig("t", 1);
  p.addString("s", -1);
  p.addString("t", -1);
  p.setMultiStringAppearance(1);
  Held<FStringParamEditor> combo(&p);
  combo->build(root.get());
  FComboBox* box = combo->getComboBox();
  ASSERT_NE(box, nullptr);
  // The entries are "s" at 0 and "t" at 1, and the configured value "t" selects the second.
  EXPECT_EQ(box->getSelectedIndex(), 1);
  box->setSelectedIndex(-1);
  // One event serves both calls below, though the index changes from -1 to 0 between them: the
  // handler reads the choice from the box when it is called.
  FActionEvent chosen(static_cast<FAbstractButton*>(box));
  combo->onActionPerformed(chosen);
  EXPECT_EQ(p.getStringValue(), "t");
  box->setSelectedIndex(0);
  combo->onActionPerformed(chosen);
  EXPECT_EQ(p.getStringValue(), "s");
  // The box stands at 0 here, so reaching 1 shows that it follows the parameter, and that "T"
  // finds the entry "t" whatever the case.
  p.setStringValue("T", nullptr);
  EXPECT_EQ(box->getSelectedIndex(), 1);
}

}  // namespace
