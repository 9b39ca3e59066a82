// The ruler's drawing: the two rulers with their graduations, the projection segments, the
// printed values and the constraint lines.
#include "core/Matrix4f.h"
#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/views/CameraView.h"
#include "framework/views/FView.h"
#include "framework/views/RulerFeed.h"
#include "framework/views/ViewsInternal.h"

#include <cmath>

// Draws the ruler overlay from state worked out beforehand. computeRulerData() has to run before
// draw(), which does not call it: it clips the two local axes to the view and stores their
// extents, the draw flags and the view diagonal length that later sizes the graduations. draw()
// then saves the rendering state, translates to m_origin, lets drawRuler() turn into the local
// axes for ruler lines and ticks, and adds printed values and projection segments. It drops the
// translation before the constraint lines, whose coordinates are already in world space.
const Color RulerFeed::m_red(0.8f, 0.1f, 0.1f, 1.0f);
const Color RulerFeed::m_green(0.1f, 0.8f, 0.1f, 1.0f);
const Color RulerFeed::m_blue(0.1f, 0.1f, 0.8f, 1.0f);
const Color RulerFeed::m_redCoordSegColor(0.95f, 0.65f, 0.65f, 1.0f);
const Color RulerFeed::m_greenCoordSegColor(0.65f, 0.95f, 0.65f, 1.0f);
const Color RulerFeed::m_blueCoordSegColor(0.65f, 0.65f, 0.95f, 1.0f);
const Color RulerFeed::m_redTranspPrintColor(0.8f, 0.1f, 0.1f, 0.25f);
const Color RulerFeed::m_greenTranspPrintColor(0.1f, 0.8f, 0.1f, 0.25f);
const Color RulerFeed::m_blueTranspPrintColor(0.1f, 0.1f, 0.8f, 0.25f);
const Color RulerFeed::m_guideTextColor(0.9f, 0.9f, 0.95f, 1.0f);
const Color RulerFeed::m_guideFillColor(0.7f, 0.7f, 0.8f, 0.28f);
const Color RulerFeed::m_guideFrameColor(0.0f, 0.0f, 0.0f, 0.7f);
const Vector3f RulerFeed::m_graduationColor(0.7f, 0.8f, 0.8f);

namespace {

// The ruler's frame saves every state (mask 0).
constexpr uint32_t kRulerStateMask = 0;
// Beyond this many ticks a span is not graduated (an axis receding to the far plane).
constexpr double kMostTicks = 1e5;

// A preference that is absent or not boolean counts as off, so callers need no check of their own.
bool rulerPreference(const char* key) {
  Param* p = Preferences::find(key);
  return p && p->getType() == Param::e_bool && p->getBoolValue();
}

}  // namespace

// Vertices are taken in pairs, one segment per pair, in a single draw call. An empty list is
// normal here, since drawRuler() passes one when no ruler yields ticks.
void RulerFeed::drawLines(GraphicDriver& d, QsArray<Vector3f>& vertices, const Vector3f& colour) {
  if (vertices.size() < 2) return;
  setDrawColor(d, colour.x(), colour.y(), colour.z(), 1.0f);
  d.drawPrimitive(PRIM_LINES, VERTEX_POSITION, uint32_t(vertices.size()), vertices.begin());
}

void RulerFeed::drawRulerLine(GraphicDriver& d, const Vector3f& a, const Vector3f& b,
                         const Vector3f& colour) {
  QsArray<Vector3f> segment = {a, b};
  drawLines(d, segment, colour);
}

// Ticks sit at whole multiples of precision, so they keep their place when the visible span moves.
// Returns false when the span cannot be graduated; positions may then be partly filled and must
// not be used. A span with from beyond to gives true and no ticks.
bool RulerFeed::graduationTicks(float from, float to, float precision, const QsArray<float>& mask,
                                QsArray<float>& positions, QsArray<float>& sizes) {
  positions.clear();
  sizes.clear();
  // The negated comparison also rejects a NaN precision, which a plain "<= 0" test would let
  // through.
  if (mask.size() == 0 || !(precision > 0.0f) || !std::isfinite(precision)) return false;
  const double first = double(from) / precision;
  const double count = (double(to) - double(from)) / precision;
  if (!std::isfinite(first) || !std::isfinite(count) || count > kMostTicks) return false;
  if (std::fabs(first) > 2e9) return false;
  // Rounds to the nearest graduation, so the first tick may lie up to half a step before from:
  // with precision 1, from 2.4 starts at 2 and from 2.6 starts at 3.
  const long long n = std::llround(first);
  const long long length = mask.size();
  for (long long k = 0;; ++k) {
    // Each position is computed from its index rather than by adding precision repeatedly, so
    // rounding errors do not build up along the ruler.
    const double t = double(n + k) * precision;
    if (!(t < to)) break;
    if (k > kMostTicks + 2) return false;
    positions.push_back(float(t));
    // The double modulo keeps the index in range for negative graduations: with a mask of 10
    // entries, graduation -3 gives (-3 + 10) % 10 = 7. The pattern thus continues unbroken through
    // zero.
    sizes.push_back(mask[int(((n + k) % length + length) % length)]);
  }
  return true;
}

