#pragma once

#include "core/QsArray.h"
#include "kernel/KListenerArray.h"
#include "kernel/KSelectionModeEvent.h"

// The current selection mode (what a click selects), made of bits: 1 points, 2 edges, 4 faces,
// 8 objects (the initial mode), 16 automatic. In automatic mode bit 16 stays set and one of
// the bits 4, 2 or 1 follows what the selection holds. Tools save and restore the mode on a
// stack; listeners hear every change once, at the end of the outermost edition bracket. Also
// keeps the two auto-DG flags of the application with their own save stacks (changing them
// notifies nobody).
class KSelectionModeServer {
public:
  enum : int32_t {
    e_none = 0,
    e_points = 1,
    e_edges = 2,
    e_faces = 4,
    e_objects = 8,
    e_auto = 16
  };

  static int getSelectionMode() { return m_selectionMode; }
  // Setting 16 exactly clears the current scene's selected primitives.
  static void setSelectionMode(int mode);
  // "object", "face", "edge", "point" or "auto", exactly (case counts); any other word sets 0.
  static void setSelectionModeFromCommand(const char16_t* word);
  static void pushSelectionMode() { m_selectionModeStack.push_back(m_selectionMode); }
  // Saves the current mode, then sets mode.
  static void pushSelectionMode(int mode);
  // Nothing on an empty stack; with apply false the saved mode is dropped.
  static void popSelectionMode(bool apply);

  // Changes between the two reach the listeners once, at the outermost endEdition.
  static void startEdition() { ++m_numEdition; }
  static void endEdition();

  // Calls every listener in list order; listeners may add and remove listeners meanwhile.
  static void processSelectionModeEvent(KSelectionModeEvent& e);
  // Follows the selection in automatic mode; a null selection sets mode 0.
  static void onSelectionChanged(KSelectionEvent& e);

  // A null listener is ignored; one added twice is called twice.
  static void addSelectionModeListener(KSelectionModeListener* listener) {
    m_selectionModeListeners.addListener(listener);
  }
  // Removes the first occurrence; safe while the listeners are being notified.
  static void removeSelectionModeListener(KSelectionModeListener* listener) {
    m_selectionModeListeners.removeListener(listener);
  }

  static bool getPrimitiveAutoDG() { return m_primitiveAutoDG; }
  static bool getObjectAutoDG() { return m_objectAutoDG; }
  static void setPrimitiveAutoDG(bool value) { m_primitiveAutoDG = value; }
  static void setObjectAutoDG(bool value) { m_objectAutoDG = value; }
  static void setAutoDG(bool both) { setAutoDG(both, both); }
  static void setAutoDG(bool primitive, bool object);
  // The two flags are always saved and restored together.
  static void pushAutoDG();
  static void pushAutoDG(bool both) { pushAutoDG(both, both); }
  static void pushAutoDG(bool primitive, bool object);
  static void popAutoDG(bool apply);

private:
  static void setModified();
  static void notify();

  static int32_t m_selectionMode;
  static int32_t m_numEdition;
  static bool m_modified;
  static QsArray<int> m_selectionModeStack;
  static KListenerArray<KSelectionModeListener> m_selectionModeListeners;
  static bool m_primitiveAutoDG;
  static bool m_objectAutoDG;
  static QsArray<bool> m_primitiveAutoDGStack;
  static QsArray<bool> m_objectAutoDGStack;
};
