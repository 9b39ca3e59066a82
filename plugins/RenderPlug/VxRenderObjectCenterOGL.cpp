#include "plugins/RenderPlug/VxRenderObjectCenterOGL.h"

#include "plugins/RenderPlug/VxMarkDrawingOGL.h"

VxRenderObjectCenterOGL::VxRenderObjectCenterOGL() = default;
VxRenderObjectCenterOGL::~VxRenderObjectCenterOGL() = default;

void VxRenderObjectCenterOGL::draw(GraphicDriver* driver, VxRenderObjectManager*) {
  if (!driver) return;
  markdraw::drawPointMark(driver, 8, &getColor(), getCenter());
}
