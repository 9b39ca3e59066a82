/*
 * Compares a new modifier state with the stored one and tells the listeners which parts differ.
 * setModifier builds one event per changed part, key before mouse, and fireModifierEvent hands
 * each round.
 */
#include "framework/services/FModifierManager.h"

#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FModifierEvent.h"

K_DEFINE_CLASS(FModifierManager, "FModifierManager", KEventSource)

void FModifierManager::setModifier(const FModifier& modifier) {
  const int before = m_modifier.getMask();
  const int after = modifier.getMask();
  if (before == after) return;
  if ((before & FModifier::kKeyMask) != (after & FModifier::kKeyMask)) {
    FModifierEvent event(this, 1, modifier);
    fireModifierEvent(event);
  }
  // A separate event, so a listener that consumed the key event does not stop this one.
  if ((before & FModifier::kMouseMask) != (after & FModifier::kMouseMask)) {
    FModifierEvent event(this, 2, modifier);
    fireModifierEvent(event);
  }
  // Stored last: a listener that calls getModifier during the events still reads the old state.
  m_modifier = modifier;
}

void FModifierManager::fireModifierEvent(FModifierEvent& event) {
  m_listeners.startReadArray();
  const int count = m_listeners.getNumListeners();
  for (int i = 0; i < count && !event.isConsumed(); ++i) {
    FModifierListener* listener = m_listeners.getListener(i);
    if (!listener) continue;
    if (event.getEventId() == 1)
      listener->onModifierKeyChanged(event);
    else if (event.getEventId() == 2)
      listener->onModifierMouseChanged(event);
  }
  m_listeners.endReadArray();
}
