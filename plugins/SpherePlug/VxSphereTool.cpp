#include "plugins/SpherePlug/VxSphereTool.h"

#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/services/FModifierServer.h"
#include "framework/views/Scheduler.h"
#include "framework/views/ToolManager.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModif.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "applayer/corvane/VxComponentManager.h"
#include "applayer/corvane/VxCursorManager.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxGetPointTool.h"
#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxRulerFeed.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/corvane/VxToolContextMgr.h"
#include "applayer/corvane/VxUndoManager.h"
#include "plugins/common/PrimitivePlacement.h"

#include <wx/event.h>

#include <cmath>

ToolPluginInfo g_sphereTool = {"sphere-tool", "Quadrel sphere tool", "primitives", 11, 65535, true,
                               createToolInstance<VxSphereTool>, VxSphereTool::buildScheduler,
                               runToolCommand<g_sphereTool>};

namespace {

// Plug-in-level state shared by every sphere tool.
float g_sphereScaleFactor = 1.0f;
bool g_sphereNurbsCountUnits = false;
bool g_sphereRememberedNurbs = false;

constexpr int kControlKey = 308;
constexpr int kKeypadPlus = 388;
constexpr int kKeypadMinus = 390;
constexpr float kSmallestRadius = 0.0001f;

// Fills data with the geodesic sphere of the type; false for another type or a refused level.
bool buildGeodesic(VxFaceSetData& data, const wxString& type, int level) {
  if (type.IsSameAs("geodesic-sphere-1", false))
    return VxPrimitiveBuilder::makeGeodesicSphere(data, 1.0f, level, 2.0f, 2.0f);
  if (type.IsSameAs("geodesic-sphere-2", false))
    return VxPrimitiveBuilder::makeGeodesicSphereIco(data, 1.0f, level, 2.0f, 2.0f);
  if (type.IsSameAs("geodesic-sphere-3", false))
    return VxPrimitiveBuilder::makeGeodesicSphereOcta(data, 1.0f, level, 2.0f, 2.0f);
  return false;
}

bool swapInto(VxShape* shape, VxFaceSetData& data) {
  VxFaceSetGeom* geom = shape ? VxFaceSetGeom::cast(shape->getGeometry()) : nullptr;
  if (!geom) return false;
  VxGeomModif modif;
  modif.setUndefinedModif();
  geom->swapData(data, modif);
  return true;
}

}  // namespace

float VxSphereTool::getScaleFactor() { return g_sphereScaleFactor; }
bool VxSphereTool::getNurbsCountUnits() { return g_sphereNurbsCountUnits; }

bool VxSphereTool::buildScheduler(Scheduler& scheduler) {
  if (!scheduler.addStep(0, "sphere-tool-step-0") || !scheduler.addStep(1, "sphere-tool-step-1") ||
      !scheduler.addStep(2, "sphere-tool-step-2"))
    return false;
  Param* method = scheduler.addOption("build-method", Param::e_string, "sphere-tool-option-0", 0);
  Param* type = scheduler.addOption("sphere-type", Param::e_string, "sphere-tool-option-1", 1);
  Param* nurbs = scheduler.addOption("nurbs-mode", Param::e_bool, "nurbs-mode-option", -1);
  if (!method || !type || !nurbs) return false;
  method->addString("enter-center", -1);
  method->addString("enter-basis", -1);
  method->stringSetConfig("enter-basis", 2);
  for (const char* name : {"pole-sphere", "geodesic-sphere-1", "geodesic-sphere-2", "geodesic-sphere-3"})
    type->addString(name, -1);
  type->stringSetConfig("pole-sphere", 2);
  nurbs->addString("poly-mode", -1);
  nurbs->addString("nurbs-mode", -1);
  nurbs->boolSetConfig(false, 2);

  Param* origin = scheduler.addParam("origin", Param::e_v3f, "sphere-tool-param-0", 0);
  Param* radius = scheduler.addParam("radius", Param::e_v3f, "sphere-tool-param-1", 1);
  Param* count = scheduler.addParam("nb-points", Param::e_int, "sphere-tool-param-2", 2);
  Param* coef1 = scheduler.addParam("coef1", Param::e_float, "sphere-tool-coef1-param", 2);
  Param* coef2 = scheduler.addParam("coef2", Param::e_float, "sphere-tool-coef2-param", 2);
  if (!origin || !radius || !count || !coef1 || !coef2) return false;
  for (Param* vector : {origin, radius}) {
    vector->v3fSetConfig(Vector3f(1, 1, 1), 2, "X", "Y", "Z", false, Vector3f(0, 0, 0), Vector3f(1, 1, 1),
                         Vector3f(0.1f, 0.1f, 0.1f));
    vector->setUnit(3);
  }
  origin->setDisplayName("enter-center");
  count->intSetConfig(8, 2, true, 1, 100, 1);
  count->setSpinEnabled(true);
  for (Param* coef : {coef1, coef2}) {
    coef->floatSetConfig(1.0f, 2, true, -10.0f, 10.0f, 0.1f);
    coef->setSpinEnabled(true);
  }
  return true;
}

