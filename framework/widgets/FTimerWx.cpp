/*
 * Turns each elapse of a toolkit timer into a framework timer event, switching from the initial
 * delay to the regular one after the first.
 */
#include "framework/widgets/FTimerWx.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FTimer.h"
#include "framework/widgets/FExceptionGuard.h"

wxIMPLEMENT_DYNAMIC_CLASS(FTimerWx, wxTimer);

void FTimerWx::Notify() {
  if (!m_timer) return;
  // Read before the restart, because Start replaces the interval.
  const int elapsed = GetInterval();
  int type = 1;
  if (elapsed == m_timer->getInitialDelay()) {
    type = 0;
    Stop();
    Start(m_timer->getDelay(), !m_timer->isRepeats());
  }
  FTimer* timer = m_timer;
  runGuarded([&] {
    auto* event = new FTimerEvent(timer, type);
    MultiRefObject::AutoRefUnref hold(event, RefGuardBase::e_delete);
    event->setDelay(elapsed);
    timer->processTimerEvent(*event);
  });
}
