/*
 * Stores the rectangle, minimum sizes and margins of a layout record; the setters only write
 * fields and move no widget.
 */
#include "framework/widgets/TLayout.h"

#include <wx/window.h>

#include <algorithm>

bool TLayout::setSize(int x, int y, int w, int h) {
  m_x = x;
  m_y = y;
  m_width = w;
  m_height = h;
  return true;
}

bool TLayout::setUserMinSize(int w, int h) {
  m_userMinWidth = w;
  m_userMinHeight = h;
  return true;
}

bool TLayout::computeMinSizes() {
  m_computedMinWidth = 1;
  m_computedMinHeight = 1;
  return true;
}

bool TLayout::setMainWidget(wxWindow* widget) {
  if (!widget) return false;
  m_mainWidget = widget;
  return true;
}

// A computed 1 x 1 with a user minimum of 20 x 0 gives 20 x 1.
void TLayout::getMinSize(int& w, int& h) const {
  w = std::max(m_computedMinWidth, m_userMinWidth);
  h = std::max(m_computedMinHeight, m_userMinHeight);
}

bool TLayout::setMargin(int a, int b, int c, int d) {
  m_margin[0] = a;
  m_margin[1] = b;
  m_margin[2] = c;
  m_margin[3] = d;
  return true;
}

// Only the size is overwritten; the stored position stays as setSize left it.
bool TLayout::resizeFromMainWidget() {
  if (m_parentLayout || !m_mainWidget) return false;
  m_mainWidget->GetClientSize(&m_width, &m_height);
  return true;
}
