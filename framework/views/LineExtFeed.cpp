/*
 * Draws a dimension line with end marks and labels over the scene, either from a feedback object's
 * own settings or from arguments alone. World points are drawn directly for the line and dots,
 * while arrowheads and labels are placed from the window positions the camera gives. Depth,
 * stipple and line width are changed on the driver along the way and set again before leaving, so
 * a new exit has to go through the finish step. Sizes in millimetres depend on a replaceable
 * source for the display width.
 */
#include "framework/views/LineExtFeed.h"

#include "framework/foundation/FStringConvert.h"
#include "framework/views/ViewsInternal.h"
#include "gldriver/GraphicDriver.h"
#include "gldriver/RenderRecords.h"
#include "framework/foundation/Framework.h"
#include "framework/views/CameraView.h"

#include <wx/gdicmn.h>

#include <cmath>
#include <cstdint>

using ViewsInternal::kDepthAlways;
using ViewsInternal::kDepthLess;
using ViewsInternal::kDepthWritesOff;
using ViewsInternal::kDepthWritesOn;
using ViewsInternal::kLightMask;
using ViewsInternal::kStippleOff;
using ViewsInternal::kStippleOn;
using ViewsInternal::kStipplePattern;
using ViewsInternal::setLineWidth;

namespace {

// Render-state commands of the dimension drawing.
constexpr uint32_t kWindowCoordinates = 1u << 25;
constexpr uint32_t kWorldCoordinates = 1u << 26;

int toolkitDisplayWidthMM() {
  const wxSize size = wxGetDisplaySizeMM();
  return size.GetWidth();
}

int (*s_displayWidth)() = toolkitDisplayWidthMM;

// The pixels that make 3 millimetres at the view's width; the screen is taken as the view's
// width when the display cannot tell its size.
float threeMillimetres(uint32_t viewWidth) {
  const int mm = LineExtFeed::getDisplayWidthMM();
  // A view 1000 pixels wide on a 300 mm display gives 10 pixels. Without a positive display width
  // the result is 0, which shrinks arrowheads to a point and removes the gap beside end labels.
  return mm > 0 ? float(viewWidth) * 3.0f / float(mm) : 0.0f;
}

}  // namespace

LineExtFeed::LineExtFeed(const Vector3f& start, const Vector3f& end) : m_start(start), m_end(end) {
  setTransparent(true);
}

void LineExtFeed::setDisplayWidthSource(int (*source)()) {
  // Mapping null to the toolkit function keeps the pointer callable, so getDisplayWidthMM needs no
  // check.
  s_displayWidth = source ? source : toolkitDisplayWidthMM;
}

int LineExtFeed::getDisplayWidthMM() { return s_displayWidth(); }

wxString LineExtFeed::getLabel(int index) const {
  return index >= 0 && index < m_labels.size() ? m_labels[index] : wxString();
}

void LineExtFeed::drawLineExt() {
  // The null camera makes immediateDraw fall back to the current camera view.
  immediateDraw(getCurrentGraphicDriver(), m_start, m_end, m_lineColor, m_dotsColor, m_dotsMode,
                m_linePattern, m_penSize, m_labels, m_labelColor, m_labelMode, nullptr);
}

