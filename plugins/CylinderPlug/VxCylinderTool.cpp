/*
 * Takes a cylinder through four steps: centre, radius, height and caps. Mouse moves write ruler
 * coordinates into the parameters, a left click calls applyParams to go a step on, and
 * buildCylinder turns the parameters into the node on the object's path, a polygon mesh or a
 * one-face b-rep. In steps 2 and 3 a parameter change rebuilds through paramChangeCB; in step 1
 * motionCB builds by itself. Caps chosen on m_placedMesh come back through accessoryCB into
 * m_closure, which the next build reads. startInTool must run first: it fetches the parameters and
 * creates the sub-tools that endInTool releases.
 */
#include "plugins/CylinderPlug/VxCylinderTool.h"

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
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"
#include "applayer/corvane/VxBrepShape.h"
#include "applayer/corvane/VxClosureTools.h"
#include "applayer/corvane/VxComponentManager.h"
#include "applayer/corvane/VxCursorManager.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxGetPointTool.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxNurbsExt.h"
#include "applayer/corvane/VxRulerFeed.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxToolContextMgr.h"
#include "applayer/corvane/VxUndoManager.h"
#include "plugins/common/PrimitivePlacement.h"

#include <wx/event.h>

#include <cmath>

ToolPluginInfo g_cylinderTool = {"cylinder-tool", "Quadrel cylinder tool", "primitives", 13, 65535, true,
                                 createToolInstance<VxCylinderTool>, VxCylinderTool::buildScheduler,
                                 runToolCommand<g_cylinderTool>};

namespace {

constexpr int kCylinderKeypadPlus = 388;
constexpr int kCylinderKeypadMinus = 390;
constexpr int kCylinderKeyA = 65;
// Serves twice: as the floor for the sizes that are built, and as the least radius onValidate
// accepts. The second test reads the raw parameter, so changing this value moves both limits.
constexpr float kSmallestSize = 0.001f;

// The integer value written unchecked (no range clamp), telling every listener.
void writeCount(Param* param, int value) {
  Value v = param->getValue();
  v.setIntValue(value);
  param->setValue(v, nullptr);
}

// A count taken from the driver, held in the parameter's range when it is bounded.
void setBoundedCount(Param* param, int value, ParamListener* notTold) {
  // With the basis range of 3 to 1000, a driver count of 2 becomes 3 and one of 1200 becomes 1000.
  if (param->getBoundFlags() & Param::e_minBound) value = std::max(value, param->getMinValue().getIntValue());
  if (param->getBoundFlags() & Param::e_maxBound) value = std::min(value, param->getMaxValue().getIntValue());
  param->setIntValue(value, notTold);
}

}  // namespace

bool VxCylinderTool::buildScheduler(Scheduler& scheduler) {
  for (int step = 0; step < 4; ++step)
    if (!scheduler.addStep(step, wxString::Format("cylinder-tool-step-%d", step))) return false;
  Param* nurbs = scheduler.addOption("nurbs-mode", Param::e_bool, "nurbs-mode-option", -1);
  // The last argument matches the step in which the value is set: 0 for the centre, 1 and 2 for
  // the two lengths, 3 for both counts.
  Param* centre = scheduler.addParam("center", Param::e_v3f, "cylinder-param-0", 0);
  Param* radius = scheduler.addParam("cylinder-radius-base", Param::e_float, "cylinder-param-1", 1);
  Param* height = scheduler.addParam("height", Param::e_float, "cylinder-param-2", 2);
  Param* basis = scheduler.addParam("cylinder-basis-points", Param::e_int, "cylinder-param-3", 3);
  Param* rings = scheduler.addParam("cylinder-height-points", Param::e_int, "cylinder-param-4", 3);
  // All six are checked before the first is configured, as the calls below use the pointers
  // directly.
  if (!nurbs || !centre || !radius || !height || !basis || !rings) return false;
  nurbs->addString("poly-mode", -1);
  nurbs->addString("nurbs-mode", -1);
  nurbs->boolSetConfig(false, 2);
  centre->v3fSetConfig(Vector3f(0, 0, 0), 2, "X", "Y", "Z", false, Vector3f(0, 0, 0), Vector3f(1, 1, 1),
                       Vector3f(0.1f, 0.1f, 0.1f));
  // The lengths pass false where the counts below pass true, and values outside 0 to 100 do reach
  // buildCylinder: it depends on seeing the sign of a height such as -2.
  radius->floatSetConfig(5.0f, 2, false, 0.0f, 100.0f, 1.0f);
  height->floatSetConfig(1.0f, 2, false, 0.0f, 100.0f, 1.0f);
  for (Param* length : {centre, radius, height}) length->setUnit(3);
  basis->intSetConfig(8, 2, true, 3, 1000, 1);
  rings->intSetConfig(8, 2, true, 2, 1000, 1);
  basis->setSpinEnabled(true);
  rings->setSpinEnabled(true);
  return VxClosureBaseTool::addAccessoryCloseAll(scheduler, 3);
}

