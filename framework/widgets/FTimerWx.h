#pragma once

#include <wx/timer.h>

class FTimer;

// The toolkit timer of an FTimer. The framework timer starts it with its initial delay; the
// elapse of that interval is the first (type 0), after which the peer restarts itself with the
// timer's delay; every other elapse is type 1. The listeners run inside the exception guard.
class FTimerWx : public wxTimer {
public:
  // For the toolkit's creation by name: no timer.
  FTimerWx() = default;
  explicit FTimerWx(FTimer* timer) : m_timer(timer) {}

  FTimer* getFrameworkTimer() const { return m_timer; }
  void Notify() override;

private:
  FTimer* m_timer = nullptr;

  wxDECLARE_DYNAMIC_CLASS(FTimerWx);
};