VxSphereTool::VxSphereTool() {
  // Every new tool object builds the unit b-rep afresh; no b-rep is kept between objects.
}

VxSphereTool::~VxSphereTool() {
  m_object.clear();
  if (m_pointTool) m_pointTool->unref();
}

VxRulerFeed* VxSphereTool::ruler() const { return m_pointTool ? m_pointTool->getRulers() : nullptr; }

bool VxSphereTool::isEnterBasis() const {
  return m_methodOption && m_methodOption->getStringValue().IsSameAs("enter-basis", false);
}

void VxSphereTool::renameRadius() {
  if (m_radius) m_radius->setDisplayName(isEnterBasis() ? "diameter" : "radius");
}

// ---- Start, steps and end ---------------------------------------------------------------------

void VxSphereTool::startInTool(Tool*) {
  m_countEdited = false;
  m_nurbsOption = getOption("nurbs-mode", true);
  m_methodOption = getOption("build-method", true);
  m_typeOption = getOption("sphere-type", true);
  m_origin = getParam("origin", false);
  m_radius = getParam("radius", true);
  if (m_radius) m_radius->linkV3fFields(true);
  m_count = getParam("nb-points", true);
  m_coef1 = getParam("coef1", true);
  m_coef2 = getParam("coef2", true);

  m_pointTool = new VxGetPointTool(false);
  m_pointTool->ref();
  pushSubTool(m_pointTool);
  if (VxRulerFeed* r = ruler()) {
    startListening(r->getWorldReturnPointParam());
    startListening(r->getSequenceAxisParam());
  }

  g_sphereNurbsCountUnits = true;
  if (m_count) {
    const bool nurbs = m_nurbsOption && m_nurbsOption->getBoolValue();
    m_count->setIntValue(nurbs ? 2 : toPolyCount(2), this);
  }
  VxToolContextMgr::lockUserSelection();
  renameRadius();

  if (getCallMode() == "ee-default-shape")
    buildDefaultShape();
  else
    schedule();
}

void VxSphereTool::buildDefaultShape() {
  VxRulerFeed* r = ruler();
  if (!r || !m_radius || !m_methodOption) return;
  r->computeOutputs();
  r->setOrigin(r->getWorldReturnPointParam()->getV3fValue());
  const float d = r->getViewDiagLength() / 10.0f;
  m_radius->setV3fValue(Vector3f(d, d, d), nullptr);
  m_methodOption->setStringValue("enter-center", nullptr);
  updateSphere(e_geometry | e_placement);
  goToStep(2);
  if (ToolManager* manager = ToolManager::getCurrent()) manager->validateTool("");
}

