#pragma once

#include <vector>

class FWindow;

// The stack of windows that take key presses while they are shown: a popup menu pushes itself
// when it opens and pops itself when it closes; a frame that cannot take the focus hands its
// key presses to the window on top. The windows are not owned. All static.
class FKeyboardHandlerServer {
public:
  FKeyboardHandlerServer() = delete;

  // Pushes also a window already on the stack; false for null.
  static bool pushKeyboardHandler(FWindow* window);
  // Pops only the window on top; false otherwise (null, empty stack, another window on top).
  static bool popKeyboardHandler(FWindow* window);
  // The window on top, null when the stack is empty.
  static FWindow* getCurrentKeyboardHandler();

private:
  static std::vector<FWindow*> m_keyboardHandlers;
};