void RulerFeed::computeRulerData() {
  CameraView* camera = Framework::getCurrentCameraView();
  if (!camera) return;
  Vector3f from, to;
  // Extents are signed distances from m_origin along the axis, which holds only for unit axes. The
  // swap restores a <= b, because the clipped end points may come back in either order.
  const auto extent = [&](const Vector3f& axis, float& a, float& b) {
    clipInViewingVolume(from, to, m_origin, axis, *camera);
    a = (from - m_origin).dot(axis);
    b = (to - m_origin).dot(axis);
    if (a > b) std::swap(a, b);
  };
  extent(m_localX, m_horizontalFrom, m_horizontalTo);
  extent(m_localY, m_verticalFrom, m_verticalTo);
  // Keeps only the half of each axis on the side of the current point: with a horizontal
  // coordinate of -2 and an extent of -10 to 10, the ruler runs from -10 to 0.
  if (rulerPreference("ruler-quarter-axis")) {
    if (m_localHorizontal < 0.0f)
      m_horizontalTo = 0.0f;
    else
      m_horizontalFrom = 0.0f;
    if (m_localVertical < 0.0f)
      m_verticalTo = 0.0f;
    else
      m_verticalFrom = 0.0f;
  }
  // Bit 0 of m_sequenceAxis selects the horizontal axis and bit 1 the vertical one, so 3 means
  // both.
  m_drawHorizontal = (m_sequenceAxis & 1) != 0;
  m_drawVertical = (m_sequenceAxis & 2) != 0;
  m_sequenceDir = Vector3f();
  if (m_drawHorizontal) m_sequenceDir += m_localX;
  if (m_drawVertical) m_sequenceDir += m_localY;
  if (m_free) return;
  // The view diagonal where the view line meets the working plane; a line that misses the
  // plane (seen edge-on) keeps the last one.
  Vector3f hit;
  if (!m_planeProjector.project(hit,
                                QsLine(camera->getPosition(), camera->getViewDirection(), true)))
    return;
  // Takes the depth of the plane hit, then carries two opposite corners of the view at that depth
  // back to world space. Their distance is how much world length the view diagonal covers there.
  const float z = (camera->getMatrix() * hit).z();
  const Matrix4f& inverse = camera->getInverseMatrix();
  const float diagonal = (inverse * Vector3f(1, 1, z) - inverse * Vector3f(-1, -1, z)).norm();
  if (std::isfinite(diagonal) && diagonal > 0.0f) m_viewDiagLength = diagonal;
}