VxCylinderTool::VxCylinderTool() = default;

// Releases what endInTool has not: that method sets each pointer to null after its unref, so no
// reference is given back twice.
VxCylinderTool::~VxCylinderTool() {
  for (Tool* sub : {static_cast<Tool*>(m_pointTool), static_cast<Tool*>(m_closureTool),
                    static_cast<Tool*>(m_closureList)})
    if (sub) sub->unref();
}

// Null before startInTool and after endInTool, so callers test the result before using it.
VxRulerFeed* VxCylinderTool::ruler() const { return m_pointTool ? m_pointTool->getRulers() : nullptr; }

// ---- Start, steps and end ---------------------------------------------------------------------

void VxCylinderTool::startInTool(Tool*) {
  // Paired with restoreLastSavedCursor in endInTool; without that call the saved cursor would stay
  // on the stack after the tool is gone.
  VxCursorManager::pushCurrentCursorOnSaveStack();
  m_nurbsOption = getOption("nurbs-mode", true);
  m_center = getParam("center", false);
  m_radius = getParam("cylinder-radius-base", true);
  m_height = getParam("height", true);
  m_basisPoints = getParam("cylinder-basis-points", true);
  m_heightPoints = getParam("cylinder-height-points", true);
  for (Param* param : {m_center, m_radius, m_height, m_basisPoints, m_heightPoints})
    if (param) param->reset(this);
  // Must follow the resets, which would otherwise overwrite the driver's counts with the default
  // of 8. The mode option itself is not reset, so a tool started while it is on begins with NURBS
  // counts.
  if (m_nurbsOption && m_nurbsOption->getBoolValue()) takeNurbsCounts();
  openFeedback(new MotionFeed);

  // The placeholder is added inside a step of its own, so that one user undo takes the
  // cylinder away whatever step the tool ends in.
  VxUndoManager::nextUndo();
  if (VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph())
    graph->addObject(new VxShape, MatAff4f::identity(), &m_object.getPath(), true);
  // Switched off after the insertion, since the insertion is what the user's undo has to take
  // back.
  VxUndoManager::setUndoable(false);
  m_closure.clear();

  m_pointTool = new VxGetPointTool(false);
  m_closureList = new VxClosureBaseTool;
  m_closureTool = new VxClosureQuadMeshTool;
  for (Tool* sub : {static_cast<Tool*>(m_pointTool), static_cast<Tool*>(m_closureTool),
                    static_cast<Tool*>(m_closureList)})
    sub->ref();
  // Held for the whole run of the tool; endInTool gives the selection back.
  VxToolContextMgr::lockUserSelection();

  if (getCallMode() == "ee-default-shape")
    buildDefaultShape();
  else
    schedule();
}

