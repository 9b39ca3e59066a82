/*
 * Exercises the static camera drag state: a count of open drags, a drag mode and a list of mode
 * listeners. Setting a mode stores it and then calls the listeners, which read it back through the
 * getter. The tests share that state, so each one ends its drags, puts the mode back to none and
 * unregisters its stack-allocated listeners before it returns.
 */
#include "kernel/KCameraDragContext.h"

#include <gtest/gtest.h>

namespace {

class ModeListener : public KCameraModeListener {
public:
  void onCameraModeChanged(KCameraModeEvent& e) override {
    ++calls;
    modeSeen = KCameraDragContext::getCameraDragMode();
    sourceNull = e.getEventSource() == nullptr;
    // Unregistering here changes the listener list while the notification is still walking it, the
    // case the last test relies on.
    if (removeSelf) KCameraDragContext::removeCameraModeListener(this);
  }
  int calls = 0;
  KCameraDragContext::KCameraDragMode modeSeen = KCameraDragContext::e_cameraDragNone;
  bool sourceNull = false;
  bool removeSelf = false;
};

}  // namespace

TEST(KCameraDragContextTest, OneEndClosesAnyNumberOfStarts) {
  EXPECT_FALSE(KCameraDragContext::isInCameraDrag());
  KCameraDragContext::startCameraDrag();
  KCameraDragContext::startCameraDrag();
  EXPECT_TRUE(KCameraDragContext::isInCameraDrag());
  KCameraDragContext::endCameraDrag();
  EXPECT_FALSE(KCameraDragContext::isInCameraDrag());
  // An end with no drag open is ignored; if it took the count to -1, the next start would only
  // bring it back to 0 and the drag would go unseen.
  KCameraDragContext::endCameraDrag();
  KCameraDragContext::startCameraDrag();
  EXPECT_TRUE(KCameraDragContext::isInCameraDrag());  // the count stayed at 0, not below
  KCameraDragContext::endCameraDrag();
}

TEST(KCameraDragContextTest, SettingTheModeNotifiesEvenWhenUnchanged) {
  EXPECT_EQ(KCameraDragContext::getCameraDragMode(), KCameraDragContext::e_cameraDragNone);
  ModeListener listener;
  listener.setFireEnabled(false);  // not consulted
  KCameraDragContext::addCameraModeListener(&listener);
  // A null listener must be tolerated, both here and by the notifications that follow.
  KCameraDragContext::addCameraModeListener(nullptr);
  KCameraDragContext::setCameraDragMode(KCameraDragContext::e_cameraDragPan);
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(listener.modeSeen, KCameraDragContext::e_cameraDragPan);
  EXPECT_TRUE(listener.sourceNull);
  KCameraDragContext::setCameraDragMode(KCameraDragContext::e_cameraDragPan);
  EXPECT_EQ(listener.calls, 2);
  KCameraDragContext::removeCameraModeListener(&listener);
  KCameraDragContext::setCameraDragMode(KCameraDragContext::e_cameraDragNone);
  EXPECT_EQ(listener.calls, 2);
}

TEST(KCameraDragContextTest, ListenerRemovingItselfIsNotCalledAgain) {
  ModeListener first, second;
  first.removeSelf = true;
  KCameraDragContext::addCameraModeListener(&first);
  KCameraDragContext::addCameraModeListener(&second);
  KCameraDragContext::setCameraDragMode(KCameraDragContext::e_cameraDragZoom);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);  // still reached after the removal in the same notification
  KCameraDragContext::setCameraDragMode(KCameraDragContext::e_cameraDragNone);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 2);
  KCameraDragContext::removeCameraModeListener(&second);
}
