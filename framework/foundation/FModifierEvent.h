#pragma once

#include "framework/foundation/FModifier.h"
#include "kernel/KEvent.h"

// The modifier keys (id 1) or the mouse buttons (id 2) changed; carries the new state. A kernel
// event, not a framework one: the modifier manager fires it as a kernel event source. A copy
// starts with time stamp 0 and unconsumed.
class FModifierEvent : public KEvent {
public:
  FModifierEvent(KEventSource* source, int type, const FModifier& modifier)
      : KEvent(source, type), m_modifier(modifier) {}
  FModifierEvent(const FModifierEvent&) = default;
  FModifierEvent& operator=(const FModifierEvent&) = default;
  ~FModifierEvent() override = default;

  const FModifier& getModifier() const { return m_modifier; }
  void setModifier(const FModifier& modifier) { m_modifier = modifier; }

private:
  FModifier m_modifier;
};
