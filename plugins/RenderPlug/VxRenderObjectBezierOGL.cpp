/*
 * Draws one Bezier control point as a white line through its tangent handles, with a point mark on
 * each end that exists, over whatever the scene already holds. The parameter's type decides which
 * sides have a tangent; positions are transformed here once and shared by line and marks.
 */
#include "plugins/RenderPlug/VxRenderObjectBezierOGL.h"

#include "core/EnhancedMathFunctions.h"
#include "applayer/plugrite/VxRenderPointFct.h"
#include "applayer/plugrite/VxToolParams.h"
#include "plugins/RenderPlug/VxMarkDrawingOGL.h"

VxRenderObjectBezierOGL::VxRenderObjectBezierOGL() = default;
VxRenderObjectBezierOGL::~VxRenderObjectBezierOGL() = default;

void VxRenderObjectBezierOGL::paramChanged(VxParam*, int32_t) {}

void VxRenderObjectBezierOGL::draw(GraphicDriver* driver, VxRenderObjectManager*) {
  using namespace markdraw;
  VxBezierParam* param = getBezierParam();
  if (!driver || !param) return;
  setDriver(driver);
  const int32_t type = param->getType();
  // Leaves before the rendering state is pushed, so push and pop stay paired.
  if (type == VxBezierControl::e_closure) return;
  const bool left = VxBezierControl::hasLeftTan(type);
  const bool right = VxBezierControl::hasRightTan(type);
  const Vector3f& p = param->getPoint();
  // The left tangent is subtracted and the right one added: a point at x = 2 with both tangents 1
  // along x gives 1, 2, 3. A missing side falls back on the point itself, so the strip keeps three
  // vertices with one segment of no length.
  const Vector3f handle[3] = {left ? p - param->getLeftTgt() : p, p, right ? p + param->getRightTgt() : p};
  const float* m = getTransformationMatrix();
  ColorVertex vertices[3];
  Vector3f placed[3];
  for (int i = 0; i < 3; ++i) {
    const float in[3] = {handle[i].x(), handle[i].y(), handle[i].z()};
    float out[3];
    EnhancedMathFunctions::getCurrent()->multAffineMatrixVec3f(out, m, in);
    placed[i] = Vector3f(out[0], out[1], out[2]);
    vertices[i] = colorVertex(Color::WHITE, placed[i]);
  }
  driver->pushRenderingState(RS_LIGHT | RS_DEPTH);
  driver->setRenderState(RS_LIGHT, kLightingOff, nullptr);
  driver->setRenderState(RS_DEPTH, kDepthTestOn, nullptr);
  driver->setRenderState(RS_DEPTH, kDepthAlways, nullptr);
  setLineWidthAndPointSize(driver, 1.0f);
  drawVertices(driver, PRIM_LINESTRIP, VERTEX_COLOR_POSITION, 3, vertices);
  VxRenderPointFct::getObject()->beginPoints(driver);
  const VxRenderPointFct::PointInput ends[3] = {VxRenderPointFct::PointInput(placed[0]),
                                                VxRenderPointFct::PointInput(placed[1]),
                                                VxRenderPointFct::PointInput(placed[2])};
  // Without this test a missing side would put a handle mark on the control point, where its
  // position has collapsed.
  if (left) VxRenderPointFct::getObject()->renderPoint(driver, VxRenderPointFct::e_handle, nullptr, &ends[0]);
  VxRenderPointFct::getObject()->renderPoint(driver, VxRenderPointFct::e_control, nullptr, &ends[1]);
  if (right) VxRenderPointFct::getObject()->renderPoint(driver, VxRenderPointFct::e_handle, nullptr, &ends[2]);
  VxRenderPointFct::getObject()->endPoints(driver);
  // The point renderer leaves its point size: line width and point size stay at 1.
  setLineWidthAndPointSize(driver, 1.0f);
  driver->popRenderingState();
}