void VxSphereTool::schedule() {
  VxRulerFeed* r = ruler();
  if (isStep(0, true)) {
    VxCursorManager::setCurrent3DCursor("visor-cursor", 0);
    if (m_typeOption) m_typeOption->setState(0);
    if (r) {
      r->show();
      r->setFree(false);
      r->allowSnapOnPoints(true);
    }
  } else if (isStep(1, true)) {
    VxCursorManager::setCurrent3DCursor("visor-cursor", 0);
    if (m_typeOption) m_typeOption->setState(2);
    if (r) {
      r->show();
      r->setFree(false);
      r->allowSnapOnPoints(false);
      if (m_origin) r->setOrigin(m_origin->getV3fValue());
    }
    if (m_radius) m_radius->setV3fValue(Vector3f(0.1f, 0.1f, 0.1f), nullptr);
  } else if (isStep(2, true)) {
    VxCursorManager::setCurrent3DCursor("tesselate-cursor", 0);
    if (m_typeOption) m_typeOption->setState(2);
    if (r) r->hide();
    updateCoefStates();
    updateNurbsOption();
    if (m_coef1) m_coef1->reset(nullptr);
    if (m_coef2) m_coef2->reset(nullptr);
    m_countEdited = false;
  }
  VxComponentManager::toolIsScheduling();
}

