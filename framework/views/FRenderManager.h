#pragma once

#include "kernel/KRenderManager.h"

#include <cstdint>

class FRenderTimer;

// The framework's render manager, registered with the kernel as "FRenderManager": it repaints the
// views through the view server and, after a render at reduced quality, renders once more at full
// quality 200 ms later (a render in between stops the timer, so the refinement follows only the
// last of a quick series). The redraw bracket of Framework hands it whether the next render is to
// be immediate; this class paints at once whatever the flag says.
//
// Ownership: the render timer is owned; a copy gets a timer of its own.
class FRenderManager : public KRenderManager {
  K_DECLARE_CLASS(FRenderManager)

  static constexpr int kRefineDelayMs = 200;

  FRenderManager();
  FRenderManager(const FRenderManager& other);
  FRenderManager& operator=(const FRenderManager&) = delete;
  ~FRenderManager() override;

  void render() override;

  void setImmediateRedrawMode(bool immediate) { m_immediateRedrawMode = immediate; }
  bool isImmediateRedrawMode() const { return m_immediateRedrawMode; }
  FRenderTimer& getRenderTimer() { return *m_renderTimer; }

private:
  bool m_immediateRedrawMode = true;
  FRenderTimer* m_renderTimer = nullptr;
};

// Render activity flags with a change callback, offered to renderers.
class RenderActivity {
public:
  using Callback = void (*)(uint32_t state, void* userData);

  RenderActivity() = default;
  RenderActivity(const RenderActivity&) = delete;
  RenderActivity& operator=(const RenderActivity&) = delete;
  virtual ~RenderActivity();

  // Stores the state, then tells the callback.
  virtual void setRenderActivityState(uint32_t state);
  uint32_t getRenderActivityState() const { return m_state; }
  void setRenderActivityCallback(Callback callback, void* userData) {
    m_callback = callback;
    m_userData = userData;
  }
  bool checkActivityState(uint32_t mask) const { return (m_state & mask) != 0; }
  void addRenderActivityState(uint32_t mask) { setRenderActivityState(m_state | mask); }
  void removeRenderActivityState(uint32_t mask) { setRenderActivityState(m_state & ~mask); }

private:
  uint32_t m_state = 0;
  Callback m_callback = nullptr;
  void* m_userData = nullptr;
};
