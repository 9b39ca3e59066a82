#pragma once

#include "kernel/KEvent.h"
#include "kernel/KEventListener.h"

// What changed in a camera (the event id of KCameraModifEvent).
enum KCameraModifEventType : int32_t {
  e_cameraViewingChanged = 0,
  e_cameraProjectionChanged = 1,
  e_cameraNearFarChanged = 2,
  e_cameraMatrixChanged = 3,
  e_cameraCurrentChanged = 4  // sent by the camera server only
};

// A camera changed; the source is the camera, or the camera server's relay.
class KCameraModifEvent : public KEvent {
public:
  KCameraModifEvent(KEventSource* source, KCameraModifEventType type) : KEvent(source, type) {}

  KCameraModifEventType getCameraModifEventType() const {
    return static_cast<KCameraModifEventType>(getEventId());
  }
  void setCameraModifEventType(KCameraModifEventType type) { setEventId(type); }
  KEventSource* getCameraModifSource() const { return getEventSource(); }
  void setCameraModifSource(KEventSource* source) { setEventSource(source); }
};

// Told when a camera changes; does nothing by default.
class KCameraModifListener : public KEventListener {
public:
  virtual void onCameraModif(KCameraModifEvent&) {}
};
