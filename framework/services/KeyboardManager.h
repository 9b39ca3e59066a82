#pragma once

#include "core/QsPtrDList.h"

#include <wx/string.h>

#include <vector>

class TextInput;
class wxKeyEvent;

// An object of the application that takes part in the keyboard focus chain. The framework
// derives none; its owner adds it to the chain, and its destruction takes it out again.
class KeyboardHandler {
public:
  explicit KeyboardHandler(const wxString& name) : m_handlerName(name) {}
  KeyboardHandler(const KeyboardHandler&) = delete;
  KeyboardHandler& operator=(const KeyboardHandler&) = delete;
  virtual ~KeyboardHandler();

  // Whether the handler takes the focus when the chain offers it.
  virtual bool acceptFocus() { return true; }
  // Called on every focus update while the handler is (or stays) current.
  virtual void enableFocus() {}
  // Called on every focus update while the handler is (or stays) not current.
  virtual void disableFocus() {}
  // True when the handler used the key.
  virtual bool processKeyboardEvent(wxKeyEvent&) { return false; }
  virtual bool processTextWidgetChange(TextInput*) { return false; }

  bool hasFocus() const { return m_hasFocus; }
  const wxString& getHandlerName() const { return m_handlerName; }
  // A list for the application's handler classes; the handler itself never fills it.
  QsPtrDList& getHandlerList() { return m_handlerList; }

private:
  friend class KeyboardManager;
  QsPtrDList m_handlerList;
  bool m_hasFocus = false;
  wxString m_handlerName;
};

// The keyboard focus chain, past the toolkit's own focus handling: handlers in the order they
// were added, one of them current; keys handed to processKeyboardEvent go to the current one.
// The handler that was current before the last change is remembered, to go back to. The chain
// does not own its handlers. All static; the lock is a plain flag that holds keys back.
class KeyboardManager {
public:
  KeyboardManager() = delete;

  static void lock() { m_locked = true; }
  static void unlock() { m_locked = false; }
  static bool isLocked() { return m_locked; }

  // The handler at position, null outside the chain.
  static KeyboardHandler* getKeyboardHandler(int position);
  static KeyboardHandler* getCurrentKeyboardHandler();
  static int getCurrentPosition() { return m_currentHandler; }
  static KeyboardHandler* getLastHandler() { return m_lastHandler; }
  static int getHandlerCount() { return static_cast<int>(m_activeHandlers.size()); }

  // False while locked; with deliver the current handler gets the key and its answer counts,
  // without it no handler is called and the answer is false.
  static bool processKeyboardEvent(wxKeyEvent& event, bool deliver);
  // The current handler's answer; the lock does not hold this back.
  static bool processTextWidgetChange(TextInput* input);

  // Offers the focus to the one handler after the current (wrapping); a refusal leaves it where
  // it was. Answers the current position.
  static int goToNextHandler();
  // Gives the focus to handler, or for null back to the last handler (or the next one when
  // there is none). A handler outside the chain does not take it. Answers the current position.
  static int switchToHandler(KeyboardHandler* handler);
  // Appends (no test for null or duplicates); the first handler of an empty chain takes the
  // focus at once.
  static bool addKeyboardHandler(KeyboardHandler* handler);
  // False when handler is not in the chain. Removing a handler that stood before the current
  // one leaves the position as it is, so that the focus passes to the handler that followed it.
  static bool removeKeyboardHandler(KeyboardHandler* handler);
  static bool removeAllHandlers();

protected:
  // Tells every handler, in chain order, whether it is current.
  static void updateFocus();

private:
  static int positionOf(const KeyboardHandler* handler);

  static std::vector<KeyboardHandler*> m_activeHandlers;
  static int m_currentHandler;
  static KeyboardHandler* m_lastHandler;
  static bool m_locked;
};