// Skips the interactive steps. The base is set back by one radius along local Y so that the
// cylinder is centred on the ruler's point: a view diagonal of 10 gives radius 1 and height 2,
// running from -1 to 1 around the point.
void VxCylinderTool::buildDefaultShape() {
  VxRulerFeed* r = ruler();
  if (!r || !m_radius || !m_height) return;
  r->computeOutputs();
  const Vector3f p = r->getWorldReturnPointParam()->getV3fValue();
  const float d = r->getViewDiagLength() / 10.0f;
  m_radius->setFloatValue(d, nullptr);
  m_height->setFloatValue(2.0f * d, nullptr);
  r->setOrigin(p - r->getLocalY() * d);
  // The writes above do not build, because paramChangeCB acts in steps 2 and 3 alone. The build
  // comes after setOrigin, as the ruler's frame places the object.
  buildCylinder();
  // onValidate refuses step 0, so the step is moved on before validation is asked for.
  goToStep(3);
  if (ToolManager* manager = ToolManager::getCurrent()) manager->validateTool("");
}

// Sets up the sub-tool and cursor for the step already current; it does not change the step.
// Callers that come from another step pop the old sub-tools first.
void VxCylinderTool::schedule() {
  VxComponentManager::toolIsScheduling();
  VxRulerFeed* r = ruler();
  if (isStep(0, true)) {
    VxCursorManager::setCurrent3DCursor("visor-cursor", 0);
    m_closure.clear();
    pushSubTool(m_pointTool);
  } else if (isStep(1, true) || isStep(2, true)) {
    const bool heightStep = getCurrentStep() == 2;
    VxCursorManager::setCurrent3DCursor("visor-cursor", 0);
    pushSubTool(m_pointTool);
    if (r) {
      // With the origin at the centre fixed in step 0, the ruler's local x and y can be read
      // directly as radius and height.
      r->setOrigin(m_worldCentre);
      // Step 1 leaves the axis locked, so changing it is allowed again before step 2 selects its
      // own. Afterwards the radius step locks axis 1, while the height step leaves axis 2 free to
      // change.
      r->setAllowChangeSeqAxis(true);
      r->setSequenceAxis(heightStep ? 2 : 1);
      r->setAllowChangeSeqAxis(heightStep);
    }
  } else if (isStep(3, true)) {
    VxCursorManager::setCurrent3DCursor("tesselate-pick-cursor", 0);
    // The sub-tools have been popped by the time step 3 is entered, so closureEditing must push
    // afresh instead of popping first.
    m_closureSetUp = false;
    closureEditing();
    Framework::redrawViews(true);
  }
}

void VxCylinderTool::endInTool(Tool* masterBelow, bool validate) {
  VxSDK::transformQMGeomToFSGeom(m_object.getNode());
  for (Tool** sub : {reinterpret_cast<Tool**>(&m_pointTool), reinterpret_cast<Tool**>(&m_closureTool),
                     reinterpret_cast<Tool**>(&m_closureList)})
    if (*sub) {
      (*sub)->unref();
      *sub = nullptr;
    }
  VxCursorManager::restoreLastSavedCursor();
  VxToolContextMgr::restoreUserSelection();
  Tool::endInTool(masterBelow, validate);
}

// The radius is judged as entered and by absolute value: -3 passes, while 0.0004 is refused
// although a cylinder of radius 0.001 is on show. The height is not tested, so a flat cylinder can
// be accepted.
bool VxCylinderTool::onValidate() {
  if (getCurrentStep() == 0 || !m_radius || !m_basisPoints || !m_heightPoints) return false;
  return std::fabs(m_radius->getFloatValue()) >= kSmallestSize && m_basisPoints->getIntValue() >= 2 &&
         m_heightPoints->getIntValue() >= 2;
}

// The tool names itself as the listener not told, so these writes do not re-enter paramChangeCB,
// which is one of the callers.
void VxCylinderTool::takeNurbsCounts() {
  const VxTessDriver& driver = VxTessDriverMgr::getPrimitiveCreationDriver();
  if (m_basisPoints) setBoundedCount(m_basisPoints, driver.m_fixedCountU, this);
  if (m_heightPoints) setBoundedCount(m_heightPoints, driver.m_fixedCountV, this);
}

