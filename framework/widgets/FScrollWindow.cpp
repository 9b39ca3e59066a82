/*
 * Scrolls by moving the content window to zero or negative positions inside the viewport;
 * m_scrollX and m_scrollY record that position. build creates the viewport, setScrolledWindow then
 * puts the content under it, and layout sizes viewport, content and bars from the margins and
 * preferred sizes. After that the wheel handler and the vertical bar's events shift the content
 * directly, without a new layout. A resize of the content starts layout again, so layout turns
 * listening off while it sets sizes itself.
 */
#include "framework/widgets/FScrollWindow.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/services/FMouseWheelEventServer.h"
#include "framework/widgets/FScrollBar.h"

#include <algorithm>

FScrollWindow::FScrollWindow(FWindow* parent) : FWindow(parent) { FMouseWheelEventServer::addWindow(this); }

FScrollWindow::~FScrollWindow() {
  // Done first, so that the wheel server no longer knows this window while its parts are released.
  FMouseWheelEventServer::removeWindow(this);
  if (m_scrolledWindow) {
    // The listener goes before the reference, since unref may destroy the window.
    m_scrolledWindow->removeContainerListener(this);
    m_scrolledWindow->unref();
  }
  if (m_viewport) {
    m_viewport->removeContainerListener(this);
    m_viewport->unref();
  }
  // The vertical bar is the only one this window listens to. No reference is held on either bar,
  // so none is released.
  if (m_verticalBar) m_verticalBar->removeAdjustmentListener(this);
}

bool FScrollWindow::removeChildWindow(FWindow* child) {
  // The bars are not counted: they live as this window's children, and a destroyed bar leaves
  // through here, its model part already gone.
  if (child && child == static_cast<FWindow*>(m_verticalBar)) m_verticalBar = nullptr;
  if (child && child == static_cast<FWindow*>(m_horizontalBar)) m_horizontalBar = nullptr;
  return FWindow::removeChildWindow(child);
}

void FScrollWindow::build() {
  FWindow::build();
  // A repeated build keeps the existing viewport and the content in it.
  if (!m_viewport) {
    m_viewport = new FWindow(this);
    m_viewport->ref();
    m_viewport->addContainerListener(this);
  }
  m_viewport->build();
  m_viewport->setVisible(true);
  if (m_horizontalBar) m_horizontalBar->build();
  if (m_verticalBar) m_verticalBar->build();
}

void FScrollWindow::setScrolledWindow(FWindow* window) {
  if (!window || !m_viewport) return;
  if (window != m_scrolledWindow) {
    // The new window is referenced before the old one is released, so it survives even if it was
    // held only through the old one.
    window->ref();
    if (m_scrolledWindow) {
      m_scrolledWindow->removeContainerListener(this);
      m_scrolledWindow->unref();
    }
    m_scrolledWindow = window;
    window->setParent(m_viewport);
    window->addContainerListener(this);
  }
  m_viewport->setBackgroundColor(window->getBackgroundColor());
  // layout returns at once while the layout is valid, so it has to be invalidated first. This also
  // runs when the same window is set again: the content goes back to the origin and takes up its
  // current preferred size.
  invalidateLayout();
  m_scrollX = m_scrollY = 0;
  layout();
}

void FScrollWindow::setVerticalScrollBar(FScrollBar* bar) {
  // A replaced bar must stop reporting here, or it would go on moving the content.
  if (m_verticalBar && m_verticalBar != bar) m_verticalBar->removeAdjustmentListener(this);
  m_verticalBar = bar;
  if (!bar) return;
  bar->setVisibleAmount(getHeight());
  bar->addAdjustmentListener(this);
}

void FScrollWindow::preferredSizeOf(FContainer* part, int& w, int& h) {
  w = h = 0;
  if (part) part->computePreferredSize(w, h);
}

void FScrollWindow::layout() {
  const int width = getWidth();
  const int height = getHeight();
  // Before the window has a size there is nothing to divide. The layout stays invalid, so a later
  // call does the work.
  if ((width == 0 && height == 0) || isLayoutValid()) return;
  // The sizes set below come back as container events; they are this window's own doing.
  setListeningEnabled(false);
  int top, left, bottom, right;
  getMargin(top, left, bottom, right);
  int w, h;
  computePreferredSize(w, h);
  int vbW, vbH, hbW, hbH;
  preferredSizeOf(m_verticalBar, vbW, vbH);
  preferredSizeOf(m_horizontalBar, hbW, hbH);
  // The bars' space stays reserved even while a bar is hidden.
  int vw = 0;
  int vh = 0;
  // The viewport gets what margins and bars leave: width 400 with side margins of 5 and a vertical
  // bar 15 wide gives 400 - 5 - 5 - 15 = 375.
  if (m_viewport) {
    vw = width - left - right - vbW;
    vh = height - top - bottom - hbH;
    m_viewport->setPosition(left, top);
    m_viewport->setSize(vw, vh);
  }
  if (m_scrolledWindow) {
    int cw, ch;
    preferredSizeOf(m_scrolledWindow, cw, ch);
    if (vh > 0) m_scrollY = 0;
    if (vw > 0) m_scrollX = 0;
    m_scrolledWindow->setPosition(m_scrollX, m_scrollY);
    // In a viewport 375 wide, content that prefers 300 becomes 375 and content that prefers 900
    // stays 900. Content is thus never smaller than the viewport after a layout, which keeps the
    // wheel handler's lower limit at or below 0.
    m_scrolledWindow->setSize(std::max(vw, cw), std::max(vh, ch));
    m_scrolledWindow->layout();
  }
  if (m_verticalBar) {
    m_verticalBar->setPosition(width - right - vbW, top);
    m_verticalBar->setSize(vbW, height - top - bottom - hbH);
  }
  if (m_horizontalBar) {
    m_horizontalBar->setPosition(0, height - hbH);
    m_horizontalBar->setSize(width - vbW, hbH);
  }
  // Reads the sizes back from the windows, so it follows all the size changes above. Listening
  // comes back only afterwards; otherwise onContainerResized would invalidate and start a layout
  // inside this one.
  updateScrollBarsAttributes();
  setListeningEnabled(true);
  setLayoutValid(true);
}

