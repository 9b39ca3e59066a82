/*
 * Keeps the settings a renderer shares with its kind and turns them into render-state and drawing
 * calls on a graphic driver. Construction resets the settings and appends the renderer to a
 * process-wide list; destruction clears them and takes it out, so later renderers move down one
 * place. The box code shares one corner numbering, on which the index tables of both box drawings
 * depend. Global light parameters are only stored when set, and reach the driver when
 * BasicRenderer::updateGlobalLight runs. The driver is borrowed and is not deleted here; calls
 * that need one do nothing or answer false while it is null.
 */
#include "gldriver/Renderer.h"

#include <algorithm>
#include <cstring>

#include "core/BoundingBox.h"
#include "core/EnhancedMathFunctions.h"
#include "core/Matrix4f.h"
#include "core/QsTimer.h"
#include "gldriver/GraphicDriver.h"
#include "gldriver/RenderRecords.h"

QsArray<Renderer*> Renderer::m_renderers;

namespace {

constexpr char kGenericName[] = "GenericRenderer";

// Corner k of a box: x from max for 1, 2, 5, 6; y from max for 2, 3, 6, 7; z from max from 4.
void boxCorners(float corners[8][3], const float* min, const float* max) {
  // Corner 5, for example, is (max x, min y, max z) and corner 2 is (max x, max y, min z). Corners
  // 0 to 3 go round the min-z face and 4 to 7 follow the same order on the max-z face, so k and k
  // + 4 differ only in z.
  for (int k = 0; k < 8; ++k) {
    const bool x = k == 1 || k == 2 || k == 5 || k == 6;
    const bool y = k == 2 || k == 3 || k == 6 || k == 7;
    corners[k][0] = x ? max[0] : min[0];
    corners[k][1] = y ? max[1] : min[1];
    corners[k][2] = k >= 4 ? max[2] : min[2];
  }
}

void currentColor(GraphicDriver* driver, float red, float green, float blue, float alpha) {
  MaterialRecord record;
  record.currentColor[0] = red;
  record.currentColor[1] = green;
  record.currentColor[2] = blue;
  record.currentColor[3] = alpha;
  driver->setRenderState(RS_MATERIAL, 16, &record);
}

}  // namespace

// The view and the render mode are set here because initDatas does not touch them. The global
// light's position and colours keep the initial values given in the class.
Renderer::Renderer() {
  initDatas();
  std::strcpy(m_name, kGenericName);
  m_renderers.push_back(this);
  m_view = nullptr;
  m_renderMode = RenderMode(0);
}

Renderer::~Renderer() { destroyDatas(); }

void Renderer::initDatas() {
  m_graphicDriver = nullptr;
  m_renderingModeFlags = 0;
  m_extendedOptionFlags = 0;
  m_referenceActiveFPS = 0.0f;
  m_informations = false;
  m_forceDegradation = false;
  m_degradationCanOperate = false;
  m_forcedFPS = 0.0f;
  m_degradeToBox = false;
  m_animationState = false;
  const float erase[4] = {0, 0, 0, 1};
  std::copy(erase, erase + 4, m_eraseColor);
  m_userData = nullptr;
  m_globalLight = false;
  m_userRenderFunction = nullptr;
  m_userRenderData = nullptr;
  m_globalCacheMode = 0;
  m_globalCacheModeState = false;
  m_active = false;
  m_borderPainted = false;
}

void Renderer::destroyDatas() {
  m_referenceActiveFPS = 0.0f;
  m_userRenderFunction = nullptr;
  m_userRenderData = nullptr;
  m_userData = nullptr;
  m_graphicDriver = nullptr;
  m_renderingModeFlags = 0;
  m_extendedOptionFlags = 0;
  m_informations = false;
  m_forceDegradation = false;
  m_degradeToBox = false;
  m_animationState = false;
  // Erasing only what was found makes a repeated call harmless to the list. The places of later
  // renderers drop by one, so an index kept for getRenderer may then name another renderer.
  const auto found = std::find(m_renderers.vbegin(), m_renderers.vend(), this);
  if (found != m_renderers.vend()) m_renderers.erase(found);
}

