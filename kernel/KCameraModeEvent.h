#pragma once

#include "kernel/KEvent.h"
#include "kernel/KEventListener.h"

// The camera drag mode changed; no source, no id.
class KCameraModeEvent : public KEvent {};

// Told when the camera drag mode changes; does nothing by default.
class KCameraModeListener : public KEventListener {
public:
  virtual void onCameraModeChanged(KCameraModeEvent&) {}
};
