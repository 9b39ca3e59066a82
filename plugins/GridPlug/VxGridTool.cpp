/*
 * Lets the user drag out a flat grid in three steps and keeps one scene object in line with the
 * tool's parameters. schedule pushes a point-entry sub-tool for the current step, motionCB turns
 * its coordinates into the origin, the cell size or the cell counts, and a left press goes through
 * applyParams to the next step. Motion in steps 1 and 2 and parameter changes in step 2 lead to
 * buildGrid, which reads its input back from the parameters and the ruler. The ruler belongs to
 * the sub-tool, so buildGrid works only while that sub-tool is the current child.
 */
#include "plugins/GridPlug/VxGridTool.h"

#include "core/MatAff4f.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/views/ClickFeed.h"
#include "framework/views/Scheduler.h"
#include "framework/views/ToolManager.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModif.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "applayer/corvane/VxBrepShape.h"
#include "applayer/corvane/VxComponentManager.h"
#include "applayer/corvane/VxCursorManager.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxGetPointTool.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNurbsExt.h"
#include "applayer/corvane/VxRulerFeed.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxSelection.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxToolContextMgr.h"
#include "applayer/corvane/VxUndoManager.h"

#include <wx/event.h>

#include <cmath>
#include <cstdlib>

// VxGridTool::getId and getScheduler read this row back, so the tool is found and scheduled under
// the name given here.
ToolPluginInfo g_gridTool = {"grid-tool", "Quadrel grid tool", "primitives", 15, 65535, true,
                             createToolInstance<VxGridTool>, VxGridTool::buildScheduler, runToolCommand<g_gridTool>};

namespace {

// applyParams keeps the tool in step 1 while either cell side is this small or smaller. With a
// side of 0.00005, a drag of 1 in step 2 would already mean 20000 cells.
constexpr float kSmallestCell = 0.0001f;

// The number of cells a drag covers: the coordinate over the cell size, truncated toward zero;
// 1 for a zero cell size, a zero result or a value that is not a number of cells.
int cellsOf(float coordinate, float size) {
  if (size == 0.0f) return 1;
  // Size and coordinate both carry a sign: -5 over 2 gives -2, while -5 over -2 gives 2. buildGrid
  // negates the size for a negative count, so both cases cover the same stretch from 0 to -4.
  const double cells = std::trunc(double(coordinate) / double(size));
  // The range check comes before the cast because converting a double that does not fit an int is
  // undefined. A drag shorter than one cell, such as 1 over 2, truncates to 0 and becomes 1 here.
  if (!std::isfinite(cells) || cells == 0.0 || std::fabs(cells) > 1.0e6) return 1;
  return int(cells);
}

}  // namespace

bool VxGridTool::buildScheduler(Scheduler& scheduler) {
  for (int step = 0; step < 3; ++step)
    if (!scheduler.addStep(step, wxString::Format("grid-tool-step-%d", step))) return false;
  // startInTool looks these parameters up again by the same names, so a name must change in both
  // places. The last argument matches the step in which motionCB drags the parameter.
  Param* origin = scheduler.addParam("origin", Param::e_v3f, "grid-tool-param-0", 0);
  Param* width = scheduler.addParam("grid-elemW", Param::e_float, "grid-tool-param-1", 1);
  Param* height = scheduler.addParam("grid-elemH", Param::e_float, "grid-tool-param-2", 1);
  Param* cellsU = scheduler.addParam("grid-elemU", Param::e_int, "grid-tool-param-3", 2);
  Param* cellsV = scheduler.addParam("grid-elemV", Param::e_int, "grid-tool-param-4", 2);
  Param* nurbs = scheduler.addOption("nurbs-mode", Param::e_bool, "nurbs-mode-option", -1);
  if (!origin || !width || !height || !cellsU || !cellsV || !nurbs) return false;
  origin->v3fSetConfig(Vector3f(0, 0, 0), 2, "X", "Y", "Z", false, Vector3f(0, 0, 0), Vector3f(1, 1, 1),
                       Vector3f(0.1f, 0.1f, 0.1f));
  origin->setUnit(3);
  for (Param* size : {width, height}) size->floatSetConfig(0.0f, 2, false, 0.0f, 100.0f, 1.0f);
  for (Param* count : {cellsU, cellsV}) {
    count->intSetConfig(0, 2, false, 0, 100, 1);
    count->setSpinEnabled(true);
  }
  nurbs->addString("poly-mode", -1);
  nurbs->addString("nurbs-mode", -1);
  nurbs->boolSetConfig(false, 2);
  return true;
}

