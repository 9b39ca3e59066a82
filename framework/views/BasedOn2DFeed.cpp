/*
 * Keeps overlay shapes in step with the mouse. Each feed creates its drawing data once and hands
 * that pointer to DrawFeed2D in openFeed; closeFeed drops the item but keeps the data, so a shape
 * can be edited while closed and opened again. Mouse callbacks read a position through the feed's
 * ScreenPointer, change the data and ask for a redraw. The rectangle feed also runs a small state
 * machine that decides which events count.
 */
#include "framework/views/BasedOn2DFeed.h"

#include "framework/foundation/Framework.h"
#include "framework/services/MouseManager.h"
#include "framework/views/DrawFeed2D.h"
#include "framework/views/FToolEventManager.h"
#include "framework/views/FToolManager.h"
#include "framework/views/FView.h"
#include "framework/views/RedrawHold.h"
#include "framework/views/Tool.h"

#include <wx/event.h>

#include <cmath>
#include <cstdlib>

// ---- BasedOn2DFeed ------------------------------------------------------------------------------

BasedOn2DFeed::~BasedOn2DFeed() {
  if (m_item) DrawFeed2D::removeDrawingFunc(m_item);
}

void BasedOn2DFeed::show() {
  if (m_item) m_item->enabled = true;
}

void BasedOn2DFeed::hide() {
  if (m_item) m_item->enabled = false;
}

// On false both outputs are left as they were. Only the width is checked, so a true result can
// still carry a height of 0, which callers that divide by it must test.
bool ScreenPointer::read(Vector2s& position, Vector2s& viewSize) const {
  FView* view = Framework::getCurrentView3D();
  if (!view || view->getWidth() <= 0) return false;
  position = MouseManager::getMousePosition(view->getWxWindow());
  viewSize.setValue(int16_t(view->getWidth()), int16_t(view->getHeight()));
  return true;
}

namespace {

// Takes the pointer by reference to null it. That makes a second closeFeed, or a destructor after
// closeFeed, do nothing, and lets openFeed register again.
void unregister(DrawFeedInfo*& item) {
  if (!item) return;
  DrawFeed2D::removeDrawingFunc(item);
  item = nullptr;
}

}  // namespace

// ---- BasedOn2DCircleFeed ------------------------------------------------------------------------

BasedOn2DCircleFeed::BasedOn2DCircleFeed() : m_data(new DrawFeed2DCircleData) {}

BasedOn2DCircleFeed::~BasedOn2DCircleFeed() {
  // The item goes before the data it was registered with, so the registry holds no entry for
  // deleted data.
  unregister(m_item);
  delete m_data;
}

void BasedOn2DCircleFeed::openFeed() {
  if (!m_item) m_item = DrawFeed2D::addCircleFeed2D(m_data);
}

void BasedOn2DCircleFeed::closeFeed() { unregister(m_item); }

void BasedOn2DCircleFeed::reset() { setRadius(0.0f); }

void BasedOn2DCircleFeed::setCircle(const Vector2s& centre, float radius) {
  setCenter(centre);
  setRadius(radius);
}

void BasedOn2DCircleFeed::setCenter(const Vector2s& centre) {
  if (m_data) m_data->centre = centre;
}

Vector2s BasedOn2DCircleFeed::getCenter() const { return m_data ? m_data->centre : Vector2s(); }

void BasedOn2DCircleFeed::setRadius(float radius) {
  if (m_data) m_data->radius = radius;
}

float BasedOn2DCircleFeed::getRadius() const { return m_data ? m_data->radius : 0.0f; }

// ---- BasedOn2DPolylineFeed ----------------------------------------------------------------------

BasedOn2DPolylineFeed::BasedOn2DPolylineFeed()
    : m_data(new DrawFeed2DPolylineData), m_pointer(new ScreenPointer) {}

BasedOn2DPolylineFeed::~BasedOn2DPolylineFeed() {
  unregister(m_item);
  delete m_data;
  delete m_pointer;
}

void BasedOn2DPolylineFeed::setPointer(ScreenPointer* pointer) {
  // Null is ignored because the mouse callbacks use m_pointer without a test.
  if (!pointer) return;
  delete m_pointer;
  m_pointer = pointer;
}

void BasedOn2DPolylineFeed::openFeed() {
  if (!m_item) m_item = DrawFeed2D::addPolylineFeed2D(m_data);
}

void BasedOn2DPolylineFeed::closeFeed() { unregister(m_item); }

const QsArray<Vector2s>& BasedOn2DPolylineFeed::getPoints() const { return m_data->points; }

void BasedOn2DPolylineFeed::addPoint(const Vector2s& p) {
  QsArray<Vector2s>& points = m_data->points;
  const int n = points.size();
  // In mode 1 the last point is a moving end. It is replaced by p, and p is added again once it
  // lies more than 5 pixels from the point before. From (0,0), (2,0), a p of (6,0) gives (0,0),
  // (6,0), (6,0); a p of (3,4), exactly 5 away, only moves the end. In other modes the end just
  // moves, and an empty line stays empty.
  if (m_mode == 1) {
    if (n < 2) {
      points.push_back(p);
      return;
    }
    points[n - 1] = p;
    const float dx = float(p.x()) - float(points[n - 2].x());
    const float dy = float(p.y()) - float(points[n - 2].y());
    if (std::sqrt(dx * dx + dy * dy) > m_minSpacing) points.push_back(p);
  } else if (n >= 1) {
    points[n - 1] = p;
  }
}

void BasedOn2DPolylineFeed::initFirstPoint(const Vector2s& p) {
  m_data->points.push_back(p);
  m_data->points.push_back(p);
}