Renderer* Renderer::getRenderer(uint32_t index) {
  return index < uint32_t(m_renderers.size()) ? m_renderers[int(index)] : nullptr;
}

void Renderer::setEraseColor(float* rgba) {
  if (!rgba) return;
  std::copy(rgba, rgba + 4, m_eraseColor);
  // Without a driver the colour is only stored. setGraphicDriver just keeps the pointer and does
  // not send the colour, so it has to be set again afterwards to become the clear colour.
  if (!m_graphicDriver) return;
  MaterialRecord record;
  std::copy(rgba, rgba + 4, record.clearColor);
  record.shininess = 0.0f;
  m_graphicDriver->setRenderState(RS_MATERIAL, 8, &record);
}

void Renderer::getEraseColor(float* rgba) const {
  if (rgba) std::copy(m_eraseColor, m_eraseColor + 4, rgba);
}

// Pure virtual in the class, yet with a body: a derived renderer must still override it, but may
// call this one explicitly.
void Renderer::updateGlobalLight() {}

void Renderer::transformBBox(BoundingBox& out, const BoundingBox& in, const Matrix4f& matrix) {
  EnhancedMathFunctions* math = EnhancedMathFunctions::getCurrent();
  float corners[8][3];
  // All eight corners are needed, because after a rotation the images of min and max alone need
  // not be the extremes. They are copied before out is written, so in and out may be the same box.
  boxCorners(corners, in.getMin().getValue(), in.getMax().getValue());
  for (int k = 0; k < 8; ++k) {
    float transformed[3];
    math->multMatrixVec3f(transformed, matrix.getValue(), corners[k]);
    // The first corner replaces whatever out held and the other seven only enlarge it. Starting
    // with an addition would keep the old contents in the result.
    if (k == 0)
      out.set(Vector3f(transformed));
    else
      out.addInitialized(Vector3f(transformed));
  }
}

void Renderer::setGlobalLightParams(float* position, float* ambient, float* diffuse,
                                    float* specular, float spotExponent) {
  // A null pointer leaves that parameter as it was, while the exponent is overwritten on each
  // call. Nothing is sent to the driver here.
  if (position) std::copy(position, position + 3, m_globalLightPosition);
  if (ambient) std::copy(ambient, ambient + 4, m_globalLightAmbient);
  if (diffuse) std::copy(diffuse, diffuse + 4, m_globalLightDiffuse);
  if (specular) std::copy(specular, specular + 4, m_globalLightSpecular);
  m_globalLightSpotExponent = spotExponent;
}

double Renderer::getCPUTime() { return QsTimer::getElapsedTime(); }

bool Renderer::isBBoxInFrustum(float* min, float* max) {
  if (!min || !max) return false;
  float corners[8][3];
  boxCorners(corners, min, max);
  for (const float* plane : m_frustum) {
    for (const float* c : corners)
      if (plane[0] * c[0] + plane[1] * c[1] + plane[2] * c[2] + plane[3] > 0.0f) return false;
  }
  return true;
}

float Renderer::sphereInFrustum(float* centre, float radius) {
  for (const float* plane : m_frustum) {
    const float d =
        plane[0] * centre[0] + plane[1] * centre[1] + plane[2] * centre[2] + plane[3];
    if (d <= -radius) return 0.0f;
  }
  return radius;
}

void Renderer::drawLine3D(GraphicDriver* driver, float* from, float* to, float* rgb) {
  // The fallback comes before the null test, so a null argument is fine as long as the renderer
  // has a driver of its own.
  driver = getDriverOr(driver);
  if (!driver || !from || !to || !rgb) return;
  currentColor(driver, rgb[0], rgb[1], rgb[2], 1.0f);
  float line[6] = {from[0], from[1], from[2], to[0], to[1], to[2]};
  driver->drawPrimitive(PRIM_LINES, VERTEX_POSITION, 2, line);
}

