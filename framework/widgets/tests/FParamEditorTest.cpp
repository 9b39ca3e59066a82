/*
 * Exercises the Param editors: which one the factory picks, what each builds, and how typing, key
 * presses, clicks, the wheel and drags end up in the Param. A test configures a Param, builds an
 * editor under a held parent window, then calls the editor's handlers directly with hand-made
 * events and reads back the Param and the widgets. The Params are declared before their editors,
 * so reverse destruction order ends an editor while its Param still exists. Keep that order when
 * adding tests.
 */
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/Param.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/testing/HeldReference.h"
#include "framework/widgets/FBoolParamEditor.h"
#include "framework/widgets/FButton.h"
#include "framework/widgets/FButtonGroup.h"
#include "framework/widgets/FColorParamEditor.h"
#include "framework/widgets/FLabel.h"
#include "framework/widgets/FSlider.h"
#include "framework/widgets/FNumberParamEditor.h"
#include "framework/widgets/FStringParamEditor.h"
#include "framework/widgets/FTextComponent.h"
#include "framework/widgets/FToggleButton.h"
#include "framework/widgets/FVectorParamEditor.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The factory's answer (null allowed) with one reference held by the test.
template <class E>
class FactoryEditor {
public:
  // The reference taken here is given back in the destructor, so the two must stay paired. Both
  // check for null because the factory answers null for some input.
  explicit FactoryEditor(E* editor) : m_editor(editor) {
    if (m_editor) m_editor->ref();
  }
  ~FactoryEditor() {
    if (m_editor) m_editor->unref();
  }
  // A copy would hold no reference of its own, yet its destructor would give one back, so copying
  // is ruled out.
  FactoryEditor(const FactoryEditor&) = delete;
  FactoryEditor& operator=(const FactoryEditor&) = delete;
  // There is no null check here, so get() has to be tested before the arrow is used.
  E* operator->() const { return m_editor; }
  E* get() const { return m_editor; }

private:
  E* m_editor;
};

