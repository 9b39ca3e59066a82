/*
 * Converts between a value and the knob's pixel position and keeps the two in step. setValue and
 * setSize go from value to pixel through knobXForValue; a drag goes from pixel to value through
 * valueForKnobX and then tells the change listeners. Both conversions need m_trackEnd, which is 0
 * until setSize gives the slider a width. paint draws from m_knobX alone, so whatever changes the
 * value must also update that field.
 */
#include "framework/widgets/FSlider.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/widgets/FGraphics.h"
#include "framework/widgets/WidgetImages.h"

#include <wx/image.h>

wxImage* FSlider::m_bgLeftImage = nullptr;
int FSlider::m_bgLeftImageWidth = 0;
wxImage* FSlider::m_knobImage = nullptr;
BitmapInfo* FSlider::m_knobImageInfo = nullptr;
int FSlider::m_knobImageWidth = 0;
int FSlider::m_knobImageHeight = 0;

namespace {

Color sliderColor(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

}  // namespace

FSlider::FSlider(FWindow* parent) : FWindow(parent) {
  // The images come first, because the knob's width sets the start of the track.
  loadImages();
  m_knobX = m_knobImageWidth / 2;
  m_trackStart = m_knobImageWidth / 2;
}

FSlider::FSlider(FWindow* parent, double minimum, double maximum, double value, double step)
    : FSlider(parent) {
  // Stored directly instead of through setValue: the track has no end yet, and setSize will place
  // the knob.
  m_minimum = minimum;
  m_maximum = maximum;
  m_value = value;
  m_step = step;
}

void FSlider::loadImages() {
  const WidgetImageSource& images = WidgetImageSource::get();
  // The assignment inside the condition is intended. An image that is not found leaves its
  // measures at 0, and the next slider constructed asks for it again.
  if (!m_bgLeftImage && (m_bgLeftImage = images.getImage("sli-bg-left")))
    m_bgLeftImageWidth = m_bgLeftImage->GetWidth();
  if (!m_knobImage && (m_knobImage = images.getImage("sli-bt"))) {
    m_knobImageWidth = m_knobImage->GetWidth();
    m_knobImageHeight = m_knobImage->GetHeight();
  }
  if (!m_knobImageInfo) m_knobImageInfo = images.getBitmapInfo("sli-bt");
}

int FSlider::knobXForValue(double value) const {
  const double range = m_maximum - m_minimum;
  if (range == 0) return 0;
  // With a knob 20 wide and a width of 220 the track runs from 10 to 210; value 25 of 0 to 100
  // gives 200 * 25 / 100 + 10 = 60. Fractions of a pixel are cut off.
  return static_cast<int>((m_trackEnd - m_trackStart) * (value - m_minimum) / range + m_trackStart);
}

double FSlider::valueForKnobX(int x) const {
  // A track without length would mean dividing by zero, so the value is 0 then. Otherwise this
  // inverts knobXForValue: pixel 60 on a track from 10 to 210 gives 25 again.
  if (m_trackEnd == m_trackStart) return 0;
  return m_minimum + (m_maximum - m_minimum) * (x - m_trackStart) / (m_trackEnd - m_trackStart);
}

void FSlider::setValue(double value) {
  m_value = value;
  m_knobX = knobXForValue(value);
  repaint();
}

void FSlider::fireStateChanged(FChangeEvent& event) {
  m_changeListeners.dispatch(false, [&](FChangeListener* l) { l->onStateChanged(event); });
}

bool FSlider::computePreferredSize(int& w, int& h) {
  int pw, ph;
  getPreferredSize(pw, ph);
  // Without the images the result may still be 0, and then the next call computes it again.
  if (pw == 0 || ph == 0) {
    pw = m_knobImageWidth + 2 * m_bgLeftImageWidth;
    ph = m_knobImageHeight;
    storePreferredSize(pw, ph);
  }
  w = pw;
  h = ph;
  return true;
}

void FSlider::setSize(int w, int h) {
  // The track end comes before the knob position that depends on it, and both before the base
  // call, so anything that call sets off already sees the new geometry.
  m_trackEnd = w - m_knobImageWidth / 2;
  m_knobX = knobXForValue(m_value);
  FWindow::setSize(w, h);
}

void FSlider::paint(FGraphics& g) {
  if (!g.getDC()) return;
  const int w = getWidth();
  const int h = getHeight();
  const Color background = getBackgroundColor();
  g.setColor(background);
  g.clear();
  g.setColor(sliderColor(61, 66, 78));
  // The groove is five pixels high around the middle. At height 20 the lines lie at 8 and 12, and
  // the filled band covers 9 to 11, its colour changing at the knob's centre.
  g.drawLine(0, h / 2 - 2, w, h / 2 - 2);
  g.setColor(sliderColor(86, 152, 233));
  g.fillRectangle(0, h / 2 - 1, m_knobX, 3);
  g.setColor(sliderColor(98, 105, 121));
  g.fillRectangle(m_knobX, h / 2 - 1, w - m_knobX, 3);
  // The lower line stands out from the usual panel colour, and from itself on that colour.
  const Color panel = sliderColor(185, 188, 200);
  g.setColor(background == panel ? sliderColor(133, 138, 150) : panel);
  g.drawLine(0, h / 2 + 2, w, h / 2 + 2);
  if (m_knobImageInfo)
    PaintImageOverBackground(g.getDC(), m_knobImageInfo, m_knobImageWidth, m_knobImageHeight, background,
                             m_knobX - m_knobImageWidth / 2, 0);
  m_paintedKnobX = m_knobX;
}

void FSlider::processMouseEvent(FMouseEvent& e) {
  const int x = e.getMousePosition().x();
  if (e.getMouseEvent() == 6 && !isMouseCaptured() && x >= m_knobX - m_knobImageWidth / 2 &&
      x <= m_knobX + m_knobImageWidth / 2) {
    captureMouse();
    // Remembers where the knob was gripped, so that it doesn't jump: gripped at 64 with its centre
    // at 60, the offset is 4, and moving the pointer to 90 puts the centre at 86.
    m_dragOffset = x - m_knobX;
  } else if (e.getMouseEvent() == 7 && isMouseCaptured()) {
    releaseMouse();
  }
  FWindow::processMouseEvent(e);
}

void FSlider::processMouseMotionEvent(FMouseEvent& e) {
  if (e.getMouseEvent() == 2) {
    const int x = e.getMousePosition().x();
    bool moved = true;
    if (x > m_trackStart && x < m_trackEnd) {
      m_knobX = x - m_dragOffset;
    } else {
      const int end = x <= m_trackStart ? m_trackStart : m_trackEnd;
      // At an end of the track the event fires only when the knob arrives there, not again for
      // each further motion beyond it.
      moved = m_knobX != end;
      m_knobX = end;
    }
    if (moved) {
      repaint();
      // Set before the event is fired, so listeners that call getValue read the new value.
      m_value = valueForKnobX(m_knobX);
      auto* event = new FChangeEvent(this);
      MultiRefObject::AutoRefUnref hold(event, RefGuardBase::e_delete);
      fireStateChanged(*event);
    }
  }
  FWindow::processMouseMotionEvent(e);
}
