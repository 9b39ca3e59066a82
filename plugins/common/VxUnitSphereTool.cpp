/*
 * Runs the entry of a sphere in three steps: origin, radius, confirmation. In step 0 the ruler's
 * point is copied to the origin; in step 1 pointer moves and the Control key turn that point into
 * a radius; a left press goes to applyParams, which moves to the next step or asks the tool
 * manager to validate. The derived tool has to call startPointEntry before finishStart, which
 * relies on the options and point tool it sets up. The shape stays a unit sphere, sized by its
 * placement matrix, until endInTool bakes that matrix into the points.
 */
#include "plugins/common/VxUnitSphereTool.h"

#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/services/FModifierServer.h"
#include "framework/views/ToolManager.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "applayer/corvane/VxBrepShape.h"
#include "applayer/corvane/VxComponentManager.h"
#include "applayer/corvane/VxCursorManager.h"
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

namespace {

// The unit-sphere b-rep of the plug-in's NURBS spheres and the tolerance it was built with.
VxIwBrepData* g_unitSphereBrep = nullptr;
double g_unitSphereTolerance = -1.0;

// 0.001, the creation tolerance in mode 0, half the creation ratio in mode 1.
double unitSphereTolerance() {
  if (VxNurbsExt::getCreationTolMode() == 0) return VxNurbsExt::getCreationAbsTol();
  if (VxNurbsExt::getCreationTolMode() == 1) return VxNurbsExt::getCreationTolRatio() / 2.0;
  return 0.001;
}

// Builds the shared b-rep on first use and again whenever the creation tolerance has changed
// since. A refused build leaves the cache empty, so the next call tries again. The cache keeps
// ownership: the pointer holds only until the next dropUnitSphereBrep, which the constructor of
// each sphere tool also calls.
const VxIwBrepData* unitSphereBrep() {
  const double tolerance = unitSphereTolerance();
  if (g_unitSphereBrep && g_unitSphereTolerance != tolerance) VxUnitSphereTool::dropUnitSphereBrep();
  if (!g_unitSphereBrep) {
    auto* brep = new VxIwBrepData(tolerance);
    if (!VxPrimitiveBuilder::makeBrepSphere(*brep, 1.0, Vector3f(0, 0, 0))) {
      delete brep;
      return nullptr;
    }
    g_unitSphereBrep = brep;
    g_unitSphereTolerance = tolerance;
  }
  return g_unitSphereBrep;
}

constexpr int kUnitSphereControlKey = 308;
constexpr float kUnitSphereSmallestRadius = 0.0001f;

// True only when all three components are too small, so (0, 0.5, 0) still counts as a usable
// radius. The comparison is signed: (-1, -1, -1) counts as too small.
bool allBelowSmallest(const Vector3f& r) {
  return r.x() < kUnitSphereSmallestRadius && r.y() < kUnitSphereSmallestRadius && r.z() < kUnitSphereSmallestRadius;
}

}  // namespace

void VxUnitSphereTool::dropUnitSphereBrep() {
  delete g_unitSphereBrep;
  g_unitSphereBrep = nullptr;
  g_unitSphereTolerance = -1.0;
}

void VxUnitSphereTool::setFixedCounts(VxBrepShape* shape, int fixedCount) {
  VxTessDriver driver = shape->getNurbsExt()->getTessDriver();
  driver.m_useCountLaws = 0;
  if (fixedCount > 0) driver.m_fixedCountU = driver.m_fixedCountV = fixedCount;
  shape->setTessDriver(driver);
}

VxBrepShape* VxUnitSphereTool::makeUnitSphereShape(int fixedCount) {
  const VxIwBrepData* unit = unitSphereBrep();
  if (!unit) return nullptr;
  VxIwBrepData copy(*unit);
  VxBrepShape* shape = VxNodeBuilder::createBrepShape(copy, false);
  if (shape) setFixedCounts(shape, fixedCount);
  return shape;
}