void BasedOn2DPolylineFeed::initWithLongClickStoredMotions() {
  if (FToolManager* manager = Framework::getCurrentToolManager()) {
    // Outside mode 1 these motions add no points: an existing end simply lands on the last one.
    for (const FToolMouseEvent& motion : manager->getEventManager().getMotionEventInWFCTStep())
      addPoint(motion.getMousePosition());
  }
  Framework::redrawViews(true);
}

bool BasedOn2DPolylineFeed::motionCB(wxMouseEvent&) {
  Vector2s position;
  Vector2s size;
  if (!m_pointer->read(position, size)) return true;
  addPoint(position);
  Framework::redrawViews(true);
  return true;
}

bool BasedOn2DPolylineFeed::buttonCB(wxMouseEvent& event) {
  if (event.LeftDown()) {
    Vector2s position;
    Vector2s size;
    if (m_pointer->read(position, size)) {
      // The first press at A stores A, A: a fixed point and a moving end. After a motion to B the
      // line is A, B, and a press there gives A, B, B, which fixes B and starts a new end.
      if (m_data->points.empty()) m_data->points.push_back(position);
      m_data->points.push_back(position);
    }
  } else if (event.LeftDClick()) {
    if (FToolManager* manager = Framework::getCurrentToolManager())
      manager->validateTool(wxString());
  }
  return false;
}

// ---- BasedOn2DRectangleFeed ---------------------------------------------------------------------

BasedOn2DRectangleFeed::BasedOn2DRectangleFeed(bool cornerMode)
    : m_cornerMode(cornerMode), m_data(new DrawFeed2DRectangleData), m_pointer(new ScreenPointer) {}

BasedOn2DRectangleFeed::~BasedOn2DRectangleFeed() {
  unregister(m_item);
  delete m_data;
  delete m_pointer;
  m_state = 0;
}

void BasedOn2DRectangleFeed::setPointer(ScreenPointer* pointer) {
  // The feed owns the pointer it is given and deletes the former one; null keeps the present
  // source.
  if (!pointer) return;
  delete m_pointer;
  m_pointer = pointer;
}

void BasedOn2DRectangleFeed::openFeed() {
  if (!m_item) m_item = DrawFeed2D::addRectangleFeed2D(m_data);
}

void BasedOn2DRectangleFeed::closeFeed() { unregister(m_item); }

void BasedOn2DRectangleFeed::setFirstPoint(const Vector2s& p) {
  m_data->first = p;
  m_data->second = p;
  // Kept apart from m_data->first, which centre mode overwrites on every motion while this point
  // must remain the centre.
  m_firstPoint = p;
  m_state = 1;
}

Vector2s BasedOn2DRectangleFeed::getFirstPoint() const { return m_data->first; }
Vector2s BasedOn2DRectangleFeed::getSecondPoint() const { return m_data->second; }

void BasedOn2DRectangleFeed::setRectangle(const Vector2s& c1, const Vector2s& c2) {
  m_data->first = c1;
  m_data->second = c2;
  // In state 3 both mouse callbacks leave the rectangle alone until reset or setFirstPoint.
  m_state = 3;
}

void BasedOn2DRectangleFeed::getPointsArray(QsArray<Vector2s>& points) const {
  const Vector2s& a = m_data->first;
  const Vector2s& b = m_data->second;
  points.push_back(Vector2s(a.x(), a.y()));
  points.push_back(Vector2s(b.x(), a.y()));
  points.push_back(Vector2s(b.x(), b.y()));
  points.push_back(Vector2s(a.x(), b.y()));
}

bool BasedOn2DRectangleFeed::buttonCB(wxMouseEvent& event) {
  if (m_state == 0) {
    if (event.LeftDown()) {
      Vector2s position;
      Vector2s size;
      if (!m_pointer->read(position, size)) return false;
      setFirstPoint(position);
      if (Tool* owner = getOwner()) owner->accessoryCB("rect-feed-first-point");
    }
  } else if (event.LeftUp() && m_state == 2) {
    if (Tool* owner = getOwner()) owner->accessoryCB("rect-feed-done");
  }
  return false;
}

bool BasedOn2DRectangleFeed::motionCB(wxMouseEvent&) {
  const RedrawHold hold;
  if (m_state == 0) return true;
  if (m_state != 1 && m_state != 2) return false;
  Vector2s p;
  Vector2s size;
  if (!m_pointer->read(p, size) || size.x() <= 0) return true;
  // A view without height has no proportions to keep.
  if (!m_cornerMode && size.y() <= 0) return true;
  if (m_cornerMode) {
    m_data->second = p;
  } else {
    // The half extents hx and hy grow to the view's proportions while still reaching the pointer.
    // In an 800 × 400 view r is 0.5; with centre (100,100) and pointer (140,110), hx is 40 and hy
    // rises from 10 to 20, giving corners (60,80) and (140,120).
    const float r = float(size.y()) / float(size.x());
    int hx = std::abs(int(p.x()) - int(m_firstPoint.x()));
    int hy = std::abs(int(p.y()) - int(m_firstPoint.y()));
    if (float(hy) < float(hx) * r)
      hy = int(float(hx) * r);
    else
      hx = int(float(hy) / r);
    m_data->first.setValue(int16_t(m_firstPoint.x() - hx), int16_t(m_firstPoint.y() - hy));
    m_data->second.setValue(int16_t(m_firstPoint.x() + hx), int16_t(m_firstPoint.y() + hy));
  }
  m_state = 2;
  Framework::redrawViews(true);
  return true;
}