// ---- Input ------------------------------------------------------------------------------------

bool VxCylinderTool::keyboardCB(wxKeyEvent& event) {
  if (getCurrentStep() != 3) return false;
  const int code = event.GetKeyCode();
  if ((code == kCylinderKeypadPlus || code == kCylinderKeypadMinus) && m_basisPoints && m_heightPoints) {
    // A press moves the basis by two and the rings by one: 8 and 8 become 6 and 7 on minus, while
    // 5 and 2 stop at 4 and 2.
    const int sign = code == kCylinderKeypadPlus ? 1 : -1;
    // Held at 4 and 2 below, unbounded above: written unchecked.
    writeCount(m_basisPoints, std::max(4, m_basisPoints->getIntValue() + 2 * sign));
    writeCount(m_heightPoints, std::max(2, m_heightPoints->getIntValue() + sign));
    buildCylinder();
    return true;
  }
  // HasAnyModifiers counts Shift as well, so Shift+A does not close the ends.
  if (code == kCylinderKeyA && !event.HasAnyModifiers()) {
    accessoryCB("close-all");
    return true;
  }
  return false;
}

bool VxCylinderTool::buttonCB(wxMouseEvent& event) {
  // In step 3 the click is declined, since there the closure sub-tool is in place and a click must
  // not validate the cylinder.
  if (!event.ButtonDown(wxMOUSE_BTN_LEFT) || getCurrentStep() == 3) return false;
  applyParams();
  return true;
}

bool VxCylinderTool::motionCB(wxMouseEvent&) {
  VxRulerFeed* r = ruler();
  if (!r) return false;
  // The sub-tool is passed as the listener not told, so a value read from it is not sent back to
  // it, while this tool can still hear the change.
  ParamListener* sub = child();
  switch (getCurrentStep()) {
    case 0: {
      Vector3f centre = m_pointTool->getCurrentPoint();
      // The parameter holds the centre relative to the ruler; applyParams turns it back into world
      // coordinates when the click fixes it.
      r->worldToRelative(centre);
      if (m_center && isFinitePoint(centre)) m_center->setV3fValue(centre, sub);
      break;
    }
    case 1: {
      const float along = r->getLocalCoordinates().x();
      if (m_height && m_radius && std::isfinite(along)) {
        // A height of 1 stands in until step 2, so that there is a solid to see while the radius
        // is dragged. The build is called here because paramChangeCB ignores step 1. A negative
        // distance is allowed, as the build takes its absolute value.
        m_height->setFloatValue(1.0f, sub);
        m_radius->setFloatValue(along, sub);
        buildCylinder();
      }
      break;
    }
    case 2: {
      // The tool hears the height and rebuilds in this step.
      const float along = r->getLocalCoordinates().y();
      if (m_height && std::isfinite(along)) m_height->setFloatValue(along, sub);
      break;
    }
    default:
      break;
  }
  return true;
}

bool VxCylinderTool::accessoryCB(const wxString& name) {
  if (name.IsSameAs("default-nurbs-mode-changed", false)) {
    if (m_nurbsOption) m_nurbsOption->setBoolValue(VxGlobals::getDefaultNurbsMode(), nullptr);
    return true;
  }
  if (getCurrentStep() != 3) return false;
  if (name.IsSameAs("close-all", false)) {
    if (!m_closureTool) return false;
    // m_closure is not touched here; the new state arrives when the closure tool's work is
    // reported under one of the names handled below.
    m_closureTool->accessoryCB("close-all");
    return true;
  }
  if (name.IsSameAs("closure-done", false) || name.IsSameAs("all-closures-done", false)) {
    if (!m_closureTool) return false;
    // Index 0 is enough, because closureEditing clears the closure tool and then gives it a single
    // mesh.
    if (const VxClosureData* first = m_closureTool->getClosure(0)) m_closure = first->getClosure();
    buildCylinder();
    return false;
  }
  if (name.IsSameAs("closure-double-click", false))
    if (ToolManager* manager = ToolManager::getCurrent()) manager->validateTool("");
  return false;
}

