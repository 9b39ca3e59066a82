/*
 * Delivers symmetry changes to the listeners registered on a source. A subclass reports a change
 * by type, which is wrapped in an event and passed to each listener through the callback for that
 * type. Copying a source also copies its listener registrations.
 */
#include "kernel/KSymmetrySource.h"

KSymmetryEvent::KSymmetryEvent(KSymmetrySource* source, KSymmetryEventType type) : KEvent(source, type) {}

KSymmetrySource* KSymmetryEvent::getSymmetrySource() const {
  return dynamic_cast<KSymmetrySource*>(getEventSource());
}

void KSymmetryEvent::setSymmetrySource(KSymmetrySource* source) { setEventSource(source); }

// KClass is a virtual base, so the most derived constructor must pass it the other object itself.
KSymmetrySource::KSymmetrySource(const KSymmetrySource& other) : KClass(other), KEventSource(other) {
  *this = other;
}

KSymmetrySource& KSymmetrySource::operator=(const KSymmetrySource& other) {
  // Without this test, self-assignment would empty the list before copying from it.
  if (this == &other) return *this;
  KEventSource::operator=(other);
  // Empty the list under its own rules, so that a notification walking it stays consistent.
  for (int i = m_listeners.getNumListeners() - 1; i >= 0; --i) m_listeners.removeListener(i);
  for (int i = 0; i < other.m_listeners.getNumListeners(); ++i)
    m_listeners.addListener(other.m_listeners.getListener(i));
  return *this;
}

void KSymmetrySource::processSymmetryEvent(KSymmetryEvent& event) {
  m_listeners.startReadArray();
  // The count is read once, so listeners added during the walk do not lengthen it.
  const int count = m_listeners.getNumListeners();
  for (int i = 0; i < count; ++i) {
    KSymmetryListener* listener = m_listeners.getListener(i);
    if (!listener) continue;
    switch (event.getEventId()) {
      case e_symmetryEnableChanged:
        listener->onSymmetryEnableChanged(event);
        break;
      case e_symmetryPlaneChanged:
        listener->onSymmetryPlaneChanged(event);
        break;
      case e_symmetryMasterPartChanged:
        listener->onSymmetryMasterPartChanged(event);
        break;
      default:
        break;
    }
  }
  m_listeners.endReadArray();
}

void KSymmetrySource::onSymmetryChanged(KSymmetryEventType type) {
  // The event lives on the stack, so a listener must not keep its address after returning.
  KSymmetryEvent event(this, type);
  processSymmetryEvent(event);
}