void Renderer::drawBox3D(GraphicDriver* driver, float* min, float* max, float* rgba) {
  driver = getDriverOr(driver);
  if (!driver || !min || !max || !rgba) return;
  // Both settings are read before they are switched off below, so that the end of the method turns
  // back on only what was on at entry. Reading them later would find them already off.
  const bool texturing = driver->getRenderSettingValue(RS_TEXTURE, 4096) == 1;
  const bool lighting = driver->getRenderSettingValue(RS_LIGHT, 1) == 1;
  currentColor(driver, rgba[0], rgba[1], rgba[2], rgba[3]);
  driver->setRenderState(RS_TEXTURE, 0x800, nullptr);
  driver->setRenderState(RS_LIGHT, 0x2, nullptr);
  if (driver->getDriverInfo().compiledVertexArrays) {
    driver->setRenderState(RS_MODE, 0x4000, nullptr);
    driver->setRenderState(RS_MODE, 0x8000, nullptr);
  }
  float corners[8][3];
  boxCorners(corners, min, max);
  // Hands the eight corners over once. The strips then pass a null vertex pointer and only indices
  // into this data, so corners must stay in scope until the PRIM_DISABLEDATA call ends its use.
  driver->drawIndexedPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, 8, corners, 0, nullptr, 0);
  // One closed outline per face: four corners, then the first again. The first strip, 0 4 7 3 0,
  // runs round the min-x face. Six faces of four edges make 24 segments, so each of the box's 12
  // edges is drawn twice.
  static const uint32_t strips[6][5] = {{0, 4, 7, 3, 0}, {5, 1, 2, 6, 5}, {0, 1, 5, 4, 0},
                                        {2, 3, 7, 6, 2}, {4, 5, 6, 7, 4}, {3, 2, 1, 0, 3}};
  for (const uint32_t* strip : strips)
    driver->drawIndexedPrimitive(PRIM_LINESTRIP, VERTEXTYPE(0), 8, nullptr, 5,
                                 const_cast<uint32_t*>(strip), 0);
  driver->drawIndexedPrimitive(PRIM_DISABLEDATA, VERTEX_POSITION, 0, nullptr, 0, nullptr, 0);
  if (texturing) driver->setRenderState(RS_TEXTURE, 0x1000, nullptr);
  if (lighting) driver->setRenderState(RS_LIGHT, 0x1, nullptr);
}

void Renderer::drawFlatBox3D(GraphicDriver* driver, float* rgba, float* min, float* max) {
  driver = getDriverOr(driver);
  if (!driver || !min || !max || !rgba) return;
  driver->setRenderState(RS_TEXTURE, 0x800, nullptr);
  currentColor(driver, rgba[0], rgba[1], rgba[2], rgba[3]);
  float corners[8][3];
  boxCorners(corners, min, max);
  driver->drawIndexedPrimitive(PRIM_SETDATAONLY, VERTEX_POSITION, 8, corners, 0, nullptr, 0);
  const bool lock = driver->getDriverInfo().compiledVertexArrays;
  if (lock) driver->setRenderState(RS_MODE, 0x4000, nullptr);
  driver->setRenderState(RS_LIGHT, 0x2, nullptr);
  driver->setRenderState(RS_CULLING, 2, nullptr);
  driver->pushTransform();
  // Four corners per face, in the face order of drawBox3D but without the repeated first corner.
  // Each face runs counter-clockwise seen from outside in right-handed axes: 4 5 6 7 goes round
  // the max-z face from (min, min) through (max, min). Keep that direction when changing the
  // table, or the faces will not all be oriented alike.
  static const uint32_t quads[24] = {0, 4, 7, 3, 5, 1, 2, 6, 0, 1, 5, 4,
                                     2, 3, 7, 6, 4, 5, 6, 7, 3, 2, 1, 0};
  driver->drawIndexedPrimitive(PRIM_QUADS, VERTEXTYPE(0), 8, nullptr, 24,
                               const_cast<uint32_t*>(quads), 0);
  driver->popTransform();
  if (lock) driver->setRenderState(RS_MODE, 0x8000, nullptr);
}

