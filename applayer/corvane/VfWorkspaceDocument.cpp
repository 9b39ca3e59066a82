#include "applayer/corvane/VfWorkspaceDocument.h"

#include "core/BoundingBox.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/services/FLocalizationServer.h"
#include "kernel/KScene.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxUndoManager.h"

VfWorkspaceDocument::VfWorkspaceDocument() : m_sceneGraph(new VxSceneGraph) { m_sceneGraph->ref(); }

VfWorkspaceDocument::~VfWorkspaceDocument() {
  if (isCurrent()) KScene::setCurrentScene(nullptr);
  m_sceneGraph->unref();
}

namespace {

bool unsupported(const char* key, const wxString& name) {
  printError(L"%ls\n%ls", FLocalizationServer::getText(key).wc_str(), name.wc_str());
  return false;
}

}  // namespace

bool VfWorkspaceDocument::load(const wxString& name) {
  return unsupported("document-format-unsupported", name);
}

bool VfWorkspaceDocument::save(const wxString& name, bool) {
  return unsupported("document-format-unsupported", name);
}

void VfWorkspaceDocument::makeCurrent() { KScene::setCurrentScene(m_sceneGraph); }

bool VfWorkspaceDocument::isCurrent() const {
  return KScene::getCurrentScene() == static_cast<KScene*>(m_sceneGraph);
}

BoundingBox VfWorkspaceDocument::getSceneBBox(bool, bool) const {
  BoundingBox box;
  box.clear();
  m_sceneGraph->getBBox(box);
  return box;
}

void VfWorkspaceDocument::clearScene() {
  VxGroupNode* root = m_sceneGraph->getRoot();
  if (root->getNumChildren() == 0) return;
  VxUndoManager::nextUndo();
  while (root->getNumChildren() > 0) {
    VxPath path;
    path.pushLink(root->getChildLink(root->getNumChildren() - 1));
    if (!m_sceneGraph->removeObject(path)) break;
  }
  VxUndoManager::closeUndoStep();
}
