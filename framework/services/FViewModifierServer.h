#pragma once

#include "core/QsArray.h"
#include "framework/foundation/FModifier.h"

class FModifierEvent;
class FModifierListener;

// The one modifier state shared by all 3-D views: the views feed it the modifier mask of every
// key, mouse and motion event they process, and it tells its listeners when the key part (mask
// 15) or the mouse-button part (mask 112) changes, the key part first. Listeners are borrowed.
// All static; user-interface thread.
class FViewModifierServer {
public:
  FViewModifierServer() = delete;

  static const FModifier& getModifiers() { return m_modifiers; }
  static void updateModifiers(int mask);
  // Appends (duplicates allowed); remove takes out the first occurrence.
  static void addModifierListener(FModifierListener* listener);
  static void removeModifierListener(FModifierListener* listener);
  static void processModifierKeyEvent(FModifierEvent& event);
  static void processModifierMouseEvent(FModifierEvent& event);

private:
  static FModifier m_modifiers;
  static QsArray<FModifierListener*> m_modifierListeners;
};
