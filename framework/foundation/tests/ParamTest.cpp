/*
 * Checks how a param stores, limits, converts and announces its value. A param has one type but
 * carries a Value with five slots, so several tests fill slots of other types to show which calls
 * look at the type and which copy everything. Notifications are checked through a journal shared
 * by the callback and the listeners, which records their order and whether the notification switch
 * was on at that moment. The localization server and the number precision are shared state, so the
 * tests that change them put them back before they end.
 */
#include "framework/foundation/Param.h"
#include "framework/foundation/ParamListener.h"
#include "framework/services/FLocalizationManager.h"
#include "framework/services/FLocalizationServer.h"
#include "kernel/KUnitServer.h"

#include "core/Color.h"

#include <gtest/gtest.h>

#include <wx/colour.h>

#include <string>
#include <vector>

namespace {

// Appends what it hears to a shared journal, so the order across listeners shows.
class JournalListener : public ParamListener {
public:
  // The name is more than a label: a listener registered as a param editor, in whatever letter
  // case, still hears values while notification is switched off.
  JournalListener(std::vector<std::string>* journal, const char* tag, const wxString& name = "listener")
      : ParamListener(name), m_journal(journal), m_tag(tag) {}

  void paramChangeCB(Param* p) override {
    // The switch is read during the call, so the journal shows the state a listener would meet if
    // it set a value from here.
    m_journal->push_back(m_tag + ":change:" + (p->mustNotifyChange() ? "notifying" : "quiet"));
  }
  void paramStateCB(Param*) override { m_journal->push_back(m_tag + ":state"); }
  void paramEditableCB(Param*) override { m_journal->push_back(m_tag + ":editable"); }
  void paramCommandCB(Param*, const wxString& command) override {
    m_journal->push_back(m_tag + ":command:" + command.ToStdString());
  }
  void paramUpdateCB(Param*) override { m_journal->push_back(m_tag + ":update"); }

private:
  std::vector<std::string>* m_journal;
  std::string m_tag;
};

struct CallbackProbe {
  std::vector<std::string>* journal;
};

// The data pointer must be the CallbackProbe given to setCallback, which has to outlive the value
// changes of the test.
void journalCallback(Param* p, void* data) {
  static_cast<CallbackProbe*>(data)->journal->push_back(std::string("callback:") +
                                                        (p->mustNotifyChange() ? "notifying" : "quiet"));
}

}  // namespace

TEST(ParamTest, NewParamHasTheDocumentedDefaults) {
  Param p("size", Param::e_float, "size-help", 3);
  EXPECT_EQ(p.getName(), "size");
  EXPECT_EQ(p.getDisplayName(), "size");
  EXPECT_EQ(p.getHelp(), "size-help");
  EXPECT_EQ(p.getUnit(), 3);
  EXPECT_EQ(p.getState(), 1);
  EXPECT_TRUE(p.isActive());
  EXPECT_TRUE(p.getEditableByPE());
  EXPECT_TRUE(p.mustNotifyChange());
  EXPECT_TRUE(p.getSerializationState());
  EXPECT_TRUE(p.getDisplayState());
  EXPECT_FALSE(p.isSpinEnabled());
  EXPECT_FLOAT_EQ(p.getSpinIncrByPixel(), 0.25f);
  EXPECT_EQ(p.getMultiStringAppearance(), 1);
  EXPECT_EQ(p.getCommandAppearance(), 3);
  EXPECT_EQ(p.getBoundFlags(), 0u);
  EXPECT_EQ(p.getDelta(), Vector3f(1, 1, 1));
  EXPECT_FLOAT_EQ(p.getV3fRatio().x(), 1.0f);
  EXPECT_FLOAT_EQ(p.getV3fRatio().y(), 1.0f);
  p.setDisplayName("size-label");
  EXPECT_EQ(p.getDisplayName(), "size-label");
}