void RulerFeed::drawRuler(FView& view, CameraView& camera, GraphicDriver& d) {
  (void)view;
  const bool antialias = rulerPreference("renderer-antialias");
  if (antialias) {
    d.setRenderState(RS_MODE, ViewsInternal::kSmoothOn, nullptr);
    d.setRenderState(RS_BLEND, ViewsInternal::kBlendOn, nullptr);
  }
  d.pushTransform();
  // Only a rotation is needed, as draw() has already translated to m_origin. From here to
  // popTransform(), x runs along m_localX and y along m_localY.
  MatRot4f local;
  local.setFromXYZ2Axis(m_localX, m_localY,
                        m_localX.cross(m_localY) / (m_localX.cross(m_localY)).norm(), Vector3f());
  d.multMatrix(local.getValue());
  ViewsInternal::setLineWidth(d, 1.0f);
  if (m_drawHorizontal)
    drawRulerLine(d, Vector3f(m_horizontalFrom, 0, 0), Vector3f(m_horizontalTo, 0, 0),
                  m_rulerColor[0]);
  if (m_drawVertical)
    drawRulerLine(d, Vector3f(0, m_verticalFrom, 0), Vector3f(0, m_verticalTo, 0), m_rulerColor[1]);

  const bool graduate = !m_free && m_drawGraduation && m_pointIsFromMouse && graduationSnapping();
  if (graduate) {
    // Narrows the graduated part around the current coordinate. The local mode keeps a twelfth of
    // the view diagonal on either side: with a diagonal of 12 and a coordinate of 4, ticks run
    // from 3 to 5. The quarter mode covers zero to the coordinate, so -3 gives -3 to 0. The local
    // mode wins when both are set.
    const auto span = [&](float from, float to, float current, float& a, float& b) {
      a = from;
      b = to;
      if (rulerPreference("ruler-local-grad")) {
        a = std::max(from, current - m_viewDiagLength / 12.0f);
        b = std::min(to, current + m_viewDiagLength / 12.0f);
      } else if (rulerPreference("ruler-quarter-grad")) {
        a = current < 0.0f ? std::max(from, current) : std::max(from, 0.0f);
        b = current < 0.0f ? std::min(to, 0.0f) : std::min(to, current);
      }
    };
    const Vector2s viewport = camera.getViewportSize();
    const float pixels =
        std::sqrt(float(viewport.x()) * viewport.x() + float(viewport.y()) * viewport.y());
    // World length of nine pixels along the view diagonal, which keeps tick height steady on
    // screen at any zoom. An 800 by 600 viewport has a 1000 pixel diagonal, so a view diagonal of
    // 10 gives 0.09.
    const float unit = pixels > 0.0f ? 9.0f / pixels * m_viewDiagLength : 0.0f;
    // Read before the precision is recomputed, so that the size mask is rebuilt only when the
    // drawn precision changed or no mask exists yet.
    const float drawnBefore = m_drawnPrecision;
    computePrecision();
    computeDrawnPrecision();
    if (drawnBefore != m_drawnPrecision || !m_gradSizeMask) computeGraduationSizeMask();
    QsArray<Vector3f> ticks;
    QsArray<float> positions, sizes;
    const auto graduateRuler = [&](bool horizontal) {
      float a = 0.0f, b = 0.0f;
      if (horizontal)
        span(m_horizontalFrom, m_horizontalTo, m_localHorizontal, a, b);
      else
        span(m_verticalFrom, m_verticalTo, m_localVertical, a, b);
      if (!graduationTicks(a, b, m_drawnPrecision, *m_gradSizeMask, positions, sizes)) return;
      // Ticks point to the side of the ruler where the current point lies, hence the sign of the
      // other coordinate.
      const float side = (horizontal ? m_localVertical : m_localHorizontal) < 0.0f ? -1.0f : 1.0f;
      for (int i = 0; i < positions.size(); ++i) {
        const float h = unit * sizes[i] * side;
        // Large ticks also cross the ruler by a fifth of their height: with size 1 and unit 0.09 a
        // tick runs from -0.018 to 0.09.
        const float low = sizes[i] >= 0.8f ? -0.2f * h : 0.0f;
        const float t = positions[i];
        ticks.push_back(horizontal ? Vector3f(t, low, 0) : Vector3f(low, t, 0));
        ticks.push_back(horizontal ? Vector3f(t, h, 0) : Vector3f(h, t, 0));
      }
    };
    if (m_drawHorizontal) graduateRuler(true);
    if (m_drawVertical) graduateRuler(false);
    drawLines(d, ticks, m_graduationColor);
  }
  if (!antialias) {
    d.setRenderState(RS_MODE, ViewsInternal::kSmoothOff, nullptr);
    d.setRenderState(RS_BLEND, ViewsInternal::kBlendOff, nullptr);
  }
  d.popTransform();
}

