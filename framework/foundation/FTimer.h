#pragma once

#include "framework/foundation/FDelegationObject.h"

#include "framework/widgets/ListenerList.h"

class FTimerEvent;
class FTimerListener;
class FTimerWx;

// The framework's timer over a toolkit timer (its peer, made by build and owned). It waits the
// initial delay after start, then elapses every delay (once more only when it does not repeat),
// and tells its listeners (not owned; duplicates allowed) of starts, stops and elapses. Elapses
// come from the toolkit's event loop, on the user-interface thread. A timer without a peer never
// elapses, but start and stop still tell the listeners.
class FTimer : public FDelegationObject {
public:
  // Delay and initial delay are both delay; repeats; the listener is added unless null.
  FTimer(int delay, FTimerListener* listener);
  FTimer(const FTimer&) = delete;
  FTimer& operator=(const FTimer&) = delete;

  // Replaces the peer by a new one bound to this timer.
  void build() override;
  virtual void addTimerListener(FTimerListener* listener);
  // Removes every occurrence.
  virtual void removeTimerListener(FTimerListener* listener);
  virtual void removeAllTimerListeners() { m_listeners.clear(); }
  virtual int getNumberOfTimerListeners() const { return m_listeners.size(); }
  // Null outside the list.
  virtual FTimerListener* getTimerListener(int index) const { return m_listeners.get(index); }
  // Types 0 and 1 elapse, 2 start, 3 stop; others are ignored.
  virtual void processTimerEvent(FTimerEvent& event);
  virtual void fireDelayElapsed(FTimerEvent& event);
  virtual void fireStart(FTimerEvent& event);
  virtual void fireStop(FTimerEvent& event);

  void setDelay(int delay) { m_delay = delay; }
  int getDelay() const { return m_delay; }
  void setInitialDelay(int delay) { m_initialDelay = delay; }
  int getInitialDelay() const { return m_initialDelay; }
  void setRepeats(bool repeats) { m_repeats = repeats; }
  bool isRepeats() const { return m_repeats; }
  bool isRunning() const;
  // Starts the peer with the initial delay (one-shot unless repeating), then tells the
  // listeners onStart with the initial delay.
  void start();
  // Stops the peer, then tells the listeners onStop with the delay.
  void stop();

protected:
  // Removes the listeners, then deletes the peer.
  ~FTimer() override;

private:
  void sendEvent(int type, int delay);
  void destroyPeer();

  int m_delay;
  int m_initialDelay;
  bool m_repeats = true;
  ListenerList<FTimerListener> m_listeners;
  FTimerWx* m_peer = nullptr;  // owned
};
