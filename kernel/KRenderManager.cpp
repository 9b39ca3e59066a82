/*
 * Chooses between low and full resolution for the next drawing. Camera and transform notifications
 * record what changed, and updateRequiredRenderType weighs those flags against the current mode.
 * Drawing and highlighting do nothing at this level.
 */
#include "kernel/KRenderManager.h"

#include "kernel/KCameraServer.h"
#include "kernel/KRenderServer.h"

K_DEFINE_CLASS(KRenderManager, "KRenderManager", KEventSource)

KRenderManager::KRenderManager() { KCameraServer::addCurrentCameraModifListener(this); }

// Takes over the render state but, unlike the default constructor, does not register with
// KCameraServer.
KRenderManager::KRenderManager(const KRenderManager& other)
    : KClass(other),
      MultiRefObject(other),
      KCameraModifListener(other),
      KEventSource(other),
      m_renderLowResModeStack(other.m_renderLowResModeStack),
      m_renderLowResMode(other.m_renderLowResMode),
      m_requiredRenderType(other.m_requiredRenderType),
      m_lastRenderType(other.m_lastRenderType),
      m_currentRenderType(other.m_currentRenderType),
      m_cameraModified(other.m_cameraModified),
      m_transformModified(other.m_transformModified) {}

KRenderManager& KRenderManager::operator=(const KRenderManager& other) {
  if (this == &other) return *this;
  m_renderLowResModeStack = other.m_renderLowResModeStack;
  m_renderLowResMode = other.m_renderLowResMode;
  m_requiredRenderType = other.m_requiredRenderType;
  m_lastRenderType = other.m_lastRenderType;
  m_currentRenderType = other.m_currentRenderType;
  m_cameraModified = other.m_cameraModified;
  m_transformModified = other.m_transformModified;
  return *this;
}

// Removing a copy, which was never registered, finds nothing and changes nothing.
KRenderManager::~KRenderManager() { KCameraServer::removeCurrentCameraModifListener(this); }

void KRenderManager::render() {}

void KRenderManager::autoHighlight() {}

void KRenderManager::onTransformModif() {
  // This flag is static, so clearing it affects every user of KRenderServer, not just this
  // manager.
  KRenderServer::m_modifiedPartValid = false;
  m_transformModified = true;
  updateRequiredRenderType();
}

void KRenderManager::onCameraModif(KCameraModifEvent&) {
  KRenderServer::m_modifiedPartValid = false;
  m_cameraModified = true;
  updateRequiredRenderType();
}

void KRenderManager::updateRequiredRenderType() {
  // e_lowResAlways is compared as a whole value and needs no change to have happened. The other
  // two are tested as bits, so a mode can combine them, and each counts only once its own kind of
  // change is recorded.
  const bool lowRes = m_renderLowResMode == e_lowResAlways ||
                      ((m_renderLowResMode & e_lowResOnCamera) && m_cameraModified) ||
                      ((m_renderLowResMode & e_lowResOnTransform) && m_transformModified);
  m_requiredRenderType = lowRes ? e_lowResRender : e_fullRender;
}

void KRenderManager::setRenderLowResMode(int mode) {
  m_renderLowResMode = mode;
  updateRequiredRenderType();
}

void KRenderManager::pushRenderLowResMode(int mode) {
  m_renderLowResModeStack.push_back(m_renderLowResMode);
  setRenderLowResMode(mode);
}

void KRenderManager::popRenderLowResMode() {
  const int n = m_renderLowResModeStack.size();
  if (n == 0) return;
  const int mode = m_renderLowResModeStack[n - 1];
  m_renderLowResModeStack.pop_back();
  // Going through the setter recomputes the required type, so changes recorded under the pushed
  // mode are judged again by the restored one.
  setRenderLowResMode(mode);
}
