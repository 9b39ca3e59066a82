#include "applayer/corvane/VfWorkspaceManager.h"

#include "kernel/KScene.h"
#include "applayer/corvane/VfWorkspaceDocument.h"

#include <algorithm>

VfWorkspaceManager::~VfWorkspaceManager() {
  // The documents go with the base; none of their scenes may stay the kernel's.
  if (VfWorkspaceDocument* current = getCurrentDocument(); current && current->isCurrent())
    KScene::setCurrentScene(nullptr);
}

VfWorkspaceDocument* VfWorkspaceManager::getCurrentDocument() {
  return static_cast<VfWorkspaceDocument*>(getCurrentWorkspaceDocument());
}

void VfWorkspaceManager::makeCurrentSceneFollow() {
  if (VfWorkspaceDocument* current = getCurrentDocument()) current->makeCurrent();
}

int32_t VfWorkspaceManager::addWorkspaceDocument() {
  const int32_t index = appendDocument(new VfWorkspaceDocument);
  makeCurrentSceneFollow();
  return index;
}

int32_t VfWorkspaceManager::removeWorkspaceDocument(int32_t index) {
  // The removed document's scene stops being the kernel's before the document goes.
  const int32_t at = index < 0 ? getCurrentIndex() : index;
  // The last document stays, reset: a closed document leaves an empty scene.
  if (getNumberOfWorkspaceDocuments() == 1 && at == 0)
    if (auto* last = static_cast<VfWorkspaceDocument*>(getWorkspaceDocument(0))) last->clearScene();
  if (getNumberOfWorkspaceDocuments() > 1)
    if (auto* leaving = static_cast<VfWorkspaceDocument*>(getWorkspaceDocument(at));
        leaving && leaving->isCurrent())
      KScene::setCurrentScene(nullptr);
  const int32_t current = FWorkspaceManager::removeWorkspaceDocument(index);
  makeCurrentSceneFollow();
  return current;
}

int32_t VfWorkspaceManager::switchToWorkspaceDocument(int32_t index) {
  const int32_t current = FWorkspaceManager::switchToWorkspaceDocument(index);
  makeCurrentSceneFollow();
  return current;
}

int32_t VfWorkspaceManager::openNamedFile(const wxString& name, bool intoCurrent, bool asImport) {
  if (asImport) return importInWorkspaceDocument(name, "", "", "", "", "");
  return openWorkspaceDocument(name, intoCurrent, "", "", "", "", "");
}

void VfWorkspaceManager::addCloseListener(VfWorkspaceCloseListener* listener) {
  if (listener && std::find(m_closeListeners.begin(), m_closeListeners.end(), listener) ==
                      m_closeListeners.end())
    m_closeListeners.push_back(listener);
}

void VfWorkspaceManager::removeCloseListener(VfWorkspaceCloseListener* listener) {
  m_closeListeners.erase(std::remove(m_closeListeners.begin(), m_closeListeners.end(), listener),
                         m_closeListeners.end());
}

bool VfWorkspaceManager::canClose() {
  // A copy: a listener may leave the list from its call.
  const std::vector<VfWorkspaceCloseListener*> listeners = m_closeListeners;
  for (VfWorkspaceCloseListener* listener : listeners)
    if (!listener->workspaceClosing()) return false;
  return true;
}
