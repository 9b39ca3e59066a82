/*
 * Converts between a cursor position and a hue and saturation, in a field inset by one pixel on
 * each side. Mouse events go through update, which keeps the cursor inside the field, derives the
 * two values and repaints; the base class handles the event only afterwards. setHSL goes the other
 * way, from values to cursor. paint draws the resource picture or a field computed with the same
 * formulas, then the cross-hair at the cursor.
 */
#include "framework/widgets/FHueSaturationWindow.h"

#include "framework/foundation/FInputEvent.h"
#include "framework/widgets/FGraphics.h"
#include "framework/widgets/WidgetImages.h"
#include "kernel/KColor.h"

#include <wx/image.h>

#include <algorithm>
#include <cmath>

namespace {

// Truncation toward zero that stays defined for values the stored floats may hold (they are
// taken unclamped): not a number gives 0, the rest is kept to a window's range.
int truncatedPixel(float v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f));
}

}  // namespace

FHueSaturationWindow::FHueSaturationWindow(FWindow* parent) : FWindow(parent) {
  setBackgroundImageId("color-editor");
  setMargin(1, 1, 1, 1);
  setBorderPainted(BORDER_RECT);
}

FHueSaturationWindow::~FHueSaturationWindow() = default;

bool FHueSaturationWindow::computePreferredSize(int& w, int& h) {
  FWindow::computePreferredSize(w, h);
  if (w > 0 && h > 0) return true;
  w = 182;
  h = 102;
  storePreferredSize(w, h);
  return true;
}

void FHueSaturationWindow::setHue(float hue) { m_hue = std::clamp(hue, 0.0f, 360.0f); }

void FHueSaturationWindow::setSaturation(float saturation) { m_saturation = std::clamp(saturation, 0.0f, 100.0f); }

void FHueSaturationWindow::setHSL(float h, float s, float l) {
  m_hue = h;
  m_saturation = s;
  m_lightness = l;
  computeCursorPosition();
}

void FHueSaturationWindow::getHSL(float& h, float& s, float& l) const {
  h = m_hue;
  s = m_saturation;
  l = m_lightness;
}

void FHueSaturationWindow::computeCursorPosition() {
  // The field size is read at the time of the call, so the window needs its size before setHSL if
  // the cursor is to land in the right place.
  const float w = static_cast<float>(getWidth() - 2);
  const float h = static_cast<float>(getHeight() - 2);
  // In a window of 182 x 102 the field is 180 x 100: hue 180 gives x = 90, and saturation 25 gives
  // y = 100 - 25 = 75.
  m_cursorX = truncatedPixel(w * m_hue / 360.0f);
  // Position 0 belongs to the one-pixel edge, so the smallest cursor position is 1.
  if (m_cursorX == 0) m_cursorX = 1;
  m_cursorY = truncatedPixel(h - h * m_saturation / 100.0f);
  if (m_cursorY == 0) m_cursorY = 1;
}

void FHueSaturationWindow::computeHueSaturation() {
  const int w = getWidth();
  const int h = getHeight();
  // Column 1 stands for hue 0, which the plain formula could not reach: at width 182 it would give
  // 2 degrees. Width 2 would divide by zero, so the hue is then kept.
  if (w != 2) m_hue = m_cursorX == 1 ? 0.0f : static_cast<float>(m_cursorX) * 360.0f / static_cast<float>(w - 2);
  // Row 1 likewise gives the full 100 percent instead of 99. At height 102, y = 75 gives 102 - 75
  // - 2 = 25 percent, the inverse of computeCursorPosition.
  if (h != 2)
    m_saturation = m_cursorY == 1 ? 100.0f : static_cast<float>(h - m_cursorY - 2) * 100.0f / static_cast<float>(h - 2);
}

void FHueSaturationWindow::update(FMouseEvent& e) {
  const int x = e.getMousePosition().x();
  const int y = e.getMousePosition().y();
  // While the mouse is captured, positions can lie outside the window: at width 182, x = 500
  // becomes 180 and x = -5 becomes 1.
  m_cursorX = x > 0 ? std::min(x, getWidth() - 2) : 1;
  m_cursorY = y > 0 ? std::min(y, getHeight() - 2) : 1;
  computeHueSaturation();
  repaint();
}

void FHueSaturationWindow::processMouseEvent(FMouseEvent& e) {
  switch (e.getMouseEvent()) {
    case 6:
      if (!isMouseCaptured()) captureMouse();
      update(e);
      break;
    case 7:
      if (isMouseCaptured()) releaseMouse();
      update(e);
      break;
    default: break;
  }
  // Kept after the switch, since listeners called earlier would read the previous values.
  FWindow::processMouseEvent(e);
}

void FHueSaturationWindow::processMouseMotionEvent(FMouseEvent& e) {
  if (e.getMouseEvent() == 2) {
    if (!isMouseCaptured()) captureMouse();
    update(e);
  }
  FWindow::processMouseMotionEvent(e);
}

void FHueSaturationWindow::paint(FGraphics& g) {
  const WidgetImageSource& images = WidgetImageSource::get();
  if (!getBackgroundImage()) setBackgroundImage(images.getImage(getBackgroundImageId()));
  if (!g.getDC()) return;
  const eImageState state = isEnabled() ? IMAGE_PLAIN : IMAGE_DISABLED;
  if (!isEnabled()) g.setColor(getBackgroundColor());
  const int fw = getWidth() - 2;
  const int fh = getHeight() - 2;
  if (BitmapInfo* record = images.getBitmapInfo(getBackgroundImageId())) {
    g.drawImage(images.getRecordImage(record), state, 1, 1);
  } else if (fw > 0 && fh > 0) {
    // The computed field is kept between paints and rebuilt only when the window's inner size has
    // changed.
    if (!m_drawnField || m_drawnField->GetWidth() != fw || m_drawnField->GetHeight() != fh) {
      m_drawnField = std::make_unique<wxImage>(fw, fh);
      // Pixel (x, y) of the window shows the hue and saturation that a press there chooses.
      for (int y = 1; y <= fh; ++y)
        for (int x = 1; x <= fw; ++x) {
          // These formulas must stay equal to those in computeHueSaturation, where fw and fh are
          // the window's size less 2; otherwise the colour under the cursor differs from the one
          // chosen.
          const float hue = x == 1 ? 0.0f : static_cast<float>(x) * 360.0f / static_cast<float>(fw);
          const float saturation = y == 1 ? 100.0f : static_cast<float>(fh - y) * 100.0f / static_cast<float>(fh);
          const KColor c = KColor::HSLtoRGB(hue, saturation, 50.0f);
          // Image pixels count from 0 and the image is drawn at (1, 1), hence the shift by one.
          m_drawnField->SetRGB(x - 1, y - 1, static_cast<unsigned char>(c.getRed()),
                               static_cast<unsigned char>(c.getGreen()), static_cast<unsigned char>(c.getBlue()));
        }
    }
    g.drawImage(m_drawnField.get(), state, 1, 1);
  }
  g.setColor(Color(0, 0, 0, 1));
  const int x = m_cursorX;
  const int y = m_cursorY;
  // Each arm is 6 pixels long and 3 thick. The arms start 3 pixels from the cursor, so the 5 x 5
  // pixels around the chosen point stay visible.
  g.fillRectangle(x - 8, y - 1, 6, 3);
  g.fillRectangle(x + 3, y - 1, 6, 3);
  g.fillRectangle(x - 1, y - 8, 3, 6);
  g.fillRectangle(x - 1, y + 3, 3, 6);
}
