#include "plugins/SculptPlug/VxSculptSphereTool.h"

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
#include "applayer/corvane/VxSculptShape.h"
#include "applayer/corvane/VxToolContextMgr.h"
#include "applayer/corvane/VxUndoManager.h"
#include "plugins/common/PrimitivePlacement.h"

#include <wx/event.h>

ToolPluginInfo g_sculptSphereTool = {"sculptsphere-tool", "Quadrel sculpt sphere tool", "sculpty-primitives", 11,
                                     65535, true, createToolInstance<VxSculptSphereTool>,
                                     VxSculptSphereTool::buildScheduler, runToolCommand<g_sculptSphereTool>};

namespace {

float g_sculptScaleFactor = 1.0f;
constexpr int kSculptControlKey = 308;
constexpr float kSculptSmallestRadius = 0.0001f;

}  // namespace

bool VxSculptSphereTool::buildScheduler(Scheduler& scheduler) {
  for (int step = 0; step < 3; ++step)
    if (!scheduler.addStep(step, wxString::Format("sculptsphere-tool-step-%d", step))) return false;
  Param* method = scheduler.addOption("build-method", Param::e_string, "sculptsphere-tool-option-0", 0);
  Param* nurbs = scheduler.addOption("nurbs-mode", Param::e_bool, "nurbs-mode-option", -1);
  Param* origin = scheduler.addParam("origin", Param::e_v3f, "sculptsphere-tool-param-0", 0);
  Param* radius = scheduler.addParam("radius", Param::e_v3f, "sculptsphere-tool-param-1", 1);
  if (!method || !nurbs || !origin || !radius) return false;
  method->addString("enter-center", -1);
  method->addString("enter-basis", -1);
  method->stringSetConfig("enter-basis", 2);
  nurbs->addString("poly-mode", -1);
  nurbs->addString("nurbs-mode", -1);
  nurbs->boolSetConfig(false, 2);
  for (Param* vector : {origin, radius}) {
    vector->v3fSetConfig(Vector3f(1, 1, 1), 2, "X", "Y", "Z", false, Vector3f(0, 0, 0), Vector3f(1, 1, 1),
                         Vector3f(0.1f, 0.1f, 0.1f));
    vector->setUnit(3);
  }
  origin->setDisplayName("enter-center");
  return true;
}

VxSculptSphereTool::~VxSculptSphereTool() {
  if (m_pointTool) m_pointTool->unref();
}

VxRulerFeed* VxSculptSphereTool::ruler() const { return m_pointTool ? m_pointTool->getRulers() : nullptr; }

bool VxSculptSphereTool::isEnterBasis() const {
  return m_methodOption && m_methodOption->getStringValue().IsSameAs("enter-basis", false);
}

void VxSculptSphereTool::renameRadius() {
  if (m_radius) m_radius->setDisplayName(isEnterBasis() ? "diameter" : "radius");
}

void VxSculptSphereTool::startInTool(Tool*) {
  m_nurbsOption = getOption("nurbs-mode", true);
  m_methodOption = getOption("build-method", true);
  m_radius = getParam("radius", true);
  m_origin = getParam("origin", false);
  if (m_radius) m_radius->linkV3fFields(true);
  m_pointTool = new VxGetPointTool(false);
  m_pointTool->ref();
  pushSubTool(m_pointTool);
  if (VxRulerFeed* r = ruler()) {
    startListening(r->getWorldReturnPointParam());
    startListening(r->getSequenceAxisParam());
  }
  VxToolContextMgr::lockUserSelection();
  renameRadius();
  VxRulerFeed* r = ruler();
  if (getCallMode() == "ee-default-shape" && r && m_radius && m_methodOption) {
    r->computeOutputs();
    r->setOrigin(r->getWorldReturnPointParam()->getV3fValue());
    const float d = r->getViewDiagLength() / 10.0f;
    m_radius->setV3fValue(Vector3f(d, d, d), nullptr);
    m_methodOption->setStringValue("enter-center", nullptr);
    buildSphere(e_geometry | e_placement);
    goToStep(2);
    if (ToolManager* manager = ToolManager::getCurrent()) manager->validateTool("");
  } else {
    schedule();
  }
}

