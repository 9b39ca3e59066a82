/*
 * Paints all views at once and, after a reduced render, arms a one-shot timer that asks for a full
 * one when it fires. Each render stops the timer first, so refinement waits until renders pause
 * for kRefineDelayMs.
 */
#include "framework/views/FRenderManager.h"

#include "framework/services/FViewServer.h"
#include "framework/views/FRenderTimer.h"
#include "kernel/KMessageServer.h"
#include "kernel/KRenderServer.h"

#include <exception>

K_DEFINE_CLASS(FRenderManager, "FRenderManager", KRenderManager)

FRenderManager::FRenderManager() : m_renderTimer(new FRenderTimer(*this)) {}

// The copy gets its own timer bound to itself; sharing the pointer would delete it twice.
FRenderManager::FRenderManager(const FRenderManager& other)
    : KClass(other),
      MultiRefObject(other),
      KCameraModifListener(other),
      KRenderManager(other),
      m_immediateRedrawMode(other.m_immediateRedrawMode),
      m_renderTimer(new FRenderTimer(*this)) {}

FRenderManager::~FRenderManager() { delete m_renderTimer; }

void FRenderManager::render() {
  m_renderTimer->Stop();
  // Assumed full until the renderer reports otherwise during the paint.
  m_currentRenderType = e_fullRender;
  try {
    // The renderer reports a reduced render through KRenderServer::setCurrentRenderType.
    FViewServer::paintImmediatelyAllViews();
  } catch (const std::exception& e) {
    KMessageServer::displayLogException(e);
    // The modified flags and last render type stay as they were, and no refinement is scheduled.
    return;
  }
  m_lastRenderType = m_currentRenderType;
  if (m_lastRenderType != e_fullRender) m_renderTimer->StartOnce(kRefineDelayMs);
  m_cameraModified = false;
  m_transformModified = false;
  updateRequiredRenderType();
}

void FRenderTimer::Notify() {
  if (m_manager.getLastRenderType() == e_fullRender) return;
  m_manager.setRequiredRenderType(e_fullRender);
  KRenderServer::render();
}

RenderActivity::~RenderActivity() {
  m_state = 0;
  m_callback = nullptr;
  m_userData = nullptr;
}

void RenderActivity::setRenderActivityState(uint32_t state) {
  m_state = state;
  // The state is stored first, so the callback already sees the new value.
  if (m_callback) m_callback(state, m_userData);
}
