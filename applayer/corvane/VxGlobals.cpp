#include "applayer/corvane/VxGlobals.h"

#include "core/QsBoolArray.h"
#include "framework/views/Tool.h"
#include "framework/views/ToolManager.h"
#include "kernel/KCameraServer.h"
#include "kernel/KSelectionModeServer.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxScenePick.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxUndoManager.h"

#include <vector>

bool VxGlobals::m_defaultNurbsMode = false;
bool VxGlobals::m_automaticCollapse = true;
Vector2s VxGlobals::m_lastClick;
Vector2s VxGlobals::m_lastMotion;

namespace {

// Saved selections, one reference each.
std::vector<VxSelection*>& savedSelections() {
  static std::vector<VxSelection*> saved;
  return saved;
}

}  // namespace

VxSceneGraph* VxGlobals::getCurrentSceneGraph() { return VxSceneGraph::getCurrentSceneGraph(); }

VxSelection* VxGlobals::getCurrentSelection() {
  VxSceneGraph* graph = getCurrentSceneGraph();
  return graph ? graph->getVxSelection() : nullptr;
}

void VxGlobals::pushCurrentSelection() {
  VxSelection* copy = VxSelection::createCopy(getCurrentSelection(), VxSelection::e_deepCopy);
  copy->ref();
  savedSelections().push_back(copy);
}

bool VxGlobals::popCurrentSelection() {
  auto& saved = savedSelections();
  if (saved.empty()) return false;
  VxSelection* sel = saved.back();
  saved.pop_back();
  sel->removeInvalidItems();
  if (VxSceneGraph* graph = getCurrentSceneGraph()) graph->setSelection(sel, true);
  sel->unref();
  return true;
}

void VxGlobals::clearCurrentSelection() {
  if (VxSceneGraph* graph = getCurrentSceneGraph()) graph->setSelection(new VxSelection, true);
}

wxString VxGlobals::getVersionString() { return "1.0"; }

VxSelection* VxGlobals::pick(VxSelection* into) {
  int kind = KSelectionModeServer::getSelectionMode();
  if (kind != KSelectionModeServer::e_points && kind != KSelectionModeServer::e_edges &&
      kind != KSelectionModeServer::e_faces)
    kind = KSelectionModeServer::e_objects;
  return pickAt(into, m_lastClick, kind);
}

VxSelection* VxGlobals::pickAt(VxSelection* into, const Vector2s& pixel, int kind) {
  VxSceneGraph* graph = getCurrentSceneGraph();
  KCamera* camera = KCameraServer::getCurrentCamera();
  if (!graph || !camera) return nullptr;
  VxSelection* result = into ? into : new VxSelection;
  result->clear();
  VxPickResult hit;
  if (!VxScenePick::pick(*graph, *camera, pixel, kind, hit)) return result;
  QsBoolArray bits;
  if (hit.index >= 0) bits.setAutoResize(hit.index);
  result->addObject(hit.path, hit.kind == KSelectionModeServer::e_points ? &bits : nullptr,
                    hit.kind == KSelectionModeServer::e_edges ? &bits : nullptr,
                    hit.kind == KSelectionModeServer::e_faces ? &bits : nullptr);
  return result;
}

bool VxGlobals::undo() {
  ToolManager* manager = ToolManager::getCurrent();
  Tool* master = manager ? manager->getCurrentMasterTool() : nullptr;
  if (master && manager && master == static_cast<Tool*>(manager->getBaseTool())) master = nullptr;
  if (master && !master->beforeUndo()) return false;
  const bool reverted = VxUndoManager::userUndo();
  if (master) master->undo();
  return reverted;
}
