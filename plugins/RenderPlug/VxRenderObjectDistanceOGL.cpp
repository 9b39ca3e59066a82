#include "plugins/RenderPlug/VxRenderObjectDistanceOGL.h"

#include "applayer/plugrite/VxToolParams.h"
#include "plugins/RenderPlug/VxMarkDrawingOGL.h"

VxRenderObjectDistanceOGL::VxRenderObjectDistanceOGL() = default;
VxRenderObjectDistanceOGL::~VxRenderObjectDistanceOGL() = default;

void VxRenderObjectDistanceOGL::paramChanged(VxParam*, int32_t) {}

void VxRenderObjectDistanceOGL::draw(GraphicDriver* driver, VxRenderObjectManager*) {
  using namespace markdraw;
  VxDistanceParam* param = getDistanceParam();
  if (!driver || !param) return;
  setDriver(driver);
  const Vector3f& red = Color::RED;
  ColorVertex ends[2] = {colorVertex(red, param->getFirstPoint()), colorVertex(red, param->getSecondPoint())};
  driver->pushRenderingState(RS_LIGHT);
  driver->setRenderState(RS_LIGHT, kLightingOff, nullptr);
  driver->setRenderState(RS_DEPTH, kDepthTestOn, nullptr);
  driver->setRenderState(RS_DEPTH, kDepthAlways, nullptr);
  drawVertices(driver, PRIM_LINES, VERTEX_COLOR_POSITION, 2, ends);
  setLineWidthAndPointSize(driver, 5.0f);
  const int32_t flags = param->getDotFlags();
  if (flags & 1)
    drawVertices(driver, PRIM_POINTS, VERTEX_COLOR_POSITION, 1, &ends[1]);
  else if (flags & 2)
    drawVertices(driver, PRIM_POINTS, VERTEX_COLOR_POSITION, 1, &ends[0]);
  else
    drawVertices(driver, PRIM_POINTS, VERTEX_COLOR_POSITION, 2, ends);
  setLineWidthAndPointSize(driver, 1.0f);
  driver->setRenderState(RS_DEPTH, kDepthLess, nullptr);
  driver->popRenderingState();
}
