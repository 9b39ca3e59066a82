#include "framework/views/RulerFeed.h"

#include "core/BoundingBox.h"
#include "core/Color.h"
#include "core/Intersection.h"
#include "core/Matrix4f.h"
#include "core/QsLine.h"
#include "framework/foundation/FStringConvert.h"
#include "framework/foundation/Framework.h"
#include "framework/views/CameraView.h"
#include "framework/views/FDraw.h"
#include "gldriver/RenderRecords.h"
#include "kernel/KString.h"

#include <cmath>
#include <limits>

Vector3f RulerFeed::m_globalFrameX(1, 0, 0);
Vector3f RulerFeed::m_globalFrameY(0, 1, 0);
Vector3f RulerFeed::m_globalFrameZ(0, 0, 1);
int RulerFeed::m_globalModeOrient = RulerFeed::e_modeFrame;
int RulerFeed::m_globalPlaneType = RulerFeed::YZ;

namespace {

Vector3f normalised(const Vector3f& v) {
  Vector3f n = v;
  n.normalize();
  return n;
}

}  // namespace

void RulerFeed::setGlobalFrameOrient(const Vector3f& x, const Vector3f& y, const Vector3f& z) {
  m_globalFrameX = normalised(x);
  m_globalFrameY = normalised(y);
  m_globalFrameZ = normalised(z);
  m_globalModeOrient = e_modeFrame;
}

void RulerFeed::setGlobalFrameByFixingPlaneType(const int* type) {
  if (type) m_globalPlaneType = *type;
  m_globalModeOrient = e_modeFixedPlaneType;
}

void RulerFeed::makeCurrentRulerUseGlobalOrient(bool update) {
  RulerFeed* ruler = Framework::getCurrentRulerFeed();
  if (ruler && ruler->getAllowChangeFrameOrient()) ruler->useGlobalFrameOrient(update);
}

void RulerFeed::useGlobalFrameOrient(bool) {
  m_frameX = m_globalFrameX;
  m_frameY = m_globalFrameY;
  m_frameZ = m_globalFrameZ;
  m_modeOrient = m_globalModeOrient;
  if (m_modeOrient == e_modeFixedPlaneType) m_planeType = m_globalPlaneType;
}

int RulerFeed::findPlaneType(const Vector3f& x, const Vector3f& y, const Vector3f& z,
                             const Vector3f& n) {
  const float dx = std::fabs(n.dot(x));
  const float dy = std::fabs(n.dot(y));
  const float dz = std::fabs(n.dot(z));
  if (dz >= dx && dz >= dy) return XY;
  if (dy >= dx) return XZ;
  return YZ;
}

float RulerFeed::getWorldLengthFromPixelAtPoint(const CameraView* camera, float pixels,
                                                const Vector3f& point) {
  return camera ? camera->getWorldLengthFromPixelAtPoint(pixels, point) : 0.0f;
}

void RulerFeed::clipInViewingVolume(Vector3f& from, Vector3f& to, const Vector3f& point,
                                    const Vector3f& dir, const CameraView& camera) {
  const Matrix4f& matrix = camera.getMatrix();
  const Vector3f a = matrix * point;
  const Vector3f b = matrix * (point + dir * 100.0f);
  QsLine line;
  line.origin = a;
  line.direction = b - a;
  line.direction.normalize();
  const BoundingBox volume(Vector3f(-1.001f, -1.001f, -1.001f), Vector3f(1.001f, 1.001f, 1.001f));
  float tIn = 0.0f;
  float tOut = 0.0f;
  interLineBoundingBox(tIn, tOut, line, volume);
  if (tIn == std::numeric_limits<float>::epsilon()) tIn = 0.0f;
  if (tOut == std::numeric_limits<float>::max()) tOut = 0.0f;
  if (tIn == 0.0f && tOut == 0.0f) {
    tIn = -2.0f;
    tOut = 2.0f;
  }
  const Matrix4f& inverse = camera.getInverseMatrix();
  from = inverse * (line.origin + line.direction * tIn);
  to = inverse * (line.origin + line.direction * tOut);
}

