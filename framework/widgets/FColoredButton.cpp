/*
 * Paints a button as a colour swatch, filling it one pixel inside the border, so the preferred 17
 * x 17 leaves a coloured area of 15 x 15.
 */
#include "framework/widgets/FColoredButton.h"

FColoredButton::FColoredButton(FWindow* parent, const Color& color) : FButton(parent), m_color(color) {
  setBorderPainted(BORDER_RECT);
}

bool FColoredButton::computePreferredSize(int& w, int& h) {
  w = 17;
  h = 17;
  storePreferredSize(w, h);
  return true;
}

void FColoredButton::paint(FGraphics& g) {
  FAbstractButton::paint(g);
  if (!g.getDC()) return;
  g.setColor(m_color);
  g.fillRectangle(1, 1, getWidth() - 2, getHeight() - 2);
}

void FColoredButton::setColor(const Color& color) {
  m_color = color;
  repaint();
}