// setValue copies the whole Value without looking at the type, so all five slots hold something
// here. The typed getters still answer zero or empty for every type but bool, and the typed
// setters refuse.
TEST(ParamTest, TypedGettersAnswerZeroOnTypeMismatch) {
  Param p("flag", Param::e_bool, "", 0);
  Value v;
  v.setIntValue(4);
  v.setFloatValue(2.5f);
  v.setStringValue("text");
  v.setV3fValue(Vector3f(1, 2, 3));
  v.setBoolValue(true);
  p.setValue(v, nullptr);
  EXPECT_TRUE(p.getBoolValue());
  EXPECT_EQ(p.getIntValue(), 0);
  EXPECT_EQ(p.getFloatValue(), 0.0f);
  EXPECT_EQ(p.getStringValue(), "");
  EXPECT_EQ(p.getV3fValue(), Vector3f());
  EXPECT_FALSE(p.setIntValue(3, nullptr));
  EXPECT_FALSE(p.setFloatValue(3, nullptr));
  EXPECT_FALSE(p.setStringValue("x", nullptr));
  EXPECT_FALSE(p.setV3fValue(Vector3f(), nullptr));
}

TEST(ParamTest, BoundedIntegerRefusesValuesOutsideItsRange) {
  Param p("count", Param::e_int, "count-help", 0);
  // The arguments are default 5, state 2, bounded, minimum 0, maximum 10 and step 1. Being bounded
  // shows as flags 3; the unbounded configuration in the next test gives 0.
  p.intSetConfig(5, 2, true, 0, 10, 1);
  EXPECT_EQ(p.getBoundFlags(), 3u);
  EXPECT_FALSE(p.setIntValue(11, nullptr));
  EXPECT_FALSE(p.setIntValue(-1, nullptr));
  // A refused value is dropped, not clamped: after 11 and -1 the param still holds 5. The ends 0
  // and 10 themselves are accepted.
  EXPECT_EQ(p.getIntValue(), 5);
  EXPECT_TRUE(p.setIntValue(0, nullptr));
  EXPECT_TRUE(p.setIntValue(10, nullptr));
  EXPECT_EQ(p.getIntValue(), 10);
}

TEST(ParamTest, UnboundedIntegerAcceptsAnyValueButStepsStayInRange) {
  Param p("count", Param::e_int, "", 0);
  p.intSetConfig(5, 1, false, 0, 10, 1);
  EXPECT_EQ(p.getBoundFlags(), 0u);
  EXPECT_TRUE(p.setIntValue(50, nullptr));
  EXPECT_TRUE(p.setIntValue(10, nullptr));
  std::vector<std::string> journal;
  JournalListener listener(&journal, "a");
  listener.startListening(&p);
  // The step to 11 passes the maximum of 10 and is taken back. The call still answers true and
  // listeners still hear one change, so true does not mean that the value moved.
  EXPECT_TRUE(p.incValue(nullptr));
  EXPECT_EQ(p.getIntValue(), 10);
  EXPECT_EQ(journal, std::vector<std::string>{"a:change:quiet"});
  EXPECT_TRUE(p.decValue(nullptr));
  EXPECT_EQ(p.getIntValue(), 9);
}

TEST(ParamTest, StepsOfEachTypeUndoAnOutOfRangeMove) {
  Param f("f", Param::e_float, "", 0);
  f.floatSetConfig(0.5f, 1, true, 0.0f, 1.0f, 0.75f);
  // The spin increment follows the configured step at a quarter of it: 0.75 * 0.25 = 0.1875. The
  // default step of 1 gives the 0.25 of a new param.
  EXPECT_FLOAT_EQ(f.getSpinIncrByPixel(), 0.75f * 0.25f);
  // 0.5 + 0.75 = 1.25 lies above 1, and the decrement below would reach -0.25, so both moves are
  // undone. From 0 the same step lands on 0.75 and stays.
  EXPECT_TRUE(f.incValue(nullptr));
  EXPECT_FLOAT_EQ(f.getFloatValue(), 0.5f);
  EXPECT_TRUE(f.decValue(nullptr));
  EXPECT_FLOAT_EQ(f.getFloatValue(), 0.5f);
  f.setFloatValue(0.0f, nullptr);
  EXPECT_TRUE(f.incValue(nullptr));
  EXPECT_FLOAT_EQ(f.getFloatValue(), 0.75f);

  Param v("v", Param::e_v3f, "", 0);
  v.v3fSetConfig(Vector3f(0, 5, 9), 1, "x", "y", "z", true, Vector3f(0, 0, 0), Vector3f(10, 10, 10),
                 Vector3f(1, 2, 3));
  EXPECT_TRUE(v.incValue(nullptr));
  EXPECT_EQ(v.getV3fValue(), Vector3f(1, 7, 9));  // z would leave the range: its step is undone
  // The limits apply to each component by itself. This time all three steps fit: (1 - 1, 7 - 2, 9
  // - 3) = (0, 5, 6).
  EXPECT_TRUE(v.decValue(nullptr));
  EXPECT_EQ(v.getV3fValue(), Vector3f(0, 5, 6));

  Param b("b", Param::e_bool, "", 0);
  Param s("s", Param::e_string, "", 0);
  // Bool and string have no step, so the call answers false, unlike an undone step on a number.
  EXPECT_FALSE(b.incValue(nullptr));
  EXPECT_FALSE(s.decValue(nullptr));
}