void Renderer::setZShifting(GraphicDriver* driver, float shift) {
  driver = getDriverOr(driver);
  if (!driver) return;
  if (shift <= 0.0f) {
    driver->setRenderState(RS_MODE, 0x100, nullptr);
    return;
  }
  // Only whether there is a shift matters, not its size.
  RenderModeRecord record;
  record.offsetFactor = 1.0f;
  record.offsetUnits = 1.0f;
  driver->setRenderState(RS_MODE, 0x80 | 0x40, &record);
}

BasicRenderer::BasicRenderer() = default;

// The light has to be switched off here: the base destructor runs afterwards and clears
// m_graphicDriver.
BasicRenderer::~BasicRenderer() {
  if (m_graphicDriver) {
    LIGHTPACKET packet;
    packet.slot = m_globalLightSlot;
    m_graphicDriver->setRenderState(RS_LIGHT, 0x6, &packet);
  }
  m_globalLightSlot = -1;
  m_camera = nullptr;
  m_floor = nullptr;
}

void BasicRenderer::preDraw() {
  if (m_graphicDriver) m_graphicDriver->setRenderState(RS_MODE, 0x80000, nullptr);
}

// The work is done by the virtual render(), whose base version answers false, so a derived
// renderer must override it for this to succeed.
bool BasicRenderer::drawInteractive() { return m_graphicDriver ? render() : false; }

bool BasicRenderer::drawNonInteractive() {
  if (!m_graphicDriver) return false;
  // Only asks the driver to display; render() is not called on this path.
  m_graphicDriver->display(true);
  return true;
}

void BasicRenderer::updateGlobalLight() {
  if (!m_graphicDriver) return;
  LIGHTPACKET packet;
  packet.slot = m_globalLightSlot;
  packet.directional = false;
  std::copy(m_globalLightPosition, m_globalLightPosition + 3, packet.position);
  // A fourth coordinate of 1 makes this a positional light in OpenGL; 0 would turn the position
  // into a direction.
  packet.position[3] = 1.0f;
  std::copy(m_globalLightAmbient, m_globalLightAmbient + 4, packet.ambient);
  std::copy(m_globalLightDiffuse, m_globalLightDiffuse + 4, packet.diffuse);
  std::copy(m_globalLightSpecular, m_globalLightSpecular + 4, packet.specular);
  // With factors 1, 0 and 0 the attenuation is 1 / (1 + 0d + 0d²) = 1, so the light does not
  // weaken with distance.
  packet.constantAttenuation = 1.0f;
  packet.linearAttenuation = 0.0f;
  packet.quadraticAttenuation = 0.0f;
  packet.spot = false;
  // 180 degrees is OpenGL's value for a light that shines all round instead of in a cone.
  packet.spotCutoff = 180.0f;
  packet.spotExponent = m_globalLightSpotExponent;
  std::copy(m_globalLightDirection, m_globalLightDirection + 3, packet.direction);

  m_graphicDriver->begin3D();
  if (m_globalLight) {
    // A slot of -1 means that no light is set up. On the first pass with the light wanted, slot 0
    // is claimed and switched off with a packet of its own, then set up with the full packet.
    // Later passes skip this and send the new parameters to the slot already held.
    if (m_globalLightSlot == -1) {
      m_globalLightSlot = 0;
      packet.slot = 0;
      LIGHTPACKET off;
      off.slot = 0;
      m_graphicDriver->setRenderState(RS_LIGHT, 0x6, &off);
    }
    m_graphicDriver->setRenderState(RS_LIGHT, 0x5, &packet);
    // The slot is taken back from the packet, so the member follows whatever the packet holds
    // after the call.
    m_globalLightSlot = packet.slot;
  } else if (m_globalLightSlot != -1) {
    // The packet still carries the held slot, so it must be sent before the member returns to -1.
    // Further passes with the light unwanted then send no light command.
    m_graphicDriver->setRenderState(RS_LIGHT, 0x6, &packet);
    m_globalLightSlot = -1;
  }
  m_graphicDriver->end3D();
}
