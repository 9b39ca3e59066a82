/*
 * Checks the KParam classes: what their setters store, which notifications they send, and how
 * values read as text. A setter sends an event to the parameter's listeners in list order, and the
 * Recorder listener keeps the event ids so that a test can compare the whole sequence. Parameters
 * are reference counted and are held by a small owner for the length of a test. Listeners are
 * plain stack objects, so several tests take them off the parameter before they end.
 */
#include "kernel/KParam.h"

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Records every notification as (event id, parameter seen through the event).
class Recorder : public KParamListener {
public:
  void onDefinitionChanged(KParamEvent& e) override { record(e); }
  void onEnabledChanged(KParamEvent& e) override { record(e); }
  void onValueChanged(KParamEvent& e) override { record(e); }
  // Stores the event before running action, because the action may remove this or other listeners
  // from inside the notification.
  void record(KParamEvent& e) {
    ids.push_back(e.getEventId());
    source = e.getParamSource();
    if (consume) e.setConsumed(true);
    if (action) action();
  }
  std::vector<int> ids;
  KParam* source = nullptr;
  bool consume = false;
  std::function<void()> action;
};

// Parameters live by their reference counts; the holder releases them at the end of a test.
template <class P>
struct Held {
  // Takes the first reference to the new object; unref() in the destructor gives it back, which
  // frees the parameter if no one else holds it.
  Held() : p(new P(KString("id"), KString("help"))) { p->ref(); }
  ~Held() { p->unref(); }
  P* operator->() const { return p; }
  P* p;
};

}  // namespace

TEST(KParamTest, EverySetterNotifiesEvenWithoutChange) {
  Held<KIntParam> param;
  Recorder r;
  param->addParamListener(&r);
  param->setValue(0);
  param->setEnabled(true);
  param->setDefaultValue(0);
  param->setDeltaValue(1);
  param->setMinimumValue(0);
  param->setMaximumValue(10);
  // Id 2 is a value change, 1 a change of the enabled state and 0 a change of the definition, here
  // default, step and range.
  EXPECT_EQ(r.ids, (std::vector<int>{2, 1, 0, 0, 0, 0}));
  EXPECT_EQ(r.source, param.p);
  param->setHelpId(KString("other"));  // not announced
  EXPECT_EQ(r.ids.size(), 6u);
  EXPECT_EQ(param->getHelpId(), KString("other"));
  EXPECT_EQ(param->getId(), KString("id"));
  // r is destroyed before param, so it leaves the list first.
  param->removeParamListener(&r);
}

TEST(KParamTest, IntValuesAreStoredUnclamped) {
  Held<KIntParam> param;
  param->setMinimumValue(0);
  param->setMaximumValue(10);
  // Above the maximum of 10, yet stored as given.
  param->setValue(25);
  EXPECT_EQ(param->getValue(), 25);
  EXPECT_TRUE(param->isModified());
  EXPECT_EQ(param->toString(), KString("25"));
  // Modified means different from the default, so moving the default to 25 clears it.
  param->setDefaultValue(25);
  EXPECT_FALSE(param->isModified());
}

TEST(KParamTest, ListenerListRules) {
  Held<KBoolParam> param;
  Recorder a, b, skipped;
  param->addParamListener(&a);
  param->addParamListener(&a);
  param->addParamListener(nullptr);
  param->addParamListener(&skipped);
  param->addParamListener(&b);
  // Five calls leave three entries: the second a and the null are ignored.
  EXPECT_EQ(param->getNumberOfParamListeners(), 3);
  EXPECT_EQ(param->getParamListener(-1), nullptr);
  EXPECT_EQ(param->getParamListener(3), nullptr);
  EXPECT_EQ(param->getParamListener(2), &b);
  EXPECT_TRUE(param->findParamListener(&skipped));

  // A muted listener keeps its place in the list but is passed over.
  skipped.setFireEnabled(false);
  param->setValue(true);
  EXPECT_EQ(a.ids.size(), 1u);
  EXPECT_TRUE(skipped.ids.empty());
  EXPECT_EQ(b.ids.size(), 1u);

  a.consume = true;  // stops the walk: b is not called
  param->setValue(true);
  EXPECT_EQ(a.ids.size(), 2u);
  EXPECT_EQ(b.ids.size(), 1u);

  param->removeParamListener(&skipped);
  param->removeParamListener(&skipped);
  EXPECT_EQ(param->getNumberOfParamListeners(), 2);
  param->removeAllParamListeners();
  EXPECT_EQ(param->getNumberOfParamListeners(), 0);
}

TEST(KParamTest, ListenersMayLeaveDuringANotification) {
  // The first listener removes itself and the last one: the walk must neither read past the
  // shortened list nor skip the listener in between; one added meanwhile waits for the next.
  Held<KFloatParam> param;
  // Once first has acted, the list is middle, late. A walk going on at index 1 of that list would
  // call late and miss middle.
  Recorder first, middle, last, late;
  first.action = [&] {
    param->removeParamListener(&first);
    param->removeParamListener(&last);
    param->addParamListener(&late);
  };
  param->addParamListener(&first);
  param->addParamListener(&middle);
  param->addParamListener(&last);
  param->setValue(1.0f);
  EXPECT_EQ(first.ids.size(), 1u);
  EXPECT_EQ(middle.ids.size(), 1u);
  EXPECT_TRUE(last.ids.empty());
  EXPECT_TRUE(late.ids.empty());
  EXPECT_EQ(param->getNumberOfParamListeners(), 2);

  // late stands behind middle when this walk begins, but must not be called once it has been
  // removed.
  middle.action = [&] { param->removeAllParamListeners(); };
  param->setValue(2.0f);
  EXPECT_EQ(middle.ids.size(), 2u);
  EXPECT_TRUE(late.ids.empty());
  EXPECT_EQ(param->getNumberOfParamListeners(), 0);
}