TEST(ParamTest, IntegerStepIsTruncatedAndUndoneInFloatingPoint) {
  Param p("count", Param::e_int, "", 0);
  p.intSetConfig(9, 1, true, 0, 10, 1);
  // Must come after intSetConfig, which sets the step to 1.
  p.setDelta(1.5f);
  // 9 + 1 = 10 stays; 10 + 1 = 11 leaves the range and becomes trunc(11 - 1.5) = 9.
  EXPECT_TRUE(p.incValue(nullptr));
  EXPECT_EQ(p.getIntValue(), 10);
  EXPECT_TRUE(p.incValue(nullptr));
  EXPECT_EQ(p.getIntValue(), 9);
}

// The callback runs first, with the switch still on; the listeners follow in the order they
// registered, with the switch off. A value set from inside a listener therefore reaches neither
// the callback nor plain listeners again. The switch is back on when the call returns.
TEST(ParamTest, ValueNotificationOrderCallbackThenListenersSkippingTheSource) {
  Param p("flag", Param::e_bool, "", 0);
  std::vector<std::string> journal;
  CallbackProbe probe{&journal};
  p.setCallback(journalCallback, &probe);
  JournalListener a(&journal, "a"), b(&journal, "b"), c(&journal, "c");
  a.startListening(&p);
  b.startListening(&p);
  c.startListening(&p);
  EXPECT_TRUE(p.setBoolValue(false, &b));  // the same value still notifies
  EXPECT_EQ(journal, (std::vector<std::string>{"callback:notifying", "a:change:quiet", "c:change:quiet"}));
  EXPECT_TRUE(p.mustNotifyChange());
}

TEST(ParamTest, WithNotificationOffOnlyParamEditorsHearValues) {
  Param p("count", Param::e_int, "", 0);
  std::vector<std::string> journal;
  CallbackProbe probe{&journal};
  p.setCallback(journalCallback, &probe);
  // The odd letter case is deliberate: the name is matched without regard to case.
  JournalListener plain(&journal, "plain"), editor(&journal, "editor", "paramEDITOR");
  plain.startListening(&p);
  editor.startListening(&p);
  p.disableValueNotification();
  EXPECT_TRUE(p.setIntValue(3, nullptr));
  EXPECT_EQ(journal, std::vector<std::string>{"editor:change:quiet"});
  // The other notifications do not depend on the switch.
  journal.clear();
  // State, editable and display name each have their own kind of notification, the display name
  // arriving as an update. Each kind reaches both listeners before the next call starts.
  p.setState(0);
  p.setEditableByPE(false);
  p.setDisplayName("label");
  EXPECT_EQ(journal, (std::vector<std::string>{"plain:state", "editor:state", "plain:editable",
                                               "editor:editable", "plain:update", "editor:update"}));
  p.enableValueNotification();
  journal.clear();
  p.setIntValue(4, nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"callback:notifying", "plain:change:quiet", "editor:change:quiet"}));
}

namespace {

// Stops listening from inside its callback; the listener behind it moves into its place.
class LeavingListener : public ParamListener {
public:
  explicit LeavingListener(std::vector<std::string>* journal) : ParamListener("leaving"), m_journal(journal) {}
  void paramChangeCB(Param* p) override {
    m_journal->push_back("leaving");
    stopListening(p);
  }

private:
  std::vector<std::string>* m_journal;
};

}  // namespace

