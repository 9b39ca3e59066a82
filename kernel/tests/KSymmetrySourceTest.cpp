/*
 * Checks how KSymmetrySource passes its changes to registered listeners. A change fired on
 * SymmetricObject becomes a KSymmetryEvent whose type selects one of three listener operations,
 * and the logging listener appends its name and the operation to a log shared by the listeners of
 * a test. The order of log entries is therefore the order of delivery. Further tests change the
 * listener list while a notification runs, and check which listeners a copied source takes along.
 */
#include "kernel/KSymmetrySource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An application object with a symmetry: it reports its changes through onSymmetryChanged.
class SymmetricObject : public KSymmetrySource {
public:
  void changed(KSymmetryEventType type) { onSymmetryChanged(type); }
};

class LoggingSymmetryListener : public KSymmetryListener {
public:
  LoggingSymmetryListener(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}

  void onSymmetryEnableChanged(KSymmetryEvent& e) override { note("enable", e); }
  void onSymmetryPlaneChanged(KSymmetryEvent& e) override { note("plane", e); }
  void onSymmetryMasterPartChanged(KSymmetryEvent& e) override { note("master", e); }

  // When set, the listener removes itself from this source inside the callback, that is, while the
  // source is still going through its listeners.
  KSymmetrySource* removeFrom = nullptr;
  bool consume = false;
  KSymmetrySource* lastSource = nullptr;

private:
  void note(const char* what, KSymmetryEvent& e) {
    m_log->push_back(m_name + ":" + what);
    lastSource = e.getSymmetrySource();
    if (consume) e.setConsumed(true);
    // Removal comes after logging, so the notification that triggers it still appears in the log.
    if (removeFrom) removeFrom->removeSymmetryListener(this);
  }

  // Not owned; the log must outlive the listener.
  std::vector<std::string>* m_log;
  std::string m_name;
};

}  // namespace

TEST(KSymmetrySourceTest, EachTypeReachesItsOperation) {
  std::vector<std::string> log;
  SymmetricObject object;
  LoggingSymmetryListener listener(&log, "a");
  object.addSymmetryListener(&listener);
  // A null listener is ignored: the events below would otherwise have to be delivered to it.
  object.addSymmetryListener(nullptr);
  object.changed(e_symmetryEnableChanged);
  object.changed(e_symmetryPlaneChanged);
  object.changed(e_symmetryMasterPartChanged);
  // A value outside the three known types calls no operation, so the log stays at three entries.
  object.changed(static_cast<KSymmetryEventType>(3));
  EXPECT_EQ(log, (std::vector<std::string>{"a:enable", "a:plane", "a:master"}));
  EXPECT_EQ(listener.lastSource, &object);
}

TEST(KSymmetrySourceTest, ConsumedEventStillReachesEveryListener) {
  std::vector<std::string> log;
  SymmetricObject object;
  LoggingSymmetryListener a(&log, "a"), b(&log, "b");
  // Consuming doesn't end the delivery here: b, registered after a, is still called.
  a.consume = true;
  object.addSymmetryListener(&a);
  object.addSymmetryListener(&b);
  object.changed(e_symmetryPlaneChanged);
  EXPECT_EQ(log, (std::vector<std::string>{"a:plane", "b:plane"}));
}

TEST(KSymmetrySourceTest, ListenerRemovingItselfIsGoneAfterTheNotification) {
  std::vector<std::string> log;
  SymmetricObject object;
  LoggingSymmetryListener a(&log, "a"), b(&log, "b");
  a.removeFrom = &object;
  object.addSymmetryListener(&a);
  object.addSymmetryListener(&b);
  // The first change reaches a, which removes itself, and still reaches b behind it. The second
  // finds only b.
  object.changed(e_symmetryEnableChanged);
  object.changed(e_symmetryEnableChanged);
  EXPECT_EQ(log, (std::vector<std::string>{"a:enable", "b:enable", "b:enable"}));
  // A copy made now holds only the remaining listener.
  SymmetricObject copy(object);
  log.clear();
  copy.changed(e_symmetryPlaneChanged);
  EXPECT_EQ(log, (std::vector<std::string>{"b:plane"}));
  // The copied listener list reports the copy as the source, not the object it was copied from.
  EXPECT_EQ(b.lastSource, &copy);
}

TEST(KSymmetrySourceTest, CopyLeavesOutEntriesEmptiedDuringANotification) {
  std::vector<std::string> log;
  SymmetricObject object, copied;
  LoggingSymmetryListener a(&log, "a"), b(&log, "b");
  // a removes itself, then b copies the source while the notification still runs.
  a.removeFrom = &object;
  struct CopyingListener : KSymmetryListener {
    SymmetricObject* from = nullptr;
    SymmetricObject* to = nullptr;
    // Runs after a has left and before b is called, so the list is copied in the middle of the
    // walk.
    void onSymmetryEnableChanged(KSymmetryEvent&) override { *to = *from; }
  } copier;
  copier.from = &object;
  copier.to = &copied;
  object.addSymmetryListener(&a);
  object.addSymmetryListener(&copier);
  object.addSymmetryListener(&b);
  object.changed(e_symmetryEnableChanged);
  log.clear();
  // Only b should remain in the copy now. Had a's entry come along, the log would also hold
  // "a:plane".
  copied.removeSymmetryListener(&copier);
  copied.changed(e_symmetryPlaneChanged);
  EXPECT_EQ(log, (std::vector<std::string>{"b:plane"}));
}

TEST(KSymmetrySourceTest, EventSourceIsTheEventSourcePart) {
  SymmetricObject object;
  KSymmetryEvent event(&object, e_symmetryPlaneChanged);
  EXPECT_EQ(event.getSymmetryEventType(), e_symmetryPlaneChanged);
  EXPECT_EQ(event.getEventSource(), static_cast<KEventSource*>(&object));
  EXPECT_EQ(event.getSymmetrySource(), &object);
  KEventSource other;
  event.setEventSource(&other);
  // A plain event source is no symmetry source, so the query answers null. The type ID can't make
  // that distinction, as the last check shows.
  EXPECT_EQ(event.getSymmetrySource(), nullptr);
  event.setSymmetrySource(nullptr);
  EXPECT_EQ(event.getEventSource(), nullptr);
  // The symmetry source has the event source's run-time type.
  EXPECT_TRUE(object.getTypeID() == KEventSource::getClassTypeID());
}
