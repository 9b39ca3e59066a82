#pragma once

#include "kernel/KCameraModifEvent.h"
#include "kernel/KListenerArray.h"

class KCamera;

// Static service that knows the camera in use: the current camera, whose modifications it relays
// to its own listeners, and an optional specific camera that takes precedence while set.
// The server holds plain pointers: the owner of the current camera sets another one (or null)
// before destroying it.
class KCameraServer {
public:
  KCameraServer() = delete;

  // The specific camera when one is set, else the current camera (possibly null).
  static KCamera* getCurrentCamera();
  // Moves the relay listener to camera and announces the change (event type 4).
  static void setCurrentCamera(KCamera* camera);
  static void setSpecificCamera(KCamera* camera);
  static KCamera* getSpecificCamera();

  static void addCurrentCameraModifListener(KCameraModifListener* listener);
  static void removeCurrentCameraModifListener(KCameraModifListener* listener);
  static void processCurrentCameraModifEvent(KCameraModifEvent& event);

private:
  static KCamera* m_currentCamera;
  static KCamera* m_specificCamera;
  static KListenerArray<KCameraModifListener> m_currentCameraModifListeners;
};

// Relays every event of the current camera to the camera server's listeners.
class KCurCamModifListener : public KCameraModifListener {
public:
  void onCameraModif(KCameraModifEvent& event) override;
};
