/*
 * Turns toolkit events on a native frame into framework events and state changes for the frame it
 * points to. Focus, mouse and paint go through FPeerEvents, activation, close and keys through
 * event objects made here, and moves and sizes are written back into the frame. The link can end
 * from either side: the destructor reports through onPeerDestroyed, and detachFrameworkWindow
 * clears the pointer first, so that no report follows.
 */
#include "framework/widgets/FFrameWx.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/services/FKeyboardHandlerServer.h"
#include "framework/widgets/FExceptionGuard.h"
#include "framework/widgets/FFrame.h"
#include "framework/widgets/FGraphics.h"
#include "framework/widgets/FWxUtilities.h"

#include <wx/dcclient.h>

wxIMPLEMENT_DYNAMIC_CLASS(FFrameWx, wxFrame);

wxBEGIN_EVENT_TABLE(FFrameWx, wxFrame)
  EVT_ACTIVATE(FFrameWx::OnActivate)
  EVT_CLOSE(FFrameWx::OnClose)
  EVT_ERASE_BACKGROUND(FFrameWx::OnEraseBackground)
  EVT_KEY_DOWN(FFrameWx::OnKeyDown)
  EVT_KILL_FOCUS(FFrameWx::OnKillFocus)
  EVT_MOUSE_EVENTS(FFrameWx::OnMouseEvents)
  EVT_MOVE(FFrameWx::OnMove)
  EVT_PAINT(FFrameWx::OnPaint)
  EVT_SIZE(FFrameWx::OnSize)
  EVT_SET_FOCUS(FFrameWx::OnSetFocus)
  EVT_MOUSE_CAPTURE_LOST(FFrameWx::OnMouseCaptureLost)
wxEND_EVENT_TABLE()

FFrameWx::FFrameWx(FFrame* frame, wxWindow* parent, long style) : m_frame(frame) {
  // Set before creation: the frame paints its whole background itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Create(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, style, "FFrameWx");
}

FFrameWx::~FFrameWx() {
  // wxWidgets requires that a window not be destroyed while it holds the mouse capture.
  if (HasCapture()) ReleaseMouse();
  if (m_frame) m_frame->onPeerDestroyed(this);
  m_frame = nullptr;
}

bool FFrameWx::AcceptsFocus() const { return m_frame ? m_frame->isFocusable() : wxFrame::AcceptsFocus(); }

namespace {

void sendWindowEvent(FFrame* frame, int id) {
  auto* event = new FWindowEvent(frame, id);
  MultiRefObject::AutoRefUnref hold(event, RefGuardBase::e_delete);
  frame->processWindowEvent(*event);
}

}  // namespace

void FFrameWx::OnActivate(wxActivateEvent& event) {
  // The toolkit still restores the focus inside the frame.
  event.Skip();
  // Id 0 reports activation, 1 deactivation.
  if (m_frame) runGuarded([&] { sendWindowEvent(m_frame, event.GetActive() ? 0 : 1); });
}

void FFrameWx::OnClose(wxCloseEvent&) {
  if (m_frame) runGuarded([&] { sendWindowEvent(m_frame, 8); });
}

// Handling the event without skipping it suppresses the toolkit's own erase, which could flicker
// before OnPaint draws.
void FFrameWx::OnEraseBackground(wxEraseEvent&) {}

// A frame that cannot take the focus hands its key presses to the keyboard handler on top (a
// popup menu), or drops them when there is none.
void FFrameWx::OnKeyDown(wxKeyEvent& event) {
  if (!m_frame) return;
  runGuarded([&] {
    auto* key = new FKeyEvent(m_frame);
    MultiRefObject::AutoRefUnref hold(key, RefGuardBase::e_delete);
    FWxUtilities::convertWxKeyEvent(event, *key);
    FWindow* target = m_frame;
    if (!m_frame->isFocusable()) {
      target = FKeyboardHandlerServer::getCurrentKeyboardHandler();
      if (!target) return;
      // The event was made with the frame as its source, so it is re-addressed to the window that
      // will process it.
      key->setSource(target);
    }
    target->processKeyEvent(*key);
  });
}

void FFrameWx::OnKillFocus(wxFocusEvent&) {
  // Id 5 reports the focus lost, 4 in OnSetFocus the focus gained.
  if (m_frame) runGuarded([&] { FPeerEvents::focusEvent(m_frame, 5); });
}

void FFrameWx::OnSetFocus(wxFocusEvent&) {
  if (m_frame) runGuarded([&] { FPeerEvents::focusEvent(m_frame, 4); });
}

void FFrameWx::OnMouseEvents(wxMouseEvent& event) {
  if (m_frame) runGuarded([&] { FPeerEvents::mouseEvent(m_frame, event); });
}

void FFrameWx::OnMove(wxMoveEvent&) {
  if (!m_frame) return;
  runGuarded([&] {
    const wxPoint at = GetPosition();
    m_frame->setDelegationEnabled(false);
    // A move to the position the frame already has is dropped, which spares another write of the
    // position preference.
    if (at.x != m_frame->getXPosition() || at.y != m_frame->getYPosition()) m_frame->setPosition(at.x, at.y);
    m_frame->setDelegationEnabled(true);
  });
}

void FFrameWx::OnSize(wxSizeEvent&) {
  if (!m_frame) return;
  runGuarded([&] {
    const wxSize size = GetSize();
    m_frame->setDelegationEnabled(false);
    m_frame->setSize(size.x, size.y);
    m_frame->setDelegationEnabled(true);
  });
}

void FFrameWx::OnPaint(wxPaintEvent&) {
  // Made even without a frame: a paint handler must create a wxPaintDC, or on Windows the area
  // stays invalid and paint events keep coming.
  wxPaintDC dc(this);
  if (!m_frame) return;
  runGuarded([&] {
    FGraphics graphics(&dc);
    FPeerEvents::paint(m_frame, graphics);
  });
}

// wxWidgets asserts when a window loses a mouse capture it held and does not handle this event, so
// the empty handler has to stay.
void FFrameWx::OnMouseCaptureLost(wxMouseCaptureLostEvent&) {}
