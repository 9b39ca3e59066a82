/*
 * Makes a window the frame's child and centre content; null only clears the pointer.
 */
#include "framework/widgets/FDockableFrame.h"

#include "framework/widgets/FBorderLayout.h"

void FDockableFrame::setDockableWindow(FWindow* window) {
  m_dockableWindow = window;
  if (!window) return;
  window->setParent(this);
  getContentLayout()->addContainer(window, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
}