// The walk goes by position: after position 0 leaves, the list is a, b and the walk goes on to
// position 1, which is b. A count of 3 taken once at the start would lead on to position 2, beyond
// the end of the shorter list.
TEST(ParamTest, ListenerCountIsReadAgainAtEachStep) {
  Param p("count", Param::e_int, "", 0);
  std::vector<std::string> journal;
  LeavingListener leaving(&journal);
  JournalListener a(&journal, "a"), b(&journal, "b");
  leaving.startListening(&p);
  a.startListening(&p);
  b.startListening(&p);
  p.setIntValue(1, nullptr);
  // After the first leaves, a slides to position 0 and is passed over; b still hears it.
  EXPECT_EQ(journal, (std::vector<std::string>{"leaving", "b:change:quiet"}));
  EXPECT_EQ(p.getNumberOfListeners(), 2);
}

TEST(ParamTest, SetValueAndResetCopyAllFiveSlots) {
  Param p("count", Param::e_int, "", 0);
  Value v;
  v.setV3fValue(Vector3f(1, 2, 3));
  v.setBoolValue(true);
  v.setIntValue(7);
  v.setFloatValue(1.5f);
  v.setStringValue("seven");
  // The typed setters would refuse everything but an int here; setValue is the way to fill the
  // other slots.
  p.setValue(v, nullptr);
  EXPECT_EQ(p.getValue().getV3fValue(), Vector3f(1, 2, 3));
  EXPECT_TRUE(p.getValue().getBoolValue());
  EXPECT_EQ(p.getValue().getIntValue(), 7);
  EXPECT_EQ(p.getValue().getFloatValue(), 1.5f);
  EXPECT_EQ(p.getValue().getStringValue(), "seven");
  EXPECT_TRUE(p.isModified());

  Value d;
  d.setV3fValue(Vector3f(4, 5, 6));
  d.setStringValue("default");
  d.setFloatValue(-2.0f);
  // getDefaultValue hands out a reference, so this assignment changes the param's own default. d
  // has no bool or int set, and reset copies those slots as false and 0 as well.
  p.getDefaultValue() = d;
  std::vector<std::string> journal;
  JournalListener a(&journal, "a");
  a.startListening(&p);
  EXPECT_TRUE(p.reset(nullptr));
  EXPECT_EQ(p.getValue().getV3fValue(), Vector3f(4, 5, 6));
  EXPECT_FALSE(p.getValue().getBoolValue());
  EXPECT_EQ(p.getValue().getIntValue(), 0);
  EXPECT_EQ(p.getValue().getFloatValue(), -2.0f);
  EXPECT_EQ(p.getValue().getStringValue(), "default");
  // Five slots are copied but listeners hear one change for the whole reset.
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_FALSE(p.isModified());
}

// With no more than one choice the list restricts nothing. From the second choice on, a value must
// match an enabled choice, ignoring letter case.
TEST(ParamTest, StringChoicesDecideWhatIsAccepted) {
  Param p("mode", Param::e_string, "", 0);
  EXPECT_TRUE(p.addString("only", -1));
  EXPECT_TRUE(p.setStringValue("anything", nullptr));  // one choice accepts any text
  EXPECT_TRUE(p.addString("Second", -1));
  EXPECT_FALSE(p.addString("ONLY", 0));  // duplicates ignore case
  EXPECT_FALSE(p.setStringValue("anything", nullptr));
  EXPECT_TRUE(p.setStringValue("SECOND", nullptr));
  EXPECT_EQ(p.getStringValue(), "SECOND");  // stored in the caller's letter case
  EXPECT_TRUE(p.enableString("only", false));
  EXPECT_FALSE(p.setStringValue("only", nullptr));
  // The second argument asks for an exact match of case. The answer is the position of the choice,
  // or -1.
  EXPECT_EQ(p.findString("second", true), -1);
  EXPECT_EQ(p.findString("second", false), 1);
  EXPECT_EQ(p.getString(5), "");
  EXPECT_FALSE(p.isStringEnabled("only"));
  EXPECT_FALSE(p.isStringEnabled("missing"));
}

