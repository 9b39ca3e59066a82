#pragma once

#include "kernel/KCameraModeEvent.h"
#include "kernel/KListenerArray.h"

#include <cstdint>

// Records whether the user is dragging a camera (rotating, panning or zooming a view) and which
// camera drag mode is forced, so that views, tools and renderers tell a camera drag from
// ordinary input. Changes of the mode are announced to camera-mode listeners.
class KCameraDragContext {
public:
  // Any forced mode makes every mouse drag in a view a camera drag; with none, a drag moves the
  // camera only while a camera modifier or the middle button is used.
  enum KCameraDragMode : int32_t {
    e_cameraDragNone = 0,
    e_cameraDragRotate = 1,
    e_cameraDragPan = 2,
    e_cameraDragZoom = 3
  };

  KCameraDragContext& operator=(const KCameraDragContext&) { return *this; }

  static void startCameraDrag() { ++m_inCameraDrag; }
  // One end closes any number of starts.
  static void endCameraDrag() { m_inCameraDrag = 0; }
  static bool isInCameraDrag() { return m_inCameraDrag > 0; }

  static KCameraDragMode getCameraDragMode() { return m_cameraDragMode; }
  // Stores the mode and notifies the listeners, also when the mode is unchanged.
  static void setCameraDragMode(KCameraDragMode mode);

  static void addCameraModeListener(KCameraModeListener* listener) { m_cameraModeListeners.addListener(listener); }
  static void removeCameraModeListener(KCameraModeListener* listener) {
    m_cameraModeListeners.removeListener(listener);
  }
  static void processCameraModeEvent(KCameraModeEvent& event);

private:
  static int32_t m_inCameraDrag;
  static KCameraDragMode m_cameraDragMode;
  static KListenerArray<KCameraModeListener> m_cameraModeListeners;
};
