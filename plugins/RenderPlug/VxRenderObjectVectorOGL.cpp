/*
 * Draws one vector parameter as immediate-mode OpenGL, over whatever the depth buffer holds. The
 * display type is turned into a set of flags, and the draw then emits a segment, end dots or both
 * between a group of driver state changes and their undoing. Parameter changes need no work,
 * because both points are read afresh at each draw.
 */
#include "plugins/RenderPlug/VxRenderObjectVectorOGL.h"

#include <GL/glew.h>

#include "core/Color.h"
#include "gldriver/GraphicDriver.h"
#include "applayer/plugrite/VxParam.h"

namespace {

// Render-state commands of the driver.
constexpr uint32_t kLineWidthAndPointSize = 32;
constexpr uint32_t kDepthTestOn = 1;
constexpr uint32_t kDepthLess = 128;
constexpr uint32_t kDepthAlways = 8192;
constexpr uint32_t kLightingOff = 2;

struct VectorLook {
  bool segment;
  bool startDot;
  bool endDot;
};

// Types 4 and 8 look the same. An unlisted type yields no primitives, though draw still sets and
// restores its states.
VectorLook lookOf(int32_t displayType) {
  switch (displayType) {
    case 0: return {false, true, true};
    case 1: return {false, true, false};
    case 2: return {false, false, true};
    case 4:
    case 8: return {true, true, true};
    default: return {false, false, false};
  }
}

}  // namespace

VxRenderObjectVectorOGL::VxRenderObjectVectorOGL() = default;
VxRenderObjectVectorOGL::~VxRenderObjectVectorOGL() = default;

void VxRenderObjectVectorOGL::paramChanged(VxParam*, int32_t) {}

void VxRenderObjectVectorOGL::draw(GraphicDriver* driver, VxRenderObjectManager*) {
  setDriver(driver);
  VxVectorParam* param = getVectorParam();
  if (!driver || !param) return;
  driver->pushRenderingState(RS_LIGHT);
  // With lighting off the current colour reaches the screen directly.
  driver->setRenderState(RS_LIGHT, kLightingOff, nullptr);
  driver->setRenderState(RS_DEPTH, kDepthTestOn, nullptr);
  // Every fragment passes the depth comparison, so geometry drawn earlier cannot hide the vector.
  driver->setRenderState(RS_DEPTH, kDepthAlways, nullptr);
  const VectorLook look = lookOf(param->getDisplayType());
  const Vector3f& start = param->getStartPoint();
  const Vector3f& end = param->getEndPoint();
  const GLfloat startXyz[3] = {start.x(), start.y(), start.z()};
  const GLfloat endXyz[3] = {end.x(), end.y(), end.z()};
  if (look.segment) {
    const Vector3f& green = Color::GREEN;
    const GLfloat rgb[3] = {green.x(), green.y(), green.z()};
    glColor3fv(rgb);
    glBegin(GL_LINES);
    glVertex3fv(startXyz);
    glVertex3fv(endXyz);
    glEnd();
  }
  float size = 5.0f;
  driver->setRenderState(RS_MODE, kLineWidthAndPointSize, &size);
  // The dots take the current colour: green after a segment.
  if (look.startDot || look.endDot) {
    glBegin(GL_POINTS);
    if (look.startDot) glVertex3fv(startXyz);
    if (look.endDot) glVertex3fv(endXyz);
    glEnd();
  }
  size = 1.0f;
  driver->setRenderState(RS_MODE, kLineWidthAndPointSize, &size);
  // Size and depth comparison are put back explicitly, since the push above names only RS_LIGHT.
  driver->setRenderState(RS_DEPTH, kDepthLess, nullptr);
  driver->popRenderingState();
}
