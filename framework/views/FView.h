#pragma once

#include "framework/views/FDraw.h"
#include "framework/widgets/FWindow.h"

class Renderer;

// The OpenGL view window: a window with its own graphic driver (FDraw). It knows whether it is
// the current view (the one whose camera the application treats as active), the selected view
// (the one that received the last click), whether it lives in a frame of its own and whether it
// shows texture coordinates (UV) instead of the scene. Painting, building and input handling
// belong to the complete view; this holds the state that the view manager, the tool manager and
// the tool event manager rely on.
class FView : public FWindow, public FDraw {
public:
  // A view without renderer or driver (it draws nothing).
  explicit FView(FWindow* parent);
  // renderer must not be null; shareWith, when given, shares display lists with its driver.
  FView(FWindow* parent, Renderer* renderer, Renderer* shareWith);

  // Stores the flag; a change repaints a visible view at once.
  virtual void setCurrent(bool current);
  virtual bool isCurrent() const { return m_current; }
  virtual bool isSelected() const { return m_selected; }
  // Stores the flag; a change repaints the view, which then asks for the focus.
  virtual void setSelected(bool selected);
  // The 2-D overlay pass: the registry's items for this view.
  virtual void drawFeed2D();
  CameraView* getCameraView() const override { return FDraw::getCameraView(); }
  virtual void setGraphicDriverEnabled(bool enabled) { m_graphicDriverEnabled = enabled; }
  virtual bool isGraphicDriverEnabled() const { return m_graphicDriverEnabled; }
  virtual void setFree(bool free) { m_free = free; }
  virtual bool isFree() const { return m_free; }
  // Whether anyone besides its first holder keeps the view (more than one reference).
  virtual bool isUsed() const { return getRefCount() > 1; }
  virtual void setUV(bool uv) { m_uv = uv; }
  virtual bool isUV() const { return m_uv; }

private:
  bool m_current = false;
  bool m_graphicDriverEnabled = false;
  bool m_free = false;
  bool m_uv = false;
  bool m_selected = false;
};