VxGetPointTool* VxGridTool::getPointTool() const {
  // Only the addresses are compared, so m_pointTool is not dereferenced before it is known to be
  // the current child.
  return m_pointTool && child() == m_pointTool ? m_pointTool : nullptr;
}

VxRulerFeed* VxGridTool::ruler() const {
  VxGetPointTool* points = getPointTool();
  return points ? points->getRulers() : nullptr;
}

// Must run before schedule pushes the next sub-tool. The pointer is cleared because the stack, not
// this class, holds the object.
void VxGridTool::dropPointTool() {
  popAllSubTools();
  m_pointTool = nullptr;
}

// The saved cursor and the selection lock taken here are given back in endInTool, so the two
// methods must stay in balance.
void VxGridTool::startInTool(Tool*) {
  VxCursorManager::pushCurrentCursorOnSaveStack();
  m_origin = getParam("origin", false);
  m_width = getParam("grid-elemW", true);
  m_height = getParam("grid-elemH", true);
  m_cellsU = getParam("grid-elemU", true);
  m_cellsV = getParam("grid-elemV", true);
  m_nurbsOption = getOption("nurbs-mode", true);
  // A count of 1 makes the grid of step 1 show exactly the one cell being dragged. The origin and
  // the NURBS option are not reset and keep the values they had.
  for (Param* count : {m_cellsU, m_cellsV})
    if (count) count->setIntValue(1, this);
  for (Param* size : {m_width, m_height})
    if (size) size->setFloatValue(0.0f, this);
  openFeedback(new MotionFeed);
  // The grid's changes go into a step of their own, so that one user undo takes them away.
  VxUndoManager::nextUndo();
  VxToolContextMgr::lockUserSelection();
  if (getCallMode() == "ee-default-shape")
    buildDefaultShape();
  else
    schedule();
}

// Makes the grid without any dragging: it pushes a sub-tool just for its ruler, fills in the
// parameters, builds and then validates the tool itself.
void VxGridTool::buildDefaultShape() {
  m_pointTool = new VxGetPointTool(false);
  if (!pushSubTool(m_pointTool)) {
    m_pointTool = nullptr;
    return;
  }
  VxRulerFeed* r = ruler();
  if (!r || !m_width || !m_height || !m_cellsU || !m_cellsV || !m_origin) return;
  // Comes before the view extent, the return point and the local axes are read from the ruler.
  r->computeOutputs();
  const float c = r->getViewDiagLength() / 50.0f;
  m_cellsU->setIntValue(10, this);
  m_cellsV->setIntValue(10, this);
  m_width->setFloatValue(c, this);
  m_height->setFloatValue(c, this);
  // Ten cells of side c span 10c, so moving the corner back by 5c along both axes centres the grid
  // on the ruler's point.
  m_origin->setV3fValue(r->getWorldReturnPointParam()->getV3fValue() - (r->getLocalX() + r->getLocalY()) * (5.0f * c),
                        nullptr);
  buildGrid();
  // onValidate checks the sizes in step 1 and accepts step 2 as it is. The step is set after
  // buildGrid, so the parameter changes above do not each rebuild the grid through paramChangeCB.
  goToStep(2);
  if (ToolManager* manager = ToolManager::getCurrent()) manager->validateTool("");
}

void VxGridTool::schedule() {
  VxComponentManager::toolIsScheduling();
  const int step = getCurrentStep();
  if (!isStep(step, true) || step < 0 || step > 2) return;
  VxCursorManager::setCurrent3DCursor("visor-cursor", 0);
  m_pointTool = new VxGetPointTool(false);
  // After a refused push the pointer must be null, so that ruler(), motionCB and buildGrid give up
  // early.
  if (!pushSubTool(m_pointTool)) {
    m_pointTool = nullptr;
    return;
  }
  // The ruler comes with the new sub-tool, so it has to be given the chosen origin again. Without
  // this, the local coordinates in steps 1 and 2 would not be measured from the grid's corner.
  if (step > 0 && m_origin)
    if (VxRulerFeed* r = ruler()) r->setOrigin(m_origin->getV3fValue());
}

