/*
 * Serves picks, saved selections and undo for whichever scene graph is current. A pick needs that
 * graph and the kernel's current camera, hands the search to VxScenePick and turns the hits into a
 * selection; without either of the two it returns null before touching the caller's selection.
 * Single picks build their result in addPicked, polygon picks in pickInPolygon. The last click is
 * the default position, so it has to be set before pick is called. The state is static and shared
 * by the callers.
 */
#include "applayer/corvane/VxGlobals.h"

#include "core/QsBoolArray.h"
#include "framework/views/Tool.h"
#include "framework/views/ToolManager.h"
#include "core/MatAff4f.h"
#include "kernel/KCameraServer.h"
#include "kernel/KSelectionModeServer.h"
#include "applayer/corvane/VxPolylineSetGeom.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"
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
  // A deep copy, so that later changes to the live selection do not reach the saved one.
  // popCurrentSelection releases the reference taken here.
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
  // The stack's reference goes last, because dropping it before setSelection could free the
  // selection being handed over. Without a scene graph the saved selection is simply dropped, and
  // the answer is still true.
  sel->unref();
  return true;
}

void VxGlobals::clearCurrentSelection() {
  if (VxSceneGraph* graph = getCurrentSceneGraph()) graph->setSelection(new VxSelection, true);
}

wxString VxGlobals::getVersionString() { return "1.0"; }

VxSelection* VxGlobals::pick(VxSelection* into) {
  VxSceneGraph* graph = getCurrentSceneGraph();
  // The 0 is only a filler: without a scene graph pickAt returns null before it uses the kind.
  return pickAt(into, m_lastClick, graph ? graph->getPickMode().getPrimitive() : 0);
}

namespace {

// The paths of the selected objects, for the picks restricted to them.
std::vector<VxPath> selectedPaths(const VxSceneGraph& graph) {
  std::vector<VxPath> paths;
  const VxSelection* sel = graph.getVxSelection();
  for (int i = 0; i < sel->getNumItems(); ++i) paths.push_back(sel->getSelectionItem(i)->getPath());
  return paths;
}

// Adds a pick to a selection: its element marked, and the nearest point when there is one.
void addPicked(VxSelection& result, const VxPickResult& hit) {
  QsBoolArray points;
  QsBoolArray elements;
  // For an edge hit with index 3 and nearest point 7, elements marks 3 and points marks 7. For a
  // point hit with the same numbers, points takes over the 3 and then gains the 7. A negative
  // number marks nothing.
  if (hit.index >= 0) elements.setAutoResize(hit.index);
  if (hit.kind == KSelectionModeServer::e_points) points = elements;
  if (hit.nearestPoint >= 0) points.setAutoResize(hit.nearestPoint);
  const bool hasPoints = points.size() > 0;
  result.addObject(hit.path, hasPoints ? &points : nullptr,
                   hit.kind == KSelectionModeServer::e_edges ? &elements : nullptr,
                   hit.kind == KSelectionModeServer::e_faces ? &elements : nullptr);
}

VxSelection* pickInPolygon(bool onlySelected, bool entirely, const QsArray<Vector2s>& polygon, int kind) {
  VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph();
  KCamera* camera = KCameraServer::getCurrentCamera();
  if (!graph || !camera) return nullptr;
  const std::vector<VxPath> only = onlySelected ? selectedPaths(*graph) : std::vector<VxPath>();
  std::vector<VxPolygonPickItem> items;
  VxScenePick::pickInPolygon(*graph, *camera, polygon, kind, entirely, items,
                             onlySelected ? &only : nullptr);
  auto* result = new VxSelection;
  for (const VxPolygonPickItem& item : items)
    result->addObject(item.path, nullptr, kind == KSelectionModeServer::e_edges ? &item.marks : nullptr,
                      kind == KSelectionModeServer::e_faces ? &item.marks : nullptr);
  return result;
}

}  // namespace

