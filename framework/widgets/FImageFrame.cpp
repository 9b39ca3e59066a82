/*
 * Shows one resource image with optional text until something dismisses it. The constructor looks
 * the image up and prepares the timer with the frame as its listener; start then sizes, shows and
 * focuses the frame. The timer, a mouse press and key code 27 all end in stop, which leaves the
 * frame hidden but able to start again.
 */
#include "framework/widgets/FImageFrame.h"

#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FTimer.h"
#include "framework/widgets/FGraphics.h"
#include "framework/widgets/WidgetImages.h"

#include <wx/frame.h>
#include <wx/image.h>

FImageFrame::FImageFrame(const wxString& imageId, int delay) : FFrame(nullptr, wxString()), m_delay(delay) {
  setDecorated(false);
  m_timer = new FTimer(delay, this);
  m_timer->build();
  // This reference keeps the timer alive until the destructor gives it back.
  m_timer->ref();
  m_timer->setRepeats(false);
  m_image = WidgetImageSource::get().getImage(imageId);
  m_bitmapInfo = WidgetImageSource::get().getBitmapInfo(imageId);
  setPainted(false);
  setBorderPainted(BORDER_RECT);
  setFocusable(true);
  setFont(FFont("Verdana", FFont::BOLD, 9));
}

FImageFrame::~FImageFrame() {
  // A timer that outlives the frame must not call it.
  m_timer->removeTimerListener(this);
  m_timer->stop();
  m_timer->unref();
}

long FImageFrame::peerStyle() const { return wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR; }

void FImageFrame::start(bool withTimer) {
  // Without its image the frame would be an empty box holding mouse and focus for its delay.
  if (!m_image) return;
  // The delay begins here, so it includes the time taken to size, show and paint the frame.
  if (withTimer && m_timer) m_timer->start();
  // Sizing comes before centring, which would otherwise work with the old size.
  fit();
  centreOnScreen();
  setVisible(true);
  paintImmediately();
  captureMouse();
  requestFocus();
}

void FImageFrame::stop() {
  if (m_timer) m_timer->stop();
  // The check lets stop be called again, or on a frame that was never started.
  if (isMouseCaptured()) releaseMouse();
  setVisible(false);
}

void FImageFrame::setDelay(int delay) {
  if (m_timer) m_timer->setDelay(delay);
}

int FImageFrame::getDelay() const { return m_timer ? m_timer->getDelay() : -1; }

bool FImageFrame::computePreferredSize(int& w, int& h) {
  if (m_image) storePreferredSize(m_image->GetWidth(), m_image->GetHeight());
  getPreferredSize(w, h);
  return true;
}

void FImageFrame::onDelayElapsed(FTimerEvent&) { stop(); }

void FImageFrame::processMouseEvent(FMouseEvent& e) {
  // Stopping first means the base class handles the press with the mouse already released;
  // processKeyEvent uses the opposite order.
  if (e.getMouseEvent() == 6) stop();
  FFrame::processMouseEvent(e);
}

void FImageFrame::processKeyEvent(FKeyEvent& e) {
  FFrame::processKeyEvent(e);
  if (e.getKeyCode() == 27) stop();
}

void FImageFrame::textPosition(int w, int h, int tw, int th, int& x, int& y) const {
  switch (m_horizontalTextPosition) {
    // For a 300 x 200 frame and text of 80 x 12, the centre gives x = 110, the right x = 300 - 80
    // - 5 = 215 and the bottom y = 200 - 12 - 10 = 178.
    case POSITION_CENTER: x = (w - tw) / 2; break;
    case POSITION_LEFT: x = 30; break;
    case POSITION_RIGHT: x = w - tw - 5; break;
    default: x = 0; break;
  }
  switch (m_verticalTextPosition) {
    case POSITION_BOTTOM: y = h - th - 10; break;
    case POSITION_CENTER: y = (h - th) / 2; break;
    case POSITION_TOP: y = 10; break;
    default: y = 0; break;
  }
}

void FImageFrame::paint(FGraphics& g) {
  if (!g.getDC()) return;
  g.setFont(getFont());
  if (m_image) g.drawImage(WidgetImageSource::get().getRecordImage(m_bitmapInfo), IMAGE_PLAIN, 0, 0);
  if (m_text.empty()) return;
  int tw = 0;
  int th = 0;
  g.getStringSize(m_text, tw, th);
  int x = 0;
  int y = 0;
  textPosition(getWidth(), getHeight(), tw, th, x, y);
  g.setColor(getForegroundColor());
  g.drawString(m_text, x, y);
}