void VxGridTool::endInTool(Tool* masterBelow, bool validate) {
  VxCursorManager::restoreLastSavedCursor();
  if (VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph())
    graph->setSelection(VxSelection::createCopy(graph->getVxSelection(), 3), false);
  VxToolContextMgr::restoreUserSelection();
  m_pointTool = nullptr;
  Tool::endInTool(masterBelow, validate);
}

// Clears the handle but does not remove the node, so a grid already built stays in the scene until
// the user undoes it.
bool VxGridTool::onAbort() {
  m_object.clear();
  return true;
}

bool VxGridTool::onValidate() {
  // Negative sizes are accepted, since dragging to the left or downwards gives them. Step 0 has no
  // size to check yet.
  if (getCurrentStep() != 1) return true;
  return m_width && m_height && m_width->getFloatValue() != 0.0f && m_height->getFloatValue() != 0.0f;
}

bool VxGridTool::buttonCB(wxMouseEvent& event) {
  // The press counts as handled even when applyParams refuses to move on, for example because a
  // cell is too small.
  if (!event.ButtonDown(wxMOUSE_BTN_LEFT) || getCurrentStep() < 0 || getCurrentStep() > 2) return false;
  applyParams();
  return true;
}

bool VxGridTool::accessoryCB(const wxString& name) {
  if (!name.IsSameAs("default-nurbs-mode-changed", false)) return false;
  if (m_nurbsOption) m_nurbsOption->setBoolValue(VxGlobals::getDefaultNurbsMode(), nullptr);
  return true;
}

bool VxGridTool::motionCB(wxMouseEvent&) {
  VxGetPointTool* points = getPointTool();
  if (!points || !m_origin || !m_width || !m_height || !m_cellsU || !m_cellsV) return false;
  const int step = getCurrentStep();
  if (step == 0) {
    const Vector3f p = points->getCurrentPoint();
    // A point with a NaN or infinite coordinate is skipped and the last good origin stays.
    if (std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z())) m_origin->setV3fValue(p, nullptr);
    return true;
  }
  VxRulerFeed* r = points->getRulers();
  if (!r) return false;
  const Vector3f local = r->getLocalCoordinates();
  if (!std::isfinite(local.x()) || !std::isfinite(local.y())) return true;
  if (step == 1) {
    // paramChangeCB ignores changes outside step 2, so the two sizes are set first and the grid is
    // built once, by the call below.
    m_width->setFloatValue(local.x(), nullptr);
    m_height->setFloatValue(local.y(), nullptr);
    buildGrid();
  } else if (step == 2) {
    m_cellsU->setIntValue(cellsOf(local.x(), m_width->getFloatValue()), this);
    m_cellsV->setIntValue(cellsOf(local.y(), m_height->getFloatValue()), this);
    buildGrid();
  }
  return true;
}

void VxGridTool::applyParams() {
  switch (getCurrentStep()) {
    case 0:
      // The order matters: the old sub-tool goes first, then the step changes, because schedule
      // reads the current step to decide whether the new ruler gets the origin.
      dropPointTool();
      goToStep(1);
      schedule();
      break;
    case 1:
      if (!m_width || !m_height || std::fabs(m_width->getFloatValue()) <= kSmallestCell ||
          std::fabs(m_height->getFloatValue()) <= kSmallestCell)
        break;
      dropPointTool();
      goToStep(2);
      schedule();
      break;
    case 2:
      // cellsOf does not return 0, but a count can also be set through its parameter, so zero is
      // refused here.
      if (m_cellsU && m_cellsV && m_cellsU->getIntValue() != 0 && m_cellsV->getIntValue() != 0)
        if (ToolManager* manager = ToolManager::getCurrent()) manager->validateTool("");
      break;
    default:
      break;
  }
}

// Goes back one step. From step 1 it also takes the grid out of the scene; from step 2 the grid
// stays and the next motion resizes it with the counts it has. In step 0 it changes nothing but
// still returns true.
bool VxGridTool::undo() {
  if (getCurrentStep() == 1) {
    dropPointTool();
    if (VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph())
      if (m_object.isValid()) graph->removeObject(m_object.getPath());
    m_object.clear();
    goToStep(0);
    schedule();
  } else if (getCurrentStep() == 2) {
    dropPointTool();
    goToStep(1);
    schedule();
  }
  return true;
}

