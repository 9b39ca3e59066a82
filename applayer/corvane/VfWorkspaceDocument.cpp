/*
 * Moves scenes between disk and the running program. Load, import and save pass their data through
 * a local VxQdlContents, so a failed read returns before the document has changed. Load exchanges
 * the whole scene graph, whereas import and clearScene edit the present one between nextUndo and
 * closeUndoStep. Materials taken from files only accumulate in m_materials.
 */
#include "applayer/corvane/VfWorkspaceDocument.h"

#include "core/BoundingBox.h"
#include "framework/foundation/MessageFunctions.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FViewServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/Floor.h"
#include "kernel/KScene.h"
#include "applayer/corvane/VxIOManager.h"
#include "applayer/corvane/VxNode.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxPath.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxUndoManager.h"
#include "applayer/plugrite/VxMaterial.h"

// Load hands this reference on to the graph it swaps in, and the destructor gives back the last
// one.
VfWorkspaceDocument::VfWorkspaceDocument() : m_sceneGraph(new VxSceneGraph) { m_sceneGraph->ref(); }

VfWorkspaceDocument::~VfWorkspaceDocument() {
  // The kernel has to let go of the graph before the unref, which may free it.
  if (isCurrent()) KScene::setCurrentScene(nullptr);
  m_sceneGraph->unref();
}

namespace {

// The result is false in every case, so a caller can print and leave in one return statement.
bool failed(const char* key, const std::string& why) {
  printError(L"%ls\n%ls", FLocalizationServer::getText(key).wc_str(), wxString::FromUTF8(why).wc_str());
  return false;
}

// Compares pointers, so two cameras with equal settings still count as different ones.
bool isShownByAView(const CameraView* camera) {
  for (int i = 0; i < FViewServer::getNumberOfViews(); ++i)
    if (FView* view = FViewServer::getView(i); view && view->getCameraView() == camera) return true;
  return false;
}

}  // namespace

bool VfWorkspaceDocument::readFile(const wxString& name, VxQdlContents& contents) {
  const std::string path = name.utf8_string();
  VxDocumentTranslator* translator = VxIOManager::getTranslatorForFile(path);
  if (!translator) return failed("document-format-unsupported", path);
  std::string error;
  // The message is printed only when read gives false, and failed then supplies that same false as
  // the result.
  return translator->read(path, contents, error) || failed("document-read-failed", error);
}

void VfWorkspaceDocument::adoptMaterials(VxQdlContents& contents) {
  for (auto& material : contents.materials) m_materials.push_back(std::move(material));
  contents.materials.clear();
}

bool VfWorkspaceDocument::load(const wxString& name) {
  VxQdlContents contents;
  if (!readFile(name, contents)) return false;
  // All is read and checked: the file's scene takes the place of this one.
  adoptMaterials(contents);
  // Asked before the swap, because isCurrent compares the kernel's scene with m_sceneGraph and
  // would answer false once that member has changed.
  const bool current = isCurrent();
  VxSceneGraph* previous = m_sceneGraph;
  m_sceneGraph = contents.getScene();
  m_sceneGraph->ref();
  if (current) makeCurrent();
  // A tool listening to the document's scene follows it to the loaded one and hears of the change.
  m_sceneGraph->takeListeners(*previous);
  // Released last: the kernel has moved off the old graph and its listeners have been taken over.
  previous->unref();

  // The floor is built once; later loads only give it a new grid.
  if (!m_floor) build();
  const VxQdlFloor& floor = contents.floor;
  m_floor->build(floor.cellsX, floor.cellsY, floor.cellsZ, floor.width);

  m_storedCameras = contents.cameras;
  // Stored camera k belongs to document camera k, and a missing one is added on the way.
  for (size_t k = 0; k < m_storedCameras.size(); ++k) {
    CameraView* camera = getCameraView(int(k));
    if (!camera) camera = addCameraView();
    // A camera a view shows moves only when the workspace reads the view.
    if (!isShownByAView(camera)) m_storedCameras[k].applyTo(*camera);
  }
  setDocumentModified(false);
  return true;
}

bool VfWorkspaceDocument::save(const wxString& name, bool) {
  const std::string path = name.utf8_string();
  VxDocumentTranslator* translator = VxIOManager::getTranslatorForFile(path);
  if (!translator) return failed("document-format-unsupported", path);
  VxQdlContents contents;
  contents.setScene(m_sceneGraph);
  for (int k = 0; k < getNumOfCameras(); ++k)
    if (const CameraView* camera = getCameraView(k)) contents.cameras.push_back(VxQdlCamera::from(*camera));
  if (m_floor) {
    VxQdlFloor& floor = contents.floor;
    m_floor->getGridSize(&floor.cellsX, &floor.cellsY, &floor.width);
    floor.cellsZ = m_floor->getCellsZ();
  }
  std::string error;
  // The name and the modified flag change only after a successful write.
  if (!translator->write(path, contents, error)) return failed("document-save-failed", error);
  setFileName(name, false);
  // Only a file that is now the document's own holds its changes: a copy saved under another
  // extension leaves the document modified.
  if (getFileName() == name) setDocumentModified(false);
  return true;
}

bool VfWorkspaceDocument::import(const wxString& name) {
  VxQdlContents contents;
  if (!readFile(name, contents)) return false;
  adoptMaterials(contents);
  VxGroupNode* aside = contents.getScene()->getRoot();
  VxUndoManager::nextUndo();
  // Each pass takes child 0, since removing it moves the next child to the front.
  while (aside->getNumChildren() > 0) {
    VxNodeLink* link = aside->getChildLink(0);
    VxNode* node = link->getChild();
    // Transform and visibility belong to the link, so they are read before the link is removed.
    const MatAff4f transform = link->getTransform();
    const bool visible = link->isVisible();
    // Keeps the node alive between leaving one graph and joining the other.
    MultiRefObject::AutoRefUnref hold(node, RefGuardBase::e_delete);
    {
      // Leaving the temporary graph is not recorded, so an undo takes back only the additions to
      // the document's scene.
      VxUndoSuspension noUndo;
      aside->removeChildLink(link);
    }
    VxPath path;
    if (!m_sceneGraph->addObject(node, transform, &path, true)) continue;
    if (!visible) path.getTailLink()->setVisible(false);
  }
  VxUndoManager::closeUndoStep();
  return true;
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
  // Returning here avoids opening an undo step with nothing in it.
  if (root->getNumChildren() == 0) return;
  VxUndoManager::nextUndo();
  while (root->getNumChildren() > 0) {
    VxPath path;
    path.pushLink(root->getChildLink(root->getNumChildren() - 1));
    // A refused removal leaves the child count as it was, so going on would loop forever.
    if (!m_sceneGraph->removeObject(path)) break;
  }
  VxUndoManager::closeUndoStep();
}
