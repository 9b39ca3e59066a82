#pragma once

#include "kernel/KEvent.h"
#include "kernel/KEventListener.h"

// The draw-control mode changed; no source, no id.
class KDrawControlModeEvent : public KEvent {};

// Told when the draw-control mode changes; does nothing by default.
class KDrawControlModeListener : public KEventListener {
public:
  virtual void onDrawControlModeChanged(KDrawControlModeEvent&) {}
};
