#pragma once

#include <wx/window.h>

class FGraphics;
class FWindow;

// What every window peer offers its framework window: the window can cut the back pointer
// before it deletes the peer.
class FWindowPeer {
public:
  virtual void detachFrameworkWindow() = 0;

protected:
  ~FWindowPeer() = default;
};

// The plain toolkit window of an FWindow. It translates the toolkit's key, mouse, focus, paint
// and idle events into framework events for its window; every handler runs inside the
// exception guard and does nothing without a window. The background is never erased: the
// window paints all of it. A peer that the toolkit deletes first (with its parent, or at exit)
// tells its window, which then has no peer.
class FWindowWx : public wxWindow, public FWindowPeer {
public:
  // For the toolkit's creation by name: no window.
  FWindowWx() = default;
  // A child of parent that takes the window's size, position, enabled state, tooltip and
  // visibility.
  FWindowWx(FWindow* window, wxWindow* parent);
  ~FWindowWx() override;

  FWindow* getFrameworkWindow() const { return m_window; }
  void detachFrameworkWindow() override { m_window = nullptr; }
  bool AcceptsFocus() const override;

  // Off: the paint handler asks the window to paint immediately instead of painting.
  static bool m_onPaintEnabled;

  // Passes the window's geometry, state and tooltip to a peer; sizes below 0 become 0, since
  // the toolkit reads -1 as "keep the current size".
  static void takeWindowState(FWindow* window, wxWindow* peer);

protected:
  void OnEraseBackground(wxEraseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnMouseEvents(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

private:
  FWindow* m_window = nullptr;

  wxDECLARE_DYNAMIC_CLASS(FWindowWx);
  wxDECLARE_EVENT_TABLE();
};

// The translations every window peer shares.
namespace FPeerEvents {
void keyEvent(FWindow* window, wxKeyEvent& event);
void focusEvent(FWindow* window, int id);
// Wheel events go to the wheel server with the pointer's screen position; a motion to
// processMouseMotionEvent, any other to processMouseEvent.
void mouseEvent(FWindow* window, wxMouseEvent& event);
void paint(FWindow* window, FGraphics& graphics);
}  // namespace FPeerEvents
