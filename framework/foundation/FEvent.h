#pragma once

#include "core/MultiRefObject.h"
#include "core/Vector2s.h"
#include "core/Vector3f.h"
#include "framework/foundation/FModifier.h"

#include <cstdint>

// Sources named by events; the events only carry them.
class FAbstractButton;
class FAdjustable;
class FCommand;
class FContainer;
class FDockableFrame;
class FMenuItem;
class FParamEditor;
class FPopupMenu;
class FSplitWindow;
class FTextComponent;
class FTimer;
class FTool;
class FWindow;
class PrettyMenu;
class wxEvent;

// Base of the framework's events. Events are reference counted: whoever keeps one beyond the
// call that delivers it takes a reference, and the last release deletes it. An event may also
// live on the stack for a synchronous delivery. getTypeID answers the kind-specific id unless a
// kind has a type of its own (the input kinds answer character codes: 73 "I", 75 "K", 77 "M",
// 84 "T", 21577 "TI", 21579 "TK", 21581 "TM"). A copy carries every field but starts unconsumed.
class FEvent : public virtual MultiRefObject {
public:
  FEvent() = default;
  explicit FEvent(void* source, int id = 0) : m_source(source), m_id(id) {}
  FEvent(const FEvent& other);
  FEvent& operator=(const FEvent& other);
  ~FEvent() override = default;

  virtual int getTypeID() const { return m_id; }

  int32_t getTimeStamp() const { return m_timeStamp; }
  void setTimeStamp(int32_t timeStamp) { m_timeStamp = timeStamp; }
  void* getSource() const { return m_source; }
  void setSource(void* source) { m_source = source; }
  bool isConsumed() const { return m_consumed; }
  void consume() { m_consumed = true; }
  void unconsume() { m_consumed = false; }
  int getId() const { return m_id; }

private:
  int32_t m_timeStamp = 0;
  void* m_source = nullptr;  // not owned
  bool m_consumed = false;
  int32_t m_id = 0;
};

// A button, menu item or other widget performed its action. Id 0.
class FActionEvent : public FEvent {
public:
  explicit FActionEvent(void* source) : FEvent(source) {}
};

// A scroll bar or slider moved.
class FAdjustmentEvent : public FEvent {
public:
  FAdjustmentEvent(FAdjustable* adjustable, int adjustmentType, int value);
  FAdjustable* getAdjustable() const { return static_cast<FAdjustable*>(getSource()); }
  int getAdjustmentType() const { return m_adjustmentType; }
  int getValue() const { return m_value; }

private:
  int32_t m_adjustmentType;
  int32_t m_value;
};

// A widget's state changed. Id 0.
class FChangeEvent : public FEvent {
public:
  explicit FChangeEvent(void* source) : FEvent(source) {}
};

// Ids: 0 enabled changed, 1 executed, 2 shortcut changed.
class FCommandEvent : public FEvent {
public:
  FCommandEvent(FCommand* command, int id);
  FCommand* getCommand() const { return static_cast<FCommand*>(getSource()); }
};

// Ids: 0 hidden, 1 moved, 2 resized, 3 shown.
class FContainerEvent : public FEvent {
public:
  FContainerEvent(FContainer* container, int id);
  FContainer* getContainerSource() const { return static_cast<FContainer*>(getSource()); }
};

// A dragged frame and a dock; ids: 1 leaves the dock, 2 enters it, 3 dropped on it.
class FDockEvent : public FEvent {
public:
  FDockEvent(FWindow* dock, int id);
  FWindow* getDock() const { return static_cast<FWindow*>(getSource()); }
  const Vector2s& getMousePosition() const { return m_mousePosition; }
  void setMousePosition(const Vector2s& position) { m_mousePosition = position; }
  FDockableFrame* getDockableFrame() const { return m_dockableFrame; }
  void setDockableFrame(FDockableFrame* frame) { m_dockableFrame = frame; }

private:
  Vector2s m_mousePosition;
  FDockableFrame* m_dockableFrame = nullptr;
};

// Text input: kind 0 caret position changed, 1 text changed (the kind is the type id).
class FInputTextEvent : public FEvent {
public:
  FInputTextEvent(FTextComponent* source, int kind);
  int getTypeID() const override { return m_kind; }
  FTextComponent* getTextComponentSource() const { return static_cast<FTextComponent*>(getSource()); }

private:
  int32_t m_kind;
};

// A toggle changed: state change 1 selected, 0 deselected. An event made from a button holds a
// reference on it for the event's life, so the button outlives a queued event.
class FItemEvent : public FEvent {
public:
  FItemEvent() = default;
  FItemEvent(FAbstractButton* button, int stateChange);
  FItemEvent(const FItemEvent&) = delete;
  FItemEvent& operator=(const FItemEvent&) = delete;
  ~FItemEvent() override;

  FAbstractButton* getItemSource() const { return m_button; }
  int getStateChange() const { return m_stateChange; }

private:
  FAbstractButton* m_button = nullptr;  // one reference held
  int32_t m_stateChange = 0;
};

// A menu item or pretty menu was selected, deselected or canceled.
class FMenuEvent : public FEvent {
public:
  explicit FMenuEvent(FMenuItem* item);
  explicit FMenuEvent(PrettyMenu* menu);
  FMenuItem* getMenuItem() const { return static_cast<FMenuItem*>(getSource()); }
  PrettyMenu* getMenu2() const { return static_cast<PrettyMenu*>(getSource()); }
};

// Keyboard navigation in a parameter editor; ids: 0 backward (shift tab), 1 escape, 2 forward
// (tab), 3 return.
class FNavigationEvent : public FEvent {
public:
  FNavigationEvent(FParamEditor* editor, int id);
  FParamEditor* getParamEditorSource() const { return static_cast<FParamEditor*>(getSource()); }
};

// Ids: 0 canceled, 1 will become invisible, 2 will become visible.
class FPopupMenuEvent : public FEvent {
public:
  FPopupMenuEvent(FPopupMenu* menu, int id);
  FPopupMenu* getPopupMenuSource() const { return static_cast<FPopupMenu*>(getSource()); }
};

// A window was added to or removed from a split window (the listener operation says which).
class FSplitWindowEvent : public FEvent {
public:
  FSplitWindowEvent(FSplitWindow* window, int id);
  FSplitWindow* getSplitWindowSource() const { return static_cast<FSplitWindow*>(getSource()); }
};

// Types: 0 first elapse after a start, 1 a later elapse, 2 started, 3 stopped.
class FTimerEvent : public FEvent {
public:
  FTimerEvent(FTimer* timer, int type);
  FTimer* getTimerSource() const { return static_cast<FTimer*>(getSource()); }
  int getDelay() const { return m_delay; }
  void setDelay(int delay) { m_delay = delay; }
  int getType() const { return m_type; }

private:
  int32_t m_delay = 0;
  int32_t m_type;
};

// Ids: 0 activated, 1 deactivated, 2 iconified, 3 deiconified, 4 gained focus, 5 lost focus,
// 6 opened, 7 closing, 8 closed, 9 collapsed, 10 expanded.
class FWindowEvent : public FEvent {
public:
  FWindowEvent(FWindow* window, int id);
  FWindow* getWindowSource() const { return static_cast<FWindow*>(getSource()); }
};
