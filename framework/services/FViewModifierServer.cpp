/*
 * Keeps one modifier mask and turns its changes into listener calls. updateModifiers compares the
 * old and new masks in two bit groups and sends one event for each group that differs. The new
 * mask is stored before anyone is told, so a listener that calls getModifiers already sees it.
 */
#include "framework/services/FViewModifierServer.h"

#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FModifierEvent.h"

FModifier FViewModifierServer::m_modifiers;
QsArray<FModifierListener*> FViewModifierServer::m_modifierListeners;

namespace {

// 15 covers bits 0 to 3 and 112 covers bits 4 to 6 (16 + 32 + 64), so the groups do not overlap.
constexpr int kKeyBits = 15;
constexpr int kMouseBits = 112;

}  // namespace

void FViewModifierServer::updateModifiers(int mask) {
  const int old = m_modifiers.getMask();
  m_modifiers.setMask(mask);
  // Going from mask 1 to 17 leaves the key part at 1 and changes the mouse part from 0 to 16: only
  // the mouse event is sent.
  if ((old & kKeyBits) != (mask & kKeyBits)) {
    FModifierEvent event(nullptr, 1, m_modifiers);
    processModifierKeyEvent(event);
  }
  if ((old & kMouseBits) != (mask & kMouseBits)) {
    FModifierEvent event(nullptr, 2, m_modifiers);
    processModifierMouseEvent(event);
  }
}

void FViewModifierServer::addModifierListener(FModifierListener* listener) {
  m_modifierListeners.push_back(listener);
}

void FViewModifierServer::removeModifierListener(FModifierListener* listener) {
  for (int i = 0; i < m_modifierListeners.size(); ++i)
    if (m_modifierListeners[i] == listener) {
      m_modifierListeners.erase(i);
      return;
    }
}

namespace {

// Compares addresses only, so a listener destroyed after its removal is not touched.
bool listed(const QsArray<FModifierListener*>& listeners, FModifierListener* listener) {
  for (FModifierListener* l : listeners)
    if (l == listener) return true;
  return false;
}

}  // namespace

// A listener may add or remove listeners while it is told: the walk goes over a copy and skips
// the ones removed meanwhile.
void FViewModifierServer::processModifierKeyEvent(FModifierEvent& event) {
  const QsArray<FModifierListener*> listeners = m_modifierListeners;
  for (FModifierListener* listener : listeners)
    if (listener && listed(m_modifierListeners, listener)) listener->onModifierKeyChanged(event);
}

void FViewModifierServer::processModifierMouseEvent(FModifierEvent& event) {
  const QsArray<FModifierListener*> listeners = m_modifierListeners;
  for (FModifierListener* listener : listeners)
    if (listener && listed(m_modifierListeners, listener)) listener->onModifierMouseChanged(event);
}