void VxCylinderTool::applyParams() {
  switch (getCurrentStep()) {
    case 0:
      // Step 0 is where a snapshot is stored, before any later value is set. An undo in step 2
      // thus goes to step 1 but brings back the radius that stood at the first click, and a second
      // undo finds nothing.
      m_undo.push_back(snapshot());
      VxUndoManager::nextUndo();
      // A new centre starts a new line of work, so values undone earlier can no longer be redone.
      m_redo.clear();
      // Kept in world coordinates because schedule moves the ruler's origin, which would change
      // the meaning of a relative point.
      m_worldCentre = m_center ? m_center->getV3fValue() : Vector3f(0, 0, 0);
      if (VxRulerFeed* r = ruler()) r->relativeToWorld(m_worldCentre);
      // Has to come before schedule, which pushes the point tool again for the next step.
      popAllSubTools();
      goToStep(1);
      schedule();
      break;
    case 1:
    case 2:
      popAllSubTools();
      goToStep(getCurrentStep() + 1);
      schedule();
      break;
    case 3:
      if (ToolManager* manager = ToolManager::getCurrent()) manager->validateTool("");
      break;
    default:
      break;
  }
}

void VxCylinderTool::paramChangeCB(Param* param) {
  // The counts are taken before the build below so that the first b-rep already uses them. Turning
  // the mode off leaves the counts as they are.
  if (param == m_nurbsOption && m_nurbsOption->getBoolValue()) takeNurbsCounts();
  if (getCurrentStep() == 2) {
    buildCylinder();
  } else if (getCurrentStep() == 3) {
    buildCylinder();
    closureEditing();
  }
}

// ---- Own history ------------------------------------------------------------------------------

VxCylinderTool::Snapshot VxCylinderTool::snapshot() const {
  Snapshot values;
  if (m_center) values.centre = m_center->getV3fValue();
  if (m_radius) values.radius = m_radius->getFloatValue();
  if (m_height) values.height = m_height->getFloatValue();
  if (m_basisPoints) values.basisPoints = m_basisPoints->getIntValue();
  if (m_heightPoints) values.heightPoints = m_heightPoints->getIntValue();
  return values;
}

// The tool is named as the listener not told, so five writes do not set off five rebuilds with
// half-restored values.
void VxCylinderTool::restore(const Snapshot& values) {
  Framework::startRedrawViews();
  if (m_center) m_center->setV3fValue(values.centre, this);
  if (m_radius) m_radius->setFloatValue(values.radius, this);
  if (m_height) m_height->setFloatValue(values.height, this);
  if (m_basisPoints) m_basisPoints->setIntValue(values.basisPoints, this);
  if (m_heightPoints) m_heightPoints->setIntValue(values.heightPoints, this);
  Framework::endRedrawViews(true);
}

// The current values go onto the other list before the stored ones are restored, which lets undo
// and redo reverse each other. An empty list changes nothing; a step that would fall outside 0 to
// 3 stays put, though the values are still restored.
void VxCylinderTool::travel(std::vector<Snapshot>& from, std::vector<Snapshot>& to, int delta) {
  if (from.empty()) return;
  const Snapshot values = from.back();
  from.pop_back();
  to.push_back(snapshot());
  restore(values);
  popAllSubTools();
  const int step = getCurrentStep() + delta;
  if (step >= 0 && step <= 3) goToStep(step);
  schedule();
}

bool VxCylinderTool::undo() {
  travel(m_undo, m_redo, -1);
  return true;
}

bool VxCylinderTool::redo() {
  travel(m_redo, m_undo, 1);
  return true;
}

// ---- Building ---------------------------------------------------------------------------------

