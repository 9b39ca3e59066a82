/*
 * Creates the HTML peer once the parent has one; an existing peer is kept.
 */
#include "framework/widgets/FHtmlWindow.h"

#include "framework/widgets/FHtmlWindowWx.h"

void FHtmlWindow::build() {
  if (!getParent() || getWxObject()) return;
  wxWindow* parentPeer = getParent()->getWxWindow();
  if (!parentPeer) return;
  setWxObject(new FHtmlWindowWx(this, parentPeer));
}