bool VxUnitSphereTool::placeNewNode(VxNode* node, const MatAff4f& placement) {
  if (!node) return false;
  // This reference keeps the node alive while the object or the graph takes its own. If neither
  // does, the unref below releases it. The placement is used only when the node is added; a
  // replacement is not given it here.
  node->ref();
  VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph();
  const bool placed = m_object.isValid() ? m_object.replaceByNode(node)
                                         : graph && graph->addObject(node, placement, &m_object.getPath(), true);
  node->unref();
  return placed;
}

VxUnitSphereTool::~VxUnitSphereTool() {
  m_object.clear();
  // Still set only when endInTool has not run, as that releases the reference and clears the
  // pointer.
  if (m_pointTool) m_pointTool->unref();
}

VxRulerFeed* VxUnitSphereTool::ruler() const { return m_pointTool ? m_pointTool->getRulers() : nullptr; }

bool VxUnitSphereTool::isEnterBasis() const {
  return m_methodOption && m_methodOption->getStringValue().IsSameAs("enter-basis", false);
}

void VxUnitSphereTool::renameRadius() {
  if (m_radius) m_radius->setDisplayName(isEnterBasis() ? "diameter" : "radius");
}

// ---- Start, steps and end ---------------------------------------------------------------------

void VxUnitSphereTool::startPointEntry() {
  m_nurbsOption = getOption("nurbs-mode", true);
  m_methodOption = getOption("build-method", true);
  m_origin = getParam("origin", false);
  m_radius = getParam("radius", true);
  if (m_radius) m_radius->linkV3fFields(true);
  m_pointTool = new VxGetPointTool(false);
  // The tool's own reference, separate from the sub-tool stack, so that ruler() can go on using
  // the point tool until endInTool.
  m_pointTool->ref();
  pushSubTool(m_pointTool);
  if (VxRulerFeed* r = ruler()) {
    startListening(r->getWorldReturnPointParam());
    startListening(r->getSequenceAxisParam());
  }
}

void VxUnitSphereTool::finishStart() {
  VxToolContextMgr::lockUserSelection();
  renameRadius();
  if (getCallMode() == "ee-default-shape")
    buildDefaultShape();
  else
    schedule();
}

void VxUnitSphereTool::buildDefaultShape() {
  VxRulerFeed* r = ruler();
  if (!r || !m_radius || !m_methodOption) return;
  r->computeOutputs();
  r->setOrigin(r->getWorldReturnPointParam()->getV3fValue());
  // A tenth of the view diagonal: a diagonal of 50 gives a radius of 5. The method is set to
  // "enter-center" below, so that computePlacement takes the value as a radius and not as a
  // diameter.
  const float d = r->getViewDiagLength() / 10.0f;
  m_radius->setV3fValue(Vector3f(d, d, d), nullptr);
  m_methodOption->setStringValue("enter-center", nullptr);
  // Built before step 2 is entered, because computePlacement stops updating the scale factor there
  // and would keep the one left by an earlier run.
  build(e_geometry | e_placement);
  goToStep(2);
  if (ToolManager* manager = ToolManager::getCurrent()) manager->validateTool("");
}

void VxUnitSphereTool::schedule() {
  VxRulerFeed* r = ruler();
  const int step = getCurrentStep();
  if (isStep(0, true) || isStep(1, true)) {
    VxCursorManager::setCurrent3DCursor("visor-cursor", 0);
    if (r) {
      r->show();
      r->setFree(false);
      r->allowSnapOnPoints(step == 0);
      // The ruler is moved to the confirmed origin, so that the radius is measured and the sphere
      // placed from there.
      if (step == 1 && m_origin) r->setOrigin(m_origin->getV3fValue());
    }
    // Coming back from step 2 by undo passes here too and loses the radius entered before. The
    // start value is above the smallest radius, so a press without any pointer move is still
    // accepted.
    if (step == 1 && m_radius) m_radius->setV3fValue(Vector3f(0.1f, 0.1f, 0.1f), nullptr);
  } else if (isStep(2, true)) {
    VxCursorManager::setCurrent3DCursor("tesselate-cursor", 0);
    if (r) r->hide();
  }
  scheduleExtras(step);
  VxComponentManager::toolIsScheduling();
}