void VxCylinderTool::closureEditing() {
  if (!m_closureTool || !m_closureList) return;
  const bool nurbs = m_nurbsOption && m_nurbsOption->getBoolValue();
  // In polygon mode the mesh is offered once for each entry into step 3. In NURBS mode it is
  // offered again after each parameter change, with the sub-tool popped first so that it is not
  // stacked twice.
  if (!nurbs && m_closureSetUp) return;
  if (m_closureSetUp) popAllSubTools();
  m_closureList->clear();
  m_closureTool->clear();
  m_closureTool->addQuadMesh(m_placedMesh, 48, nullptr, nullptr);
  pushSubTool(m_closureTool);
  m_closureSetUp = true;
  Framework::redrawViews(true);
}

namespace {

// The object's node becomes node (the path stays); false, node dropped, when it cannot.
bool replaceObjectNode(VxObject& object, VxShape* node) {
  if (!node) return false;
  // This reference keeps the node alive during the exchange. After the unref it lives on through
  // the object's hold, or goes if the exchange failed.
  node->ref();
  const bool replaced = object.replaceByNode(node);
  node->unref();
  return replaced;
}

// The one-face b-rep of the cylinder side, with the ends the closure fills, its face turned
// over for a negative height; false when the kit refuses.
bool nurbsCylinderBrep(VxIwBrepData& brep, float r, float h, const VxQuadMeshClosure& closure) {
  VxNurbsSurfaceData surface;
  // buildCylinder has already raised small heights to 0.001, so from there this floor applies to a
  // height of exactly 0, which becomes 0.0001 and is not turned over.
  const float height = std::fabs(h) < 0.0001f ? 0.0001f : h;
  if (!VxPrimitiveBuilder::makeNurbsConeCylinder(surface, r, r, height, false, false)) return false;
  // The ends are added to the surface before it is made into a b-rep, which keeps the result at
  // one face.
  if (closure.isUpFilled()) surface.addUpClosure();
  if (closure.isDownFilled()) surface.addDownClosure();
  VxIwBrepData made(VxNurbsExt::precomputeTolFromCreationMode(surface));
  if (made.fillWithOneNURBS(surface, false, false, nullptr) != 1000) return false;
  if (h < 0) made.reverseFace(0);
  // Swapped in as the last act, so a refusal above leaves the caller's b-rep untouched.
  brep.swapData(made);
  return true;
}

}  // namespace

