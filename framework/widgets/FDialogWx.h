#pragma once

#include "framework/widgets/FWindowWx.h"

#include <wx/dialog.h>

class FDialog;

// The toolkit dialog of an FDialog: no border, all characters wanted, on top of the others,
// created hidden with an empty title and named "FDialogWx". It translates focus, mouse and paint
// events for its dialog, each inside the exception guard and nothing without a dialog; the
// background is never erased.
class FDialogWx : public wxDialog, public FWindowPeer {
public:
  // For the toolkit's creation by name: no dialog.
  FDialogWx() = default;
  FDialogWx(FDialog* dialog, wxWindow* parent);
  ~FDialogWx() override;

  void setFrameworkDialog(FDialog* dialog) { m_dialog = dialog; }
  FDialog* getFrameworkDialog() const { return m_dialog; }
  void detachFrameworkWindow() override { m_dialog = nullptr; }

  // The toolkit style bits of a dialog peer.
  static const long kStyle;

protected:
  void OnEraseBackground(wxEraseEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnMouseEvents(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

private:
  FDialog* m_dialog = nullptr;

  wxDECLARE_DYNAMIC_CLASS(FDialogWx);
  wxDECLARE_EVENT_TABLE();
};
