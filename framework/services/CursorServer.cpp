#include "framework/services/CursorServer.h"

#include "framework/widgets/FWindow.h"

#include <wx/cursor.h>
#include <wx/window.h>

int32_t CursorServer::m_lastStandartCursorType = 1;

bool CursorServer::setStandardCursor(StandardCursorType type, FWindow* window) {
  m_lastStandartCursorType = type;
  const wxStockCursor stock = type > wxCURSOR_NONE && type < wxCURSOR_MAX ? static_cast<wxStockCursor>(type) : wxCURSOR_ARROW;
  if (window) {
    wxWindow* peer = window->getWxWindow();
    return peer && peer->SetCursor(wxCursor(stock));
  }
  wxSetCursor(wxCursor(stock));
  return true;
}
