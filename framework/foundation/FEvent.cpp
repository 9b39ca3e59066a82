/*
 * Builds and copies the events that carry a source pointer and an id from a widget or command to
 * its listeners. The source is stored as an untyped pointer, so a typed getter is only valid for
 * the type the constructor received. Only the item event holds a reference on its source.
 */
#include "framework/foundation/FEvent.h"

#include "framework/widgets/FAbstractButton.h"

// The base is constructed afresh, so the copy has its own reference count, and m_consumed takes
// its default of false.
FEvent::FEvent(const FEvent& other)
    : MultiRefObject(), m_timeStamp(other.m_timeStamp), m_source(other.m_source), m_id(other.m_id) {}

FEvent& FEvent::operator=(const FEvent& other) {
  m_timeStamp = other.m_timeStamp;
  m_source = other.m_source;
  m_consumed = false;
  m_id = other.m_id;
  return *this;
}

FAdjustmentEvent::FAdjustmentEvent(FAdjustable* adjustable, int adjustmentType, int value)
    : FEvent(adjustable), m_adjustmentType(adjustmentType), m_value(value) {}

FCommandEvent::FCommandEvent(FCommand* command, int id) : FEvent(command, id) {}

FContainerEvent::FContainerEvent(FContainer* container, int id) : FEvent(container, id) {}

FDockEvent::FDockEvent(FWindow* dock, int id) : FEvent(dock, id) {}

// The kind is not passed to the base: getId stays 0 while getTypeID answers the kind.
FInputTextEvent::FInputTextEvent(FTextComponent* source, int kind) : FEvent(source), m_kind(kind) {}

FItemEvent::FItemEvent(FAbstractButton* button, int stateChange)
    : FEvent(button), m_button(button), m_stateChange(stateChange) {
  if (m_button) m_button->ref();
}

FItemEvent::~FItemEvent() {
  if (m_button) m_button->unref();
}

// Nothing records which of the two constructors was used; the receiver must know whether to ask
// for the item or the menu.
FMenuEvent::FMenuEvent(FMenuItem* item) : FEvent(item) {}

FMenuEvent::FMenuEvent(PrettyMenu* menu) : FEvent(menu) {}

FNavigationEvent::FNavigationEvent(FParamEditor* editor, int id) : FEvent(editor, id) {}

FPopupMenuEvent::FPopupMenuEvent(FPopupMenu* menu, int id) : FEvent(menu, id) {}

FSplitWindowEvent::FSplitWindowEvent(FSplitWindow* window, int id) : FEvent(window, id) {}

FTimerEvent::FTimerEvent(FTimer* timer, int type) : FEvent(timer), m_type(type) {}

FWindowEvent::FWindowEvent(FWindow* window, int id) : FEvent(window, id) {}
