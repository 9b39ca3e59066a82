/*
 * Stores the forced camera drag mode and then runs through the listener list, so a listener that
 * asks for the mode during the call already reads the new one.
 */
#include "kernel/KCameraDragContext.h"

int32_t KCameraDragContext::m_inCameraDrag = 0;
KCameraDragContext::KCameraDragMode KCameraDragContext::m_cameraDragMode = KCameraDragContext::e_cameraDragNone;
KListenerArray<KCameraModeListener> KCameraDragContext::m_cameraModeListeners;

void KCameraDragContext::setCameraDragMode(KCameraDragMode mode) {
  m_cameraDragMode = mode;
  KCameraModeEvent event;
  processCameraModeEvent(event);
}

void KCameraDragContext::processCameraModeEvent(KCameraModeEvent& event) {
  m_cameraModeListeners.startReadArray();
  const int count = m_cameraModeListeners.getNumListeners();
  // A slot may hold null, which is skipped.
  for (int i = 0; i < count; ++i)
    if (KCameraModeListener* listener = m_cameraModeListeners.getListener(i)) listener->onCameraModeChanged(event);
  m_cameraModeListeners.endReadArray();
}