TEST(ParamTest, ChoiceListEditing) {
  Param p("mode", Param::e_string, "", 0);
  std::vector<std::string> journal;
  JournalListener a(&journal, "a");
  a.startListening(&p);
  p.addString("b", -1);
  // A position beyond the end appends, as -1 does. Inserting at 0 below then gives a, b, c.
  p.addString("c", 7);
  p.addString("a", 0);
  ASSERT_EQ(p.getNumberOfStrings(), 3);
  EXPECT_EQ(p.getString(0), "a");
  EXPECT_EQ(p.getString(2), "c");
  p.enableString("b", false);
  // Removal ignores letter case too, and the positions close up: b moves from 1 to 0 and c from 2
  // to 1.
  EXPECT_TRUE(p.removeString("A"));
  EXPECT_FALSE(p.removeString("A"));
  EXPECT_FALSE(p.isStringEnabled("b"));  // the bit moved with its choice
  EXPECT_TRUE(p.isStringEnabled("c"));
  // Only two choices are left, so position 2 is past the end and the replacement is refused, not
  // appended.
  EXPECT_FALSE(p.replaceString(2, "z"));
  EXPECT_TRUE(p.replaceString(1, "z"));
  EXPECT_EQ(p.getString(1), "z");
  EXPECT_TRUE(p.clearMultiString());
  EXPECT_EQ(p.getNumberOfStrings(), 0);
  // Three adds, one disable, one removal, one replacement and the clear; refusals tell nobody.
  EXPECT_EQ(journal.size(), 7u);
}

TEST(ParamTest, DisablingTheCurrentChoiceMovesToTheNextEnabledOne) {
  Param p("mode", Param::e_string, "", 0);
  p.addString("a", -1);
  p.addString("b", -1);
  p.addString("c", -1);
  // The value is stored as "B" while the choice is "b". Disabling "b" must still recognise it as
  // the current one, so that comparison ignores case as well.
  p.setStringValue("B", nullptr);
  // c is not the current choice, so disabling it leaves the value alone; it only matters for the
  // search on the next line.
  EXPECT_TRUE(p.enableString("c", false));
  EXPECT_TRUE(p.enableString("b", false));
  EXPECT_EQ(p.getStringValue(), "a");  // c is disabled too, so the cycle wraps to a
  EXPECT_TRUE(p.enableString("a", false));
  EXPECT_EQ(p.getStringValue(), "a");  // no enabled choice left: the value stays
  EXPECT_EQ(p.cycleStringValue(false), -1);
  EXPECT_TRUE(p.enableString("a", false));  // already so: true, nothing else
}

TEST(ParamTest, CycleStringValueWrapsBothWays) {
  Param p("mode", Param::e_string, "", 0);
  for (const char* s : {"a", "b", "c"}) p.addString(s, -1);
  p.setStringValue("a", nullptr);
  // true walks backwards and false forwards. The answer is the new position: back from a wraps to
  // c at 2, then forward from c wraps to a at 0.
  EXPECT_EQ(p.cycleStringValue(true), 2);
  EXPECT_EQ(p.getStringValue(), "c");
  EXPECT_EQ(p.cycleStringValue(false), 0);
  p.enableString("b", false);
  // With b disabled, the step from a at 0 passes over position 1 and lands on c at 2.
  EXPECT_EQ(p.cycleStringValue(false), 2);
  Param notString("n", Param::e_int, "", 0);
  EXPECT_EQ(notString.cycleStringValue(false), -1);
}

// Keys are ordered by the text they show, so the localization server has to exist first. "key-z"
// sorts as "alpha", before b and m, though as a plain key it would fall between them. Keys with no
// added text sort by themselves.
TEST(ParamTest, AddSortedStringOrdersByLocalizedText) {
  FLocalizationServer::build(nullptr);
  FLocalizationServer::getLocalizationManager()->addText("key-z", "alpha");
  Param p("mode", Param::e_string, "", 0);
  EXPECT_TRUE(p.addSortedString("m", true));
  EXPECT_TRUE(p.addSortedString("key-z", true));  // shows as "alpha": first
  EXPECT_TRUE(p.addSortedString("b", true));
  EXPECT_TRUE(p.addSortedString("B", true) == false);  // a choice already, ignoring case
  EXPECT_EQ(p.getString(0), "key-z");
  EXPECT_EQ(p.getString(1), "b");
  EXPECT_EQ(p.getString(2), "m");
  FLocalizationServer::destroy();
}

