/*
 * Builds wheel events, passing the window on as the event source.
 */
#include "framework/foundation/FInputEvent.h"

FMouseWheelEvent::FMouseWheelEvent(FWindow* window, int scrollType, int wheelRotation)
    : FMouseEvent(window), m_scrollType(scrollType), m_wheelRotation(wheelRotation) {}
