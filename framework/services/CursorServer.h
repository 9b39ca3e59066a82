#pragma once

#include <cstdint>

class FWindow;

// Sets the mouse cursor of a window or of the whole application from the toolkit's stock
// cursors. For now only what the widgets call; the named bitmap cursors and the busy cursor come
// with the resource server.
class CursorServer {
public:
  // The toolkit's stock cursor numbers; those the system uses.
  using StandardCursorType = int32_t;
  enum : int32_t { CURSOR_ARROW = 1, CURSOR_SIZENS = 19, CURSOR_SIZEWE = 21, CURSOR_WAIT = 24, CURSOR_BLANK = 26 };

  virtual ~CursorServer() = default;

  static int getStandardCursorType() { return m_lastStandartCursorType; }
  // Stores the type; with a window gives it that cursor and answers whether the window took it
  // (false without a peer); without, makes it the application's cursor and answers true. A type
  // outside the toolkit's stock cursors gives the arrow.
  static bool setStandardCursor(StandardCursorType type, FWindow* window);

private:
  static int32_t m_lastStandartCursorType;
};
