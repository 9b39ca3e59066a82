/*
 * Links a native toolkit window to the framework window behind it. Key, mouse and focus handlers
 * check the back pointer, enter the exception guard and call FPeerEvents, which builds a framework
 * event and hands it to one of the window's process methods or, for the wheel, to the wheel
 * server. State flows the other way when the constructor copies it from the window to the new
 * peer. The back pointer ties the two lifetimes: either the window clears it through
 * detachFrameworkWindow, or the destructor tells the window that its peer is gone.
 */
#include "framework/widgets/FWindowWx.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/services/FMouseServer.h"
#include "framework/services/FMouseWheelEventServer.h"
#include "framework/widgets/FExceptionGuard.h"
#include "framework/widgets/FGraphics.h"
#include "framework/widgets/FWindow.h"
#include "framework/widgets/FWxUtilities.h"

#include <wx/dcclient.h>

#include <algorithm>

bool FWindowWx::m_onPaintEnabled = true;

wxIMPLEMENT_DYNAMIC_CLASS(FWindowWx, wxWindow);

wxBEGIN_EVENT_TABLE(FWindowWx, wxWindow)
  EVT_ERASE_BACKGROUND(FWindowWx::OnEraseBackground)
  EVT_KEY_DOWN(FWindowWx::OnKeyDown)
  EVT_KEY_UP(FWindowWx::OnKeyUp)
  EVT_KILL_FOCUS(FWindowWx::OnKillFocus)
  EVT_MOUSE_EVENTS(FWindowWx::OnMouseEvents)
  EVT_PAINT(FWindowWx::OnPaint)
  EVT_SET_FOCUS(FWindowWx::OnSetFocus)
  EVT_IDLE(FWindowWx::OnIdle)
  EVT_MOUSE_CAPTURE_LOST(FWindowWx::OnMouseCaptureLost)
wxEND_EVENT_TABLE()

FWindowWx::FWindowWx(FWindow* window, wxWindow* parent) : m_window(window) {
  // Set before creation: the window paints its whole background itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "FWindowWx");
  if (m_window) takeWindowState(m_window, this);
}

// Capture goes first, because the toolkit expects a window to give it up before it is destroyed. A
// window that detached itself beforehand left a null pointer here and is not called back.
FWindowWx::~FWindowWx() {
  if (HasCapture()) ReleaseMouse();
  if (m_window) m_window->onPeerDestroyed(this);
  m_window = nullptr;
}

void FWindowWx::takeWindowState(FWindow* window, wxWindow* peer) {
  // wxSIZE_ALLOW_MINUS_ONE makes a position of -1 a real coordinate instead of the toolkit's
  // default marker, so a child at x = -1 lands there.
  peer->SetSize(window->getXPosition(), window->getYPosition(), std::max(window->getWidth(), 0),
                std::max(window->getHeight(), 0), wxSIZE_ALLOW_MINUS_ONE);
  peer->Enable(window->isEnabled());
  if (!window->getToolTipText().empty()) peer->SetToolTip(window->getToolTipText());
  // The qualified call bypasses the virtual override: the base class's answer decides, not that of
  // FWindow or a subclass.
  peer->Show(window->FContainer::isVisible());
}

bool FWindowWx::AcceptsFocus() const { return m_window ? m_window->isFocusable() : wxWindow::AcceptsFocus(); }

void FWindowWx::OnEraseBackground(wxEraseEvent&) {}

void FWindowWx::OnKeyDown(wxKeyEvent& event) {
  if (m_window) runGuarded([&] { FPeerEvents::keyEvent(m_window, event); });
}

void FWindowWx::OnKeyUp(wxKeyEvent& event) {
  if (m_window) runGuarded([&] { FPeerEvents::keyEvent(m_window, event); });
}

void FWindowWx::OnKillFocus(wxFocusEvent&) {
  if (m_window) runGuarded([&] { FPeerEvents::focusEvent(m_window, 5); });
}

void FWindowWx::OnSetFocus(wxFocusEvent&) {
  if (m_window) runGuarded([&] { FPeerEvents::focusEvent(m_window, 4); });
}

void FWindowWx::OnMouseEvents(wxMouseEvent& event) {
  // Not skipped: the toolkit does nothing further with the framework's mouse input.
  if (m_window) runGuarded([&] { FPeerEvents::mouseEvent(m_window, event); });
}

void FWindowWx::OnPaint(wxPaintEvent&) {
  // Built even without a window: on some platforms only a paint DC marks the damaged area as
  // painted, and without one the paint event would keep coming back.
  wxPaintDC dc(this);
  if (!m_window) return;
  runGuarded([&] {
    if (!m_onPaintEnabled) {
      m_window->paintImmediately();
      return;
    }
    FGraphics graphics(&dc);
    FPeerEvents::paint(m_window, graphics);
  });
}

void FWindowWx::OnIdle(wxIdleEvent&) {
  if (!m_window) return;
  runGuarded([&] {
    auto* event = new FWindowEvent(m_window, 11);
    MultiRefObject::AutoRefUnref hold(event, RefGuardBase::e_delete);
    m_window->processWindowEvent(*event);
  });
}

// The toolkit took the capture away (another window or application grabbed the pointer):
// there is nothing to release any more.
void FWindowWx::OnMouseCaptureLost(wxMouseCaptureLostEvent&) {}

namespace FPeerEvents {

// The functions here neither test window for null nor catch exceptions; the caller does both. The
// guard object ends its hold when the scope is left, also by an exception, so no delete follows.
void keyEvent(FWindow* window, wxKeyEvent& event) {
  auto* key = new FKeyEvent(window);
  MultiRefObject::AutoRefUnref hold(key, RefGuardBase::e_delete);
  FWxUtilities::convertWxKeyEvent(event, *key);
  window->processKeyEvent(*key);
}

void focusEvent(FWindow* window, int id) {
  auto* focus = new FWindowEvent(window, id);
  MultiRefObject::AutoRefUnref hold(focus, RefGuardBase::e_delete);
  window->processWindowFocusEvent(*focus);
}

void mouseEvent(FWindow* window, wxMouseEvent& event) {
  if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
    int x = 0;
    int y = 0;
    FMouseServer::getMouseScreenPosition(x, y);
    // Must precede the conversion, which copies the position out of the toolkit event: the wheel
    // server then gets screen coordinates, while other mouse events keep the window's own.
    event.SetPosition(wxPoint(x, y));
    auto* wheel = new FMouseWheelEvent();
    MultiRefObject::AutoRefUnref hold(wheel, RefGuardBase::e_delete);
    wheel->setSource(window);
    FWxUtilities::convertWxMouseWheelEvent(event, *wheel);
    FMouseWheelEventServer::processMouseWheelEvent(*wheel);
    return;
  }
  auto* mouse = new FMouseEvent(window);
  MultiRefObject::AutoRefUnref hold(mouse, RefGuardBase::e_delete);
  FWxUtilities::convertWxMouseEvent(event, *mouse);
  if (event.GetEventType() == wxEVT_MOTION)
    window->processMouseMotionEvent(*mouse);
  else
    window->processMouseEvent(*mouse);
}

void paint(FWindow* window, FGraphics& graphics) {
  // The border comes second so that the content cannot cover it.
  window->paint(graphics);
  window->paintBorder(graphics);
}

}  // namespace FPeerEvents
