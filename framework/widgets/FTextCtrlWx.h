#pragma once

#include "framework/widgets/FWindowWx.h"

#include <wx/textctrl.h>

class FFormat;
class FTextComponent;

// The native text control of an FTextComponent (identifier 4213, no border). Typed characters
// pass its format first: a refused printable character (33 to 126) is swallowed. Tab and
// Escape never reach the native handling, Return only in a multi-line control; every key not
// swallowed then reaches the component as a pressed key. A change of the value is corrected by
// the format (written back, caret at the end) or else stored in the component and reported.
class FTextCtrlWx : public wxTextCtrl, public FWindowPeer {
public:
  static constexpr int ID = 4213;

  FTextCtrlWx() = default;
  FTextCtrlWx(FTextComponent* component, wxWindow* parent, long style);
  ~FTextCtrlWx() override;

  void detachFrameworkWindow() override { m_component = nullptr; }
  // Takes a reference on the new format before dropping the old.
  void setFormat(FFormat* format);
  FFormat* getFormat() const { return m_format; }

protected:
  void OnChar(wxKeyEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnMouseEvents(wxMouseEvent& event);
  void OnTextChanged(wxCommandEvent& event);

private:
  // Whether the format takes the typed character in place of the selection or at the caret.
  bool formatAccepts(int code);

  FTextComponent* m_component = nullptr;
  FFormat* m_format = nullptr;  // one reference held

  wxDECLARE_DYNAMIC_CLASS(FTextCtrlWx);
  wxDECLARE_EVENT_TABLE();
};