void VxSculptSphereTool::schedule() {
  VxRulerFeed* r = ruler();
  if (isStep(0, true)) {
    VxCursorManager::setCurrent3DCursor("visor-cursor", 0);
    if (r) {
      r->show();
      r->setFree(false);
      r->allowSnapOnPoints(true);
    }
  } else if (isStep(1, true)) {
    VxCursorManager::setCurrent3DCursor("visor-cursor", 0);
    if (r) {
      r->show();
      r->setFree(false);
      r->allowSnapOnPoints(false);
      if (m_origin) r->setOrigin(m_origin->getV3fValue());
    }
    if (m_radius) m_radius->setV3fValue(Vector3f(0.1f, 0.1f, 0.1f), nullptr);
  } else if (isStep(2, true)) {
    VxCursorManager::setCurrent3DCursor("tesselate-cursor", 0);
    if (r) r->hide();
  }
  VxComponentManager::toolIsScheduling();
}

void VxSculptSphereTool::setSculptUVs(VxFaceSetData& data) {
  VxCoordsUVWData& uvs = data.getTexCoords();
  uvs.clear();
  uvs.setMappingType(VxCoordsUVWData::EXPLICIT_MAPPING);
  const int slots = data.getNumVertices();
  for (int i = 0; i < slots; ++i) {
    const int w = *data.getPtrVertex(i) + 63;
    uvs.m_indices.push_back(i);
    uvs.m_uv.push_back(Vector2f(float(w % kDivisions) / 63.0f, float(w / kDivisions) / 63.0f));
  }
  uvs.cleanPoints(nullptr, nullptr);
}

