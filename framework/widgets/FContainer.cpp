/*
 * Keeps a container's rectangle, its layout and its listeners in step. A change is stored first,
 * then handed to the layout where there is one to tell, and reported last, so listeners hear of it
 * after the new values are in place. fit drives the whole path: preferred size, actual size,
 * layout.
 */
#include "framework/widgets/FContainer.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/widgets/FLayout.h"

FContainer::~FContainer() {
  if (m_layout) m_layout->unref();
  m_layout = nullptr;
  m_containerListeners.clear();
}

// The closing layout matters when the size comes out unchanged: setSize then returns early without
// laying out.
void FContainer::fit() {
  int w = m_prefWidth;
  int h = m_prefHeight;
  computePreferredSize(w, h);
  m_prefWidth = w;
  m_prefHeight = h;
  setSize(w, h);
  layout();
}

// The layout starts from the stored size and its answer replaces it. False does not mean that w
// and h are unset: a user size of 200 x 100 without a layout is handed out with false.
bool FContainer::computePreferredSize(int& w, int& h) {
  w = m_prefWidth;
  h = m_prefHeight;
  if (m_layout) {
    m_layout->computePreferredSize(w, h);
    m_prefWidth = w;
    m_prefHeight = h;
  }
  return !((w == 0 && h == 0) || m_userPreferredSize);
}

void FContainer::invalidatePreferredSize() {
  if (!m_userPreferredSize) m_prefWidth = m_prefHeight = 0;
  if (m_layout) m_layout->invalidatePreferredSize();
}

// The new layout is referenced before the old one is released, so setting the same layout again
// cannot drop its last reference in between.
void FContainer::setLayout2(FLayout* layout) {
  if (layout) layout->ref();
  FLayout* old = m_layout;
  m_layout = layout;
  if (old) old->unref();
  if (m_layout) m_layout->setSize(m_width, m_height);
}

void FContainer::setVisible(bool visible) {
  m_visible = visible;
  sendContainerEvent(visible ? 3 : 0);
}

void FContainer::setPosition(int x, int y) {
  m_x = x;
  m_y = y;
  sendContainerEvent(1);
}

// The early return also keeps the event back: a repeated size neither lays out nor reaches the
// listeners.
void FContainer::setSize(int w, int h) {
  if (w == m_width && h == m_height) return;
  m_width = w;
  m_height = h;
  if (m_layout) m_layout->setSize(w, h);
  invalidateLayout();
  layout();
  sendContainerEvent(2);
}

void FContainer::setPreferredSize(int w, int h) {
  m_prefWidth = w;
  m_prefHeight = h;
  m_userPreferredSize = true;
}

void FContainer::setMargin(int top, int left, int bottom, int right) {
  m_topMargin = top;
  m_leftMargin = left;
  m_bottomMargin = bottom;
  m_rightMargin = right;
}

void FContainer::getMargin(int& top, int& left, int& bottom, int& right) const {
  top = m_topMargin;
  left = m_leftMargin;
  bottom = m_bottomMargin;
  right = m_rightMargin;
}

// The guard keeps the event alive until the listeners have returned.
void FContainer::sendContainerEvent(int id) {
  auto* event = new FContainerEvent(this, id);
  MultiRefObject::AutoRefUnref hold(event, RefGuardBase::e_delete);
  switch (id) {
    case 0: fireContainerHidden(*event); break;
    case 1: fireContainerMoved(*event); break;
    case 2: fireContainerResized(*event); break;
    case 3: fireContainerShown(*event); break;
    default: break;
  }
}

// Passes on an event built elsewhere, source included; ids outside 0 to 3 are dropped.
void FContainer::processContainerEvent(FContainerEvent& event) {
  switch (event.getId()) {
    case 0: fireContainerHidden(event); break;
    case 1: fireContainerMoved(event); break;
    case 2: fireContainerResized(event); break;
    case 3: fireContainerShown(event); break;
    default: break;
  }
}

void FContainer::fireContainerHidden(FContainerEvent& event) {
  m_containerListeners.dispatch(true, [&](FContainerListener* l) { l->onContainerHidden(event); });
}

void FContainer::fireContainerMoved(FContainerEvent& event) {
  m_containerListeners.dispatch(true, [&](FContainerListener* l) { l->onContainerMoved(event); });
}

void FContainer::fireContainerResized(FContainerEvent& event) {
  m_containerListeners.dispatch(true, [&](FContainerListener* l) { l->onContainerResized(event); });
}

void FContainer::fireContainerShown(FContainerEvent& event) {
  m_containerListeners.dispatch(true, [&](FContainerListener* l) { l->onContainerShown(event); });
}
