/*
 * Builds a unit sphere as a b-rep, a geodesic face set or a pole sphere, and gives it size and
 * position through the object's matrix. Option and parameter changes arrive in paramChangeCB,
 * which first brings the count, its range and the option states into line and then calls
 * updateSphere with a geometry or a placement flag. The unit of "nb-points" and the NURBS choice
 * put aside for geodesic types live in file-level variables, so they outlast a tool instance.
 * startInTool has to set the unit before it converts the first count.
 */
#include "plugins/SpherePlug/VxSphereTool.h"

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
#include "applayer/corvane/VxShape.h"

#include <wx/event.h>

ToolPluginInfo g_sphereTool = {"sphere-tool", "Quadrel sphere tool", "primitives", 11, 65535, true,
                               createToolInstance<VxSphereTool>, VxSphereTool::buildScheduler,
                               runToolCommand<g_sphereTool>};

namespace {

// Plug-in-level state shared by every sphere tool.
float g_sphereScaleFactor = 1.0f;
// True while "nb-points" is counted in NURBS units, false for polygon rows. toPolyCount and
// toNurbsCount flip it as they convert, so a repeated call in the same direction leaves the number
// alone.
bool g_sphereNurbsCountUnits = false;
// The NURBS choice put aside when a geodesic type hides the option; updateNurbsOption restores it
// when the pole sphere returns.
bool g_sphereRememberedNurbs = false;

constexpr int kKeypadPlus = 388;
constexpr int kKeypadMinus = 390;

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

// Returns false for a null shape, before data is handed over.
bool swapInto(VxShape* shape, VxFaceSetData& data) {
  VxGeomModif modif;
  modif.setUndefinedModif();
  return shape && shape->swapGeomData(data, modif);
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
  // The start value 8 and the range 1 to 100 hold until startInTool writes its own count and
  // updatePointCountRange sets the limits for the pole sphere.
  count->intSetConfig(8, 2, true, 1, 100, 1);
  count->setSpinEnabled(true);
  for (Param* coef : {coef1, coef2}) {
    coef->floatSetConfig(1.0f, 2, true, -10.0f, 10.0f, 0.1f);
    coef->setSpinEnabled(true);
  }
  return true;
}

VxSphereTool::VxSphereTool() : VxUnitSphereTool(g_sphereScaleFactor) {}

// ---- Start, steps and end ---------------------------------------------------------------------

void VxSphereTool::startInTool(Tool*) {
  m_countEdited = false;
  startPointEntry();
  m_typeOption = getOption("sphere-type", true);
  m_count = getParam("nb-points", true);
  m_coef1 = getParam("coef1", true);
  m_coef2 = getParam("coef2", true);
  // The 2 below is a NURBS count, so the unit must be set first: toPolyCount(2) then gives 4 * 2 +
  // 1 = 9 and clears the flag. With a false flag left by an earlier run it would return 2
  // unchanged.
  g_sphereNurbsCountUnits = true;
  if (m_count) {
    const bool nurbs = m_nurbsOption && m_nurbsOption->getBoolValue();
    m_count->setIntValue(nurbs ? 2 : toPolyCount(2), this);
  }
  finishStart();
}

void VxSphereTool::scheduleExtras(int step) {
  // The type cannot be chosen in step 0; state 0 hides the option and state 2 shows it.
  if (m_typeOption) m_typeOption->setState(step == 0 ? 0 : 2);
  if (step != 2) return;
  updateCoefStates();
  updateNurbsOption();
  if (m_coef1) m_coef1->reset(nullptr);
  if (m_coef2) m_coef2->reset(nullptr);
  // Cleared last, so that a count change set off by the calls above is not taken for an edit by
  // the user.
  m_countEdited = false;
}

// ---- Input ------------------------------------------------------------------------------------

bool VxSphereTool::keyboardCB(wxKeyEvent& event) {
  // The base class sees the key first, which keeps its Control handling in step 1 working.
  if (VxUnitSphereTool::keyboardCB(event)) return true;
  const int code = event.GetKeyCode();
  if (getCurrentStep() != 2 || !m_count || (code != kKeypadPlus && code != kKeypadMinus)) return false;
  if (code == kKeypadPlus)
    m_count->incValue(nullptr);
  else
    m_count->decValue(nullptr);
  return true;
}

// ---- Parameters -------------------------------------------------------------------------------

void VxSphereTool::paramChangeCB(Param* param) {
  if (pointEntryParamChange(param)) return;
  if (param == m_typeOption) updateNurbsOption();
  if (param == m_nurbsOption && m_count) {
    // The new range is applied before the conversion, and that order shows in the result: going
    // back to polygons, a NURBS count of 2 is first raised to 3 and then becomes 4 * 3 + 1 = 13,
    // not 9.
    updatePointCountRange();
    const int n = m_count->getIntValue();
    m_count->setIntValue(m_nurbsOption->getBoolValue() ? toNurbsCount(n) : toPolyCount(n), this);
  }
  if (originRenameInStepZero()) return;
  const int step = getCurrentStep();
  if (step == 2 && (param == m_nurbsOption || param == m_typeOption)) {
    updateCoefStates();
    if (param == m_typeOption) updateNurbsOption();
    VxComponentManager::toolIsScheduling();
  }
  // Must come before updateSphere, which reads the flag to decide whether the b-rep gets fixed
  // counts.
  if (step == 2 && param == m_count) m_countEdited = true;
  // A change of shape or resolution rebuilds the mesh, while a new radius or build method needs
  // just a new matrix, as the geometry stays a unit sphere.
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

// The integer division drops the remainder: 9 and 10 both give 2, so a round trip does not bring
// back every count.
int VxSphereTool::toNurbsCount(int n) {
  if (g_sphereNurbsCountUnits) return n;
  g_sphereNurbsCountUnits = true;
  return (n - 1) / 4;
}

void VxSphereTool::updatePointCountRange() {
  // Geodesic types leave the range as it was, because their count is a subdivision level and not a
  // number of rows.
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
  // The exponents feed makeSuperSphere, which is used for the polygon pole sphere alone, so they
  // are hidden in the other modes.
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
    // Restores the choice when the option comes out of hiding. If it was already visible, its
    // present value is kept.
    if (before == 0 && m_nurbsOption->getBoolValue() != g_sphereRememberedNurbs)
      m_nurbsOption->setBoolValue(g_sphereRememberedNurbs, nullptr);
  } else {
    // Saved on the way from visible to hidden only. paramChangeCB can call this method twice for
    // one type change, and the second call would otherwise save the false forced below.
    if (before == 2) g_sphereRememberedNurbs = m_nurbsOption->getBoolValue();
    if (m_nurbsOption->getBoolValue()) m_nurbsOption->setBoolValue(false, nullptr);
    m_nurbsOption->setState(0);
  }
  const int after = m_nurbsOption->getState();
  if ((before == 0 && after != 0) || (before == 2 && after == 0)) VxComponentManager::toolIsScheduling();
}

// ---- Building ---------------------------------------------------------------------------------

// NURBS mode: a b-rep shape of the unit sphere (fixed counts once "nb-points" was edited in
// step 2). Polygon mode: a geodesic face set or a pole sphere; a b-rep shape left by the NURBS
// mode is replaced rather than given a mesh its b-rep does not have.
bool VxSphereTool::updateSphere(int32_t flags) {
  if (!m_nurbsOption || !m_typeOption || !m_methodOption || !m_radius || !m_count) return false;
  const bool nurbs = m_nurbsOption->getBoolValue();
  const wxString type = m_typeOption->getStringValue();
  const bool geodesic = !type.IsSameAs("pole-sphere", false);
  int n = m_count->getIntValue();
  const MatAff4f placement = computePlacement();
  // A matrix with an infinite or NaN entry is refused here, before a node is created or changed,
  // so the last shape stays as it was.
  if (!placement.testFiniteAndNAN()) return false;

  if (nurbs) {
    VxBrepShape* brep = VxBrepShape::cast(m_object.getNode());
    if (!brep) {
      // A count of 0 stands for "not edited"; once the user has changed the count in step 2, the
      // new b-rep gets that number.
      brep = makeUnitSphereShape(m_countEdited ? n : 0);
      if (!placeNewNode(brep, placement)) return false;
    } else if (flags & e_geometry) {
      // The surface does not depend on the count, so the b-rep is kept and just its tessellation
      // counts change.
      if (m_countEdited) setFixedCounts(brep, n);
    } else if (flags & e_placement) {
      m_object.setGlobalMatrix(placement);
    }
    Framework::redrawViews(true);
    return true;
  }

  // A count still in NURBS units can be 1 or 2, too few rows for a polygon sphere.
  if (n < 3) n = 3;
  VxShape* shape = VxShape::cast(m_object.getNode());
  // Treating the b-rep as no shape sends both branches below through placeNewNode.
  if (VxBrepShape::cast(shape)) shape = nullptr;
  if (geodesic) {
    if (!shape) {
      shape = VxNodeBuilder::createEmptyFaceSet();
      if (!placeNewNode(shape, placement)) return false;
    }
    if (!VxFaceSetGeom::cast(shape->getGeometry())) return false;
    if (flags & e_geometry) {
      VxFaceSetData data;
      // If the builder refuses the level, the swap is skipped and the previous mesh remains.
      if (buildGeodesic(data, type, n)) swapInto(shape, data);
    }
    if (flags & e_placement) m_object.setGlobalMatrix(placement);
  } else if (!shape) {
    if (!placeNewNode(VxNodeBuilder::createSphere(1.0f, n), placement)) return false;
  } else if (flags & e_geometry) {
    const float c1 = m_coef1 ? m_coef1->getFloatValue() : 1.0f;
    const float c2 = m_coef2 ? m_coef2->getFloatValue() : 1.0f;
    VxQuadMeshData grid;
    VxFaceSetData data;
    // n rows go with 2n - 2 meridians, so rows and meridians have the same angular step: n = 10
    // gives 18 meridians, 20 degrees apart both ways. After the cleaning each pole is one point,
    // which leaves 8 * 18 + 2 = 146 points.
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
