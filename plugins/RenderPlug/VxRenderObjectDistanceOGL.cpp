/*
 * Draws the handle of a distance parameter from the points and dot flags read from it at each
 * draw, so nothing is kept between draws.
 */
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
  // Bit 0: the second point only; else bit 1: the first only; else both.
  const int32_t flags = param->getDotFlags();
  // Bit 0 wins over bit 1: flags 3 give (false, true), flags 2 give (true, false) and flags 0 give
  // (true, true).
  drawSegmentOnTop(driver, ends, !(flags & 1), (flags & 1) || !(flags & 2));
}
