#pragma once

#include "kernel/KRenderManager.h"

// The framework's render manager, registered with the kernel as "FRenderManager". The redraw
// bracket of Framework hands it whether the next render is to be immediate.
class FRenderManager : public KRenderManager {
  K_DECLARE_CLASS(FRenderManager)

  FRenderManager() = default;
  FRenderManager(const FRenderManager& other) = default;

  void setImmediateRedrawMode(bool immediate) { m_immediateRedrawMode = immediate; }
  bool isImmediateRedrawMode() const { return m_immediateRedrawMode; }

private:
  bool m_immediateRedrawMode = true;
};
