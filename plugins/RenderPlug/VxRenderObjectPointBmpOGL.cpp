#include "plugins/RenderPlug/VxRenderObjectPointBmpOGL.h"

#include "core/EnhancedMathFunctions.h"
#include "applayer/plugrite/VxToolParams.h"
#include "plugins/RenderPlug/VxMarkDrawingOGL.h"

VxRenderObjectPointBmpOGL::VxRenderObjectPointBmpOGL() = default;
VxRenderObjectPointBmpOGL::~VxRenderObjectPointBmpOGL() = default;

void VxRenderObjectPointBmpOGL::paramChanged(VxParam*, int32_t) {}

void VxRenderObjectPointBmpOGL::draw(GraphicDriver* driver, VxRenderObjectManager*) {
  VxPointParam* param = getPointParam();
  if (!driver || !param) return;
  setDriver(driver);
  const Vector3f& p = param->getValue();
  const float in[3] = {p.x(), p.y(), p.z()};
  float q[3];
  EnhancedMathFunctions::getCurrent()->multAffineMatrixVec3f(q, getTransformationMatrix(), in);
  markdraw::drawPointMark(driver, param->getRenderType(), &param->getRenderColor(), Vector3f(q[0], q[1], q[2]));
}
