/*
 * Tests the colour dialog through its fields, its colour slots, its hue field and its modal loop,
 * and then the Param editor that runs it. The fixture builds a fresh dialog for each test and
 * afterwards removes the preferences it leaves behind. Tests that click must call show first,
 * since simulated input needs a window on screen. Modal tests start a timer before entering the
 * loop, because the call that runs the loop does not return until something ends it.
 */
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/FMouseServer.h"
#include "framework/testing/EventPump.h"
#include "framework/testing/HeldReference.h"
#include "framework/widgets/FButton2.h"
#include "framework/widgets/FColorEditorDialog.h"
#include "framework/widgets/FColorParamEditor.h"
#include "framework/widgets/FColoredButton.h"
#include "framework/widgets/FHueSaturationWindow.h"
#include "framework/widgets/FLayout.h"
#include "framework/widgets/FTextComponent.h"
#include "framework/widgets/tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <vector>

namespace {

// Tells apart the changes the dialog reports to listeners from those it makes silently.
class ChangeCounter : public FChangeListener {
public:
  void onStateChanged(FChangeEvent&) override { ++changes; }
  int changes = 0;
};

// Runs one step of a script from the dialog's modal loop every 150 ms; past the last step it
// ends the loop with 99 so that a test never hangs.
class ScriptTimer : public wxTimer {
public:
  // The dialog is not owned and must outlive the timer.
  ScriptTimer(FDialog* dialog, std::vector<std::function<void()>> steps) : m_dialog(dialog), m_steps(std::move(steps)) {}
  void Notify() override {
    if (m_next < m_steps.size())
      m_steps[m_next++]();
    else
      m_dialog->endModal(99);
  }

private:
  FDialog* m_dialog;
  std::vector<std::function<void()>> m_steps;
  // Advanced before the step is called, so a tick arriving while a step runs would take the next
  // step and not repeat this one.
  size_t m_next = 0;
};

// The coordinates are copies, converted in place from window to screen.
void moveTo(FWindow* window, int x, int y) {
  window->windowToScreen(x, y);
  wxUIActionSimulator().MouseMove(x, y);
}

void clickAt(FWindow* window, int x, int y) {
  moveTo(window, x, y);
  // Gives the window time to handle the move before the button goes down.
  pumpEvents(80);
  wxUIActionSimulator().MouseClick();
  pumpEvents(150);
}

class FColorEditorDialogWxTest : public ::testing::Test {
protected:
  void SetUp() override {
    FMouseServer::build();
    FButton2::forgetSkin();
    m_dialog = new FColorEditorDialog(nullptr);
    m_dialog->setPosition(300, 200);
    m_dialog->build();
  }
  void TearDown() override {
    // The dialog goes first, because it uses the same Param objects that are deleted below.
    FColorEditorDialog::destroy();
    // Clears all twenty slots so that no colour stored by one test is left for the next.
    for (int i = 0; i < 20; ++i) removePreference(wxString::Format("user-color-%d", i));
    for (const char* key : {"color-editor-position", "color-editor-size", "color-editor-visible"}) removePreference(key);
    FMouseServer::destroy();
  }
  static void removePreference(const wxString& key) {
    if (Param* p = Preferences::find(key)) {
      // Taken out of the store before deletion, so the store never holds a pointer to a freed
      // Param. An unknown key does nothing.
      Preferences::remove(key);
      delete p;
    }
  }
  void show() {
    m_dialog->getLayout2()->setVisible(true);
    m_dialog->setVisible(true);
    // Clicks sent before the window is up would miss it.
    pumpEvents(250);
  }
  static wxString text(FTextComponent* field) { return field->getText(); }

  FColorEditorDialog* m_dialog = nullptr;  // held by its class slot
};

}  // namespace

