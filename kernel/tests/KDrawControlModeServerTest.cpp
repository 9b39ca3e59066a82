/*
 * Checks the static server that holds the current draw control mode and tells its listeners when
 * it changes. The mode is stored first, then an event without a source goes to the listeners. Both
 * tests share the server, so each unregisters its listeners, and the first puts the mode back to
 * 1.
 */
#include "kernel/KDrawControlModeServer.h"

#include <gtest/gtest.h>

namespace {

class CountingListener : public KDrawControlModeListener {
public:
  void onDrawControlModeChanged(KDrawControlModeEvent& e) override {
    ++calls;
    lastId = e.getEventId();
    lastSourceNull = e.getEventSource() == nullptr;
    modeSeen = KDrawControlModeServer::getDrawControlMode();
  }
  int calls = 0;
  int lastId = 0;
  bool lastSourceNull = false;
  KDrawControlMode modeSeen{};
};

}  // namespace

TEST(KDrawControlModeServerTest, NotifiesOnlyWhenTheModeChanges) {
  EXPECT_EQ(KDrawControlModeServer::getDrawControlMode(), 1);
  CountingListener listener;
  KDrawControlModeServer::addListener(&listener);
  // 1 is already the current mode, so nothing is sent.
  KDrawControlModeServer::setDrawControlMode(static_cast<KDrawControlMode>(1));
  EXPECT_EQ(listener.calls, 0);
  KDrawControlModeServer::setDrawControlMode(static_cast<KDrawControlMode>(4));
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(listener.modeSeen, 4);  // stored before the listeners hear of it
  EXPECT_EQ(listener.lastId, -1);
  EXPECT_TRUE(listener.lastSourceNull);
  KDrawControlModeServer::setDrawControlMode(static_cast<KDrawControlMode>(4));
  EXPECT_EQ(listener.calls, 1);
  KDrawControlModeServer::removeListener(&listener);
  KDrawControlModeServer::setDrawControlMode(static_cast<KDrawControlMode>(1));
  EXPECT_EQ(listener.calls, 1);
}

TEST(KDrawControlModeServerTest, ProcessEventReachesEveryListenerIgnoringTheFireFlag) {
  CountingListener a, b;
  b.setFireEnabled(false);
  KDrawControlModeServer::addListener(&a);
  KDrawControlModeServer::addListener(&b);
  // Registering twice is not filtered out: a is called once per registration, and is removed twice
  // below to match.
  KDrawControlModeServer::addListener(&a);
  KDrawControlModeEvent event;
  // Sending an event directly notifies without any mode change, and b hears it although its fire
  // flag is off.
  KDrawControlModeServer::processEvent(event);
  EXPECT_EQ(a.calls, 2);
  EXPECT_EQ(b.calls, 1);
  KDrawControlModeServer::removeListener(&a);
  KDrawControlModeServer::removeListener(&a);
  KDrawControlModeServer::removeListener(&b);
  KDrawControlModeServer::processEvent(event);
  EXPECT_EQ(a.calls, 2);
}