TEST(ParamTest, VectorConfigAddsEachLabelOnce) {
  Param p("pos", Param::e_v3f, "", 0);
  // Zero serves as both minimum and maximum. That would shut out (1, 2, 3) if the bounds applied,
  // but the configuration is unbounded.
  const Vector3f zero;
  p.v3fSetConfig(Vector3f(1, 2, 3), 2, "x", "y", "z", false, zero, zero, Vector3f(1, 1, 1));
  // The labels are kept as string choices, where case is ignored: "X" counts as the "x" already
  // there, and a second configuration leaves three choices, not four or six.
  p.v3fSetConfig(Vector3f(1, 2, 3), 2, "X", "y", "z", false, zero, zero, Vector3f(1, 1, 1));
  EXPECT_EQ(p.getNumberOfStrings(), 3);
  EXPECT_EQ(p.getState(), 2);
  EXPECT_TRUE(p.isActive());
  EXPECT_FALSE(p.isModified());
  EXPECT_TRUE(p.linkV3fFields(true));
  EXPECT_TRUE(p.getLinkedV3fFields());
  EXPECT_TRUE(p.setV3fRatio(Vector2f(2, 3)));
  Param q("q", Param::e_int, "", 0);
  EXPECT_FALSE(q.linkV3fFields(true));
  EXPECT_FALSE(q.setV3fRatio(Vector2f(2, 3)));
}

// One component out of range refuses the whole vector. The limits belong to the range, so 0 and 1
// pass.
TEST(ParamTest, BoundedVectorChecksEveryComponent) {
  Param p("pos", Param::e_v3f, "", 0);
  p.v3fSetConfig(Vector3f(), 1, "x", "y", "z", true, Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(1, 1, 1));
  EXPECT_FALSE(p.setV3fValue(Vector3f(0.5f, 2, 0.5f), nullptr));
  EXPECT_FALSE(p.setV3fValue(Vector3f(0.5f, 0.5f, -1), nullptr));
  EXPECT_TRUE(p.setV3fValue(Vector3f(0, 1, 0.5f), nullptr));
}

// State 2 also counts as active but lies outside the toggle: the call answers false and leaves it
// as it is.
TEST(ParamTest, StateToggleOnlyBetweenZeroAndOne) {
  Param p("p", Param::e_int, "", 0);
  EXPECT_TRUE(p.toggleState());
  EXPECT_EQ(p.getState(), 0);
  EXPECT_FALSE(p.isActive());
  EXPECT_TRUE(p.toggleState());
  EXPECT_EQ(p.getState(), 1);
  p.setState(2);
  EXPECT_FALSE(p.toggleState());
  EXPECT_EQ(p.getState(), 2);
}

TEST(ParamTest, CallCommandSkipsTheSource) {
  Param p("p", Param::e_int, "", 0);
  std::vector<std::string> journal;
  JournalListener a(&journal, "a"), b(&journal, "b");
  a.startListening(&p);
  b.startListening(&p);
  EXPECT_TRUE(p.addCommand("cmd-one"));
  EXPECT_EQ(p.getNumberOfCommands(), 1);
  EXPECT_EQ(p.getCommandId(0), "cmd-one");
  // The second argument is the sender, which is left out just as with value changes, so a listener
  // can issue a command without hearing its own echo.
  p.callCommand("cmd-one", &a);
  EXPECT_EQ(journal, std::vector<std::string>{"b:command:cmd-one"});
}

TEST(ParamTest, RangeSettersWriteTheSlotOfTheType) {
  Param i("i", Param::e_int, "", 0);
  // The fraction is cut towards zero: -2.7 becomes -2, where rounding down would give -3, and 3.9
  // becomes 3.
  i.setRangeMin(-2.7f);
  i.setRangeMax(3.9f);
  EXPECT_EQ(i.getMinValue().getIntValue(), -2);
  EXPECT_EQ(i.getMaxValue().getIntValue(), 3);
  Param v("v", Param::e_v3f, "", 0);
  v.setRangeMax(4.0f);
  EXPECT_EQ(v.getMaxValue().getV3fValue(), Vector3f(4, 4, 4));
  Param s("s", Param::e_string, "", 0);
  // A string has no numeric range, so the call writes nothing, not even to the float slot.
  s.setRangeMax(4.0f);
  EXPECT_EQ(s.getMaxValue().getFloatValue(), 0.0f);
}

