#include "plugins/RenderPlug/VxRenderObjectTangentOGL.h"

#include "applayer/plugrite/VxToolParams.h"
#include "plugins/RenderPlug/VxMarkDrawingOGL.h"

VxRenderObjectTangentOGL::VxRenderObjectTangentOGL() = default;
VxRenderObjectTangentOGL::~VxRenderObjectTangentOGL() = default;

void VxRenderObjectTangentOGL::paramChanged(VxParam*, int32_t) {}

void VxRenderObjectTangentOGL::draw(GraphicDriver* driver, VxRenderObjectManager*) {
  using namespace markdraw;
  VxTangentParam* tangent = getTangentParam();
  if (!driver || !tangent) return;
  setDriver(driver);
  const Vector3f& white = Color::WHITE;
  ColorVertex ends[2] = {colorVertex(white, tangent->getStartPoint()), colorVertex(white, tangent->getEndPoint())};
  driver->pushRenderingState(RS_LIGHT);
  driver->setRenderState(RS_LIGHT, kLightingOff, nullptr);
  driver->setRenderState(RS_DEPTH, kDepthTestOn, nullptr);
  driver->setRenderState(RS_DEPTH, kDepthAlways, nullptr);
  drawVertices(driver, PRIM_LINES, VERTEX_COLOR_POSITION, 2, ends);
  setLineWidthAndPointSize(driver, 5.0f);
  switch (tangent->getDotMode()) {
    case 0: drawVertices(driver, PRIM_POINTS, VERTEX_COLOR_POSITION, 2, ends); break;
    case 1: drawVertices(driver, PRIM_POINTS, VERTEX_COLOR_POSITION, 1, &ends[1]); break;
    case 2: drawVertices(driver, PRIM_POINTS, VERTEX_COLOR_POSITION, 1, &ends[0]); break;
    default: break;
  }
  setLineWidthAndPointSize(driver, 1.0f);
  driver->setRenderState(RS_DEPTH, kDepthLess, nullptr);
  driver->popRenderingState();
}