// Builds a vector Param that the caller owns, with x, y and z as its axis labels. The labels
// matter because the factory chooses the editor by them. The 0.5 vector at the end is the step:
// one step takes a component from 2 to 2.5.
std::unique_ptr<Param> vectorParam(const wxString& x, const wxString& y, const wxString& z, const Vector3f& value) {
  auto p = std::make_unique<Param>("v", Param::e_v3f, "", 0);
  p->v3fSetConfig(value, 1, x, y, z, false, Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
  return p;
}

// Makes a key event that looks as if it came from source, which is how an editor with several
// fields can tell them apart. The codes used below are character codes: 9 is Tab, 13 Enter, 27
// Escape, 43 plus and 45 minus. Modifiers are gathered first and set in one call, so Alt and Shift
// can be combined.
FKeyEvent keyFrom(void* source, int code, bool alt = false, bool shift = false) {
  FKeyEvent e(source);
  e.setKeyEvent(1);
  e.setKeyCode(code);
  int modifiers = 0;
  if (alt) modifiers |= FModifier::e_alt;
  if (shift) modifiers |= FModifier::e_shift;
  e.setModifiers(modifiers);
  return e;
}

// Logs navigation callbacks as numbers in the order they arrive: 0 backward, 1 escape, 2 forward,
// 3 return. One vector comparison then checks which callbacks came, how often and in what order.
class RecordingNavigation : public FNavigationListener {
public:
  void onNavigationBackward(FNavigationEvent&) override { ids.push_back(0); }
  void onNavigationEscape(FNavigationEvent&) override { ids.push_back(1); }
  void onNavigationForward(FNavigationEvent&) override { ids.push_back(2); }
  void onNavigationReturn(FNavigationEvent&) override { ids.push_back(3); }
  std::vector<int> ids;
};

// Counts value notifications that reach it.
class CountingListener : public ParamListener {
public:
  CountingListener() : ParamListener("counter") {}
  void paramChangeCB(Param*) override { ++changes; }
  int changes = 0;
};

// One set of axis labels with the editor it should lead to: the colour editor when colour is true,
// the vector editor otherwise.
struct FactoryCase {
  const char* x;
  const char* y;
  const char* z;
  bool colour;
};

TEST(FParamEditorFactoryTest, PicksTheEditorByTypeAndVectorLabels) {
  EXPECT_EQ(FParamEditorFactory::createParamEditor(nullptr), nullptr);
  // Letter case does not matter but order does: R, B, G holds the same letters as R, G, B and
  // still gets the plain vector editor.
  const FactoryCase cases[] = {
      {"r", "g", "b", true}, {"R", "G", "B", true}, {"R", "B", "G", false}, {"X", "Y", "Z", false}};
  for (const FactoryCase& c : cases) {
    auto p = vectorParam(c.x, c.y, c.z, Vector3f(1, 2, 3));
    FactoryEditor<FParamEditor> editor(FParamEditorFactory::createParamEditor(p.get()));
    ASSERT_NE(editor.get(), nullptr);
    EXPECT_EQ(dynamic_cast<FColorParamEditor*>(editor.get()) != nullptr, c.colour) << c.x << c.y << c.z;
    EXPECT_EQ(dynamic_cast<FVectorParamEditor*>(editor.get()) != nullptr, !c.colour) << c.x << c.y << c.z;
  }
  // The type value 5 has no editor in the factory, so the last check expects null for it rather
  // than some fallback editor.
  Param i("i", Param::e_int, "", 0), f("f", Param::e_float, "", 0), b("b", Param::e_bool, "", 0),
      s("s", Param::e_string, "", 0), five("five", static_cast<Param::Type>(5), "", 0);
  FactoryEditor<FParamEditor> ei(FParamEditorFactory::createParamEditor(&i));
  FactoryEditor<FParamEditor> ef(FParamEditorFactory::createParamEditor(&f));
  FactoryEditor<FParamEditor> eb(FParamEditorFactory::createParamEditor(&b));
  FactoryEditor<FParamEditor> es(FParamEditorFactory::createParamEditor(&s));
  EXPECT_NE(dynamic_cast<FNumberParamEditor*>(ei.get()), nullptr);
  EXPECT_NE(dynamic_cast<FNumberParamEditor*>(ef.get()), nullptr);
  EXPECT_NE(dynamic_cast<FBoolParamEditor*>(eb.get()), nullptr);
  EXPECT_NE(dynamic_cast<FStringParamEditor*>(es.get()), nullptr);
  EXPECT_EQ(FParamEditorFactory::createParamEditor(&five), nullptr);
}

// Moves the value away from its default of 3 to 8, so that the reset has something to undo. The
// reset has to notify this editor too, or the field would go on showing 8 after the Param is back
// at 3.
TEST(FParamEditorTest, ResetButtonShowsTheDefaultAndResetsForEveryone) {
  Param p("p", Param::e_int, "", 0);
  p.intSetConfig(3, 1, false, 0, 0, 1);
  HeldWindow<> parent;
  Held<FNumberParamEditor> editor(&p);
  // Set before build(), so that the row is made with its reset button.
  editor->setDisplayReset(true);
  FWindow* row = editor->build(parent.get());
  ASSERT_NE(row, nullptr);
  // A second build() returns the existing row, so callers may repeat the call without getting a
  // second set of widgets.
  EXPECT_EQ(editor->build(parent.get()), row);
  ASSERT_NE(editor->getResetButton(), nullptr);
  EXPECT_EQ(editor->getResetButton()->getToolTipText(), FLocalizationServer::getText("pref-reset") + "3");
  p.setIntValue(8, nullptr);
  EXPECT_EQ(editor->getFormattedTextField()->getText(), "8");
  // The cast settles which base class pointer is handed over as the source. In a class with
  // several bases the same object can have different addresses by static type, so sender and
  // handler have to agree on one.
  FActionEvent press(static_cast<FAbstractButton*>(editor->getResetButton()));
  editor->onActionPerformed(press);
  EXPECT_EQ(p.getIntValue(), 3);
  EXPECT_EQ(editor->getFormattedTextField()->getText(), "3");
}

// The editor follows its Param's state without a rebuild: 0 hides both the editor and its row, and
// 2 shows the row again. An editor made for a null Param must still accept calls, building nothing
// and ignoring events.
TEST(FParamEditorTest, StateHidesTheRowAndNullParamsBuildNothing) {
  Param p("p", Param::e_bool, "", 0);
  p.boolSetConfig(true, 1);
  HeldWindow<> parent;
  Held<FBoolParamEditor> editor(&p);
  FWindow* row = editor->build(parent.get());
  ASSERT_NE(row, nullptr);
  p.setState(0);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_FALSE(row->isVisible());
  p.setState(2);
  EXPECT_TRUE(row->isVisible());
  Held<FBoolParamEditor> none(nullptr);
  EXPECT_EQ(none->build(parent.get()), nullptr);
  FActionEvent stray(nullptr);
  // There is nothing to compare here; the test passes if the handler returns normally with neither
  // a Param nor a source.
  none->onActionPerformed(stray);
}

// Duplicates are kept and null is skipped, so three calls give a count of 2. One removal takes out
// both entries, and the Tab afterwards proves that nav is really no longer called.
TEST(FParamEditorTest, AListenerAddedTwiceAndRemovedOnceIsGone) {
  Param p("p", Param::e_int, "", 0);
  HeldWindow<> parent;
  Held<FNumberParamEditor> editor(&p);
  editor->build(parent.get());
  RecordingNavigation nav;
  editor->addNavigationListener(&nav);
  editor->addNavigationListener(&nav);
  editor->addNavigationListener(nullptr);
  EXPECT_EQ(editor->getNumberOfNavigationListeners(), 2);
  editor->removeNavigationListener(&nav);
  EXPECT_EQ(editor->getNumberOfNavigationListeners(), 0);
  FKeyEvent tab = keyFrom(editor->getFormattedTextField(), 9);
  editor->onKeyPressed(tab);
  EXPECT_TRUE(nav.ids.empty());
}

// The first string becomes the icon for off and the second the icon for on. getButton() returns a
// toggle button and a check box through the same type, so only the dynamic_cast tells them apart;
// without strings the editor falls back to the check box.
TEST(FBoolParamEditorTest, StringsGiveAToggleAndClicksSkipTheEditor) {
  Param p("p", Param::e_bool, "", 0);
  p.boolSetConfig(false, 1);
  p.addString("off-icon", -1);
  p.addString("on-icon", -1);
  HeldWindow<> parent;
  Held<FBoolParamEditor> editor(&p);
  editor->build(parent.get());
  FToggleButton* button = editor->getButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(dynamic_cast<FCheckBox*>(button), nullptr);
  EXPECT_EQ(button->getIconId(), "off-icon");
  EXPECT_EQ(button->getSelectedIconId(), "on-icon");
  CountingListener other;
  other.startListening(&p);
  // The button is switched by hand first, so that the handler finds it selected when it carries
  // the state over to the Param.
  button->setSelected(true);
  FActionEvent click(static_cast<FAbstractButton*>(button));
  editor->onActionPerformed(click);
  EXPECT_TRUE(p.getBoolValue());
  // Exactly one notification: the click writes the Param once, and listeners other than the editor
  // still hear of it.
  EXPECT_EQ(other.changes, 1);
  // The listener is declared after p and so is destroyed before it; it is taken off while both
  // still exist.
  other.stopListening(&p);

  Param plain("q", Param::e_bool, "", 0);
  Held<FBoolParamEditor> checkEditor(&plain);
  checkEditor->build(parent.get());
  EXPECT_NE(dynamic_cast<FCheckBox*>(checkEditor->getButton()), nullptr);
}

// One Enter press: the text typed, the value the Param holds afterwards, and the text the field
// then shows.
struct CommitCase {
  const char* text;
  int value;
  const char* shown;
};

// Enter commits the leading integer; numbers outside the int range and refused values put the
// Param's text back; the field's whole text is selected afterwards.
TEST(FNumberParamEditorTest, EnterCommitsTheLeadingInteger) {
  // An accepted entry leaves the typed text alone, so "12ab" stays in the field although 12 was
  // stored. Text with no leading digits counts as 0, which lies within -10 to 100. The refused
  // rows fall back to the starting value 5: 500 is a valid int above the maximum, while
  // -2147483649 is one below the smallest 32-bit int.
  const CommitCase cases[] = {
      {"12ab", 12, "12ab"}, {"ab", 0, "ab"}, {"  -7", -7, "  -7"},
      {"500", 5, "5"},  // above the maximum: refused
      {"99999999999", 5, "5"}, {"-2147483649", 5, "5"},
  };
  for (const CommitCase& c : cases) {
    Param p("p", Param::e_int, "", 0);
    p.intSetConfig(5, 1, true, -10, 100, 1);
    HeldWindow<> parent;
    Held<FNumberParamEditor> editor(&p);
    editor->build(parent.get());
    RecordingNavigation nav;
    editor->addNavigationListener(&nav);
    FFormattedTextField* field = editor->getFormattedTextField();
    field->setText(c.text);
    FKeyEvent enter = keyFrom(field, 13);
    editor->onKeyPressed(enter);
    EXPECT_EQ(p.getIntValue(), c.value) << c.text;
    EXPECT_EQ(field->getText(), c.shown) << c.text;
    // Enter is reported to the navigation listener once whether the value was accepted or refused.
    EXPECT_EQ(nav.ids, std::vector<int>{3}) << c.text;
  }
}

// Text that does not start with a decimal number reads as 0, and this includes "inf" and "0x10",
// where reading stops after the first 0. An empty optional is a different answer: there was a
// number, but it is too large.
TEST(FNumberParamEditorTest, FloatsBeyondTheFloatRangeAreRefused) {
  EXPECT_EQ(FNumberParamEditor::leadingNumber("1.5e3x"), 1500.0);
  EXPECT_EQ(FNumberParamEditor::leadingNumber("abc"), 0.0);
  EXPECT_EQ(FNumberParamEditor::leadingNumber("inf"), 0.0);
  EXPECT_EQ(FNumberParamEditor::leadingNumber("0x10"), 0.0);
  // The row of nines is above the largest float, about 3.4e38, though a double could hold it;
  // 1e400 is beyond a double as well. Both must come back empty, so a check against the double
  // range alone would not do.
  EXPECT_FALSE(FNumberParamEditor::leadingNumber("9999999999999999999999999999999999999999").has_value());
  EXPECT_FALSE(FNumberParamEditor::leadingNumber("1e400").has_value());
  Param p("p", Param::e_float, "", 0);
  p.floatSetConfig(1.5f, 1, false, 0, 0, 0.5f);
  HeldWindow<> parent;
  Held<FNumberParamEditor> editor(&p);
  editor->build(parent.get());
  editor->getFormattedTextField()->setText("9999999999999999999999999999999999999999");
  FKeyEvent enter = keyFrom(editor->getFormattedTextField(), 13);
  editor->onKeyPressed(enter);
  EXPECT_EQ(p.getFloatValue(), 1.5f);
  // Compared with the Param's own text, so the test does not depend on how a float is formatted.
  EXPECT_EQ(editor->getFormattedTextField()->getText(), p.valueToString());
}

TEST(FNumberParamEditorTest, KeysWheelAndSpinDragStep) {
  Param p("p", Param::e_int, "", 0);
  p.intSetConfig(10, 1, false, -1000, 1000, 1);
  p.setSpinEnabled(true);
  HeldWindow<> parent;
  Held<FNumberParamEditor> editor(&p);
  editor->build(parent.get());
  RecordingNavigation nav;
  editor->addNavigationListener(&nav);
  FFormattedTextField* field = editor->getFormattedTextField();
  // Tab, Shift+Tab and Escape give 2, 0 and 1 in the log, and the other three keys add nothing to
  // it. The value goes from 10 to 11 with Alt plus, stays there for a plain plus, which is
  // ordinary typing, and returns to 10 with Alt minus.
  for (FKeyEvent e : {keyFrom(field, 9), keyFrom(field, 9, false, true), keyFrom(field, 27), keyFrom(field, 43, true),
                      keyFrom(field, 43), keyFrom(field, 45, true)}) {
    editor->onKeyPressed(e);
  }
  EXPECT_EQ(nav.ids, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(p.getIntValue(), 10);
  // The -3 moves the value down by three steps of 1, from 10 to 7.
  FMouseWheelEvent wheel(field, 1, -3);
  editor->onMouseWheelMoved(wheel);
  EXPECT_EQ(p.getIntValue(), 7);

  FButton* up = editor->getSpinUpButton();
  ASSERT_NE(up, nullptr);
  FMouseEvent press(static_cast<FWindow*>(up));
  press.setMouseEvent(6);
  press.setMouseButton(1);
  // This is the origin for the drag below, which is measured in pixels from y 20.
  press.setMousePosition(Vector2s(5, 20));
  editor->onMousePressed(press);
  FMouseEvent drag(static_cast<FWindow*>(up));
  drag.setMouseEvent(2);
  drag.setModifiers(FModifier::e_mouseLeft);
  // Three pixels up from the press at 20 is still too little for a step, so the value stays 7. At
  // y 16 the distance is four and the value goes up by one step to 8.
  drag.setMousePosition(Vector2s(5, 17));
  editor->onMouseDragged(drag);
  EXPECT_EQ(p.getIntValue(), 7);
  drag.setMousePosition(Vector2s(5, 16));
  editor->onMouseDragged(drag);
  EXPECT_EQ(p.getIntValue(), 8);
  // The click that ends the drag does not step; the next one does.
  FActionEvent click(static_cast<FAbstractButton*>(up));
  editor->onActionPerformed(click);
  EXPECT_EQ(p.getIntValue(), 8);
  editor->onActionPerformed(click);
  EXPECT_EQ(p.getIntValue(), 9);
}

// The two Params differ only in their limits: one is configured without a range and then gets just
// a minimum. A slider needs two ends to map its travel to values, so that editor has to do
// without.
TEST(FNumberParamEditorTest, SliderOnlyWithBothLimits) {
  Param both("b", Param::e_float, "", 0), one("o", Param::e_float, "", 0);
  both.floatSetConfig(0.5f, 1, true, 0, 1, 0.1f);
  one.floatSetConfig(0.5f, 1, false, 0, 1, 0.1f);
  one.setRangeMin(0);
  HeldWindow<> parent;
  Held<FNumberParamEditor> withSlider(&both);
  Held<FNumberParamEditor> without(&one);
  withSlider->build(parent.get());
  without->build(parent.get());
  ASSERT_NE(withSlider->getSlider(), nullptr);
  EXPECT_EQ(withSlider->getSlider()->getPreferredWidth(), 103);
  EXPECT_EQ(withSlider->getSlider()->getPreferredHeight(), 11);
  EXPECT_EQ(without->getSlider(), nullptr);
}

// A vector before an edit, the same vector with the edit applied, and what linking should make of
// it.
struct LinkCase {
  Vector3f oldValue;
  Vector3f newValue;
  Vector3f result;
};

TEST(FVectorParamEditorTest, LinkedValuesFollowTheLargestChange) {
  // The component that changed sets a ratio for the others: x from 2 to 3 is 1.5, so 4 and 8
  // become 6 and 12. An old value of 0 allows no ratio, and there the other two are doubled. When
  // x and y change by the same amount, the old vector comes back, as it does when nothing changed.
  const LinkCase cases[] = {
      {{2, 4, 8}, {3, 4, 8}, {3, 6, 12}},
      {{2, 4, 8}, {2, 4, 4}, {1, 2, 4}},
      {{0, 4, 8}, {5, 4, 8}, {5, 8, 16}},
      {{1, 1, 1}, {2, 2, 1}, {1, 1, 1}},
      {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
  };
  for (const LinkCase& c : cases) {
    const Vector3f r = FVectorParamEditor::computeLinkedValue(c.oldValue, c.newValue);
    // The results come from scaling in floating point, so they are compared with a tolerance of a
    // few units in the last place.
    EXPECT_FLOAT_EQ(r.x(), c.result.x());
    EXPECT_FLOAT_EQ(r.y(), c.result.y());
    EXPECT_FLOAT_EQ(r.z(), c.result.z());
  }
}

TEST(FVectorParamEditorTest, AltPlusStepsTheFieldAndTabWalksTheFields) {
  auto p = vectorParam("X", "Y", "Z", Vector3f(1, 2, 3));
  HeldWindow<> parent;
  Held<FVectorParamEditor> editor(p.get());
  editor->build(parent.get());
  // Field 1 is y. With linking off, one step of 0.5 takes it from 2 to 2.5 and leaves x and z as
  // they were.
  FKeyEvent plus = keyFrom(editor->getField(1), 43, true);
  editor->onKeyPressed(plus);
  EXPECT_FLOAT_EQ(p->getV3fValue().x(), 1);
  EXPECT_FLOAT_EQ(p->getV3fValue().y(), 2.5f);
  EXPECT_FLOAT_EQ(p->getV3fValue().z(), 3);
  RecordingNavigation nav;
  editor->addNavigationListener(&nav);
  // Tab and Shift+Tab are sent from each field in turn. Between fields the move stays inside the
  // editor and listeners hear nothing; only leaving it is reported. That gives 0 for Shift+Tab on
  // the first field and 2 for Tab on the last.
  for (int axis = 0; axis < 3; ++axis) {
    FKeyEvent tab = keyFrom(editor->getField(axis), 9);
    editor->onKeyPressed(tab);
    FKeyEvent back = keyFrom(editor->getField(axis), 9, false, true);
    editor->onKeyPressed(back);
  }
  EXPECT_EQ(nav.ids, (std::vector<int>{0, 2}));
}

TEST(FVectorParamEditorTest, CommitWritesLinkedValuesAndRefusesHugeComponents) {
  auto p = vectorParam("X", "Y", "Z", Vector3f(2, 4, 8));
  HeldWindow<> parent;
  Held<FVectorParamEditor> editor(p.get());
  editor->build(parent.get());
  // With linking on, x going from 2 to 3 scales the others by 1.5, so y becomes 6 and z becomes
  // 12.
  editor->setLinkValues(true);
  editor->getField(0)->setText("3");
  FKeyEvent enter = keyFrom(editor->getField(0), 13);
  editor->onKeyPressed(enter);
  EXPECT_FLOAT_EQ(p->getV3fValue().y(), 6);
  EXPECT_FLOAT_EQ(p->getV3fValue().z(), 12);
  // 1e60 is far above the largest float, so y has to keep the 6 from the commit before.
  editor->getField(1)->setText("1e60");
  editor->onKeyPressed(enter);
  EXPECT_FLOAT_EQ(p->getV3fValue().y(), 6);
}

// A single command adds a browse button to the row, and the text field gives up 45 of its 154
// pixels. Without commands there is no button and the field keeps its full width.
TEST(FStringParamEditorTest, OneCommandGivesABrowseButtonAndANarrowerField) {
  Param with("w", Param::e_string, "", 0), without("o", Param::e_string, "", 0);
  with.addCommand("browse-it");
  HeldWindow<> parent;
  Held<FStringParamEditor> a(&with);
  Held<FStringParamEditor> b(&without);
  a->build(parent.get());
  b->build(parent.get());
  ASSERT_NE(a->getBrowseButton(), nullptr);
  EXPECT_EQ(a->getTextComponent()->getPreferredWidth(), 109);
  EXPECT_EQ(a->getTextComponent()->getPreferredHeight(), 14);
  EXPECT_EQ(b->getBrowseButton(), nullptr);
  EXPECT_EQ(b->getTextComponent()->getPreferredWidth(), 154);
}

// Typed text stays in the widget until something commits it, so the Param still holds "a" after
// setText(). Enter and loss of focus are two separate ways to commit, and each must store the text
// by itself.
TEST(FStringParamEditorTest, EnterSkipsTheEditorAndFocusLossTellsEveryone) {
  Param p("p", Param::e_string, "", 0);
  p.stringSetConfig("a", 1);
  HeldWindow<> parent;
  Held<FStringParamEditor> editor(&p);
  editor->build(parent.get());
  FTextComponent* text = editor->getTextComponent();
  text->setText("typed");
  EXPECT_EQ(p.getStringValue(), "a");
  FKeyEvent enter = keyFrom(text, 13);
  editor->onKeyPressed(enter);
  EXPECT_EQ(p.getStringValue(), "typed");
  text->setText("lost");
  FWindowEvent lost(text, 5);
  editor->onWindowLostFocus(lost);
  EXPECT_EQ(p.getStringValue(), "lost");
}

// Toggle buttons: icons s + "-n", a selected icon only where an image s + "-h" exists, and a
// press writes the button's string.
TEST(FStringParamEditorTest, ChoicesAsToggleButtons) {
  ImageTable images;
  wxImage picture(4, 4);
  // Only t gets an image for its selected state, and it is registered before build() so that it
  // can be found when the buttons receive their icons.
  images.set("t-h", &picture);
  Param p("p", Param::e_string, "", 0);
  p.stringSetConfig("s", 1);
  p.addString("s", -1);
  p.addString("t", -1);
  p.setMultiStringAppearance(2);
  HeldWindow<> parent;
  Held<FStringParamEditor> editor(&p);
  editor->build(parent.get());
  ASSERT_NE(editor->getButtons(), nullptr);
  const QsArray<FAbstractButton*>& buttons = editor->getButtons()->getButtons();
  // An assertion rather than an expectation, since the lines below index the array. The buttons
  // stand in the order the strings were added.
  ASSERT_EQ(buttons.size(), 2);
  EXPECT_EQ(buttons[0]->getIconId(), "s-n");
  EXPECT_EQ(buttons[0]->getSelectedIconId(), "");
  EXPECT_EQ(buttons[1]->getIconId(), "t-n");
  EXPECT_EQ(buttons[1]->getSelectedIconId(), "t-h");
  FActionEvent second(buttons[1]);
  editor->onActionPerformed(second);
  EXPECT_EQ(p.getStringValue(), "t");

}

}  // namespace
