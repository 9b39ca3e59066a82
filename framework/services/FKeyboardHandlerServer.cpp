/*
 * Keeps a last-in, first-out stack of window pointers whose top is the current key handler.
 */
#include "framework/services/FKeyboardHandlerServer.h"

std::vector<FWindow*> FKeyboardHandlerServer::m_keyboardHandlers;

bool FKeyboardHandlerServer::pushKeyboardHandler(FWindow* window) {
  if (!window) return false;
  m_keyboardHandlers.push_back(window);
  return true;
}

bool FKeyboardHandlerServer::popKeyboardHandler(FWindow* window) {
  // With a menu and its submenu pushed, popping the menu is refused until the submenu has gone.
  if (!window || m_keyboardHandlers.empty() || m_keyboardHandlers.back() != window) return false;
  m_keyboardHandlers.pop_back();
  return true;
}

FWindow* FKeyboardHandlerServer::getCurrentKeyboardHandler() {
  return m_keyboardHandlers.empty() ? nullptr : m_keyboardHandlers.back();
}