TEST_F(FColorEditorDialogWxTest, ANewDialogShowsHue180Saturation50Lightness50) {
  EXPECT_EQ(FColorEditorDialog::getColorEditorDialog(), m_dialog);
  const KColor c = m_dialog->getRGB();
  // Half saturation at half lightness spans 0.25 to 0.75. At hue 180 red is the low end, 63.75,
  // and green and blue the high end, 191.25; both are cut to whole numbers.
  EXPECT_EQ(c.getRed(), 63);
  EXPECT_EQ(c.getGreen(), 191);
  EXPECT_EQ(c.getBlue(), 191);
  // Fields 0 to 2 are red, green and blue; 3 to 5 are hue, saturation and lightness.
  const char* const shown[6] = {"63", "191", "191", "180", "50", "50"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(text(m_dialog->getField(k)), shown[k]) << k;
  for (int i = 0; i < 20; ++i) {
    Param* slot = Preferences::find(wxString::Format("user-color-%d", i));
    ASSERT_EQ(slot, m_dialog->getUserColorParam(i));
    // White marks an empty slot.
    EXPECT_EQ(slot->getV3fValue(), Vector3f(1, 1, 1));
    ASSERT_NE(m_dialog->getUserColorSwatch(i), nullptr);
  }
  EXPECT_FALSE(m_dialog->getPositionPreference()->getSerializationState());
  EXPECT_EQ(m_dialog->getPreview()->getBackgroundColor(), c.getColor());
  EXPECT_GT(m_dialog->getWidth(), 200);  // fitted to its content
}

TEST_F(FColorEditorDialogWxTest, TypingChangesTheColourButTellsNoListener) {
  Held<ChangeCounter> counter;
  m_dialog->addChangeListener(counter.get());
  // Setting the text is enough to recompute the colour and the other fields.
  m_dialog->getField(0)->setText("255");
  EXPECT_EQ(m_dialog->getRGB().getRed(), 255);
  EXPECT_EQ(text(m_dialog->getField(3)), "0");  // (255, 191, 191) has hue 0
  m_dialog->getField(5)->setText("ab");  // no leading number: 0
  // Lightness 0 is black whatever the hue, so red drops from 255 to 0.
  EXPECT_EQ(m_dialog->getRGB().getRed(), 0);
  EXPECT_EQ(text(m_dialog->getField(0)), "0");
  m_dialog->getField(5)->setText("99999999999999999999");  // kept to 32 bits, no overflow
  // Neither typing nor setRGB below reports a change, so code that needs a notice cannot rely on
  // them.
  EXPECT_EQ(counter->changes, 0);
  m_dialog->setRGB(KColor(0, 0, 255, 255));
  EXPECT_EQ(text(m_dialog->getField(2)), "255");
  EXPECT_EQ(text(m_dialog->getField(3)), "240");
  EXPECT_EQ(counter->changes, 0);
  m_dialog->removeChangeListener(counter.get());
}

TEST_F(FColorEditorDialogWxTest, ModeOneLeavesOnlyTheLightness) {
  m_dialog->setMode(COLOR_EDITOR_LIGHTNESS);
  // Fields 0 to 4 are locked, which leaves field 5, the lightness.
  for (int k = 0; k < 5; ++k) EXPECT_FALSE(m_dialog->getField(k)->isEnabled()) << k;
  EXPECT_TRUE(m_dialog->getField(5)->isEnabled());
  EXPECT_FALSE(m_dialog->getHueSaturationWindow()->isEnabled());
  m_dialog->setMode(COLOR_EDITOR_ALL);
  EXPECT_TRUE(m_dialog->getField(0)->isEnabled());
  EXPECT_TRUE(m_dialog->getHueSaturationWindow()->isEnabled());
}

TEST_F(FColorEditorDialogWxTest, AWhiteSlotStoresTheColourAndThenPicksIt) {
  Held<ChangeCounter> counter;
  m_dialog->addChangeListener(counter.get());
  show();
  FWindow* swatch = m_dialog->getUserColorSwatch(0);
  // The slot is still white, so this click stores the dialog's colour in it and tells no listener.
  clickAt(swatch, 8, 8);
  EXPECT_EQ(m_dialog->getUserColorParam(0)->getV3fValue(), Vector3f(63 / 255.0f, 191 / 255.0f, 191 / 255.0f));
  EXPECT_EQ(swatch->getBackgroundColor(), KColor(63, 191, 191, 255).getColor());
  EXPECT_EQ(counter->changes, 0);
  // A clearly different colour, so the next click has to bring the stored one back to pass.
  m_dialog->setRGB(KColor(200, 10, 10, 255));
  // The slot is no longer white, so the same click now picks its colour and reports one change.
  clickAt(swatch, 8, 8);
  // Back through hue, saturation and lightness, which the kernel's conversion truncates.
  const KColor picked = m_dialog->getRGB();
  EXPECT_NEAR(picked.getRed(), 63, 1);
  EXPECT_NEAR(picked.getGreen(), 191, 1);
  EXPECT_NEAR(picked.getBlue(), 191, 1);
  EXPECT_EQ(counter->changes, 1);
  // The reset button empties the slot again.
  m_dialog->getResetButton()->setSize(80, 20);
  // The size set just above makes sure that (10, 10) lies on the button.
  clickAt(m_dialog->getResetButton(), 10, 10);
  EXPECT_EQ(m_dialog->getUserColorParam(0)->getV3fValue(), Vector3f(1, 1, 1));
  m_dialog->removeChangeListener(counter.get());
}

TEST_F(FColorEditorDialogWxTest, DraggingInTheHueFieldTellsTheListeners) {
  Held<ChangeCounter> counter;
  m_dialog->addChangeListener(counter.get());
  show();
  FHueSaturationWindow* field = m_dialog->getHueSaturationWindow();
  clickAt(field, 10, 10);
  // A lower bound, because the press and any motion around it may each report a change.
  EXPECT_GE(counter->changes, 1);
  float h = 0, s = 0, l = 0;
  m_dialog->getHSL(h, s, l);
  EXPECT_FLOAT_EQ(h, field->getHue());
  EXPECT_FLOAT_EQ(s, field->getSaturation());
  // The field shows the hue cut to a whole number, so 123.9 would read "123".
  EXPECT_EQ(text(m_dialog->getField(3)), wxString::Format("%d", static_cast<int>(h)));
  m_dialog->removeChangeListener(counter.get());
}

TEST_F(FColorEditorDialogWxTest, ThePointerLeavingTheDialogEndsItWith3) {
  AssertCounter asserts;
  FWindow* swatch = m_dialog->getUserColorSwatch(5);
  // One step runs per tick. The last moves the pointer 40 pixels left of and above the dialog,
  // which the fixture's position of (300, 200) leaves room for.
  ScriptTimer script(m_dialog, {
                                   [&] { moveTo(swatch, 8, 8); },
                                   [&] { moveTo(m_dialog, 3, m_dialog->getHeight() - 3); },  // onto the dialog: stays
                                   [&] { EXPECT_TRUE(m_dialog->getWxWindow()->IsShown()); },
                                   [&] { moveTo(m_dialog, -40, -40); },
                               });
  script.Start(150);
  // A result of 99 would mean that the script ran out and the timer had to end the loop.
  EXPECT_EQ(m_dialog->showModal(), 3);
  script.Stop();
  EXPECT_EQ(asserts.count(), 0);
}

// While the dialog runs, every change it reports becomes the Param's value; the colour it ends
// with is written once more.
TEST_F(FColorEditorDialogWxTest, AColourParamEditorWritesTheDialogsColourLiveAndAtTheEnd) {
  // Declared before the editor, which gets its address, so it is destroyed after it.
  Param p("colour", Param::e_v3f, "", 0);
  p.v3fSetConfig(Vector3f(0, 1, 0), 1, "R", "G", "B", false, Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(0, 0, 0));
  Held<FColorParamEditor> editor(&p);
  ASSERT_NE(editor->build(m_dialog), nullptr);
  FColoredButton* button = editor->getColorButton();
  ASSERT_NE(button, nullptr);
  Vector3f live;
  struct Driver : wxTimer {
    std::function<void()> run;
    void Notify() override { run(); }
  } driver;
  // Runs inside the modal loop. Red is followed by a change event made by hand, since setRGB sends
  // none, and live keeps what the Param held then. Blue is set without an event, so only the write
  // after the loop can bring it into the Param.
  driver.run = [&] {
    m_dialog->setRGB(KColor(255, 0, 0, 255));
    FChangeEvent change(m_dialog);
    editor->onStateChanged(change);
    live = p.getV3fValue();
    m_dialog->setRGB(KColor(0, 0, 255, 255));
    m_dialog->endModal(1);
  };
  // Must be started first: onActionPerformed stays in the dialog's loop until the driver ends it.
  driver.StartOnce(200);
  FActionEvent click(static_cast<FAbstractButton*>(button));
  editor->onActionPerformed(click);
  // Red, (1, 0, 0), was written while the dialog was still running.
  EXPECT_EQ(live.x(), 1);
  EXPECT_EQ(live.y(), 0);
  // Blue, (0, 0, 1), is the colour the dialog ended with.
  EXPECT_EQ(p.getV3fValue().z(), 1);
  EXPECT_EQ(p.getV3fValue().x(), 0);
  EXPECT_EQ(button->getColor().getColor3f().z(), 1);
}
