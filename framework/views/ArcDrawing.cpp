/*
 * Computes the points of a circular arc and draws them as a line strip with a label. A feedback
 * object's draw goes through drawArc to the static immediateDraw, which gets its points and label
 * anchor from arcPoints. Drawing changes the driver's depth and line states and sets them again at
 * the end, so the steps between beginDrawing and endDrawing must stay paired.
 */
#include "framework/views/ArcDrawing.h"

#include "core/EnhancedMathFunctions.h"
#include "core/MatRot4f.h"
#include "core/Vector2s.h"
#include "framework/foundation/FStringConvert.h"
#include "framework/foundation/Framework.h"
#include "framework/views/ArcFeed.h"
#include "framework/views/CameraView.h"
#include "framework/views/ViewsInternal.h"
#include "gldriver/GraphicDriver.h"
#include "gldriver/RenderRecords.h"

using ViewsInternal::kDepthAlways;
using ViewsInternal::kDepthLess;
using ViewsInternal::kDepthWritesOff;
using ViewsInternal::kDepthWritesOn;
using ViewsInternal::kLightMask;
using ViewsInternal::kStippleOff;
using ViewsInternal::setLineWidth;

namespace {

// Counted from 0: twelve of the 24 steps lead to half the sweep, the arc's middle.
constexpr int kAnchorIndex = 12;

}  // namespace

std::vector<Vector3f> arcPoints(const Vector3f& centre, const Vector3f& baseVector,
                                const Vector3f& axis, float angleDegrees, float radiusScale,
                                Vector3f* labelAnchor) {
  // The sweep in single precision from pi in double precision and 1/180 in single precision.
  const float r180 = 1.0f / 180.0f;
  // For 90 degrees the sweep is about 1.5708 radians and the step about 0.0654.
  const float sweep = float(double(angleDegrees) * 3.14159265358979323846 * double(r180));
  const float step = sweep / 24.0f;
  Vector3f radius = baseVector;
  const float length = radius.normalize();
  radius = radius * (length * radiusScale);

  EnhancedMathFunctions* math = EnhancedMathFunctions::getCurrent();
  // The radius is turned as a direction, without the centre, which is therefore added afterwards.
  auto pointAt = [&](float t) {
    const MatRot4f rotation(axis, t, centre);
    Vector3f turned;
    math->multAffineMatrixVec3fAsDir(turned.getValue(), rotation.getValue(), radius.getValue());
    return turned + centre;
  };
  std::vector<Vector3f> points;
  // The step is 0 for a zero sweep: one point, then the loop ends on t == sweep.
  for (float t = 0.0f; t <= sweep; t += step) {
    points.push_back(pointAt(t));
    if (labelAnchor && points.size() == kAnchorIndex + 1) *labelAnchor = points.back();
    if (t == sweep) break;
    // A sweep so small that its step vanishes would never end.
    if (t + step == t) break;
  }
  // Closes the arc when rounding carries t past the sweep before the last step. It also keeps the
  // list from being empty, which immediateDraw needs for front() and back().
  points.push_back(pointAt(sweep));
  return points;
}

void ArcFeed::drawArc() {
  float radiusScale = 1.0f;
  immediateDraw(getCurrentGraphicDriver(), m_centre, m_baseVector, m_rotationAxis, m_angle,
                m_arcColour, m_arcPattern, m_penSize, radiusScale, m_label, m_labelColour,
                nullptr, nullptr, nullptr);
}

void ArcFeed::immediateDraw(GraphicDriver* driver, Vector3f& centre, Vector3f& baseVector,
                            Vector3f& axis, float& angle, Color& arcColour, int&, int& penSize,
                            float& radiusScale, wxString& label, Color& labelColour,
                            Vector3f* firstPoint, Vector3f* lastPoint, CameraView* view) {
  if (!driver) return;
  GraphicDriver& d = *driver;
  beginDrawing(d, kLightMask);
  const bool antialiased = beginAntialias(d);
  // With the depth test always passing and depth writes off, the arc covers what is drawn already
  // and leaves the depth buffer as it was.
  d.setRenderState(RS_DEPTH, kDepthAlways, nullptr);
  d.setRenderState(RS_DEPTH, kDepthWritesOff, nullptr);
  setLineWidth(d, float(penSize));

  Vector3f anchor(0, 0, 0);
  std::vector<Vector3f> points = arcPoints(centre, baseVector, axis, angle, radiusScale, &anchor);
  if (firstPoint) *firstPoint = points.front();
  if (lastPoint) *lastPoint = points.back();
  const Vector3f& colour = arcColour.getColor3f();
  setDrawColor(d, colour.x(), colour.y(), colour.z(), 1.0f);
  d.drawPrimitive(PRIM_LINESTRIP, VERTEX_POSITION, uint32_t(points.size()), points.data());

  const CameraView* camera = view ? view : Framework::getCurrentCameraView();
  if (camera) {
    const Vector2s a = camera->world2window(anchor);
    const Vector2s c = camera->world2window(centre);
    // The direction is taken in window coordinates, so the label's side follows what the camera
    // shows.
    Vector3f outwards(float(a.x() - c.x()), float(a.y() - c.y()), 0.0f);
    outwards.normalize();
    const KString text = toKString(label);
    float w = 0.0f;
    float h = 0.0f;
    d.printSize(w, h, 0.0f, 0.0f, 0.0f, 1.2f, text);
    Color printed(labelColour.getColor3f(), 1.0f);
    // To the left of the centre the text ends at the anchor: with the anchor at 100 and a width of
    // 30 it starts at 70. The -0.1 margin keeps labels almost straight above or below the centre
    // starting at the anchor.
    const float x = outwards.x() < -0.1f ? float(a.x()) - w : float(a.x());
    d.print(x, float(a.y()), 0.0f, 1.2f, printed, text);
  }

  setLineWidth(d, 1.0f);
  d.setRenderState(RS_MODE, kStippleOff, nullptr);
  endAntialias(d, antialiased);
  d.setRenderState(RS_DEPTH, kDepthLess, nullptr);
  d.setRenderState(RS_DEPTH, kDepthWritesOn, nullptr);
  endDrawing(d);
}
