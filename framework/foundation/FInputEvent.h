#pragma once

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FMouseData.h"

// A key or mouse event of a window: the toolkit event it came from (borrowed, may be null) and
// the modifier mask of FModifier. Type id 73.
class FInputEvent : public FEvent {
public:
  FInputEvent() = default;
  explicit FInputEvent(void* source) : FEvent(source) {}
  int getTypeID() const override { return 73; }

  wxEvent* getWxEvent() const { return m_wxEvent; }
  void setWxEvent(wxEvent* event) { m_wxEvent = event; }
  int getModifiers() const { return m_modifiers; }
  void setModifiers(int modifiers) { m_modifiers = modifiers; }

  bool isShiftDown() const { return FModifier(m_modifiers).isShiftDown(); }
  bool isAltDown() const { return FModifier(m_modifiers).isAltDown(); }
  bool isControlDown() const { return FModifier(m_modifiers).isControlDown(); }
  bool isMetaDown() const { return FModifier(m_modifiers).isMetaDown(); }
  bool isMouseLeftDown() const { return FModifier(m_modifiers).isMouseLeftDown(); }
  bool isMouseRightDown() const { return FModifier(m_modifiers).isMouseRightDown(); }
  bool isMouseMiddleDown() const { return FModifier(m_modifiers).isMouseMiddleDown(); }
  bool isControlCommandDown() const { return isControlDown(); }

private:
  wxEvent* m_wxEvent = nullptr;
  int32_t m_modifiers = 0;
};

// Key event 1 pressed, 2 released; the key code is the framework's. Type id 75.
class FKeyEvent : public FInputEvent {
public:
  FKeyEvent() = default;
  explicit FKeyEvent(void* source) : FInputEvent(source) {}
  int getTypeID() const override { return 75; }

  int getKeyEvent() const { return m_keyEvent; }
  void setKeyEvent(int keyEvent) { m_keyEvent = keyEvent; }
  wchar_t getKeyChar() const { return m_keyChar; }
  void setKeyChar(wchar_t keyChar) { m_keyChar = keyChar; }
  int getKeyCode() const { return m_keyCode; }
  void setKeyCode(int keyCode) { m_keyCode = keyCode; }

private:
  int32_t m_keyEvent = 0;
  wchar_t m_keyChar = 0;
  int32_t m_keyCode = 0;
};

// Mouse event 1 moved, 2 dragged, 3 wheel, 4 entered, 5 exited, 6 pressed, 7 released,
// 8 clicked, 9 double-clicked. Type id 77.
class FMouseEvent : public FInputEvent, public FMouseData {
public:
  FMouseEvent() = default;
  explicit FMouseEvent(void* source) : FInputEvent(source) {}
  int getTypeID() const override { return 77; }
};

// A wheel turn over a window; scroll type 1 for the toolkit's wheel events. Type id 77.
class FMouseWheelEvent : public FMouseEvent {
public:
  FMouseWheelEvent() = default;
  FMouseWheelEvent(FWindow* window, int scrollType, int wheelRotation);

  int getScrollType() const { return m_scrollType; }
  void setScrollType(int scrollType) { m_scrollType = scrollType; }
  int getWheelRotation() const { return m_wheelRotation; }
  void setWheelRotation(int wheelRotation) { m_wheelRotation = wheelRotation; }

private:
  int32_t m_scrollType = 1;
  int32_t m_wheelRotation = 0;
};
