#pragma once

#include <wx/timer.h>

class FRenderManager;

// The one-shot timer of a render manager: when it fires after a reduced render, the kernel
// renders again at full quality.
class FRenderTimer : public wxTimer {
public:
  explicit FRenderTimer(FRenderManager& manager) : m_manager(manager) {}

  void Notify() override;

private:
  FRenderManager& m_manager;
};