VxSelection* VxGlobals::pickAt(VxSelection* into, const Vector2s& pixel, int kind) {
  VxSceneGraph* graph = getCurrentSceneGraph();
  KCamera* camera = KCameraServer::getCurrentCamera();
  if (!graph || !camera) return nullptr;
  VxSelection* result = into ? into : new VxSelection;
  result->clear();
  const VxPickMode& mode = graph->getPickMode();
  const std::vector<VxPath> only = mode.isSelectedOnly() ? selectedPaths(*graph) : std::vector<VxPath>();
  VxPickResult hit;
  if (!VxScenePick::pick(*graph, *camera, pixel, kind, hit, mode.isSelectedOnly() ? &only : nullptr,
                         mode.withNearestPoint()))
    return result;
  addPicked(*result, hit);
  return result;
}

void VxGlobals::setCurrentPickMode(const VxPickMode& mode) {
  if (VxSceneGraph* graph = getCurrentSceneGraph()) graph->setPickMode(mode);
}

VxSelection* VxGlobals::pickPoint(bool onlySelected, bool toHighlight, bool snapToVertex, bool onlyCurves,
                                  Vector3f& point, VxSelection* into, const Vector2s* pixel) {
  VxSceneGraph* graph = getCurrentSceneGraph();
  KCamera* camera = KCameraServer::getCurrentCamera();
  if (!graph || !camera) return nullptr;
  VxSelection* result = into ? into : new VxSelection;
  result->clear();
  const std::vector<VxPath> only = onlySelected ? selectedPaths(*graph) : std::vector<VxPath>();
  const Vector2s at = pixel ? *pixel : m_lastClick;
  VxPickResult hit;
  // Curves only: the curve edges within reach; else objects (faces by the ray, curves by reach).
  const int kind = onlyCurves ? KSelectionModeServer::e_edges : KSelectionModeServer::e_objects;
  // The nearest point is asked for whatever the pick mode says, because the result is built from
  // hit.nearestPoint.
  bool found = VxScenePick::pick(*graph, *camera, at, kind, hit, onlySelected ? &only : nullptr, true);
  // With onlyCurves a hit counts only when its shape's geometry is a polyline set; edges of other
  // geometry are turned down here, after the pick.
  if (found && onlyCurves && !VxPolylineSetGeom::cast(VxShape::cast(hit.path.getTailNode())
                                                          ? VxShape::cast(hit.path.getTailNode())->getGeometry()
                                                          : nullptr))
    found = false;
  // A hit without a nearest point adds nothing, and point then keeps the value the caller gave it.
  if (found && hit.nearestPoint >= 0) {
    if (snapToVertex) {
      MatAff4f world;
      hit.path.getTransform(world);
      const VxShape* shape = VxShape::cast(hit.path.getTailNode());
      const auto* points = VxGeomWithPoints::cast(shape ? shape->getGeometry() : nullptr);
      if (points) world.multRightVec3f(point, points->getPointsPtr()[hit.nearestPoint]);
    } else {
      point = hit.point;
    }
    // The hit is reduced to its object before it is stored. With index -1 addPicked marks no
    // element, so a curve hit on edge 4 with nearest point 9 leaves only point 9 marked.
    hit.kind = KSelectionModeServer::e_objects;
    hit.index = -1;
    addPicked(*result, hit);
  }
  // The graph gets its own copy, so the caller may change or release result without altering the
  // highlight. An empty result is handed over as well, so a miss also reaches the highlight.
  if (toHighlight) graph->setLastHilight(VxSelection::createCopy(result, VxSelection::e_deepCopy));
  return result;
}

VxSelection* VxGlobals::pickEdge(bool onlySelected, bool entirely, const QsArray<Vector2s>& polygon) {
  return pickInPolygon(onlySelected, entirely, polygon, KSelectionModeServer::e_edges);
}

VxSelection* VxGlobals::pickFace(bool onlySelected, bool entirely, const QsArray<Vector2s>& polygon) {
  return pickInPolygon(onlySelected, entirely, polygon, KSelectionModeServer::e_faces);
}

bool VxGlobals::undo() {
  ToolManager* manager = ToolManager::getCurrent();
  Tool* master = manager ? manager->getCurrentMasterTool() : nullptr;
  // The base tool counts as no master: it is neither asked nor told, and the undo goes straight to
  // the undo manager.
  if (master && manager && master == static_cast<Tool*>(manager->getBaseTool())) master = nullptr;
  if (master && !master->beforeUndo()) return false;
  const bool reverted = VxUndoManager::userUndo();
  // Called whether or not a step was reverted, so a tool has to cope with an undo that changed
  // nothing.
  if (master) master->undo();
  return reverted;
}