void VxUnitSphereTool::endInTool(Tool* masterBelow, bool validate) {
  if (VxShape::cast(m_object.getNode())) {
    VxSDK::transfoPoints(m_object.getPath(), true, false);
    afterTransform();
    // The node is read again because afterTransform may have put another one in place. The
    // creation tolerance is written after the points have been transformed; modes other than 0 and
    // 1 leave the shape's own.
    if (VxBrepShape* brep = VxBrepShape::cast(m_object.getNode())) {
      if (VxNurbsExt::getCreationTolMode() == 0)
        brep->getNurbsExt()->setAbsoluteTolerance(VxNurbsExt::getCreationAbsTol());
      else if (VxNurbsExt::getCreationTolMode() == 1)
        brep->getNurbsExt()->setToleranceRatio(VxNurbsExt::getCreationTolRatio());
    }
  }
  // Listening has to stop before the point tool is released, since ruler() reaches the ruler
  // through it.
  if (VxRulerFeed* r = ruler()) {
    stopListening(r->getWorldReturnPointParam());
    stopListening(r->getSequenceAxisParam());
  }
  if (m_pointTool) {
    m_pointTool->unref();
    m_pointTool = nullptr;
  }
  VxToolContextMgr::restoreUserSelection();
  Tool::endInTool(masterBelow, validate);
}

bool VxUnitSphereTool::onValidate() {
  // Step 0 has only an origin to offer, so validation is refused there whatever the radius holds.
  return getCurrentStep() != 0 && m_radius && !allBelowSmallest(m_radius->getV3fValue());
}

void VxUnitSphereTool::applyParams() {
  Framework::startRedrawViews();
  // The cases leave by break and not by return, so that endRedrawViews below matches the start
  // above.
  switch (getCurrentStep()) {
    case 0:
      // The object is born inside a step of its own, so that one user undo takes it away.
      VxUndoManager::nextUndo();
      build(e_geometry | e_placement);
      goToStep(1);
      schedule();
      break;
    case 1:
      // Too small a radius leaves the tool in step 1, with no new undo step opened.
      if (!m_radius || allBelowSmallest(m_radius->getV3fValue())) break;
      goToStep(2);
      VxUndoManager::nextUndo();
      schedule();
      break;
    case 2:
      if (ToolManager* manager = ToolManager::getCurrent()) manager->validateTool("");
      break;
    default:
      break;
  }
  Framework::endRedrawViews(true);
}

bool VxUnitSphereTool::undo() {
  if (getCurrentStep() == 1) {
    goToStep(0);
    schedule();
  } else if (getCurrentStep() == 2) {
    goToStep(1);
    // schedule comes first because it resets the radius to 0.1; build then shrinks the object to
    // match.
    schedule();
    build(e_geometry | e_placement);
  }
  return true;
}

bool VxUnitSphereTool::redo() {
  if (getCurrentStep() == 0 || getCurrentStep() == 1) {
    // Only the step moves forward; unlike applyParams, this neither calls build nor opens an undo
    // step.
    goToStep(getCurrentStep() + 1);
    schedule();
  }
  return true;
}

// ---- Input ------------------------------------------------------------------------------------

bool VxUnitSphereTool::keyboardCB(wxKeyEvent& event) {
  VxRulerFeed* r = ruler();
  if (getCurrentStep() != 1 || event.GetKeyCode() != kUnitSphereControlKey || !r || r->getSequenceAxis() != 3)
    return false;
  // The pointer has not moved, so the radius is worked out again from the point tool's current
  // point, with the same choice of variant as in motionCB.
  radiusFromPointer(isEnterBasis() && FModifierServer::isControlCommandDown(event));
  return true;
}

