/*
 * Keeps a process-wide list of overlay callbacks and runs them against a view. Each add method
 * pairs a drawing function with the caller's data in a DrawFeedInfo and appends it; draw then
 * walks the list in order and passes the view to the items that apply to it. The built-in
 * functions cast the data back to the type their add method accepted, so function and data must
 * stay paired. Line shapes run between beginLines and endLines, while images go straight to
 * drawImage.
 */
#include "framework/views/DrawFeed2D.h"

#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/services/ResourceServer.h"
#include "framework/views/CameraView.h"
#include "framework/views/FDraw.h"
#include "framework/views/FView.h"
#include "gldriver/GraphicDriver.h"

QsPtrList<DrawFeedInfo> DrawFeed2D::m_drawing2DFunctions;
Param* DrawFeed2D::s_antialias = nullptr;
// Separate from the pointer because null is also a valid answer: a preference that was not found
// is remembered too, and not searched for again.
bool DrawFeed2D::s_antialiasLooked = false;

namespace {

// Scales 0..255 to 0..1, so 127 becomes about 0.498; alpha is dropped.
Vector3f toColour(const wxColour& c) {
  return Vector3f(float(c.Red()) / 255.0f, float(c.Green()) / 255.0f, float(c.Blue()) / 255.0f);
}

Vector2f toPoint(const Vector2s& p) { return Vector2f(float(p.x()), float(p.y())); }

}  // namespace

// Only the pointer to the user data is kept, so the data must live until the item is removed or
// the list cleared. The record returned is the handle for removeDrawingFunc and the place to set
// allViews and enabled.
DrawFeedInfo* DrawFeed2D::addDrawingFunc(DrawFeedFunction function, void* userData) {
  auto* info = new DrawFeedInfo;
  info->function = function;
  info->userData = userData;
  m_drawing2DFunctions.append(info);
  return info;
}

DrawFeedInfo* DrawFeed2D::addRectangleFeed2D(DrawFeed2DRectangleData* data) {
  return data ? addDrawingFunc(drawRectangle, data) : nullptr;
}

DrawFeedInfo* DrawFeed2D::addCircleFeed2D(DrawFeed2DCircleData* data) {
  return data ? addDrawingFunc(drawCircle, data) : nullptr;
}

DrawFeedInfo* DrawFeed2D::addPolylineFeed2D(DrawFeed2DPolylineData* data) {
  return data ? addDrawingFunc(drawPolyline, data) : nullptr;
}

DrawFeedInfo* DrawFeed2D::addBitmapFeed2D(DrawFeed2DBitmapData* data) {
  return data ? addDrawingFunc(drawBitmap2DPoint, data) : nullptr;
}

DrawFeedInfo* DrawFeed2D::addBitmapFeed3D(DrawFeed3DBitmapData* data) {
  return data ? addDrawingFunc(drawBitmap3DPoint, data) : nullptr;
}

namespace {

wxBitmap* resourceBitmap(const wxString& name) {
  BitmapInfo* info = ResourceServer::getBitmapInfo(name);
  return info ? info->getDCBitmap() : nullptr;
}

// The named image centred on a window position (integer halves of its size).
void drawCentredImage(FDraw& draw, const wxString& name, const Vector2s& position) {
  BitmapInfo* info = ResourceServer::getBitmapInfo(name);
  wxImage* image = info ? info->getBitmap() : nullptr;
  if (!image || !image->IsOk()) return;
  // Integer division drops the odd pixel: a 33-pixel-wide image at x = 100 starts at 100 - 16 =
  // 84.
  const int x = position.x() - image->GetWidth() / 2;
  const int y = position.y() - image->GetHeight() / 2;
  draw.drawImage(Vector2f(float(x), float(y)), image, true);
}

}  // namespace

DrawFeed2DBitmapData::DrawFeed2DBitmapData(const wxString& imageName)
    : bitmap(resourceBitmap(imageName)), name(imageName) {}

// Only lets go of the pointer; deleting the bitmap here would destroy one that the resource server
// still hands out.
DrawFeed2DBitmapData::~DrawFeed2DBitmapData() { bitmap = nullptr; }

DrawFeed3DBitmapData::DrawFeed3DBitmapData(const wxString& imageName)
    : bitmap(resourceBitmap(imageName)), name(imageName) {}

DrawFeed3DBitmapData::~DrawFeed3DBitmapData() { bitmap = nullptr; }

void DrawFeed2D::drawBitmap2DPoint(void* data, wxDC*, FDraw* draw) {
  auto* record = static_cast<DrawFeed2DBitmapData*>(data);
  if (!record || !draw || !draw->getCameraView()) return;
  drawCentredImage(*draw, record->name, record->position);
}

void DrawFeed2D::drawBitmap3DPoint(void* data, wxDC*, FDraw* draw) {
  auto* record = static_cast<DrawFeed3DBitmapData*>(data);
  if (!record || !draw || !draw->getCameraView()) return;
  // The world point is projected again at each draw, so the image follows its point when the
  // camera moves.
  drawCentredImage(*draw, record->name, draw->getCameraView()->world2window(record->point));
}

