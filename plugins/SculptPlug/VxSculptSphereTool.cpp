/*
 * Builds a sphere as a sculpt mesh or, with the NURBS option on, as a b-rep shape. buildScheduler
 * declares the steps, options and parameters, and paramChangeCB turns a change to one of them into
 * a geometry or placement flag for build. From that flag and the kind of node already there, build
 * places a new node, swaps the mesh or only sets the matrix. Separately, afterTransform rewrites
 * the texture coordinates through setSculptUVs.
 */
#include "plugins/SculptPlug/VxSculptSphereTool.h"

#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/views/Scheduler.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModif.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "applayer/corvane/VxBrepShape.h"
#include "applayer/corvane/VxComponentManager.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxSculptShape.h"

// The info names itself as a template argument, so it has to stay a namespace-scope object; a
// local variable would not compile there.
ToolPluginInfo g_sculptSphereTool = {"sculptsphere-tool", "Quadrel sculpt sphere tool", "sculpty-primitives", 11,
                                     65535, true, createToolInstance<VxSculptSphereTool>,
                                     VxSculptSphereTool::buildScheduler, runToolCommand<g_sculptSphereTool>};

namespace {

float g_sculptScaleFactor = 1.0f;

}  // namespace

bool VxSculptSphereTool::buildScheduler(Scheduler& scheduler) {
  for (int step = 0; step < 3; ++step)
    if (!scheduler.addStep(step, wxString::Format("sculptsphere-tool-step-%d", step))) return false;
  Param* method = scheduler.addOption("build-method", Param::e_string, "sculptsphere-tool-option-0", 0);
  Param* nurbs = scheduler.addOption("nurbs-mode", Param::e_bool, "nurbs-mode-option", -1);
  Param* origin = scheduler.addParam("origin", Param::e_v3f, "sculptsphere-tool-param-0", 0);
  Param* radius = scheduler.addParam("radius", Param::e_v3f, "sculptsphere-tool-param-1", 1);
  // All four pointers are tested before the first is configured, because the calls below
  // dereference them.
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

VxSculptSphereTool::VxSculptSphereTool() : VxUnitSphereTool(g_sculptScaleFactor) {}

void VxSculptSphereTool::startInTool(Tool*) {
  startPointEntry();
  finishStart();
}

void VxSculptSphereTool::setSculptUVs(VxFaceSetData& data) {
  VxCoordsUVWData& uvs = data.getTexCoords();
  uvs.clear();
  uvs.setMappingType(VxCoordsUVWData::EXPLICIT_MAPPING);
  const int slots = data.getNumVertices();
  for (int i = 0; i < slots; ++i) {
    // The UV follows the vertex index stored in the slot, not the slot number, so slots sharing a
    // vertex get equal UVs. With kDivisions at 64, for example, index 0 gives w = 63 and UV (1,
    // 0), while index 1 gives w = 64 and UV (0, 1/63).
    const int w = *data.getPtrVertex(i) + 63;
    uvs.m_indices.push_back(i);
    uvs.m_uv.push_back(Vector2f(float(w % kDivisions) / 63.0f, float(w / kDivisions) / 63.0f));
  }
  uvs.cleanPoints(nullptr, nullptr);
}

void VxSculptSphereTool::afterTransform() {
  VxFaceSetGeom* geom = VxSDK::getFaceSetGeom(m_object.getPath());
  if (!geom) return;
  VxFaceSetData data(geom->getFaceSetData());
  setSculptUVs(data);
  VxGeomModif modif;
  modif.setUndefinedModif();
  geom->swapData(data, modif);
}

void VxSculptSphereTool::paramChangeCB(Param* param) {
  // Point entry sees the change first; if it or the origin renaming returns true, no rebuild is
  // started here.
  if (pointEntryParamChange(param) || originRenameInStepZero()) return;
  if (getCurrentStep() == 2 && param == m_nurbsOption) VxComponentManager::toolIsScheduling();
  if (param == m_nurbsOption)
    build(e_geometry);
  else if (param == m_radius || param == m_methodOption || param == m_origin)
    build(e_placement);
}

// Polygon mode: the sculpt sphere node, then new points or the placement. NURBS mode: a b-rep
// shape of the unit sphere at its driver's counts in place of the sculpt shape; a b-rep shape
// already there is kept (the polygon mode replaces it in turn).
bool VxSculptSphereTool::build(int32_t flags) {
  if (!m_nurbsOption || !m_methodOption || !m_radius) return false;
  const MatAff4f placement = computePlacement();
  // A NaN or infinite placement is rejected before any node is created, replaced or moved.
  if (!placement.testFiniteAndNAN()) return false;
  if (m_nurbsOption->getBoolValue()) {
    if (!VxBrepShape::cast(m_object.getNode()) && !placeNewNode(makeUnitSphereShape(0), placement)) return false;
    if (flags == e_placement) m_object.setGlobalMatrix(placement);
    Framework::redrawViews(true);
    return true;
  }
  VxShape* shape = VxSculptShape::cast(m_object.getNode());
  // The cast also gives null for a b-rep left from NURBS mode, so switching back to polygons
  // places a new node here.
  if (!shape) {
    if (!placeNewNode(VxNodeBuilder::createSculptSphere(1.0f, kDivisions), placement)) return false;
  } else if (flags & e_geometry) {
    VxQuadMeshData grid;
    VxFaceSetData data;
    // The swap happens only if both calls succeed; otherwise the shape keeps its current mesh and
    // build still redraws and returns true.
    if (VxPrimitiveBuilder::makeSuperSphere(grid, 1.0f, kDivisions, kDivisions, 1.0f, 1.0f) &&
        data.replaceData(grid, false)) {
      data.cleanFaceSet(true, nullptr, nullptr);
      VxGeomModif modif;
      modif.setUndefinedModif();
      shape->swapGeomData(data, modif);
    }
  } else if (flags & e_placement) {
    m_object.setGlobalMatrix(placement);
  }
  Framework::redrawViews(true);
  return true;
}
