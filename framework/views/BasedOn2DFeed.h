#pragma once

#include "core/QsArray.h"
#include "core/Vector2s.h"
#include "framework/views/Feedback.h"

struct DrawFeedInfo;
struct DrawFeed2DCircleData;
struct DrawFeed2DPolylineData;
struct DrawFeed2DRectangleData;

// Feedback shapes drawn in window pixels through the overlay registry (DrawFeed2D) rather than
// in world space. Each registers its shape between openFeed and closeFeed.

// A feedback that owns one registered overlay item and shows or hides it.
class BasedOn2DFeed : public Feedback {
public:
  BasedOn2DFeed() = default;
  explicit BasedOn2DFeed(DrawFeedInfo* item) : m_item(item) {}
  // Removes the item from the registry; the drawing data stays with whoever made it.
  ~BasedOn2DFeed() override;

  // The item's enabled flag; the feedback's own visible flag is not touched.
  void show() override;
  void hide() override;
  DrawFeedInfo* getItem() const { return m_item; }

protected:
  DrawFeedInfo* m_item = nullptr;
};

// Where the pointer is in the current 3-D view and how large that view is. Feeds read it on
// every motion; without a current 3-D view, or with one of width 0, there is no answer.
class ScreenPointer {
public:
  virtual ~ScreenPointer() = default;
  virtual bool read(Vector2s& position, Vector2s& viewSize) const;
};

// A circle that its owner places.
class BasedOn2DCircleFeed : public Feedback {
public:
  BasedOn2DCircleFeed();
  ~BasedOn2DCircleFeed() override;

  void openFeed() override;
  void closeFeed() override;
  // Radius 0, which hides the circle.
  void reset();
  void setCircle(const Vector2s& centre, float radius);
  void setCenter(const Vector2s& centre);
  Vector2s getCenter() const;
  void setRadius(float radius);
  float getRadius() const;
  DrawFeedInfo* getItem() const { return m_item; }
  DrawFeed2DCircleData* getData() const { return m_data; }

private:
  DrawFeedInfo* m_item = nullptr;
  DrawFeed2DCircleData* m_data = nullptr;
};

// A polyline drawn click by click (a fixed point per left press and a moving end) or traced
// freehand (mode 1), keeping points more than 5 pixels apart.
class BasedOn2DPolylineFeed : public Feedback {
public:
  BasedOn2DPolylineFeed();
  ~BasedOn2DPolylineFeed() override;

  bool buttonCB(wxMouseEvent& event) override;
  bool motionCB(wxMouseEvent& event) override;
  void openFeed() override;
  void closeFeed() override;

  void setMode(int mode) { m_mode = mode; }
  int getMode() const { return m_mode; }
  void addPoint(const Vector2s& p);
  // p twice: a fixed first point and the moving end.
  void initFirstPoint(const Vector2s& p);
  // Feeds addPoint with the motions the tool event manager stored while deciding on a long
  // click, then redraws the views.
  void initWithLongClickStoredMotions();
  const QsArray<Vector2s>& getPoints() const;
  DrawFeedInfo* getItem() const { return m_item; }
  DrawFeed2DPolylineData* getData() const { return m_data; }
  // Replaces the pointer source (tests); the feed owns it.
  void setPointer(ScreenPointer* pointer);

private:
  DrawFeedInfo* m_item = nullptr;
  DrawFeed2DPolylineData* m_data = nullptr;
  int m_mode = 0;
  float m_minSpacing = 5.0f;
  ScreenPointer* m_pointer;
};

// A rectangle dragged from a first click: corner to corner, or (centre mode) centred on the
// first point with the proportions of the view. States: 0 waiting for the first click, 1 first
// point set, 2 dragging, 3 set by program. Reports "rect-feed-first-point" and "rect-feed-done"
// to its owner.
class BasedOn2DRectangleFeed : public Feedback {
public:
  explicit BasedOn2DRectangleFeed(bool cornerMode);
  ~BasedOn2DRectangleFeed() override;

  bool buttonCB(wxMouseEvent& event) override;
  bool motionCB(wxMouseEvent& event) override;
  void openFeed() override;
  void closeFeed() override;

  void reset() { m_state = 0; }
  void setFirstPoint(const Vector2s& p);
  Vector2s getFirstPoint() const;
  Vector2s getSecondPoint() const;
  void setRectangle(const Vector2s& c1, const Vector2s& c2);
  // Appends (x1, y1), (x2, y1), (x2, y2), (x1, y2).
  void getPointsArray(QsArray<Vector2s>& points) const;
  int getState() const { return m_state; }
  bool isCornerMode() const { return m_cornerMode; }
  DrawFeedInfo* getItem() const { return m_item; }
  DrawFeed2DRectangleData* getData() const { return m_data; }
  void setPointer(ScreenPointer* pointer);

private:
  bool m_cornerMode;
  DrawFeedInfo* m_item = nullptr;
  DrawFeed2DRectangleData* m_data = nullptr;
  Vector2s m_firstPoint;
  int m_state = 0;
  ScreenPointer* m_pointer;
};