void RulerFeed::draw(FView* view) {
  if (!view || !m_drawRulers) return;
  CameraView* camera = view->getCameraView();
  GraphicDriver* driver = view->getGraphicDriver();
  if (!camera || !driver) return;
  GraphicDriver& d = *driver;
  view->beginDrawing();
  d.pushRenderingState(kRulerStateMask);
  d.setRenderState(RS_DEPTH, ViewsInternal::kDepthTestOff, nullptr);
  d.setRenderState(RS_DEPTH, ViewsInternal::kDepthWritesOff, nullptr);
  d.setRenderState(RS_LIGHT, ViewsInternal::kLightOff, nullptr);
  d.pushTransform();
  float origin[3] = {m_origin.x(), m_origin.y(), m_origin.z()};
  d.addTranslate(origin);
  ViewsInternal::setLineWidth(d, 0.33f);

  drawRuler(*view, *camera, d);

  // The printed values follow either the shared preference or this ruler's own flag. A free ruler
  // prints none, since its local coordinates are zero.
  const bool print = m_printLocalProjUseGlobalPref
                         ? rulerPreference("ruler-print-proj") && !m_free
                         : m_printLocalProj && !m_free;
  if (print) {
    const Color white(1, 1, 1, 1), black(0, 0, 0, 1);
    // Text is given world positions, with m_origin added, whereas the segments below start at the
    // translated origin. Each offset flips with the sign of the other coordinate.
    drawEncapsulatedText(wxString::Format("%.2f", m_localHorizontal), m_origin + m_horizontalProj,
                         Vector2s(0, m_localVertical < 0.0f ? -5 : 5), white, m_printColor[0],
                         black, camera, driver);
    drawEncapsulatedText(wxString::Format("%.2f", m_localVertical), m_origin + m_verticalProj,
                         Vector2s(m_localHorizontal < 0.0f ? 5 : -5, 0), white, m_printColor[1],
                         black, camera, driver);
  }
  if (!m_free && m_pointIsFromMouse) {
    ViewsInternal::setLineWidth(d, 1.0f);
    if (m_sequenceAxis & 2) drawRulerLine(d, Vector3f(), m_verticalProj, m_coordSegColor[1]);
    if (m_sequenceAxis & 1) drawRulerLine(d, Vector3f(), m_horizontalProj, m_coordSegColor[0]);
    // With both axes active, two more segments close the rectangle between the projections and the
    // point.
    if (m_sequenceAxis == 3) {
      const Vector3f sum = m_horizontalProj + m_verticalProj;
      const Vector3f grey(0.65f, 0.65f, 0.7f);
      drawRulerLine(d, m_horizontalProj, sum, grey);
      drawRulerLine(d, m_verticalProj, sum, grey);
      if (m_drawLine) drawRulerLine(d, Vector3f(), sum, grey);
    }
  }
  // Ends the translation to m_origin, which would otherwise shift the constraint lines a second
  // time.
  d.popTransform();
  d.pushTransform();

  if (m_allowAlignGuides) {
    // Any kind other than 1, 2 or 3 draws nothing, so 0 stands for no marker.
    const auto marker = [&](int kind, const Vector3f& at, const Vector3f& colour) {
      if (kind == 1) view->drawPointSquare(at, colour);
      if (kind == 2) view->drawPointCircle(at, colour);
      if (kind == 3) view->drawPointCross(at, colour);
    };
    for (const ConstraintLine& line : m_constraintLines) {
      marker(line.m_marker, line.m_line.origin, line.m_markerColor);
      if (!line.m_fixed && !line.m_mouseIsOn)
        marker(line.m_idleMarker, line.m_line.origin, line.m_idleMarkerColor);
      // A line that is not fixed is drawn only when it is a guide under the mouse; otherwise its
      // markers are all that shows.
      if (!line.m_fixed && !(line.m_guide && line.m_mouseIsOn)) continue;
      Vector3f from, to;
      clipInViewingVolume(from, to, line.m_line.origin, line.m_line.direction, *camera);
      if (line.m_dashed) {
        d.setRenderState(RS_MODE, ViewsInternal::kStippleOn, nullptr);
        RenderModeRecord stipple;
        stipple.coverage = 1.0f;
        stipple.linePattern = 0x3333;
        d.setRenderState(RS_MODE, ViewsInternal::kStipplePattern, &stipple);
      }
      drawRulerLine(d, from, to, line.m_lineColor);
      // Switched off before the next segment, so that only the constraint line itself is dashed.
      d.setRenderState(RS_MODE, ViewsInternal::kStippleOff, nullptr);
      if (line.m_hasSegment)
        drawRulerLine(d, line.m_segment[0], line.m_segment[1], line.m_segmentColor);
      if (line.m_mouseIsOn)
        marker(line.m_mouseOnMarker, line.m_line.origin, line.m_mouseOnMarkerColor);
      if (line.m_showLabel && line.m_mouseIsOn)
        drawEncapsulatedText(line.m_label, line.m_line.origin, Vector2s(10, -10), m_guideTextColor,
                             m_guideFillColor, m_guideFrameColor, camera, driver);
    }
  }
  if (m_linesIntersect)
    drawEncapsulatedText("Inter", m_worldPointParam->getV3fValue(), Vector2s(10, -10),
                         m_guideTextColor, m_guideFillColor, m_guideFrameColor, camera, driver);
  if (m_showSegment) drawRulerLine(d, m_segment[0], m_segment[1], m_segmentColor);
  d.setRenderState(RS_MODE, ViewsInternal::kStippleOff, nullptr);
  // The pops mirror the pushes in reverse order, and every return in this method comes before the
  // first push.
  d.popTransform();
  d.popRenderingState();
  view->endDrawing();
}