// The radius is taken in absolute value and the height with its sign; sizes too small to build
// are raised to 0.001 (a height of exactly 0 stays, a flat cylinder). The polygon mesh is built
// in builder coordinates (axis on Z from 0 to h) in both modes, since the closures are offered
// on it, and placed by F × Swap, Swap mapping (x, y, z) to (x, z, -y), so that the axis runs
// along the ruler's local Y axis. In NURBS mode the object is a one-face b-rep shown at n × m
// fixed steps; a b-rep shape left by the NURBS mode is replaced in polygon mode.
bool VxCylinderTool::buildCylinder() {
  if (!m_nurbsOption || !m_radius || !m_height || !m_basisPoints || !m_heightPoints) return false;
  float r = std::fabs(m_radius->getFloatValue());
  float h = m_height->getFloatValue();
  if (!std::isfinite(r) || !std::isfinite(h)) return false;
  if (h > 0 && h < kSmallestSize) h = kSmallestSize;
  if (h < 0 && h > -kSmallestSize) h = -kSmallestSize;
  if (r < kSmallestSize) r = kSmallestSize;
  const int n = std::abs(m_basisPoints->getIntValue());
  const int m = std::abs(m_heightPoints->getIntValue());
  const bool nurbs = m_nurbsOption->getBoolValue();

  // Paired with endRedrawViews below: failures in between are carried in built, and an early
  // return would leave redrawing held.
  Framework::startRedrawViews();
  VxQuadMeshData mesh;
  bool built = VxPrimitiveBuilder::makeConeCylinder(mesh, r, r, h, n, m, Vector3f(0, 0, 0));
  bool createdNurbs = false;
  if (built) {
    // The mesh is new on each build, so the chosen caps have to be carried over from m_closure.
    if (m_closure.isDownFilled())
      mesh.m_closure.setDownFilled();
    else
      mesh.m_closure.setDownEmpty();
    if (m_closure.isUpFilled())
      mesh.m_closure.setUpFilled();
    else
      mesh.m_closure.setUpEmpty();
  }
  VxShape* shape = VxShape::cast(m_object.getNode());
  if (built && nurbs) {
    VxBrepShape* brep = VxBrepShape::cast(shape);
    if (!brep) {
      brep = VxNodeBuilder::createNurbsConeCylinder(r, r, h, n, m, false, false);
      // brep may be null here; replaceObjectNode then returns false, and the driver code below,
      // which uses the pointer, is skipped.
      built = replaceObjectNode(m_object, brep);
      createdNurbs = built;
    } else {
      VxIwBrepData made;
      built = nurbsCylinderBrep(made, r, h, m_closure);
      // The existing shape keeps its identity and takes new contents, so no selection has to be
      // rebuilt in this case.
      if (built) brep->swapBrep(made);
    }
    if (built) {
      VxTessDriver driver = brep->getNurbsExt()->getTessDriver();
      driver.m_useCountLaws = 0;
      driver.m_fixedCountU = n;
      driver.m_fixedCountV = m;
      brep->setTessDriver(driver);
    }
  } else if (built) {
    VxFaceSetGeom* geom = shape ? VxFaceSetGeom::cast(shape->getGeometry()) : nullptr;
    if (!shape || shape->isDynamic() || !geom || VxBrepShape::cast(shape)) {
      built = replaceObjectNode(m_object, VxNodeBuilder::createConeCylinder(Vector3f(0, 0, 0), r, r, h, n, m));
    } else {
      // A copy is handed over, because the mesh itself is still needed below for m_localMesh.
      VxQuadMeshData copy(mesh);
      VxFaceSetData data;
      built = data.replaceData(copy, false);
      if (built) {
        VxGeomModif modif;
        modif.setUndefinedModif();
        geom->swapData(data, modif);
      }
    }
  }
  if (built) {
    // Reached on success alone: after a refusal the meshes and built sizes still describe the last
    // good cylinder.
    m_localMesh = mesh;
    m_builtRadius = r;
    m_builtHeight = h;
    MatAff4f placement = poleAxisOnY();
    if (VxRulerFeed* rulers = ruler()) {
      // Multiplying from the left applies the ruler's frame after the swap. The top centre (0, 0,
      // 2) first becomes (0, 2, 0) and is then carried into the world by the ruler.
      placement.multLeftBy(rulerFrame(rulers));
      m_object.setGlobalMatrix(placement);
    }
    m_placedMesh = m_localMesh;
    // The points get the same matrix as the object, so the caps are offered where the cylinder is
    // seen.
    for (int i = 0; i < m_placedMesh.m_points.size(); ++i) {
      Vector3f placed;
      placement.multRightVec3f(placed, m_localMesh.m_points[i]);
      m_placedMesh.m_points[i] = placed;
    }
  }
  Framework::endRedrawViews(true);
  // A new b-rep node in step 3 gives the closure list the selection again, with the closures
  // that were selected selected again.
  if (createdNurbs && getCurrentStep() == 3 && m_object.isValid() && m_closureList) {
    // Indices are saved, not pointers, because the refill renews the list; it may come back
    // shorter, hence the null test afterwards.
    QsArray<int> selected;
    for (int i = 0; i < m_closureList->getNumClosures(); ++i)
      if (m_closureList->getClosure(i)->isSelected()) selected.push_back(i);
    m_closureList->refillFromSelection(VxGlobals::getCurrentSelection());
    for (int i = 0; i < selected.size(); ++i)
      if (VxClosureData* closure = m_closureList->getClosure(selected[i])) closure->setSelected(true);
  }
  return built;
}
