#include "plugins/RenderPlug/VxRenderObjectCenterOGL.h"

#include "applayer/plugrite/VxRenderPointFct.h"
#include "plugins/RenderPlug/VxMarkDrawingOGL.h"

VxRenderObjectCenterOGL::VxRenderObjectCenterOGL() = default;
VxRenderObjectCenterOGL::~VxRenderObjectCenterOGL() = default;

void VxRenderObjectCenterOGL::draw(GraphicDriver* driver, VxRenderObjectManager*) {
  if (!driver) return;
  VxRenderPointFct::renderOnePoint(driver, VxRenderPointFct::e_handle, &getColor(),
                                   VxRenderPointFct::PointInput(getCenter()));
  // The point renderer leaves its point size: back to 1 like every marker.
  markdraw::setLineWidthAndPointSize(driver, 1.0f);
}