void VxSculptSphereTool::endInTool(Tool* masterBelow, bool validate) {
  if (VxShape::cast(m_object.getNode())) {
    VxSDK::transfoPoints(m_object.getPath(), true, false);
    if (VxFaceSetGeom* geom = VxSDK::getFaceSetGeom(m_object.getPath())) {
      VxFaceSetData data(geom->getFaceSetData());
      setSculptUVs(data);
      VxGeomModif modif;
      modif.setUndefinedModif();
      geom->swapData(data, modif);
    }
  }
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

bool VxSculptSphereTool::onValidate() {
  if (getCurrentStep() == 0 || !m_radius) return false;
  const Vector3f r = m_radius->getV3fValue();
  return r.x() >= kSculptSmallestRadius || r.y() >= kSculptSmallestRadius || r.z() >= kSculptSmallestRadius;
}

void VxSculptSphereTool::applyParams() {
  Framework::startRedrawViews();
  switch (getCurrentStep()) {
    case 0:
      // The object is born inside a step of its own, so that one user undo takes it away.
      VxUndoManager::nextUndo();
      buildSphere(e_geometry | e_placement);
      goToStep(1);
      schedule();
      break;
    case 1: {
      const Vector3f r = m_radius ? m_radius->getV3fValue() : Vector3f(0, 0, 0);
      if (r.x() < kSculptSmallestRadius && r.y() < kSculptSmallestRadius && r.z() < kSculptSmallestRadius) break;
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

bool VxSculptSphereTool::undo() {
  if (getCurrentStep() == 1) {
    goToStep(0);
    schedule();
  } else if (getCurrentStep() == 2) {
    goToStep(1);
    schedule();
    buildSphere(e_geometry | e_placement);
  }
  return true;
}

bool VxSculptSphereTool::redo() {
  if (getCurrentStep() == 0 || getCurrentStep() == 1) {
    goToStep(getCurrentStep() + 1);
    schedule();
  }
  return true;
}

bool VxSculptSphereTool::keyboardCB(wxKeyEvent& event) {
  VxRulerFeed* r = ruler();
  if (getCurrentStep() != 1 || event.GetKeyCode() != kSculptControlKey || !r || r->getSequenceAxis() != 3)
    return false;
  radiusFromPointer(isEnterBasis() && FModifierServer::isControlCommandDown(event));
  return true;
}

bool VxSculptSphereTool::keyboardUpCB(wxKeyEvent& event) {
  VxRulerFeed* r = ruler();
  if (getCurrentStep() != 1 || event.GetKeyCode() != kSculptControlKey || !r || r->getSequenceAxis() != 3)
    return false;
  radiusFromPointer(false);
  return true;
}

bool VxSculptSphereTool::buttonCB(wxMouseEvent& event) {
  if (!event.ButtonDown(wxMOUSE_BTN_LEFT) || getCurrentStep() < 0 || getCurrentStep() > 2) return false;
  applyParams();
  return true;
}

bool VxSculptSphereTool::motionCB(wxMouseEvent& event) {
  if (getCurrentStep() != 1) return false;
  radiusFromPointer(isEnterBasis() && FModifierServer::isControlCommandDown(event));
  return true;
}

bool VxSculptSphereTool::accessoryCB(const wxString& name) {
  if (!name.IsSameAs("default-nurbs-mode-changed", false)) return false;
  Param* nurbs = getOption("nurbs-mode", false);
  if (nurbs && nurbs->getState() != 0) nurbs->setBoolValue(VxGlobals::getDefaultNurbsMode(), nullptr);
  return true;
}

void VxSculptSphereTool::radiusFromPointer(bool controlVariant) {
  if (!m_radius || !m_origin || !m_pointTool) return;
  Vector3f radius = m_radius->getV3fValue();
  if (!sphereRadiusFromPointer(ruler(), m_origin->getV3fValue(), m_pointTool->getCurrentPoint(), isEnterBasis(),
                               controlVariant, radius, m_direction))
    return;
  Tool* sub = child();
  m_radius->setV3fValue(radius, sub ? static_cast<ParamListener*>(sub) : nullptr);
}

void VxSculptSphereTool::paramChangeCB(Param* param) {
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
  if (step == 0) {
    if (m_origin && m_methodOption) m_origin->setDisplayName(m_methodOption->getStringValue());
    return;
  }
  if (step == 2 && param == m_nurbsOption) VxComponentManager::toolIsScheduling();
  if (param == m_nurbsOption)
    buildSphere(e_geometry);
  else if (param == m_radius || param == m_methodOption || param == m_origin)
    buildSphere(e_placement);
}

MatAff4f VxSculptSphereTool::computePlacement() {
  if (getCurrentStep() != 2) g_sculptScaleFactor = isEnterBasis() ? 0.5f : 1.0f;
  const Vector3f radius = m_radius ? m_radius->getV3fValue() : Vector3f(1, 1, 1);
  return unitSpherePlacement(ruler(), radius, g_sculptScaleFactor, isEnterBasis(), m_direction);
}

bool VxSculptSphereTool::buildSphere(int32_t flags) {
  if (!m_nurbsOption || !m_methodOption || !m_radius) return false;
  const MatAff4f placement = computePlacement();
  if (!placement.testFiniteAndNAN()) return false;
  // The b-rep spheres are not offered by this library yet: the last shape stays.
  if (m_nurbsOption->getBoolValue()) return false;
  VxShape* shape = VxSculptShape::cast(m_object.getNode());
  if (!shape) {
    VxSceneGraph* graph = VxGlobals::getCurrentSceneGraph();
    VxShape* created = VxNodeBuilder::createSculptSphere(1.0f, kDivisions);
    if (!created || !graph || !graph->addObject(created, placement, &m_object.getPath(), true)) return false;
  } else if (flags & e_geometry) {
    VxQuadMeshData grid;
    VxFaceSetData data;
    VxFaceSetGeom* geom = VxFaceSetGeom::cast(shape->getGeometry());
    if (geom && VxPrimitiveBuilder::makeSuperSphere(grid, 1.0f, kDivisions, kDivisions, 1.0f, 1.0f) &&
        data.replaceData(grid, false)) {
      data.cleanFaceSet(true, nullptr, nullptr);
      VxGeomModif modif;
      modif.setUndefinedModif();
      geom->swapData(data, modif);
    }
  } else if (flags & e_placement) {
    m_object.setGlobalMatrix(placement);
  }
  Framework::redrawViews(true);
  return true;
}