bool DrawFeed2D::removeDrawingFunc(DrawFeedInfo* info) {
  // The record must be found in the list before it is deleted; this is what makes a second removal
  // of the same pointer answer false.
  if (!info || !m_drawing2DFunctions.goToData(info)) return false;
  m_drawing2DFunctions.removeData(info);
  delete info;
  return true;
}

bool DrawFeed2D::clear() {
  m_drawing2DFunctions.removeAll(false);
  return true;
}

void DrawFeed2D::draw(FView* view) {
  if (!view) return;
  for (int i = 0; i < m_drawing2DFunctions.size(); ++i) {
    DrawFeedInfo* info = m_drawing2DFunctions.getData(i);
    if (!info || !info->enabled) continue;
    // Without allViews an item shows only in the view that is current at the time of this draw.
    if (!info->allViews && !view->isCurrent()) continue;
    if (!info->function) continue;
    // There is no device context here, so a registered function must accept a null dc and draw
    // through the FDraw.
    info->function(info->userData, nullptr, view);
  }
}

namespace {

// The frame of the line shapes: depth test off and the pen size as line width; with
// "renderer-antialias" on, line smoothing and blending off so the overlay stays crisp.
void beginLines(GraphicDriver& driver, FDraw& draw, int penSize, Param* antialias) {
  driver.setRenderState(RS_DEPTH, 2, nullptr);
  draw.setDotSize(float(penSize));
  if (antialias && antialias->getBoolValue()) {
    driver.setRenderState(RS_MODE, 2048, nullptr);
    driver.setRenderState(RS_BLEND, 1, nullptr);
  }
}

// Sets fixed values, line width 1 and depth state 1, rather than those in force before beginLines.
void endLines(GraphicDriver& driver, FDraw& draw) {
  draw.setDotSize(1.0f);
  driver.setRenderState(RS_DEPTH, 1, nullptr);
}

}  // namespace

Param* DrawFeed2D::antialias() {
  if (!s_antialiasLooked) {
    s_antialias = Preferences::find("renderer-antialias");
    s_antialiasLooked = true;
  }
  return s_antialias;
}

void DrawFeed2D::drawRectangle(void* data, wxDC*, FDraw* draw) {
  auto* rectangle = static_cast<DrawFeed2DRectangleData*>(data);
  if (!rectangle || !draw || !draw->getGraphicDriver()) return;
  GraphicDriver& driver = *draw->getGraphicDriver();
  beginLines(driver, *draw, rectangle->penSize, antialias());
  const Vector3f colour = toColour(rectangle->colour);
  const Vector2f a = toPoint(rectangle->first);
  const Vector2f c = toPoint(rectangle->second);
  // The other two corners mix the coordinates of the given ones: (10, 20) and (50, 60) give b =
  // (10, 60) and d = (50, 20). Any two opposite corners work, in either order.
  const Vector2f b(a.x(), c.y());
  const Vector2f d(c.x(), a.y());
  draw->drawLine2D(a, b, colour);
  draw->drawLine2D(b, c, colour);
  draw->drawLine2D(c, d, colour);
  draw->drawLine2D(d, a, colour);
  endLines(driver, *draw);
}

void DrawFeed2D::drawCircle(void* data, wxDC*, FDraw* draw) {
  auto* circle = static_cast<DrawFeed2DCircleData*>(data);
  if (!circle || !draw || !draw->getGraphicDriver()) return;
  GraphicDriver& driver = *draw->getGraphicDriver();
  beginLines(driver, *draw, circle->penSize, antialias());
  if (circle->radius != 0.0f)
    draw->drawCircle2D(toPoint(circle->centre), circle->radius, toColour(circle->colour));
  endLines(driver, *draw);
}

void DrawFeed2D::drawPolyline(void* data, wxDC*, FDraw* draw) {
  auto* polyline = static_cast<DrawFeed2DPolylineData*>(data);
  if (!polyline || !draw || !draw->getGraphicDriver()) return;
  GraphicDriver& driver = *draw->getGraphicDriver();
  beginLines(driver, *draw, polyline->penSize, antialias());
  const QsArray<Vector2s>& points = polyline->points;
  // A segment needs two points; with fewer, only the line state is set and reset.
  if (points.size() >= 2) {
    const Vector3f colour = toColour(polyline->colour);
    // Four points give three segments; closed adds the fourth, from the last point back to the
    // first.
    for (int i = 0; i + 1 < points.size(); ++i)
      draw->drawLine2D(toPoint(points[i]), toPoint(points[i + 1]), colour);
    if (polyline->closed)
      draw->drawLine2D(toPoint(points[points.size() - 1]), toPoint(points[0]), colour);
  }
  endLines(driver, *draw);
}
