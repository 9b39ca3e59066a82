/*
 * Turns the support direction of a sweep-scale parameter across the view, then hands the parameter
 * to a temporary distance drawer. The support is worked out anew from the current model-view
 * matrix at each draw, so it follows the camera.
 */
#include "plugins/RenderPlug/VxRenderObjectSweepScaleOGL.h"

#include "core/EnhancedMathFunctions.h"
#include "applayer/plugrite/VxToolParams.h"
#include "plugins/RenderPlug/VxMarkDrawingOGL.h"
#include "plugins/RenderPlug/VxRenderObjectDistanceOGL.h"

namespace {

// p carried by the affine matrix m, as a point.
Vector3f sweepViewPoint(const float* m, const Vector3f& p) {
  const float in[3] = {p.x(), p.y(), p.z()};
  float out[3];
  EnhancedMathFunctions::getCurrent()->multAffineMatrixVec3f(out, m, in);
  return Vector3f(out[0], out[1], out[2]);
}

}  // namespace

VxRenderObjectSweepScaleOGL::VxRenderObjectSweepScaleOGL() = default;
VxRenderObjectSweepScaleOGL::~VxRenderObjectSweepScaleOGL() = default;

void VxRenderObjectSweepScaleOGL::paramChanged(VxParam*, int32_t) {}

void VxRenderObjectSweepScaleOGL::draw(GraphicDriver* driver, VxRenderObjectManager* manager) {
  // The matrices are read through the driver: without one there is nothing to draw with.
  if (!driver) return;
  float modelView[16], inverse[16];
  markdraw::readMatrix(driver, CORE_MODELVIEWMATRIX, modelView);
  EnhancedMathFunctions::getCurrent()->inverseAffine(inverse, modelView);
  Vector3f view = sweepViewPoint(inverse, Vector3f(0.0f, 0.0f, -1.0f));
  view.normalize();

  VxParam* param = getParam();
  if (VxSweepScaleParam* sweep = VxSweepScaleParam::cast(param)) {
    const Vector3f& w = sweep->getDirection();
    Vector3f side = view ^ w;
    // The returned length is near zero when view and sweep are parallel: (0, 0, -1) and (0, 0, 1)
    // cross to zero. With up (0, 1, 0) the fallback gives (1, 0, 0).
    if (side.normalize() < 0.0001f) {
      Vector3f up = sweepViewPoint(inverse, Vector3f(0.0f, 1.0f, 0.0f));
      up.normalize();
      side = up ^ w;
    }
    // The support must be stored before the distance drawer below reads the parameter.
    sweep->modifSupport(side);
  }

  VxRenderObjectDistanceOGL distance;
  distance.setParam(param);
  distance.draw(driver, manager);
}
