#pragma once

#include "framework/widgets/FWindow.h"

class FView;

// The container that gives one 3-D view its place in a split window: the view fills it.
//
// Ownership: the view holds a reference on its window (setView); the window holds none on its
// view (the view manager keeps it), so the two never keep each other alive. A view that goes
// first leaves its window without a view.
class FViewWindow : public FWindow {
public:
  explicit FViewWindow(FWindow* parent);

  // The view, when set, fills the window.
  void layout() override;
  // The toolkit makes a moved window's canvas anew: no OpenGL context may stay bound to the old
  // one, so that the next drawing binds the new one.
  void setParent(FWindow* parent) override;

  virtual void setUV(bool uv) { m_uv = uv; }
  bool isUV() const { return m_uv; }
  virtual FView* getView() const { return m_view; }
  // The view takes a reference on this window and gives it its UV flag, and fills the window.
  // Null leaves the window without a view.
  virtual void setView(FView* view);

private:
  bool m_uv = false;
  FView* m_view = nullptr;
};
