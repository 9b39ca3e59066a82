/*
 * Draws small marks and segments through the graphic driver for views that need them on top of or
 * among their geometry. The helpers wrap the driver calls for vertices, sizes and matrices, and
 * the two larger functions set up light, depth and transforms around them. Both put the depth test
 * back to kDepthLess and pop the light state before they return, so callers that rely on another
 * depth function must set it again.
 */
#include "plugins/RenderPlug/VxMarkDrawingOGL.h"

#include "core/EnhancedMathFunctions.h"

namespace markdraw {

ColorVertex colorVertex(const Vector3f& rgb, const Vector3f& p) {
  return {{rgb.x(), rgb.y(), rgb.z()}, {p.x(), p.y(), p.z()}};
}

void drawVertices(GraphicDriver* driver, PRIMITIVETYPE primitive, VERTEXTYPE vertexType, uint32_t count, void* data) {
  driver->drawPrimitive(primitive, vertexType, count, data);
  // Switches the position and colour arrays off again, so that a later draw does not go on using
  // the caller's data.
  driver->drawPrimitive(PRIM_DISABLEDATA, VERTEX_POSITION, 0, nullptr);
  driver->drawPrimitive(PRIM_DISABLEDATA, VERTEX_FLOATCOLOR, 0, nullptr);
}

void setLineWidthAndPointSize(GraphicDriver* driver, float size) {
  driver->setRenderState(RS_MODE, kLineWidthAndPointSize, &size);
}

void readMatrix(GraphicDriver* driver, COREDATATYPE which, float* m) {
  // The identity stands when the driver has no matrix to give.
  for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
  void* out = m;
  driver->lockCoreData(which, kReadMatrix, &out, nullptr, nullptr);
  driver->unlockCoreData();
}

void drawSegmentOnTop(GraphicDriver* driver, ColorVertex ends[2], bool firstDot, bool secondDot) {
  driver->pushRenderingState(RS_LIGHT);
  driver->setRenderState(RS_LIGHT, kLightingOff, nullptr);
  driver->setRenderState(RS_DEPTH, kDepthTestOn, nullptr);
  // Lets the segment and its dots show through geometry in front of them.
  driver->setRenderState(RS_DEPTH, kDepthAlways, nullptr);
  drawVertices(driver, PRIM_LINES, VERTEX_COLOR_POSITION, 2, ends);
  setLineWidthAndPointSize(driver, 5.0f);
  // With one dot, a single vertex is drawn from the address of the end that wants it; with two,
  // both are read from ends[0] on.
  if (firstDot || secondDot)
    drawVertices(driver, PRIM_POINTS, VERTEX_COLOR_POSITION, firstDot && secondDot ? 2 : 1,
                 firstDot ? &ends[0] : &ends[1]);
  setLineWidthAndPointSize(driver, 1.0f);
  driver->setRenderState(RS_DEPTH, kDepthLess, nullptr);
  driver->popRenderingState();
}

}  // namespace markdraw

// Draws the vertices around the projection of p, as offsets in device coordinates, so the mark
// keeps its size at any distance. An offset of 0.1 in x is a twentieth of the viewport's width,
// which runs from -1 to 1.
void drawScreenMark(GraphicDriver* driver, PRIMITIVETYPE primitive, VERTEXTYPE vertexType, uint32_t count,
                    void* data, const Vector3f& p) {
  using namespace markdraw;
  driver->pushRenderingState(RS_LIGHT);
  driver->setRenderState(RS_LIGHT, kLightingOff, nullptr);
  driver->setRenderState(RS_DEPTH, kDepthLessOrEqual, nullptr);
  EnhancedMathFunctions* math = EnhancedMathFunctions::getCurrent();
  float modelView[16], projection[16];
  // Both matrices have to be read before they are replaced by the identity below.
  readMatrix(driver, CORE_MODELVIEWMATRIX, modelView);
  const float point[3] = {p.x(), p.y(), p.z()};
  float eye[3], device[3];
  math->multAffineMatrixVec3f(eye, modelView, point);
  readMatrix(driver, CORE_PROJECTIONMATRIX, projection);
  math->multMatrixVec3f(device, projection, eye);
  float translate[16];
  math->setTranslate(translate, device);

  driver->setTransformMode(TRANSFORM_PROJECTION);
  driver->pushTransform();
  driver->setIdentity();
  driver->setTransformMode(TRANSFORM_MODELVIEW);
  driver->pushTransform();
  driver->setIdentity();
  driver->multMatrix(translate);
  drawVertices(driver, primitive, vertexType, count, data);
  driver->setTransformMode(TRANSFORM_PROJECTION);
  driver->popTransform();
  // The modelview stack is popped last, which leaves the driver in modelview mode.
  driver->setTransformMode(TRANSFORM_MODELVIEW);
  driver->popTransform();
  driver->setRenderState(RS_DEPTH, kDepthLess, nullptr);
  driver->popRenderingState();
}