bool VxUnitSphereTool::keyboardUpCB(wxKeyEvent& event) {
  VxRulerFeed* r = ruler();
  if (getCurrentStep() != 1 || event.GetKeyCode() != kUnitSphereControlKey || !r || r->getSequenceAxis() != 3)
    return false;
  // The variant is switched off outright, without asking the modifier server about the key being
  // released.
  radiusFromPointer(false);
  return true;
}

bool VxUnitSphereTool::buttonCB(wxMouseEvent& event) {
  if (!event.ButtonDown(wxMOUSE_BTN_LEFT) || getCurrentStep() < 0 || getCurrentStep() > 2) return false;
  applyParams();
  return true;
}

bool VxUnitSphereTool::motionCB(wxMouseEvent& event) {
  if (getCurrentStep() != 1) return false;
  radiusFromPointer(isEnterBasis() && FModifierServer::isControlCommandDown(event));
  return true;
}

bool VxUnitSphereTool::accessoryCB(const wxString& name) {
  if (!name.IsSameAs("default-nurbs-mode-changed", false)) return false;
  Param* nurbs = getOption("nurbs-mode", false);
  // An option in state 0 keeps its value. The message counts as handled either way.
  if (nurbs && nurbs->getState() != 0) nurbs->setBoolValue(VxGlobals::getDefaultNurbsMode(), nullptr);
  return true;
}

// Written with the point tool not told, so that this tool's paramChangeCB rebuilds the
// placement.
void VxUnitSphereTool::radiusFromPointer(bool controlVariant) {
  // With both ruler axes, origin (0, 0, 0) and point (3, 0, 4) give 5 in all three components. For
  // "enter-basis" that is a diameter, and computePlacement halves it to 2.5. A refused point
  // returns early and leaves radius and m_direction as they were.
  if (!m_radius || !m_origin || !m_pointTool) return;
  Vector3f radius = m_radius->getV3fValue();
  if (!sphereRadiusFromPointer(ruler(), m_origin->getV3fValue(), m_pointTool->getCurrentPoint(), isEnterBasis(),
                               controlVariant, radius, m_direction))
    return;
  Tool* sub = child();
  m_radius->setV3fValue(radius, sub ? static_cast<ParamListener*>(sub) : nullptr);
}

// ---- Parameters and placement -----------------------------------------------------------------

bool VxUnitSphereTool::pointEntryParamChange(Param* param) {
  const int step = getCurrentStep();
  VxRulerFeed* r = ruler();
  if (param == m_methodOption) renameRadius();
  if (step == 0 && r && param == r->getWorldReturnPointParam()) {
    if (m_origin) m_origin->setV3fValue(param->getV3fValue(), nullptr);
    return true;
  }
  if (step == 1 && r && param == r->getSequenceAxisParam() && m_radius) {
    // With both axes the three radii are equal, so the fields are linked; with one axis each
    // component moves alone and the link has to go.
    m_radius->linkV3fFields(param->getStringValue().IsSameAs("ruler-2-axis", false));
    VxComponentManager::toolIsScheduling();
  }
  return false;
}

bool VxUnitSphereTool::originRenameInStepZero() {
  if (getCurrentStep() != 0) return false;
  if (m_origin && m_methodOption) m_origin->setDisplayName(m_methodOption->getStringValue());
  return true;
}

MatAff4f VxUnitSphereTool::computePlacement() {
  // For "enter-basis" a radius parameter of 4 is a diameter, and 0.5 makes half-axes of 2. The
  // factor is a reference to storage outside the object, so the value kept through step 2 also
  // outlives this tool.
  if (getCurrentStep() != 2) m_scaleFactor = isEnterBasis() ? 0.5f : 1.0f;
  const Vector3f radius = m_radius ? m_radius->getV3fValue() : Vector3f(1, 1, 1);
  return unitSpherePlacement(ruler(), radius, m_scaleFactor, isEnterBasis(), m_direction);
}