void VxSphereTool::endInTool(Tool* masterBelow, bool validate) {
  if (VxShape::cast(m_object.getNode())) VxSDK::transfoPoints(m_object.getPath(), true, false);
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

bool VxSphereTool::onValidate() {
  if (getCurrentStep() == 0 || !m_radius) return false;
  const Vector3f r = m_radius->getV3fValue();
  return r.x() >= kSmallestRadius || r.y() >= kSmallestRadius || r.z() >= kSmallestRadius;
}

void VxSphereTool::applyParams() {
  Framework::startRedrawViews();
  switch (getCurrentStep()) {
    case 0:
      // The object is born inside a step of its own, so that one user undo takes it away.
      VxUndoManager::nextUndo();
      updateSphere(e_geometry | e_placement);
      goToStep(1);
      schedule();
      break;
    case 1: {
      const Vector3f r = m_radius ? m_radius->getV3fValue() : Vector3f(0, 0, 0);
      if (r.x() < kSmallestRadius && r.y() < kSmallestRadius && r.z() < kSmallestRadius) break;
      goToStep(2);
      VxUndoManager::nextUndo();
      schedule();
      break;
    }
    case 2:
      if (ToolManager* manager = ToolManager::getCurrent()) manager->validateTool("");
      break;
    default:
      break;
  }
  Framework::endRedrawViews(true);
}

bool VxSphereTool::undo() {
  if (getCurrentStep() == 1) {
    goToStep(0);
    schedule();
  } else if (getCurrentStep() == 2) {
    goToStep(1);
    schedule();
    updateSphere(e_geometry | e_placement);
  }
  return true;
}

bool VxSphereTool::redo() {
  if (getCurrentStep() == 0) {
    goToStep(1);
    schedule();
  } else if (getCurrentStep() == 1) {
    goToStep(2);
    schedule();
  }
  return true;
}

// ---- Input ------------------------------------------------------------------------------------

bool VxSphereTool::keyboardCB(wxKeyEvent& event) {
  const int step = getCurrentStep();
  VxRulerFeed* r = ruler();
  if (step == 1 && event.GetKeyCode() == kControlKey && r && r->getSequenceAxis() == 3) {
    radiusFromPointer(isEnterBasis() && FModifierServer::isControlCommandDown(event));
    return true;
  }
  if (step == 2 && m_count && (event.GetKeyCode() == kKeypadPlus || event.GetKeyCode() == kKeypadMinus)) {
    if (event.GetKeyCode() == kKeypadPlus)
      m_count->incValue(nullptr);
    else
      m_count->decValue(nullptr);
    return true;
  }
  return false;
}

bool VxSphereTool::keyboardUpCB(wxKeyEvent& event) {
  VxRulerFeed* r = ruler();
  if (getCurrentStep() == 1 && event.GetKeyCode() == kControlKey && r && r->getSequenceAxis() == 3) {
    radiusFromPointer(false);
    return true;
  }
  return false;
}

bool VxSphereTool::buttonCB(wxMouseEvent& event) {
  if (!event.ButtonDown(wxMOUSE_BTN_LEFT) || getCurrentStep() < 0 || getCurrentStep() > 2) return false;
  applyParams();
  return true;
}

bool VxSphereTool::motionCB(wxMouseEvent& event) {
  if (getCurrentStep() != 1) return false;
  radiusFromPointer(isEnterBasis() && FModifierServer::isControlCommandDown(event));
  return true;
}

bool VxSphereTool::accessoryCB(const wxString& name) {
  if (!name.IsSameAs("default-nurbs-mode-changed", false)) return false;
  Param* nurbs = getOption("nurbs-mode", false);
  if (nurbs && nurbs->getState() != 0) nurbs->setBoolValue(VxGlobals::getDefaultNurbsMode(), nullptr);
  return true;
}

// The radius from the ruler's point and the origin (see sphereRadiusFromPointer), written with
// the point tool not told, so that this tool's paramChangeCB rebuilds the placement.
void VxSphereTool::radiusFromPointer(bool controlVariant) {
  if (!m_radius || !m_origin || !m_pointTool) return;
  Vector3f radius = m_radius->getV3fValue();
  if (!sphereRadiusFromPointer(ruler(), m_origin->getV3fValue(), m_pointTool->getCurrentPoint(), isEnterBasis(),
                               controlVariant, radius, m_direction))
    return;
  Tool* sub = child();
  m_radius->setV3fValue(radius, sub ? static_cast<ParamListener*>(sub) : nullptr);
}

// ---- Parameters -------------------------------------------------------------------------------

void VxSphereTool::paramChangeCB(Param* param) {
  const int step = getCurrentStep();
  VxRulerFeed* r = ruler();
  if (param == m_methodOption) renameRadius();
  if (step == 0 && r && param == r->getWorldReturnPointParam()) {
    if (m_origin) m_origin->setV3fValue(param->getV3fValue(), nullptr);
    return;
  }
  if (step == 1 && r && param == r->getSequenceAxisParam() && m_radius) {
    m_radius->linkV3fFields(param->getStringValue().IsSameAs("ruler-2-axis", false));
    VxComponentManager::toolIsScheduling();
  }
  if (param == m_typeOption) updateNurbsOption();
  if (param == m_nurbsOption && m_count) {
    updatePointCountRange();
    const int n = m_count->getIntValue();
    m_count->setIntValue(m_nurbsOption->getBoolValue() ? toNurbsCount(n) : toPolyCount(n), this);
  }
  if (step == 0) {
    if (m_origin && m_methodOption) m_origin->setDisplayName(m_methodOption->getStringValue());
    return;
  }
  if (step == 2 && (param == m_nurbsOption || param == m_typeOption)) {
    updateCoefStates();
    if (param == m_typeOption) updateNurbsOption();
    VxComponentManager::toolIsScheduling();
  }
  if (step == 2 && param == m_count) m_countEdited = true;
  if (param == m_count || param == m_coef1 || param == m_coef2 || param == m_nurbsOption || param == m_typeOption)
    updateSphere(e_geometry);
  else if (param == m_methodOption || param == m_radius)
    updateSphere(e_placement);
}

int VxSphereTool::toPolyCount(int n) {
  if (!g_sphereNurbsCountUnits) return n;
  g_sphereNurbsCountUnits = false;
  return 4 * n + 1;
}

int VxSphereTool::toNurbsCount(int n) {
  if (g_sphereNurbsCountUnits) return n;
  g_sphereNurbsCountUnits = true;
  return (n - 1) / 4;
}

void VxSphereTool::updatePointCountRange() {
  if (!m_typeOption || !m_count || !m_nurbsOption || m_typeOption->getStringValue() != "pole-sphere") return;
  const int low = m_nurbsOption->getBoolValue() ? 1 : 3;
  const int high = 127;
  m_count->setRangeMin(float(low));
  m_count->setRangeMax(float(high));
  const int n = m_count->getIntValue();
  if (n < low) m_count->setIntValue(low, this);
  if (n > high) m_count->setIntValue(high, this);
}

void VxSphereTool::updateCoefStates() {
  if (getCurrentStep() != 2) return;
  const bool shown = m_nurbsOption && !m_nurbsOption->getBoolValue() && m_typeOption &&
                     m_typeOption->getStringValue() == "pole-sphere";
  if (m_coef1) m_coef1->setState(shown ? 2 : 0);
  if (m_coef2) m_coef2->setState(shown ? 2 : 0);
}

void VxSphereTool::updateNurbsOption() {
  if (!m_nurbsOption || !m_typeOption) return;
  const int before = m_nurbsOption->getState();
  if (m_typeOption->getStringValue() == "pole-sphere") {
    m_nurbsOption->setState(2);
    if (before == 0 && m_nurbsOption->getBoolValue() != g_sphereRememberedNurbs)
      m_nurbsOption->setBoolValue(g_sphereRememberedNurbs, nullptr);
  } else {
    if (before == 2) g_sphereRememberedNurbs = m_nurbsOption->getBoolValue();
    if (m_nurbsOption->getBoolValue()) m_nurbsOption->setBoolValue(false, nullptr);
    m_nurbsOption->setState(0);
  }
  const int after = m_nurbsOption->getState();
  if ((before == 0 && after != 0) || (before == 2 && after == 0)) VxComponentManager::toolIsScheduling();
}

// ---- Building ---------------------------------------------------------------------------------

// M = F × Scale(R · factor) × [Translate(0, direction, 0)] × Swap, where Swap maps (x, y, z) to
// (x, z, -y) (the unit sphere's pole axis onto local Y) and F is the ruler's local frame at its
// origin. The factor is recomputed only outside step 2.
MatAff4f VxSphereTool::computePlacement() {
  if (getCurrentStep() != 2) g_sphereScaleFactor = isEnterBasis() ? 0.5f : 1.0f;
  const Vector3f radius = m_radius ? m_radius->getV3fValue() : Vector3f(1, 1, 1);
  return unitSpherePlacement(ruler(), radius, g_sphereScaleFactor, isEnterBasis(), m_direction);
}

bool VxSphereTool::updateSphere(int32_t flags) {
  if (!m_nurbsOption || !m_typeOption || !m_methodOption || !m_radius || !m_count) return false;
  const bool nurbs = m_nurbsOption->getBoolValue();
  const wxString type = m_typeOption->getStringValue();
  const bool geodesic = !type.IsSameAs("pole-sphere", false);
  int n = m_count->getIntValue();
  const MatAff4f placement = computePlacement();
  if (!placement.testFiniteAndNAN()) return false;
  VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph();
  VxShape* shape = VxShape::cast(m_object.getNode());

  // The b-rep spheres are not offered by this library yet: the last shape stays.
  if (nurbs) return false;
  if (n < 3) n = 3;

  if (geodesic) {
    if (!shape) {
      VxShape* created = VxNodeBuilder::createEmptyFaceSet();
      if (!created || !graph || !graph->addObject(created, placement, &m_object.getPath(), true)) return false;
      shape = created;
    }
    if (!VxFaceSetGeom::cast(shape->getGeometry())) return false;
    if (flags & e_geometry) {
      VxFaceSetData data;
      if (buildGeodesic(data, type, n)) swapInto(shape, data);
    }
    if (flags & e_placement) m_object.setGlobalMatrix(placement);
  } else if (!shape) {
    VxShape* created = VxNodeBuilder::createSphere(1.0f, n);
    if (!created || !graph || !graph->addObject(created, placement, &m_object.getPath(), true)) return false;
  } else if (flags & e_geometry) {
    const float c1 = m_coef1 ? m_coef1->getFloatValue() : 1.0f;
    const float c2 = m_coef2 ? m_coef2->getFloatValue() : 1.0f;
    VxQuadMeshData grid;
    VxFaceSetData data;
    if (VxPrimitiveBuilder::makeSuperSphere(grid, 1.0f, n, 2 * n - 2, c1, c2) && data.replaceData(grid, false)) {
      data.cleanFaceSet(true, nullptr, nullptr);
      swapInto(shape, data);
    }
  } else if (flags & e_placement) {
    m_object.setGlobalMatrix(placement);
  }
  Framework::redrawViews(true);
  return true;
}
