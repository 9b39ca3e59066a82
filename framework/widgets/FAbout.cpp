/*
 * Draws a text over the frame's image at once, and remembers the newest frame.
 */
#include "framework/widgets/FAbout.h"

#include "framework/widgets/FGraphics.h"

#include <wx/dcclient.h>

FAbout* FAbout::s_about = nullptr;

FAbout::FAbout(const wxString& imageId, int delay) : FImageFrame(imageId, delay) { s_about = this; }

FAbout::~FAbout() {
  // An older frame going away must not clear the pointer to a newer one.
  if (s_about == this) s_about = nullptr;
}

void FAbout::paint(const wxString& text) {
  wxWindow* peer = getWxWindow();
  if (!peer) return;
  wxClientDC dc(peer);
  FGraphics g(&dc);
  setText(text);
  setVerticalTextPosition(POSITION_TOP);
  setHorizontalTextPosition(POSITION_CENTER);
  FImageFrame::paint(g);
}
