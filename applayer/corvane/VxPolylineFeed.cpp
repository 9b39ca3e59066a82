/*
 * Draws polylines as line strips through a graphic driver, each strip bracketed by beginDrawing
 * and endDrawing. The feed's draw takes the current driver and hands it to drawWith, which walks
 * the borrowed sets and calls the shared drawPolyline once per polyline and once per normal mark.
 * The sets are read at draw time, so a tool's edits show at the next draw.
 */
#include "applayer/corvane/VxPolylineFeed.h"

#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "gldriver/GraphicDriver.h"
#include "gldriver/RenderRecords.h"

#include <cmath>

namespace {

constexpr uint32_t kFeedStateMask = RS_MODE | RS_DEPTH | RS_LIGHT | RS_MATERIAL | RS_TEXTURE;
constexpr uint32_t kModeWidth = 0x20;
constexpr uint32_t kDepthAlways = 8192;

// A normal mark's length: a tenth of the shorter neighbouring segment.
constexpr float kNormalFraction = 0.1f;

}  // namespace

void VxBaseFeed::drawPolyline(const QsArray<Vector3f>& points, const Color& colour, float width,
                              const MatAff4f* matrix, bool closed) {
  drawPolyline(getCurrentGraphicDriver(), points.begin(), points.size(), colour, width, matrix, closed);
}

void VxBaseFeed::drawPolyline(GraphicDriver* driver, const Vector3f* points, int count, const Color& colour,
                              float width, const MatAff4f* matrix, bool closed) {
  if (!driver || !points || count < 2) return;
  GraphicDriver& d = *driver;
  beginDrawing(d, kFeedStateMask);
  d.setRenderState(RS_DEPTH, kDepthAlways, nullptr);
  RenderModeRecord mode;
  // Zero, negative, NaN and infinite widths fall back to 1.
  mode.lineWidth = width > 0.0f && std::isfinite(width) ? width : 1.0f;
  d.setRenderState(RS_MODE, kModeWidth, &mode);
  const Vector3f& rgb = colour.getColor3f();
  setDrawColor(d, rgb.x(), rgb.y(), rgb.z(), colour.getAlpha());
  if (matrix) {
    d.setTransformMode(TRANSFORM_MODELVIEW);
    d.pushTransform();
    MatAff4f m = *matrix;
    d.multMatrix(m.getValue());
  }
  // A copy, because closing the strip appends the first point: a closed polyline of 3 points is
  // drawn with 4.
  QsArray<Vector3f> strip(points, points + count);
  if (closed) strip.push_back(points[0]);
  d.drawPrimitive(PRIM_LINESTRIP, VERTEX_POSITION, static_cast<uint32_t>(strip.size()), strip.begin());
  if (matrix) d.popTransform();
  endDrawing(d);
}

bool VxPolylineFeed::addData(const VxPolylineSetData* data, const MatAff4f* matrix) {
  if (!data) return false;
  m_datas.push_back({data, matrix != nullptr, matrix ? *matrix : MatAff4f::identity()});
  return true;
}

void VxPolylineFeed::draw(FView*) {
  if (isVisible()) drawWith(getCurrentGraphicDriver());
}

void VxPolylineFeed::drawWith(GraphicDriver* driver) const {
  if (!driver) return;
  for (const Item& item : m_datas) {
    const VxPolylineSetData& set = *item.data;
    const MatAff4f* matrix = item.hasMatrix ? &item.matrix : nullptr;
    for (int i = 0; i < set.getNumPolylines(); ++i) {
      const Vector3f* p = set.getPoints(i);
      const int n = set.getNumPoints(i);
      drawPolyline(driver, p, n, m_colour, m_width, matrix, set.getClosure(i));
      if (!m_normals || n < 3) continue;
      // At each inner point, a mark along the turn of the polyline (the bisector's normal in
      // the plane of the two segments).
      for (int k = 1; k + 1 < n; ++k) {
        Vector3f before = p[k] - p[k - 1];
        Vector3f after = p[k + 1] - p[k];
        // The shorter neighbour sets the length: segments of 2 and 5 give a mark of 0.2.
        const float length = std::fmin(before.norm(), after.norm()) * kNormalFraction;
        // The difference of the two unit directions points to the inside of the turn and is zero
        // on a straight run. The 1e-30 floor avoids a division by zero where points coincide.
        Vector3f turn = after * (1.0f / std::fmax(after.norm(), 1e-30f)) - before * (1.0f / std::fmax(before.norm(), 1e-30f));
        // Written as negated comparisons so that a NaN skips the mark too.
        if (!(turn.norm() > 1e-6f) || !(length > 0.0f)) continue;
        turn = turn * (length / turn.norm());
        const Vector3f mark[2] = {p[k], p[k] + turn};
        drawPolyline(driver, mark, 2, m_colour, m_width, matrix, false);
      }
    }
  }
}
