#pragma once

#include "kernel/KEvent.h"
#include "kernel/KEventListener.h"
#include "kernel/KEventSource.h"
#include "kernel/KListenerArray.h"

#include <cstdint>

class KSymmetrySource;

// What changed in an object's symmetry (the event id of a KSymmetryEvent).
enum KSymmetryEventType : int32_t {
  e_symmetryEnableChanged = 0,
  e_symmetryPlaneChanged = 1,
  e_symmetryMasterPartChanged = 2
};

// A change of the symmetry of a KSymmetrySource (its source).
class KSymmetryEvent : public KEvent {
public:
  KSymmetryEvent(KSymmetrySource* source, KSymmetryEventType type);

  KSymmetryEventType getSymmetryEventType() const { return static_cast<KSymmetryEventType>(getEventId()); }
  void setSymmetryEventType(KSymmetryEventType type) { setEventId(type); }
  // Null when the source is not a symmetry source.
  KSymmetrySource* getSymmetrySource() const;
  void setSymmetrySource(KSymmetrySource* source);
};

// Told when a symmetry is switched on or off, or its plane or master part changes.
class KSymmetryListener : public virtual KEventListener {
public:
  virtual void onSymmetryEnableChanged(KSymmetryEvent&) {}
  virtual void onSymmetryPlaneChanged(KSymmetryEvent&) {}
  virtual void onSymmetryMasterPartChanged(KSymmetryEvent&) {}
};

// Base of the application's objects that carry a symmetry: a subclass calls onSymmetryChanged
// and every registered listener hears the change. The symmetry itself (state, plane, master
// part) belongs to the subclass. It registers no run-time type of its own.
class KSymmetrySource : public KEventSource {
public:
  KSymmetrySource() = default;
  // Copies the listeners, leaving out entries emptied by a notification in progress.
  KSymmetrySource(const KSymmetrySource& other);
  KSymmetrySource& operator=(const KSymmetrySource& other);
  ~KSymmetrySource() override = default;

  // A null listener is ignored; one added twice is notified twice.
  void addSymmetryListener(KSymmetryListener* listener) { m_listeners.addListener(listener); }
  void removeSymmetryListener(KSymmetryListener* listener) { m_listeners.removeListener(listener); }
  // Every listener hears the event, consumed or not; an unknown type reaches none.
  void processSymmetryEvent(KSymmetryEvent& event);

protected:
  void onSymmetryChanged(KSymmetryEventType type);

private:
  KListenerArray<KSymmetryListener> m_listeners;
};
