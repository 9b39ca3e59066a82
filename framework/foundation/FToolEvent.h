#pragma once

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FMouseData.h"

// An event addressed to a tool, made by the tool event manager from a view's key or mouse event
// and queued for the tools. Type id 84.
class FToolEvent : public FEvent {
public:
  FToolEvent() = default;
  explicit FToolEvent(void* source) : FEvent(source) {}
  int getTypeID() const override { return 84; }

  FTool* getTarget() const { return m_target; }
  void setTarget(FTool* target) { m_target = target; }

private:
  FTool* m_target = nullptr;  // not owned
};

// The toolkit event (borrowed, may be null) and the modifier state. Type id 21577 ("TI").
class FToolInputEvent : public FToolEvent {
public:
  FToolInputEvent() = default;
  explicit FToolInputEvent(void* source) : FToolEvent(source) {}
  int getTypeID() const override { return 21577; }

  wxEvent* getWxEvent() const { return m_wxEvent; }
  void setWxEvent(wxEvent* event) { m_wxEvent = event; }
  const FModifier& getModifiers() const { return m_modifiers; }
  void setModifiers(const FModifier& modifiers) { m_modifiers = modifiers; }

private:
  wxEvent* m_wxEvent = nullptr;
  FModifier m_modifiers;
};

// Key event 1 pressed, 2 released; the key character is 8-bit. Type id 21579 ("TK").
class FToolKeyEvent : public FToolInputEvent {
public:
  FToolKeyEvent() = default;
  explicit FToolKeyEvent(void* source) : FToolInputEvent(source) {}
  int getTypeID() const override { return 21579; }

  int getKeyEvent() const { return m_keyEvent; }
  void setKeyEvent(int keyEvent) { m_keyEvent = keyEvent; }
  char getKeyChar() const { return m_keyChar; }
  void setKeyChar(char keyChar) { m_keyChar = keyChar; }
  int getKeyCode() const { return m_keyCode; }
  void setKeyCode(int keyCode) { m_keyCode = keyCode; }

private:
  int32_t m_keyEvent = 0;
  char m_keyChar = 0;
  int32_t m_keyCode = 0;
};

// Mouse event 1 moved, 6 pressed, 7 released, 8 clicked, 9 double-clicked, 10 long click
// started, 11 long click ended; with the modifiers and position where the click started.
// Type id 21581 ("TM").
class FToolMouseEvent : public FToolInputEvent, public FMouseData {
public:
  FToolMouseEvent() = default;
  explicit FToolMouseEvent(void* source) : FToolInputEvent(source) {}
  int getTypeID() const override { return 21581; }

  const FModifier& getModifiersAtClickStart() const { return m_modifiersAtClickStart; }
  void setModifiersAtClickStart(const FModifier& modifiers) { m_modifiersAtClickStart = modifiers; }
  const Vector2s& getMousePositionAtClickStart() const { return m_mousePositionAtClickStart; }
  void setMousePositionAtClickStart(const Vector2s& position) { m_mousePositionAtClickStart = position; }

private:
  FModifier m_modifiersAtClickStart;
  Vector2s m_mousePositionAtClickStart;
};
