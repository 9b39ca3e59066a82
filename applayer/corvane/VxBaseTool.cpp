/*
 * Handles mouse input when picking and selecting in the current scene graph, and does the
 * bookkeeping around master tools. Motion stores the cursor position and the highlight; a left
 * press stores the click and runs a selection in a fresh undo step. Positions, scene graph and
 * undo history are shared through static servers, not kept in the tool.
 */
#include "applayer/corvane/VxBaseTool.h"

#include "applayer/corvane/VpCommandServer.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxSelectionServer.h"
#include "applayer/corvane/VxUndoManager.h"

#include "framework/foundation/Param.h"

#include <wx/event.h>

#include <algorithm>
#include <memory>

namespace {

Vector2s pixelOf(const wxMouseEvent& event) {
  // Window positions beyond 16 bits do not occur; clamp instead of wrapping.
  auto clamp16 = [](wxCoord v) { return static_cast<int16_t>(std::clamp<wxCoord>(v, -32768, 32767)); };
  return Vector2s(clamp16(event.GetX()), clamp16(event.GetY()));
}

}  // namespace

bool VxBaseTool::motionCB(wxMouseEvent& event) {
  // Stored before the scene graph is tested, so the position stays current without one; the pick
  // below reads it back.
  VxGlobals::setLastMotion(pixelOf(event));
  VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph();
  if (!graph) return false;
  VxSelection* hilight = VxGlobals::pickAt(nullptr, VxGlobals::getLastMotion(), graph->getPickMode().getPrimitive());
  graph->setLastHilight(hilight);
  return false;
}

bool VxBaseTool::buttonCB(wxMouseEvent& event) {
  if (!event.LeftDown()) return false;
  VxGlobals::setLastClick(pixelOf(event));
  // Without a scene graph the click is still stored, but no undo step is begun.
  if (!VxGlobals::getCurrentSceneGraph()) return false;
  const int addMode = VxSelectionServer::getSelectionAddMode().getAddMode(event.ShiftDown(), event.ControlDown(),
                                                                          event.AltDown());
  VxUndoManager::nextUndo();
  return VxSelectionServer::doSelection(addMode);
}

void VxBaseTool::startMasterTool(Tool* tool) { VxUndoManager::masterToolStarted(tool); }

void VxBaseTool::endMasterTool(Tool* tool) {
  VxUndoManager::masterToolEnded(tool);
  // Tools set the pick mode they need and leave it: the next one starts from the default.
  if (VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph()) graph->restoreDefaultPickMode();
  VpCommandServer::setAutorizedScope(-1);
}

// One list shared by all callers, returned by reference so that they can change it. It holds plain
// pointers and deletes none of them.
QsArray<VxTransfoToolObjectData*>& VxBaseTool::getTTODs() {
  static QsArray<VxTransfoToolObjectData*> records;
  return records;
}

Param* VxBaseTool::getDrawSameUVParam() {
  // Built once, on the first call, and owned by this static; callers must not delete the pointer
  // they get.
  static const std::unique_ptr<Param> param = [] {
    auto p = std::make_unique<Param>("draw-same-uvs", Param::e_bool, "draw-same-uvs-help", Param::Unit(0));
    p->boolSetConfig(false, 2);
    return p;
  }();
  return param.get();
}

void VxBaseTool::drawSameUVs(FView*, const VxTransfoToolObjectData*) {}
