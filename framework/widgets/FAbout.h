#pragma once

#include "framework/widgets/FImageFrame.h"

// The about frame: an image frame with the full border that draws a given text at the top
// centre on request. The last one constructed is the about frame (getAbout) until it goes.
class FAbout : public FImageFrame {
public:
  FAbout(const wxString& imageId, int delay);

  using FImageFrame::paint;
  // At once, outside the paint cycle: the text, placed at the top centre, over the image.
  void paint(const wxString& text);

  static FAbout* getAbout() { return s_about; }

protected:
  ~FAbout() override;

private:
  static FAbout* s_about;
};