TEST(KParamTest, Texts) {
  Held<KBoolParam> flag;
  EXPECT_EQ(flag->toString(), KString("false"));
  flag->setValue(true);
  EXPECT_EQ(flag->toString(), KString("true"));

  Held<KColorParam> colour;
  colour->setValue(KColor(1, 2, 3, 4));
  // A colour has no text form, though its change still counts as modified.
  EXPECT_TRUE(colour->toString().isEmpty());
  EXPECT_TRUE(colour->isModified());

  Held<KParam> plain;
  EXPECT_TRUE(plain->toString().isEmpty());
  EXPECT_FALSE(plain->isModified());

  Held<KStringParam> text;
  text->setValue(KString("abc"));
  EXPECT_EQ(text->toString(), KString("abc"));
  EXPECT_TRUE(text->isModified());
}

TEST(KParamTest, FloatTextReadsAsTheFloat) {
  // Neither 0.1f nor 3.3f is exact in binary, so printing too many digits would show the rounding
  // error, as in 0.100000001.
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0.1f, "0.1"}, {-2.5f, "-2.5"}, {0.0f, "0"}, {1e20f, "1e+20"}, {3.3f, "3.3"}};
  Held<KFloatParam> param;
  for (const Case& c : cases) {
    param->setValue(c.value);
    EXPECT_EQ(param->toString(), KString(c.text)) << c.text;
  }
}

TEST(KParamTest, FloatModifiedComparesExactly) {
  Held<KFloatParam> param;
  param->setDefaultValue(1.0f);
  param->setValue(1.0f);
  EXPECT_FALSE(param->isModified());
  // The next float above 1, about 0.00000012 away; a comparison with a tolerance would miss it.
  param->setValue(std::nextafter(1.0f, 2.0f));
  EXPECT_TRUE(param->isModified());
}

TEST(KParamTest, StringList) {
  Held<KStringParam> param;
  Recorder r;
  param->addParamListener(&r);
  // An index of -1 or one past the end appends, and 0 inserts in front, so the list grows as b; b,
  // c; a, b, c; a, b, c, d.
  param->addString(KString("b"), -1);
  param->addString(KString("c"), -1);
  param->addString(KString("a"), 0);
  param->addString(KString("d"), 99);
  EXPECT_EQ(r.ids.size(), 4u);
  param->addString(KString("c"), 0);  // already listed: nothing, no notification
  EXPECT_EQ(r.ids.size(), 4u);
  ASSERT_EQ(param->getNumberOfStrings(), 4);
  const char* expected[] = {"a", "b", "c", "d"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(param->getString(i), KString(expected[i]));
  EXPECT_TRUE(param->getString(4).isEmpty());
  EXPECT_TRUE(param->getString(-1).isEmpty());

  param->removeString(KString("x"));  // absent: still announced
  EXPECT_EQ(r.ids.size(), 5u);
  param->removeString(KString("b"));
  EXPECT_FALSE(param->findString(KString("b")));
  EXPECT_EQ(param->getNumberOfStrings(), 3);
  param->removeAllStrings();
  EXPECT_EQ(param->getNumberOfStrings(), 0);
  // Four additions, two single removals and one removal of all make seven.
  EXPECT_EQ(r.ids, (std::vector<int>(7, 0)));
  // The list is empty by now, so a value need not be one of the listed strings.
  EXPECT_TRUE(param->setValue(KString("free text")));
  param->removeParamListener(&r);
}

TEST(KParamTest, CopiesShareListenersAndTypesAreRegistered) {
  Held<KIntParam> param;
  Recorder r;
  param->addParamListener(&r);
  param->setMaximumValue(10);
  param->setValue(4);
  param->setEnabled(false);
  // Forgets the three events from the set-up, so the count below covers the copy alone.
  r.ids.clear();

  KIntParam* copy = KIntParam::cast(param->copyClone());
  ASSERT_NE(copy, nullptr);
  // Pairs with the unref() at the end of the test.
  copy->ref();
  EXPECT_EQ(copy->getId(), KString("id"));
  EXPECT_EQ(copy->getMaximumValue(), 10);
  EXPECT_EQ(copy->getValue(), 4);
  EXPECT_FALSE(copy->isEnabled());
  // The listener came along with the copy, and the event names the copy, not the original, as its
  // source.
  copy->setValue(5);
  ASSERT_EQ(r.ids.size(), 1u);
  EXPECT_EQ(r.source, copy);

  KIntParam assigned;
  assigned = *param.p;
  EXPECT_EQ(assigned.getNumberOfParamListeners(), 1);
  EXPECT_EQ(assigned.getId(), KString("id"));

  EXPECT_EQ(copy->getTypeID().getName(), KString("KIntParam"));
  EXPECT_TRUE(KParam::hasCompatibleType(copy));
  EXPECT_EQ(KParam::cast(static_cast<KClass*>(copy)), copy);
  // Only KClass is declared as a parent of KParam.
  EXPECT_EQ(KEventSource::cast(static_cast<KClass*>(copy)), nullptr);
  EXPECT_FALSE(KFloatParam::hasCompatibleType(copy));

  KClass* built = KType::getFromName(KString("KStringParam"))->createInstance();
  ASSERT_NE(KStringParam::cast(built), nullptr);
  // No reference was taken on this object, so a plain delete ends it.
  delete built;

  KParamEvent none(nullptr, 2);
  EXPECT_EQ(none.getParamSource(), nullptr);
  // r is taken off all three objects while it still exists.
  copy->removeParamListener(&r);
  assigned.removeAllParamListeners();
  param->removeParamListener(&r);
  copy->unref();
}
