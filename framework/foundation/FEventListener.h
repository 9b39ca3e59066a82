#pragma once

#include "core/MultiRefObject.h"

class FActionEvent;
class FAdjustmentEvent;
class FChangeEvent;
class FCommandEvent;
class FContainerEvent;
class FInputTextEvent;
class FItemEvent;
class FKeyEvent;
class FMenuEvent;
class FModifierEvent;
class FMouseEvent;
class FMouseWheelEvent;
class FNavigationEvent;
class FPopupMenuEvent;
class FSplitWindowEvent;
class FTimerEvent;
class FWindowEvent;

// Common base of the listener interfaces. Listeners are reference counted through one shared
// count: the interfaces derive virtually from this class, which derives virtually from
// MultiRefObject, so a class implementing several interfaces has one count and one flag. Sources
// keep plain pointers in registration order and take no reference; the flag serves the owners,
// the sources' fire operations do not read it. Every operation has an empty body, so each
// interface is its own adapter.
class FEventListener : public virtual MultiRefObject {
public:
  FEventListener() = default;
  ~FEventListener() override = default;

  virtual void setListeningEnabled(bool enabled) { m_listeningEnabled = enabled; }
  virtual bool isListeningEnabled() const { return m_listeningEnabled; }

private:
  bool m_listeningEnabled = true;
};

class FActionListener : public virtual FEventListener {
public:
  virtual void onActionPerformed(FActionEvent&) {}
};

class FAdjustmentListener : public virtual FEventListener {
public:
  virtual void onAdjustmentValueChanged(FAdjustmentEvent&) {}
};

class FChangeListener : public virtual FEventListener {
public:
  virtual void onStateChanged(FChangeEvent&) {}
};

// Ids 0, 1, 2.
class FCommandListener : public virtual FEventListener {
public:
  virtual void onCommandEnabled(FCommandEvent&) {}
  virtual void onCommandExecuted(FCommandEvent&) {}
  virtual void onCommandShortCutChanged(FCommandEvent&) {}
};

// Ids 0, 1, 2, 3.
class FContainerListener : public virtual FEventListener {
public:
  virtual void onContainerHidden(FContainerEvent&) {}
  virtual void onContainerMoved(FContainerEvent&) {}
  virtual void onContainerResized(FContainerEvent&) {}
  virtual void onContainerShown(FContainerEvent&) {}
};

// Kinds 0, 1.
class FInputTextListener : public virtual FEventListener {
public:
  virtual void onCaretPositionChanged(FInputTextEvent&) {}
  virtual void onInputTextChanged(FInputTextEvent&) {}
};

class FItemListener : public virtual FEventListener {
public:
  virtual void onItemStateChanged(FItemEvent&) {}
};

// Key events 1, 2.
class FKeyListener : public virtual FEventListener {
public:
  virtual void onKeyPressed(FKeyEvent&) {}
  virtual void onKeyReleased(FKeyEvent&) {}
};

// Virtual like the others: menus, popup menus and the menu bar listen to their entries as well as
// to mouse, item and timer events, with one count and one flag.
class FMenuListener : public virtual FEventListener {
public:
  virtual void onMenuCanceled(FMenuEvent&) {}
  virtual void onMenuDeselected(FMenuEvent&) {}
  virtual void onMenuSelected(FMenuEvent&) {}
};

// Types 1 (keys), 2 (mouse buttons). No common base: neither flag nor reference count; the
// tools that implement it own their modifier manager.
class FModifierListener {
public:
  virtual ~FModifierListener() = default;
  virtual void onModifierKeyChanged(FModifierEvent&) {}
  virtual void onModifierMouseChanged(FModifierEvent&) {}
};

// Mouse events 8, 4, 5, 6, 7.
class FMouseListener : public virtual FEventListener {
public:
  virtual void onMouseClicked(FMouseEvent&) {}
  virtual void onMouseEntered(FMouseEvent&) {}
  virtual void onMouseExited(FMouseEvent&) {}
  virtual void onMousePressed(FMouseEvent&) {}
  virtual void onMouseReleased(FMouseEvent&) {}
};

// Mouse events 2, 1.
class FMouseMotionListener : public virtual FEventListener {
public:
  virtual void onMouseDragged(FMouseEvent&) {}
  virtual void onMouseMoved(FMouseEvent&) {}
};

class FMouseWheelListener : public virtual FEventListener {
public:
  virtual void onMouseWheelMoved(FMouseWheelEvent&) {}
};

// Ids 0, 1, 2, 3.
class FNavigationListener : public virtual FEventListener {
public:
  virtual void onNavigationBackward(FNavigationEvent&) {}
  virtual void onNavigationEscape(FNavigationEvent&) {}
  virtual void onNavigationForward(FNavigationEvent&) {}
  virtual void onNavigationReturn(FNavigationEvent&) {}
};

// Ids 0, 1, 2.
class FPopupMenuListener : public virtual FEventListener {
public:
  virtual void onPopupMenuCanceled(FPopupMenuEvent&) {}
  virtual void onPopupMenuWillBecomeInvisible(FPopupMenuEvent&) {}
  virtual void onPopupMenuWillBecomeVisible(FPopupMenuEvent&) {}
};

class FSplitWindowListener : public virtual FEventListener {
public:
  virtual void onWindowAdded(FSplitWindowEvent&) {}
  virtual void onWindowRemoved(FSplitWindowEvent&) {}
};

// Types 0 or 1, 2, 3.
class FTimerListener : public virtual FEventListener {
public:
  virtual void onDelayElapsed(FTimerEvent&) {}
  virtual void onStart(FTimerEvent&) {}
  virtual void onStop(FTimerEvent&) {}
};

// Ids 4, 5.
class FWindowFocusListener : public virtual FEventListener {
public:
  virtual void onWindowGainedFocus(FWindowEvent&) {}
  virtual void onWindowLostFocus(FWindowEvent&) {}
};

// Ids 0, 1, 2, 3, 6, 8, 7, 9, 10.
class FWindowListener : public virtual FEventListener {
public:
  virtual void onWindowActivated(FWindowEvent&) {}
  virtual void onWindowDeactivated(FWindowEvent&) {}
  virtual void onWindowIconified(FWindowEvent&) {}
  virtual void onWindowDeiconified(FWindowEvent&) {}
  virtual void onWindowOpened(FWindowEvent&) {}
  virtual void onWindowClosed(FWindowEvent&) {}
  virtual void onWindowClosing(FWindowEvent&) {}
  virtual void onWindowCollapsed(FWindowEvent&) {}
  virtual void onWindowExpanded(FWindowEvent&) {}
};
