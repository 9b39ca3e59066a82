/*
 * Turns a tangent parameter into two coloured vertices and hands them to the shared mark-drawing
 * helpers, with one flag for each end that says whether it gets a dot.
 */
#include "plugins/RenderPlug/VxRenderObjectTangentOGL.h"

#include "applayer/plugrite/VxToolParams.h"
#include "plugins/RenderPlug/VxMarkDrawingOGL.h"

VxRenderObjectTangentOGL::VxRenderObjectTangentOGL() = default;
VxRenderObjectTangentOGL::~VxRenderObjectTangentOGL() = default;

// Nothing to update: draw reads the points and the dot mode afresh each time.
void VxRenderObjectTangentOGL::paramChanged(VxParam*, int32_t) {}

void VxRenderObjectTangentOGL::draw(GraphicDriver* driver, VxRenderObjectManager*) {
  using namespace markdraw;
  VxTangentParam* tangent = getTangentParam();
  if (!driver || !tangent) return;
  setDriver(driver);
  const Vector3f& white = Color::WHITE;
  ColorVertex ends[2] = {colorVertex(white, tangent->getStartPoint()), colorVertex(white, tangent->getEndPoint())};
  // Mode 0: both ends; 1: the end point; 2: the start point; other: none.
  const int32_t mode = tangent->getDotMode();
  drawSegmentOnTop(driver, ends, mode == 0 || mode == 2, mode == 0 || mode == 1);
}
