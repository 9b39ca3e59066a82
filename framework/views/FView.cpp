#include "framework/views/FView.h"

#include "framework/views/DrawFeed2D.h"

FView::FView(FWindow* parent) : FWindow(parent) { setFocusable(true); }

FView::FView(FWindow* parent, Renderer* renderer, Renderer* shareWith)
    : FWindow(parent), FDraw(renderer, shareWith) {
  setFocusable(true);
}

void FView::setCurrent(bool current) {
  const bool changed = current != m_current;
  m_current = current;
  if (changed && isVisible()) paintImmediately();
}

void FView::setSelected(bool selected) {
  const bool changed = selected != m_selected;
  m_selected = selected;
  if (changed) repaint();
  if (!isFocused()) requestFocus();
}

void FView::drawFeed2D() { DrawFeed2D::draw(this); }
