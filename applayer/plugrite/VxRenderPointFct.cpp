/*
 * Draws point markers as single-vertex primitives, taking size, shape and default colour from the
 * point type. Calls go through one current renderer, either the built-in object or an installed
 * one. A series must be bracketed by beginPoints and endPoints, which save and restore the driver
 * state that the drawing changes. The settings are consulted for each point, so a changed dot size
 * or colour shows at the next draw.
 */
#include "applayer/plugrite/VxRenderPointFct.h"

#include "gldriver/GraphicDriver.h"
#include "gldriver/RenderRecords.h"
#include "applayer/plugrite/VxRenderSettings.h"

namespace {

// Driver commands: the lighting off, the point size, point smoothing on and off.
constexpr uint32_t kLightOff = 0x2;
constexpr uint32_t kModeWidth = 0x20;
constexpr uint32_t kModeSmoothPoints = 0x1000;
constexpr uint32_t kModeSquarePoints = 0x2000;

// A function-local static is built at the first call, so the renderer is ready even when first
// asked for during static initialisation.
VxRenderPointImpl& builtInPointRenderer() {
  static VxRenderPointImpl renderer;
  return renderer;
}

// Returns a reference to the slot, so that setObject can assign through it and getObject can read
// it.
VxRenderPointFct*& installedPointRenderer() {
  static VxRenderPointFct* renderer = nullptr;
  return renderer;
}

}  // namespace

const Color VxRenderPointFct::RP_F_RED(1.0f, 0.0f, 0.0f, 1.0f);
const Color VxRenderPointFct::RP_F_GREEN(0.0f, 1.0f, 0.0f, 1.0f);
const Color VxRenderPointFct::RP_F_BLUE(0.0f, 0.0f, 1.0f, 1.0f);
const Color VxRenderPointFct::RP_F_WHITE(1.0f, 1.0f, 1.0f, 1.0f);

VxRenderPointFct::Style VxRenderPointFct::getStyle(int type) {
  switch (type) {
    case e_dotSelected: return {VxRenderSettings::getSelectionDotSize(), false, false};
    case e_square: return {5.0f, false, false};
    case e_round: return {5.0f, true, false};
    case e_control: return {7.0f, false, true};
    case e_controlSelected: return {9.0f, false, true};
    case e_param: return {7.0f, true, true};
    case e_paramSelected: return {9.0f, true, true};
    case e_handle: return {6.0f, true, true};
    case e_tangentMark: return {4.0f, true, false};
    // Takes e_dot, the unnamed types 9 to 18 and anything out of range. Type 12, for example, is
    // drawn square at the dot size in the point colour.
    default: return {VxRenderSettings::getDotSize(), false, false};
  }
}

Color VxRenderPointFct::getDefaultColor(int type) {
  return getStyle(type).paramColour ? VxRenderSettings::getParamColor()
                                    : VxRenderSettings::getPointColor();
}

VxRenderPointFct* VxRenderPointFct::getObject() {
  VxRenderPointFct* installed = installedPointRenderer();
  return installed ? installed : &builtInPointRenderer();
}

void VxRenderPointFct::setObject(VxRenderPointFct* renderer) { installedPointRenderer() = renderer; }

void VxRenderPointFct::renderOnePoint(GraphicDriver* driver, int type, const Color* colour,
                                      const PointInput& input) {
  if (!driver) return;
  // One pointer serves all three calls, so the state is popped by the renderer that pushed it.
  VxRenderPointFct* renderer = getObject();
  renderer->beginPoints(driver);
  renderer->renderPoint(driver, type, colour, &input);
  renderer->endPoints(driver);
}

void VxRenderPointFct::beginPoints(GraphicDriver* driver) {
  if (!driver) return;
  // Both groups are saved because the lighting changes here and the mode at each renderPoint. Each
  // call needs its endPoints, or the driver's state stack stays one level deeper.
  driver->pushRenderingState(RS_MODE | RS_LIGHT);
  driver->setRenderState(RS_LIGHT, kLightOff, nullptr);
}

void VxRenderPointFct::endPoints(GraphicDriver* driver) {
  if (driver) driver->popRenderingState();
}

// Expects to be called between beginPoints and endPoints, since it changes the mode state without
// restoring it.
void VxRenderPointFct::renderPoint(GraphicDriver* driver, int type, const Color* colour,
                                   const PointInput* input) {
  if (!driver || !input) return;
  const Style style = getStyle(type);
  RenderModeRecord size;
  size.lineWidth = style.size;
  driver->setRenderState(RS_MODE, kModeWidth, &size);
  // Set for square points too, because within a series the previous point may have left smoothing
  // on.
  driver->setRenderState(RS_MODE, style.round ? kModeSmoothPoints : kModeSquarePoints, nullptr);
  // Only red, green and blue go into the vertex below; the alpha of the caller's colour is not
  // used.
  const Color c = colour ? *colour : getDefaultColor(type);
  // One vertex of colour and position (the driver's interleaved C3F_V3F layout).
  float vertex[6] = {c.color.x(), c.color.y(), c.color.z(), input->position.x(),
                     input->position.y(), input->position.z()};
  driver->drawPrimitive(PRIM_POINTS, VERTEX_COLOR_POSITION, 1, vertex);
  // The driver leaves the interleaved arrays enabled, pointing at this frame's vertex: a later
  // array draw would read it after it is gone.
  driver->drawPrimitive(PRIM_DISABLEDATA, VERTEX_POSITION, 0, nullptr);
  driver->drawPrimitive(PRIM_DISABLEDATA, VERTEX_FLOATCOLOR, 0, nullptr);
}

// The three static forms each look up the current renderer again, so the renderer must not be
// exchanged through setObject in the middle of a series.
void VxRenderPointImpl::sStartRenderPoints(GraphicDriver* driver) { getObject()->beginPoints(driver); }

void VxRenderPointImpl::sEndRenderPoints(GraphicDriver* driver) { getObject()->endPoints(driver); }

void VxRenderPointImpl::sRenderPoint(GraphicDriver* driver, int type, const Color* colour,
                                     const Vector3f& position) {
  const PointInput input(position);
  getObject()->renderPoint(driver, type, colour, &input);
}
