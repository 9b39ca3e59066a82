/*
 * Forwards pointer queries to one replaceable manager, whose default takes the screen position
 * from MouseManager and converts it for a window. build or setMouseManager must run before the
 * queries give real positions; destroy drops the manager again.
 */
#include "framework/services/FMouseServer.h"

#include "framework/services/MouseManager.h"
#include "framework/widgets/FWindow.h"

FMouseManager* FMouseServer::m_mouseManager = nullptr;

void FMouseManager::getMousePosition(FWindow* window, int& x, int& y) {
  if (!window) return;
  int sx = 0;
  int sy = 0;
  // A virtual call: a derived manager that overrides this int version also changes the window
  // positions.
  getMouseScreenPosition(sx, sy);
  window->screenToWindow(sx, sy);
  x = sx;
  y = sy;
}

Vector2s FMouseManager::getMousePosition(FWindow* window) {
  // The zeros are the answer for a null window, as the int overload then leaves x and y alone.
  int x = 0;
  int y = 0;
  getMousePosition(window, x, y);
  return Vector2s(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void FMouseManager::getMouseScreenPosition(int& x, int& y) {
  const Vector2s p = MouseManager::getMouseScreenPosition();
  x = p.x();
  y = p.y();
}

Vector2s FMouseManager::getMouseScreenPosition() { return MouseManager::getMouseScreenPosition(); }

void FMouseServer::build(FMouseManager* manager) {
  setMouseManager(manager ? manager : new FMouseManager);
}

void FMouseServer::setMouseManager(FMouseManager* manager) {
  // Referencing first matters when the same manager is installed again: releasing it first could
  // delete it.
  if (manager) manager->ref();
  FMouseManager* old = m_mouseManager;
  m_mouseManager = manager;
  if (old) old->unref();
}

void FMouseServer::destroy() { setMouseManager(nullptr); }

Vector2s FMouseServer::getMousePosition(FWindow* window) {
  return m_mouseManager ? m_mouseManager->getMousePosition(window) : Vector2s(0, 0);
}

void FMouseServer::getMousePosition(FWindow* window, int& x, int& y) {
  if (m_mouseManager) m_mouseManager->getMousePosition(window, x, y);
}

Vector2s FMouseServer::getMouseScreenPosition() {
  return m_mouseManager ? m_mouseManager->getMouseScreenPosition() : Vector2s(0, 0);
}

void FMouseServer::getMouseScreenPosition(int& x, int& y) {
  if (m_mouseManager) m_mouseManager->getMouseScreenPosition(x, y);
}
