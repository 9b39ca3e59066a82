#pragma once

#include "framework/widgets/FWindowWx.h"

#include <wx/frame.h>

class FFrame;

// The toolkit frame of an FFrame, created hidden with an empty title. It translates activation,
// close, key-down, focus, mouse, move, paint and size events for its frame, each inside the
// exception guard and nothing without a frame. A close request only tells the frame (closed,
// id 8): it is neither vetoed nor passed on, so the toolkit does not destroy the frame. Moves
// and sizes come back to the frame with its delegation off, so they do not move the peer again.
class FFrameWx : public wxFrame, public FWindowPeer {
public:
  // For the toolkit's creation by name: no frame.
  FFrameWx() = default;
  FFrameWx(FFrame* frame, wxWindow* parent, long style);
  ~FFrameWx() override;

  FFrame* getFrameworkFrame() const { return m_frame; }
  void detachFrameworkWindow() override { m_frame = nullptr; }
  bool AcceptsFocus() const override;

protected:
  void OnActivate(wxActivateEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnMouseEvents(wxMouseEvent& event);
  void OnMove(wxMoveEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

private:
  FFrame* m_frame = nullptr;

  wxDECLARE_DYNAMIC_CLASS(FFrameWx);
  wxDECLARE_EVENT_TABLE();
};
