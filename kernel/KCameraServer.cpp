/*
 * Two camera pointers decide which camera callers get, but only the current one has the relay
 * attached, so its events travel through the relay to the server's listeners. The specific camera
 * overrides lookups silently: setting or clearing it changes what getCurrentCamera returns and
 * announces nothing.
 */
#include "kernel/KCameraServer.h"

#include "kernel/KCamera.h"

KCamera* KCameraServer::m_currentCamera = nullptr;
KCamera* KCameraServer::m_specificCamera = nullptr;
KListenerArray<KCameraModifListener> KCameraServer::m_currentCameraModifListeners;

namespace {

// Created when the library loads and kept for its whole life: cameras hold plain pointers to it.
KCurCamModifListener* const s_relay = new KCurCamModifListener;

}  // namespace

void KCurCamModifListener::onCameraModif(KCameraModifEvent& event) {
  KCameraServer::processCurrentCameraModifEvent(event);
}

KCamera* KCameraServer::getCurrentCamera() {
  return m_specificCamera ? m_specificCamera : m_currentCamera;
}

void KCameraServer::setCurrentCamera(KCamera* camera) {
  if (camera == m_currentCamera) return;
  // The relay leaves the old camera before the pointer changes; otherwise the old camera would go
  // on feeding the server's listeners.
  if (m_currentCamera) m_currentCamera->removeCameraModifListener(s_relay);
  m_currentCamera = camera;
  if (camera) camera->addCameraModifListener(s_relay);
  // With a null camera the event still goes out, carrying a null source.
  KCameraModifEvent event(camera, e_cameraCurrentChanged);
  processCurrentCameraModifEvent(event);
}

void KCameraServer::setSpecificCamera(KCamera* camera) { m_specificCamera = camera; }

KCamera* KCameraServer::getSpecificCamera() { return m_specificCamera; }

void KCameraServer::addCurrentCameraModifListener(KCameraModifListener* listener) {
  m_currentCameraModifListeners.addListener(listener);
}

void KCameraServer::removeCurrentCameraModifListener(KCameraModifListener* listener) {
  m_currentCameraModifListeners.removeListener(listener);
}

void KCameraServer::processCurrentCameraModifEvent(KCameraModifEvent& event) {
  KListenerArray<KCameraModifListener>& list = m_currentCameraModifListeners;
  list.startReadArray();
  const int n = list.getNumListeners();
  for (int i = 0; i < n; ++i) {
    if (KCameraModifListener* l = list.getListener(i)) l->onCameraModif(event);
  }
  list.endReadArray();
}
