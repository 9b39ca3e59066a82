/*
 * Reads and moves the pointer through the toolkit and converts points between screen and client
 * coordinates. All state is static and shared by every caller, and positions pass through
 * shortPoint, which narrows them to 16 bits. setMousePosition is the one function here that writes
 * any of that state.
 */
#include "framework/services/MouseManager.h"

#include <wx/gdicmn.h>
#include <wx/utils.h>
#include <wx/window.h>

Vector2s MouseManager::m_mousePosition;
Vector2s MouseManager::m_mousePositionScreen;
Vector2s MouseManager::m_delta;
bool MouseManager::m_isEntering = false;
bool MouseManager::m_isLeaving = false;
bool MouseManager::m_isInMainframe = true;
bool MouseManager::m_isButtonDragginForMovingFrames = false;
bool MouseManager::m_locked = false;

namespace {

// The casts keep the low 16 bits of each coordinate: 1500 stays 1500, while 40000 comes out as
// -25536.
Vector2s shortPoint(const wxPoint& p) {
  return Vector2s(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
}

}  // namespace

Vector2s MouseManager::getMouseScreenPosition() { return shortPoint(wxGetMousePosition()); }

Vector2s MouseManager::getMousePosition(wxWindow* window) {
  wxPoint p = wxGetMousePosition();
  if (window) p = window->ScreenToClient(p);
  return shortPoint(p);
}

void MouseManager::screenToWindow(wxWindow* window, Vector2s& point) {
  if (!window) return;
  point = shortPoint(window->ScreenToClient(wxPoint(point.x(), point.y())));
}

void MouseManager::windowToScreen(wxWindow* window, Vector2s& point) {
  if (!window) return;
  point = shortPoint(window->ClientToScreen(wxPoint(point.x(), point.y())));
}

bool MouseManager::screenPointIsInside(wxWindow* window, Vector2s point) {
  if (!window) return false;
  // The point came by value, so converting it leaves the caller's screen point alone.
  screenToWindow(window, point);
  const wxSize size = window->GetSize();
  return point.x() >= 0 && point.x() < size.x && point.y() >= 0 && point.y() < size.y;
}

void MouseManager::setMousePosition(wxWindow* window, Vector2s& point) {
  if (!window) return;
  window->WarpPointer(point.x(), point.y());
  // A copy is converted, so the caller's point stays in client coordinates.
  Vector2s screen = point;
  windowToScreen(window, screen);
  m_mousePositionScreen = screen;
  m_delta = Vector2s(0, 0);
}
