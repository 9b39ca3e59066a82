/*
 * Keeps the kernel's current scene and the views in step with the base class's current document.
 * Adding, removing and switching documents end in makeCurrentSceneFollow, which must run after the
 * base's work because it asks the base which document is current. Changes travel the other way:
 * the undo manager calls sceneChanged, which finds the manager through s_marking and marks its
 * document modified.
 */
#include "applayer/corvane/VfWorkspaceManager.h"

#include "framework/services/FViewServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "kernel/KScene.h"
#include "applayer/corvane/VfWorkspaceDocument.h"
#include "applayer/corvane/VxUndoManager.h"
#include "applayer/corvane/VxViewManager.h"

#include <algorithm>

namespace {

// The manager whose current document the scene's changes mark modified.
VfWorkspaceManager* s_marking = nullptr;

}  // namespace

VfWorkspaceManager::VfWorkspaceManager() {
  // The change handler is a static function without an object, so this pointer tells it which
  // manager to use; the last one constructed takes over.
  s_marking = this;
  VxUndoManager::setChangeHandler(&VfWorkspaceManager::sceneChanged);
}

VfWorkspaceManager::~VfWorkspaceManager() {
  // A manager constructed later may have taken over the marking, and its handler must then stay
  // installed.
  if (s_marking == this) {
    s_marking = nullptr;
    VxUndoManager::setChangeHandler(nullptr);
  }
  // The documents go with the base; none of their scenes may stay the kernel's.
  if (VfWorkspaceDocument* current = getCurrentDocument(); current && current->isCurrent())
    KScene::setCurrentScene(nullptr);
}

void VfWorkspaceManager::sceneChanged() {
  if (!s_marking) return;
  // A change counts only while the current document's graph is the kernel's scene; otherwise the
  // document stays unmarked.
  if (VfWorkspaceDocument* current = s_marking->getCurrentDocument(); current && current->isCurrent())
    current->setDocumentModified(true);
}

VfWorkspaceDocument* VfWorkspaceManager::getCurrentDocument() {
  // The cast is unchecked and relies on the list holding only VfWorkspaceDocuments, the type
  // addWorkspaceDocument appends.
  return static_cast<VfWorkspaceDocument*>(getCurrentWorkspaceDocument());
}

void VfWorkspaceManager::makeCurrentSceneFollow() {
  if (VfWorkspaceDocument* current = getCurrentDocument()) {
    // The kernel's scene is set first, so it is already the right one when the views attach.
    current->makeCurrent();
    VxViewManager::attachCurrentDocument();
  }
}

void VfWorkspaceManager::readView(VfWorkspaceDocument* document) {
  const std::vector<VxQdlCamera>& stored = document->getStoredCameras();
  // Stops at the shorter of the two lists: with four views and two stored cameras, views 0 and 1
  // change and the others keep their cameras.
  for (int k = 0; k < FViewServer::getNumberOfViews() && k < int(stored.size()); ++k) {
    FView* view = FViewServer::getView(k);
    CameraView* camera = document->getCameraView(k);
    if (!view || !camera) continue;
    // Load passes over cameras that a view shows, so the stored state is applied here whether or
    // not load did it already.
    stored[size_t(k)].applyTo(*camera);
    view->setCameraView(camera);
  }
}

int32_t VfWorkspaceManager::openWorkspaceDocument(const wxString& name, bool intoCurrent,
                                                  const wxString& message, const wxString& folder,
                                                  const wxString& defaultFile,
                                                  const wxString& defaultExtension,
                                                  const wxString& wildcard) {
  const int32_t index = FWorkspaceManager::openWorkspaceDocument(name, intoCurrent, message, folder,
                                                                 defaultFile, defaultExtension, wildcard);
  // A negative index means there is no opened document to read cameras from.
  if (index >= 0 && m_readView)
    if (auto* document = static_cast<VfWorkspaceDocument*>(getWorkspaceDocument(index))) readView(document);
  return index;
}

int32_t VfWorkspaceManager::addWorkspaceDocument() {
  const int32_t index = appendDocument(new VfWorkspaceDocument);
  makeCurrentSceneFollow();
  return index;
}

// A negative index stands for the current document. It is resolved into at for the checks made
// here, while the base receives the index as it was passed.
int32_t VfWorkspaceManager::removeWorkspaceDocument(int32_t index) {
  // The removed document's scene stops being the kernel's before the document goes.
  const int32_t at = index < 0 ? getCurrentIndex() : index;
  // The last document stays, reset: a closed document leaves an empty scene.
  if (getNumberOfWorkspaceDocuments() == 1 && at == 0)
    if (auto* last = static_cast<VfWorkspaceDocument*>(getWorkspaceDocument(0))) last->clearScene();
  // Removing a document that is not current leaves the kernel's scene alone.
  if (getNumberOfWorkspaceDocuments() > 1)
    if (auto* leaving = static_cast<VfWorkspaceDocument*>(getWorkspaceDocument(at));
        leaving && leaving->isCurrent())
      KScene::setCurrentScene(nullptr);
  const int32_t current = FWorkspaceManager::removeWorkspaceDocument(index);
  // Fills the kernel's scene again from whichever document the base now calls current.
  makeCurrentSceneFollow();
  return current;
}

int32_t VfWorkspaceManager::switchToWorkspaceDocument(int32_t index) {
  const int32_t current = FWorkspaceManager::switchToWorkspaceDocument(index);
  makeCurrentSceneFollow();
  return current;
}

int32_t VfWorkspaceManager::openNamedFile(const wxString& name, bool intoCurrent, bool asImport) {
  // An import ignores intoCurrent, since it goes into the current document anyway.
  if (asImport) return importInWorkspaceDocument(name, "", "", "", "", "");
  return openWorkspaceDocument(name, intoCurrent, "", "", "", "", "");
}

void VfWorkspaceManager::addCloseListener(VfWorkspaceCloseListener* listener) {
  if (listener && std::find(m_closeListeners.begin(), m_closeListeners.end(), listener) ==
                      m_closeListeners.end())
    m_closeListeners.push_back(listener);
}

void VfWorkspaceManager::removeCloseListener(VfWorkspaceCloseListener* listener) {
  // Removing a listener that is not in the list changes nothing.
  m_closeListeners.erase(std::remove(m_closeListeners.begin(), m_closeListeners.end(), listener),
                         m_closeListeners.end());
}

bool VfWorkspaceManager::canClose() {
  // A copy: a listener may leave the list from its call.
  const std::vector<VfWorkspaceCloseListener*> listeners = m_closeListeners;
  // A listener may have agreed to a close that a later one then refuses, so agreeing does not mean
  // that the workspace will close.
  for (VfWorkspaceCloseListener* listener : listeners)
    if (!listener->workspaceClosing()) return false;
  return true;
}
