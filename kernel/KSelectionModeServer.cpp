/*
 * Stores the selection mode and sends an event when it changes. Inside an edition bracket a change
 * only raises m_modified, and closing the outermost bracket sends one event; outside, setModified
 * sends it at once. setSelectionMode opens a bracket of its own, while onSelectionChanged relies
 * on one its caller may have opened.
 */
#include "kernel/KSelectionModeServer.h"

#include "kernel/KScene.h"
#include "kernel/KSelection.h"

#include <string_view>

int32_t KSelectionModeServer::m_selectionMode = KSelectionModeServer::e_objects;
int32_t KSelectionModeServer::m_numEdition = 0;
bool KSelectionModeServer::m_modified = false;
QsArray<int> KSelectionModeServer::m_selectionModeStack;
KListenerArray<KSelectionModeListener> KSelectionModeServer::m_selectionModeListeners;
bool KSelectionModeServer::m_primitiveAutoDG = true;
bool KSelectionModeServer::m_objectAutoDG = true;
QsArray<bool> KSelectionModeServer::m_primitiveAutoDGStack;
QsArray<bool> KSelectionModeServer::m_objectAutoDGStack;

KSelectionModeEvent::KSelectionModeEvent() : m_selectionMode(KSelectionModeServer::getSelectionMode()) {}

KSelectionEvent::KSelectionEvent(KSelection* selection) : KEvent(selection, -1) {}

// Gives null both for an event without a source and for a source that is not a KSelection;
// onSelectionChanged treats the two alike.
KSelection* KSelectionEvent::getSelection() const { return dynamic_cast<KSelection*>(getEventSource()); }

void KSelectionModeServer::setSelectionMode(int mode) {
  // The bracket keeps a mode change caused by clearing the selection below in the same event as
  // this one.
  startEdition();
  const int old = m_selectionMode;
  m_selectionMode = mode;
  if (mode == e_auto) {
    // Automatic mode starts with nothing selected at sub-object level.
    if (KScene* scene = KScene::getCurrentScene())
      if (KSelection* selection = scene->getSelection()) selection->clearSelectedPrimitives(false);
  }
  // Compared with the mode before this call only: going from 8 to 4 and back to 8 in one bracket
  // still sends an event, carrying 8.
  if (m_selectionMode != old) setModified();
  endEdition();
}

void KSelectionModeServer::setSelectionModeFromCommand(const char16_t* word) {
  static const struct {
    std::u16string_view word;
    int mode;
  } commands[] = {{u"object", e_objects}, {u"face", e_faces}, {u"edge", e_edges}, {u"point", e_points}, {u"auto", e_auto}};
  // A null word counts as an unknown one.
  int mode = e_none;
  if (word) {
    const std::u16string_view text(word);
    for (const auto& command : commands) {
      if (text == command.word) {
        mode = command.mode;
        break;
      }
    }
  }
  setSelectionMode(mode);
}

void KSelectionModeServer::pushSelectionMode(int mode) {
  pushSelectionMode();
  setSelectionMode(mode);
}

void KSelectionModeServer::popSelectionMode(bool apply) {
  if (m_selectionModeStack.empty()) return;
  const int mode = m_selectionModeStack.back();
  // Popped before the mode is set, so listeners find the stack already shortened.
  m_selectionModeStack.pop_back();
  if (apply) setSelectionMode(mode);
}

void KSelectionModeServer::endEdition() {
  // The old depth is tested, so only the step from 1 to 0 notifies.
  if (m_numEdition-- == 1 && m_modified) notify();
}

void KSelectionModeServer::setModified() {
  m_modified = true;
  if (m_numEdition == 0) notify();
}

void KSelectionModeServer::notify() {
  // The depth stays raised while the listeners run, so a mode they set is stored but not
  // announced again.
  ++m_numEdition;
  KSelectionModeEvent event(m_selectionMode);
  processSelectionModeEvent(event);
  --m_numEdition;
  // Cleared after the listeners ran, so a change they made does not trigger an event at the next
  // endEdition.
  m_modified = false;
}

void KSelectionModeServer::processSelectionModeEvent(KSelectionModeEvent& e) {
  m_selectionModeListeners.startReadArray();
  const int count = m_selectionModeListeners.getNumListeners();
  for (int i = 0; i < count; ++i)
    if (KSelectionModeListener* listener = m_selectionModeListeners.getListener(i)) listener->onSelectionModeChanged(e);
  m_selectionModeListeners.endReadArray();
}

void KSelectionModeServer::onSelectionChanged(KSelectionEvent& e) {
  const KSelection* selection = e.getSelection();
  const int old = m_selectionMode;
  if (!selection) {
    m_selectionMode = e_none;
  } else {
    // Tests the bit, not the whole value, so 20 (16 + 4) still counts as automatic.
    if (!(old & e_auto)) return;
    // Rebuilt from 16 to drop the former type bit: 20 becomes 18 when only edges are selected, and
    // 16 when nothing is.
    int mode = e_auto;
    if (selection->hasSelectedFaces())
      mode |= e_faces;
    else if (selection->hasSelectedEdges())
      mode |= e_edges;
    else if (selection->hasSelectedPoints())
      mode |= e_points;
    m_selectionMode = mode;
  }
  if (m_selectionMode != old) setModified();
}

void KSelectionModeServer::setAutoDG(bool primitive, bool object) {
  m_primitiveAutoDG = primitive;
  m_objectAutoDG = object;
}

void KSelectionModeServer::pushAutoDG() {
  m_primitiveAutoDGStack.push_back(m_primitiveAutoDG);
  m_objectAutoDGStack.push_back(m_objectAutoDG);
}

void KSelectionModeServer::pushAutoDG(bool primitive, bool object) {
  pushAutoDG();
  setAutoDG(primitive, object);
}

void KSelectionModeServer::popAutoDG(bool apply) {
  // One test serves both stacks, as they are pushed and popped together.
  if (m_primitiveAutoDGStack.empty()) return;
  if (apply) setAutoDG(m_primitiveAutoDGStack.back(), m_objectAutoDGStack.back());
  m_primitiveAutoDGStack.pop_back();
  m_objectAutoDGStack.pop_back();
}
