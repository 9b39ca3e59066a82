#include "framework/services/MouseManager.h"

#include <wx/gdicmn.h>
#include <wx/utils.h>
#include <wx/window.h>

Vector2s MouseManager::getMouseScreenPosition() {
  const wxPoint p = wxGetMousePosition();
  return Vector2s(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
}

Vector2s MouseManager::getMousePosition(wxWindow* window) {
  wxPoint p = wxGetMousePosition();
  if (window) p = window->ScreenToClient(p);
  return Vector2s(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
}
