/*
 * Checks how a listener list behaves while it is being walked, and what events and listeners keep
 * when copied. A firer brackets its walk with startReadArray() and endReadArray(); in between, a
 * removal only empties the slot, so the indices of the walk stay put, and the gaps close when the
 * outermost walk ends. Recorders write their names to one shared log, so its text shows who was
 * called and in which order. The remaining tests cover event ids, time stamps, the consumed mark
 * and the fire-enabled switch.
 */
#include "kernel/KActionEvent.h"
#include "kernel/KCameraModeEvent.h"
#include "kernel/KCameraModifEvent.h"
#include "kernel/KDrawControlModeEvent.h"
#include "kernel/KEventSource.h"
#include "kernel/KListenerArray.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Fires through a listener list the way every kernel firer does.
class Firer {
public:
  KListenerArray<KCameraModeListener> m_listeners;

  // The count is read once, before the first call, so a listener added by a reaction is not
  // reached in this walk. A slot emptied meanwhile gives null and is skipped.
  void fire() {
    KCameraModeEvent event;
    m_listeners.startReadArray();
    const int n = m_listeners.getNumListeners();
    for (int i = 0; i < n; ++i) {
      if (KCameraModeListener* listener = m_listeners.getListener(i)) {
        listener->onCameraModeChanged(event);
      }
    }
    m_listeners.endReadArray();
  }
};

// Appends its name to a shared log when notified, then runs an optional reaction.
class CameraModeRecorder : public KCameraModeListener {
public:
  CameraModeRecorder(std::string* log, char name) : m_log(log), m_name(name) {}
  void onCameraModeChanged(KCameraModeEvent&) override {
    m_log->push_back(m_name);
    // The name is logged before the reaction runs, so a nested fire() appends its names after this
    // one.
    if (m_reaction) m_reaction();
  }

  std::function<void()> m_reaction;

private:
  std::string* m_log;
  char m_name;
};

class KListenerArrayTest : public ::testing::Test {
protected:
  std::string m_log;
  Firer m_firer;
  CameraModeRecorder m_a{&m_log, 'a'};
  CameraModeRecorder m_b{&m_log, 'b'};
  CameraModeRecorder m_c{&m_log, 'c'};

  void addAll() {
    for (CameraModeRecorder* r : {&m_a, &m_b, &m_c}) m_firer.m_listeners.addListener(r);
  }
};

}  // namespace

TEST_F(KListenerArrayTest, ListenerRemovingItselfLeavesTheOthersCalled) {
  addAll();
  // The reaction runs inside fire(), so the checks in it see the list in the middle of a walk.
  m_b.m_reaction = [&] {
    m_firer.m_listeners.removeListener(&m_b);
    // During the walk the slot is only emptied.
    EXPECT_EQ(m_firer.m_listeners.getNumListeners(), 3);
    EXPECT_EQ(m_firer.m_listeners.getListener(1), nullptr);
  };
  m_firer.fire();
  EXPECT_EQ(m_log, "abc");
  EXPECT_EQ(m_firer.m_listeners.getNumListeners(), 2);
  // With the walk over, the empty slot is closed and c moves from index 2 to 1.
  EXPECT_EQ(m_firer.m_listeners.getListener(1), &m_c);
  m_log.clear();
  m_firer.fire();
  EXPECT_EQ(m_log, "ac");
}

TEST_F(KListenerArrayTest, ListenerRemovedBeforeItsTurnIsSkipped) {
  addAll();
  // a runs first and empties slot 2, so the walk finds null there and c is never called.
  m_a.m_reaction = [&] { m_firer.m_listeners.removeListener(&m_c); };
  m_firer.fire();
  EXPECT_EQ(m_log, "ab");
  EXPECT_EQ(m_firer.m_listeners.getNumListeners(), 2);
}

TEST_F(KListenerArrayTest, ListenerAddedDuringNotificationWaitsForTheNextOne) {
  m_firer.m_listeners.addListener(&m_a);
  m_a.m_reaction = [&] {
    m_firer.m_listeners.addListener(&m_b);
    m_a.m_reaction = nullptr;
  };
  m_firer.fire();
  EXPECT_EQ(m_log, "a");
  m_firer.fire();
  EXPECT_EQ(m_log, "aab");
}

