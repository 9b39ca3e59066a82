/*
 * Connects the native text control to its framework component, turning toolkit events into
 * framework events. A typed character is tried against the format before the native control may
 * insert it; the resulting change of value then arrives in OnTextChanged, where the format can
 * correct the whole text before it is stored and reported. Focus and mouse events are passed on in
 * addition to the native handling. Once the component has detached itself, the handlers leave
 * events to the toolkit or drop them.
 */
#include "framework/widgets/FTextCtrlWx.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FFormat.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/services/FMouseServer.h"
#include "framework/services/FMouseWheelEventServer.h"
#include "framework/widgets/FExceptionGuard.h"
#include "framework/widgets/FTextComponent.h"
#include "framework/widgets/FWxUtilities.h"

wxIMPLEMENT_DYNAMIC_CLASS(FTextCtrlWx, wxTextCtrl);

// The text event is bound by identifier, so the constructor has to create the control with the
// same ID.
wxBEGIN_EVENT_TABLE(FTextCtrlWx, wxTextCtrl)
  EVT_CHAR(FTextCtrlWx::OnChar)
  EVT_KILL_FOCUS(FTextCtrlWx::OnKillFocus)
  EVT_MOUSE_EVENTS(FTextCtrlWx::OnMouseEvents)
  EVT_TEXT(FTextCtrlWx::ID, FTextCtrlWx::OnTextChanged)
  EVT_SET_FOCUS(FTextCtrlWx::OnSetFocus)
wxEND_EVENT_TABLE()

FTextCtrlWx::FTextCtrlWx(FTextComponent* component, wxWindow* parent, long style)
    : wxTextCtrl(parent, ID, wxString(), wxDefaultPosition, wxDefaultSize, style | wxBORDER_NONE,
                 wxDefaultValidator, "FTextCtrlWx"),
      m_component(component) {
  if (!m_component) return;
  SetForegroundColour(FWxUtilities::convertColor(m_component->getForegroundColor()));
  SetBackgroundColour(FWxUtilities::convertColor(m_component->getBackgroundColor()));
  // Without a font of its own the component leaves the toolkit's default in place.
  if (m_component->getFont() != FFont::NULL_FONT)
    SetFont(FWxUtilities::convertFont(m_component->getFont()));
}

FTextCtrlWx::~FTextCtrlWx() {
  // The toolkit does not allow a window to be destroyed while it holds the mouse capture.
  if (HasCapture()) ReleaseMouse();
  // The component is told while the pointer is still set, so it can forget this control.
  if (m_component) m_component->onPeerDestroyed(this);
  m_component = nullptr;
  setFormat(nullptr);
}

void FTextCtrlWx::setFormat(FFormat* format) {
  if (format) format->ref();
  if (m_format) m_format->unref();
  m_format = format;
}

// Needs a format; OnChar checks for one first. The character is tested alone, then the whole text
// it would produce.
bool FTextCtrlWx::formatAccepts(int code) {
  int character = code;
  if (!m_format->isValid(character)) return false;
  long from = 0, to = 0;
  GetSelection(&from, &to);
  const wxString value = GetValue();
  if (from == to) from = to = GetInsertionPoint();
  // In "1234" with 1 to 3 selected, typing 9 gives "1" + "9" + "4" = "194"; with the caret at 2
  // and no selection it gives "12934".
  const wxString result = value.Left(static_cast<size_t>(from)) + wxUniChar(static_cast<unsigned>(code)) +
                          value.Mid(static_cast<size_t>(to));
  return m_format->isValid(result);
}

void FTextCtrlWx::OnChar(wxKeyEvent& event) {
  if (!m_component) {
    event.Skip();
    return;
  }
  runGuarded([&] {
    // A refusal returns before Skip, so neither the native control nor the component gets the key.
    // Space (32) and codes above 126 are not tested here; the format meets them in OnTextChanged.
    const int code = event.GetKeyCode();
    // Only printable characters can be refused: editing and cursor keys always work.
    if (m_format && code >= 33 && code <= 126 && !formatAccepts(code)) return;
    const bool toNative = code != WXK_TAB && code != WXK_ESCAPE &&
                          (code != WXK_RETURN || (GetWindowStyle() & wxTE_MULTILINE) != 0);
    // Skip only marks the event. The native control inserts the character after this handler, so
    // key listeners still see the text without it.
    if (toNative) event.Skip();
    auto* key = new FKeyEvent(m_component);
    MultiRefObject::AutoRefUnref hold(key, RefGuardBase::e_delete);
    FWxUtilities::convertWxKeyEvent(event, *key);
    key->setKeyEvent(1);
    m_component->processKeyEvent(*key);
  });
}

void FTextCtrlWx::OnKillFocus(wxFocusEvent& event) {
  event.Skip();
  if (m_component) runGuarded([&] { FPeerEvents::focusEvent(m_component, 5); });
}

void FTextCtrlWx::OnSetFocus(wxFocusEvent& event) {
  // The native control needs its focus events to manage the caret.
  event.Skip();
  if (m_component) runGuarded([&] { FPeerEvents::focusEvent(m_component, 4); });
}

void FTextCtrlWx::OnMouseEvents(wxMouseEvent& event) {
  const bool wheel = event.GetEventType() == wxEVT_MOUSEWHEEL;
  // The native control also handles clicks and drags (caret, selection), never the wheel.
  if (!wheel) event.Skip();
  if (!m_component) return;
  runGuarded([&] {
    if (!wheel) {
      FPeerEvents::mouseEvent(m_component, event);
      return;
    }
    int x = 0, y = 0;
    FMouseServer::getMouseScreenPosition(x, y);
    // The hit test and the converted event both use the pointer's screen position, so it replaces
    // the position in the event.
    event.SetPosition(wxPoint(x, y));
    auto* turn = new FMouseWheelEvent();
    MultiRefObject::AutoRefUnref hold(turn, RefGuardBase::e_delete);
    turn->setSource(m_component);
    FWxUtilities::convertWxMouseWheelEvent(event, *turn);
    // Over the component the wheel turns it; elsewhere the wheel server picks the receiver.
    if (m_component->contains(x, y))
      m_component->processMouseWheelEvent(*turn);
    else
      FMouseWheelEventServer::processMouseWheelEvent(*turn);
  });
}

void FTextCtrlWx::OnTextChanged(wxCommandEvent&) {
  if (!m_component) return;
  runGuarded([&] {
    if (m_format) {
      // A true result from format means it altered the value. It has to return false for its own
      // corrected text, or each write would bring on another. The nested pass has stored and
      // reported the text, so this one only places the caret.
      wxString value = GetValue();
      if (m_format->format(value)) {
        // Writing the correction reports a change of its own, which lands here again.
        SetValue(value);
        SetInsertionPointEnd();
        return;
      }
    }
    // With delegation off, setText stores the value without writing it back into this control.
    m_component->setDelegationEnabled(false);
    m_component->setText(GetValue());
    m_component->setDelegationEnabled(true);
    auto* changed = new FInputTextEvent(m_component, 1);
    MultiRefObject::AutoRefUnref hold(changed, RefGuardBase::e_delete);
    m_component->processInputTextEvent(*changed);
  });
}
