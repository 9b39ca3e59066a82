/*
 * Connects a toolkit timer to a list of listeners. build makes the peer; start and stop act on it,
 * then sendEvent wraps the change in an event for processTimerEvent, which picks a fire method by
 * the event's type, and that method calls the listeners. build has to come before start if the
 * timer is to elapse.
 */
#include "framework/foundation/FTimer.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/widgets/FTimerWx.h"

FTimer::FTimer(int delay, FTimerListener* listener) : m_delay(delay), m_initialDelay(delay) {
  addTimerListener(listener);
}

FTimer::~FTimer() {
  removeAllTimerListeners();
  destroyPeer();
}

void FTimer::destroyPeer() {
  // Both links to the peer are cleared before it is deleted, so code reached from its destructor
  // does not find it through this timer.
  FTimerWx* peer = m_peer;
  m_peer = nullptr;
  setWxObject(nullptr);
  delete peer;
}

void FTimer::build() {
  destroyPeer();
  m_peer = new FTimerWx(this);
  setWxObject(m_peer);
}

void FTimer::addTimerListener(FTimerListener* listener) { m_listeners.add(listener, true); }

void FTimer::removeTimerListener(FTimerListener* listener) { m_listeners.remove(listener); }

bool FTimer::isRunning() const { return m_peer && m_peer->IsRunning(); }

void FTimer::start() {
  // The peer starts before the listeners are told, so a stop called from onStart acts on a timer
  // already started.
  if (m_peer) m_peer->Start(m_initialDelay, !m_repeats);
  sendEvent(2, m_initialDelay);
}

void FTimer::stop() {
  if (m_peer) m_peer->Stop();
  sendEvent(3, m_delay);
}

void FTimer::sendEvent(int type, int delay) {
  auto* event = new FTimerEvent(this, type);
  // Holds a reference while the listeners run, so a listener that takes and drops its own does not
  // delete the event under the others.
  MultiRefObject::AutoRefUnref hold(event, RefGuardBase::e_delete);
  event->setDelay(delay);
  processTimerEvent(*event);
}

void FTimer::processTimerEvent(FTimerEvent& event) {
  switch (event.getType()) {
    case 0:
    case 1: fireDelayElapsed(event); break;
    case 2: fireStart(event); break;
    case 3: fireStop(event); break;
    default: break;
  }
}

// Every listener whatever its listening flag, in the order added; a listener may add or remove
// listeners, or stop the timer, from its call.
void FTimer::fireDelayElapsed(FTimerEvent& event) {
  m_listeners.dispatch(false, [&](FTimerListener* l) { l->onDelayElapsed(event); });
}

void FTimer::fireStart(FTimerEvent& event) {
  m_listeners.dispatch(false, [&](FTimerListener* l) { l->onStart(event); });
}

void FTimer::fireStop(FTimerEvent& event) {
  m_listeners.dispatch(false, [&](FTimerListener* l) { l->onStop(event); });
}
