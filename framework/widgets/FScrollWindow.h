#pragma once

#include "framework/foundation/FEventListener.h"
#include "framework/widgets/FWindow.h"

class FScrollBar;

// Shows a large content window through a viewport, with an optional vertical and horizontal
// scroll bar. Every layout brings the content back to the origin; the mouse wheel and the
// vertical bar's adjustment events move it. The content is stretched to at least the
// viewport's size. Registered with the wheel server for its whole life.
class FScrollWindow : public FWindow, public FAdjustmentListener, public FContainerListener {
public:
  explicit FScrollWindow(FWindow* parent);

  void layout() override;
  bool computePreferredSize(int& w, int& h) override;
  void setSize(int w, int h) override { FWindow::setSize(w, h); }
  void processMouseWheelEvent(FMouseWheelEvent& e) override;
  // Builds the window, then the viewport, then the bars present.
  void build() override;
  void onAdjustmentValueChanged(FAdjustmentEvent& e) override;
  // Only a resize of the content counts: it returns to the origin and the window lays out.
  void onContainerResized(FContainerEvent& e) override;
  // Hides a bar whose direction needs no scrolling and gives the others the content's extent
  // and the viewport's as maximum and visible amount; bar values stay.
  virtual void updateScrollBarsAttributes();
  // A bar that leaves (it is destroyed, or moves elsewhere) is forgotten.
  bool removeChildWindow(FWindow* child) override;

  // Needs the viewport (after build); null, or a call before build, changes nothing.
  void setScrolledWindow(FWindow* window);
  FWindow* getScrolledWindow() const { return m_scrolledWindow; }
  FWindow* getViewportWindow() const { return m_viewport; }
  FScrollBar* getHorizontalScrollBar() const { return m_horizontalBar; }
  FScrollBar* getVerticalScrollBar() const { return m_verticalBar; }
  void setHorizontalScrollBar(FScrollBar* bar) { m_horizontalBar = bar; }
  // Also sizes the bar's visible amount to this window and listens to it.
  void setVerticalScrollBar(FScrollBar* bar);
  int getScrollX() const { return m_scrollX; }
  int getScrollY() const { return m_scrollY; }

protected:
  ~FScrollWindow() override;

private:
  // Preferred size of a part that may be missing.
  static void preferredSizeOf(FContainer* part, int& w, int& h);

  FWindow* m_scrolledWindow = nullptr;  // one reference held
  FWindow* m_viewport = nullptr;        // one reference held
  FScrollBar* m_horizontalBar = nullptr;
  FScrollBar* m_verticalBar = nullptr;
  int m_scrollX = 0;
  int m_scrollY = 0;
};