TEST_F(KListenerArrayTest, NestedNotificationCompactsOnlyAtTheOutermostEnd) {
  addAll();
  bool nested = false;
  m_a.m_reaction = [&] {
    if (nested) return;
    nested = true;
    // a empties its own slot before firing again, so the inner walk starts with b.
    m_firer.m_listeners.removeListener(&m_a);
    m_firer.fire();  // a is skipped, b and c are called
    // If the inner end closed the gap, b would move to index 0 and the outer walk, going on at
    // index 1, would miss it.
    EXPECT_EQ(m_firer.m_listeners.getNumListeners(), 3);
    EXPECT_EQ(m_firer.m_listeners.getListener(0), nullptr);
  };
  m_firer.fire();
  // The outer walk logs a, the nested one b and c, and then the outer one goes on with b and c.
  EXPECT_EQ(m_log, "abcbc");
  EXPECT_EQ(m_firer.m_listeners.getNumListeners(), 2);
  EXPECT_EQ(m_firer.m_listeners.getListener(0), &m_b);
}

TEST_F(KListenerArrayTest, AddAndRemoveOutsideNotifications) {
  KListenerArray<KCameraModeListener>& list = m_firer.m_listeners;
  list.addListener(nullptr);
  EXPECT_EQ(list.getNumListeners(), 0);
  list.addListener(&m_a);
  list.addListener(&m_b);
  // The same listener may be listed twice: it takes two slots and is called twice per
  // notification.
  list.addListener(&m_a);
  // Removing a listener that is not listed, null, or an index outside 0 to 2 has no effect.
  list.removeListener(&m_c);
  list.removeListener(nullptr);
  list.removeListener(-1);
  list.removeListener(3);
  EXPECT_EQ(list.getNumListeners(), 3);
  EXPECT_EQ(list.getListener(3), nullptr);
  EXPECT_EQ(list.getListener(-1), nullptr);

  m_firer.fire();
  EXPECT_EQ(m_log, "aba");

  // Only the first slot of a listener listed twice goes; removal outside a walk is at once.
  list.removeListener(&m_a);
  EXPECT_EQ(list.getNumListeners(), 2);
  EXPECT_EQ(list.getListener(0), &m_b);
  EXPECT_EQ(list.getListener(1), &m_a);
  // A plain 0 is an int, so this picks the overload that removes by index, not the one taking a
  // pointer.
  list.removeListener(0);
  EXPECT_EQ(list.getListener(0), &m_a);
}

TEST(KEventTest, CopyKeepsSourceAndIdOnly) {
  KEventSource source;
  KEvent event(&source, 7);
  event.setTimeStamp(1234);
  event.setConsumed(true);

  const KEvent copy(event);
  EXPECT_EQ(copy.getEventSource(), &source);
  EXPECT_EQ(copy.getEventId(), 7);
  // Time stamp and consumed mark belong to one delivery: a copy starts with 0 and false, although
  // the source had 1234 and true.
  EXPECT_EQ(copy.getTimeStamp(), 0);
  EXPECT_FALSE(copy.isConsumed());

  KEvent assigned;
  assigned.setTimeStamp(99);
  assigned = event;
  EXPECT_EQ(assigned.getEventId(), 7);
  // Assignment resets the target's own stamp of 99 as well, rather than leaving it in place.
  EXPECT_EQ(assigned.getTimeStamp(), 0);
  EXPECT_FALSE(assigned.isConsumed());

  const KEvent plain;
  EXPECT_EQ(plain.getEventSource(), nullptr);
  EXPECT_EQ(plain.getEventId(), -1);
  EXPECT_EQ(plain.getTimeStamp(), 0);
  EXPECT_FALSE(plain.isConsumed());
}

TEST(KEventTest, ServerEventsKeepTheirKindInTheEventId) {
  KActionEvent action(e_actionBeforeEnd, 2);
  EXPECT_EQ(action.getEventId(), 2);
  EXPECT_EQ(action.getEventSource(), nullptr);
  EXPECT_EQ(action.getActionDepth(), 2);
  action.setActionType(e_actionAfterEnd);
  // The action kind is stored as the event id, so changing the type changes the id from 2 to 3.
  EXPECT_EQ(action.getEventId(), 3);

  KEventSource camera;
  KCameraModifEvent modif(&camera, e_cameraNearFarChanged);
  EXPECT_EQ(modif.getEventId(), 2);
  EXPECT_EQ(modif.getCameraModifSource(), &camera);
  modif.setCameraModifEventType(e_cameraCurrentChanged);
  EXPECT_EQ(modif.getCameraModifEventType(), e_cameraCurrentChanged);

  // An event built without a kind has the same id, -1, as a plain KEvent.
  EXPECT_EQ(KDrawControlModeEvent().getEventId(), -1);

  KDrawControlModeListener listener;
  EXPECT_TRUE(listener.isFireEnabled());
  listener.setFireEnabled(false);
  // Unlike an event's consumed mark, the listener's switch is carried over by a copy.
  const KDrawControlModeListener copy(listener);
  EXPECT_FALSE(copy.isFireEnabled());
}
