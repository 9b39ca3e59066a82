/*
 * Connects a toolkit dialog to its framework dialog: focus, mouse and paint events are forwarded
 * through FPeerEvents while m_dialog is set. Detaching clears that pointer, after which the
 * handlers do nothing for the dialog.
 */
#include "framework/widgets/FDialogWx.h"

#include "framework/widgets/FDialog.h"
#include "framework/widgets/FExceptionGuard.h"
#include "framework/widgets/FGraphics.h"

#include <wx/dcclient.h>

wxIMPLEMENT_DYNAMIC_CLASS(FDialogWx, wxDialog);

wxBEGIN_EVENT_TABLE(FDialogWx, wxDialog)
  EVT_ERASE_BACKGROUND(FDialogWx::OnEraseBackground)
  EVT_KILL_FOCUS(FDialogWx::OnKillFocus)
  EVT_MOUSE_EVENTS(FDialogWx::OnMouseEvents)
  EVT_PAINT(FDialogWx::OnPaint)
  EVT_SET_FOCUS(FDialogWx::OnSetFocus)
  EVT_MOUSE_CAPTURE_LOST(FDialogWx::OnMouseCaptureLost)
wxEND_EVENT_TABLE()

const long FDialogWx::kStyle = wxBORDER_NONE | wxWANTS_CHARS | wxSTAY_ON_TOP;

FDialogWx::FDialogWx(FDialog* dialog, wxWindow* parent) : m_dialog(dialog) {
  // Set before creation: the dialog paints its whole background itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Create(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, kStyle);
  SetName("FDialogWx");
}

// The capture goes first, since the toolkit does not allow a window to die holding it. The dialog
// is then told that its peer is gone, unless it was detached before.
FDialogWx::~FDialogWx() {
  if (HasCapture()) ReleaseMouse();
  if (m_dialog) m_dialog->onPeerDestroyed(this);
  m_dialog = nullptr;
}

// Being handled here, the event does not reach the toolkit's default erasing, which would flicker
// under the painting.
void FDialogWx::OnEraseBackground(wxEraseEvent&) {}

void FDialogWx::OnKillFocus(wxFocusEvent&) {
  if (m_dialog) runGuarded([&] { FPeerEvents::focusEvent(m_dialog, 5); });
}

void FDialogWx::OnSetFocus(wxFocusEvent&) {
  if (m_dialog) runGuarded([&] { FPeerEvents::focusEvent(m_dialog, 4); });
}

void FDialogWx::OnMouseEvents(wxMouseEvent& event) {
  if (m_dialog) runGuarded([&] { FPeerEvents::mouseEvent(m_dialog, event); });
}

// The paint DC is made even without a dialog: a paint handler has to create one, or on Windows the
// area stays invalid and paint events keep coming.
void FDialogWx::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (!m_dialog) return;
  runGuarded([&] {
    FGraphics graphics(&dc);
    FPeerEvents::paint(m_dialog, graphics);
  });
}

// Empty but needed: the toolkit asserts when a window that captured the mouse leaves this event
// unhandled.
void FDialogWx::OnMouseCaptureLost(wxMouseCaptureLostEvent&) {}
