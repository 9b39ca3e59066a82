/*
 * Draws a point parameter as a mark: its value is taken through the object's matrix, then given to
 * the point renderer with the parameter's own type and colour.
 */
#include "plugins/RenderPlug/VxRenderObjectPointBmpOGL.h"

#include "core/EnhancedMathFunctions.h"
#include "applayer/plugrite/VxToolParams.h"
#include "applayer/plugrite/VxRenderPointFct.h"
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
  // Without this step the mark of a moved object would stay at the untransformed value. The math
  // routine works on bare float arrays, hence the copies on both sides.
  EnhancedMathFunctions::getCurrent()->multAffineMatrixVec3f(q, getTransformationMatrix(), in);
  VxRenderPointFct::renderOnePoint(driver, param->getRenderType(), &param->getRenderColor(),
                                   VxRenderPointFct::PointInput(Vector3f(q[0], q[1], q[2])));
  // The point renderer leaves its point size: back to 1 like every marker.
  markdraw::setLineWidthAndPointSize(driver, 1.0f);
}
