/*
 * Checks that a listener and its params keep matching records of each other. Starting and stopping
 * go through the listener, and the tests then read the lists of both sides, or change a value and
 * count the callbacks. Either side may be destroyed first, and the survivor must then hold no
 * entry for the one that is gone.
 */
#include "framework/foundation/Param.h"
#include "framework/foundation/ParamListener.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CountingParamListener : public ParamListener {
public:
  CountingParamListener() : ParamListener("counting") {}
  // Counts calls rather than setting a flag, so a listener registered twice on one param shows up
  // as two changes per event.
  void paramChangeCB(Param*) override { ++changes; }
  int changes = 0;
};

}  // namespace

TEST(ParamListenerTest, NullParamsAreRefused) {
  CountingParamListener listener;
  EXPECT_FALSE(listener.startListening(nullptr));
  EXPECT_FALSE(listener.stopListening(nullptr));
  EXPECT_EQ(listener.getNumberOfListenedParams(), 0);
}

TEST(ParamListenerTest, LinkIsKeptOnBothSides) {
  Param p("p", Param::e_int, "", 0);
  CountingParamListener listener;
  EXPECT_TRUE(listener.startListening(&p));
  EXPECT_EQ(listener.getNumberOfListenedParams(), 1);
  EXPECT_EQ(listener.getListenedParam(0), &p);
  EXPECT_EQ(listener.getListenedParam(1), nullptr);
  EXPECT_EQ(p.getNumberOfListeners(), 1);
  EXPECT_EQ(p.getListener(0), &listener);
  EXPECT_TRUE(listener.stopListening(&p));
  EXPECT_EQ(listener.getNumberOfListenedParams(), 0);
  EXPECT_EQ(p.getNumberOfListeners(), 0);
}

// With the lists checked on both params, a refused stop is shown to leave the existing link to the
// other param alone.
TEST(ParamListenerTest, StoppingAParamNeverListenedToChangesNothing) {
  Param listened("a", Param::e_int, "", 0), other("b", Param::e_int, "", 0);
  CountingParamListener listener;
  listener.startListening(&listened);
  EXPECT_FALSE(listener.stopListening(&other));
  EXPECT_EQ(listener.getNumberOfListenedParams(), 1);
  EXPECT_EQ(listened.getNumberOfListeners(), 1);
  EXPECT_EQ(other.getNumberOfListeners(), 0);
}

// Registrations are counted, not merged: two starts give two callbacks for one event. Each stop
// takes away one registration, so the count falls from 2 to 1, and a third stop finds nothing and
// answers false.
TEST(ParamListenerTest, ListeningTwiceAndStoppingOnceHearsEachEventOnce) {
  Param p("p", Param::e_int, "", 0);
  CountingParamListener listener;
  listener.startListening(&p);
  listener.startListening(&p);
  p.setIntValue(1, nullptr);
  EXPECT_EQ(listener.changes, 2);
  EXPECT_TRUE(listener.stopListening(&p));
  listener.changes = 0;
  p.setIntValue(2, nullptr);
  EXPECT_EQ(listener.changes, 1);
  EXPECT_TRUE(listener.stopListening(&p));
  EXPECT_FALSE(listener.stopListening(&p));
}

TEST(ParamListenerTest, DestroyedListenerLeavesNoParamPointingAtIt) {
  Param a("a", Param::e_int, "", 0), b("b", Param::e_float, "", 0), c("c", Param::e_bool, "", 0);
  CountingParamListener survivor;
  // The survivor shares b with the listener destroyed below, so the cleanup must pick out one
  // entry there and not empty the whole list.
  survivor.startListening(&b);
  {
    CountingParamListener listener;
    listener.startListening(&a);
    listener.startListening(&b);
    listener.startListening(&c);
  }
  EXPECT_EQ(a.getNumberOfListeners(), 0);
  EXPECT_EQ(b.getNumberOfListeners(), 1);
  EXPECT_EQ(b.getListener(0), &survivor);
  EXPECT_EQ(c.getNumberOfListeners(), 0);
  // Notifying afterwards reaches only the survivor (a dangling pointer would fault here).
  a.setIntValue(1, nullptr);
  b.setFloatValue(1, nullptr);
  c.setBoolValue(true, nullptr);
  EXPECT_EQ(survivor.changes, 1);
}

TEST(ParamListenerTest, DestroyedParamLeavesTheListsOfItsListeners) {
  CountingParamListener first, second;
  Param kept("kept", Param::e_int, "", 0);
  {
    auto p = std::make_unique<Param>("p", Param::e_int, "", 0);
    first.startListening(p.get());
    first.startListening(&kept);
    second.startListening(p.get());
    // The second registration of the same param matters: on destruction both entries must leave
    // the list, so the expected count is 0 and not 1.
    second.startListening(p.get());
  }
  EXPECT_EQ(first.getNumberOfListenedParams(), 1);
  EXPECT_EQ(first.getListenedParam(0), &kept);
  EXPECT_EQ(second.getNumberOfListenedParams(), 0);
}

TEST(ParamListenerTest, RegisteredNameCanChange) {
  CountingParamListener listener;
  EXPECT_EQ(listener.getRegisteredName(), "counting");
  listener.setRegisteredName("ParamEditor");
  EXPECT_EQ(listener.getRegisteredName(), "ParamEditor");
}
