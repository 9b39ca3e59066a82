/*
 * Passes a drop's height within the row to FTreeNodeWindow::recordDrop, with the row's height.
 */
#include "framework/widgets/FInternalTextDropTarget.h"

#include "framework/widgets/FTreeNodeWindow.h"

bool FInternalTextDropTarget::OnDropText(wxCoord, wxCoord y, const wxString&) {
  return FTreeNodeWindow::recordDrop(m_row, y, m_row ? m_row->getHeight() : 0);
}
