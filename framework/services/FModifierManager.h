#pragma once

#include "core/MultiRefObject.h"
#include "framework/foundation/FModifier.h"
#include "kernel/KEventSource.h"
#include "kernel/KListenerArray.h"

class FModifierEvent;
class FModifierListener;

// One modifier state and its listeners: every tool and feedback owns one, listens to it itself,
// and the tool manager pushes the current state into it. A change of the key part fires event 1,
// a change of the mouse part event 2, before the new state is stored.
class FModifierManager : public KEventSource, public virtual MultiRefObject {
  K_DECLARE_CLASS(FModifierManager)

public:
  FModifierManager() = default;
  // The copy takes the modifier only, no listeners.
  FModifierManager(const FModifierManager& other)
      : KClass(other), MultiRefObject(), KEventSource(other), m_modifier(other.m_modifier) {}
  FModifierManager& operator=(const FModifierManager&) = delete;
  ~FModifierManager() override = default;

  const FModifier& getModifier() const { return m_modifier; }
  void setModifier(const FModifier& modifier);
  // Stops at the first listener that consumes the event.
  void fireModifierEvent(FModifierEvent& event);
  // Null ignored; duplicates allowed.
  void addModifierListener(FModifierListener* listener) { m_listeners.addListener(listener); }
  void removeModifierListener(FModifierListener* listener) { m_listeners.removeListener(listener); }

private:
  FModifier m_modifier;
  KListenerArray<FModifierListener> m_listeners;
};