TEST(ParamTest, TextFormOfEachType) {
  FLocalizationServer::build(nullptr);
  FLocalizationServer::getLocalizationManager()->addText("pref-enabled", "On");
  FLocalizationServer::getLocalizationManager()->addText("mode-fast", "Fast");
  // The precision is shared by the whole process, so it is saved here and restored at the end. The
  // checks between are all EXPECT, which do not leave the function early, so the restoring lines
  // are reached even when one fails.
  const int precision = KUnitServer::getPrecision();
  KUnitServer::setPrecision(3);

  Param i("i", Param::e_int, "", 0);
  i.setIntValue(-42, nullptr);
  EXPECT_EQ(i.valueToString(), "-42");
  Param f("f", Param::e_float, "", 0);
  f.setFloatValue(1.5f, nullptr);
  EXPECT_EQ(f.valueToString(), "1.500");
  Param b("b", Param::e_bool, "", 0);
  // No text was added for this key, so the key itself is shown, whereas "pref-enabled" below comes
  // out as "On".
  EXPECT_EQ(b.valueToString(), "pref-disabled");
  b.setBoolValue(true, nullptr);
  EXPECT_EQ(b.valueToString(), "On");
  Param s("s", Param::e_string, "", 0);
  // String values pass through localization as well: a value that is a known key shows its text,
  // and other words show unchanged.
  s.setStringValue("mode-fast", nullptr);
  EXPECT_EQ(s.valueToString(), "Fast");
  s.setStringValue("plain words", nullptr);
  EXPECT_EQ(s.valueToString(), "plain words");
  Param v("v", Param::e_v3f, "", 0);
  v.setV3fValue(Vector3f(1, -2, 0.25f), nullptr);
  EXPECT_EQ(v.valueToString(), "(1.000, -2.000, 0.250)");

  KUnitServer::setPrecision(precision);
  FLocalizationServer::destroy();
}

TEST(ParamTest, ColourViewsOfTheVectorSlot) {
  // The type is int on purpose: the colour views read the vector slot whatever the type of the
  // param.
  Param p("colour", Param::e_int, "", 0);
  Value v;
  v.setV3fValue(Vector3f(1.0f, 0.5f, 0.0f));
  p.setValue(v, nullptr);
  const Color c = p.value2Color();
  EXPECT_EQ(c.getColor3f(), Vector3f(1.0f, 0.5f, 0.0f));
  EXPECT_FLOAT_EQ(c.getAlpha(), 1.0f);
  const wxColour w = p.convertV3fValueToColour();
  EXPECT_EQ(w.Red(), 255);
  // 0.5 * 255 = 127.5 is cut to 127, not rounded. The vector carries no alpha, so the colour is
  // made opaque.
  EXPECT_EQ(w.Green(), 127);
  EXPECT_EQ(w.Blue(), 0);
  EXPECT_EQ(w.Alpha(), 255);
}

TEST(ParamTest, UIEventCallbackAnswers) {
  Param p("p", Param::e_int, "", 0);
  // Without a callback the answer is false; with one, the callback's own answer is passed back.
  EXPECT_FALSE(p.signalUIEvent(1, 2, nullptr));
  p.setUIEventParamCallback([](Param*, int a, int b, void*) { return a + b == 3; });
  EXPECT_TRUE(p.signalUIEvent(1, 2, nullptr));
}

TEST(ParamTest, ToggleBoolValueInvertsAndNotifies) {
  Param p("flag", Param::e_bool, "", 0);
  std::vector<std::string> journal;
  JournalListener a(&journal, "a");
  a.startListening(&p);
  EXPECT_TRUE(p.toggleBoolValue(nullptr));
  EXPECT_TRUE(p.getBoolValue());
  // Toggling with a as the source still inverts the value but skips a, so the journal keeps the
  // single entry of the first toggle.
  EXPECT_TRUE(p.toggleBoolValue(&a));
  EXPECT_FALSE(p.getBoolValue());
  EXPECT_EQ(journal.size(), 1u);
  Param notBool("n", Param::e_int, "", 0);
  EXPECT_FALSE(notBool.toggleBoolValue(nullptr));
}