void LineExtFeed::immediateDraw(GraphicDriver* driver, Vector3f& start, Vector3f& end,
                                Color& lineColor, Color& dotsColor, DotMode& dotsMode,
                                int& linePattern, int& penSize, QsArray<wxString>& labels,
                                Color& labelColor, LabelMode& labelMode, CameraView* camera) {
  if (!driver) return;
  GraphicDriver& d = *driver;
  d.begin3D();
  beginDrawing(d, kLightMask);
  const bool antialiased = beginAntialias(d);
  // With the depth test set to pass and writes off, the line shows over nearer geometry and leaves
  // the depth buffer unchanged for what is drawn later.
  d.setRenderState(RS_DEPTH, kDepthAlways, nullptr);
  d.setRenderState(RS_DEPTH, kDepthWritesOff, nullptr);
  // Undoes the setup in reverse order. It is shared by the early return without a camera and the
  // normal end, so begin3D and beginDrawing stay paired.
  auto finish = [&] {
    endAntialias(d, antialiased);
    d.setRenderState(RS_DEPTH, kDepthLess, nullptr);
    d.setRenderState(RS_DEPTH, kDepthWritesOn, nullptr);
    endDrawing(d);
    d.end3D();
  };

  // In DOTS mode the pen size belongs to the end points and is set just before they are drawn, so
  // the line itself is one unit wide.
  setLineWidth(d, dotsMode == DOTS ? 1.0f : float(penSize));
  const CameraView* view = camera ? camera : Framework::getCurrentCameraView();
  if (!view) {
    finish();
    return;
  }
  const Vector2s startWindow = view->world2window(start);
  const Vector2s endWindow = view->world2window(end);
  const int sx = startWindow.x();
  const int sy = startWindow.y();
  const int ex = endWindow.x();
  const int ey = endWindow.y();
  int ax = 0;
  int ay = 0;
  switch (labelMode) {
    case LABEL_START: ax = sx, ay = sy; break;
    case LABEL_END: ax = ex, ay = ey; break;
    case LABEL_MIDDLE: ax = (sx + ex) / 2, ay = (sy + ey) / 2; break;
  }
  uint32_t width = 0;
  uint32_t height = 0;
  d.getRenderingDimensions(&width, &height);
  // Camera window positions count y from the top, whereas the arrowheads need it from the bottom:
  // with a height of 600, y = 100 becomes 500. Directions taken from S and E therefore have y
  // pointing up.
  const Vector3f S(float(sx), float(height) - float(sy), 0.0f);
  const Vector3f E(float(ex), float(height) - float(ey), 0.0f);

  if (linePattern < 65535) {
    d.setRenderState(RS_MODE, kStippleOn, nullptr);
    RenderModeRecord stipple;
    stipple.coverage = 2.0f;
    stipple.linePattern = uint32_t(linePattern) & 0xffffu;
    d.setRenderState(RS_MODE, kStipplePattern, &stipple);
  } else {
    d.setRenderState(RS_MODE, kStippleOff, nullptr);
  }

  const Vector3f& line = lineColor.getColor3f();
  setDrawColor(d, line.x(), line.y(), line.z(), 1.0f);
  Vector3f segment[2] = {start, end};
  d.drawPrimitive(PRIM_LINES, VERTEX_POSITION, 2, segment);

  const Vector3f& dots = dotsColor.getColor3f();
  setDrawColor(d, dots.x(), dots.y(), dots.z(), 1.0f);
  if (dotsMode == ARROWS) {
    Vector3f along = E - S;
    // A line seen end-on has no direction on screen: its arrowheads point along x.
    if (along.normalize() == 0.0f) along = Vector3f(1, 0, 0);
    // The cross product with z turns the direction a quarter turn within the screen plane. Each
    // head is 3 mm long with a third of that on either side, so 12 pixels of length give a base of
    // 8. The tips sit exactly on S and E and point outwards.
    const Vector3f across = along.cross(Vector3f(0, 0, 1));
    const float length = threeMillimetres(width);
    const Vector3f side = across * (length / 3.0f);
    const Vector3f back = along * length;
    Vector3f heads[6] = {E + side - back, E, E - side - back, S - side + back, S, S + side + back};
    d.setRenderState(RS_MODE, kWindowCoordinates, nullptr);
    d.drawPrimitive(PRIM_TRIANGLES, VERTEX_POSITION, 6, heads);
    // The arrowheads are given in window pixels, so world coordinates must be switched back on
    // before anything else is drawn.
    d.setRenderState(RS_MODE, kWorldCoordinates, nullptr);
  } else if (dotsMode == DOTS) {
    setLineWidth(d, float(penSize));
    Vector3f ends[2] = {start, end};
    d.drawPrimitive(PRIM_POINTS, VERTEX_POSITION, 2, ends);
  }
  setLineWidth(d, 1.0f);
  d.setRenderState(RS_MODE, kStippleOff, nullptr);

  const Vector3f D = E - S;
  // Reverses a line running to the left so that labels along it read from left to right. The x
  // component is then never negative, which keeps acos(dx) between 0 and 90 degrees.
  Vector3f unit = D.x() < 0 ? D * -1.0f : D;
  if (unit.normalize() == 0.0f) unit = Vector3f(1, 0, 0);
  const float dx = unit.x();
  const float dy = unit.y();
  Color color(labelColor.getColor3f(), 1.0f);
  if (labelMode == LABEL_MIDDLE) {
    const float radians = dy > -0.1f ? std::acos(dx) : -std::acos(dx);
    const float degrees = radians * 180.0f / 3.14159f;
    float v = 0.0f;
    for (const wxString& label : labels) {
      const KString text = toKString(label);
      float w = 0.0f;
      float h = 0.0f;
      d.printSize(w, h, float(ax), float(ay), degrees, 1.0f, text);
      const float u = -w / 2.0f;
      // Labels stack away from the line, one text height at a time. On a level line with w = 40
      // and h = 10, the first starts at (ax - 20, ay - 10) and a second of equal height at ay -
      // 20, because y counts down when printing.
      v -= h;
      d.print(float(ax) + u * dx + v * dy, float(ay) + v * dx - u * dy, degrees, 1.2f, color, text);
    }
  } else if (labelMode == LABEL_END) {
    const float gap = threeMillimetres(width);
    float v = 0.0f;
    for (int i = 0; i < labels.size(); ++i) {
      const KString text = toKString(labels[i]);
      float w = 0.0f;
      float h = 0.0f;
      d.printSize(w, h, float(ax), float(ay), 0.0f, 1.2f, text);
      // Centres the stack on the end point using the first label's height: three labels of height
      // 10 are printed at ay + 15, ay + 5 and ay - 5, so the first is the lowest.
      if (i == 0) v = float(labels.size()) * h * 0.5f;
      // Puts the text beyond the end, away from the line. To the left of it, the text's own width
      // must be subtracted too, since printing starts at the left edge.
      const float x = D.x() >= -0.1f ? float(ax) + gap : float(ax) - (gap + w);
      d.print(x, float(ay) + v, 0.0f, 1.2f, color, text);
      v -= h;
    }
  }
  finish();
}
