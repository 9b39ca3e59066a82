/*
 * Shows a lightness strip and turns presses and drags on it into a lightness value. Both mouse
 * handlers hand the pointer's y to pick, which sets the value and the marker and repaints, before
 * the base handler runs. The value and the marker row are two views of one state, so both
 * setLightness and pick write them together.
 */
#include "framework/widgets/FLightnessWindow.h"

#include "core/QsArray.h"
#include "core/Vector2i.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/widgets/FGraphics.h"
#include "kernel/KColor.h"

#include <algorithm>
#include <cmath>

FLightnessWindow::FLightnessWindow(FWindow* parent) : FWindow(parent) {}

bool FLightnessWindow::computePreferredSize(int& w, int& h) {
  w = 30;
  h = 100;
  storePreferredSize(w, h);
  return true;
}

void FLightnessWindow::setLightness(float lightness) {
  m_lightness = lightness;
  const float h = static_cast<float>(getHeight() - 2);
  const float y = h - lightness * h / 100.0f;
  // The value is stored unclamped; only the marker is kept to a window's range.
  m_markerY = std::isnan(y) ? 0 : static_cast<int>(std::clamp(y, -1.0e6f, 1.0e6f));
}

void FLightnessWindow::setHSL(float h, float s, float l) {
  m_hue = h;
  m_saturation = s;
  setLightness(l);
}

void FLightnessWindow::getHSL(float& h, float& s, float& l) const {
  h = m_hue;
  s = m_saturation;
  l = m_lightness;
}

void FLightnessWindow::pick(int y) {
  const int h = getHeight();
  // The border rows are refused, so a drag that leaves the strip keeps the last value. A height of
  // 2 or less leaves no accepted row, which keeps the division below from meeting zero.
  if (y <= 0 || y >= h - 1) return;
  // This is the inverse of setLightness. At height 100, row 49 gives 49 * 100 / 98 = 50, and
  // setLightness(50) puts the marker back at 98 - 49 = 49.
  m_lightness = static_cast<float>(h - y - 2) * 100.0f / static_cast<float>(h - 2);
  m_markerY = y;
  repaint();
}

void FLightnessWindow::processMouseEvent(FMouseEvent& e) {
  const int kind = e.getMouseEvent();
  // The capture keeps events coming here when the pointer leaves the window in mid-drag.
  if (kind == 6 && !isMouseCaptured()) captureMouse();
  if (kind == 7 && isMouseCaptured()) releaseMouse();
  if (kind == 6 || kind == 7) pick(e.getMousePosition().y());
  FWindow::processMouseEvent(e);
}

void FLightnessWindow::processMouseMotionEvent(FMouseEvent& e) {
  if (e.getMouseEvent() == 2) {
    if (!isMouseCaptured()) captureMouse();
    pick(e.getMousePosition().y());
  }
  FWindow::processMouseMotionEvent(e);
}

void FLightnessWindow::paint(FGraphics& g) {
  if (!g.getDC()) return;
  const int h = getHeight();
  g.drawRectangle(0, 0, 22, h);
  for (int y = 1; y <= h - 2; ++y) {
    g.setColor(KColor::HSLtoRGB(m_hue, m_saturation, static_cast<float>(h - y - 1) * 100.0f / static_cast<float>(h - 2))
                   .getColor());
    g.drawLine(1, y, 21, y);
  }
  g.setColor(getBackgroundColor());
  // Clearing the marker's column wipes the triangle left at the previous position.
  g.fillRectangle(22, 0, 10, h);
  g.setColor(Color(0, 0, 0, 1));
  QsArray<Vector2i> marker;
  marker.push_back(Vector2i(29, m_markerY - 7));
  marker.push_back(Vector2i(22, m_markerY));
  marker.push_back(Vector2i(29, m_markerY + 7));
  g.fillPolygon(marker);
}
