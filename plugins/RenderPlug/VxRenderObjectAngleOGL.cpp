#include "plugins/RenderPlug/VxRenderObjectAngleOGL.h"

#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Operation/Primitives/VxPrimitiveCircleBuilder.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "applayer/plugrite/VxToolParams.h"
#include "plugins/RenderPlug/VxMarkDrawingOGL.h"

#include <cmath>

namespace {

// The end mark: a closed white rectangle 0.008 x 0.010 in normalized device units.
constexpr markdraw::ColorVertex kAngleEndMark[5] = {{{1, 1, 1}, {-0.004f, -0.005f, 0}},
                                                    {{1, 1, 1}, {-0.004f, 0.005f, 0}},
                                                    {{1, 1, 1}, {0.004f, 0.005f, 0}},
                                                    {{1, 1, 1}, {0.004f, -0.005f, 0}},
                                                    {{1, 1, 1}, {-0.004f, -0.005f, 0}}};

// The end of the end leg: 1.25 times its own length, or as long as the start leg's when it is
// shorter (the centre itself for an end on the centre).
Vector3f angleEndLeg(const Vector3f& c, const Vector3f& s, const Vector3f& e) {
  const float ls = (s - c).norm();
  const float le = (e - c).norm();
  if (ls > le) return le != 0.0f ? c + (e - c) * (1.25f * ls / le) : c;
  return c + (e - c) * 1.25f;
}

}  // namespace

VxRenderObjectAngleOGL::VxRenderObjectAngleOGL() = default;
VxRenderObjectAngleOGL::~VxRenderObjectAngleOGL() = default;

void VxRenderObjectAngleOGL::paramChanged(VxParam*, int32_t) {}

void VxRenderObjectAngleOGL::draw(GraphicDriver* driver, VxRenderObjectManager*) {
  using namespace markdraw;
  VxAngleParam* param = getAngleParam();
  if (!driver || !param) return;
  setDriver(driver);
  const Vector3f c = param->getCenter(), s = param->getStart(), e = param->getEnd();
  Vector3f u = s - c, n = param->getNormal();
  const float r = u.normalize();
  n.normalize();

  // A start on the centre has no direction to start the arc from: the legs only.
  VxPolylineData arc;
  if (r > 0.0f) {
    VxPrimitiveCircleBuilder::ArcEllipse record;
    record.radiusX = record.radiusY = r / 6.0f;
    record.xAxis = u;
    record.normal = n;
    record.center = c;
    record.startAngle = 0.0f;
    record.endAngle = param->getValue() * float(M_PI / 180.0);
    VxPrimitiveCircleBuilder::makeArcEllipse(arc, record, 2, 4);
  }
  Vector3f legs[3] = {c + (s - c) * 1.25f, c, angleEndLeg(c, s, e)};

  Color colour = VxRenderSettings::getParamColor();
  driver->setRenderState(RS_LIGHT, kLightingOff, nullptr);
  driver->setRenderState(RS_TEXTURE, kTexture2DOff, nullptr);
  driver->setRenderState(RS_DEPTH, kDepthTestOn, nullptr);
  driver->setRenderState(RS_DEPTH, kDepthAlways, nullptr);
  driver->setRenderState(RS_MATERIAL, kCurrentColor, &colour);
  if (arc.getNumPoints() > 0)
    drawVertices(driver, PRIM_LINESTRIP, VERTEX_POSITION, uint32_t(arc.getNumPoints()),
                          const_cast<Vector3f*>(arc.getPoints()));
  drawVertices(driver, PRIM_LINESTRIP, VERTEX_POSITION, 3, legs);
  driver->setRenderState(RS_DEPTH, kDepthLess, nullptr);

  ColorVertex mark[5];
  for (int i = 0; i < 5; ++i) mark[i] = kAngleEndMark[i];
  drawScreenMark(driver, PRIM_LINESTRIP, VERTEX_COLOR_POSITION, 5, mark, e);
}
