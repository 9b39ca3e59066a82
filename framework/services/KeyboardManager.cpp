/*
 * Keeps an ordered chain of borrowed handlers and the position of the current one, -1 for none.
 * Keys and text changes go to that handler alone. A focus move first changes the position and then
 * calls updateFocus, which brings the handlers' flags in line and calls their focus hooks;
 * m_lastHandler remembers where the focus came from.
 */
#include "framework/services/KeyboardManager.h"

#include "framework/foundation/Framework.h"

#include <algorithm>

std::vector<KeyboardHandler*> KeyboardManager::m_activeHandlers;
int KeyboardManager::m_currentHandler = -1;
KeyboardHandler* KeyboardManager::m_lastHandler = nullptr;
bool KeyboardManager::m_locked = false;

// The derived part is already gone here. Removal erases the handler from the chain before the
// focus moves on.
KeyboardHandler::~KeyboardHandler() { KeyboardManager::removeKeyboardHandler(this); }

int KeyboardManager::positionOf(const KeyboardHandler* handler) {
  const auto it = std::find(m_activeHandlers.begin(), m_activeHandlers.end(), handler);
  return it == m_activeHandlers.end() ? -1 : static_cast<int>(it - m_activeHandlers.begin());
}

KeyboardHandler* KeyboardManager::getKeyboardHandler(int position) {
  if (position < 0 || position >= getHandlerCount()) return nullptr;
  return m_activeHandlers[static_cast<size_t>(position)];
}

KeyboardHandler* KeyboardManager::getCurrentKeyboardHandler() {
  return getKeyboardHandler(m_currentHandler);
}

bool KeyboardManager::processKeyboardEvent(wxKeyEvent& event, bool deliver) {
  if (m_locked || !deliver) return false;
  KeyboardHandler* current = getCurrentKeyboardHandler();
  return current && current->processKeyboardEvent(event);
}

bool KeyboardManager::processTextWidgetChange(TextInput* input) {
  KeyboardHandler* current = getCurrentKeyboardHandler();
  return input && current && current->processTextWidgetChange(input);
}

// The flag is set before the hook runs, so hasFocus answers correctly inside it. The count is read
// again at each step, which lets a hook change the chain without leaving a stale iterator.
void KeyboardManager::updateFocus() {
  for (int i = 0; i < getHandlerCount(); ++i) {
    KeyboardHandler* handler = m_activeHandlers[static_cast<size_t>(i)];
    if (!handler) continue;
    if (i == m_currentHandler) {
      handler->m_hasFocus = true;
      handler->enableFocus();
    } else {
      handler->m_hasFocus = false;
      handler->disableFocus();
    }
  }
}

int KeyboardManager::goToNextHandler() {
  if (m_activeHandlers.empty()) {
    m_currentHandler = -1;
    return -1;
  }
  KeyboardHandler* before = getCurrentKeyboardHandler();
  // From -1 this gives 0, the first handler; with three handlers, position 2 gives 3 % 3 = 0 and
  // wraps to the start.
  const int candidate = (m_currentHandler + 1) % getHandlerCount();
  KeyboardHandler* next = getKeyboardHandler(candidate);
  if (next && next->acceptFocus()) {
    m_currentHandler = candidate;
    updateFocus();
  }
  // A lone handler is its own successor; the test then leaves m_lastHandler alone.
  if (getCurrentKeyboardHandler() != before) m_lastHandler = before;
  return m_currentHandler;
}

int KeyboardManager::switchToHandler(KeyboardHandler* handler) {
  if (!handler) handler = m_lastHandler;
  if (!handler) return goToNextHandler();
  const int position = positionOf(handler);
  // A handler outside the chain cannot be current: the position must name one of the chain.
  if (position < 0 || !handler->acceptFocus()) return m_currentHandler;
  KeyboardHandler* before = getCurrentKeyboardHandler();
  m_currentHandler = position;
  if (handler != before) m_lastHandler = before;
  updateFocus();
  return m_currentHandler;
}

bool KeyboardManager::addKeyboardHandler(KeyboardHandler* handler) {
  m_activeHandlers.push_back(handler);
  // If the handler refuses, the position stays -1 and the next one added is tried.
  if (m_currentHandler < 0) switchToHandler(handler);
  return true;
}

bool KeyboardManager::removeKeyboardHandler(KeyboardHandler* handler) {
  const int position = positionOf(handler);
  if (position < 0) return false;
  const bool hadFocus = handler && handler->hasFocus();
  // The remembered handler must not outlive its place in the chain; the first other handler takes
  // over.
  if (m_lastHandler == handler) {
    m_lastHandler = nullptr;
    for (KeyboardHandler* other : m_activeHandlers)
      if (other != handler) {
        m_lastHandler = other;
        break;
      }
  }
  m_activeHandlers.erase(m_activeHandlers.begin() + position);
  // The position is kept while the handler that had it goes; it must still name a handler.
  if (m_currentHandler >= getHandlerCount()) m_currentHandler = getHandlerCount() - 1;
  // During exit the chain is only shortened: no handler is offered the focus and no hook runs.
  if (Framework::isExiting()) return true;
  if (!m_activeHandlers.empty() && !hadFocus) return true;
  if (hadFocus && handler) handler->m_hasFocus = false;
  if (m_activeHandlers.empty()) {
    m_currentHandler = -1;
    if (m_lastHandler == handler) m_lastHandler = nullptr;
    return true;
  }
  // With A, B, C in the chain, C current and A remembered, removing C cuts the position from 2 to
  // 1, and this call then moves it to 0, if A accepts.
  switchToHandler(nullptr);
  return true;
}

// Clears the flags directly, without calling disableFocus.
bool KeyboardManager::removeAllHandlers() {
  if (m_activeHandlers.empty()) return false;
  for (KeyboardHandler* handler : m_activeHandlers)
    if (handler) handler->m_hasFocus = false;
  m_activeHandlers.clear();
  m_currentHandler = -1;
  m_lastHandler = nullptr;
  return true;
}