void FScrollWindow::updateScrollBarsAttributes() {
  const int cw = m_scrolledWindow ? m_scrolledWindow->getWidth() : 0;
  const int ch = m_scrolledWindow ? m_scrolledWindow->getHeight() : 0;
  const int vw = m_viewport ? m_viewport->getWidth() : 0;
  const int vh = m_viewport ? m_viewport->getHeight() : 0;
  if (m_verticalBar) {
    // Content exactly as high as the viewport needs no bar. A bar being hidden keeps its previous
    // maximum and visible amount.
    if (ch > vh) {
      m_verticalBar->setMaximum(ch);
      m_verticalBar->setVisibleAmount(vh);
    }
    m_verticalBar->setVisible(ch > vh);
  }
  if (m_horizontalBar) {
    if (cw > vw) {
      m_horizontalBar->setMaximum(cw);
      m_horizontalBar->setVisibleAmount(vw);
    }
    m_horizontalBar->setVisible(cw > vw);
  }
}

bool FScrollWindow::computePreferredSize(int& w, int& h) {
  if (!isUserPreferredSize() && FWindow::computePreferredSize(w, h)) return true;
  int top, left, bottom, right;
  getMargin(top, left, bottom, right);
  int cw, ch, vbW, vbH, hbW, hbH;
  preferredSizeOf(m_scrolledWindow, cw, ch);
  preferredSizeOf(m_verticalBar, vbW, vbH);
  preferredSizeOf(m_horizontalBar, hbW, hbH);
  // Each bar adds its thickness, and its length counts only where it exceeds the content. Content
  // of 300 by 900 with margins of 5 and only a vertical bar of 15 by 100 gives 325 by 910.
  w = left + right + std::max(cw, hbW) + vbW;
  h = top + bottom + std::max(ch, vbH) + hbH;
  storePreferredSize(w, h);
  return true;
}

void FScrollWindow::processMouseWheelEvent(FMouseWheelEvent& e) {
  if (!m_scrolledWindow || !m_viewport || !m_verticalBar) return;
  const int contentHeight = m_scrolledWindow->getHeight();
  const int vh = m_viewport->getHeight();
  // The content's y stays between vh - contentHeight and 0. With content 900 high in a viewport of
  // 600 that is -300 to 0; from 0, a unit increment of 1 and a rotation of -3 lead to -30.
  int y = m_scrolledWindow->getYPosition() + 10 * m_verticalBar->getUnitIncrement() * e.getWheelRotation();
  if (y > 0) y = 0;
  if (y < vh - contentHeight) y = vh - contentHeight;
  m_scrollY = y;
  m_scrollX = m_scrolledWindow->getXPosition();
  // Compared before setPosition, after which the two positions would no longer differ.
  const bool moved = m_scrolledWindow->getYPosition() != y;
  m_scrolledWindow->setPosition(m_scrollX, m_scrollY);
  if (moved) m_scrolledWindow->paintImmediately();

  // The bar's value is set in pixels of knob travel: its height less two end images and the knob.
  // With a track of 200, the content at -30 of -300 gives 30 / 300 * 200 = 20.
  const int track = m_verticalBar->getHeight() - 2 * m_verticalBar->getbgBottomImageHeight() -
                    m_verticalBar->getknobHeight();
  const int value = contentHeight > vh
                        ? static_cast<int>(static_cast<double>(-m_scrollY) / (contentHeight - vh) * track)
                        : 0;
  if (value != m_verticalBar->getValue()) {
    m_verticalBar->setValue(value);
    m_verticalBar->repaint();
  }
}

void FScrollWindow::onAdjustmentValueChanged(FAdjustmentEvent& e) {
  if (!m_scrolledWindow) return;
  // Only y follows the event: value 120 puts the content at -120, and x is read back unchanged.
  m_scrollX = m_scrolledWindow->getXPosition();
  m_scrollY = -e.getValue();
  m_scrolledWindow->setPosition(m_scrollX, m_scrollY);
  m_scrolledWindow->paintImmediately();
}

void FScrollWindow::onContainerResized(FContainerEvent& e) {
  // The viewport reports here too, and its events are dropped by this test.
  if (!m_scrolledWindow || e.getContainerSource() != static_cast<FContainer*>(m_scrolledWindow)) return;
  m_scrollX = m_scrollY = 0;
  invalidateLayout();
  layout();
}
