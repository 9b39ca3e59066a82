#pragma once

#include "core/MultiRefObject.h"
#include "core/Vector2s.h"

class FWindow;

// Pointer positions for framework windows. Replaceable: tests and other platforms install their
// own manager in FMouseServer.
class FMouseManager : public virtual MultiRefObject {
public:
  // Null window: outputs untouched; else the screen position in the window's coordinates.
  virtual void getMousePosition(FWindow* window, int& x, int& y);
  // Null window: (0, 0).
  virtual Vector2s getMousePosition(FWindow* window);
  // The toolkit's pointer position on screen.
  virtual void getMouseScreenPosition(int& x, int& y);
  virtual Vector2s getMouseScreenPosition();
};

// Static access point to the installed mouse manager, on which it holds one reference. Without
// a manager positions are (0, 0) and int outputs stay untouched.
class FMouseServer {
public:
  FMouseServer() = delete;

  // Installs manager, or a new default manager for null.
  static void build(FMouseManager* manager = nullptr);
  // Takes a reference on the new manager before releasing the old one.
  static void setMouseManager(FMouseManager* manager);
  static FMouseManager* getMouseManager() { return m_mouseManager; }
  static void destroy();

  static Vector2s getMousePosition(FWindow* window);
  static void getMousePosition(FWindow* window, int& x, int& y);
  static Vector2s getMouseScreenPosition();
  static void getMouseScreenPosition(int& x, int& y);

private:
  static FMouseManager* m_mouseManager;
};