void VxGridTool::paramChangeCB(Param* param) {
  if (getCurrentStep() != 2) return;
  // The NURBS option is not in this list: switching it takes effect at the next rebuild, for
  // instance when a count changes.
  if (param == m_origin || param == m_width || param == m_height || param == m_cellsU || param == m_cellsV)
    buildGrid();
}

// nU = |U| + 1 points along local X, nV = |V| + 1 along local Y; a negative count lays its cells
// out backwards (the size negated). Placed by M = Translate(origin) × R, R mapping X, Y, Z onto
// local X, local Y and their normal.
bool VxGridTool::buildGrid() {
  VxRulerFeed* r = ruler();
  if (!r || !m_origin || !m_width || !m_height || !m_cellsU || !m_cellsV || !m_nurbsOption) return false;
  const int cellsU = m_cellsU->getIntValue();
  const int cellsV = m_cellsV->getIntValue();
  // A row of n cells needs n + 1 points: counts of -3 and 2 give 4 and 3 points, and the sign goes
  // into w and h instead.
  const int nU = std::max(1, std::abs(cellsU) + 1);
  const int nV = std::max(1, std::abs(cellsV) + 1);
  const float w = cellsU < 0 ? -m_width->getFloatValue() : m_width->getFloatValue();
  const float h = cellsV < 0 ? -m_height->getFloatValue() : m_height->getFloatValue();
  const Vector3f origin = m_origin->getV3fValue();
  // These checks and makeGridXY come before the scene is touched, so a refusal here leaves the
  // present grid as it is.
  if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(origin.x()) || !std::isfinite(origin.y()) ||
      !std::isfinite(origin.z()))
    return false;
  Vector3f normal = r->getLocalX().cross(r->getLocalY());
  normal.normalize();
  MatAff4f placement;
  placement.setBase(r->getLocalX(), r->getLocalY(), normal, origin);
  VxQuadMeshData grid;
  if (!VxPrimitiveBuilder::makeGridXY(grid, w, h, nU, nV)) return false;
  VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph();
  if (!graph) return false;
  VxShape* shape = VxShape::cast(m_object.getNode());
  VxBrepShape* brep = VxBrepShape::cast(shape);
  // A node of the other representation is removed and the new one added in its place.
  auto addNew = [&](VxShape* node) {
    if (!node) return false;
    // The extra reference holds the node while the old object is removed and the new one added; it
    // is released whether or not the add succeeds.
    node->ref();
    if (m_object.isValid()) {
      const VxPath old = m_object.getPath();
      graph->removeObject(old);
      m_object.clear();
    }
    // m_object was cleared above, so its own path is handed over here for the new node.
    const bool added = graph->addObject(node, placement, &m_object.getPath(), true);
    node->unref();
    return added;
  };
  if (m_nurbsOption->getBoolValue()) {
    // Through the grid points: degree 2 along a direction of more than 2 points, else 1.
    VxNurbsSurfaceData surface;
    // A degree d needs at least d + 1 points: 4 × 3 points give degree 2 both ways, while a single
    // cell with 2 × 2 points gives degree 1.
    if (!surface.setCanonical(grid, nU > 2 ? 2 : 1, nV > 2 ? 2 : 1, true)) return false;
    VxIwBrepData made(VxNurbsExt::precomputeTolFromCreationMode(surface));
    if (made.fillWithOneNURBS(surface, false, false, nullptr) != 1000) return false;
    if (!brep) {
      if (!addNew(VxNodeBuilder::createBrepShape(made, true))) return false;
    } else {
      brep->swapBrep(made);
      // Swapping the data keeps the same node and path. The points lie in the grid's own frame, so
      // the matrix has to be set as well or a moved origin would not show.
      m_object.setGlobalMatrix(placement);
    }
  } else {
    VxFaceSetData data;
    if (!data.replaceData(grid, false)) return false;
    // A node that casts to a b-rep cannot take face set data, so it is replaced like a missing
    // one.
    if (!shape || brep) {
      if (!addNew(VxNodeBuilder::createFaceSet(data, true))) return false;
    } else {
      m_object.setGlobalMatrix(placement);
      if (VxFaceSetGeom* geom = VxFaceSetGeom::cast(shape->getGeometry())) {
        VxGeomModif modif;
        modif.setUndefinedModif();
        geom->swapData(data, modif);
      }
    }
  }
  Framework::redrawViews(true);
  return true;
}