namespace {

// One edge pair of a framed label: offset 0 centres, a negative offset ends the box at
// anchor + offset, a positive one starts it there.
void labelEdges(float anchor, float offset, float size, float& low, float& high) {
  if (offset == 0.0f) {
    low = anchor - size / 2.0f - 3.0f;
    high = anchor + size / 2.0f + 3.0f;
  } else if (offset < 0.0f) {
    high = anchor + offset;
    low = high - size - 6.0f;
  } else {
    low = anchor + offset;
    high = low + size + 6.0f;
  }
}

void setCurrentColour(GraphicDriver& driver, const Color& colour) {
  MaterialRecord material;
  const Vector3f& rgb = colour.getColor3f();
  material.currentColor[0] = rgb.x();
  material.currentColor[1] = rgb.y();
  material.currentColor[2] = rgb.z();
  material.currentColor[3] = colour.getAlpha();
  driver.setRenderState(RS_MATERIAL, 16, &material);
}

}  // namespace

void RulerFeed::drawEncapsulatedText(const wxString& text, const Vector2s& anchor,
                                     const Vector2s& offset, const Color& textColour,
                                     const Color& fill, const Color& frame, CameraView* camera,
                                     GraphicDriver* driver) {
  if (!camera || !driver) return;
  const KString label = toKString(text);
  float w = 0.0f;
  float h = 0.0f;
  driver->printSize(w, h, 0.0f, 0.0f, 0.0f, 1.0f, label);
  float left, right, top, bottom;
  labelEdges(anchor.x(), offset.x(), w, left, right);
  labelEdges(anchor.y(), offset.y(), h, top, bottom);

  const Vector2s viewport = camera->getViewportSize();
  if (viewport.x() <= 0 || viewport.y() <= 0) return;
  auto nx = [&](float x) { return 2.0f * x / float(viewport.x()) - 1.0f; };
  auto ny = [&](float y) { return 1.0f - 2.0f * y / float(viewport.y()); };
  const float x0 = nx(left), x1 = nx(right), y0 = ny(top), y1 = ny(bottom);

  driver->pushRenderingState(RS_LIGHT);
  driver->setTransformMode(TRANSFORM_PROJECTION);
  driver->pushTransform();
  driver->setIdentity();
  driver->setTransformMode(TRANSFORM_MODELVIEW);
  driver->pushTransform();
  driver->setIdentity();
  driver->setRenderState(RS_CULLING, 2, nullptr);
  driver->setRenderState(RS_LIGHT, 2, nullptr);
  driver->setRenderState(RS_DEPTH, 1, nullptr);
  driver->setRenderState(RS_DEPTH, 8192, nullptr);
  driver->setRenderState(RS_BLEND, 2, nullptr);
  driver->setRenderState(RS_MODE, 2048, nullptr);
  float outline[5 * 3] = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0, x0, y0, 0};
  setCurrentColour(*driver, fill);
  driver->drawPrimitive(PRIM_QUADS, VERTEX_POSITION, 4, outline);
  setCurrentColour(*driver, frame);
  driver->drawPrimitive(PRIM_LINESTRIP, VERTEX_POSITION, 5, outline);
  driver->setTransformMode(TRANSFORM_PROJECTION);
  driver->popTransform();
  driver->setTransformMode(TRANSFORM_MODELVIEW);
  driver->popTransform();
  driver->setRenderState(RS_DEPTH, 128, nullptr);
  driver->popRenderingState();
  Color colour = textColour;
  driver->print(left + 3.0f, std::max(top, bottom) - 3.0f, 0.0f, 1.0f, colour, label);
  driver->setRenderState(RS_BLEND, 1, nullptr);
}

void RulerFeed::drawEncapsulatedText(const wxString& text, const Vector3f& anchor,
                                     const Vector2s& offset, const Color& textColour,
                                     const Color& fill, const Color& frame, CameraView* camera,
                                     GraphicDriver* driver) {
  if (!camera) return;
  drawEncapsulatedText(text, camera->world2window(anchor), offset, textColour, fill, frame,
                       camera, driver);
}

void RulerFeed::draw2DPrimitive(GraphicDriver* driver, PRIMITIVETYPE type, VERTEXTYPE vertexType,
                                uint32_t count, void* vertices, const Vector3f& position) {
  FDraw::drawScreenAnchored(driver, type, vertexType, count, vertices, position);
}
