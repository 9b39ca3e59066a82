#pragma once

#include "kernel/KEvent.h"
#include "kernel/KEventListener.h"

// Event handed to render listeners by the render manager around its drawing. The identifiers
// are the manager's own; the kernel attaches no meaning to them.
class KRenderEvent : public KEvent {
public:
  explicit KRenderEvent(int id) : KEvent(nullptr, id) {}
};

// Hears the passes of the render manager; every handler does nothing by default.
class KRenderListener : public KEventListener {
public:
  ~KRenderListener() override = default;
  virtual void onBeforeAutoHighlight(KRenderEvent&) {}
  virtual void onAfterAutoHighlight(KRenderEvent&) {}
  virtual void onBeforeRender(KRenderEvent&) {}
  virtual void onAfterRender(KRenderEvent&) {}
};
